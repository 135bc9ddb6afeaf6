// The data table refresh: 50 channels over 30 days on the embedded demo database, as a whole
// (statements, walk, table model, graph with replot) and without the statements (readings already
// in memory), so that the client's own share can be read as a ratio of one run. And replotting four
// graphs of a year of hourly data each.
//
// Run from the build folder:  bench/datatable/bench_datatable

#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/datatable/displayrow.h"
#include "core/datatable/dmhourlysource.h"
#include "core/datatable/refreshwalk.h"
#include "core/app/summertime.h"
#include "core/presentation/configsql.h"
#include "ui/datatable/datagraphpage.h"
#include "ui/datatable/datatablepage.h"
#include "tests/support/demofixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>
#include <map>
#include <memory>

using namespace zuva;
using namespace zuva::datatable;

namespace {

constexpr int Channels = 50;

// Readings of every channel loaded once, so a refresh can run without statements.
class MemorySource final : public HourlySource
{
public:
    // The first key is station * 2, plus 1 with discharge: station 123 is stored under 246 without
    // it and 247 with it. The second key is the channel.
    std::map<std::pair<int, int>, std::vector<HourlyReading>> rows;
    bool loadHourly(const DisplayRow &row, bool withDischarge, const DisplayPeriod &, std::vector<HourlyReading> &out,
                    QString *) override
    {
        // Copies the readings, so the stored ones survive for the next refresh. The period is
        // ignored because the fixture loads just one. An unknown key gives an empty list and still
        // counts as success.
        out = rows[{row.station * 2 + (withDischarge ? 1 : 0), row.channel}];
        return true;
    }
};

// Holds everything the refreshes share: the connection, the row list, the settings, the preloaded
// readings and the two pages they draw into. It is created once and not destroyed, so references
// to it stay valid throughout the run.
struct Fixture
{
    QTemporaryDir dir;
    QString error;
    std::unique_ptr<data::TZUVA_DM> dm;
    std::vector<DisplayRow> rows;
    ViewSettings settings;
    MemorySource memory;
    std::unique_ptr<DataTablePage> table;
    std::unique_ptr<DataGraphPage> graph;
};

// The first call does all the preparation, including creating widgets, so it must come after main
// has constructed QApplication. On failure it returns early with error set and the pages still
// null; callers check error before they use anything else.
Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        const QString fdb = fx->dir.filePath(QStringLiteral("bench.fdb"));
        fx->error = testsupport::demo::create(fdb, 35, QDateTime(QDate(2024, 3, 5), QTime(23, 0), Qt::UTC));
        if (!fx->error.isEmpty())
            return fx;
        fx->dm = testsupport::demo::connectLocal(fdb);
        if (!fx->dm || !fx->dm->OpenQuery(fx->dm->prikaz, presentation::displayListStatement(1))) {
            fx->error = QStringLiteral("no connection to the demo database");
            return fx;
        }
        // Every channel of the administrator shown; the list repeated up to 50 rows.
        const std::vector<DisplayRow> all = displayRowsOf(fx->dm->prikaz.table());
        // Goes round the list: with 12 channels, row 13 is the first channel again. The test for
        // an empty list also prevents a modulo by zero.
        for (size_t i = 0; fx->rows.size() < Channels && !all.empty(); ++i) {
            DisplayRow r = all[i % all.size()];
            r.shown = true;
            fx->rows.push_back(r);
        }
        ViewSettings &s = fx->settings;
        // Both dates counted, this is 30 days: 25 in February of the leap year 2024 and 5 in
        // March.
        s.period = {QDate(2024, 2, 5), QDate(2024, 3, 5)};
        auto &ax = s.config.axes;
        for (auto &a : ax)
            a.maximum = 100;
        // Each of the four graph flags is set on exactly one axis: the first two on axis 0, the
        // third on axis 1 and the fourth on axis 2.
        ax[0].visible = true;
        ax[0].graphs = {true, true, false, false};
        ax[1].visible = true;
        ax[1].graphs = {false, false, true, false};
        ax[2].visible = true;
        ax[2].graphs = {false, false, false, true};
        for (int k = 0; k < 4; ++k)
            s.config.graphSlots[size_t(k)] = {fx->rows[size_t(k)].station, quint8(fx->rows[size_t(k)].channel)};
        s.config.showDischarge = true;
        s.config.showLimits = true;
        s.config.pointMarks = true;
        s.config.boldLine = true;

        // Fills the memory source through the same SQL source the full refresh uses. The key must
        // be built exactly as in MemorySource::loadHourly, otherwise the refresh from memory would
        // find empty lists and look too fast. Rows repeated in the list share one entry.
        DataModuleHourlySource sql(*fx->dm);
        for (const DisplayRow &r : fx->rows) {
            const bool q = r.channel == 1 && r.hasCurves;
            QString e;
            sql.loadHourly(r, q, s.period, fx->memory.rows[{r.station * 2 + (q ? 1 : 0), r.channel}], &e);
        }
        fx->table = std::make_unique<DataTablePage>();
        fx->graph = std::make_unique<DataGraphPage>();
        fx->table->resize(1280, 700);
        fx->graph->resize(1280, 700);
        fx->table->show();
        fx->graph->show();
        // Delivers the pending show and resize events, so the pages have been laid out before the
        // first refresh asks for the chart geometry.
        QApplication::processEvents();
        return fx;
    }();
    return *f;
}

// One refresh as the window runs it: walk, table model, graph series, replot.
size_t refreshOnce(HourlySource &source)
{
    Fixture &fx = fixture();
    // A copy, so nothing the walk might change through the pointer carries over into the next
    // refresh.
    ViewSettings s = fx.settings;
    // The inputs hold plain pointers to s, the fixture's rows and the source, all of which outlive
    // the run call.
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &fx.rows;
    in.source = &source;
    in.geometry = fx.graph->chartGeometry();
    in.currentHour = 12;
    RefreshResult r = RefreshWalk::run(in);
    // Has to be counted before the table is moved out of the result on the next line.
    const size_t cells = size_t(r.table.columnCount()) * size_t(r.table.hourRows());
    fx.table->showTable(std::make_shared<TableData>(std::move(r.table)), r.selectedRow);
    fx.graph->showGraph(std::make_shared<GraphData>(std::move(r.graph)));
    // An immediate replot paints inside this call; a queued one would run later in the event loop
    // and escape the timing.
    fx.graph->plot()->replot(QCustomPlot::rpImmediateRefresh);
    return cells;
}

void BM_RefreshEmbedded(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty()) {
        state.SkipWithError(qPrintable(fx.error));
        return;
    }
    // Constructed outside the loop, so only its loads are timed.
    DataModuleHourlySource sql(*fx.dm);
    size_t cells = 0;
    for (auto _ : state)
        cells = refreshOnce(sql);
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_RefreshEmbedded)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_RefreshReadingsInMemory(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty()) {
        state.SkipWithError(qPrintable(fx.error));
        return;
    }
    for (auto _ : state)
        refreshOnce(fx.memory);
}
BENCHMARK(BM_RefreshReadingsInMemory)->Unit(benchmark::kMillisecond)->MinTime(2);

// Both in one loop: the share of walk, table and graph in the whole refresh.
void BM_ClientShareOfRefresh(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty()) {
        state.SkipWithError(qPrintable(fx.error));
        return;
    }
    DataModuleHourlySource sql(*fx.dm);
    double whole = 0;
    double client = 0;
    for (auto _ : state) {
        // Both kinds of refresh run back to back in every pass, so a change in machine load
        // affects them about equally. The time the benchmark itself reports covers the two
        // together.
        QElapsedTimer t;
        t.start();
        refreshOnce(sql);
        whole += double(t.nsecsElapsed());
        t.restart();
        refreshOnce(fx.memory);
        client += double(t.nsecsElapsed());
    }
    // The ratio of the summed times: 60 ms for the whole and 15 ms from memory give 0.25.
    state.counters["share"] = client / whole;
}
BENCHMARK(BM_ClientShareOfRefresh)->Unit(benchmark::kMillisecond)->Iterations(5);

// Four graphs of a year of hourly data, already set; one replot.
void BM_Replot4YearGraphs(benchmark::State &state)
{
    // Static, so the page and its data are built once and reused by all three argument pairs.
    static std::unique_ptr<DataGraphPage> page = [] {
        auto g = std::make_shared<GraphData>();
        // The time axis counts in seconds, hence the division of the milliseconds by 1000; the
        // hourly points below step by 3600.
        const double start = double(app::wallMsOf(QDate(2023, 1, 1))) / 1000;
        g->xMinimum = start;
        g->xMaximum = start + 365 * 86400.0;
        g->axes[0].visible = true;
        g->axes[1].visible = true;
        // The first axis ends at 48 percent of the height and the second starts at 52, which
        // leaves a gap of 4 percent between them.
        g->axes[0].bottomPercent = 48;
        g->axes[1].topPercent = 52;
        g->axes[1].bottomPercent = 100;
        for (int k = 0; k < 4; ++k) {
            SlotGraph &s = g->graphSlots[size_t(k)];
            s.matched = s.shown = true;
            // Graphs 0 and 1 go to the first axis, 2 and 3 to the second.
            s.levelAxis = k < 2 ? 0 : 1;
            s.title = QStringLiteral("Graf ") + QString::number(k + 1);
            s.level.reserve(8760);
            // The values stay within 200 ± 90, so they fit the axis limits of 100 to 300 set
            // below. Adding k shifts the slow wave, so the four curves differ.
            for (int h = 0; h < 8760; ++h)
                s.level.push_back({start + h * 3600.0, 200 + 80 * std::sin(h / 300.0 + k) + 10 * std::sin(h / 7.0)});
        }
        g->axes[0].minimum = g->axes[1].minimum = 100;
        g->axes[0].maximum = g->axes[1].maximum = 300;
        g->axes[0].labelStep = g->axes[1].labelStep = 1;
        auto p = std::make_unique<DataGraphPage>();
        p->resize(1280, 700);
        p->show();
        QApplication::processEvents();
        p->showGraph(g);
        return p;
    }();
    // Both switches are set on every run, because the shared page still has those of the previous
    // argument pair.
    page->setPointMarks(state.range(0) != 0);
    page->setBoldLine(state.range(1) != 0);
    for (auto _ : state)
        page->plot()->replot(QCustomPlot::rpImmediateRefresh);
    // 35 040 points in all.
    state.counters["points"] = 4 * 8760;
}
// Arguments: point marks, bold line.
BENCHMARK(BM_Replot4YearGraphs)->Unit(benchmark::kMillisecond)->Args({1, 1})->Args({0, 1})->Args({0, 0});

} // namespace

int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    // QApplication reads this variable when it is constructed, so the default must be set before.
    // A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
