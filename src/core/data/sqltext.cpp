/*
 * Turns dates, strings and bytes into the text forms that SQL statements carry, and reads Base64
 * back. The functions keep no state; the longer literals are built from the shorter ones, and
 * SqlString() adds the outer quotes to what SqlQuote() has doubled.
 */
#include "core/data/sqltext.h"

namespace zuva::data {

QString RowLimitKeyword(bool sqlServer)
{
    return sqlServer ? QStringLiteral("TOP") : QStringLiteral("FIRST");
}

QString SqlDateTimeText(const QDateTime &t)
{
    const QTime time = t.time();
    // Milliseconds are not looked at: 00:00:00.500 still gives the date alone.
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return t.date().toString(QStringLiteral("yyyy/MM/dd"));
    return t.date().toString(QStringLiteral("yyyy/MM/dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
}

QString DateLiteral(const QDate &d)
{
    return QString::number(d.year()) + u'/' + QString::number(d.month()) + u'/' + QString::number(d.day());
}

QString DateLiteral(const QDateTime &t)
{
    return DateLiteral(t.date());
}

QString DateTimeLiteral(const QDateTime &t)
{
    const QTime time = t.time();
    return DateLiteral(t.date()) + u' ' + QString::number(time.hour()) + u':' + QString::number(time.minute())
        + u':' + QString::number(time.second());
}

QString SqlQuote(const QString &s)
{
    QString out;
    out.reserve(s.size() + 8);
    for (const QChar c : s) {
        if (c == u'\0')
            continue;
        out.append(c);
        // A quote is appended twice, so it's comes out as it''s.
        if (c == u'\'')
            out.append(c);
    }
    return out;
}

QString SqlString(const QString &s)
{
    return u'\'' + SqlQuote(s) + u'\'';
}

QString ToBase64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray FromBase64(const QString &text)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        // Checked before the cast to char, which would cut a wider character down to some other
        // byte.
        if (c.unicode() > 127)
            return {};
        compact.append(char(c.unicode()));
    }
    // Padding may be missing, but a lone trailing character can never be valid.
    if (compact.size() % 4 == 1)
        return {};
    // Strict decoding: a character outside the alphabet makes the whole text fail instead of being
    // skipped.
    auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return {};
    return *result;
}

} // namespace zuva::data
