#include "core/app/textformats.h"

namespace zuva::app {

QString shortDateText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yy")) : QString();
}

QString shortTimeText(const QTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString shortDateTimeText(const QDateTime &t)
{
    return t.isValid() ? shortDateText(t.date()) + u' ' + shortTimeText(t.time()) : QString();
}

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
    QLocale::setDefault(programLocale());
}

} // namespace zuva::app
