/*
 * Turns the server's clock text into a date and time by fixed positions.
 */
#include "core/service/servertime.h"

namespace zuva::service {

namespace {

// The caller must make sure that pos + count lies within the text; out is written only when every
// character is a digit.
bool digits(QStringView text, qsizetype pos, int count, int *out)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    *out = v;
    return true;
}

} // namespace

std::optional<QDateTime> parseServerTime(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 19)
        return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!digits(text, 0, 4, &y) || !digits(text, 5, 2, &mo) || !digits(text, 8, 2, &d) || !digits(text, 11, 2, &h)
        || !digits(text, 14, 2, &mi) || !digits(text, 17, 2, &s))
        return std::nullopt;
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    // Catches values that are digits but no real moment, such as 2024-02-30 or 25:00:00.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace zuva::service
