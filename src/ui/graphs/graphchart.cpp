/*
 * Draws time series on up to MaxAxes stacked plots that share one time range, with a common
 * legend, zooming by mouse and a hint for the point under the pointer. Series are addressed by
 * position, and m_series and m_axisOf run in parallel: the graph and the axis it was made on.
 * setAxes() sets units and decimals and, through layoutRects(), how many plots are stacked.
 * Changing data, ranges or marks does not redraw; the caller finishes with replot(), and just
 * before each redraw thinMarks() adapts the number of markers to the zoom.
 */
#include "ui/graphs/graphchart.h"

#include "core/presentation/smallgraph.h"
#include "ui/datatable/graphtickers.h"
#include "ui/datatable/stackedrects.h"

#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <cmath>

namespace zuva::graphs {

namespace {

constexpr int HintDelayMs = 300;
constexpr int HintShowMs = 8000;
constexpr double HintRadiusPx = 6;
// Every point gets its marker while the visible points are at least this far apart; closer, the
// markers would merge into a band (and drawing tens of thousands of them makes every replot
// slow), so only every n-th is drawn, about this far apart, enough to tell the series apart.
constexpr double AllMarksSpacingPx = 4;
constexpr double SparseMarksSpacingPx = 16;

// A triangle one unit wide and high, centred on the point. For left, d is -1, so the tip lies at x
// = -0.5 and the base at +0.5.
QPainterPath sideTriangle(bool left)
{
    QPainterPath p;
    const double d = left ? -1 : 1;
    p.moveTo(d * 0.5, 0);
    p.lineTo(-d * 0.5, -0.5);
    p.lineTo(-d * 0.5, 0.5);
    p.closeSubpath();
    return p;
}

QCPScatterStyle scatterOf(const SeriesStyle &s)
{
    const QColor c = QColor::fromRgb(QRgb(s.colour));
    // An odd width, such as 7 pixels for size 3, leaves a middle pixel on the data point.
    const double px = 2.0 * s.size + 1;
    switch (s.marker) {
    case Marker::Circle: return QCPScatterStyle(QCPScatterStyle::ssCircle, c, c, px);
    case Marker::Square: return QCPScatterStyle(QCPScatterStyle::ssSquare, c, c, px);
    case Marker::Diamond: return QCPScatterStyle(QCPScatterStyle::ssDiamond, c, c, px);
    case Marker::Triangle: return QCPScatterStyle(QCPScatterStyle::ssTriangle, c, c, px);
    case Marker::TriangleDown: return QCPScatterStyle(QCPScatterStyle::ssTriangleInverted, c, c, px);
    case Marker::TriangleLeft: return QCPScatterStyle(sideTriangle(true), QPen(c), QBrush(c), px);
    case Marker::TriangleRight: return QCPScatterStyle(sideTriangle(false), QPen(c), QBrush(c), px);
    case Marker::Star: return QCPScatterStyle(QCPScatterStyle::ssStar, c, c, px);
    }
    // Reached by a marker value outside the enum; it gets a circle.
    return QCPScatterStyle(QCPScatterStyle::ssCircle, c, c, px);
}

// QCustomPlot's time axis counts in seconds, so 1500 ms becomes 1.5. hintAt() turns keys back into
// milliseconds.
double seconds(qint64 wallMs)
{
    return double(wallMs) / 1000.0;
}

} // namespace

GraphChart::GraphChart(QWidget *parent)
    : QWidget(parent)
    , m_plot(new QCustomPlot(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);

    m_plot->setNoAntialiasingOnDrag(true);
    m_plot->setInteractions(QCP::iRangeZoom | QCP::iSelectLegend);
    // In custom mode the plot draws the drag rectangle but does not zoom by itself; the handler of
    // accepted below does that.
    m_plot->setSelectionRectMode(QCP::srmCustom);
    m_margins = new QCPMarginGroup(m_plot);
    // The first rect is the one QCustomPlot creates by default; the others are added beside it.
    m_rects[0] = m_plot->axisRect();
    for (int a = 1; a < MaxAxes; ++a)
        m_rects[size_t(a)] = new QCPAxisRect(m_plot);
    for (QCPAxisRect *r : m_rects) {
        // The wheel zooms time only; values are zoomed with the drag rectangle.
        r->setRangeZoom(Qt::Horizontal);
        // One margin group gives the stacked plots equal left and right margins, so the same
        // moment lies at the same x in them, whatever the width of the value labels.
        r->setMarginGroup(QCP::msLeft | QCP::msRight, m_margins);
        r->setMinimumSize(10, 10);
        QCPAxis *x = r->axis(QCPAxis::atBottom);
        auto time = QSharedPointer<datatable::TimeTicker>::create();
        time->setTickCount(8);
        x->setTicker(time);
        x->grid()->setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
        QCPAxis *y = r->axis(QCPAxis::atLeft);
        y->setTicker(QSharedPointer<datatable::MinStepTicker>::create());
        y->setNumberFormat(QStringLiteral("f"));
        y->setNumberPrecision(0);
        y->grid()->setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
        // Zooming or setting the time on any of the plots runs syncTimeRange(), which passes the
        // range on to the others.
        connect(x, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, &GraphChart::syncTimeRange);
    }
    m_title = new QCPTextElement(m_plot, QString(), QFont(font().family(), 12, QFont::Bold));
    m_legendRow = new QCPLayoutGrid;
    // The legend is taken out of the first plot's inset so that it can stand in a row of its own
    // below the plots.
    m_rects[0]->insetLayout()->take(m_plot->legend);
    m_legendRow->addElement(0, 0, m_plot->legend);
    m_legendRow->setMargins(QMargins(6, 0, 6, 4));
    m_plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    // Entries fill a row up to four and then wrap: six series give rows of four and two.
    m_plot->legend->setWrap(4);
    m_plot->legend->setBorderPen(Qt::NoPen);
    m_plot->legend->setSelectableParts(QCPLegend::spNone);
    m_plot->legend->setVisible(true);
    layoutRects(1);

    // A click on a legend entry switches its series on or off.
    connect(m_plot, &QCustomPlot::legendClick, this, [this](QCPLegend *, QCPAbstractLegendItem *item, QMouseEvent *) {
        auto *entry = qobject_cast<QCPPlottableLegendItem *>(item);
        if (!entry)
            return;
        QCPAbstractPlottable *p = entry->plottable();
        // The entry stays in the legend, greyed, so that another click can bring the series back.
        // Hidden series are also passed over by thinMarks() and hintAt().
        p->setVisible(!p->visible());
        entry->setTextColor(p->visible() ? Qt::black : Qt::gray);
        m_plot->replot();
    });
    connect(m_plot->selectionRect(), &QCPSelectionRect::accepted, this, [this](const QRect &rect, QMouseEvent *) {
        for (QCPAxisRect *r : m_rects) {
            // The plot that holds the rectangle's centre is the one zoomed. Its value axis changes
            // alone, while its new time range spreads to the others through rangeChanged.
            if (!r->visible() || !r->rect().contains(rect.center()))
                continue;
            QCPAxis *x = r->axis(QCPAxis::atBottom);
            QCPAxis *y = r->axis(QCPAxis::atLeft);
            x->setRange(x->pixelToCoord(rect.left()), x->pixelToCoord(rect.right()));
            // Pixel rows count downwards, so the rectangle's bottom edge is given as the lower
            // value.
            y->setRange(y->pixelToCoord(rect.bottom()), y->pixelToCoord(rect.top()));
        }
        m_plot->replot();
    });
    // undoZoom() just emits zoomUndone(); restoring the ranges is up to the listener.
    connect(m_plot, &QCustomPlot::mouseDoubleClick, this, [this] { undoZoom(); });
    // How many points are visible depends on the range and the width, either of which may have
    // changed since the last redraw.
    connect(m_plot, &QCustomPlot::beforeReplot, this, &GraphChart::thinMarks);
    m_hintTimer.setSingleShot(true);
    m_hintTimer.setInterval(HintDelayMs);
    connect(&m_hintTimer, &QTimer::timeout, this, &GraphChart::showHint);
    // Without tracking, moves arrive only while a button is held. Each move restarts the
    // single-shot timer, so the hint waits until the pointer has rested for HintDelayMs.
    m_plot->setMouseTracking(true);
    connect(m_plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent *e) {
        m_hintPos = e->pos();
        m_hintTimer.start();
    });
}

// Null for a position out of range and for one that was skipped or not set yet.
QCPGraph *GraphChart::series(int position) const
{
    return position >= 0 && size_t(position) < m_series.size() ? m_series[size_t(position)] : nullptr;
}

// Creates or refills the graph at a position; positions may be set in any order, and gaps hold
// null. The points must be in ascending time order. A position or axis out of range is ignored.
void GraphChart::setSeries(int position, const QString &title, int axis, const std::vector<GraphPoint> &points)
{
    if (position < 0 || position >= MaxSeries || axis < 0 || axis >= MaxAxes)
        return;
    if (size_t(position) >= m_series.size()) {
        m_series.resize(size_t(position) + 1, nullptr);
        m_axisOf.resize(size_t(position) + 1, -1);
    }
    // A reference into the vector, so assignments to g below are stored; it must be taken after
    // the resize, which may move the elements.
    QCPGraph *&g = m_series[size_t(position)];
    // A graph keeps the axes it was made on: another axis needs a new one.
    if (g && m_axisOf[size_t(position)] != axis) {
        // removeGraph() deletes the graph, so the stored pointer has to be cleared at once.
        m_plot->removeGraph(g);
        g = nullptr;
    }
    QCPAxisRect *r = m_rects[size_t(axis)];
    if (!g)
        g = m_plot->addGraph(r->axis(QCPAxis::atBottom), r->axis(QCPAxis::atLeft));
    m_axisOf[size_t(position)] = axis;
    const SeriesStyle style = seriesStyle(position);
    g->setPen(QPen(QColor::fromRgb(QRgb(style.colour)), 1));
    g->setScatterStyle(m_marks ? scatterOf(style) : QCPScatterStyle());
    g->setName(title);
    // Undoes what clearAll() or a click in the legend may have left behind: hidden, out of the
    // legend, or grey.
    g->setVisible(true);
    g->addToLegend();
    if (auto *item = m_plot->legend->itemWithPlottable(g))
        item->setTextColor(Qt::black);
    QVector<QCPGraphData> data;
    data.reserve(qsizetype(points.size()));
    for (const GraphPoint &p : points)
        data.append(QCPGraphData(seconds(p.wallMs), p.value));
    // true says the data is already sorted, so it is not sorted here. The binary searches in
    // thinMarks() and hintAt() rely on that order.
    g->data()->set(data, true);
}

// Empties and hides the graphs but keeps the objects, so setSeries() can reuse them when the axis
// is the same.
void GraphChart::clearAll()
{
    for (QCPGraph *g : m_series) {
        if (!g)
            continue;
        g->data()->clear();
        g->setVisible(false);
        g->setName(QString());
        g->removeFromLegend();
    }
    for (size_t i = 0; i < m_series.size(); ++i)
        if (m_series[i])
            m_series[i]->setObjectName(QStringLiteral("S") + QString::number(i));
    setAxes({}, {});
}

void GraphChart::setAxes(const std::array<QString, MaxAxes> &titles, const std::array<int, MaxAxes> &decimals)
{
    m_units = titles;
    for (int a = 0; a < MaxAxes; ++a) {
        QCPAxis *y = m_rects[size_t(a)]->axis(QCPAxis::atLeft);
        y->setLabel(titles[size_t(a)]);
        y->setNumberPrecision(qBound(0, decimals[size_t(a)], 6));
        // Ties the tick step to the decimals shown: 2 decimals allow steps down to 0.01. Finer
        // steps would repeat the same label on neighbouring ticks.
        if (auto t = y->ticker().dynamicCast<datatable::MinStepTicker>())
            t->setMinimumStep(std::pow(10.0, -qBound(0, decimals[size_t(a)], 6)));
    }
    layoutRects(axesInUse(titles));
}

// Rebuilds the single column of rows: title if shown, the plots in use, then the legend. The
// elements are first taken out, which leaves them owned by the plot, and simplify() drops the
// emptied rows so that numbering can start at 0.
void GraphChart::layoutRects(int axes)
{
    m_axes = qBound(1, axes, MaxAxes);
    QCPLayoutGrid *layout = m_plot->plotLayout();
    for (QCPLayoutElement *e :
         std::initializer_list<QCPLayoutElement *>{m_title, m_legendRow, m_rects[0], m_rects[1], m_rects[2]})
        if (e->layout() == layout)
            layout->take(e);
    layout->simplify();
    int row = 0;
    m_title->setVisible(m_titleShown);
    if (m_titleShown) {
        layout->addElement(row, 0, m_title);
        // A stretch factor must be above zero; one this small keeps the row near its minimum
        // height and leaves the space to the plots, whose factors are their percentages.
        layout->setRowStretchFactor(row++, 0.001);
    }
    const std::vector<AxisSpan> spans = axisSpans(m_axes);
    for (int a = 0; a < MaxAxes; ++a) {
        QCPAxisRect *r = m_rects[size_t(a)];
        const bool visible = a < m_axes;
        datatable::showStackedRect(r, visible);
        if (!visible)
            continue;
        // The plots share one time range, so labels under the lowest one serve the whole stack.
        r->axis(QCPAxis::atBottom)->setTickLabels(a == m_axes - 1);
        layout->addElement(row, 0, r);
        layout->setRowStretchFactor(row++, spans[size_t(a)].endPercent - spans[size_t(a)].startPercent);
    }
    layout->addElement(row, 0, m_legendRow);
    layout->setRowStretchFactor(row, 0.001);
}

// Sets an axis's value range in one of three ways: fitted to the data, given, or left as it is
// when neither flag is set. The direction is set in each case. An automatic range is fitted at the
// time of the call, so the series must be filled first.
void GraphChart::applyAxisRange(int axis, const AxisRange &range, bool inverted)
{
    if (axis < 0 || axis >= MaxAxes)
        return;
    QCPAxis *y = m_rects[size_t(axis)]->axis(QCPAxis::atLeft);
    if (range.automatic) {
        y->rescale(true);
        const QCPRange r = y->range();
        // Five percent is added at both ends, so that extreme points do not sit on the frame: 10
        // to 30 becomes 9 to 31. A range of no size gets 1 on either side.
        const double pad = r.size() > 0 ? r.size() * 0.05 : 1;
        y->setRange(r.lower - pad, r.upper + pad);
    } else if (range.change) {
        y->setRange(range.lower, range.upper);
    }
    y->setRangeReversed(inverted);
}

// Turns the axis's percentage span of the stack into centimetres on screen, using the summed
// height of the visible plots and the screen's dpi.
double GraphChart::axisLengthCm(int axis) const
{
    const std::vector<AxisSpan> spans = axisSpans(m_axes);
    const AxisSpan span = axis < int(spans.size()) ? spans[size_t(axis)] : AxisSpan{};
    const QScreen *s = screen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96;
    double height = 0;
    for (const QCPAxisRect *r : m_rects)
        if (r->visible())
            height += r->outerRect().height();
    // The plots have no height until they have been laid out; the widget's height less 80 pixels
    // stands in, at least 100.
    if (height <= 0)
        height = std::max(100, m_plot->height() - 80);
    return presentation::axisLengthCm(span.startPercent, span.endPercent, height, dpi);
}

void GraphChart::setPointMarks(bool marks)
{
    // Remembered as well as applied, so that graphs made later by setSeries() follow the same
    // setting.
    m_marks = marks;
    for (size_t i = 0; i < m_series.size(); ++i)
        if (m_series[i])
            m_series[i]->setScatterStyle(marks ? scatterOf(seriesStyle(int(i))) : QCPScatterStyle());
}

void GraphChart::setTitle(const QString &title, bool shown)
{
    m_title->setText(title);
    // A new text alone needs no new layout; rows are rebuilt only when the title appears or
    // disappears.
    if (shown != m_titleShown) {
        m_titleShown = shown;
        layoutRects(m_axes);
    }
}

void GraphChart::setTimeRange(qint64 beginWallMs, qint64 endWallMs)
{
    // Setting the first plot is enough, since its rangeChanged signal carries the range to the
    // others.
    m_rects[0]->axis(QCPAxis::atBottom)->setRange(seconds(beginWallMs), seconds(endWallMs));
}

void GraphChart::replot()
{
    m_plot->replot();
}

void GraphChart::thinMarks()
{
    for (QCPGraph *g : m_series) {
        if (!g || !g->visible())
            continue;
        const QCPAxis *x = g->keyAxis();
        const double width = x->axisRect()->width() > 0 ? x->axisRect()->width() : m_plot->width();
        // The difference of the two iterators is the number of points in the time range, and may
        // include a neighbour just outside at either end.
        const auto visible = double(g->data()->findEnd(x->range().upper) - g->data()->findBegin(x->range().lower));
        int skip = 0;
        // On 800 pixels, 200 points are 4 apart and keep their markers. 10000 points give
        // ceil(10000 * 16 / 800) - 1 = 199 skipped after each one drawn, about 50 markers 16
        // pixels apart.
        if (width > 0 && visible * AllMarksSpacingPx > width)
            skip = int(std::ceil(visible * SparseMarksSpacingPx / width)) - 1;
        g->setScatterSkip(skip);
    }
}

void GraphChart::syncTimeRange(const QCPRange &range)
{
    // Changing another plot's range fires rangeChanged into this slot again; m_syncing is shared
    // by those nested calls.
    datatable::syncStackedTimeRange(m_rects, range, m_syncing);
}

void GraphChart::undoZoom()
{
    emit zoomUndone();
}

QString GraphChart::hintAt(const QPoint &pos) const
{
    // Distances are compared squared, which spares the root: the limit is 6 * 6 = 36. As best
    // shrinks with each hit, the nearest point wins, and at equal distance the earlier series.
    double best = HintRadiusPx * HintRadiusPx;
    const QCPGraph *bestGraph = nullptr;
    QCPGraphData bestPoint;
    for (size_t i = 0; i < m_series.size(); ++i) {
        const QCPGraph *g = m_series[i];
        if (!g || !g->visible() || g->data()->isEmpty() || !g->keyAxis()->axisRect()->rect().contains(pos))
            continue;
        const double key = g->keyAxis()->pixelToCoord(pos.x());
        // findBegin() returns the point just before the key where there is one, so two steps look
        // at the neighbours on both sides of the pointer.
        auto it = g->data()->findBegin(key);
        for (int step = 0; step < 2 && it != g->data()->constEnd(); ++step, ++it) {
            const double dx = g->keyAxis()->coordToPixel(it->key) - pos.x();
            const double dy = g->valueAxis()->coordToPixel(it->value) - pos.y();
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                bestGraph = g;
                bestPoint = *it;
            }
        }
    }
    if (!bestGraph)
        return {};
    // bestGraph was taken from m_series, so the search finds it, and its index gives the axis
    // whose unit belongs in the hint.
    const int axis = m_axisOf[size_t(std::find(m_series.begin(), m_series.end(), bestGraph) - m_series.begin())];
    // Rounding removes the small error of seconds held as a double. UTC shows the wall-clock time
    // as it was stored, with no shift by the local time zone.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(bestPoint.key * 1000.0)), Qt::UTC);
    return chartPointHint(bestGraph->name(), time, bestPoint.value, m_units[size_t(axis)]);
}

void GraphChart::showHint()
{
    const QString text = hintAt(m_hintPos);
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // The remembered position is relative to the plot widget, while tooltips are placed in screen
    // coordinates.
    QToolTip::showText(m_plot->mapToGlobal(m_hintPos), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                       m_plot, QRect(), HintShowMs);
}

} // namespace zuva::graphs
