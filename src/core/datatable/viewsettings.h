#pragma once

#include "core/presentation/displayconfig.h"
#include "core/presentation/displayperiod.h"

#include <QString>

namespace zuva::datatable {

using presentation::AxisConfig;
using presentation::DisplayConfig;
using presentation::DisplayPeriod;

// What one refresh reads: the display configuration as the configuration tab collected and
// normalised it, the display period, and the text of the title field (not part of the record).
struct ViewSettings
{
    DisplayConfig config;
    DisplayPeriod period;
    QString title = QStringLiteral("Naslov grafa");
};

inline bool periodIsValid(const DisplayPeriod &p)
{
    return p.isValid() && p.firstDay <= p.lastDay;
}
inline int periodDays(const DisplayPeriod &p)
{
    return int(p.firstDay.daysTo(p.lastDay)) + 1;
}
// The pickers span less than 5 whole days: at most five calendar days ("Zadnja 4 dana" spans
// 3 days 23:59, "Zadnjih 7 dana" 6 days 23:59).
inline bool periodIsShort(const DisplayPeriod &p)
{
    return p.firstDay.daysTo(p.lastDay) < 5;
}

} // namespace zuva::datatable
