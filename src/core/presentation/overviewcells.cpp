/*
 * Decides how an overview cell looks from the row's state, the column's field name and the current
 * time. The background depends on the row alone, the font on the one field being painted. Voltage
 * arrives as display text, so it is parsed first and then judged by its band.
 */
#include "core/presentation/overviewcells.h"

#include <QLocale>

namespace zuva::presentation {

CellColours overviewCellColours(const OverviewRowState &row, QStringView field, const QDateTime &now)
{
    CellColours c;
    if (row.channel == 2)
        c.background = rgb::LightCyan;
    if (row.type.startsWith(u'K'))
        c.background = rgb::LightPink;
    if (row.active != u"D")
        c.background = rgb::LightYellow;

    // Both time rules share this limit. At 12:00 it is 04:00: a reading from 03:59 is late and an
    // alarm from 04:01 is recent, while exactly 04:00 is neither.
    const QDateTime limit = now.addSecs(-StaleSeconds);
    if (field.compare(u"TERMIN", Qt::CaseInsensitive) == 0) {
        // A channel that never reported is as late as can be.
        if (!row.time.isValid() || row.time < limit)
            c.font = rgb::Red;
    } else if (field.compare(u"ALARM", Qt::CaseInsensitive) == 0) {
        if (row.alarm.isValid() && row.alarm > limit)
            c.font = rgb::Red;
    } else if (field.compare(u"NAPON", Qt::CaseInsensitive) == 0) {
        // A text without a readable number gives 0, which lies in no band and stays black.
        if (isWeakVoltage(voltageOfText(row.voltage)))
            c.font = rgb::Red;
    }
    return c;
}

double voltageOfText(const QString &text)
{
    const qsizetype at = text.indexOf(QStringLiteral(" V"));
    if (at < 0)
        return 0.0;
    QString number = text.left(at).trimmed();
    // With the comma replaced, the C locale reads "12,6 V" and "12.6 V" alike as 12.6.
    number.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    return ok ? v : 0.0;
}

bool isWeakVoltage(double v)
{
    // The bands tell the battery class from the reading itself: 11.9 is weak for the top class,
    // 6.3 is fine for the middle one.
    if (v > 8)
        return v < 12.1;
    if (v > 4.5 && v < 8)
        return v < 6.1;
    if (v > 3 && v < 4.5)
        return v < 3.6;
    return false;
}

QString overviewTimeText(const QDateTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("dd. MM. yyyy. HH:mm")) : QString();
}

QString overviewAlarmText(const QDateTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

bool overviewRightAligned(QStringView field)
{
    for (QStringView f : {u"PODATAK", u"PROTOK", u"APSOLUTNI_PODATAK", u"NAPON", u"TEMPERATURA"}) {
        if (field.compare(f, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace zuva::presentation
