#pragma once

// Puts the process's user zone (core/app/timebase.h) where today's date differs from the UTC date
// at the moment of the call, so that a "today" or "now" taken without the zone comes out wrong.
// Tests run with TZ=UTC like the program. Returns the zone's name.

#include "core/app/timebase.h"

#include <QByteArray>
#include <QDateTime>

namespace zuva::testsupport {

inline QByteArray useZoneWhereDateDiffersFromUtc()
{
    // UTC+14 is a day ahead from 10:00 UTC on; UTC-12 a day behind until 12:00 UTC.
    const QByteArray zone = QDateTime::currentDateTimeUtc().time().hour() >= 10 ? QByteArray("Pacific/Kiritimati")
                                                                                 : QByteArray("Etc/GMT+12");
    qputenv("ZUVA_ZONE", zone);
    app::fixProcessTimeZone();
    return zone;
}

} // namespace zuva::testsupport
