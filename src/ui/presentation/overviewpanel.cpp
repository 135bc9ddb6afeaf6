#include "ui/presentation/overviewpanel.h"

#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/presentation/configsql.h"
#include "core/presentation/stationdetail.h"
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
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace zuva::presentation {

namespace {

// Busy cursor for the length of a load, restored on every way out.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY_MOVE(BusyCursor)
};

QString textOf(const data::MemTable &t, int row, QStringView field)
{
    const int c = t.fieldIndex(field);
    return c >= 0 && row >= 0 && row < t.rowCount() && !t.isNull(row, c) ? t.text(row, c) : QString();
}

bool flagOf(const data::MemTable &t, int row, QStringView field)
{
    return textOf(t, row, field).trimmed() == u"D";
}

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
    buildUi();
    setColumns(overviewColumns(true));
}

OverviewPanel::~OverviewPanel() = default;

void OverviewPanel::buildUi()
{
    // Upper panel: search and filters.
    m_top->setObjectName(QStringLiteral("overviewFilters"));
    auto *top = new QHBoxLayout(m_top);
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(new QLabel(QStringLiteral("Traži:"), m_top));
    m_search->setObjectName(QStringLiteral("overviewSearch"));
    m_search->setToolTip(QStringLiteral("Traži stanicu po šifri ili imenu"));
    m_search->setPlaceholderText(QStringLiteral("šifra ili ime"));
    m_search->setFixedWidth(170);
    top->addWidget(m_search);
    top->addSpacing(16);
    m_groupBox->setObjectName(QStringLiteral("groupFilterBox"));
    top->addWidget(m_groupBox);
    m_groupCombo->setObjectName(QStringLiteral("groupCombo"));
    m_groupCombo->setMinimumWidth(160);
    top->addWidget(m_groupCombo);
    m_groupLabel->setObjectName(QStringLiteral("groupFilterLabel"));
    m_groupLabel->setStyleSheet(QStringLiteral("QLabel { color: #800000; font-weight: bold; }"));
    m_groupLabel->hide();
    top->addWidget(m_groupLabel);
    top->addSpacing(16);
    m_channel1->setObjectName(QStringLiteral("channel1Box"));
    m_channel2->setObjectName(QStringLiteral("channel2Box"));
    top->addWidget(m_channel1);
    top->addWidget(m_channel2);
    top->addStretch(1);

    // The grid.
    m_view->setObjectName(QStringLiteral("overviewGrid"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(false);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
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

    // Lower part: detail panel and the small graph with its choices.
    auto *lower = new QWidget(this);
    auto *lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto *detailBox = new QGroupBox(QStringLiteral(" Stanica "), lower);
    auto *detailLayout = new QVBoxLayout(detailBox);
    detailLayout->setContentsMargins(2, 2, 2, 2);
    detailLayout->addWidget(m_detail);
    detailBox->setFixedWidth(400);
    lowerLayout->addWidget(detailBox);

    auto *graphSide = new QWidget(lower);
    auto *graphLayout = new QVBoxLayout(graphSide);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    auto *choices = new QHBoxLayout;
    auto *kindBox = new QGroupBox(QStringLiteral(" Prikaz "), graphSide);
    kindBox->setObjectName(QStringLiteral("kindBox"));
    auto *kindLayout = new QHBoxLayout(kindBox);
    kindLayout->setContentsMargins(6, 2, 6, 2);
    const QStringList kinds = {QStringLiteral("Podatak"), QStringLiteral("Apsolutni"), QStringLiteral("Napon"),
                               QStringLiteral("Temper"), QStringLiteral("Protok")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto *b = new QRadioButton(kinds.at(i), kindBox);
        b->setObjectName(QStringLiteral("kind") + QString::number(i));
        m_kind->addButton(b, i);
        kindLayout->addWidget(b);
    }
    m_kind->button(0)->setChecked(true);
    choices->addWidget(kindBox);
    m_regular->setObjectName(QStringLiteral("regularBox"));
    m_regular->setToolTip(QStringLiteral("Na grafu se prikazuju samo redovni (satni) podaci"));
    choices->addWidget(m_regular);
    m_graphButton->setObjectName(QStringLiteral("graphWindowButton"));
    choices->addWidget(m_graphButton);
    choices->addStretch(1);
    graphLayout->addLayout(choices);
    graphLayout->addWidget(m_graph, 1);
    lowerLayout->addWidget(graphSide, 1);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_view);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_top);
    layout->addWidget(splitter, 1);

    // Behaviour.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &OverviewPanel::sortByColumn);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onCurrentRowChanged(current.isValid() ? current.row() : -1); });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        emit graphWindowRequested();
        const qint64 station = m_model->station(index.row());
        const int channel = m_model->channel(index.row());
        if (companion(station, channel))
            emit channelActivated(station, channel);
    });
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(SearchDelayMs);
    connect(m_search, &QLineEdit::textEdited, m_searchTimer, qOverload<>(&QTimer::start));
    connect(m_search, &QLineEdit::returnPressed, this, &OverviewPanel::onSearchTimeout);
    connect(m_searchTimer, &QTimer::timeout, this, &OverviewPanel::onSearchTimeout);
    connect(m_groupBox, &QCheckBox::toggled, this, &OverviewPanel::onGroupBoxToggled);
    connect(m_groupCombo, &QComboBox::currentIndexChanged, this, &OverviewPanel::onGroupChanged);
    connect(m_channel1, &QCheckBox::toggled, this, [this](bool on) { onChannelBox(1, on); });
    connect(m_channel2, &QCheckBox::toggled, this, [this](bool on) { onChannelBox(2, on); });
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
    connect(&m_dm.grupe, &data::Dataset::reset, this, &OverviewPanel::refreshGroupList);
}

void OverviewPanel::setColumns(const QList<OverviewColumn> &columns)
{
    m_model->setColumns(columns);
    applyColumnWidths();
}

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
        int width = std::max(22, cols.at(i).widthChars * charWidth + 14);
        // Date columns are as wide as their text, whatever the font's digits.
        if (cols.at(i).field == u"TERMIN")
            width = std::max(width, fm.horizontalAdvance(QStringLiteral("88. 88. 8888. 88:88")) + 12);
        else if (cols.at(i).field == u"ALARM")
            width = std::max(width, fm.horizontalAdvance(QStringLiteral("88.88.8888 88:88:88")) + 12);
        m_view->setColumnWidth(i, width);
    }
}

void OverviewPanel::setPeriodSource(std::function<DisplayPeriod()> source)
{
    m_periodSource = std::move(source);
}

void OverviewPanel::setScaleSource(std::function<std::optional<SmallGraphScaleInput>()> source)
{
    m_scaleSource = std::move(source);
}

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
    f.channelOnly = m_channel1->isChecked() ? 1 : (m_channel2->isChecked() ? 2 : 0);
    return f;
}

bool OverviewPanel::reload(int userCode)
{
    m_userCode = userCode;
    // Nobody logged in: nothing to ask.
    if (userCode < 0)
        return false;

    BusyCursor busy;
    setUpperPanelsEnabled(false);
    m_loading = true;
    bool ok = false;
    try {
        m_graph->clear();
        m_detail->clear();
        m_companionRow = -1;
        const OverviewFilter f = filter();
        QString error;
        ok = m_dm.OpenQuery(m_dm.ZadnjiPodaci, overviewStatement(userCode, f, m_sortCode), &error);
        if (ok) {
            // The rows are there: show them before the companion list, the station record and the
            // small graph are read.
            setUpperPanelsEnabled(true);
            m_view->viewport()->repaint();
            emit gridLoaded();
            // The companion list only adds facts for the graphs; without it they fall back.
            m_dm.OpenQuery(m_dm.zagraf, companionStatement(userCode, f, m_sortCode));
        } else {
            m_dm.zagraf.detach();
            if (!error.isEmpty())
                emit statusMessage(error);
        }
    } catch (const std::exception &e) {
        ok = false;
        emit statusMessage(QString::fromLocal8Bit(e.what()));
    }
    m_loading = false;
    setUpperPanelsEnabled(true);
    // Every reload starts at the first row of the new order.
    if (ok && m_model->rowCount() > 0)
        selectRow(0);
    emit reloaded(ok);
    return ok;
}

void OverviewPanel::sortByColumn(int column)
{
    const int code = sortCodeForField(m_model->fieldAt(column));
    if (code < 0)
        return;
    m_sortCode = code;
    m_model->setSortCode(code);
    reload();
}

void OverviewPanel::setOnlyActive(bool onlyActive)
{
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
    return i >= 0 && i < m_dm.grupe.table().rowCount() ? i : -1;
}

QString OverviewPanel::groupName(int groupRow) const
{
    return textOf(m_dm.grupe.table(), groupRow, u"naziv");
}

QString OverviewPanel::groupStations(int groupRow) const
{
    return groupRow < 0 ? QString() : textOf(m_dm.grupe.table(), groupRow, u"stanice");
}

bool OverviewPanel::regularOnly() const
{
    return m_regular->isChecked();
}

SeriesKind OverviewPanel::graphKind() const
{
    return seriesKindFromIndex(m_kind->checkedId()).value_or(SeriesKind::Level);
}

int OverviewPanel::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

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
    const data::MemTable &st = m_dm.Stanice.table();
    if (m_dm.Stanice.isAttached() && st.rowCount() > 0) {
        const QString name = textOf(st, 0, u"puno_ime");
        if (!name.isEmpty())
            return name;
    }
    return m_model->text(currentRow(), QStringLiteral("IME_STANICE"));
}

void OverviewPanel::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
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
    loadCompanionPosition(row);
    loadStationRecord(row);
    redrawSmallGraph();
    emit rowSelected(m_model->station(row), m_model->channel(row));
}

void OverviewPanel::loadCompanionPosition(int row)
{
    m_companionRow = -1;
    if (!m_dm.zagraf.isAttached())
        return;
    const data::MemTable &t = m_dm.zagraf.table();
    const int cs = t.fieldIndex(u"XVD_SIFRA");
    const int cc = t.fieldIndex(u"KANAL");
    if (cs < 0 || cc < 0)
        return;
    const qint64 station = m_model->station(row);
    const int channel = m_model->channel(row);
    for (int r = 0; r < t.rowCount(); ++r) {
        if (t.integer(r, cs) == station && t.integer(r, cc) == channel) {
            m_companionRow = r;
            return;
        }
    }
}

void OverviewPanel::loadStationRecord(int row)
{
    // The detail panel is a convenience: its errors leave it empty and the load goes on.
    const qint64 station = m_model->station(row);
    if (!m_dm.OpenQuery(m_dm.Stanice, stationRecordStatement(station))) {
        m_detail->clear();
        return;
    }
    m_detail->showStation(m_dm.Stanice.table(), m_model->channel(row), m_model->text(row, QStringLiteral("PODATAK")));
    if (!m_dm.isLocalMode()) {
        const auto reply = m_dm.ServiceRequest(QStringLiteral("##AktivneGPRSStanice**"), QString());
        m_detail->setGprsText(reply ? gprsLabelText(*reply, station) : QString());
    }
}

std::optional<CompanionInfo> OverviewPanel::companion(qint64 station, int channel) const
{
    if (!m_dm.zagraf.isAttached())
        return std::nullopt;
    const data::MemTable &t = m_dm.zagraf.table();
    const int cs = t.fieldIndex(u"XVD_SIFRA");
    const int cc = t.fieldIndex(u"KANAL");
    if (cs < 0 || cc < 0)
        return std::nullopt;
    for (int r = 0; r < t.rowCount(); ++r) {
        if (t.integer(r, cs) != station || t.integer(r, cc) != channel)
            continue;
        CompanionInfo info;
        info.station = station;
        info.channel = channel;
        info.name = textOf(t, r, u"IME_STANICE");
        const int ck = t.fieldIndex(u"FKOTA_NULE");
        if (ck >= 0 && !t.isNull(r, ck))
            info.zeroElevation = t.real(r, ck);
        info.decimals = textOf(t, r, channel == 2 ? u"br_dec2" : u"br_dec1").toInt();
        info.unit = textOf(t, r, channel == 2 ? u"jedinica2" : u"jedinica1");
        info.measuresAbsolute = flagOf(t, r, u"apsolutno");
        info.hasCurves = flagOf(t, r, u"protok");
        info.litresPerSecond = flagOf(t, r, u"ls_protok");
        return info;
    }
    return std::nullopt;
}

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

    // Channel facts from the companion list; the station record stands in when it is missing.
    CompanionInfo info;
    if (auto c = companion(station, channel)) {
        info = *c;
    } else {
        const data::MemTable &st = m_dm.Stanice.table();
        info.measuresAbsolute = flagOf(st, 0, u"apsolutno");
        info.litresPerSecond = flagOf(st, 0, u"ls_protok");
        info.decimals = textOf(st, 0, channel == 2 ? u"br_dec2" : u"br_dec1").toInt();
        info.unit = textOf(st, 0, channel == 2 ? u"jedinica2" : u"jedinica1");
        const int ck = st.fieldIndex(u"kota_nule");
        if (ck >= 0 && st.rowCount() > 0 && !st.isNull(0, ck))
            info.zeroElevation = st.real(0, ck);
    }
    int recordDecimals = info.decimals;
    {
        const data::MemTable &st = m_dm.Stanice.table();
        bool ok = false;
        const int d = textOf(st, 0, channel == 2 ? u"br_dec2" : u"br_dec1").toInt(&ok);
        if (ok && m_dm.Stanice.isAttached())
            recordDecimals = d;
    }

    SmallGraphView::Series s;
    s.kind = kind;
    s.props = ChannelProps{info.measuresAbsolute, info.litresPerSecond, info.decimals, info.zeroElevation};
    s.axisFormat = smallGraphAxisFormat(kind, recordDecimals, info.litresPerSecond);
    s.hint = SmallGraphHintInput{currentStationName(), kind, info.unit, info.litresPerSecond};
    DisplayPeriod period;
    if (m_periodSource) {
        period = m_periodSource();
    } else {
        const auto p = quickPeriodPickers(QuickPeriod::Last4Days, app::localNow().date());
        period = DisplayPeriod::fromPickers(p->start, p->end);
    }
    s.begin = period.begin();
    s.end = period.end();

    m_graph->clear(s.hint.stationName);
    const QString sql = singleChannelStatement(station, channel, kind, period, regularOnly());
    if (!m_dm.OpenQuery(m_series, sql))
        return; // a failed load draws nothing
    m_graph->plot(m_series.table(), s, m_scaleSource ? m_scaleSource() : std::nullopt);
    m_series.close();
}

void OverviewPanel::refreshGroupList()
{
    const QSignalBlocker quiet(m_groupCombo);
    const QString before = m_groupCombo->currentText();
    m_groupCombo->clear();
    if (m_dm.grupe.isAttached()) {
        const data::MemTable &t = m_dm.grupe.table();
        for (int r = 0; r < t.rowCount(); ++r)
            m_groupCombo->addItem(textOf(t, r, u"naziv"));
    }
    const int again = m_groupCombo->findText(before);
    m_groupCombo->setCurrentIndex(again >= 0 ? again : (m_groupCombo->count() > 0 ? 0 : -1));
}

void OverviewPanel::onGroupChanged(int)
{
    // Another group unticks the box without reloading anything.
    if (m_groupBox->isChecked()) {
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
        m_quietToggles = true;
        other->setChecked(false);
        m_quietToggles = false;
    }
    emit graphWindowClearRequested();
    reload();
}

void OverviewPanel::onSearchTimeout()
{
    m_searchTimer->stop();
    const int row = m_model->search(m_search->text(), searchByCode(m_sortCode));
    if (row >= 0)
        selectRow(row);
}

} // namespace zuva::presentation
