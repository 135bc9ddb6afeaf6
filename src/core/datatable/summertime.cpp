/*
 * Tells whether a wall time falls in the shifted part of its year by comparing it with two bounds
 * kept per year. The bounds come from the calendar on first use and stay in a small per-thread
 * cache, replaced in turn. Dates pass through Julian day numbers, so the system's time zone plays
 * no part.
 */
#include "core/datatable/summertime.h"

#include <QDate>

#include <array>

namespace zuva::datatable {

namespace {

constexpr qint64 JulianDayOf1970 = 2440588;

struct YearSpan
{
    int year = 0;
    qint64 yearStart = 1; // empty entry: start above end
    qint64 yearEnd = 0;   // exclusive
    qint64 from = 0;
    qint64 to = 0;
};

qint64 lastSundayMs(int year, int month, int hour)
{
    QDate d(year, month, QDate(year, month, 1).daysInMonth());
    // The remainder is 0 on a Sunday, which therefore stays. 31 March 2021 is a Wednesday, so it
    // steps back 3 days to the 28th.
    d = d.addDays(-(d.dayOfWeek() % 7)); // dayOfWeek: Monday 1 … Sunday 7
    return (d.toJulianDay() - JulianDayOf1970) * SummerTime::DayMs + hour * SummerTime::HourMs;
}

// Readings of one refresh come from one or two years; a tiny cache keeps the calendar off the hot path.
thread_local std::array<YearSpan, 4> cache{};
thread_local unsigned nextEntry = 0;

// The reference points into the cache and holds only until its entry is reused, so callers read it
// at once. Each thread has its own cache, hence no lock.
const YearSpan &spanOfYear(int year)
{
    for (const YearSpan &s : cache)
        if (s.year == year && s.yearStart <= s.yearEnd)
            return s;
    YearSpan &s = cache[nextEntry++ % cache.size()];
    s.year = year;
    s.yearStart = (QDate(year, 1, 1).toJulianDay() - JulianDayOf1970) * SummerTime::DayMs;
    s.yearEnd = (QDate(year + 1, 1, 1).toJulianDay() - JulianDayOf1970) * SummerTime::DayMs;
    s.from = lastSundayMs(year, 3, 3);
    s.to = lastSundayMs(year, 10, 2);
    return s;
}

const YearSpan &spanOfTime(qint64 wallMs)
{
    for (const YearSpan &s : cache)
        if (wallMs >= s.yearStart && wallMs < s.yearEnd)
            return s;
    return spanOfYear(yearOfWallMs(wallMs));
}

} // namespace

int yearOfWallMs(qint64 wallMs)
{
    qint64 day = wallMs / SummerTime::DayMs;
    // Division rounds towards zero, so times before 1970 need this step: -1 ms gives day 0 and
    // becomes day -1, 31 December 1969.
    if (wallMs % SummerTime::DayMs < 0)
        --day;
    return QDate::fromJulianDay(day + JulianDayOf1970).year();
}

qint64 wallMsOfDate(int year, int month, int day)
{
    return (QDate(year, month, day).toJulianDay() - JulianDayOf1970) * SummerTime::DayMs;
}

bool SummerTime::isSummer(qint64 wallMs)
{
    const YearSpan &s = spanOfTime(wallMs);
    return wallMs >= s.from && wallMs <= s.to;
}

qint64 SummerTime::springStart(int year)
{
    return spanOfYear(year).from;
}

qint64 SummerTime::autumnEnd(int year)
{
    return spanOfYear(year).to;
}

} // namespace zuva::datatable
