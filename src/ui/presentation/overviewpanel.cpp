/*
 * Builds the latest-data tab and ties its grid, filters, detail panel and small graph together. A
 * change of filter or sort order ends in reload(), which runs the query through the data module
 * and then selects the first row. Selecting a row loads its station record, redraws the small
 * graph and emits rowSelected. Two flags hold back the signal handlers: m_loading while a reload
 * runs, and m_quietToggles while the code itself changes a check box. The graph window is reached
 * only through signals.
 */
#include "ui/presentation/overviewpanel.h"

#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/presentation/configsql.h"
#include "core/presentation/configstore.h"
#include "core/presentation/stationdetail.h"
#include "ui/app/busycursor.h"
#include "ui/presentation/overviewmodel.h"
#include "ui/presentation/smallgraphview.h"
#include "ui/presentation/stationdetailpanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zuva::presentation {

namespace {

// The selected row is light yellow; each cell keeps its own font colour on it (red for a late
// reading, a recent alarm or a weak battery), so the worst station still looks it when selected.
class KeepWarningsDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The style draws selected text with HighlightedText, so the cell's ForegroundRole brush is
    // copied there. The base call goes first because it fills the option. A cell without a brush
    // keeps the black set in buildUi().
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant font = index.data(Qt::ForegroundRole);
        if (font.canConvert<QBrush>())
            option->palette.setBrush(QPalette::HighlightedText, font.value<QBrush>());
    }
};

} // namespace

OverviewPanel::OverviewPanel(data::TZUVA_DM &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_model(new OverviewModel(dm.ZadnjiPodaci, this))
    , m_view(new QTableView(this))
    , m_detail(new StationDetailPanel(this))
    , m_graph(new SmallGraphView(this))
    , m_top(new QWidget(this))
    , m_search(new QLineEdit(this))
    , m_searchTimer(new QTimer(this))
    , m_groupBox(new QCheckBox(QStringLiteral("Filtrirati po grupi stanica"), this))
    , m_groupCombo(new QComboBox(this))
    , m_groupLabel(new QLabel(this))
    , m_channel1(new QCheckBox(QStringLiteral("Samo kanal #1"), this))
    , m_channel2(new QCheckBox(QStringLiteral("Samo kanal #2"), this))
    , m_regular(new QCheckBox(QStringLiteral("Redovni"), this))
    , m_kind(new QButtonGroup(this))
    , m_graphButton(new QPushButton(QStringLiteral("Prozor grafova"), this))
{
    setObjectName(QStringLiteral("overviewPanel"));
    // The view must have its model before setColumns(), which also sets the widths of the view's
    // columns.
    buildUi();
    setColumns(overviewColumns(true));
}

OverviewPanel::~OverviewPanel() = default;

void OverviewPanel::buildUi()
{
    // Upper panel: search and filters; the group filter's caption on a line of its own below
    // them, shown only while the filter is on.
    m_top->setObjectName(QStringLiteral("overviewFilters"));
    auto *topRows = new QVBoxLayout(m_top);
    topRows->setContentsMargins(4, 2, 4, 2);
    topRows->setSpacing(2);
    auto *top = new QHBoxLayout;
    topRows->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("Traži:"), m_top));
    m_search->setObjectName(QStringLiteral("overviewSearch"));
    m_search->setToolTip(QStringLiteral("Traži stanicu po šifri ili imenu"));
    m_search->setPlaceholderText(QStringLiteral("šifra ili ime"));
    // Wide enough for the whole placeholder in the current font, plus 24 pixels for frame and
    // margins.
    m_search->setMinimumWidth(m_search->fontMetrics().horizontalAdvance(m_search->placeholderText()) + 24);
    m_search->setMaximumWidth(200);
    top->addWidget(m_search, 1);
    top->addSpacing(12);
    m_groupBox->setObjectName(QStringLiteral("groupFilterBox"));
    top->addWidget(m_groupBox);
    m_groupCombo->setObjectName(QStringLiteral("groupCombo"));
    m_groupCombo->setMinimumWidth(140);
    m_groupCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    top->addWidget(m_groupCombo);
    {
        // The group editor, for every user; the administration windows connect to it by name.
        auto *edit = new QPushButton(QStringLiteral("Uredi grupe"), m_top);
        edit->setObjectName(QStringLiteral("btnUrediGrupe"));
        edit->setToolTip(QStringLiteral("Uređivanje grupa stanica korisnika"));
        top->addWidget(edit);
    }
    top->addSpacing(12);
    m_channel1->setObjectName(QStringLiteral("channel1Box"));
    m_channel2->setObjectName(QStringLiteral("channel2Box"));
    top->addWidget(m_channel1);
    top->addWidget(m_channel2);
    top->addStretch(1);
    m_groupLabel->setObjectName(QStringLiteral("groupFilterLabel"));
    m_groupLabel->setStyleSheet(QStringLiteral("QLabel { color: #800000; font-weight: bold; }"));
    m_groupLabel->hide();
    topRows->addWidget(m_groupLabel);

    // The grid.
    m_view->setObjectName(QStringLiteral("overviewGrid"));
    // Must come before the connection to selectionModel() below, since setModel() gives the view a
    // new selection model.
    m_view->setModel(m_model);
    m_view->setItemDelegate(new KeepWarningsDelegate(m_view));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(false);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    // Clicks on a title only reach sortByColumn(); the view does not sort by itself, the order
    // comes from the query.
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->horizontalHeader()->setStretchLastSection(true);
    QPalette pal = m_view->palette();
    // The selected row is light yellow with its own font colours readable on it.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, QColor(255, 255, 128));
        pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    m_view->setPalette(pal);

    // Lower part: detail panel and the small graph with its choices. It keeps its natural height;
    // the grid above takes whatever the window has to spare.
    auto *lower = new QWidget(this);
    auto *lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto *detailBox = new QGroupBox(QStringLiteral(" Stanica "), lower);
    detailBox->setObjectName(QStringLiteral("detailBox"));
    auto *detailLayout = new QVBoxLayout(detailBox);
    detailLayout->setContentsMargins(2, 2, 2, 2);
    detailLayout->addWidget(m_detail);
    detailBox->setMinimumWidth(330);
    detailBox->setMaximumWidth(420);
    lowerLayout->addWidget(detailBox, 2);

    auto *graphSide = new QWidget(lower);
    auto *graphLayout = new QVBoxLayout(graphSide);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    auto *choices = new QHBoxLayout;
    auto *kindBox = new QGroupBox(QStringLiteral(" Prikaz "), graphSide);
    kindBox->setObjectName(QStringLiteral("kindBox"));
    auto *kindLayout = new QHBoxLayout(kindBox);
    kindLayout->setContentsMargins(6, 2, 6, 2);
    kindLayout->setSpacing(4);
    const QStringList kinds = {QStringLiteral("Podatak"), QStringLiteral("Apsolutni"), QStringLiteral("Napon"),
                               QStringLiteral("Temper"), QStringLiteral("Protok")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto *b = new QRadioButton(kinds.at(i), kindBox);
        b->setObjectName(QStringLiteral("kind") + QString::number(i));
        // The id is the position in the list, and graphKind() hands it to seriesKindFromIndex(),
        // so the order of the captions is part of the meaning.
        m_kind->addButton(b, i);
        kindLayout->addWidget(b);
    }
    // Checked before the button group is connected further down, so building the panel draws no
    // graph.
    m_kind->button(0)->setChecked(true);
    choices->addWidget(kindBox);
    // "Redovni" over the button: beside the five choices they fit the narrowest window.
    auto *extras = new QVBoxLayout;
    extras->setSpacing(2);
    m_regular->setObjectName(QStringLiteral("regularBox"));
    m_regular->setToolTip(QStringLiteral("Na grafu se prikazuju samo redovni (satni) podaci"));
    extras->addWidget(m_regular);
    m_graphButton->setObjectName(QStringLiteral("graphWindowButton"));
    extras->addWidget(m_graphButton);
    choices->addLayout(extras);
    choices->addStretch(1);
    graphLayout->addLayout(choices);
    graphLayout->addWidget(m_graph, 1);
    lowerLayout->addWidget(graphSide, 3);
    // Taken once all children are in their layouts; earlier the size hint would be too small.
    lower->setMinimumHeight(lower->sizeHint().height());

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("overviewSplitter"));
    splitter->addWidget(m_view);
    splitter->addWidget(lower);
    // Extra height goes to the grid (1), none to the lower part (0), and neither can be dragged
    // down to nothing.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_top);
    layout->addWidget(splitter, 1);

    // Behaviour.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &OverviewPanel::sortByColumn);
    // A model reset clears the current row without this signal, which is why reload() selects a
    // row itself.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onCurrentRowChanged(current.isValid() ? current.row() : -1); });
    // The window is requested first and the channel announced after it, and the channel only when
    // companion() finds facts for it.
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        emit graphWindowRequested();
        const qint64 station = m_model->station(index.row());
        const int channel = m_model->channel(index.row());
        if (companion(station, channel))
            emit channelActivated(station, channel);
    });
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(SearchDelayMs);
    // Each keystroke restarts the single-shot timer, so the search runs once, SearchDelayMs after
    // the last one. textEdited does not fire for text set by code.
    connect(m_search, &QLineEdit::textEdited, m_searchTimer, qOverload<>(&QTimer::start));
    connect(m_search, &QLineEdit::returnPressed, this, &OverviewPanel::onSearchTimeout);
    connect(m_searchTimer, &QTimer::timeout, this, &OverviewPanel::onSearchTimeout);
    connect(m_groupBox, &QCheckBox::toggled, this, &OverviewPanel::onGroupBoxToggled);
    connect(m_groupCombo, &QComboBox::currentIndexChanged, this, &OverviewPanel::onGroupChanged);
    connect(m_channel1, &QCheckBox::toggled, this, [this](bool on) { onChannelBox(1, on); });
    connect(m_channel2, &QCheckBox::toggled, this, [this](bool on) { onChannelBox(2, on); });
    // Switching from button 0 to 2 sends two signals, one for 0 going off and one for 2 going on.
    // Only the second is used, so the graph is drawn once.
    connect(m_kind, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked)
            return;
        emit graphWindowClearRequested();
        redrawSmallGraph();
    });
    connect(m_regular, &QCheckBox::toggled, this, [this] {
        emit graphWindowClearRequested();
        redrawSmallGraph();
    });
    connect(m_graphButton, &QPushButton::clicked, this, &OverviewPanel::graphWindowRequested);
    connect(m_graph, &SmallGraphView::doubleClicked, this, &OverviewPanel::graphWindowRequested);
    // Refills the combo box whenever the groups are loaded anew, keeping its entries in step with
    // the rows of grupe.
    connect(&m_dm.grupe, &data::Dataset::reset, this, &OverviewPanel::refreshGroupList);
}

void OverviewPanel::setColumns(const QList<OverviewColumn> &columns)
{
    m_model->setColumns(columns);
    applyColumnWidths();
}

// Changes only the columns; the rows are not queried again. The panel starts with the
// administrator's columns.
void OverviewPanel::setAdministrator(bool administrator)
{
    setColumns(overviewColumns(administrator));
}

void OverviewPanel::applyColumnWidths()
{
    const QFontMetrics fm = m_view->fontMetrics();
    const int charWidth = fm.averageCharWidth();
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        // With an average character of 7 pixels, 8 characters give 8 * 7 + 14 = 70, while 1
        // character gives 21 and is raised to 22.
        int width = std::max(22, cols.at(i).widthChars * charWidth + 14);
        // Date columns are as wide as their text, whatever the font's digits.
        if (cols.at(i).field == u"TERMIN")
            width = std::max(width, fm.horizontalAdvance(QStringLiteral("88. 88. 8888. 88:88")) + 12);
        else if (cols.at(i).field == u"ALARM")
            width = std::max(width, fm.horizontalAdvance(QStringLiteral("88.88.8888 88:88:88")) + 12);
        m_view->setColumnWidth(i, width);
    }
}

// The source is asked at each redraw of the small graph, so setting it draws nothing by itself.
// Without one the graph uses the Last4Days period.
void OverviewPanel::setPeriodSource(std::function<DisplayPeriod()> source)
{
    m_periodSource = std::move(source);
}

// Also asked at each redraw; without a source, plot() gets no scale input.
void OverviewPanel::setScaleSource(std::function<std::optional<SmallGraphScaleInput>()> source)
{
    m_scaleSource = std::move(source);
}

// The grid is locked along with the filters because a click on its header starts a reload too. The
// detail panel and the graph choices stay enabled.
void OverviewPanel::setUpperPanelsEnabled(bool enabled)
{
    m_top->setEnabled(enabled);
    m_view->setEnabled(enabled);
}

OverviewFilter OverviewPanel::filter() const
{
    OverviewFilter f;
    f.onlyActive = m_onlyActive;
    f.groupFilter = m_groupBox->isChecked();
    f.groupStations = groupStations(currentGroupRow());
    // 0 means both channels. onChannelBox() keeps the two boxes from being ticked together, so the
    // order of the tests does not matter in normal use.
    f.channelOnly = m_channel1->isChecked() ? 1 : (m_channel2->isChecked() ? 2 : 0);
    return f;
}

// Runs the query for the user with the current filter and sort code. Returns false for a negative
// user code, in which case nothing is cleared and reloaded() is not emitted, or when the load
// fails.
bool OverviewPanel::reload(int userCode)
{
    m_userCode = userCode;
    // Nobody logged in: nothing to ask.
    if (userCode < 0)
        return false;

    app::BusyCursor busy;
    setUpperPanelsEnabled(false);
    // Row changes during the load must not start station and graph queries; onCurrentRowChanged()
    // and redrawSmallGraph() return at once while this is set.
    m_loading = true;
    m_graph->clear();
    m_detail->clear();
    // The callback runs inside loadOverview(): it unlocks the upper panels and repaints the grid
    // at once, so the user sees the rows before the rest of the load is done.
    const OverviewLoad load = loadOverview(m_dm, userCode, filter(), m_sortCode, [this] {
        setUpperPanelsEnabled(true);
        m_view->viewport()->repaint();
        emit gridLoaded();
    });
    const bool ok = load.ok;
    if (!ok && !load.error.isEmpty())
        emit statusMessage(load.error);
    // Has to be cleared before selectRow(), or the first row would get neither detail nor graph.
    m_loading = false;
    // Repeated here for a load that fails before it reaches the callback.
    setUpperPanelsEnabled(true);
    // Every reload starts at the first row of the new order.
    if (ok && m_model->rowCount() > 0)
        selectRow(0);
    emit reloaded(ok);
    return ok;
}

void OverviewPanel::sortByColumn(int column)
{
    // A negative code marks a column that cannot be sorted by, and a click on it changes nothing.
    const int code = sortCodeForField(m_model->fieldAt(column));
    if (code < 0)
        return;
    // The code is kept twice and both must agree: the panel's copy goes into the query and decides
    // what the search looks in, the model's copy paints the title.
    m_sortCode = code;
    m_model->setSortCode(code);
    reload();
}

void OverviewPanel::setOnlyActive(bool onlyActive)
{
    // The early return spares a query when the setting is already in force.
    if (m_onlyActive == onlyActive)
        return;
    m_onlyActive = onlyActive;
    reload();
}

bool OverviewPanel::groupFilterTicked() const
{
    return m_groupBox->isChecked();
}

int OverviewPanel::currentGroupRow() const
{
    if (!m_dm.grupe.isAttached())
        return -1;
    const int i = m_groupCombo->currentIndex();
    // The combo index serves directly as the row in grupe, because refreshGroupList() adds one
    // entry per row in table order. The range check covers a list that no longer fits the table;
    // -1 means no group.
    return i >= 0 && i < m_dm.grupe.table().rowCount() ? i : -1;
}

QString OverviewPanel::groupName(int groupRow) const
{
    return groupNameAt(m_dm.grupe.table(), groupRow);
}

QString OverviewPanel::groupStations(int groupRow) const
{
    return groupStationsAt(m_dm.grupe.table(), groupRow);
}

bool OverviewPanel::regularOnly() const
{
    return m_regular->isChecked();
}

SeriesKind OverviewPanel::graphKind() const
{
    // With no button checked the id is -1; a value that maps to no kind falls back to Level.
    return seriesKindFromIndex(m_kind->checkedId()).value_or(SeriesKind::Level);
}

int OverviewPanel::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// With no current row the model is asked for row -1 and answers -1; currentChannel() gets 0 the
// same way.
qint64 OverviewPanel::currentStation() const
{
    return m_model->station(currentRow());
}

int OverviewPanel::currentChannel() const
{
    return m_model->channel(currentRow());
}

QString OverviewPanel::currentStationName() const
{
    return selectedStationName(m_dm.Stanice, m_model->text(currentRow(), QStringLiteral("IME_STANICE")));
}

void OverviewPanel::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    // Setting the row that is already current would send no currentRowChanged, so the handler is
    // called directly and detail and graph are still refreshed. For another row setCurrentIndex()
    // triggers it through the signal.
    if (m_view->currentIndex().row() == row) {
        onCurrentRowChanged(row);
    } else {
        m_view->setCurrentIndex(index);
        m_view->selectRow(row);
    }
    m_view->scrollTo(index);
}

void OverviewPanel::onCurrentRowChanged(int row)
{
    if (m_loading)
        return;
    if (row < 0) {
        m_detail->clear();
        m_graph->clear();
        return;
    }
    // The order matters: this loads the station record first, and the redraw then asks
    // currentStationName(), which looks in Stanice for the graph's hint. rowSelected goes out
    // last, when the panel already shows the row.
    showStationRecord(row);
    redrawSmallGraph();
    emit rowSelected(m_model->station(row), m_model->channel(row));
}

void OverviewPanel::showStationRecord(int row)
{
    // The detail panel is a convenience: its errors leave it empty and the load goes on.
    const StationRecordLoad load = loadStationRecord(m_dm, m_model->station(row));
    if (!load.ok) {
        m_detail->clear();
        return;
    }
    // The station's record and the channel come from different places: Stanice has just been
    // loaded for the station, while channel and reading are taken from the grid row.
    if (const auto detail = stationDetail(m_dm.Stanice.table(), m_model->channel(row)))
        m_detail->showStation(*detail, m_model->text(row, QStringLiteral("PODATAK")));
    else
        m_detail->clear();
    // Applied after either branch above, so the text is set even when no detail was found for the
    // channel.
    if (load.gprsText)
        m_detail->setGprsText(*load.gprsText);
}

std::optional<ChannelFacts> OverviewPanel::companion(qint64 station, int channel) const
{
    return companionFacts(m_dm.zagraf, station, channel);
}

// Draws the chosen kind of data for the current row. It is called for a new row and for a change
// of kind or of the "Redovni" box, and reads all choices afresh each time.
void OverviewPanel::redrawSmallGraph()
{
    const int row = currentRow();
    if (m_loading)
        return;
    if (row < 0) {
        m_graph->clear();
        return;
    }
    const qint64 station = m_model->station(row);
    const int channel = m_model->channel(row);
    const SeriesKind kind = graphKind();
    const SmallGraphPlan plan = smallGraphPlan(m_dm, station, channel);

    SmallGraphView::Series s;
    s.kind = kind;
    s.props = plan.props();
    s.axisFormat = smallGraphAxisFormat(kind, plan.axisDecimals, plan.facts.litresPerSecond);
    s.hint = SmallGraphHintInput{currentStationName(), kind, plan.facts.unit, plan.facts.litresPerSecond};
    DisplayPeriod period;
    if (m_periodSource) {
        period = m_periodSource();
    } else {
        // The fallback period is counted from the user's local date.
        const auto p = quickPeriodPickers(QuickPeriod::Last4Days, app::localToday());
        period = DisplayPeriod::fromPickers(p->start, p->end);
    }
    s.begin = period.begin();
    s.end = period.end();

    // Clearing before the query means a failed load leaves an empty graph under the new station's
    // name, not the curve of the station before.
    m_graph->clear(s.hint.stationName);
    if (!loadSmallGraphSeries(m_dm, m_series, station, channel, kind, period, regularOnly()))
        return; // a failed load draws nothing
    m_graph->plot(m_series.table(), s, m_scaleSource ? m_scaleSource() : std::nullopt);
    // Closed only after plot() has been given its table.
    m_series.close();
}

void OverviewPanel::refreshGroupList()
{
    // Without the blocker, clearing and filling the list would fire currentIndexChanged, and
    // onGroupChanged() would untick the group filter.
    const QSignalBlocker quiet(m_groupCombo);
    const QString before = m_groupCombo->currentText();
    m_groupCombo->clear();
    if (m_dm.grupe.isAttached()) {
        const data::MemTable &t = m_dm.grupe.table();
        for (int r = 0; r < t.rowCount(); ++r)
            m_groupCombo->addItem(groupNameAt(t, r));
    }
    // The selection is kept by name, as rows may have moved. If the group was in row 2 and is now
    // in row 0, index 0 is chosen; if it is gone, the first group; with an empty list, -1.
    const int again = m_groupCombo->findText(before);
    m_groupCombo->setCurrentIndex(again >= 0 ? again : (m_groupCombo->count() > 0 ? 0 : -1));
}

void OverviewPanel::onGroupChanged(int)
{
    // Another group unticks the box without reloading anything.
    if (m_groupBox->isChecked()) {
        // The flag makes onGroupBoxToggled() ignore this change. The grid and the caption
        // therefore go on showing the earlier group until the next reload or toggle.
        m_quietToggles = true;
        m_groupBox->setChecked(false);
        m_quietToggles = false;
    }
}

void OverviewPanel::onGroupBoxToggled(bool ticked)
{
    if (m_quietToggles)
        return;
    emit graphWindowClearRequested();
    const int group = currentGroupRow();
    const QString text = group >= 0 ? groupFilterLabel(groupName(group)) : QString();
    // A second request for the group already shown turns the filter off.
    if (ticked && m_groupLabel->isVisibleTo(this) && m_groupLabel->text() == text) {
        m_quietToggles = true;
        m_groupBox->setChecked(false);
        m_quietToggles = false;
        ticked = false;
    }
    m_groupLabel->setText(text);
    // Runs after the box has its final state, since filter() reads the box and not the local
    // variable.
    reload();
    m_groupLabel->setVisible(ticked);
    emit groupFilterSwitched(ticked);
}

void OverviewPanel::onChannelBox(int which, bool ticked)
{
    if (m_quietToggles)
        return;
    QCheckBox *other = which == 1 ? m_channel2 : m_channel1;
    if (ticked && other->isChecked()) {
        // With channel 1 ticked, ticking channel 2 unticks 1 quietly, so there is one reload with
        // channelOnly 2 and not a second one for the untick. Unticking the only ticked box reloads
        // with 0.
        m_quietToggles = true;
        other->setChecked(false);
        m_quietToggles = false;
    }
    emit graphWindowClearRequested();
    reload();
}

void OverviewPanel::onSearchTimeout()
{
    // Return can come while the timer still runs; stopping it prevents a second search for the
    // same text.
    m_searchTimer->stop();
    // Whether the text is matched with codes or names follows the current sort order. When nothing
    // matches, the selection stays where it is.
    const int row = m_model->search(m_search->text(), searchByCode(m_sortCode));
    if (row >= 0)
        selectRow(row);
}

} // namespace zuva::presentation
