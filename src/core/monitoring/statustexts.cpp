/*
 * Turns short station messages into one line of text by looking for fixed markers or, in a control
 * block, for a date and time at fixed distances from the first ")". When nothing usable is found,
 * the plain heading is returned.
 */
#include "core/monitoring/statustexts.h"

#include "core/app/textformats.h"
#include "core/monitoring/dayrecord.h"

#include <QDateTime>

namespace zuva::monitoring {

QString ShowSmsStatus(QStringView message)
{
    QString line = QStringLiteral("Status stanice");
    if (message.contains(u"SYNHRO 7"))
        line += QStringLiteral(" - sinhronizacija vremena");
    if (message.contains(u"tSMS -> VRIJEME"))
        line += QStringLiteral(" - sinhronizacija vremena");
    // This assigns instead of appending, so a reset discards the additions made above. The time
    // correction has to be tested afterwards to stay in the line.
    if (message.contains(u"(RESET)"))
        line = QStringLiteral("RESET stanice");
    if (message.contains(u"korekcija vremena"))
        line += QStringLiteral(" - korekcija vremena");
    return line;
}

QString ShowControlBlock(QStringView message)
{
    const QString heading = QStringLiteral("Kontrolni blok stanice");
    const qsizetype paren = message.indexOf(u')');
    if (paren < 0)
        return heading;
    // 0-based index of the pair at 1-based position P + n is paren + n.
    const auto pair = [&](qsizetype n) { return hexByteAt(message, paren + n); };
    // The pairs 1F, 0C and 18 give day 31, month 12 and year 2024.
    const int day = pair(12), month = pair(14), year = pair(16);
    const int second = pair(24), minute = pair(26), hour = pair(28);
    if (day < 0 || month < 0 || year < 0 || second < 0 || minute < 0 || hour < 0)
        return heading;
    // Readable pairs can still be no date: 0D gives month 13, and the heading is returned alone.
    const QDate date(2000 + year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return heading;
    return heading + QStringLiteral(" zapisan ") + app::shortDateTimeText(QDateTime(date, time, Qt::UTC));
}

} // namespace zuva::monitoring
