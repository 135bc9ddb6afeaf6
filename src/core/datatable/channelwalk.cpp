/*
 * Matches a channel's readings with the hour rows of the table and fills cells, graph points and
 * the optional SV filling in one pass. ChannelWalk::run moves through hours and readings together
 * and compares them as shown times, made by shownReadingTime for the readings. prefillShortPeriod
 * clears the level points, so on a shared graph it must come before run; both append points, which
 * is why orderPoints belongs after them.
 */
#include "core/datatable/channelwalk.h"

#include "core/app/summertime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zuva::datatable {

namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr qint64 LastSecondOfDay = app::DayMs - 1000;

double seconds(qint64 ms)
{
    return double(ms) / 1000.0;
}

bool hasDischarge(double q)
{
    return q >= 0; // false for NaN too
}

void addGap(std::vector<PlotPoint> &pts, double x)
{
    if (!pts.empty() && pts.back().x == x && std::isnan(pts.back().y))
        return; // several missing hours before one reading: one break is enough
    pts.push_back({x, Nan});
}

CellColour colourOf(double v, const DisplayRow &row, const ChannelPlan &plan, bool showLimits)
{
    CellColour colour = plan.showsAbsolute() ? CellColour::Absolute : CellColour::Plain;
    if (!showLimits)
        return colour;
    // Whole numbers are compared, as the limits are whole flood-defence levels: 299.6 reaches 300.
    const double rv = std::nearbyint(v);
    if (row.limit1 && rv >= std::nearbyint(*row.limit1))
        colour = CellColour::Limit1;
    // Tested after limit1, so a value that reaches both gets the Limit2 colour. An unset limit is
    // passed over.
    if (row.limit2 && rv >= std::nearbyint(*row.limit2))
        colour = CellColour::Limit2;
    return colour;
}

} // namespace

qint64 shownReadingTime(qint64 storedMs)
{
    qint64 t = storedMs;
    const qint64 inDay = app::msOfDay(t);
    // A reading at 23:59:59 gets the missing 1000 ms and becomes 00:00 of the next day. This comes
    // before the summer-time shift, after which the time of day would no longer match the test.
    if (inDay >= LastSecondOfDay)
        t += app::DayMs - inDay;
    return app::SummerTime::shown(t);
}

ChannelWalk::Result ChannelWalk::run(const std::vector<HourlyReading> &readings) const
{
    Result res;
    // The factor applies to table cells only; the graph takes the discharge as the reading holds
    // it.
    const double litres = row->dischargeInLitres ? 1000.0 : 1.0;
    const bool withDischargeSeries = graph && graph->dischargeAxis >= 0;
    bool plotted = false;

    auto plot = [&](qint64 shownMs, double value, const HourlyReading &r) {
        if (!graph)
            return;
        const double x = seconds(shownMs);
        const double y = value + graph->offset;
        graph->level.push_back({x, y});
        if (withDischargeSeries) {
            // Each plotted reading adds a discharge point too, NaN where there is no discharge, so
            // the line breaks there instead of joining its neighbours.
            const bool q = dischargeColumn >= 0 && hasDischarge(r.discharge);
            graph->discharge.push_back({x, q ? r.discharge : Nan});
        }
        res.last = y;
        plotted = true;
    };

    SvFilling *fill = sv;
    // Row 0 belongs to 01:00 of the first day. s and hourRow must advance together, or values land
    // in the wrong row.
    qint64 s = start + app::HourMs;
    int hourRow = 0;
    size_t i = 0;
    while (s < end && i < readings.size()) {
        const HourlyReading &r = readings[i];
        if (!r.valid) { // a stored non-value counts as no reading at all
            ++i;
            continue;
        }
        const qint64 f = shownReadingTime(r.time);
        const qint64 F = app::floorToHour(f);
        const qint64 S = app::SummerTime::shown(s);
        // After the 07:00 reading has filled its row the slot is 08:00, so a reading at 07:20
        // falls to hour 07:00 and comes here. It can add a graph point but never changes a cell.
        if (S > F) {
            // Hour already passed: an extraordinary or second reading.
            if (showExtraordinary)
                plot(f, plan->convert(r.stored), r);
            ++i;
        } else if (S == F) {
            const double v = plan->convert(r.stored);
            // The filling gets the stored time, not the shown one. It is written before the graph
            // and the table, so a failure that ends the walk leaves this hour untouched in both.
            if (fill && !fill->write(r.time, v, &res.error)) {
                if (!fill->failedForChannelOnly()) {
                    res.ok = false;
                    return res;
                }
                // The walk goes on without filling for the rest of the channel. The text moves to
                // fillingSkipped and error is emptied, so that error stays in step with ok.
                res.fillingSkipped = std::exchange(res.error, QString());
                fill = nullptr;
            }
            plot(f, v, r);
            table->setValue(column, hourRow, v, colourOf(v, *row, *plan, showLimits));
            if (dischargeColumn >= 0) {
                if (hasDischarge(r.discharge))
                    table->setValue(dischargeColumn, hourRow, r.discharge * litres, CellColour::Discharge);
                else
                    table->setNoDischarge(dischargeColumn, hourRow);
            }
            s += app::HourMs;
            ++hourRow;
            ++i;
        } else {
            // No reading in this hour: an empty cell (never a zero) and a break in the line.
            table->setEmpty(column, hourRow);
            if (dischargeColumn >= 0)
                table->setEmpty(dischargeColumn, hourRow);
            if (graph) {
                // The break is put at the next reading's time, not at the empty hour: with
                // readings at 05:00 and 09:00, the rows 06:00 to 08:00 all ask for a gap at 09:00.
                // The reading itself is not used up, so it is tested again against the next hour.
                addGap(graph->level, seconds(f));
                if (withDischargeSeries)
                    addGap(graph->discharge, seconds(f));
            }
            s += app::HourMs;
            ++hourRow;
        }
    }
    if (!plotted)
        res.last = 0;
    return res;
}

void prefillShortPeriod(const std::vector<HourlyReading> &readings, const ChannelPlan &plan, SlotGraph &graph)
{
    graph.level.clear();
    const bool withDischargeSeries = graph.dischargeAxis >= 0;
    for (const HourlyReading &r : readings) {
        if (!r.valid)
            continue;
        const qint64 f = shownReadingTime(r.time);
        // Keeps readings from the full hour up to just under five minutes past it: 07:04 stays,
        // 07:05 and 06:58 are left out.
        if (app::msOfDay(f) % app::HourMs >= 5 * 60000)
            continue;
        const double x = seconds(f);
        graph.level.push_back({x, plan.convert(r.stored) + graph.offset});
        if (withDischargeSeries) {
            // Without discharge in the plan, -1 stands in for the reading's own value and ends as
            // a NaN point.
            const double q = plan.withDischarge ? r.discharge : -1;
            graph.discharge.push_back({x, hasDischarge(q) ? q : Nan});
        }
    }
}

void orderPoints(std::vector<PlotPoint> &points)
{
    auto before = [](const PlotPoint &a, const PlotPoint &b) {
        if (a.x != b.x)
            return a.x < b.x;
        return std::isnan(a.y) && !std::isnan(b.y);
    };
    // Two values, or two gaps, at the same time count as equal, and the stable sort keeps them in
    // the order they were added. Points already in order are left alone.
    if (!std::is_sorted(points.begin(), points.end(), before))
        std::stable_sort(points.begin(), points.end(), before);
}

} // namespace zuva::datatable
