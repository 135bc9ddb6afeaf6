#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zuva::correction {

// Time stamps of the editor: naive wall-clock milliseconds since 1970-01-01 00:00 in central
// European standard time, the clock the database keeps all year (the same value MemTable holds).
// Integer arithmetic keeps the walks over a year of rows cheap and free of zone rules.
using WallMsecs = qint64;

inline constexpr qint64 kSecondMs = 1000;
inline constexpr qint64 kMinuteMs = 60 * kSecondMs;
inline constexpr qint64 kHourMs = 60 * kMinuteMs;
inline constexpr qint64 kDayMs = 24 * kHourMs;
// 23:59:59 of a day: the stamp of the midnight that ends it.
inline constexpr qint64 kDayEndMs = kDayMs - kSecondMs;

// Start of the day (00:00) holding t.
inline WallMsecs dayStart(WallMsecs t)
{
    const qint64 r = t % kDayMs;
    return t - (r < 0 ? r + kDayMs : r);
}
inline qint64 msOfDay(WallMsecs t) { return t - dayStart(t); }
inline int hourOf(WallMsecs t) { return int(msOfDay(t) / kHourMs); }
inline int minuteOf(WallMsecs t) { return int(msOfDay(t) / kMinuteMs % 60); }
inline int secondOf(WallMsecs t) { return int(msOfDay(t) / kSecondMs % 60); }
// The full hour at or before t (minutes and seconds dropped).
inline WallMsecs fullHourOf(WallMsecs t) { return dayStart(t) + hourOf(t) * kHourMs; }
// Exactly 23:59:59 (milliseconds ignored), the stamp of a day's closing midnight.
inline bool isDayEnd(WallMsecs t) { return msOfDay(t) / kSecondMs == kDayEndMs / kSecondMs; }
// A row placed at full hour f keeps f, except that 00:00 becomes 23:59:59 of the day before.
inline WallMsecs placedAtFullHour(WallMsecs f) { return msOfDay(f) == 0 ? f - kSecondMs : f; }
// Whole seconds between two times, fraction cut off, without sign.
inline qint64 secondsApart(WallMsecs a, WallMsecs b) { return (a > b ? a - b : b - a) / kSecondMs; }

WallMsecs wallMsecs(const QDateTime &t); // the wall clock of t, its zone ignored
WallMsecs wallMsecs(const QDate &d);     // 00:00 of d
QDateTime wallDateTime(WallMsecs t);     // Qt::UTC spec, as MemTable hands date-times out
QDate wallDate(WallMsecs t);

// "DD.MM.YYYY HH:NN:SS": the editor's table format of a time stamp.
QString stampText(WallMsecs t);
// Reads the table format back ("DD.MM.YYYY HH:NN:SS", seconds optional); false when it is not one.
bool parseStampText(const QString &text, WallMsecs *t);
// "dd.mm.yy": the status line's date of the last row touched.
QString statusDateText(WallMsecs t);

} // namespace zuva::correction
