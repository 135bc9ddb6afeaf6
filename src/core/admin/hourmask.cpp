/*
 * Converts chosen hours between a bit mask, a 24-character station string and a readable list. The
 * string forms go through positionOfHour in both directions, so reading and writing agree on where
 * midnight sits. The functions keep no state, and unusable input ends up as hours not chosen
 * instead of an error.
 */
#include "core/admin/hourmask.h"

namespace zuva::admin {

namespace {

// Character position (0-based) of hour h in a station string: hours 1..23 at 0..22, hour 0 last.
constexpr int positionOfHour(int hour)
{
    return hour == 0 ? HoursPerDay - 1 : hour - 1;
}

} // namespace

QString hourMaskText(quint32 mask)
{
    QString text;
    for (int h = 0; h < HoursPerDay; ++h) {
        if (!hasHour(mask, h))
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QString::number(h);
    }
    return text;
}

QString hourMaskText(const QVariant &column)
{
    return hourMaskText(hourMaskFromColumn(column));
}

quint32 hourMaskFromColumn(const QVariant &column)
{
    if (column.isNull() || !column.isValid())
        return 0;
    bool ok = false;
    const qlonglong n = column.toLongLong(&ok);
    if (!ok)
        return 0;
    // The AND also settles negative numbers: -1 becomes all ones and leaves all 24 hours chosen,
    // while 16777217 (bit 24 plus bit 0) leaves only hour 0.
    return quint32(quint64(n) & AllHours);
}

QString normalizedHourString(QStringView stored)
{
    QString s = stored.left(HoursPerDay).toString();
    if (s.size() < HoursPerDay)
        s.append(QString(HoursPerDay - s.size(), u'0'));
    return s;
}

HourMasks hourStringToMasks(QStringView stored, HourStringKind kind)
{
    HourMasks m;
    const QStringView s = stored.left(HoursPerDay);
    for (int h = 0; h < HoursPerDay; ++h) {
        const int pos = positionOfHour(h);
        if (pos >= s.size())
            continue; // padding "0": nothing chosen
        const QChar c = s[pos];
        if (kind == HourStringKind::Request) {
            m.a = withHour(m.a, h, c == u'1');
            // Mask B stays 0 for request hours, and a "2" or "3" here counts as not chosen.
            continue;
        }
        m.a = withHour(m.a, h, c == u'1' || c == u'3');
        m.b = withHour(m.b, h, c == u'2' || c == u'3');
    }
    return m;
}

QString masksToHourString(const HourMasks &masks, HourStringKind kind)
{
    QString s(HoursPerDay, u'0');
    const quint32 b = kind == HourStringKind::Request ? 0 : masks.b;
    for (int h = 0; h < HoursPerDay; ++h) {
        // Hour 6 set in both masks gives 1 + 2 = 3, written at index 5.
        const int digit = (hasHour(masks.a, h) ? 1 : 0) + (hasHour(b, h) ? 2 : 0);
        s[positionOfHour(h)] = QChar(u'0' + digit);
    }
    return s;
}

} // namespace zuva::admin
