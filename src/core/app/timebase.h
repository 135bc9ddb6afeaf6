#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace zuva::app {

// Time stamps of this system are wall-clock values (central European standard time all year in
// the database). The process therefore runs with TZ=UTC, so that database drivers hand the stored
// wall clock over unchanged (and quickly: with TZ unset every conversion re-reads the zone file),
// while "now" is still taken in the user's own zone.
//
// Call fixProcessTimeZone() first thing in every main(), before any Qt object exists.
// The user's zone is ZUVA_ZONE when set, otherwise the system's zone.
void fixProcessTimeZone();

QTimeZone userTimeZone();
// The user's wall clock now, as a naive value (Qt::UTC spec).
QDateTime localNow();

} // namespace zuva::app
