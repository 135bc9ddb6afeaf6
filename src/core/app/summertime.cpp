#include "core/app/summertime.h"

#include <array>

namespace zuva::app {

namespace {

struct YearSpan
{
    int year = 0;
    qint64 yearStart = 1; // empty entry: start above end
    qint64 yearEnd = 0;   // exclusive
    qint64 from = 0;
    qint64 to = 0;
};

// Readings of one refresh come from one or two years; a tiny cache keeps the calendar off the hot path.
thread_local std::array<YearSpan, 4> cache{};
thread_local unsigned nextEntry = 0;

const YearSpan &spanOfYear(int year)
{
    for (const YearSpan &s : cache)
        if (s.year == year && s.yearStart <= s.yearEnd)
            return s;
    YearSpan &s = cache[nextEntry++ % cache.size()];
    s.year = year;
    s.yearStart = wallMsOf(QDate(year, 1, 1));
    s.yearEnd = wallMsOf(QDate(year + 1, 1, 1));
    s.from = wallMsOf(lastSundayOf(year, 3), QTime(3, 0));
    s.to = wallMsOf(lastSundayOf(year, 10), QTime(2, 0));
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

QDate lastSundayOf(int year, int month)
{
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    return last.addDays(-(last.dayOfWeek() % 7)); // dayOfWeek: Monday 1 … Sunday 7
}

bool SummerTime::isSummer(qint64 wallMs)
{
    const YearSpan &s = spanOfTime(wallMs);
    return wallMs >= s.from && wallMs <= s.to;
}

bool SummerTime::isSummer(const QDateTime &wallClock)
{
    return isSummer(wallMsOf(wallClock));
}

qint64 SummerTime::springStart(int year)
{
    return spanOfYear(year).from;
}

qint64 SummerTime::autumnEnd(int year)
{
    return spanOfYear(year).to;
}

} // namespace zuva::app
