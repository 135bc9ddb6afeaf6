#include "ui/datatable/outlinedgraph.h"

#include <cmath>

namespace zuva::datatable {

void OutlinedGraph::stroke(QCPPainter *painter, const QVector<QPointF> &lines, const QColor &colour, int width) const
{
    if (painter->modes().testFlag(QCPPainter::pmVectorized)) {
        // A file or a printer: one pen of the full width, which scales with the page (a one-pixel
        // cosmetic stroke would be a hairline at a printer's resolution).
        QPen wide(colour, width);
        wide.setCosmetic(false);
        painter->setPen(wide);
        drawPolyline(painter, lines);
        return;
    }
    QPen thin(colour, 1);
    thin.setCosmetic(true);
    painter->setPen(thin);
    if (width <= 1) {
        drawPolyline(painter, lines);
        return;
    }
    // Offsets along both axes make a stroke of about `width` pixels in every direction.
    const int from = -(width - 1) / 2;
    const int to = width / 2;
    for (int d = from; d <= to; ++d) {
        painter->save();
        painter->translate(d, 0);
        drawPolyline(painter, lines);
        painter->restore();
        if (d == 0)
            continue;
        painter->save();
        painter->translate(0, d);
        drawPolyline(painter, lines);
        painter->restore();
    }
}

void OutlinedGraph::drawLinePlot(QCPPainter *painter, const QVector<QPointF> &lines) const
{
    const QPen pen = painter->pen();
    if (pen.style() == Qt::NoPen || pen.color().alpha() == 0 || lines.size() < 2)
        return;
    applyDefaultAntialiasingHint(painter);
    const int width = std::max(1, int(std::lround(pen.widthF())));
    if (m_outline)
        stroke(painter, lines, QColor(128, 128, 128), width + 2);
    if (pen.style() != Qt::SolidLine) {
        // Dashed or dotted lines keep Qt's own stroke.
        painter->setPen(pen);
        drawPolyline(painter, lines);
    } else {
        stroke(painter, lines, pen.color(), width);
    }
    painter->setPen(pen);
}

} // namespace zuva::datatable
