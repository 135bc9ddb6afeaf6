// Goals: an administrator's console query of 100 000 rows shown within 1 s (the rows fetched into
// the console's dataset, the grid's model reset, its columns sized and the page painted
// offscreen), and that result written to each of CSV, HTML and XML within 1 s (the text made and
// saved to a file). The rows are the readings of an embedded demo database; the query alone (no
// grid) is measured beside the whole for the client's share.
//
//   <build>/bench/monitoring/bench_console

#include "core/app/textfile.h"
#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/monitoring/consoleexport.h"
#include "core/monitoring/sqlconsole.h"
#include "ui/app/prompter.h"
#include "ui/monitoring/sqlconsolepage.h"
#include "tests/support/demofixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zuva;

namespace {

constexpr int Rows = 100000;

const QString kQuery = QStringLiteral(
    "select first 100000 \"kod_stanice\" as \"Šifra\", \"termin\" as \"Termin\", \"tip\" as \"Tip\", "
    "\"podatak\" as \"Podatak\", \"pravi_podatak\" as \"Ispravljeni\", \"redovan\" as \"Redovan\" from PODACI");

class SilentPrompter final : public app::Prompter
{
public:
    QMessageBox::StandardButton ask(QWidget *, const QString &, const QString &, QMessageBox::Icon) override
    {
        return QMessageBox::No;
    }
    QMessageBox::StandardButton askYesNoCancel(QWidget *, const QString &, const QString &, QMessageBox::Icon) override
    {
        return QMessageBox::Cancel;
    }
    void tell(QWidget *, const QString &, const QString &, QMessageBox::Icon) override {}
};

struct Fixture
{
    QTemporaryDir dir;
    QString error;
    std::unique_ptr<data::TZUVA_DM> dm;
    SilentPrompter prompter;
    std::unique_ptr<monitoring::SqlConsolePage> page;
    QStringList titles;
};

Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        const QString fdb = fx->dir.filePath(QStringLiteral("bench.fdb"));
        // 70 days: enough readings for 100 000 rows.
        fx->error = testsupport::demo::create(fdb, 70, QDateTime(QDate(2024, 3, 5), QTime(23, 0), Qt::UTC));
        if (!fx->error.isEmpty())
            return fx;
        fx->dm = testsupport::demo::connectLocal(fdb);
        if (!fx->dm) {
            fx->error = QStringLiteral("no connection to the demo database");
            return fx;
        }
        fx->page = std::make_unique<monitoring::SqlConsolePage>(*fx->dm, fx->prompter);
        fx->page->setAdministrator([] { return true; });
        fx->page->resize(1280, 800);
        fx->page->show();
        QApplication::processEvents();
        return fx;
    }();
    return *f;
}

// "SQL upit" as the user clicks it, then one paint of the whole page.
int showQuery()
{
    Fixture &fx = fixture();
    fx.page->editor()->setPlainText(kQuery);
    fx.page->queryButton()->click();
    fx.page->grid()->viewport()->repaint();
    fx.page->repaint();
    return fx.page->grid()->model()->rowCount();
}

bool skipOnError(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty()) {
        state.SkipWithError(qPrintable(fx.error));
        return true;
    }
    return false;
}

void BM_ConsoleQueryShown(benchmark::State &state)
{
    if (skipOnError(state))
        return;
    int rows = 0;
    for (auto _ : state)
        rows = showQuery();
    state.counters["rows"] = rows;
    if (rows != Rows)
        state.SkipWithError("not 100 000 rows");
}
BENCHMARK(BM_ConsoleQueryShown)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ConsoleQueryOnly(benchmark::State &state)
{
    if (skipOnError(state))
        return;
    Fixture &fx = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(monitoring::runConsoleQuery(*fx.dm, kQuery, true));
}
BENCHMARK(BM_ConsoleQueryOnly)->Unit(benchmark::kMillisecond)->MinTime(3);

// The grid as the save button finds it, then the file written as the page writes it.
template <typename Write>
void exportRun(benchmark::State &state, const QString &name, Write write)
{
    if (skipOnError(state))
        return;
    Fixture &fx = fixture();
    if (showQuery() != Rows) {
        state.SkipWithError("not 100 000 rows");
        return;
    }
    QStringList titles;
    const QAbstractItemModel *model = fx.page->grid()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    const QString path = fx.dir.filePath(name);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray text = write(fx.dm->upit.table(), titles);
        bytes = text.size();
        if (!app::saveBytesFile(path, text).isEmpty())
            state.SkipWithError("not saved");
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_ExportCsv(benchmark::State &state)
{
    exportRun(state, QStringLiteral("a.csv"), [](const data::MemTable &t, const QStringList &titles) {
        return monitoring::consoleCsv(t, titles);
    });
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ExportHtml(benchmark::State &state)
{
    exportRun(state, QStringLiteral("a.html"), [](const data::MemTable &t, const QStringList &titles) {
        return monitoring::consoleHtml(t, titles, QStringLiteral("ZUVA Tabela"));
    });
}
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ExportXml(benchmark::State &state)
{
    exportRun(state, QStringLiteral("a.xml"), [](const data::MemTable &t, const QStringList &titles) {
        return monitoring::consoleXml(t, titles);
    });
}
BENCHMARK(BM_ExportXml)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
