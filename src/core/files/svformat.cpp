/*
 * Builds hourly year files as fixed-width text and decides which field a time stamp belongs to. A
 * skeleton of header and day lines is made first with blank fields, and SvYearImage then
 * overwrites single fields in it, so its size stays the same after construction. A stamp becomes a
 * day and a field, the value becomes text of exactly the field width, and setField joins the two.
 * Filling and export have separate place rules that differ for some stamps, so one cannot stand in
 * for the other.
 */
#include "core/files/svformat.h"

#include "core/app/windows1250.h"

#include <cmath>

namespace zuva::files {

int svDaysInYear(int year)
{
    return QDate::isLeapYear(year) ? 366 : 365;
}

qint64 svFileSize(int year, int width)
{
    // The added line is the header and the added two bytes are CR LF: 2025 at width 4 gives 366 *
    // 102 = 37332 bytes.
    return qint64(svDaysInYear(year) + 1) * (svLineLength(width) + 2);
}

QByteArray svHeaderLine(const SvHeader &h, int width)
{
    const int length = svLineLength(width);
    // Counted from 0, the year lands at 7 and the code at 17, where checkHeader reads them, so the
    // literals around them must keep their lengths.
    const QString code = h.stationCode.trimmed().left(5).rightJustified(5, u' ');
    const QString river = h.river.toUpper().leftJustified(16, u' ', true);
    const QString text = QLatin1String(" * GOD.") + QString::number(h.year).rightJustified(4, u'0').left(4)
                         + QLatin1String(" SIFRA") + code + QLatin1String(" VODOT.") + river
                         + QLatin1String("STANICA") + h.name;
    QByteArray line = app::toWindows1250(text).left(length);
    // Tabs and line breaks in a name would break the fixed layout.
    for (char &c : line) {
        if (uchar(c) < 0x20)
            c = ' ';
    }
    if (line.size() < length)
        line.append(length - line.size(), ' ');
    // The mark goes in last, over whatever part of a long name reached column 80.
    if (h.litresMark)
        line[79] = 'L';
    return line;
}

QByteArray svYearSkeleton(const SvHeader &header, int width)
{
    const int length = svLineLength(width);
    const int days = svDaysInYear(header.year);
    QByteArray out;
    out.reserve(qsizetype(days + 1) * (length + 2));
    out += svHeaderLine(header, width);
    out += "\r\n";
    QDate d(header.year, 1, 1);
    // One buffer serves all days: only its first four bytes, MMDD, change.
    QByteArray line(length, ' ');
    for (int n = 1; n <= days; ++n, d = d.addDays(1)) {
        line[0] = char('0' + d.month() / 10);
        line[1] = char('0' + d.month() % 10);
        line[2] = char('0' + d.day() / 10);
        line[3] = char('0' + d.day() % 10);
        out += line;
        out += "\r\n";
    }
    return out;
}

QByteArray svValueText(double value, int decimals, int width, SvLeadingZero rule)
{
    if (!std::isfinite(value))
        return QByteArray(width, ' ');
    decimals = std::clamp(decimals, 0, 15);
    QByteArray t = decimals > 0 ? QByteArray::number(value, 'f', decimals)
                                : QByteArray::number(std::nearbyint(value), 'f', 0); // halves to even
    // This must run before the leading zero is dropped: -0.001 with 2 decimals goes "-0.00",
    // "0.00" and, where the rule applies, ".00". A real negative such as "-0.25" keeps its zero.
    if (t.startsWith('-')) {
        bool zero = true;
        for (qsizetype i = 1; i < t.size() && zero; ++i)
            zero = t[i] == '0' || t[i] == '.';
        if (zero)
            t.remove(0, 1); // no "-0.00"
    }
    if (decimals > 0 && t.startsWith("0.")
        && (rule == SvLeadingZero::Always || width == SvStandardWidth))
        t.remove(0, 1);
    if (t.size() > width)
        t.truncate(width);
    else if (t.size() < width)
        t.prepend(QByteArray(width - t.size(), ' '));
    return t;
}

SvPlace svPlaceForFilling(const QDateTime &stamp)
{
    QDate d = stamp.date();
    const QTime t = stamp.time();
    int hour = t.hour();
    // 5 March 23:59:59 becomes 6 March hour 0 here, and the next test turns that into 5 March,
    // field 24.
    if (hour == 23 && t.minute() == 59 && t.second() == 59) {
        d = d.addDays(1);
        hour = 0;
    }
    if (hour == 0)
        return {d.addDays(-1), 24};
    return {d, hour};
}

std::optional<SvPlace> svPlaceForExport(const QDateTime &stamp, int year)
{
    QDate d = stamp.date();
    const QTime t = stamp.time();
    SvPlace p;
    if (t.hour() == 0 && t.minute() == 0) {
        p = {d.addDays(-1), 24};
    } else if (t.minute() == 59 && t.second() == 59) {
        p = {d, 24};
    } else {
        p = {d, t.hour() == 0 ? 1 : t.hour()};
    }
    // The year is tested after the day has moved, so 1 January 2025 00:00 belongs to 2024. An
    // invalid stamp is refused here too.
    if (!p.day.isValid() || p.day.year() != year)
        return std::nullopt;
    return p;
}

SvYearImage::SvYearImage(const SvHeader &header, int width)
    : m_year(header.year), m_width(width), m_bytes(svYearSkeleton(header, width))
{
}

// A refused stamp leaves the image untouched; a second value for the same field replaces the
// first.
bool SvYearImage::place(const QDateTime &stamp, double value, int decimals)
{
    const std::optional<SvPlace> p = svPlaceForExport(stamp, m_year);
    if (!p)
        return false;
    setField(p->day.dayOfYear(), p->field, svValueText(value, decimals, m_width, SvLeadingZero::FourWideOnly));
    return true;
}

void SvYearImage::setField(int dayOfYear, int field, QByteArrayView text)
{
    // Day 1, field 1 at width 4 starts at byte 102 + 4 = 106, just after the header line and the
    // date.
    const qint64 at = svFieldOffset(dayOfYear, field, m_width);
    Q_ASSERT(text.size() == m_width && at + m_width <= m_bytes.size());
    std::copy(text.begin(), text.end(), m_bytes.begin() + at);
}

QString svFillingFileName(const QString &code, bool sevenDigit, int channel, bool absolute, int year)
{
    QString name = QLatin1String("SV") + code.trimmed();
    // The reader takes the field width from "_7" and refuses "_A" as a series, so these marks are
    // part of the format.
    if (sevenDigit)
        name += QLatin1String("_7");
    if (channel == 2)
        name += QLatin1String("_2");
    if (absolute)
        name += QLatin1String("_A");
    return name + QLatin1String(".G") + QString::number(year - 2000).rightJustified(2, u'0');
}

QString svExportFileName(int station, bool sevenDigit, int channel, int year)
{
    QString name = QLatin1String("SV") + QString::number(station);
    if (sevenDigit)
        name += QLatin1String("_7");
    if (channel > 1)
        name += QLatin1String("_2");
    return name + QLatin1String(".G") + QString::number(year - 2000);
}

QString svDischargeFileName(int station, int year)
{
    return QLatin1String("SQ") + QString::number(station) + QLatin1String(".G") + QString::number(year - 2000);
}

} // namespace zuva::files
