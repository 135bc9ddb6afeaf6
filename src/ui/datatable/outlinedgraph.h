#pragma once

#include <qcustomplot.h>

namespace zuva::datatable {

// A line series that can be drawn with an outline: a wider dark stroke under the line, as the
// discharge series have with the bold line.
class OutlinedGraph final : public QCPGraph
{
public:
    OutlinedGraph(QCPAxis *keyAxis, QCPAxis *valueAxis) : QCPGraph(keyAxis, valueAxis) {}
    void setOutline(bool on) { m_outline = on; }
    bool outline() const { return m_outline; }

protected:
    void drawLinePlot(QCPPainter *painter, const QVector<QPointF> &lines) const override;

private:
    bool m_outline = false;
};

} // namespace zuva::datatable
