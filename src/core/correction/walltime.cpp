/*
 * Converts wall-clock milliseconds to date-times and display text, and reads typed stamps back.
 * Day and time of day are split by integer arithmetic, so no time zone enters the text or the
 * parsing.
 */
#include "core/correction/walltime.h"

#include "core/app/textformats.h"
#include "core/data/memtable.h"

#include <QRegularExpression>

namespace zuva::correction {

QDateTime wallDateTime(WallMsecs t)
{
    return data::MemTable::wallClock(t);
}

QString stampText(WallMsecs t)
{
    const QDate d = app::dateOfWallMs(t);
    const qint64 ms = app::msOfDay(t);
    // Hours need no modulo because ms stays within one day. A fraction of a second is cut off:
    // 07:05:09.800 prints as 07:05:09.
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(ms / app::HourMs, 2, 10, QLatin1Char('0'))
        .arg(ms / kMinuteMs % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / kSecondMs % 60, 2, 10, QLatin1Char('0'));
}

bool parseStampText(const QString &text, WallMsecs *t)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4})\.?\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const int h = m.captured(4).toInt();
    const int n = m.captured(5).toInt();
    const int s = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // The pattern admits 31.02.2024 and 24:00, so ranges are checked here; on failure *t stays as
    // it was.
    if (!d.isValid() || h > 23 || n > 59 || s > 59)
        return false;
    *t = app::wallMsOf(d) + h * app::HourMs + n * kMinuteMs + s * kSecondMs;
    return true;
}

QString statusDateText(WallMsecs t)
{
    return app::shortDateText(app::dateOfWallMs(t));
}

} // namespace zuva::correction
