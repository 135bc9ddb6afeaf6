/*
 * Builds the graph window and keeps three things in step: the list of graphs, the chart that draws
 * them and the table that shows the same points. A row from the overview is turned into graph
 * requests, and addGraph() checks each one, picks its axis and position, loads its points and only
 * then writes to list, chart and table. The date pickers are the one source of the period, read
 * again at each use. Functions that add graphs leave drawing to their outermost caller, so a batch
 * costs one replot.
 */
#include "ui/graphs/graphwindow.h"

#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/presentation/overviewload.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"
#include "ui/datatable/plotoutput.h"
#include "ui/graphs/axisoptions.h"
#include "ui/graphs/graphchart.h"
#include "ui/graphs/graphtablemodel.h"
#include "ui/presentation/overviewpanel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace zuva::graphs {

namespace {

constexpr int OptionsShownHeight = 200;
constexpr int OptionsHiddenHeight = 60;
// The current tab's index is added to this, so the chart tab asks for topic 10 and the table tab
// for 11; reordering the tabs changes the topics.
constexpr int HelpTopicBase = 10;

QPushButton *button(const QString &text, const QString &hint, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

GraphWindow::GraphWindow(data::TZUVA_DM &dm, presentation::OverviewPanel &overview, app::Prompter &prompter,
                         QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dm(dm)
    , m_overview(overview)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Grafički prikaz podataka stanica"));
    // The order matters: setPeriod() needs the pickers made by buildUi(), and clearAll() reads
    // those pickers for the table's days and the chart's time range. A window created on the 10th
    // starts with the 7th to the 10th.
    buildUi();
    const QDate today = app::localToday();
    setPeriod({today.addDays(-3), today});
    clearAll();
    resize(1100, 720);
}

GraphWindow::~GraphWindow() = default;

void GraphWindow::buildUi()
{
    m_from = new QDateEdit(this);
    m_to = new QDateEdit(this);
    for (QDateEdit *e : {m_from, m_to}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    auto *apply = button(QStringLiteral("Primjeni izbor datuma"), QString(), this);
    m_clear = button(QStringLiteral("Obriši sve"), QStringLiteral("Briše sve grafove"), this);
    auto *print = button(QStringLiteral("Ispis grafa"), QStringLiteral("ISPIS GRAFA"), this);
    auto *whole = button(QStringLiteral("Pokaži cijelu grupu"),
                         QStringLiteral("Grafički prikaz podataka svih stanica trenutno aktivne grupe stanica."), this);
    whole->setObjectName(QStringLiteral("cijelaGrupa"));
    auto *saveGraph = button(QStringLiteral("Spremi graf"), QStringLiteral("SPREMI U DATOTEKU"), this);
    auto *saveTable = button(QStringLiteral("Spremi tabelu"), QStringLiteral("SPREMI U DATOTEKU"), this);
    auto *help = button(QStringLiteral("Pomoć"), QString(), this);

    m_marks = new QCheckBox(QStringLiteral("Oznake podataka"), this);
    m_marks->setToolTip(QStringLiteral("Pokaži ili sakri oznake podataka na grafu"));
    // Set before the signals are connected, so nothing runs yet; the chart also starts with its
    // marks on.
    m_marks->setChecked(true);
    m_titleBox = new QCheckBox(QStringLiteral("Prikaz naslova grafa"), this);
    m_titleBox->setToolTip(QStringLiteral("Pokaži ili sakri naslov grafa"));
    m_title = new QLineEdit(this);
    m_title->setPlaceholderText(QStringLiteral("Naslov grafa"));
    m_title->setToolTip(QStringLiteral("Uredi naslov grafa"));
    m_withDischarge = new QCheckBox(QStringLiteral("Uz vodostaj prikaži pripadni protok"), this);
    m_withDischarge->setChecked(true);
    m_info = new QLabel(this);
    m_info->setStyleSheet(QStringLiteral("color: #a00000;"));

    auto *row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("OD:"), this));
    row1->addWidget(m_from);
    row1->addWidget(new QLabel(QStringLiteral("DO:"), this));
    row1->addWidget(m_to);
    row1->addWidget(apply);
    row1->addSpacing(12);
    row1->addWidget(whole);
    row1->addWidget(m_clear);
    row1->addStretch();
    row1->addWidget(print);
    row1->addWidget(saveGraph);
    row1->addWidget(saveTable);
    row1->addWidget(help);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(m_marks);
    row2->addWidget(m_withDischarge);
    row2->addSpacing(12);
    row2->addWidget(m_titleBox);
    row2->addWidget(m_title, 1);

    m_chart = new GraphChart(this);
    m_tableModel = new GraphTableModel(this);
    m_tableView = new QTableView(this);
    m_tableView->setModel(m_tableModel);
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setDefaultSectionSize(20);
    m_tableView->horizontalHeader()->setDefaultSectionSize(120);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(m_chart, QStringLiteral("Graf"));
    m_tabs->addTab(m_tableView, QStringLiteral("Tabela"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addWidget(buildOptions());
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_info);

    // Applying new dates drops the graphs instead of reloading them, since points are loaded only
    // when a graph is added.
    connect(apply, &QPushButton::clicked, this, &GraphWindow::clearAll);
    connect(m_clear, &QPushButton::clicked, this, &GraphWindow::clearAll);
    connect(whole, &QPushButton::clicked, this, &GraphWindow::addWholeList);
    connect(print, &QPushButton::clicked, this,
            [this] { datatable::previewPlot(m_chart->plot(), QStringLiteral("ZUVA graf"), this); });
    connect(saveGraph, &QPushButton::clicked, this, &GraphWindow::onSaveGraph);
    connect(saveTable, &QPushButton::clicked, this, &GraphWindow::onSaveTable);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(HelpTopicBase + m_tabs->currentIndex()); });
    connect(m_marks, &QCheckBox::toggled, this, [this](bool on) {
        m_chart->setPointMarks(on);
        m_chart->replot();
    });
    // Neither setTitle() nor the range calls redraw here; applyAllAxes() ends with the single
    // replot for both.
    const auto title = [this] {
        m_chart->setTitle(m_title->text(), m_titleBox->isChecked());
        applyAllAxes();
    };
    connect(m_titleBox, &QCheckBox::toggled, this, title);
    connect(m_title, &QLineEdit::editingFinished, this, title);
    // Undoing a zoom goes back to the period in the pickers, and then each axis gets the range its
    // own options ask for, which the zoom had overridden.
    connect(m_chart, &GraphChart::zoomUndone, this, [this] {
        m_chart->setTimeRange(app::wallMsOf(period().begin()), app::wallMsOf(period().end()));
        applyAllAxes();
    });
}

QWidget *GraphWindow::buildOptions()
{
    m_options = new QWidget(this);
    auto *layout = new QHBoxLayout(m_options);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QVBoxLayout;
    m_moreOptions = button(QStringLiteral("Pokaži dodatne mogućnosti"), QString(), m_options);
    m_lessOptions = button(QStringLiteral("Sakri dodatne mogućnosti"), QString(), m_options);
    buttons->addWidget(m_moreOptions);
    buttons->addWidget(m_lessOptions);
    buttons->addStretch();
    layout->addLayout(buttons);
    for (int a = 0; a < MaxAxes; ++a) {
        auto *o = new AxisOptions(a, m_options);
        m_axisOptions[size_t(a)] = o;
        layout->addWidget(o);
        // The axis number is captured by value because the loop variable is gone by the time the
        // signal arrives.
        connect(o, &AxisOptions::changed, this, [this, a] {
            applyAxis(a);
            m_chart->replot();
        });
    }
    layout->addStretch();
    connect(m_moreOptions, &QPushButton::clicked, this, [this] { setOptionsShown(true); });
    connect(m_lessOptions, &QPushButton::clicked, this, [this] { setOptionsShown(false); });
    // Must follow the loop and both buttons, because setOptionsShown() dereferences all of them.
    setOptionsShown(false);
    return m_options;
}

void GraphWindow::setOptionsShown(bool shown)
{
    for (AxisOptions *o : m_axisOptions)
        o->setVisible(shown);
    m_moreOptions->setVisible(!shown);
    m_lessOptions->setVisible(shown);
    // The fixed height follows the state: 200 pixels with the axis options shown, 60 / 2 = 30 with
    // only the button left.
    m_options->setFixedHeight(shown ? OptionsShownHeight : OptionsHiddenHeight / 2);
}

void GraphWindow::setPeriod(const presentation::DisplayPeriod &period)
{
    m_from->setDate(period.firstDay);
    m_to->setDate(period.lastDay);
}

presentation::DisplayPeriod GraphWindow::period() const
{
    return {m_from->date(), m_to->date()};
}

QString GraphWindow::infoText() const
{
    return m_info->text();
}

void GraphWindow::clearAll()
{
    // Emptying the list first frees its keys and axis titles, so the same channels can be added
    // again. The dates, the title and the check boxes for marks and discharge keep their values.
    m_list.clear();
    m_axisDecimals = {};
    m_info->clear();
    m_axisOptions[0]->reset();
    // The discharge box is offered only while the overview shows levels. Its visibility is updated
    // nowhere else, and addChannelGraphs() relies on it, so a change of the overview's kind has to
    // come through here.
    m_withDischarge->setVisible(m_overview.graphKind() == SeriesKind::Level);
    m_chart->clearAll();
    m_clear->setEnabled(false);
    rebuildTable();
    const presentation::DisplayPeriod p = period();
    m_chart->setTimeRange(app::wallMsOf(p.begin()), app::wallMsOf(p.end()));
    m_chart->replot();
}

void GraphWindow::rebuildTable()
{
    m_tableModel->table().reset(m_from->date(), m_to->date());
    m_tableModel->refresh();
}

void GraphWindow::addChannel(qint64 station, int channel)
{
    if (addChannelGraphs(station, channel))
        m_chart->replot();
}

// Turns one overview row into its graphs. A row without companion facts adds nothing, and one
// refused graph does not stop the others.
bool GraphWindow::addChannelGraphs(qint64 station, int channel)
{
    const auto facts = presentation::companionFacts(m_dm.zagraf, station, channel);
    if (!facts)
        return false;
    // isHidden() tests whether the box itself was hidden; isVisible() would also be false while
    // the whole window is not yet shown, and the discharge would then be left out.
    const bool box = !m_withDischarge->isHidden() && m_withDischarge->isChecked();
    bool added = false;
    app::BusyCursor busy;
    // addGraph() stands on the left of || so that it runs for each request; with the operands
    // swapped, the first success would skip the rest.
    for (const GraphRequest &r : rowRequests(m_overview.graphKind(), channel, facts->hasCurves, box))
        added = addGraph(r, *facts) || added;
    m_scratch.close(); // the level's rows served its discharge too; the next add reads afresh
    return added;
}

void GraphWindow::addWholeList()
{
    const std::vector<ListedChannel> rows = listedChannels(m_dm.zagraf);
    // The question comes before clearAll(), so refusing it leaves the present graphs untouched.
    if (wholeListNeedsConfirmation(int(rows.size()))
        && m_prompter.ask(this, wholeListQuestionTitle(), wholeListQuestion(int(rows.size())), QMessageBox::Warning)
               != QMessageBox::Yes)
        return;
    clearAll();
    // One replot at the end: drawing the growing chart after every graph would cost more than
    // loading them.
    bool added = false;
    for (const ListedChannel &c : rows)
        added = addChannelGraphs(c.station, c.channel) || added;
    // With nothing added, the empty chart already drawn by clearAll() stands.
    if (added)
        m_chart->replot();
}

// Adds one graph, or changes neither list, chart nor table and returns false. All checks and the
// load come before the first write, so a refused graph leaves no half-made entry behind.
bool GraphWindow::addGraph(const GraphRequest &request, const presentation::ChannelFacts &facts)
{
    const QString key = graphKey(facts.station, request.keyChannel);
    // A graph already in the list is skipped without a message, so repeating a double click is
    // harmless.
    if (m_list.contains(key) || !kindFitsChannel(request.kind, facts.channel))
        return false;
    GraphSource source{request.kind, request.keyChannel, facts};
    const QString unit = source.unit();
    // A copy, stored back only after the points are loaded; a failed load therefore leaves the
    // list's axes as they were.
    std::array<QString, MaxAxes> titles = m_list.axisTitles();
    const AxisChoice axis = chooseAxis(titles, unit);
    // A negative axis means the unit found no place. The text stays in the info line until it is
    // cleared or a save replaces it.
    if (axis.axis < 0) {
        m_info->setText(tooManyAxesText(unit));
        return false;
    }
    const int position = m_list.freePosition();
    if (position < 0)
        return false; // 64 graphs: nothing more, silently
    std::vector<GraphPoint> points;
    if (!loadGraphPoints(m_dm, m_scratch, source, period(), m_overview.regularOnly(), &points))
        return false;

    m_list.axisTitles() = titles;
    m_list.add(position, key, facts.name, axis.axis);
    // Decimals are taken from the series that opens the axis. If that one has 2 decimals, later
    // series on the same axis leave the labels at 2.
    if (axis.opened) {
        m_axisDecimals[size_t(axis.axis)] = source.decimals();
        m_chart->setAxes(titles, m_axisDecimals);
    }
    m_chart->setSeries(position, seriesTitle(facts.name, source.channel(), unit), axis.axis, points);
    const presentation::DisplayPeriod p = period();
    // Adding a graph also ends any time zoom, as the whole period is shown again.
    m_chart->setTimeRange(app::wallMsOf(p.begin()), app::wallMsOf(p.end()));
    // Has to follow setSeries(), because an automatic range is fitted to the data of the axis's
    // series.
    applyAxisRanges(); // the caller replots once for all it added
    // The table column uses the same position as the chart series, so the two views stay matched.
    m_tableModel->table().setColumn(position, tableColumnTitle(facts.name, request.kind, unit), source, points);
    m_tableModel->refresh();
    m_clear->setEnabled(true);
    return true;
}

void GraphWindow::applyAxis(int axis)
{
    AxisOptions *o = m_axisOptions[size_t(axis)];
    const AxisMode mode = o->mode();
    const AxisFields fields = o->fields();
    // The range is worked out from the axis's present length in centimetres, so it goes stale when
    // the chart changes size. The caller does the replot.
    m_chart->applyAxisRange(axis, axisRange(mode, fields, m_chart->axisLengthCm(axis)), o->inverted());
}

void GraphWindow::applyAxisRanges()
{
    for (int a = 0; a < MaxAxes; ++a)
        applyAxis(a);
}

void GraphWindow::applyAllAxes()
{
    applyAxisRanges();
    m_chart->replot();
}

void GraphWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The time column follows the pickers when the window comes up with no graphs.
    if (m_list.graphCount() == 0)
        rebuildTable();
}

void GraphWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new size changes the axis lengths, so ranges in scale mode must be computed again. With no
    // graphs there is nothing to refit, which also covers the resize in the constructor.
    if (m_list.graphCount() > 0)
        applyAllAxes();
}

data::Result GraphWindow::saveGraphTo(const QString &path)
{
    return datatable::savePlot(m_chart->plot(), path, windowTitle());
}

data::Result GraphWindow::saveTableTo(const QString &path)
{
    return m_tableModel->table().save(path);
}

void GraphWindow::onSaveGraph()
{
    const QString path = datatable::askPlotFile(this);
    // An empty path means the dialog was cancelled; the info line keeps its text and no message is
    // sent.
    if (path.isEmpty())
        return;
    const data::Result r = saveGraphTo(path);
    // Success and failure share one text, shown in the info line and sent out as a message.
    const QString text = r.ok() ? QStringLiteral("Graf spremljen u ") + path : r.text();
    m_info->setText(text);
    emit message(text);
}

void GraphWindow::onSaveTable()
{
    QString selected = QStringLiteral("CSV datoteke (*.csv)");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Spremi tabelu"), QString(),
                                                QStringLiteral("CSV datoteke (*.csv);;Sve datoteke (*.*)"), &selected);
    if (path.isEmpty())
        return;
    // The extension is added only under the CSV filter and only to a name without one: "tabela"
    // becomes "tabela.csv", while "tabela.txt" stays as typed.
    if (selected.startsWith(u"CSV") && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    const data::Result r = saveTableTo(path);
    const QString text = r.ok() ? QStringLiteral("Tabela spremljena u ") + path : r.text();
    m_info->setText(text);
    emit message(text);
}

} // namespace zuva::graphs
