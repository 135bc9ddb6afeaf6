/*
 * Computes the texts and the fixed axis range of the small graph from plain inputs, without
 * touching a chart. Axis format, unit and hint all follow the plotted kind, with units taken from
 * seriesUnit. The scale works in real centimetres: axisLengthCm turns the chart's pixels into a
 * length, and smallGraphScale multiplies it by the units per centimetre.
 */
#include "core/presentation/smallgraph.h"

#include "core/presentation/configcontrols.h"
#include "core/presentation/numberformat.h"

#include <cmath>

namespace zuva::presentation {

QString smallGraphAxisFormat(SeriesKind kind, int decimals, bool litresPerSecond)
{
    switch (kind) {
    case SeriesKind::Absolute:
        return QStringLiteral("#0.00");
    case SeriesKind::Voltage:
    case SeriesKind::Temperature:
        return QStringLiteral("#0.0");
    case SeriesKind::Discharge:
    case SeriesKind::LevelDischarge:
        return litresPerSecond ? QStringLiteral("#0.0") : QStringLiteral("#0.000");
    case SeriesKind::Level:
        // Two decimals give "#0.0##": one digit that is always shown and two optional ones.
        if (decimals > 0)
            return QStringLiteral("#0.0") + QString(decimals, u'#');
        return QStringLiteral("#0.");
    }
    return SmallGraphInitialFormat;
}

// Hour and minute are not padded, so 07:05 reads "7:5".
QString smallGraphHintTime(const QDateTime &time)
{
    const QTime t = time.time();
    int hour = t.hour();
    int minute = t.minute();
    // The reading that closes a day is stored at 23:59:59 and read as hour 24.
    if (hour == 23 && minute == 59 && t.second() == 59) {
        hour = 24;
        minute = 0;
    }
    return time.date().toString(QStringLiteral("dd.MM.yy")) + u' ' + QString::number(hour) + u':'
        + QString::number(minute);
}

QString smallGraphUnit(const SmallGraphHintInput &in)
{
    return seriesUnit(in.kind, in.channelUnit, in.litresPerSecond);
}

QString smallGraphPointHint(const SmallGraphHintInput &in, const QDateTime &time, double value)
{
    // Without a usable time or value the hint shrinks to the station's name.
    if (!time.isValid() || !std::isfinite(value))
        return in.stationName;
    const QString head = in.stationName + QStringLiteral("\r\n") + smallGraphHintTime(time) + QStringLiteral("\r\n");
    const bool discharge = in.kind == SeriesKind::Discharge || in.kind == SeriesKind::LevelDischarge;
    if (discharge && in.litresPerSecond)
        return head + fixedDecimals(value, 3) + QStringLiteral(" l/s");
    return head + hintNumberText(value) + u' ' + smallGraphUnit(in);
}

// At 96 pixels per inch a centimetre is about 37.8 pixels, so a full-height axis of 378 pixels is
// about 10 cm. A resolution of zero or less gives length 0, which smallGraphScale answers with an
// automatic axis.
double axisLengthCm(double startPercent, double endPercent, double chartHeightPixels, double pixelsPerInch)
{
    const double pixelsPerMm = pixelsPerInch / 25.4;
    if (pixelsPerMm <= 0)
        return 0;
    return (endPercent - startPercent) * chartHeightPixels / 100.0 / (pixelsPerMm * 10.0);
}

// Offset 0 and scale 100 on a 10 cm axis give the range 0 to 1000. Text that does not parse as an
// integer leaves the axis automatic.
SmallGraphScale smallGraphScale(const SmallGraphScaleInput &in)
{
    SmallGraphScale out;
    const auto offset = parseIntegerField(in.offsetText);
    const auto scale = parseIntegerField(in.scaleText);
    if (!offset || !scale)
        return out;
    double m = *offset;
    double n = *scale;
    // Flipped, the scale means centimetres per unit, so 100 becomes 0.01 units per centimetre.
    // Zero has no inverse and leaves the axis automatic.
    if (in.flip) {
        if (n == 0)
            return out;
        n = 1.0 / n;
    }
    const double length = axisLengthCm(in.axisStartPercent, in.axisEndPercent, in.chartHeightPixels, in.pixelsPerInch);
    double top = length * n + m;
    // Values above the window move it up in whole steps of N, so the line stays in sight.
    if (in.smallestValue && *in.smallestValue < 99999 && *in.smallestValue > top && n != 0) {
        // The offset is replaced, not added to: with N = 100, a 10 cm axis and a smallest value of
        // 2350, the range becomes 2300 to 3300.
        m = std::trunc(*in.smallestValue / n) * n;
        top = n * length + m;
    }
    // A zero or negative scale or length ends here, with the axis left automatic.
    if (!(top > m))
        return out;
    out.fixed = true;
    out.minimum = m;
    out.maximum = top;
    // Uses the scale as entered, since n may hold its inverse by now.
    out.label = in.flip ? QString::number(*scale) + QStringLiteral(":1") : QStringLiteral("1:") + QString::number(*scale);
    return out;
}

} // namespace zuva::presentation
