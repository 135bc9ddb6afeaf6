#pragma once

#include "core/datatable/displayrow.h"
#include "core/presentation/displayconfig.h"
#include "core/presentation/series.h"

#include <QString>

namespace zuva::datatable {


// The decisions made once per display row before its hourly walk (how values are converted and
// shown, after the series rules), and the titles of its table columns.
struct ChannelPlan
{
    presentation::DisplayDecision decision;
    bool withDischarge = false;    // channel 1, station has curves, "Prikaz protoka" ticked
    int decimals = 0;
    QString unit;
    QString channelTitle;
    QString dischargeTitle;

    // Shown as absolute level in any way (the table's light green, the graph's absolute hint).
    bool showsAbsolute() const { return decision.absolute || decision.measuredAbsolute; }

    // The stored whole number of a reading as the table shows it.
    double convert(double stored) const { return presentation::hourlyValue(stored, decision); }
};

ChannelPlan planChannel(const DisplayRow &row, const presentation::DisplayConfig &config);

} // namespace zuva::datatable
