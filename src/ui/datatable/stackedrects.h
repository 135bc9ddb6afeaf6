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

} // namespace zuva::datatable
