#pragma once

#include <qcustomplot.h>

namespace zuva::datatable {

// Graphs stacked one above the other each have their own axis rectangle; a shown one draws only
// its left and bottom axes with their grids, a hidden one nothing.
inline void showStackedRect(QCPAxisRect *rect, bool visible)
{
    rect->setVisible(visible);
    for (QCPAxis *axis : rect->axes()) {
        const bool shown = visible && (axis->axisType() == QCPAxis::atLeft || axis->axisType() == QCPAxis::atBottom);
        axis->setVisible(shown);
        axis->grid()->setVisible(shown);
    }
}

// Stacked graphs share one time axis: a range set on one is set on all. `busy` keeps the range
// signals this causes from coming back.
template <typename Rects>
void syncStackedTimeRange(const Rects &rects, const QCPRange &range, bool &busy)
{
    if (busy)
        return;
    busy = true;
    for (QCPAxisRect *r : rects)
        r->axis(QCPAxis::atBottom)->setRange(range);
    busy = false;
}

} // namespace zuva::datatable
