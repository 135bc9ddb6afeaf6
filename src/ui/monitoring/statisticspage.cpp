/*
 * Runs a statistics query into one dataset and shows its rows twice, in a grid through a title
 * proxy and as grouped or stacked bars. Both query modes set the title, build their SQL and meet
 * in load, which clears the old result, fills the rows and then has the chart built from them. The
 * bars are held as raw pointers owned by the plot, so the list must be emptied whenever the
 * plottables are. The mode of the loaded result is kept apart from the check box, and the chart,
 * the header clicks and the tips go by that stored mode.
 */
#include "ui/monitoring/statisticspage.h"

#include "core/app/textformats.h"
#include "core/data/memtablemodel.h"
#include "core/data/zuvadm.h"
#include "core/monitoring/logqueries.h"
#include "core/monitoring/statistics.h"
#include "ui/app/busycursor.h"
#include "ui/monitoring/titledmodel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <cmath>

namespace zuva::monitoring {

namespace {

// One colour per count series, the data counts in blues and greens, the SMS/GPRS counts warm.
const QColor seriesColours[StatisticsCountColumns] = {
    QColor(31, 119, 180), QColor(120, 170, 220), QColor(44, 160, 44), QColor(150, 210, 140), QColor(214, 39, 40),
    QColor(255, 127, 14), QColor(148, 103, 189), QColor(140, 86, 75), QColor(227, 119, 194), QColor(23, 190, 207),
};

// Midnight UTC in seconds, so neighbouring days lie exactly 86400 apart with no daylight saving
// shift. The ticker in buildChart must use UTC as well, or the labels could show another day.
double dateKey(const QDate &d)
{
    return QCPAxisTickerDateTime::dateTimeToKey(QDateTime(d, QTime(0, 0), Qt::UTC));
}

} // namespace

StatisticsPage::StatisticsPage(data::TZUVA_DM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    buildUi();
}

StatisticsPage::~StatisticsPage()
{
    // Closing the window detaches the chart and the grid from the statistics rows.
    m_chart->clearPlottables();
    m_rows.close();
}

void StatisticsPage::buildUi()
{
    m_allBox = new QCheckBox(QStringLiteral("Statistika svih stanica za datum"), this);
    m_allBox->setObjectName(QStringLiteral("cbSveStanice"));
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("datumStatistike"));
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    m_connectionsOnly = new QCheckBox(QStringLiteral("Pokaži samo statistiku povezivanja"), this);
    m_connectionsOnly->setObjectName(QStringLiteral("cbSamoPovezivanje"));
    m_stacked = new QCheckBox(QStringLiteral("3D prikaz"), this);
    m_stacked->setObjectName(QStringLiteral("cb3D"));
    m_stacked->setToolTip(QStringLiteral("Stupci jedan na drugom, po osima"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_allBox);
    top->addWidget(m_date);
    top->addSpacing(24);
    top->addWidget(m_connectionsOnly);
    top->addWidget(m_stacked);
    top->addStretch(1);

    m_model = new data::MemTableModel(&m_rows, this);
    m_titled = new TitledModel(this);
    m_titled->setSourceModel(m_model);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gridStatistika"));
    m_grid->setModel(m_titled);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);

    m_chart = new QCustomPlot(this);
    m_chart->setObjectName(QStringLiteral("grafStatistike"));
    m_chart->setMinimumHeight(220);
    // The new row 0 takes the title and pushes the axis rectangle to row 1, which leaves row 2 for
    // the legend. buildChart looks the title up again at cell (0, 0).
    m_chart->plotLayout()->insertRow(0);
    m_chart->plotLayout()->addElement(0, 0, new QCPTextElement(m_chart, QString(), QFont(font().family(), 10, QFont::Bold)));
    m_chart->yAxis->setLabel(leftAxisTitle());
    m_chart->yAxis2->setLabel(rightAxisTitle());
    m_chart->yAxis2->setVisible(true);
    // The legend below the axes, in two rows, so that it never covers a bar.
    m_chart->legend->setVisible(true);
    m_chart->legend->setFont(QFont(font().family(), 8));
    m_chart->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    // With columns filled first, the sixth entry starts the second row.
    m_chart->legend->setWrap(5);
    // Adding the legend here also takes it out of the axis rectangle's inset layout, where
    // QCustomPlot puts it by default.
    m_chart->plotLayout()->addElement(2, 0, m_chart->legend);
    // A tiny stretch factor keeps the legend row near its minimum height and gives the spare space
    // to the axes.
    m_chart->plotLayout()->setRowStretchFactor(2, 0.001);
    m_chart->setMouseTracking(true);
    // Side by side at each key; a stack counts as one.
    m_group = new QCPBarsGroup(m_chart);
    m_group->setSpacingType(QCPBarsGroup::stAbsolute);
    m_group->setSpacing(0);
    m_chart->installEventFilter(this);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_grid);
    split->addWidget(m_chart);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);

    connect(m_allBox, &QCheckBox::toggled, this, [this] { run(); });
    // The date matters only to the all-stations query, so changing it while the box is unticked
    // starts nothing.
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (m_allBox->isChecked())
            runAllStations();
    });
    connect(m_connectionsOnly, &QCheckBox::toggled, this, [this] { applySeriesVisibility(); });
    connect(m_stacked, &QCheckBox::toggled, this, [this] { applyStacking(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &StatisticsPage::onHeaderClicked);
}

bool StatisticsPage::allStations() const
{
    return m_allBox->isChecked();
}

void StatisticsPage::setWindowDate(const QDate &day)
{
    // Without the blocker dateChanged would start a query whenever the box is ticked.
    const QSignalBlocker block(m_date);
    m_date->setDate(day);
}

QDate StatisticsPage::windowDate() const
{
    return m_date->date();
}

void StatisticsPage::run()
{
    if (m_allBox->isChecked()) {
        // Coming in through run starts again with the default order. A header click or a new date
        // calls runAllStations directly and so keeps the chosen column.
        m_orderColumn = QStringLiteral("SIFRA");
        runAllStations();
    } else {
        runStation();
    }
}

// Leaves m_title alone, because load calls this after the title of the next result has been set.
void StatisticsPage::clear()
{
    m_group->clear();
    m_chart->clearPlottables();
    // clearPlottables has just deleted these bars; the list must not keep the pointers, since the
    // mouse filter and the series methods walk it.
    m_bars.clear();
    m_rows.close();
    m_statement.clear();
    m_chart->replot();
}

void StatisticsPage::runStation()
{
    const MonitoredStation s = monitoredStation(m_dm.Stanice);
    m_title = stationStatisticsTitle(s.code, s.fullName);
    m_connectionsOnly->hide();
    // Without a source for the period the last 30 days up to today are used.
    const QDate from = m_sources.fromDate ? m_sources.fromDate() : QDate::currentDate().addDays(-30);
    const QDate to = m_sources.toDate ? m_sources.toDate() : QDate::currentDate();
    load(stationStatisticsStatement(from, to, s.code), false);
}

void StatisticsPage::runAllStations()
{
    m_title = allStationsStatisticsTitle(m_date->date());
    m_connectionsOnly->show();
    // A missing source counts as nobody logged in, and load then stops before the query.
    const int user = m_sources.userCode ? m_sources.userCode() : -1;
    load(allStationsStatisticsStatement(m_date->date(), user, m_orderColumn), true);
}

void StatisticsPage::load(const QString &sql, bool all)
{
    clear();
    // Sent before the login check, so the title changes even when no query follows and the
    // statement stays empty.
    emit titleChanged(m_title);
    if (!m_sources.userCode || m_sources.userCode() < 0)
        return;
    m_statement = sql;
    m_shownAll = all;
    {
        app::BusyCursor busy;
        // A failing query leaves the grid and the chart empty, without a message.
        if (!m_dm.OpenQuery(m_rows, sql))
            m_rows.close();
    }
    // Set after the query, because setTitles announces a header change only for the columns the
    // model has at that moment.
    m_titled->setTitles(all ? allStationsStatisticsTitles() : stationStatisticsTitles());
    // Runs in both modes: for a single station it shows again the columns that an all-stations
    // result had hidden.
    for (int c = 0; c < m_titled->columnCount(); ++c)
        m_grid->setColumnHidden(c, all && allStationsHiddenColumns().contains(c));
    m_grid->resizeColumnsToContents();
    buildChart();
}

void StatisticsPage::buildChart()
{
    auto *titleElement = qobject_cast<QCPTextElement *>(m_chart->plotLayout()->element(0, 0));
    if (titleElement)
        titleElement->setText(m_title);
    const data::MemTable &t = m_rows.table();
    const int first = firstCountColumn(t);
    const int keyColumn = t.fieldIndex(m_shownAll ? u"IDX" : u"DATUM");
    // A result without the key column or the full run of count columns, such as after a failed
    // query, gets a title but no bars.
    if (first < 0 || keyColumn < 0 || first + StatisticsCountColumns > t.columnCount()) {
        m_chart->replot();
        return;
    }
    QVector<double> keys(t.rowCount());
    for (int r = 0; r < t.rowCount(); ++r)
        keys[r] = m_shownAll ? double(t.integer(r, keyColumn)) : dateKey(t.dateTime(r, keyColumn).date());

    if (m_shownAll) {
        auto ticker = QSharedPointer<QCPAxisTickerText>::create();
        const int name = t.fieldIndex(u"IME");
        for (int r = 0; r < t.rowCount(); ++r)
            ticker->addTick(keys[r], name < 0 ? QString() : t.text(r, name));
        m_chart->xAxis->setTicker(ticker);
        m_chart->xAxis->setTickLabelRotation(90);
        // Fits IDX values from 1 to the row count: 12 rows give 0.5 to 12.5, half a step beyond
        // the outer bars.
        m_chart->xAxis->setRange(0.5, t.rowCount() + 0.5);
    } else {
        auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
        ticker->setDateTimeFormat(QStringLiteral("dd.MM."));
        ticker->setDateTimeSpec(Qt::UTC);
        m_chart->xAxis->setTicker(ticker);
        m_chart->xAxis->setTickLabelRotation(0);
        // Half a day, 43200 seconds, is added on both sides so that the outer days' bars are not
        // cut off. Taking the first and last key relies on the rows being in date order.
        if (!keys.isEmpty())
            m_chart->xAxis->setRange(keys.first() - 43200, keys.last() + 43200);
    }

    const QStringList &titles = statisticsCountTitles();
    // Starting at 1 keeps the axis range from collapsing when all counts are zero; it is then 0 to
    // 1.1.
    double leftMax = 1;
    double rightMax = 1;
    for (int s = 0; s < StatisticsCountColumns; ++s) {
        // The first DataCountColumns series belong to the left axis, the others to the right one.
        // The same split decides which maximum a value raises.
        QCPAxis *valueAxis = s < DataCountColumns ? m_chart->yAxis : m_chart->yAxis2;
        auto *bars = new QCPBars(m_chart->xAxis, valueAxis);
        bars->setName(titles.at(s));
        bars->setWidthType(QCPBars::wtAbsolute);
        bars->setWidth(4);
        bars->setPen(QPen(seriesColours[s].darker(130)));
        bars->setBrush(seriesColours[s]);
        QVector<double> values(t.rowCount());
        for (int r = 0; r < t.rowCount(); ++r) {
            values[r] = double(t.integer(r, first + s));
            (s < DataCountColumns ? leftMax : rightMax) = std::max(s < DataCountColumns ? leftMax : rightMax, values[r]);
        }
        // The last argument promises ascending keys, so QCPBars does not sort them; the rows must
        // already come in key order.
        bars->setData(keys, values, true);
        bars->setBarsGroup(m_group);
        m_bars << bars;
    }
    // A tenth of headroom: a largest count of 50 gives a range up to 55. These ranges suit bars
    // side by side, and applyStacking replaces them when stacking is on.
    m_chart->yAxis->setRange(0, leftMax * 1.1);
    m_chart->yAxis2->setRange(0, rightMax * 1.1);
    applyStacking();
    applySeriesVisibility();
}

void StatisticsPage::applySeriesVisibility()
{
    // The box is hidden for a single station but keeps its tick, so the tick counts only for an
    // all-stations result.
    const bool only = m_shownAll && m_connectionsOnly->isChecked();
    for (int s = 0; s < m_bars.size(); ++s) {
        const bool shown = statisticsSeriesShown(s, only);
        m_bars[s]->setVisible(shown);
        if (QCPPlottableLegendItem *item = m_chart->legend->itemWithPlottable(m_bars[s]))
            item->setVisible(shown);
    }
    m_chart->replot();
}

// The plain replacement of the 3D view: the bars of each axis stacked on one another.
void StatisticsPage::applyStacking()
{
    const bool stacked = m_stacked->isChecked();
    for (int s = 0; s < m_bars.size(); ++s) {
        // The first series of each axis starts a stack of its own, since QCPBars can stack only
        // bars that share both axes.
        const bool base = s == 0 || s == DataCountColumns;
        // A null argument takes the bar out of its stack, which returns it to standing side by
        // side within the group.
        m_bars[s]->moveAbove(stacked && !base ? m_bars[s - 1] : nullptr);
    }
    if (stacked) {
        double leftMax = 1;
        double rightMax = 1;
        // A stack is as high as the sum of its series, so the ranges are worked out again per row:
        // counts of 3, 4 and 5 on one axis reach 12 and give a range up to 13.2. Each series holds
        // one value per row, so the row number also indexes its data.
        for (int k = 0; k < m_rows.table().rowCount(); ++k) {
            double l = 0;
            double r = 0;
            for (int s = 0; s < m_bars.size(); ++s)
                (s < DataCountColumns ? l : r) += m_bars[s]->data()->at(k)->value;
            leftMax = std::max(leftMax, l);
            rightMax = std::max(rightMax, r);
        }
        m_chart->yAxis->setRange(0, leftMax * 1.1);
        m_chart->yAxis2->setRange(0, rightMax * 1.1);
    }
    m_chart->replot();
}

void StatisticsPage::onHeaderClicked(int column)
{
    if (!m_shownAll)
        return;
    // The sorting is done by the database: the column becomes part of the next statement. An empty
    // name means the clicked column offers no order, and the result stays as it is.
    const QString order = allStationsOrderColumn(m_rows.table(), column);
    if (order.isEmpty())
        return;
    m_orderColumn = order;
    runAllStations();
}

QString StatisticsPage::barTip(double x) const
{
    if (m_bars.isEmpty() || m_rows.table().rowCount() == 0)
        return {};
    // Rounding gives the IDX of the nearest station: 2.6 and 3.4 both give 3.
    if (m_shownAll)
        return allStationsBarTip(m_rows.table(), int(std::lround(x)));
    // The day whose bars lie nearest.
    const QDateTime t = QCPAxisTickerDateTime::keyToDateTime(x).toUTC().addSecs(43200);
    // Adding half a day before dropping the time rounds to the nearest midnight: 18:00 on 4 May
    // becomes 06:00 on 5 May and gives 5 May.
    return app::shortDateText(t.date());
}

bool StatisticsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_chart && event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        const QPointF at = move->position();
        QString tip;
        for (QCPBars *b : std::as_const(m_bars)) {
            if (b->visible() && b->selectTest(at, false) >= 0 && b->selectTest(at, false) < 2) {
                tip = barTip(m_chart->xAxis->pixelToCoord(at.x()));
                break;
            }
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(move->globalPosition().toPoint(), tip, m_chart, {}, 4000);
    }
    // The move is not consumed here, so the chart still handles it itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace zuva::monitoring
