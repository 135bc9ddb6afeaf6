/*
 * Builds fixed-width date and time texts digit by digit and sets up the number locale. Invalid
 * dates and times give empty text.
 */
#include "core/app/textformats.h"

namespace zuva::app {

namespace {

// v must lie within 0 to 99, and s must already reach position at + 1.
void putTwoDigits(QString &s, qsizetype at, int v)
{
    s[at] = QChar(char16_t(u'0' + v / 10));
    s[at + 1] = QChar(char16_t(u'0' + v % 10));
}

} // namespace

QString shortDateText(const QDate &d)
{
    if (!d.isValid())
        return {};
    // By hand: a format string costs microseconds a call, and the monitoring pane writes one per record.
    QString s(8, u'.');
    // The string starts as eight dots; the digits leave positions 2 and 5 as separators.
    putTwoDigits(s, 0, d.day());
    putTwoDigits(s, 3, d.month());
    // Keeps the value positive for years before zero: -5 gives 95, 2012 gives 12.
    putTwoDigits(s, 6, ((d.year() % 100) + 100) % 100);
    return s;
}

QString shortTimeText(const QTime &t)
{
    if (!t.isValid())
        return {};
    QString s(8, u':');
    putTwoDigits(s, 0, t.hour());
    putTwoDigits(s, 3, t.minute());
    putTwoDigits(s, 6, t.second());
    return s;
}

QString shortDateTimeText(const QDateTime &t)
{
    return t.isValid() ? shortDateText(t.date()) + u' ' + shortTimeText(t.time()) : QString();
}

// 90061 seconds give "25:01:01".
QString durationText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QLocale programLocale()
{
    QLocale l = QLocale::c();
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

void applyProcessFormats()
{
    // Reaches only QLocale objects constructed afterwards, so it must run before windows are
    // created.
    QLocale::setDefault(programLocale());
}

} // namespace zuva::app
