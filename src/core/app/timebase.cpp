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
    return QDateTime(there.date(), there.time(), Qt::UTC);
}

} // namespace zuva::app
