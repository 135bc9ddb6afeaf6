/*
 * Turns the rows of one channel into time and value points and draws them as a line with an
 * optional fixed scale. plot() converts the rows and passes them to plotValues(), which sets the
 * axes, lets applyScale() try a fixed window and otherwise fits the value axis to the data. The
 * last Series is kept because hintAt() needs its station name and hint data after the drawing is
 * done. Mouse and resize events of the plot arrive through an event filter, which shows hints,
 * reports double clicks and keeps the scale label in its corner.
 */
#include "ui/presentation/smallgraphview.h"

#include "core/data/memtable.h"
#include "ui/presentation/patternticker.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace zuva::presentation {

namespace {

const QColor Navy(0, 0, 128);

// QCustomPlot's date axis counts in seconds since the epoch: 1500 ms becomes key 1.5.
double keyOfMsecs(qint64 msecs)
{
    return double(msecs) / 1000.0;
}

// Inverse of keyOfMsecs(): key 1.5 gives 1500 ms. Rounding instead of truncating keeps a
// floating-point error from losing a millisecond, and UTC matches the axis labels.
QDateTime timeOfKey(double key)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(key * 1000.0)), Qt::UTC);
}

} // namespace

SmallGraphView::SmallGraphView(QWidget *parent)
    : QWidget(parent)
    , m_plot(new QCustomPlot(this))
    , m_graph(nullptr)
    , m_scaleLabel(new QLabel(QStringLiteral("1:10000"), m_plot))
    , m_ticker(new PatternTicker)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);
    m_plot->setObjectName(QStringLiteral("smallGraphPlot"));
    m_plot->setMinimumHeight(120);

    m_graph = m_plot->addGraph();
    m_graph->setPen(QPen(Navy, 1));
    m_graph->setLineStyle(QCPGraph::lsLine);
    m_graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, Navy, Navy, 4));
    m_graph->setAdaptiveSampling(true);
    m_plot->legend->setVisible(false);

    auto dateTicker = QSharedPointer<QCPAxisTickerDateTime>::create();
    dateTicker->setDateTimeSpec(Qt::UTC);
    dateTicker->setDateTimeFormat(QStringLiteral("dd.MM.yy"));
    dateTicker->setTickCount(5);
    m_plot->xAxis->setTicker(dateTicker);
    // The axis shares this ticker with m_ticker, so a later setPattern() changes the labels at the
    // next replot.
    m_plot->yAxis->setTicker(m_ticker);

    m_scaleLabel->setObjectName(QStringLiteral("smallGraphScaleLabel"));
    m_scaleLabel->setStyleSheet(QStringLiteral("QLabel { background: white; color: navy; padding: 1px 4px; }"));
    m_scaleLabel->hide();

    // Without tracking, mouse moves arrive only while a button is held and the hints would not
    // follow the pointer.
    m_plot->setMouseTracking(true);
    m_plot->installEventFilter(this);
}

SmallGraphView::~SmallGraphView() = default;

void SmallGraphView::clear(const QString &stationName)
{
    m_graph->data()->clear();
    m_series = Series{};
    // The name survives the clearing so that hintAt() can still answer with it on an empty graph.
    m_series.hint.stationName = stationName;
    m_ticker->setPattern(SmallGraphInitialFormat);
    m_plot->yAxis->setLabel(QString());
    m_scaleLabel->hide();
    m_fixed = false;
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

int SmallGraphView::plot(const data::MemTable &rows, const Series &series,
                         const std::optional<SmallGraphScaleInput> &scale)
{
    // The time and pravi_podatak columns are required; without them no point is made, but the axes
    // are still set up. The other two columns are optional, and a missing or null cell leaves its
    // SeriesRow field untouched.
    const int cTime = rows.fieldIndex(u"termin");
    const int cValue = rows.fieldIndex(u"pravi_podatak");
    const int cRaw = rows.fieldIndex(u"podatak");
    const int cDischarge = rows.fieldIndex(u"PROTOK");
    QVector<double> keys;
    QVector<double> values;
    if (cTime >= 0 && cValue >= 0) {
        const int n = rows.rowCount();
        keys.reserve(n);
        values.reserve(n);
        for (int r = 0; r < n; ++r) {
            if (rows.isNull(r, cTime))
                continue;
            SeriesRow row;
            if (cRaw >= 0 && !rows.isNull(r, cRaw))
                row.podatak = rows.real(r, cRaw);
            if (!rows.isNull(r, cValue))
                row.praviPodatak = rows.real(r, cValue);
            if (cDischarge >= 0 && !rows.isNull(r, cDischarge))
                row.protok = rows.real(r, cDischarge);
            const auto v = convertSeriesValue(series.kind, row, series.props);
            // The comparison is negated so that NaN is dropped too, along with values at or below
            // the bound. Skipped rows leave no gap: the line joins the points on either side.
            if (!v || !(*v > SmallGraphPlotBound))
                continue;
            keys.append(keyOfMsecs(rows.wallMsecs(r, cTime)));
            values.append(*v);
        }
    }
    return plotValues(keys, values, series, scale);
}

int SmallGraphView::plotValues(const QVector<double> &keys, const QVector<double> &values, const Series &series,
                               const std::optional<SmallGraphScaleInput> &scale)
{
    m_series = series;
    // Label and flag are reset before applyScale(), which returns early when no fixed scale
    // applies and would otherwise leave the previous load's state.
    m_scaleLabel->hide();
    m_fixed = false;
    m_ticker->setPattern(series.axisFormat);
    m_plot->yAxis->setLabel(smallGraphUnit(series.hint).trimmed());
    // The flag spares QCustomPlot a sort when the keys are in order; otherwise it sorts the points
    // itself.
    const bool sorted = std::is_sorted(keys.cbegin(), keys.cend());
    m_graph->setData(keys, values, sorted);

    // With a valid period the axis covers all of it, even where data is absent. Otherwise it
    // shrinks to the points.
    if (series.begin.isValid() && series.end.isValid())
        m_plot->xAxis->setRange(keyOfMsecs(series.begin.toMSecsSinceEpoch()), keyOfMsecs(series.end.toMSecsSinceEpoch()));
    else
        m_graph->rescaleKeyAxis();

    std::optional<double> smallest;
    if (!values.isEmpty())
        smallest = *std::min_element(values.cbegin(), values.cend());
    applyScale(scale, smallest);
    if (!m_fixed) {
        if (values.isEmpty()) {
            m_plot->yAxis->setRange(0, 1);
        } else {
            bool found = false;
            QCPRange r = m_graph->getValueRange(found);
            // A flat line has no height to scale, so it gets one unit on each side. A single value
            // 5 gives 4 to 6, and the 5 percent margin widens that to 3.9 to 6.1.
            if (r.size() == 0)
                r = QCPRange(r.lower - 1, r.upper + 1);
            const double margin = r.size() * 0.05;
            m_plot->yAxis->setRange(r.lower - margin, r.upper + margin);
        }
    }
    m_plot->replot();
    return int(keys.size());
}

void SmallGraphView::applyScale(const std::optional<SmallGraphScaleInput> &scale, std::optional<double> smallest)
{
    if (!scale)
        return;
    SmallGraphScaleInput in = *scale;
    // The caller's settings are completed with what only the view knows: the smallest plotted
    // value, the full axis span and the drawing height in pixels with the screen's resolution. The
    // smallest value stays unset when there are no points.
    in.smallestValue = smallest;
    in.axisStartPercent = 0;
    in.axisEndPercent = 100;
    in.chartHeightPixels = m_plot->axisRect()->height();
    in.pixelsPerInch = logicalDpiY();
    const SmallGraphScale s = smallGraphScale(in);
    if (!s.fixed)
        return;
    m_fixed = true;
    m_plot->yAxis->setRange(s.minimum, s.maximum);
    m_scaleLabel->setText(s.label);
    m_scaleLabel->adjustSize();
    m_scaleLabel->move(m_plot->width() - m_scaleLabel->width() - 8, 4);
    m_scaleLabel->show();
}

int SmallGraphView::pointCount() const
{
    return m_graph->data()->size();
}

QString SmallGraphView::axisFormat() const
{
    return m_ticker->pattern();
}

QString SmallGraphView::scaleLabelText() const
{
    return m_scaleLabel->text();
}

bool SmallGraphView::scaleLabelVisible() const
{
    // isVisibleTo() ignores whether the view itself is on screen, so the answer also holds on a
    // hidden tab.
    return m_scaleLabel->isVisibleTo(this);
}

QString SmallGraphView::hintAt(const QPoint &pos) const
{
    const QString name = m_series.hint.stationName;
    const auto data = m_graph->data();
    if (data->isEmpty())
        return name;
    const double key = m_plot->xAxis->pixelToCoord(pos.x());
    // The search starts one point before the mouse key and looks at three points. With keys 10,
    // 20, 30, 40 and the mouse at 24, it compares 20, 30 and 40.
    auto it = data->findBegin(key, true);
    double best = 1e300;
    auto bestIt = data->constEnd();
    for (int step = 0; step < 3 && it != data->constEnd(); ++step, ++it) {
        const double dx = m_plot->xAxis->coordToPixel(it->key) - pos.x();
        const double dy = m_plot->yAxis->coordToPixel(it->value) - pos.y();
        const double d = std::hypot(dx, dy);
        if (d < best) {
            best = d;
            bestIt = it;
        }
    }
    // Only a point within 6 pixels counts: offsets of 3 and 4 give a distance of 5 and its hint,
    // while 5 and 5 give about 7.1 and just the station name.
    if (bestIt == data->constEnd() || best > 6.0)
        return name;
    return smallGraphPointHint(m_series.hint, timeOfKey(bestIt->key), bestIt->value);
}

bool SmallGraphView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_plot) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            const QPoint p = me->position().toPoint();
            // An empty hint hides a tooltip that is still showing.
            QToolTip::showText(me->globalPosition().toPoint(), hintAt(p), m_plot);
            break;
        }
        case QEvent::MouseButtonDblClick:
            emit doubleClicked();
            // Returning true keeps the double click from the plot, while the other events go on to
            // it.
            return true;
        case QEvent::Resize:
            if (m_scaleLabel->isVisible())
                m_scaleLabel->move(m_plot->width() - m_scaleLabel->width() - 8, 4);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zuva::presentation
