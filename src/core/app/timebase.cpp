/*
 * Treats the user's clock reading as if it were UTC, so date arithmetic meets no daylight-saving
 * jumps. fixProcessTimeZone remembers the real zone before setting the process to UTC, and
 * localNow converts through it.
 */
#include "core/app/timebase.h"

#include <QByteArray>
#include <cstdlib>
#include <ctime>

namespace zuva::app {

namespace {
QByteArray &zoneId()
{
    static QByteArray id;
    return id;
}
} // namespace

void fixProcessTimeZone()
{
    // Read first, because a child process inherits TZ as "UTC" and finds the real zone only here.
    QByteArray id = qgetenv("ZUVA_ZONE");
    if (id.isEmpty()) {
        const QByteArray tz = qgetenv("TZ");
        if (!tz.isEmpty() && tz != "UTC" && tz != ":UTC" && !tz.startsWith(':'))
            id = tz;
        else
            id = QTimeZone::systemTimeZoneId();
    }
    if (id.isEmpty() || id == "UTC")
        id = "Europe/Zagreb";
    zoneId() = id;
    qputenv("ZUVA_ZONE", id);
    qputenv("TZ", "UTC");
    tzset();
}

QTimeZone userTimeZone()
{
    if (zoneId().isEmpty()) {
        QByteArray id = qgetenv("ZUVA_ZONE");
        zoneId() = id.isEmpty() ? QByteArray("Europe/Zagreb") : id;
    }
    QTimeZone zone(zoneId());
    return zone.isValid() ? zone : QTimeZone(QByteArrayLiteral("Europe/Zagreb"));
}

QDateTime localNow()
{
    const QDateTime there = QDateTime::currentDateTimeUtc().toTimeZone(userTimeZone());
    // Relabels without converting: 14:00 in Zagreb becomes 14:00 UTC.
    return QDateTime(there.date(), there.time(), Qt::UTC);
}

QDate localToday()
{
    return localNow().date();
}

namespace {
constexpr qint64 JulianDayOf1970 = 2440588;

qint64 dayOfWallMs(qint64 wallMs)
{
    // Division rounds towards zero, so times before 1970 need a step down: -1 ms gives day -1, not
    // 0.
    qint64 day = wallMs / DayMs;
    if (wallMs % DayMs < 0)
        --day;
    return day;
}
} // namespace

qint64 wallMsOf(const QDate &date, const QTime &time)
{
    // An invalid time counts as midnight.
    return (date.toJulianDay() - JulianDayOf1970) * DayMs + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

qint64 wallMsOf(const QDateTime &wallClock)
{
    return wallMsOf(wallClock.date(), wallClock.time());
}

QDate dateOfWallMs(qint64 wallMs)
{
    return QDate::fromJulianDay(dayOfWallMs(wallMs) + JulianDayOf1970);
}

int yearOfWallMs(qint64 wallMs)
{
    return dateOfWallMs(wallMs).year();
}

} // namespace zuva::app
