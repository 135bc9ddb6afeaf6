/*
 * Builds the hint for one plotted point: title, time and value, followed by either the gauge zero
 * and level or the limits reached. It works back from the plotted coordinates, so the slot must
 * still hold the offset and gauge zero that belong to its points.
 */
#include "core/datatable/pointhint.h"

#include "core/datatable/hourlabel.h"
#include "core/presentation/numberformat.h"

#include <cmath>

namespace zuva::datatable {

namespace {

const QString LfCr = QStringLiteral("\n\r");

} // namespace

QString pointHint(const SlotGraph &slot, bool discharge, const PlotPoint &point)
{
    if (std::isnan(point.y) || std::isnan(point.x))
        return {};
    // Rounded, not cut off, so a fraction of a second held as a double cannot come out one
    // millisecond short.
    const QString time = hintTimeText(qint64(std::llround(point.x * 1000.0)));
    if (discharge)
        return slot.title + u' ' + time + u"protok: " + QString::number(point.y, 'f', 4) + u" m3/s";

    const double v = point.y - slot.offset;
    QString s = slot.title + u' ' + LfCr + time + presentation::hintNumberText(v);
    if (slot.absolute) {
        // Type 3 counts downwards from the gauge zero: with a zero of 100.00, a point at 98.50
        // gives 150 cm, whereas for other types 101.50 gives 150 cm.
        const double level = slot.stationType == 3 ? (slot.gaugeZero - point.y) * 100 : (point.y - slot.gaugeZero) * 100;
        s += u' ' + slot.unit + LfCr + u"Kota nule: " + QString::number(slot.gaugeZero, 'f', 2) + u" m n/m" + LfCr
             + u"Razina: " + QString::number(level, 'f', 0) + u" cm";
        return s;
    }
    // The limits are tested separately, so a value above both gets both lines.
    if (v >= slot.limit1)
        s += LfCr + u"Redovna obrana: " + QString::number(std::nearbyint(slot.limit1), 'f', 0) + u' ' + slot.unit;
    if (v >= slot.limit2)
        s += LfCr + u"Vanredna obrana: " + QString::number(std::nearbyint(slot.limit2), 'f', 0) + u' ' + slot.unit;
    return s;
}

} // namespace zuva::datatable
