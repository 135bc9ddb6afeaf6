#pragma once

#include "core/presentation/series.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zuva::presentation {

// Rules of the overview's small graph (one line of the selected channel).

// Vertical axis format: "#0" before loading; "#0.00" Apsolutni; "#0.0" Napon, Temper and Protok
// in l/s; "#0.000" Protok in m3/s; Podatak "#0." followed, with decimals d > 0, by "0" and d "#".
inline const QString SmallGraphInitialFormat = QStringLiteral("#0");
QString smallGraphAxisFormat(SeriesKind kind, int decimals, bool litresPerSecond);

// The hint of a point: name, CR LF, date ("DD.MM.YY") and "H:N" without leading zeros (23:59:59
// is "24:0"), CR LF, value and unit; discharge of an l/s station with 3 decimals and " l/s".
struct SmallGraphHintInput
{
    QString stationName;   // puno_ime
    SeriesKind kind = SeriesKind::Level;
    QString channelUnit;   // jedinica1 / jedinica2
    bool litresPerSecond = false;
};
QString smallGraphPointHint(const SmallGraphHintInput &in, const QDateTime &time, double value);
// The unit of the plotted kind, as the hint writes it (also the vertical axis's title).
QString smallGraphUnit(const SmallGraphHintInput &in);
// The hint's date and time part.
QString smallGraphHintTime(const QDateTime &time);

// "Prikaz grafa u glavnom prozoru u mjerilu  1:": the fixed range of the vertical axis.
struct SmallGraphScaleInput
{
    QString offsetText = QStringLiteral("0");
    QString scaleText = QStringLiteral("100");
    bool flip = false;                 // "Okreni"
    double axisStartPercent = 0;
    double axisEndPercent = 100;
    double chartHeightPixels = 0;
    double pixelsPerInch = 96;
    std::optional<double> smallestValue; // of the plotted points
};
struct SmallGraphScale
{
    bool fixed = false; // false: the axis is automatic
    double minimum = 0;
    double maximum = 0;
    QString label;      // "1:N" or "N:1"
};
SmallGraphScale smallGraphScale(const SmallGraphScaleInput &in);

// Axis length in centimetres of a vertical axis spanning startPercent..endPercent of a chart.
double axisLengthCm(double startPercent, double endPercent, double chartHeightPixels, double pixelsPerInch);

} // namespace zuva::presentation
