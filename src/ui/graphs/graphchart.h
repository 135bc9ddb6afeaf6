#pragma once

#include "core/graphs/graphlist.h"
#include "core/graphs/graphseries.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <array>
#include <vector>

class QCPAxis;
class QCPAxisRect;
class QCPGraph;
class QCPLayoutGrid;
class QCPMarginGroup;
class QCPRange;
class QCPTextElement;
class QCustomPlot;

namespace zuva::graphs {

// The chart of the graph window: up to 64 series on up to three vertical axes stacked one above
// the other (one axis rect per unit, sharing the time range), a legend whose entries switch their
// series on and off with a click, point hints, and rectangle zoom (a double click undoes it).
class GraphChart final : public QWidget
{
    Q_OBJECT

public:
    explicit GraphChart(QWidget *parent = nullptr);

    // A series at a position: title, style, axis and points; a position seen before is reused.
    void setSeries(int position, const QString &title, int axis, const std::vector<GraphPoint> &points);
    // Every series emptied and hidden, the axes untitled and the layout back to one axis.
    void clearAll();
    // The axes in use with their titles (units) and label decimals; re-lays the stacked rects.
    void setAxes(const std::array<QString, MaxAxes> &titles, const std::array<int, MaxAxes> &decimals);
    // An axis's range: automatic (to its series' data) or fixed; inverted or not.
    void applyAxisRange(int axis, const AxisRange &range, bool inverted);
    // The axis's length in centimetres on this screen, for the scale mode.
    double axisLengthCm(int axis) const;
    void setPointMarks(bool marks);
    void setTitle(const QString &title, bool shown);
    // Every series' time range to the period.
    void setTimeRange(qint64 beginWallMs, qint64 endWallMs);
    void replot();

    QCustomPlot *plot() const { return m_plot; }
    QCPAxisRect *axisRect(int axis) const { return m_rects[size_t(axis)]; }
    QCPGraph *series(int position) const;
    int seriesCount() const { return int(m_series.size()); }
    // The hint of the point under a position of the plot (empty when none), as the user sees it.
    QString hintAt(const QPoint &plotPos) const;

signals:
    // The user zoomed (or undid it): axes in scale or fixed modes are re-applied by the window.
    void zoomUndone();

private:
    void layoutRects(int axes);
    void syncTimeRange(const QCPRange &range);
    // Markers of densely drawn series thinned to every n-th point (before each replot).
    void thinMarks();
    void showHint();
    void undoZoom();

    QCustomPlot *m_plot = nullptr;
    std::array<QCPAxisRect *, MaxAxes> m_rects{};
    std::array<QString, MaxAxes> m_units;
    QCPMarginGroup *m_margins = nullptr;
    QCPTextElement *m_title = nullptr;
    QCPLayoutGrid *m_legendRow = nullptr;
    std::vector<QCPGraph *> m_series;
    std::vector<int> m_axisOf;
    int m_axes = 1;
    bool m_marks = true;
    bool m_titleShown = false;
    bool m_syncing = false;
    QTimer m_hintTimer;
    QPoint m_hintPos;
};

} // namespace zuva::graphs
