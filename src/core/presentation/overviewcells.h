#pragma once

#include <QDateTime>
#include <QString>

namespace zuva::presentation {

// Colours as 0xRRGGBB; the core has no QColor.
namespace rgb {
inline constexpr quint32 Black = 0x000000;
inline constexpr quint32 White = 0xFFFFFF;
inline constexpr quint32 Red = 0xFF0000;
inline constexpr quint32 LightCyan = 0xCEFFFF;   // second channels; the display list's grid
inline constexpr quint32 LightPink = 0xFFDEFF;   // type text beginning with "K"
inline constexpr quint32 LightYellow = 0xFFFF80; // inactive stations; the selected row
inline constexpr quint32 Teal = 0x408080;        // title of the sorted column
inline constexpr quint32 NoSlot = 0xD9FFFF;      // display-list strip of a row on no graph
inline constexpr quint32 Blue = 0x0000FF;
inline constexpr quint32 Lime = 0x00FF00;
inline constexpr quint32 Fuchsia = 0xFF00FF;
inline constexpr quint32 Navy = 0x000080;
inline constexpr quint32 LightBlue = 0x8080FF;   // swatch of "Graf 1"
} // namespace rgb

// The fields of one latest-data row that decide its colours.
struct OverviewRowState
{
    int channel = 1;
    QString type;      // TIP
    QString active;    // AKTIVNA
    QDateTime time;    // TERMIN (invalid when null)
    QDateTime alarm;   // ALARM (invalid when null)
    QString voltage;   // NAPON text, "12.6 V"
};

struct CellColours
{
    quint32 font = rgb::Black;
    quint32 background = rgb::White;
    friend bool operator==(const CellColours &, const CellColours &) = default;
};

// Colours of one cell (field is the column's field name), later rules overriding earlier ones:
// second channel cyan, "K" type pink, inactive yellow; late TERMIN, recent ALARM and weak NAPON
// in a red font. now is the user's wall clock.
CellColours overviewCellColours(const OverviewRowState &row, QStringView field, const QDateTime &now);

// The number of a voltage text: the part before " V" with either decimal mark; 0 when there is
// no " V" or no number.
double voltageOfText(const QString &text);
// Weak bands by battery class: above 8 V red under 12.1, between 4.5 and 8 red under 6.1,
// between 3 and 4.5 red under 3.6; exactly 8, exactly 4.5 and 3 or less never.
bool isWeakVoltage(double volts);

// How late a reading or how recent an alarm must be to be painted red.
inline constexpr qint64 StaleSeconds = 8 * 3600;

// Display texts of the date-time columns.
QString overviewTimeText(const QDateTime &t);  // TERMIN, "DD. MM. YYYY. HH:NN"
QString overviewAlarmText(const QDateTime &t); // ALARM, "DD.MM.YYYY HH:NN:SS"

// Right-aligned columns.
bool overviewRightAligned(QStringView field);

} // namespace zuva::presentation
