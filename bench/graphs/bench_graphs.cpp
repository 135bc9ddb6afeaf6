// The graph window's heavy case: 64 series of a year of hourly data (levels of every channel of the
// demo network, with the discharge of stations with curves) loaded through the data module from the
// embedded database and drawn; the same with the points already in memory (the drawing's share, as
// a ratio of one run); the load's statements alone, on the engine and fetched row by row, and the
// same rows without their discharge (where the load's time goes); and one replot after zooming
// into a week; and "Pokaži cijelu grupu" in the window itself, chart and hourly table included.
//
// Run from the build folder:  bench/graphs/bench_graphs

#include "core/app/timebase.h"
#include "core/data/memtable.h"
#include "core/data/sqlload.h"
#include "core/data/zuvadm.h"
#include "core/graphs/graphseries.h"
#include "core/presentation/overviewload.h"
#include "ui/graphs/graphchart.h"
#include "ui/graphs/graphwindow.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/demofixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <algorithm>
#include <memory>

using namespace zuva;
using namespace zuva::graphs;

namespace {

const presentation::DisplayPeriod Year{QDate(2023, 3, 6), QDate(2024, 3, 5)};

struct Fixture
{
    QTemporaryDir dir;
    QString error;
    std::unique_ptr<data::TZUVA_DM> dm;
    std::vector<GraphSource> sources; // 64
    std::vector<std::vector<GraphPoint>> points;
    std::unique_ptr<GraphChart> chart;
};

Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        const QString fdb = fx->dir.filePath(QStringLiteral("bench.fdb"));
        fx->error = testsupport::demo::create(fdb, 366, QDateTime(QDate(2024, 3, 5), QTime(23, 0), Qt::UTC));
        if (!fx->error.isEmpty())
            return fx;
        fx->dm = testsupport::demo::connectLocal(fdb);
        if (!fx->dm) {
            fx->error = QStringLiteral("no connection to the demo database");
            return fx;
        }
        presentation::loadOverview(*fx->dm, 1, presentation::OverviewFilter{}, 0);
        // The channels of the list as "Pokaži cijelu grupu" adds them, repeated up to 64 series.
        std::vector<GraphSource> all;
        for (const ListedChannel &c : listedChannels(fx->dm->zagraf)) {
            const auto facts = presentation::companionFacts(fx->dm->zagraf, c.station, c.channel);
            if (!facts)
                continue;
            for (const GraphRequest &r : rowRequests(SeriesKind::Level, c.channel, facts->hasCurves, true))
                all.push_back(GraphSource{r.kind, r.keyChannel, *facts});
        }
        for (size_t i = 0; fx->sources.size() < size_t(MaxSeries) && !all.empty(); ++i)
            fx->sources.push_back(all[i % all.size()]);
        data::Dataset scratch(QStringLiteral("bench"));
        for (const GraphSource &s : fx->sources) {
            fx->points.emplace_back();
            loadGraphPoints(*fx->dm, scratch, s, Year, false, &fx->points.back());
        }
        fx->chart = std::make_unique<GraphChart>();
        fx->chart->resize(1280, 700);
        fx->chart->show();
        QApplication::processEvents();
        return fx;
    }();
    return *f;
}

// Every series set and the chart drawn once; load: through the data module, else from memory.
size_t drawAll(bool load)
{
    Fixture &fx = fixture();
    fx.chart->clearAll();
    data::Dataset scratch(QStringLiteral("bench"));
    std::array<QString, MaxAxes> titles;
    size_t n = 0;
    std::vector<GraphPoint> loaded;
    for (size_t i = 0; i < fx.sources.size(); ++i) {
        const GraphSource &s = fx.sources[i];
        const std::vector<GraphPoint> *points = &fx.points[i];
        if (load) {
            loadGraphPoints(*fx.dm, scratch, s, Year, false, &loaded);
            points = &loaded;
        }
        const AxisChoice axis = chooseAxis(titles, s.unit());
        fx.chart->setSeries(int(i), seriesTitle(s.facts.name, s.channel(), s.unit()), qMax(0, axis.axis), *points);
        n += points->size();
    }
    fx.chart->setAxes(titles, {0, 3, 3});
    fx.chart->setTimeRange(app::wallMsOf(Year.begin()), app::wallMsOf(Year.end()));
    for (int a = 0; a < MaxAxes; ++a)
        fx.chart->applyAxisRange(a, AxisRange{}, false);
    fx.chart->plot()->replot(QCustomPlot::rpImmediateRefresh);
    return n;
}

bool ready(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty())
        state.SkipWithError(qPrintable(fx.error));
    return fx.error.isEmpty();
}

void BM_Load64YearSeriesAndDraw(benchmark::State &state)
{
    if (!ready(state))
        return;
    size_t points = 0;
    for (auto _ : state)
        points = drawAll(true);
    state.counters["points"] = double(points);
}
BENCHMARK(BM_Load64YearSeriesAndDraw)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading and drawing in one loop: the drawing's share of the whole.
void BM_DrawShareOf64Series(benchmark::State &state)
{
    if (!ready(state))
        return;
    double whole = 0;
    double drawing = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        drawAll(true);
        whole += double(t.nsecsElapsed());
        t.restart();
        drawAll(false);
        drawing += double(t.nsecsElapsed());
    }
    state.counters["share"] = drawing / whole;
}
BENCHMARK(BM_DrawShareOf64Series)->Unit(benchmark::kMillisecond)->Iterations(2);

// The distinct statements of the 64 series (a level and its discharge share one).
std::vector<QString> loadStatements()
{
    std::vector<QString> out;
    for (const GraphSource &s : fixture().sources) {
        const QString sql = presentation::singleChannelStatement(s.facts.station, s.channel(), s.kind, Year, false);
        if (std::find(out.begin(), out.end(), sql) == out.end())
            out.push_back(sql);
    }
    return out;
}

// The engine's share: each statement evaluated whole (every discharge computed) but sent back as
// one row, so that the client's per-row fetch drops out.
void BM_LoadStatementsOnEngine(benchmark::State &state)
{
    if (!ready(state))
        return;
    const std::vector<QString> statements = loadStatements();
    QSqlDatabase db = fixture().dm->database();
    for (auto _ : state) {
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("select count(*), max(\"PROTOK\") from (") + sql + u')') || !q.next()) {
                state.SkipWithError(qPrintable(q.lastError().text()));
                return;
            }
        }
    }
    state.counters["statements"] = double(statements.size());
}
BENCHMARK(BM_LoadStatementsOnEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each statement fetched row by row into an in-memory table, as the data module loads them, in
// every iteration; the counter is the rows of one iteration.
void fetchEach(benchmark::State &state, QSqlDatabase db, const std::vector<QString> &statements)
{
    double rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            data::MemTable t;
            QString error;
            if (!q.exec(sql) || !data::LoadSqlRows(q, t, &error)) {
                state.SkipWithError(qPrintable(q.lastError().text() + error));
                return;
            }
            rows += t.rowCount();
        }
    }
    state.counters["rows"] = rows;
}

// The same statements fetched row by row into in-memory tables, as the data module loads them.
void BM_LoadStatementsFetched(benchmark::State &state)
{
    if (!ready(state))
        return;
    const std::vector<QString> statements = loadStatements();
    QSqlDatabase db = fixture().dm->database();
    fetchEach(state, db, statements);
}
BENCHMARK(BM_LoadStatementsFetched)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor under the level statements: the same rows fetched with the discharge column left out
// (0), or taken from a procedure that does nothing per row (1). What is above these is the curve
// and scale lookups of PODATAK_PROTOKA.
void BM_LoadStatementsFloor(benchmark::State &state)
{
    if (!ready(state))
        return;
    QSqlDatabase db = fixture().dm->database();
    const QString discharge = QStringLiteral(",(select \"PROTOK\" from PODATAK_PROTOKA(\"kod_stanice\",\"termin\",\"podatak\")) \"PROTOK\"");
    QString instead;
    if (state.range(0) == 1) {
        QSqlQuery ddl(db);
        if (!ddl.exec(QStringLiteral("create or alter procedure BENCH_PRAZNI_PROTOK (STANICA INTEGER, TERMIN TIMESTAMP, "
                                     "PODATAK DOUBLE PRECISION) returns (PROTOK DOUBLE PRECISION) as begin PROTOK = -1; "
                                     "suspend; end"))) {
            state.SkipWithError(qPrintable(ddl.lastError().text()));
            return;
        }
        instead = QString(discharge).replace(QStringLiteral("PODATAK_PROTOKA"), QStringLiteral("BENCH_PRAZNI_PROTOK"));
    }
    std::vector<QString> statements = loadStatements();
    for (QString &sql : statements)
        sql.replace(discharge, instead);
    fetchEach(state, db, statements);
}
BENCHMARK(BM_LoadStatementsFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the user waits for: "Pokaži cijelu grupu" in the window itself, a year of every listed
// channel (up to 64 graphs) with the chart and the hourly table, from an empty window.
void BM_WindowWholeGroupYear(benchmark::State &state)
{
    if (!ready(state))
        return;
    Fixture &fx = fixture();
    presentation::PresentationWindows windows(*fx.dm, nullptr);
    windows.configTab()->chooseQuickPeriod(presentation::QuickPeriod::Custom);
    windows.configTab()->setPickers(Year.firstDay, Year.lastDay);
    if (!windows.reloadLatestData(1)) {
        state.SkipWithError("no overview");
        return;
    }
    testsupport::FakePrompter prompter;
    prompter.answer = QMessageBox::Yes;
    GraphWindow window(*fx.dm, *windows.overview(), prompter);
    window.setPeriod(windows.configTab()->period());
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.clearAll();
        window.addWholeList();
        QApplication::processEvents();
    }
    state.counters["graphs"] = double(window.graphList().graphCount());
}
BENCHMARK(BM_WindowWholeGroupYear)->Unit(benchmark::kMillisecond)->Iterations(2);

// A week zoomed in, then the whole year again: one replot each.
void BM_ReplotAfterZoom(benchmark::State &state)
{
    if (!ready(state))
        return;
    Fixture &fx = fixture();
    drawAll(false);
    const qint64 begin = app::wallMsOf(Year.begin());
    bool week = false;
    for (auto _ : state) {
        week = !week;
        const qint64 end = week ? begin + 7 * app::DayMs : app::wallMsOf(Year.end());
        fx.chart->setTimeRange(begin, end);
        fx.chart->plot()->replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_ReplotAfterZoom)->Unit(benchmark::kMillisecond)->MinTime(2);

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
