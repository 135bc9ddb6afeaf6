/*
 * Carries out one refresh: sets up the axes, then walks the display list and fills the table, the
 * graph and, when wanted, the SV files together. Each shown row is planned, matched to a graph
 * slot and given its table columns before its readings are loaded and handed to ChannelWalk. The
 * graph is finished on every way out, because automatic ranges need the completed series. A failed
 * load costs only its own channel, while an SV error not limited to one channel ends the run with
 * complete left false.
 */
#include "core/datatable/refreshwalk.h"

#include "core/datatable/channelplan.h"
#include "core/datatable/channelwalk.h"
#include "core/app/summertime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zuva::datatable {

namespace {

// Equals the starting limits of SlotGraph. Hints compare values against it with >=, so it has to
// stay above any value a channel can show.
constexpr double NoLimit = 1000000;

QString skippedFillingText(const DisplayRow &row, const QString &error)
{
    return row.fullName + QStringLiteral(": ") + error + QStringLiteral("; ta datoteka se ne popunjava.");
}

qint64 dayStartMs(const QDate &d)
{
    return app::wallMsOf(d);
}

int slotOf(const ViewSettings &settings, const DisplayRow &row)
{
    // The first match wins, so a channel set in two slots fills only the lower one. The result -1
    // means the row appears in the table without a graph slot.
    for (int k = 0; k < 4; ++k) {
        const presentation::GraphSlot &s = settings.config.graphSlots[size_t(k)];
        if (!s.isEmpty() && s.station == row.station && s.channel == row.channel)
            return k;
    }
    return -1;
}

// Graph preparation of one shown slot: titles, the axes its series go on, the limit lines.
void prepareSlot(ViewSettings &settings, GraphData &graph, int k, const DisplayRow &row, const ChannelPlan &plan)
{
    SlotGraph &g = graph.graphSlots[size_t(k)];
    g.title = plan.channelTitle;
    const int level = levelAxisOf(settings.config.axes, k);
    if (level >= 0) {
        g.levelAxis = level;
        AxisState &axis = graph.axes[size_t(level)];
        // A title already there stays, so among slots sharing an untitled axis the first in
        // display list order names it. The caller must have set g.unit by now.
        if (axis.title.isEmpty())
            axis.title = g.unit;
        // The limit lines follow axis 0 only. Each slot placed there overwrites them, so the last
        // such row of the display list decides; a missing limit leaves its line inactive.
        if (level == 0) {
            const bool on = settings.config.showLimits;
            graph.limit2 = {on && row.limit2.has_value(), row.limit2.value_or(0)};
            graph.limit1 = {on && row.limit1.has_value(), row.limit1.value_or(0)};
        }
    } else {
        g.levelAxis = 0;
    }
    g.dischargeAxis = dischargeAxisOf(settings.config.axes, k);
}

// Scale mode: the axis keeps N units per centimetre and follows the channel's latest value.
void centreScaledAxis(ViewSettings &settings, GraphData &graph, int k, double last)
{
    const int a = scaledAxisOf(settings.config.axes, k);
    if (a < 0)
        return;
    AxisState &axis = graph.axes[size_t(a)];
    const AxisConfig &cfg = settings.config.axes[size_t(a)];
    // Half the range goes on each side: a scaledRange of 200 and a last value of 350 give 250 to
    // 450. If several slots share the axis, the latest call decides.
    axis.minimum = last - cfg.scaledRange / 2;
    axis.maximum = last + cfg.scaledRange / 2;
    if (a > 0 && axis.title.isEmpty())
        axis.title = graph.graphSlots[size_t(k)].unit;
    // The colon test keeps the scale from being added twice: "cm" becomes "cm (1:50)", and a
    // second call leaves that alone.
    if (settings.config.showScale && !axis.title.contains(u':'))
        axis.title += u" (1:" + QString::number(cfg.scale) + u')';
}

void autoRange(AxisState &axis, const GraphData &graph, int a)
{
    // The bounds start the wrong way round, so lo is still above hi if no point was taken.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    auto take = [&](const std::vector<PlotPoint> &pts) {
        for (const PlotPoint &p : pts) {
            // A gap must be left out here, since NaN does not compare and has no place in a range.
            if (std::isnan(p.y))
                continue;
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
    };
    for (const SlotGraph &s : graph.graphSlots) {
        if (!s.shown)
            continue;
        if (s.levelAxis == a)
            take(s.level);
        if (s.dischargeAxis == a)
            take(s.discharge);
    }
    if (lo > hi)
        return; // no points: the axis keeps its neutral range
    // Three percent is added at each end, so 100 to 300 becomes 94 to 306. A flat line would give
    // a range of zero, so it gets one percent of its value but at least 0.5: 200 gives 198 to 202,
    // and 20 gives 19.5 to 20.5.
    const double pad = hi > lo ? (hi - lo) * 0.03 : std::max(std::abs(hi) * 0.01, 0.5);
    axis.minimum = lo - pad;
    axis.maximum = hi + pad;
}

} // namespace

GraphData RefreshWalk::startGraph(ViewSettings &settings, const ChartGeometry &geometry)
{
    GraphData g;
    g.axes = setUpAxes(settings.config.axes, geometry);
    if (periodIsValid(settings.period)) {
        g.xMinimum = double(dayStartMs(settings.period.firstDay)) / 1000.0;
        // The right edge is the midnight after the last day: 1 to 3 May runs up to 00:00 on 4 May.
        g.xMaximum = double(dayStartMs(settings.period.lastDay.addDays(1))) / 1000.0;
    }
    g.boldLine = settings.config.boldLine;
    g.pointMarks = settings.config.pointMarks;
    g.titleShown = settings.config.showTitle;
    g.title = settings.title;
    // Must be set before the walk, which prepares a slot and passes it on for points only when it
    // is shown.
    for (int k = 0; k < 4; ++k)
        g.graphSlots[size_t(k)].shown = slotShown(settings.config.axes, k);
    return g;
}

void RefreshWalk::finishGraph(const ViewSettings &settings, GraphData &graph)
{
    for (SlotGraph &s : graph.graphSlots) {
        orderPoints(s.level);
        orderPoints(s.discharge);
    }
    for (int a = 0; a < 3; ++a) {
        AxisState &axis = graph.axes[size_t(a)];
        // MinMax and Scaled axes already have their range from the setup or from centreScaledAxis;
        // the other modes are fitted to the points.
        if (settings.config.axes[size_t(a)].mode != AxisConfig::MinMax && settings.config.axes[size_t(a)].mode != AxisConfig::Scaled)
            autoRange(axis, graph, a);
        // Taken after the range is settled, since the step and decimals depend on its width.
        const LabelStyle style = labelStyle(a, axis.maximum - axis.minimum);
        axis.labelStep = style.step;
        axis.labelDecimals = style.decimals;
    }
}

RefreshResult RefreshWalk::run(const Inputs &in)
{
    RefreshResult res;
    // The settings are required and used unchecked, whereas rows, source, svFilling and yield may
    // each be absent.
    ViewSettings &settings = *in.settings;
    res.graph = startGraph(settings, in.geometry);
    res.table.reset(settings.period);

    // Nothing to walk is not an error: the result is complete, with a table that has no channel
    // columns and a graph without points.
    if (!in.rows || !periodIsValid(settings.period)) {
        res.complete = true;
        finishGraph(settings, res.graph);
        return res;
    }

    const qint64 start = dayStartMs(settings.period.firstDay);
    const qint64 end = dayStartMs(settings.period.lastDay.addDays(1));
    const DisplayConfig &opt = settings.config;
    const bool shortPeriod = periodIsShort(settings.period);
    std::vector<HourlyReading> readings;

    for (const DisplayRow &row : *in.rows) {
        // Called for hidden rows too. The loop holds a reference into the rows, so the list must
        // not change during this call.
        if (in.yield)
            in.yield();
        if (!row.shown)
            continue;
        ++res.shownChannels;
        const ChannelPlan plan = planChannel(row, opt);

        const int k = slotOf(settings, row);
        SlotGraph *slot = nullptr;
        if (k >= 0) {
            SlotGraph &g = res.graph.graphSlots[size_t(k)];
            g.matched = true;
            g.absolute = plan.showsAbsolute();
            // In absolute display the offset is 0 and the limits are off, so the hint's
            // subtraction of the offset gives back the plotted value.
            g.offset = g.absolute ? 0 : row.offset;
            g.limit1 = g.absolute ? NoLimit : row.limit1.value_or(NoLimit);
            g.limit2 = g.absolute ? NoLimit : row.limit2.value_or(NoLimit);
            g.gaugeZero = row.gaugeZero.value_or(0);
            g.stationType = row.stationType;
            g.unit = plan.unit.left(8);
            // A matched slot that no axis shows keeps its details, but slot stays null and the
            // walk gets no graph to fill.
            if (g.shown) {
                prepareSlot(settings, res.graph, k, row, plan);
                slot = &g;
            }
        }

        ChannelWalk walk;
        walk.table = &res.table;
        // Added before the load, so a channel whose load fails still has its columns, only empty.
        walk.column = res.table.addColumn(plan.channelTitle, plan.decimals, false);
        walk.dischargeColumn = plan.withDischarge ? res.table.addColumn(plan.dischargeTitle, 3, true) : -1;
        walk.row = &row;
        walk.plan = &plan;
        walk.showLimits = opt.showLimits;
        walk.showExtraordinary = opt.extraordinary;
        walk.graph = slot;
        walk.start = start;
        walk.end = end;

        readings.clear();
        QString loadError;
        if (!in.source || !in.source->loadHourly(row, plan.withDischarge, settings.period, readings, &loadError)) {
            res.loadErrors << row.fullName + u": " + loadError;
            readings.clear();
            if (slot && shortPeriod)
                slot->level.clear();
            // With no latest value to follow, a scaled axis is centred on 0; a range of 200 then
            // shows -100 to 100.
            if (slot)
                centreScaledAxis(settings, res.graph, k, 0);
            continue;
        }

        if (slot && shortPeriod)
            prefillShortPeriod(readings, plan, *slot);

        const bool filling = opt.svFill && in.svFilling;
        if (filling) {
            SvFilling::Channel ch;
            ch.row = &row;
            ch.unit = plan.unit;
            ch.decimals = plan.decimals;
            ch.absolute = plan.showsAbsolute();
            ch.sevenDigit = opt.sv7;
            ch.period = settings.period;
            QString beginError;
            // Three outcomes: the file is open and the walk gets the filling; the fault is this
            // channel's alone, so it is noted and the walk runs without filling; or the whole
            // refresh stops here.
            if (in.svFilling->begin(ch, &beginError)) {
                walk.sv = in.svFilling;
            } else if (in.svFilling->failedForChannelOnly()) {
                res.fillingSkipped << skippedFillingText(row, beginError);
            } else {
                res.error = beginError;
                finishGraph(settings, res.graph);
                return res;
            }
        }
        const ChannelWalk::Result r = walk.run(readings);
        if (!r.fillingSkipped.isEmpty())
            res.fillingSkipped << skippedFillingText(row, r.fillingSkipped);
        // Set only after a successful begin(), so end() is not called for a channel that never
        // started. It is called after a failed walk too, and then the walk's error is reported,
        // not the one from closing.
        if (walk.sv) {
            QString closeError;
            const bool closed = in.svFilling->end(&closeError);
            if (r.ok && !closed)
                res.error = closeError;
            if (!r.ok || !closed) {
                if (!r.ok)
                    res.error = r.error;
                finishGraph(settings, res.graph);
                return res;
            }
        }
        if (slot)
            centreScaledAxis(settings, res.graph, k, r.last);
    }

    finishGraph(settings, res.graph);
    if (res.table.gridRowCount() > 25) {
        // With 73 grid rows at hour 10 this gives 57, so row index 56 is selected, held within the
        // hour rows. Grids of 25 rows or fewer get no selection.
        const int gridRow = res.table.gridRowCount() + in.currentHour - 26;
        res.selectedRow = qBound(0, gridRow - 1, res.table.hourRows() - 1);
    }
    res.complete = true;
    return res;
}

} // namespace zuva::datatable
