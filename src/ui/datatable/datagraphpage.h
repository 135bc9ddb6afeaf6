#pragma once

#include "core/data/result.h"
#include "core/datatable/axislayout.h"
#include "core/datatable/graphdata.h"

#include <QHash>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class QCPAxisRect;
class QCPRange;
class QCPGraph;
class QCPItemStraightLine;
class QCPLayoutElement;
class QCPLayoutGrid;
class QCPMarginGroup;
class QCPTextElement;
class QCustomPlot;
class QPaintDevice;
class QPrinter;
class QPushButton;

namespace zuva::datatable {

// Contents of the tab "Graf podataka": up to four level graphs and their discharge on up to three
// vertical axes stacked one above the other (one axis rect each, sharing the time range), the limit
// lines, point hints, and the commands "OSVJEŽI PRIKAZ", "ISPIS GRAFA", "SPREMI U DATOTEKU".
// It draws what a refresh produced; the refresh itself is run by DataViews.
class DataGraphPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataGraphPage)

public:
    explicit DataGraphPage(QWidget *parent = nullptr);
    ~DataGraphPage() override;

    // Takes a refresh's graph: series are set once each, sorted, and the plot is redrawn.
    void showGraph(std::shared_ptr<const GraphData> graph);
    const GraphData *graph() const { return m_graph.get(); }

    // Options that act at once on every series.
    void setBoldLine(bool bold);
    void setPointMarks(bool marks);

    // The chart's height and the screen's resolution, for the scale mode of the next refresh.
    ChartGeometry chartGeometry() const;

    // The hint of the point under a position of the plot (empty when none), as the user sees it.
    QString hintAt(const QPoint &plotPos) const;
    // Saves the graph by the file's extension: .svg, .png or .pdf.
    data::Result saveTo(const QString &path);
    // Draws the graph on a printer page, scaled to fit, in the proportions of the screen.
    void renderTo(QPrinter *printer);
    // The same on any paint device, into the rectangle page (device pixels).
    void renderOn(QPaintDevice *device, const QRectF &page);
    // Empties every series (before the program ends).
    void detach();

    QCustomPlot *plot() const { return m_plot; }
    QCPAxisRect *axisRect(int axis) const { return m_rects[size_t(axis)]; }
    QCPGraph *levelGraph(int slot) const { return m_level[size_t(slot)]; }
    QCPGraph *dischargeGraph(int slot) const { return m_discharge[size_t(slot)]; }
    QCPItemStraightLine *limitLine(int which) const { return which == 1 ? m_limit1 : m_limit2; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *saveButton() const { return m_save; }
    QTimer *resizeTimer() { return &m_resizeTimer; }

signals:
    // "OSVJEŽI PRIKAZ", or the resize timer of a scale-mode axis.
    void refreshRequested();
    void message(const QString &text);
    // A save the user asked for ended (the window tells it in a box).
    void saved(const QString &title, const QString &path);
    void saveFailed(const QString &title, const QString &path, const QString &reason);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct SeriesRef
    {
        int slot = 0;
        bool discharge = false;
    };

    void buildPlot();
    void layoutAxes(const GraphData &g);
    void setUpAxis(int a, const AxisState &st, bool lowest);
    QCPGraph *addSeries(int slot, bool discharge, int axis, const std::vector<PlotPoint> &points);
    void applyStyle();
    // Entries per legend row: as many whole ones as a plot this wide holds.
    void fitLegend(int width);
    void syncTimeRange(const QCPRange &range);
    void onMouseMove(QMouseEvent *event);
    void showHint();
    void onPrint();
    void onSave();

    QCustomPlot *m_plot = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_save = nullptr;
    std::array<QCPAxisRect *, 3> m_rects{};
    std::array<QCPLayoutElement *, 2> m_gaps{};
    QCPTextElement *m_title = nullptr;
    QCPLayoutGrid *m_legendRow = nullptr;
    QCPMarginGroup *m_margins = nullptr;
    QCPItemStraightLine *m_limit1 = nullptr; // orange
    QCPItemStraightLine *m_limit2 = nullptr; // red
    std::array<QCPGraph *, 4> m_level{};
    std::array<QCPGraph *, 4> m_discharge{};
    QHash<const QCPGraph *, SeriesRef> m_series;
    std::shared_ptr<const GraphData> m_graph;
    bool m_bold = true;
    bool m_marks = true;
    bool m_syncing = false;
    QTimer m_resizeTimer;
    QTimer m_hintTimer;
    QPoint m_hintPos;
};

} // namespace zuva::datatable
