#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace zuva::app {

// Time stamps of this system are wall-clock values (central European standard time all year in
// the database). The process therefore runs with TZ=UTC, so that database drivers hand the stored
// wall clock over unchanged (and quickly: with TZ unset every conversion re-reads the zone file),
// while "now" and "today" are still taken in the user's own zone: never take them from QDateTime
// or QDate directly, which would give the UTC date for an hour or two each night.
//
// Call fixProcessTimeZone() first thing in every main(), before any Qt object exists.
// The user's zone is ZUVA_ZONE when set, otherwise the system's zone.
void fixProcessTimeZone();

QTimeZone userTimeZone();
// The user's wall clock now, as a naive value (Qt::UTC spec).
QDateTime localNow();
// The user's date today.
QDate localToday();

// Wall-clock milliseconds: naive milliseconds since 1970-01-01 00:00 (the clock MemTable keeps), so
// that calendar arithmetic is plain integer arithmetic.
inline constexpr qint64 HourMs = 3600 * 1000;
inline constexpr qint64 DayMs = 24 * HourMs;
qint64 wallMsOf(const QDate &date, const QTime &time = QTime(0, 0));
// The date and time as they read, whatever the value's zone.
qint64 wallMsOf(const QDateTime &wallClock);
QDate dateOfWallMs(qint64 wallMs);
int yearOfWallMs(qint64 wallMs);
inline qint64 floorToHour(qint64 wallMs)
{
    const qint64 r = wallMs % HourMs;
    return r < 0 ? wallMs - r - HourMs : wallMs - r;
}
inline qint64 msOfDay(qint64 wallMs)
{
    const qint64 r = wallMs % DayMs;
    return r < 0 ? r + DayMs : r;
}

} // namespace zuva::app
