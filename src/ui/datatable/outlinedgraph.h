#pragma once

#include <qcustomplot.h>

namespace zuva::datatable {

// The line series of the main graph. Lines wider than a pixel are drawn as several one-pixel
// strokes side by side: Qt's raster engine strokes a wide pen along a dense line twenty times
// slower than a thin one, and a year of hourly data is dense. Files and printouts (vectorised
// painting) get one pen of the full width instead. The discharge series can have an outline: a
// wider grey stroke under the line, shown with the bold line.
class OutlinedGraph final : public QCPGraph
{
public:
    OutlinedGraph(QCPAxis *keyAxis, QCPAxis *valueAxis) : QCPGraph(keyAxis, valueAxis) {}
    void setOutline(bool on) { m_outline = on; }
    bool outline() const { return m_outline; }

protected:
    void drawLinePlot(QCPPainter *painter, const QVector<QPointF> &lines) const override;

private:
    void stroke(QCPPainter *painter, const QVector<QPointF> &lines, const QColor &colour, int width) const;

    bool m_outline = false;
};

} // namespace zuva::datatable
