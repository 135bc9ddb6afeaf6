#pragma once

#include "core/correction/bulkoperations.h"
#include "core/correction/rows.h"

#include <QString>

#include <cmath>
#include <vector>

namespace zuva::correction {

// What the "Grafička obrada" graph draws, as plain vectors for the plot (set once per redraw,
// never point by point). x is the stored wall clock (central European standard time, no summer
// time) in seconds since 1970-01-01 00:00, as a date-time axis reads it.
//
// Binding: after rowsReset()/rowsChanged() the window sets correctedLine() as the draggable line
// and controlPointMarks() as the points shown by "Pokaži kontrolne točke"; the axis range it shows
// goes to every operation as visibleRange(lower, upper); a dragged point's row is
// rowOfPoint(x) and its new value goes to StationDataEditor::dragPoint().

struct PlotLine
{
    std::vector<double> x;
    std::vector<double> y;
    std::vector<size_t> rows; // the row (or control point) each point comes from
};

inline double plotX(WallMsecs t) { return double(t) / 1000.0; }
inline WallMsecs wallOfPlotX(double x) { return WallMsecs(std::llround(x * 1000.0)); }

// The corrected values ("pravi_podatak") of every row that has one, in time order.
PlotLine correctedLine(const DataRows &rows);
// The control points at (termin, podatak).
PlotLine controlPointMarks(const ControlPoints &points);
// The axis range [lower, upper] (seconds) as the operations' visible range.
VisibleRange visibleRange(double lower, double upper);
// The row of the line's point at x (found by its exact time stamp), or -1.
int rowOfPoint(const DataRows &rows, double x);
// The cursor readout: the value as a whole number and the time to the minute ("250   05.03.2024 14:00").
QString cursorReadout(double x, double y);

} // namespace zuva::correction
