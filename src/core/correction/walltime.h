#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "core/app/timebase.h"

namespace zuva::correction {

// Time stamps of the editor: naive wall-clock milliseconds since 1970-01-01 00:00 in central
// European standard time, the clock the database keeps all year (the same value MemTable holds).
// Integer arithmetic keeps the walks over a year of rows cheap and free of zone rules.
using WallMsecs = qint64;

inline constexpr qint64 kSecondMs = 1000;
inline constexpr qint64 kMinuteMs = 60 * kSecondMs;
// 23:59:59 of a day: the stamp of the midnight that ends it.
inline constexpr qint64 kDayEndMs = app::DayMs - kSecondMs;

// Start of the day (00:00) holding t.
inline WallMsecs dayStart(WallMsecs t) { return t - app::msOfDay(t); }
inline int hourOf(WallMsecs t) { return int(app::msOfDay(t) / app::HourMs); }
inline int minuteOf(WallMsecs t) { return int(app::msOfDay(t) / kMinuteMs % 60); }
inline int secondOf(WallMsecs t) { return int(app::msOfDay(t) / kSecondMs % 60); }
// Exactly 23:59:59 (milliseconds ignored), the stamp of a day's closing midnight.
inline bool isDayEnd(WallMsecs t) { return app::msOfDay(t) / kSecondMs == kDayEndMs / kSecondMs; }
// A row placed at full hour f keeps f, except that 00:00 becomes 23:59:59 of the day before.
inline WallMsecs placedAtFullHour(WallMsecs f) { return app::msOfDay(f) == 0 ? f - kSecondMs : f; }
// Whole seconds between two times, fraction cut off, without sign.
inline qint64 secondsApart(WallMsecs a, WallMsecs b) { return (a > b ? a - b : b - a) / kSecondMs; }

// app::wallMsOf / app::dateOfWallMs convert to and from dates; this gives the value as MemTable
// hands date-times out (Qt::UTC spec).
QDateTime wallDateTime(WallMsecs t);

// "DD.MM.YYYY HH:NN:SS": the editor's table format of a time stamp.
QString stampText(WallMsecs t);
// Reads the table format back ("DD.MM.YYYY HH:NN:SS", seconds optional); false when it is not one.
bool parseStampText(const QString &text, WallMsecs *t);
// "dd.mm.yy": the status line's date of the last row touched.
QString statusDateText(WallMsecs t);

} // namespace zuva::correction
