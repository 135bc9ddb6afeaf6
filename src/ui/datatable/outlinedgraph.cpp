#include "ui/datatable/outlinedgraph.h"

namespace zuva::datatable {

void OutlinedGraph::drawLinePlot(QCPPainter *painter, const QVector<QPointF> &lines) const
{
    if (m_outline && painter->pen().style() != Qt::NoPen && lines.size() > 1) {
        const QPen line = painter->pen();
        QPen under(QColor(128, 128, 128), line.widthF() + 2.0);
        under.setCapStyle(Qt::RoundCap);
        under.setJoinStyle(Qt::RoundJoin);
        painter->setPen(under);
        QCPGraph::drawLinePlot(painter, lines);
        painter->setPen(line);
    }
    QCPGraph::drawLinePlot(painter, lines);
}

} // namespace zuva::datatable
