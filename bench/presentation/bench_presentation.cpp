/*
 * Times the presentation windows against two demo databases: a few days of a large network for the
 * overview grid, and a year of hourly readings for the small graph. main makes both files and
 * stores their paths in globals before it runs the benchmarks, so making them is not timed. Each
 * benchmark opens its own connection, and those that draw also build the windows and show the
 * panel before their loop starts. Opening, sizing and exposing are left outside the loops, which
 * hold just the statement, reload or painting being measured.
 */
#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/presentation/overviewsql.h"
#include "core/presentation/series.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewmodel.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"
#include "ui/presentation/smallgraphview.h"
#include "tests/support/demofixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QWindow>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <qcustomplot.h>

#include <cstdio>

using namespace zuva;
using namespace zuva::presentation;

namespace {

// The newest moment of the demo data. Periods are counted back from it, not from today, so a run
// on another day asks for the same rows.
const QDateTime Until(QDate(2024, 12, 31), QTime(23, 0), Qt::UTC);

// Paths set once by main before the benchmarks run; a path stays empty when its database could not
// be made.
QString g_large;
QString g_year;

// A path given in the environment is returned as it stands and nothing is created, so days and
// large then have no effect. On a failed creation the reason goes to stderr and the result is
// empty.
QString demo(const QString &env, const QString &path, int days, bool large)
{
    const QString given = qEnvironmentVariable(env.toLatin1().constData());
    if (!given.isEmpty())
        return given;
    const QString error = testsupport::demo::create(path, days, Until, large);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "demo database: %s\n", qPrintable(error));
        return {};
    }
    return path;
}

std::unique_ptr<data::TZUVA_DM> connect(const QString &fdb)
{
    return testsupport::demo::connectLocal(fdb);
}

// The administrator's overview on the large network: the statement alone.
void BM_OverviewStatement(benchmark::State &state)
{
    auto dm = connect(g_large);
    if (!dm) {
        state.SkipWithError("no database");
        return;
    }
    // Built outside the loop, so the timing covers running the statement and not composing its
    // text.
    const QString sql = overviewStatement(1, OverviewFilter{}, 0);
    for (auto _ : state) {
        if (!dm->OpenQuery(dm->ZadnjiPodaci, sql))
            state.SkipWithError("statement failed");
    }
    state.counters["rows"] = dm->ZadnjiPodaci.table().rowCount();
}

// Shows the widget and pumps events until its native window is exposed, because Qt does not paint
// a window that is not. It gives up after 100 passes of at most 20 ms each, about two seconds, and
// returns whether exposure was reached.
bool showExposed(QWidget *w)
{
    w->show();
    for (int i = 0; i < 100 && !(w->windowHandle() && w->windowHandle()->isExposed()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    return w->windowHandle() && w->windowHandle()->isExposed();
}

// Reload overview as the user triggers it, from the statement to the painted grid (the rest of
// the reload, companion list and first row, is timed by the next benchmark).
void BM_OverviewReloadToPaintedGrid(benchmark::State &state)
{
    auto dm = connect(g_large);
    if (!dm) {
        state.SkipWithError("no database");
        return;
    }
    PresentationWindows windows(*dm, nullptr);
    windows.configTab()->chooseQuickPeriod(QuickPeriod::Custom);
    // Three days back from 31 December 2024, so the period starts on 28 December.
    windows.configTab()->setPickers(Until.date().addDays(-3), Until.date());
    OverviewPanel *panel = windows.overview();
    panel->resize(1280, 720);
    if (!showExposed(panel))
        state.SkipWithError("not exposed");
    QElapsedTimer clock;
    double gridSeconds = 0;
    // Reads the clock when the grid reports its load, while reloadLatestData is still running. The
    // work after the signal is therefore left out of gridSeconds.
    QObject::connect(panel, &OverviewPanel::gridLoaded, panel, [&] { gridSeconds = clock.nsecsElapsed() / 1e9; });
    for (auto _ : state) {
        clock.start();
        if (!windows.reloadLatestData(1))
            state.SkipWithError("reload failed");
        state.SetIterationTime(gridSeconds);
    }
    state.counters["rows"] = panel->model()->rowCount();
}

// The whole reload: main and companion statements, the first row's station record and small graph,
// and the panel painted.
void BM_OverviewReloadComplete(benchmark::State &state)
{
    auto dm = connect(g_large);
    if (!dm) {
        state.SkipWithError("no database");
        return;
    }
    PresentationWindows windows(*dm, nullptr);
    windows.configTab()->chooseQuickPeriod(QuickPeriod::Custom);
    windows.configTab()->setPickers(Until.date().addDays(-3), Until.date());
    OverviewPanel *panel = windows.overview();
    panel->resize(1280, 720);
    if (!showExposed(panel))
        state.SkipWithError("not exposed");
    for (auto _ : state) {
        if (!windows.reloadLatestData(1))
            state.SkipWithError("reload failed");
        // repaint() paints at once, whereas update() would only queue the painting and let it fall
        // outside the iteration.
        panel->repaint();
    }
    state.counters["rows"] = panel->model()->rowCount();
}

// Painting the grid alone (a screenful of rows with their colours).
void BM_OverviewGridPaint(benchmark::State &state)
{
    auto dm = connect(g_large);
    if (!dm) {
        state.SkipWithError("no database");
        return;
    }
    PresentationWindows windows(*dm, nullptr);
    OverviewPanel *panel = windows.overview();
    panel->resize(1280, 720);
    if (!showExposed(panel))
        state.SkipWithError("not exposed");
    // Loaded once before the loop, so the iterations repaint rows that are already in the model.
    windows.reloadLatestData(1);
    for (auto _ : state)
        panel->view()->viewport()->repaint();
    state.counters["rows"] = panel->model()->rowCount();
}

// The setup shared by both year benchmarks. The windows are built on a reference to *dm, so dm is
// declared first: members are destroyed in reverse order and the windows go before the connection.
struct YearGraph
{
    std::unique_ptr<data::TZUVA_DM> dm;
    std::unique_ptr<PresentationWindows> windows;
    OverviewPanel *panel = nullptr;

    bool open()
    {
        dm = connect(g_year);
        if (!dm)
            return false;
        windows = std::make_unique<PresentationWindows>(*dm, nullptr);
        windows->configTab()->chooseQuickPeriod(QuickPeriod::Custom);
        // 365 days back from 31 December 2024 is 1 January, as 2024 is a leap year. With both ends
        // that makes the 366 days main asks for.
        windows->configTab()->setPickers(Until.date().addDays(-365), Until.date());
        panel = windows->overview();
        panel->resize(1280, 720);
        showExposed(panel);
        if (!windows->reloadLatestData(1))
            return false;
        // The row can be looked up only after the reload has filled the model. The comparison with
        // 1001 below turns a selection that did not take effect into a failed open().
        panel->selectRow(panel->model()->findRow(1001, 1));
        panel->regularBox()->setChecked(true); // the hourly readings
        return panel->currentStation() == 1001;
    }
};

// A year of hourly readings of one channel: the statement, the conversion and the drawing. Argument:
// the kind (0 level, whose statement asks PODATAK_PROTOKA for every row; 2 voltage, a plain select).
void BM_SmallGraphYearLoadAndDraw(benchmark::State &state)
{
    YearGraph y;
    if (!y.open()) {
        state.SkipWithError("no database");
        return;
    }
    // The benchmark argument is used directly as the button's id in the group, so each value
    // registered with Arg must have a button.
    y.panel->kindGroup()->button(int(state.range(0)))->setChecked(true);
    SmallGraphView *g = y.panel->smallGraph();
    for (auto _ : state) {
        y.panel->redrawSmallGraph();
        g->plotWidget()->repaint();
    }
    state.counters["points"] = g->pointCount();
}

// The same year already loaded: conversion, setData and drawing only.
void BM_SmallGraphYearDraw(benchmark::State &state)
{
    YearGraph y;
    if (!y.open()) {
        state.SkipWithError("no database");
        return;
    }
    data::Dataset rows(QStringLiteral("year"));
    const DisplayPeriod period{Until.date().addDays(-365), Until.date()};
    // Run once into a dataset of its own, so the loop draws from memory without going back to the
    // database.
    if (!y.dm->OpenQuery(rows, singleChannelStatement(1001, 1, SeriesKind::Level, period, true))) {
        state.SkipWithError("statement failed");
        return;
    }
    SmallGraphView::Series s;
    s.kind = SeriesKind::Level;
    s.props.decimals = 0;
    s.begin = period.begin();
    s.end = period.end();
    SmallGraphView *g = y.panel->smallGraph();
    for (auto _ : state) {
        g->plot(rows.table(), s, std::nullopt);
        g->plotWidget()->repaint();
    }
    state.counters["points"] = g->pointCount();
}

} // namespace

BENCHMARK(BM_OverviewStatement)->Unit(benchmark::kMillisecond);
// UseManualTime makes the library take the seconds given to SetIterationTime; without it the whole
// reload would be counted.
BENCHMARK(BM_OverviewReloadToPaintedGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewReloadComplete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewGridPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallGraphYearLoadAndDraw)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallGraphYearDraw)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    // Must be set before QApplication is constructed, which is when the platform plugin is chosen.
    // A value already in the environment is kept, so the run can also use a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // Deletes the generated databases when main returns, so it has to outlive the benchmarks.
    QTemporaryDir dir;
    std::fprintf(stderr, "making demo databases...\n");
    g_large = demo(QStringLiteral("ZUVA_BENCH_LARGE_FDB"), dir.filePath(QStringLiteral("large.fdb")), 3, true);
    g_year = demo(QStringLiteral("ZUVA_BENCH_YEAR_FDB"), dir.filePath(QStringLiteral("year.fdb")), 366, false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
