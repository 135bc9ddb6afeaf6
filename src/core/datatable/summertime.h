#pragma once

#include <QtGlobal>

namespace zuva::datatable {

// Readings are stored in central European standard time all year; tables and graphs show them in
// the time a reader's clock showed. Times are naive wall-clock milliseconds since 1970-01-01 00:00
// (the clock MemTable uses), so shifting is plain arithmetic and costs nothing per reading.
//
// A time from 03:00 of the last Sunday of March to 02:00 of the last Sunday of October, both
// inclusive, is shown one hour later. On the autumn changeover day the stored 02:00 and 03:00 both
// show as 03:00; in spring no shown time falls on 03:00.
class SummerTime final
{
public:
    static constexpr qint64 HourMs = 3600 * 1000;
    static constexpr qint64 DayMs = 24 * HourMs;

    // Any year; the last Sundays come from the calendar.
    static bool isSummer(qint64 wallMs);
    static qint64 shown(qint64 wallMs) { return isSummer(wallMs) ? wallMs + HourMs : wallMs; }

    // Start (inclusive) and end (inclusive) of the shifted span of a year, as wall milliseconds.
    static qint64 springStart(int year);
    static qint64 autumnEnd(int year);
};

// Calendar helpers on wall milliseconds.
int yearOfWallMs(qint64 wallMs);
qint64 wallMsOfDate(int year, int month, int day);
inline qint64 floorToHour(qint64 wallMs)
{
    const qint64 r = wallMs % SummerTime::HourMs;
    return r < 0 ? wallMs - r - SummerTime::HourMs : wallMs - r;
}
inline qint64 msOfDay(qint64 wallMs)
{
    const qint64 r = wallMs % SummerTime::DayMs;
    return r < 0 ? r + SummerTime::DayMs : r;
}

} // namespace zuva::datatable
