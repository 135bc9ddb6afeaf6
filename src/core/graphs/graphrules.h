#pragma once

#include "core/presentation/series.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

namespace zuva::graphs {

using presentation::SeriesKind;

// Rules of the window "Grafički prikaz podataka stanica": many station channels of one kind in one
// chart, on up to three vertical axes, one per unit.

inline constexpr int MaxSeries = 64;
inline constexpr int MaxAxes = 3;
// The key channel of the discharge that accompanies a level.
inline constexpr int DischargeKeyChannel = 99;

// ---- series -------------------------------------------------------------------------------------

enum class Marker { Circle, Square, Diamond, Triangle, TriangleDown, TriangleLeft, TriangleRight, Star };
struct SeriesStyle
{
    quint32 colour = 0; // 0xRRGGBB
    Marker marker = Marker::Circle;
    int size = 3;
    bool operator==(const SeriesStyle &) const = default;
};
// Position i: colour by i mod 8 (red, blue, green, purple, maroon, aqua, olive, fuchsia), marker by
// i div 8 (circle, square of size 2, diamond, triangle, down-, left-, right-triangle, star; size 3).
SeriesStyle seriesStyle(int position);

// "1001_1": station code, "_", channel (99 for the accompanying discharge).
QString graphKey(qint64 station, int keyChannel);
// The graph list's entry: key, blank, station name.
QString graphListEntry(const QString &key, const QString &stationName);
// The legend's title: trimmed name, " (2)" for channel 2, then " [" + axis title + "]".
QString seriesTitle(const QString &stationName, int channel, const QString &axisTitle);
// The table's column title: name, CR LF, " (unit)"; the discharge adds "PROTOK" on a line of its own.
QString tableColumnTitle(const QString &stationName, SeriesKind kind, const QString &unit);
// "#0", or "#0." and as many "0" as decimals.
QString axisLabelFormat(int decimals);

// What one overview row adds: the row's channel in the overview's kind and, with "Uz vodostaj
// prikaži pripadni protok" ticked, the discharge of a channel-1 level of a station with curves.
// With the box shown and ticked a channel-2 row adds nothing.
struct GraphRequest
{
    SeriesKind kind = SeriesKind::Level;
    int keyChannel = 1;
    bool operator==(const GraphRequest &) const = default;
};
std::vector<GraphRequest> rowRequests(SeriesKind kind, int channel, bool stationHasCurves, bool dischargeBoxTicked);
// Absolute level, voltage, temperature and discharge belong to channel 1 only.
bool kindFitsChannel(SeriesKind kind, int channel);

// "Pokaži cijelu grupu" asks first when the list has more than 10 rows.
bool wholeListNeedsConfirmation(int rows);
QString wholeListQuestion(int rows);
QString wholeListQuestionTitle();

// ---- axes ---------------------------------------------------------------------------------------

// Percent of the chart height from the top, per axis in use (1, 2 or 3 axes).
struct AxisSpan
{
    double startPercent = 0;
    double endPercent = 100;
};
std::vector<AxisSpan> axisSpans(int axesInUse);

// The axis for a unit: the first axis already titled with it, else the first untitled one, which
// takes the unit as its title. axis -1 when three other units hold all axes.
struct AxisChoice
{
    int axis = -1;
    bool opened = false; // the axis got its title now
};
AxisChoice chooseAxis(std::array<QString, MaxAxes> &titles, const QString &unit);
int axesInUse(const std::array<QString, MaxAxes> &titles);
QString tooManyAxesText(const QString &unit);

// " Tip prikaza vrijednosti za ... os ": "Automatski", "Zadani minimum/maksimum", "Zadano mjerilo".
enum class AxisMode { Automatic = 0, MinMax = 1, Scale = 2 };
struct AxisFields
{
    int minimum = 0;   // "Min"
    int maximum = 500; // "Maks"
    int scale = 100;   // "Mjerilo  1 :"
    bool operator==(const AxisFields &) const = default;
};
// The fields as the axis takes them: min or max outside -10000 .. 10000 become 0 or 500, a scale
// outside 1 .. 10000 becomes 100, and a text that is not a whole number resets all three.
AxisFields correctAxisFields(const QString &minimum, const QString &maximum, const QString &scale);
// The axis range a mode asks for. automatic: the axis follows its data; change false: the fields
// give no valid range and the axis stays as it is.
struct AxisRange
{
    bool automatic = true;
    bool change = true;
    double lower = 0;
    double upper = 0;
};
AxisRange axisRange(AxisMode mode, const AxisFields &fields, double axisLengthCm);

// ---- hints --------------------------------------------------------------------------------------

// The chart's hint of a point: the title up to " [", CR LF, date and hour ("24:0" for the midnight
// reading), CR LF, the value with hint decimals, a blank and the axis unit.
QString chartPointHint(const QString &seriesTitle, const QDateTime &time, double value, const QString &unit);

} // namespace zuva::graphs
