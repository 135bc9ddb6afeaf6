#pragma once

#include "core/datatable/channelplan.h"
#include "core/datatable/graphdata.h"
#include "core/datatable/hourlysource.h"
#include "core/datatable/tabledata.h"

#include <vector>

namespace zuva::datatable {

// The hourly walk of one channel: hour slots against the channel's readings in time order.
struct ChannelWalk
{
    TableData *table = nullptr;
    int column = 0;
    int dischargeColumn = -1;      // -1 without discharge
    const DisplayRow *row = nullptr;
    const ChannelPlan *plan = nullptr;
    bool showLimits = false;
    bool showExtraordinary = false;
    SlotGraph *graph = nullptr;    // null when the channel is not on a shown slot
    SvFilling *sv = nullptr;       // null when the filling is off (begin() already called)
    qint64 start = 0;              // 00:00 of the first day
    qint64 end = 0;                // 00:00 after the last day

    struct Result
    {
        bool ok = true;
        QString error;
        QString fillingSkipped;    // why the channel's SV filling stopped while the walk went on
        double last = 0;           // last plotted value plus the slot's offset; 0 when none
    };
    Result run(const std::vector<HourlyReading> &readings) const;
};

// Short periods show every reading near a full hour, also those the walk does not take.
void prefillShortPeriod(const std::vector<HourlyReading> &readings, const ChannelPlan &plan, SlotGraph &graph);

// Puts a slot's points in time order; at one time a gap comes before the values, so a missing
// hour still breaks the line where readings of the pre-fill and the walk meet.
void orderPoints(std::vector<PlotPoint> &points);

// The time a reading is shown at: the reading that closes a day (23:59:59) moved to the next
// midnight, then shifted to summer time.
qint64 shownReadingTime(qint64 storedMs);

} // namespace zuva::datatable
