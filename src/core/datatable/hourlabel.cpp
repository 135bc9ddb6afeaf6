/*
 * Writes a shown wall time as date and hour, once as a label and once as the time part of a point
 * hint. Both go through the same split into parts, so they agree on the day and hour of a midnight
 * reading.
 */
#include "core/datatable/hourlabel.h"

#include "core/app/summertime.h"

#include <QDate>

namespace zuva::datatable {

namespace {

struct Parts
{
    QDate date;
    int hour = 0;
    int minute = 0;
};

Parts partsOf(qint64 shownMs)
{
    Parts p;
    qint64 t = shownMs;
    const bool midnight = app::msOfDay(t) == 0;
    // Only exact midnight steps back: 00:00 on 2 May becomes hour 24 of 1 May, while one minute
    // later is hour 0 of 2 May.
    if (midnight)
        t -= app::HourMs;
    const qint64 inDay = app::msOfDay(t);
    p.date = app::dateOfWallMs(t);
    p.hour = midnight ? 24 : int(inDay / app::HourMs);
    p.minute = midnight ? 0 : int(inDay % app::HourMs / 60000);
    return p;
}

void appendTwo(QString &s, int v)
{
    s += QChar(u'0' + v / 10 % 10);
    s += QChar(u'0' + v % 10);
}

// "dd.mm.yy.  HH"
QString dateAndHour(const Parts &p)
{
    QString s;
    s.reserve(20);
    appendTwo(s, p.date.day());
    s += u'.';
    appendTwo(s, p.date.month());
    s += u'.';
    appendTwo(s, p.date.year() % 100);
    s += u".  ";
    appendTwo(s, p.hour);
    return s;
}

} // namespace

QString hourLabel(qint64 shownMs)
{
    const Parts p = partsOf(shownMs);
    QString s = dateAndHour(p);
    if (p.minute < 5 || p.minute == 59) {
        s += u":00";
    } else {
        s += u':';
        appendTwo(s, p.minute);
        s += u' ';
    }
    return s;
}

QString hintTimeText(qint64 shownMs)
{
    const Parts p = partsOf(shownMs);
    // Minute 5 is where the two texts differ: the hint drops it, the label writes "HH:05 ".
    if (p.minute < 6 || p.minute > 58)
        return dateAndHour(p) + u"h\n\r";
    return hourLabel(shownMs) + u"\n\r";
}

} // namespace zuva::datatable
