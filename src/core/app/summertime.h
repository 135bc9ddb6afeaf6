#pragma once

#include <QDate>
#include <QDateTime>

namespace zuva::app {

// The last Sunday of the month, computed for any year.
QDate lastSundayOf(int year, int month);

// Summer time as the system decides it at start-up: from the last Sunday of March 03:00 up to and
// including the last Sunday of October 02:00 (wall clock, the naive value of localNow()).
bool isSummerTime(const QDateTime &wallClock);

// The process-wide flag computed by LoadSettings; read by the block decoder and the station dialog.
bool summerTimeInEffect();
void setSummerTimeInEffect(bool on);

} // namespace zuva::app
