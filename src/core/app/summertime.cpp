#include "core/app/summertime.h"

#include <atomic>

namespace zuva::app {

namespace {
std::atomic<bool> g_summerTime { false };
}

QDate lastSundayOf(int year, int month)
{
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    return last.addDays(-(last.dayOfWeek() % 7)); // Sunday is 7
}

bool isSummerTime(const QDateTime &wallClock)
{
    const QDate day = wallClock.date();
    const QTime time = wallClock.time();
    const int year = day.year();
    const QDate startDay = lastSundayOf(year, 3);
    const QDate endDay = lastSundayOf(year, 10);
    // Compare date and time apart: the wall clock has no zone, and no conversion may shift it.
    const bool afterStart = day > startDay || (day == startDay && time >= QTime(3, 0));
    if (!afterStart)
        return false;
    return day < endDay || (day == endDay && time <= QTime(2, 0));
}

bool summerTimeInEffect()
{
    return g_summerTime.load();
}

void setSummerTimeInEffect(bool on)
{
    g_summerTime.store(on);
}

} // namespace zuva::app
