/*
 * Draws one GraphData on a single plot: three axis rectangles stacked above each other on a common
 * time range, with up to four slots, each giving a level series and perhaps a discharge series.
 * showGraph() is the way in for data; it replaces the series, lays out the axes, styles the lines
 * and queues a replot. The page never computes data itself: the button and a settled resize only
 * emit refreshRequested. Hovering runs from onMouseMove() through a timer to showHint() and
 * hintAt(), which uses m_series to get from a graph back to its slot. The graph pointers in
 * m_series, m_level and m_discharge are valid only until the plot's graphs are cleared.
 */
#include "ui/datatable/datagraphpage.h"

#include "core/app/textfile.h"
#include "core/datatable/pointhint.h"
#include "ui/datatable/graphtickers.h"
#include "ui/datatable/stackedrects.h"
#include "ui/datatable/outlinedgraph.h"
#include "ui/datatable/plotoutput.h"

#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <cmath>

namespace zuva::datatable {

namespace {

constexpr int HintDelayMs = 200;
constexpr int HintShowMs = 4000;
constexpr int HintRadiusPx = 6;

const std::array<QColor, 4> LevelColours = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 255, 0),
                                            QColor(255, 0, 255)};
const std::array<QColor, 4> DischargeColours = {QColor(0, 0, 255), QColor(0, 0, 0), QColor(0, 0, 0),
                                                QColor(0, 0, 0)};
const std::array<QColor, 3> AxisColours = {QColor(0, 64, 128), QColor(255, 0, 0), QColor(0, 255, 64)};

// "\n\r" of the hint texts is one line break on screen.
QString screenText(QString s)
{
    s.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return s;
}

} // namespace

DataGraphPage::DataGraphPage(QWidget *parent) : QWidget(parent)
{
    m_refresh = new QPushButton(QStringLiteral("OSVJEŽI PRIKAZ"), this);
    m_print = new QPushButton(QStringLiteral("ISPIS GRAFA"), this);
    m_save = new QPushButton(QStringLiteral("SPREMI U DATOTEKU"), this);
    connect(m_refresh, &QPushButton::clicked, this, &DataGraphPage::refreshRequested);
    connect(m_print, &QPushButton::clicked, this, &DataGraphPage::onPrint);
    connect(m_save, &QPushButton::clicked, this, &DataGraphPage::onSave);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_refresh);
    buttons->addWidget(m_print);
    buttons->addWidget(m_save);
    buttons->addStretch(1);

    m_plot = new QCustomPlot(this);
    m_plot->setObjectName(QStringLiteral("grafPodataka"));
    buildPlot();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addLayout(buttons);
    layout->addWidget(m_plot, 1);

    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(500);
    connect(&m_resizeTimer, &QTimer::timeout, this, &DataGraphPage::refreshRequested);
    m_hintTimer.setSingleShot(true);
    m_hintTimer.setInterval(HintDelayMs);
    connect(&m_hintTimer, &QTimer::timeout, this, &DataGraphPage::showHint);
    // Hints need move events while no mouse button is held.
    m_plot->setMouseTracking(true);
    connect(m_plot, &QCustomPlot::mouseMove, this, &DataGraphPage::onMouseMove);
    // Refits the legend ahead of each replot, so the number of columns follows the current width.
    connect(m_plot, &QCustomPlot::beforeReplot, this, [this] { fitLegend(m_plot->viewport().width()); });
}

// Finds how many equally wide columns fit: n columns need n * widest + (n - 1) * spacing. With
// room 500, widest 120 and spacing 8, (500 + 8) / (120 + 8) gives 3; a fourth column would need
// 504.
void DataGraphPage::fitLegend(int width)
{
    QCPLegend *legend = m_plot->legend;
    const int count = legend->itemCount();
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, legend->item(i)->minimumOuterSizeHint().width());
    const QMargins around = m_legendRow->margins() + legend->margins();
    const int room = width - around.left() - around.right();
    const int spacing = legend->columnSpacing();
    int columns = widest > 0 ? (room + spacing) / (widest + spacing) : 1;
    // At least one column and no more than there are entries; the inner max keeps the bounds in
    // order when the legend is empty.
    columns = std::clamp(columns, 1, std::max(1, count));
    if (legend->wrap() == columns)
        return;
    // setWrap() alone affects only entries added later, so the fill order is set again with its
    // rearrange flag.
    legend->setWrap(columns);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true); // moves the entries into the new rows
}

DataGraphPage::~DataGraphPage() = default;

// Creates once everything that outlives a change of data: rectangles, spacers, title, legend row
// and limit lines. Their place in the grid is decided in layoutAxes().
void DataGraphPage::buildPlot()
{
    m_plot->setNoAntialiasingOnDrag(true);
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // The shared margin group gives all three rectangles the same left and right edges, so equal
    // times stand exactly above each other even when the value labels differ in width.
    m_margins = new QCPMarginGroup(m_plot);

    m_rects[0] = m_plot->axisRect();
    for (int a = 1; a < 3; ++a)
        m_rects[size_t(a)] = new QCPAxisRect(m_plot);
    for (int a = 0; a < 3; ++a) {
        QCPAxisRect *r = m_rects[size_t(a)];
        // Dragging and zooming move only the time; the value ranges come from the GraphData in
        // setUpAxis().
        r->setRangeDrag(Qt::Horizontal);
        r->setRangeZoom(Qt::Horizontal);
        r->setMarginGroup(QCP::msLeft | QCP::msRight, m_margins);
        r->setMinimumSize(10, 10);
        QCPAxis *x = r->axis(QCPAxis::atBottom);
        auto time = QSharedPointer<TimeTicker>::create();
        time->setTickCount(8);
        x->setTicker(time);
        x->grid()->setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
        QCPAxis *y = r->axis(QCPAxis::atLeft);
        y->setTicker(QSharedPointer<MinStepTicker>::create());
        y->setNumberFormat(QStringLiteral("f"));
        y->grid()->setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
        const QPen pen(AxisColours[size_t(a)], a == 0 ? 1 : 2);
        y->setBasePen(pen);
        y->setTickPen(QPen(AxisColours[size_t(a)]));
        y->setSubTickPen(QPen(AxisColours[size_t(a)]));
        y->setLabel(a == 0 ? QString() : QStringLiteral("cm"));
        // Moving any of the three time axes leads to syncTimeRange(), which carries the change to
        // the others.
        connect(x, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, &DataGraphPage::syncTimeRange);
    }
    for (QCPLayoutElement *&gap : m_gaps) {
        gap = new QCPLayoutElement(m_plot);
        // No minimum size, so a spacer can shrink to the share layoutAxes() gives it.
        gap->setMinimumSize(0, 0);
    }
    m_title = new QCPTextElement(m_plot, QStringLiteral("Graf podataka"), QFont(font().family(), 12, QFont::Bold));

    // The legend lives below the chart, in as many columns as the width holds (fitLegend).
    m_legendRow = new QCPLayoutGrid;
    m_rects[0]->insetLayout()->take(m_plot->legend);
    m_legendRow->addElement(0, 0, m_plot->legend);
    m_legendRow->setMargins(QMargins(6, 0, 6, 4));
    m_plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    m_plot->legend->setBorderPen(Qt::NoPen);
    m_plot->legend->setVisible(true);

    // The lines are tied to the axes of the first rectangle and clipped to it; they stay hidden
    // until showGraph() places them.
    auto limitLine = [this](const QColor &c) {
        auto *line = new QCPItemStraightLine(m_plot);
        line->setClipAxisRect(m_rects[0]);
        for (QCPItemPosition *p : {line->point1, line->point2}) {
            p->setAxisRect(m_rects[0]);
            p->setAxes(m_rects[0]->axis(QCPAxis::atBottom), m_rects[0]->axis(QCPAxis::atLeft));
            p->setType(QCPItemPosition::ptPlotCoords);
        }
        line->setPen(QPen(c, 1, Qt::DashLine));
        line->setVisible(false);
        return line;
    };
    m_limit2 = limitLine(QColor(255, 0, 0));
    m_limit1 = limitLine(QColor(255, 165, 74));

    // Gives the empty page a complete layout before the first showGraph().
    layoutAxes(GraphData{});
}

// Rebuilds the grid from scratch, turning the axes' percent positions into row stretch factors. An
// axis at 0 to 60 and another at 70 to 100 give rows of 60, 10 (a spacer) and 30.
void DataGraphPage::layoutAxes(const GraphData &g)
{
    QCPLayoutGrid *layout = m_plot->plotLayout();
    // Taken elements still belong to the plot and can be added again. Not all of them are in the
    // grid each time: hidden axes, unused spacers and a hidden title are left out.
    for (QCPLayoutElement *e : std::initializer_list<QCPLayoutElement *>{m_title, m_gaps[0], m_gaps[1], m_legendRow,
                                                                         m_rects[0], m_rects[1], m_rects[2]})
        if (e->layout() == layout)
            layout->take(e);
    // Removes the emptied rows with their old stretch factors, so the new rows start from a clean
    // grid.
    layout->simplify();

    int row = 0;
    if (g.titleShown) {
        m_title->setText(g.title);
        m_title->setVisible(true);
        layout->addElement(row, 0, m_title);
        // A stretch factor must be above zero; this tiny one leaves the title close to its minimum
        // height and the space to the axes.
        layout->setRowStretchFactor(row++, 0.001);
    } else {
        m_title->setVisible(false);
    }
    // The lowest axis shown carries the time labels for the whole stack. The first axis counts
    // even when it is not marked visible, because it is drawn in any case.
    int lowest = 0;
    for (int a = 0; a < 3; ++a)
        if (a == 0 || g.axes[size_t(a)].visible)
            lowest = a;
    double previousBottom = 0;
    size_t gap = 0;
    for (int a = 0; a < 3; ++a) {
        const AxisState &st = g.axes[size_t(a)];
        const bool visible = a == 0 || st.visible;
        QCPAxisRect *r = m_rects[size_t(a)];
        showStackedRect(r, visible);
        if (!visible)
            continue;
        // If the first axis has no usable span, for example 0 to 0, it takes the full 0 to 100.
        const double top = a == 0 && st.bottomPercent <= st.topPercent ? 0 : st.topPercent;
        const double bottom = a == 0 && st.bottomPercent <= st.topPercent ? 100 : st.bottomPercent;
        if (top > previousBottom && gap < m_gaps.size()) {
            layout->addElement(row, 0, m_gaps[gap++]);
            layout->setRowStretchFactor(row++, top - previousBottom);
        }
        layout->addElement(row, 0, r);
        layout->setRowStretchFactor(row++, bottom - top);
        previousBottom = bottom;
        setUpAxis(a, st, a == lowest);
    }
    layout->addElement(row, 0, m_legendRow);
    layout->setRowStretchFactor(row, 0.001);
}

void DataGraphPage::setUpAxis(int a, const AxisState &st, bool lowest)
{
    QCPAxisRect *r = m_rects[size_t(a)];
    QCPAxis *x = r->axis(QCPAxis::atBottom);
    x->setTickLabels(lowest);
    r->setMargins(QMargins(0, 0, 0, 0));
    // Above the lowest axis the bottom margin is not automatic and stays at the 0 set before, so
    // no empty strip for time labels remains between the rectangles.
    r->setAutoMargins(lowest ? QCP::msAll : QCP::msLeft | QCP::msRight | QCP::msTop);

    QCPAxis *y = r->axis(QCPAxis::atLeft);
    y->setLabel(st.title);
    y->setRangeReversed(st.inverted);
    y->setNumberPrecision(st.labelDecimals);
    // Keeps ticks from being finer than the labels can show: with one decimal and a step of 0.05
    // the minimum becomes 0.1, otherwise neighbouring ticks could carry the same text.
    if (auto t = y->ticker().dynamicCast<MinStepTicker>())
        t->setMinimumStep(std::max(st.labelStep, std::pow(10.0, -st.labelDecimals)));
    double lo = st.minimum;
    double hi = st.maximum;
    // An empty range is opened by half a unit each way, so a constant 120 is drawn between 119.5
    // and 120.5.
    if (!(hi > lo)) {
        lo -= 0.5;
        hi += 0.5;
    }
    y->setRange(lo, hi);
}

// Needs m_graph to be set already, as the name comes from its slot. The new graph registers itself
// with the plot of its axes, which then owns it.
QCPGraph *DataGraphPage::addSeries(int slot, bool discharge, int axis, const std::vector<PlotPoint> &points)
{
    QCPAxisRect *r = m_rects[size_t(axis)];
    auto *g = new OutlinedGraph(r->axis(QCPAxis::atBottom), r->axis(QCPAxis::atLeft));
    g->setName(m_graph->graphSlots[size_t(slot)].title);
    g->setAdaptiveSampling(true);
    QVector<QCPGraphData> data;
    data.reserve(qsizetype(points.size()));
    for (const PlotPoint &p : points)
        data.append(QCPGraphData(p.x, p.y));
    // The flag true skips sorting, so the points must arrive in ascending x; the range search in
    // hintAt() depends on that order too.
    g->data()->set(data, true); // sorted by the refresh
    // The legend keeps one entry per slot, that of the level.
    if (discharge)
        g->removeFromLegend();
    m_series.insert(g, SeriesRef{slot, discharge});
    return g;
}

// A null graph is replaced by an empty one, so the rest runs without null checks. Clearing the
// graphs deletes them, so the three containers of pointers are emptied before anything can use
// them.
void DataGraphPage::showGraph(std::shared_ptr<const GraphData> graph)
{
    m_graph = graph ? std::move(graph) : std::make_shared<GraphData>();
    const GraphData &g = *m_graph;
    m_plot->clearGraphs();
    m_series.clear();
    m_level.fill(nullptr);
    m_discharge.fill(nullptr);
    m_bold = g.boldLine;
    m_marks = g.pointMarks;

    layoutAxes(g);
    for (int k = 0; k < 4; ++k) {
        const SlotGraph &s = g.graphSlots[size_t(k)];
        if (!s.shown || !s.matched)
            continue;
        m_level[size_t(k)] = addSeries(k, false, s.levelAxis, s.level);
        // A negative axis number means that the slot has no discharge series.
        if (s.dischargeAxis >= 0)
            m_discharge[size_t(k)] = addSeries(k, true, s.dischargeAxis, s.discharge);
    }
    applyStyle();
    fitLegend(m_plot->viewport().width());

    // Each setRange() can fire rangeChanged and so call syncTimeRange(); the flag marks these
    // changes as the page's own while all three axes are being set.
    m_syncing = true;
    for (QCPAxisRect *r : m_rects)
        r->axis(QCPAxis::atBottom)->setRange(g.xMinimum, g.xMaximum > g.xMinimum ? g.xMaximum : g.xMinimum + 86400);
    m_syncing = false;

    // A straight line runs on without end through its two points, so the second only needs another
    // x with the same value to make it horizontal.
    auto placeLimit = [&](QCPItemStraightLine *line, const LimitLine &limit) {
        line->setVisible(limit.active);
        line->point1->setCoords(g.xMinimum, limit.value);
        line->point2->setCoords(g.xMinimum + 3600, limit.value);
    };
    placeLimit(m_limit2, g.limit2);
    placeLimit(m_limit1, g.limit1);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

// Restyles the existing graphs from m_bold and m_marks without touching their data, so the
// switches need no refresh. Slots without a series have null pointers and are skipped.
void DataGraphPage::applyStyle()
{
    const double width = m_bold ? 2 : 1;
    for (int k = 0; k < 4; ++k) {
        if (QCPGraph *g = m_level[size_t(k)]) {
            g->setPen(QPen(LevelColours[size_t(k)], width));
            g->setScatterStyle(m_marks ? QCPScatterStyle(QCPScatterStyle::ssCircle, LevelColours[size_t(k)], 6)
                                       : QCPScatterStyle(QCPScatterStyle::ssNone));
        }
        // The cast holds because addSeries() creates every graph as an OutlinedGraph.
        if (auto *g = static_cast<OutlinedGraph *>(m_discharge[size_t(k)])) {
            g->setPen(QPen(DischargeColours[size_t(k)], width));
            g->setOutline(m_bold); // the outline shows only with the bold line
            g->setScatterStyle(m_marks ? QCPScatterStyle(QCPScatterStyle::ssCircle, DischargeColours[size_t(k)], 6)
                                       : QCPScatterStyle(QCPScatterStyle::ssNone));
        }
    }
}

// Lasts until the next showGraph(), which takes the setting from its GraphData again; the same
// goes for setPointMarks().
void DataGraphPage::setBoldLine(bool bold)
{
    m_bold = bold;
    applyStyle();
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void DataGraphPage::setPointMarks(bool marks)
{
    m_marks = marks;
    applyStyle();
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void DataGraphPage::syncTimeRange(const QCPRange &range)
{
    datatable::syncStackedTimeRange(m_rects, range, m_syncing);
}

ChartGeometry DataGraphPage::chartGeometry() const
{
    ChartGeometry geo;
    const QScreen *s = screen();
    geo.dotsPerInch = s ? s->logicalDotsPerInchY() : 96;
    // The height the stacked axes share: from the top of the first to the bottom of the last.
    double top = 1e9;
    // The start values are reversed on purpose: if no rectangle counts, bottom stays below top and
    // the fallback is used.
    double bottom = -1e9;
    for (const QCPAxisRect *r : m_rects) {
        if (!r->visible() || r->outerRect().height() <= 0)
            continue;
        top = std::min(top, double(r->rect().top()));
        bottom = std::max(bottom, double(r->rect().bottom()));
    }
    // Before the plot has a layout the height is estimated: a plot 500 pixels high gives 420, one
    // of 150 gives the minimum of 100.
    geo.heightPx = bottom > top ? bottom - top : std::max(100, m_plot->height() - 80);
    return geo;
}

void DataGraphPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!isVisible() || !m_graph)
        return;
    // Only an axis in scale mode that is actually drawn calls for a refresh after a resize;
    // otherwise the plot just stretches. The first axis is tested apart from its visible flag
    // because layoutAxes() always draws it.
    for (const AxisState &a : m_graph->axes)
        if (a.scaleMode && (a.visible || &a == &m_graph->axes[0])) {
            m_resizeTimer.start(); // restarted by every resize step; refreshes once it settles
            return;
        }
}

// Finds the point nearest to the cursor over all series, measured in pixels, and returns its text,
// or an empty string if none is close enough.
QString DataGraphPage::hintAt(const QPoint &pos) const
{
    if (!m_graph)
        return {};
    const QCPGraph *best = nullptr;
    PlotPoint bestPoint;
    // The limit is 6.5 pixels: a point 4 across and 5 down is 6.4 away and counts, one 5 across
    // and 5 down is 7.1 away and does not.
    double bestDist = HintRadiusPx + 0.5;
    for (int i = 0; i < m_plot->graphCount(); ++i) {
        const QCPGraph *g = m_plot->graph(i);
        if (!g->visible() || g->data()->isEmpty() || !g->keyAxis()->axisRect()->rect().contains(pos))
            continue;
        const QCPAxis *kx = g->keyAxis();
        const QCPAxis *vy = g->valueAxis();
        const double k0 = kx->pixelToCoord(pos.x() - HintRadiusPx);
        const double k1 = kx->pixelToCoord(pos.x() + HintRadiusPx);
        // Narrows the search to the keys within the radius, so long series are not walked through
        // on each hint; false leaves out the neighbours just outside.
        auto it = g->data()->findBegin(std::min(k0, k1), false);
        const auto end = g->data()->findEnd(std::max(k0, k1), false);
        for (; it != end; ++it) {
            // A NaN value has no position on screen to measure.
            if (std::isnan(it->value))
                continue;
            const double dx = kx->coordToPixel(it->key) - pos.x();
            const double dy = vy->coordToPixel(it->value) - pos.y();
            const double d = std::hypot(dx, dy);
            // On equal distance the point found first stays, so the earlier graph wins.
            if (d < bestDist) {
                bestDist = d;
                best = g;
                bestPoint = {it->key, it->value};
            }
        }
    }
    if (!best)
        return {};
    const SeriesRef ref = m_series.value(best);
    return screenText(pointHint(m_graph->graphSlots[size_t(ref.slot)], ref.discharge, bestPoint));
}

void DataGraphPage::onMouseMove(QMouseEvent *event)
{
    m_hintPos = event->pos();
    // Every move restarts the timer, so the hint is looked up only after the mouse has rested for
    // 200 ms, at the last position stored.
    m_hintTimer.start();
}

void DataGraphPage::showHint()
{
    const QString text = hintAt(m_hintPos);
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(m_plot->mapToGlobal(m_hintPos), text, m_plot, QRect(), HintShowMs);
}

// Deletes the series and forgets the pointers to them; m_graph stays, and hintAt() then finds no
// graph and returns nothing.
void DataGraphPage::detach()
{
    m_plot->clearGraphs();
    m_series.clear();
    m_level.fill(nullptr);
    m_discharge.fill(nullptr);
}

void DataGraphPage::renderTo(QPrinter *printer)
{
    renderPlot(m_plot, printer);
}

void DataGraphPage::renderOn(QPaintDevice *device, const QRectF &page)
{
    renderPlotOn(m_plot, device, page);
}

void DataGraphPage::onPrint()
{
    previewPlot(m_plot, QStringLiteral("Graf podataka"), this);
}

data::Result DataGraphPage::saveTo(const QString &path)
{
    return savePlot(m_plot, path, QStringLiteral("Graf podataka"));
}

void DataGraphPage::onSave()
{
    const QString path = askPlotFile(this);
    // An empty path means that no file was chosen, and no signal is sent.
    if (path.isEmpty())
        return;
    const data::Result result = saveTo(path);
    // The message goes out in both cases, followed by either saved or saveFailed.
    emit message(result.ok() ? QStringLiteral("Graf spremljen u ") + path : result.text());
    if (result.ok())
        emit saved(QStringLiteral("Spremi graf"), path);
    else
        emit saveFailed(QStringLiteral("Spremi graf"), path, result.text());
}

} // namespace zuva::datatable
