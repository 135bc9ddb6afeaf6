#pragma once

#include "core/app/timebase.h"

#include <QDate>
#include <QDateTime>
#include <QtGlobal>

namespace zuva::app {

// Readings are stored in central European standard time all year; the program shows them, and
// judges "now", in the time a reader's clock showed. A wall-clock time (timebase.h) from 03:00 of
// the last Sunday of March to 02:00 of the last Sunday of October, both inclusive, is summer time
// and shown one hour later. On the autumn changeover day the stored 02:00 and 03:00 both show as
// 03:00; in spring no shown time falls on 03:00. Any year; the last Sundays come from the calendar.
class SummerTime final
{
public:
    static bool isSummer(qint64 wallMs);
    static bool isSummer(const QDateTime &wallClock);
    static qint64 shown(qint64 wallMs) { return isSummer(wallMs) ? wallMs + HourMs : wallMs; }

    // Start (inclusive) and end (inclusive) of the shifted span of a year, as wall milliseconds.
    static qint64 springStart(int year);
    static qint64 autumnEnd(int year);
};

// The last Sunday of a month.
QDate lastSundayOf(int year, int month);

} // namespace zuva::app
