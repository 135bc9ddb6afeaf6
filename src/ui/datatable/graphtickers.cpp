/*
 * Chooses the tick spacing and labels of the chart axes; the plot asks for a step first, then for
 * sub-ticks and labels to suit it.
 */
#include "ui/datatable/graphtickers.h"

#include "core/data/memtable.h"

#include <cmath>

namespace zuva::datatable {

double MinStepTicker::getTickStep(const QCPRange &range)
{
    return std::max(QCPAxisTicker::getTickStep(range), m_minStep);
}

double TimeTicker::getTickStep(const QCPRange &range)
{
    constexpr double Hour = 3600;
    constexpr double Day = 24 * Hour;
    static const double steps[] = {6 * Hour, 12 * Hour, Day,      2 * Day,   3 * Day,   7 * Day,
                                   14 * Day, 28 * Day,  56 * Day, 91 * Day, 182 * Day, 364 * Day};
    // The first listed step not below range / tick count wins: 30 days with 5 ticks want 6 days
    // and get 7.
    const double wanted = range.size() / std::max(1, tickCount());
    for (double s : steps)
        if (s >= wanted)
            return s;
    // Past 364 days, whole multiples of it: 400 wanted days become 728.
    return steps[std::size(steps) - 1] * std::ceil(wanted / steps[std::size(steps) - 1]);
}

int TimeTicker::getSubTickCount(double tickStep)
{
    const double hours = tickStep / 3600;
    if (hours <= 6)
        return 5;
    // A 12-hour step gets one sub-tick and a day three, so they fall 6 hours apart.
    if (hours <= 24)
        return int(hours / 6) - 1;
    return 0;
}

QString TimeTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    const QDateTime t = data::MemTable::wallClock(qint64(std::llround(tick * 1000)));
    if (t.time() == QTime(0, 0))
        return t.toString(QStringLiteral("dd.MM.yy"));
    return t.toString(QStringLiteral("HH:mm"));
}

} // namespace zuva::datatable
