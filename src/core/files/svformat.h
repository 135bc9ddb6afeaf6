#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <optional>

namespace zuva::files {

// A slice of a line clamped to its end (the view of this Qt version has no mid()).
inline QByteArrayView svPart(QByteArrayView v, qsizetype pos, qsizetype n)
{
    if (pos >= v.size())
        return {};
    return v.sliced(pos, std::min(n, v.size() - pos));
}

// The SV hourly file: one channel (or the discharge) of one station for one calendar year, as
// fixed-width Windows-1250 lines of L = 4 + 24·W characters plus CR LF. Line 1 is the header, then
// one line per day; field h of a day holds the value at h:00, field 24 the midnight ending the day.
// Every field has a fixed place, so a single value can be written without rewriting the file.

constexpr int SvStandardWidth = 4;
constexpr int SvSevenWidth = 7;

constexpr int svLineLength(int width) { return 4 + 24 * width; }
int svDaysInYear(int year);
// (N+1)·(L+2): the size of a whole file.
qint64 svFileSize(int year, int width);
// Byte offset of field h (1..24) of day n (1 = 1 January).
constexpr qint64 svFieldOffset(int dayOfYear, int field, int width)
{
    return qint64(svLineLength(width) + 2) * dayOfYear + 4 + qint64(field - 1) * width;
}

struct SvHeader
{
    int year = 0;
    QString stationCode; // right-aligned in 5 columns, cut to its first 5 characters
    QString river;       // upper-cased, 16 columns
    QString name;        // from column 53; cut at the line length
    bool litresMark = false; // "L" in column 80 (discharge in l/s)
};

// The header line: exactly L bytes in Windows-1250 (characters it lacks become "?").
QByteArray svHeaderLine(const SvHeader &header, int width);
// The whole file with every field blank: header and one line per day, CR LF after each.
QByteArray svYearSkeleton(const SvHeader &header, int width);

// How a value becomes field text.
enum class SvLeadingZero : quint8 {
    Always,      // automatic filling: "0.25" -> ".25" in both widths
    FourWideOnly // whole-year export: only in 4-wide fields
};

// Fixed point with `decimals` decimals ("." separator), or the value rounded half-to-even when 0;
// cut to the first W characters or right-aligned in W.
QByteArray svValueText(double value, int decimals, int width, SvLeadingZero rule);

// Where a time stamp goes: the day (its year picks the file) and the field 1..24.
struct SvPlace
{
    QDate day;
    int field = 0;
};

// Automatic filling: 23:59:59 -> 00:00 of the next day; hour 0 -> field 24 of the previous day;
// otherwise field = hour of the own day (minutes and seconds ignored).
SvPlace svPlaceForFilling(const QDateTime &stamp);
// Whole-year export of `year`: hh:00 at hour 0 -> 23:59:59 of the previous day; hh:59:59 -> field
// 24 of its own day; otherwise the hour (0 -> 1). nullopt when the day lies outside the year.
std::optional<SvPlace> svPlaceForExport(const QDateTime &stamp, int year);

// The whole file in memory, all fields blank; values are put in with the export rule.
class SvYearImage final
{
public:
    SvYearImage(const SvHeader &header, int width);

    int year() const { return m_year; }
    int width() const { return m_width; }
    // Places one value by the export rule; false when the stamp does not belong to the year.
    bool place(const QDateTime &stamp, double value, int decimals);
    void setField(int dayOfYear, int field, QByteArrayView text); // text is exactly W bytes
    const QByteArray &bytes() const { return m_bytes; }

private:
    int m_year;
    int m_width;
    QByteArray m_bytes;
};

// File names in the "Datoteke" folder; yy is year − 2000.
// Automatic filling: "SV" + code + "_7" + "_2" + "_A" + ".G" + two-digit yy.
QString svFillingFileName(const QString &code, bool sevenDigit, int channel, bool absolute, int year);
// Whole-year export of data: "SV" + station + "_7" + "_2" (channel above 1) + ".G" + yy (no padding).
QString svExportFileName(int station, bool sevenDigit, int channel, int year);
// Whole-year export of discharge: "SQ" + station + ".G" + yy.
QString svDischargeFileName(int station, int year);

} // namespace zuva::files
