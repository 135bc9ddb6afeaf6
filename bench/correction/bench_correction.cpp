// Data correction over a year of one channel (8 760 hourly rows of 2023): a bulk operation on all
// visible points with the change count the window shows after it, the analysis with all repairs
// of a year with faults, the polynomial fit of degree 6 with its proposed points, the daily
// report (from rows in memory and from the database), loading the editor, and the local save of
// every row changed; in the window: the year loaded into the table and the graph, and a point
// dragged on the year's graph (one mouse move and its redraw, and the release that changes the row).
//
// Run with FIREBIRD pointing at an engine root in Classic mode, as the tests do:
//   FIREBIRD=<build>/firebird TZ=UTC <build>/bench/correction/bench_correction

#include "core/app/timebase.h"
#include "core/correction/stationdataeditor.h"
#include "core/data/zuvadm.h"
#include "core/files/dailyreport.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/testsupport.h"
#include "ui/correction/editorgraphpanel.h"
#include "ui/correction/stationdatadialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

using namespace zuva;
using namespace zuva::correction;

namespace {

constexpr int kStation = 123;
const QDate kFirst(2023, 1, 1);
const QDate kLast(2023, 12, 31);

struct Fixture
{
    QTemporaryDir dir;
    QString fdb;
    QString error;
};

Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        fx->fdb = fx->dir.filePath(QStringLiteral("bench.fdb"));
        fx->error = testsupport::createSchemaDatabase(fx->fdb);
        if (!fx->error.isEmpty())
            return fx;
        {
            QSqlDatabase db = testsupport::openEmbedded(fx->fdb, QStringLiteral("fill"));
            db.transaction();
            QSqlQuery q(db);
            const bool ok =
                q.exec(QStringLiteral("insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"vodotok\", "
                                      "\"br_dec1\", \"protok\") values (%1, 'ZG', 'Zagreb', 'Sava - Zagreb', 'Sava', 0, 'N')")
                           .arg(kStation))
                // Every hour of 2023, the midnight that ends a day at 23:59:59.
                && q.exec(QStringLiteral("execute block as declare i integer = 1; declare t timestamp; begin "
                                         "while (i <= 8760) do begin t = dateadd(:i hour to timestamp '2023-01-01 00:00:00'); "
                                         "if (extract(hour from t) = 0) then t = dateadd(-1 second to t); "
                                         "insert into PODACI values (%1, :t, 1, mod(:i, 500) + 100, 0, mod(:i, 500) + 100, 'D'); "
                                         "i = i + 1; end end")
                              .arg(kStation));
            if (!ok)
                fx->error = q.lastError().text();
            else if (!db.commit())
                fx->error = db.lastError().text();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        return fx;
    }();
    return *f;
}

app::TPrijemParam localParams()
{
    return testsupport::localParams(fixture().fdb);
}

// A year in memory, every 50th hour carrying one of the faults the analysis repairs.
DataRows faultyYear()
{
    DataRows rows;
    const WallMsecs start = zuva::app::wallMsOf(kFirst);
    quint32 uid = 0;
    for (int h = 1; h <= 8760; ++h) {
        DataRow r;
        r.termin = placedAtFullHour(start + h * zuva::app::HourMs);
        r.podatak = 100 + h % 500;
        r.korekcija = 0;
        r.pravi = r.podatak;
        r.redovan = u'D';
        switch (h % 250) {
        case 50:
            continue; // a missing hour
        case 100:
            r.termin += 3 * kMinuteMs; // stamped 3 minutes late
            break;
        case 150:
            r.redovan = u'N';
            break;
        case 200: {
            DataRow extra = r;
            extra.termin -= 3 * kMinuteMs; // 3 minutes early beside the full hour
            extra.redovan = u'N';
            extra.uid = uid++;
            rows.push_back(extra);
            break;
        }
        default:
            break;
        }
        r.uid = uid++;
        rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end(), rowBefore<DataRow>);
    return rows;
}

StationFacts station()
{
    StationFacts f;
    f.code = kStation;
    f.sifra = QStringLiteral("ZG");
    f.punoIme = QStringLiteral("Sava - Zagreb");
    return f;
}

// Opens the year in the editor; false (the benchmark skipped) when it cannot.
bool openYear(data::TZUVA_DM &dm, StationDataEditor &editor, benchmark::State &state)
{
    QString error = fixture().error;
    if (error.isEmpty() && !dm.Connect())
        error = dm.connectionErrors();
    if (error.isEmpty() && editor.open(station(), 1, kFirst, kLast, &error))
        return true;
    state.SkipWithError(qPrintable(error));
    return false;
}

void BM_BulkCorrectionYear(benchmark::State &state)
{
    data::TZUVA_DM dm(localParams());
    StationDataEditor editor(dm);
    if (!openYear(dm, editor, state))
        return;
    int amount = 1;
    for (auto _ : state) {
        const StationDataEditor::Outcome o = editor.setCorrection(VisibleRange::all(), QString::number(amount));
        amount = -amount;
        benchmark::DoNotOptimize(o.changed);
        if (state.range(0))
            benchmark::DoNotOptimize(editor.pendingChanges()); // what the window shows next
    }
    state.SetLabel(state.range(0) ? "with change count" : "operation");
}

void BM_UndoRedoYear(benchmark::State &state)
{
    data::TZUVA_DM dm(localParams());
    StationDataEditor editor(dm);
    if (!openYear(dm, editor, state))
        return;
    editor.deleteByRule(VisibleRange::all(), DeleteRule::Greater, QStringLiteral("300"));
    for (auto _ : state) {
        editor.undo();
        editor.redo();
    }
}

void BM_AnalysisYearWithRepairs(benchmark::State &state)
{
    const DataRows rows = faultyYear();
    for (auto _ : state) {
        const AnalysisResult r = analyse(rows, AnalysisOptions::allRepairs(), kFirst, kLast, 100000);
        benchmark::DoNotOptimize(r.counters.repaired);
    }
}

void BM_FitDegree6Year(benchmark::State &state)
{
    const DataRows rows = faultyYear();
    QString error;
    for (auto _ : state) {
        const std::optional<FitPreview> p = fitVisiblePoints(rows, VisibleRange::all(), 6, &error);
        benchmark::DoNotOptimize(p->proposed.size());
    }
}

std::vector<files::DailyReportRow> yearRows()
{
    std::vector<files::DailyReportRow> rows;
    for (const DataRow &r : faultyYear())
        rows.push_back({wallDateTime(r.termin), r.pravi, r.podatak, std::nullopt, QString(r.redovan)});
    return rows;
}

void BM_DailyReportYear(benchmark::State &state)
{
    const std::vector<files::DailyReportRow> rows = yearRows();
    files::DailyReportStation s;
    s.code = kStation;
    for (auto _ : state) {
        const std::vector<files::DaySummary> days = files::summarizeDays(rows, s, kFirst, kLast, false);
        const QString text = files::dailyReportText(s, days);
        const QByteArray csv = files::dailyReportCsv(s, days);
        benchmark::DoNotOptimize(text.size() + csv.size());
    }
}

void BM_DailyReportYearFromDatabase(benchmark::State &state)
{
    data::TZUVA_DM dm(localParams());
    dm.Connect();
    files::DailyReportStation s;
    s.code = kStation;
    for (auto _ : state) {
        std::vector<files::DailyReportRow> rows;
        QString error;
        files::loadDailyReportRows(dm, s, kFirst, kLast, &rows, &error);
        const std::vector<files::DaySummary> days = files::summarizeDays(rows, s, kFirst, kLast, false);
        benchmark::DoNotOptimize(files::dailyReportText(s, days).size());
    }
}

void BM_OpenEditorYear(benchmark::State &state)
{
    data::TZUVA_DM dm(localParams());
    dm.Connect();
    StationDataEditor editor(dm);
    for (auto _ : state) {
        QString error;
        editor.open(station(), 1, kFirst, kLast, &error);
        benchmark::DoNotOptimize(editor.rows().size());
    }
}

// Every row of the year changed and saved in one transaction.
void BM_LocalSaveYear(benchmark::State &state)
{
    data::TZUVA_DM dm(localParams());
    StationDataEditor editor(dm);
    if (!openYear(dm, editor, state))
        return;
    int amount = 1;
    for (auto _ : state) {
        state.PauseTiming();
        editor.setCorrection(VisibleRange::all(), QString::number(amount++));
        state.ResumeTiming();
        const SaveResult r = editor.save();
        if (!r.ok())
            state.SkipWithError(qPrintable(r.text));
    }
}

// The statements of a save of every row, without the database: the share of the save that is ours.
void BM_SaveStatementsYear(benchmark::State &state)
{
    data::TZUVA_DM dm(localParams());
    StationDataEditor editor(dm);
    if (!openYear(dm, editor, state))
        return;
    editor.setCorrection(VisibleRange::all(), QStringLiteral("1"));
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.pendingStatements().size());
}


// ---- the window ------------------------------------------------------------------------------

// The window "Podaci stanice" shown at a desktop size on the tab given.
struct Window
{
    data::TZUVA_DM dm{localParams()};
    testsupport::FakePrompter prompter;
    std::unique_ptr<StationDataDialog> dialog;

    bool open(int tab, benchmark::State &state)
    {
        QString error = fixture().error;
        if (error.isEmpty() && !dm.Connect())
            error = dm.connectionErrors();
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return false;
        }
        dialog = std::make_unique<StationDataDialog>(dm, prompter);
        dialog->resize(1280, 800);
        dialog->tabs()->setCurrentIndex(tab);
        if (!dialog->loadPeriod(kStation, 1, kFirst, kLast)) {
            state.SkipWithError("the window did not open the year");
            return false;
        }
        dialog->show();
        QApplication::processEvents();
        return true;
    }
};

void sendMouse(QWidget *w, QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The year from the database into the editor, the table and the graph, and painted (arg: the tab
// in front, 0 the table, 1 the graph).
void BM_OpenWindowYear(benchmark::State &state)
{
    Window w;
    if (!w.open(int(state.range(0)), state))
        return;
    for (auto _ : state) {
        w.dialog->loadPeriod(kStation, 1, kFirst, kLast);
        QApplication::processEvents(); // the paint of the tab in front
        benchmark::DoNotOptimize(w.dialog->graphPanel()->line()->dataCount());
    }
    state.SetLabel(state.range(0) ? "graph in front" : "table in front");
}

// A point of the year's graph held with the mouse: every move redraws the whole year.
void BM_DragPointYear(benchmark::State &state)
{
    Window w;
    if (!w.open(1, state))
        return;
    EditorGraphPanel *g = w.dialog->graphPanel();
    QCustomPlot *plot = g->plot();
    const QCPGraphData &p = *(g->line()->data()->constBegin() + g->line()->dataCount() / 2);
    const QPointF at(plot->xAxis->coordToPixel(p.key), plot->yAxis->coordToPixel(p.value));
    sendMouse(plot, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        sendMouse(plot, QEvent::MouseMove, at + QPointF(0, -step), Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents(); // the queued replot
    }
    sendMouse(plot, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Letting go of a dragged point: the row changes (one undoable step) and the year is redrawn.
void BM_DragReleaseYear(benchmark::State &state)
{
    Window w;
    if (!w.open(1, state))
        return;
    EditorGraphPanel *g = w.dialog->graphPanel();
    QCustomPlot *plot = g->plot();
    const int index = g->line()->dataCount() / 2;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QCPGraphData &p = *(g->line()->data()->constBegin() + index);
        const QPointF at(plot->xAxis->coordToPixel(p.key), plot->yAxis->coordToPixel(p.value));
        step = step == 10 ? -10 : 10;
        sendMouse(plot, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(plot, QEvent::MouseMove, at + QPointF(0, step), Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
        state.ResumeTiming();
        sendMouse(plot, QEvent::MouseButtonRelease, at + QPointF(0, step), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
}

BENCHMARK(BM_BulkCorrectionYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisYearWithRepairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitDegree6Year)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailyReportYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailyReportYearFromDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditorYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveStatementsYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalSaveYear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenWindowYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragPointYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragReleaseYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
