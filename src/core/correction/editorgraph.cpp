/*
 * Turns the editor's rows and control points into x/y vectors for the plot, and plot positions
 * back into wall-clock times, row numbers and the cursor text.
 */
#include "core/correction/editorgraph.h"

#include <cmath>

namespace zuva::correction {

PlotLine correctedLine(const DataRows &rows)
{
    PlotLine line;
    line.x.reserve(rows.size());
    line.y.reserve(rows.size());
    line.rows.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row without a corrected value gives no point, so point and row numbers can differ: of
        // three rows with the middle one empty, line.rows is {0, 2}.
        if (!rows[i].pravi)
            continue;
        line.x.push_back(plotX(rows[i].termin));
        line.y.push_back(*rows[i].pravi);
        line.rows.push_back(i);
    }
    return line;
}

PlotLine controlPointMarks(const ControlPoints &points)
{
    PlotLine line;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i].podatak)
            continue;
        line.x.push_back(plotX(points[i].termin));
        line.y.push_back(*points[i].podatak);
        line.rows.push_back(i);
    }
    return line;
}

VisibleRange visibleRange(double lower, double upper)
{
    // The two ends may come in either order, as from a reversed axis.
    return {wallOfPlotX(std::min(lower, upper)), wallOfPlotX(std::max(lower, upper))};
}

int rowOfPoint(const DataRows &rows, double x)
{
    // Rounding to whole milliseconds undoes plotX(), so an exact time stamp is found again.
    return findRowAt(rows, wallOfPlotX(x));
}

QString cursorReadout(double x, double y)
{
    const WallMsecs t = wallOfPlotX(x);
    const QDate d = app::dateOfWallMs(t);
    return QString::number(qint64(std::llround(y))) + QStringLiteral("   ")
        + QStringLiteral("%1.%2.%3 %4:%5")
              .arg(d.day(), 2, 10, QLatin1Char('0'))
              .arg(d.month(), 2, 10, QLatin1Char('0'))
              .arg(d.year(), 4, 10, QLatin1Char('0'))
              .arg(hourOf(t), 2, 10, QLatin1Char('0'))
              .arg(minuteOf(t), 2, 10, QLatin1Char('0'));
}

} // namespace zuva::correction
