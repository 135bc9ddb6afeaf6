/*
 * Lets the user set up what the table and the graph show: the channel list, the period, the three
 * axes and the options. The widgets hold what is on screen and m_config holds the record.
 * collect() carries the widgets into the record, apply() carries a record into the widgets, and
 * the configuration loads and saves pass through these two. User changes go through mark(), which
 * sets m_displayChanged and signals it, while m_quiet silences it when code writes to the widgets.
 * The owner must give setContextSource() a source before the loads, which take the user and group
 * from it.
 */
#include "ui/presentation/displayconfigtab.h"

#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/presentation/configsql.h"
#include "core/presentation/configstore.h"
#include "ui/presentation/axisgroupbox.h"
#include "ui/presentation/displaylistdelegate.h"
#include "ui/presentation/displaylistmodel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zuva::presentation {

namespace {

// Hints are kept with the system's line breaks; tool tips want plain ones.
QString hint(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

const QString NoteText = QStringLiteral(
    "  Postavljena konfiguracija ne sprema se automatski.\r\n  Kliknite na \"Spremi konfiguraciju\" za spremanje !");
const QString PeriodHint =
    QStringLiteral("Izaberi vremenski raspon za prikaz podataka.\r\nVrijedi za TABELARNI i GRAFIČKI prikaz.");
const QString LimitsHint = QStringLiteral(
    "Omogući prikaz linija graničnih vrijednosti\r\ni isticanje vrijednosti van granica u tabeli.\r\nPrikaz je na "
    "PRVOJ OSI\r\nVrijednosti za GRAF 1 (crveni) uzimaju se iz\r\nstupaca \"Granica 1\"  i  \"Granica 2\"");
const QString DischargeHint =
    QStringLiteral("Omogući prikaz protoka u TABELI i NA GRAFU\r\nako postoji krivulja protoka.");
const QString TitleHint = QStringLiteral("Tekst koji će se pojaviti u naslovu grafa");
const QString SmallGraphText = QStringLiteral("Prikaz grafa u glavnom prozoru u mjerilu  1:");

// One check box of the options group. The text is its label, its object name and its key in
// m_options, and controls() and setControls() look it up by the same literal. A text changed in
// one place only would give them a null pointer.
struct OptionSpec
{
    QString text;
    ConfigControl control;
    QString hint;
};

// The order of the list is the order of the boxes on screen. The list is built once, on first use.
const QList<OptionSpec> &optionSpecs()
{
    static const QList<OptionSpec> specs = {
        {QStringLiteral("Oznake podataka na grafu"), ConfigControl::PointMarks, {}},
        {QStringLiteral("Podebljana linija grafa"), ConfigControl::BoldLine, {}},
        {QStringLiteral("Prikaz graničnih vrijednosti"), ConfigControl::ShowLimits, LimitsHint},
        {QStringLiteral("Prikaz mjerila"), ConfigControl::ShowScale, {}},
        {QStringLiteral("Prikaz naslova grafa"), ConfigControl::ShowTitle, {}},
        {QStringLiteral("Prikaz protoka"), ConfigControl::ShowDischarge, DischargeHint},
        {QStringLiteral("Popunjavanje SV datoteke"), ConfigControl::SvFill, {}},
        {QStringLiteral("SV datoteka sa 7 mjesta"), ConfigControl::Sv7, {}},
        {QStringLiteral("Prikaz vanrednih podataka"), ConfigControl::Extraordinary, {}},
        {QStringLiteral("Prikaz u apsolutnim vrijednostima"), ConfigControl::Absolute, {}},
        {SmallGraphText, ConfigControl::SmallGraphScaled, {}},
    };
    return specs;
}

} // namespace

DisplayConfigTab::DisplayConfigTab(data::TZUVA_DM &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("displayConfigTab"));
    buildUi();
    buildMenu();
    // Needs the widgets from buildUi(). The defaults go in silently, and the period chosen next
    // fills the date pickers.
    setControls(ConfigControls::defaults());
    chooseQuickPeriod(QuickPeriod::Last4Days);
    // Set directly so that the tab starts out as changed whatever the calls above did. Signals
    // sent from the constructor reach no receiver outside the tab, as none can be connected yet.
    m_displayChanged = true;
}

DisplayConfigTab::~DisplayConfigTab() = default;

void DisplayConfigTab::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // Caption, note and the save button.
    auto *head = new QHBoxLayout;
    m_caption = new QLabel(configCaption(false, {}), this);
    m_caption->setObjectName(QStringLiteral("configCaption"));
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.15);
    m_caption->setFont(captionFont);
    head->addWidget(m_caption);
    head->addSpacing(20);
    auto *note = new QLabel(hint(NoteText), this);
    note->setObjectName(QStringLiteral("configNote"));
    note->setStyleSheet(QStringLiteral("QLabel { color: #800000; }"));
    head->addWidget(note);
    head->addStretch(1);
    m_save = new QPushButton(QStringLiteral("Spremi konfiguraciju"), this);
    m_save->setObjectName(QStringLiteral("saveConfig"));
    m_save->setToolTip(QStringLiteral("Spremi postavljenu konfiguraciju u bazu"));
    head->addWidget(m_save);
    layout->addLayout(head);

    // Middle: the display list takes the spare width and height, the period stands beside it.
    auto *middle = new QHBoxLayout;
    middle->setSpacing(6);
    m_listModel = new DisplayListModel(m_dm.prikaz, this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("displayList"));
    m_list->setModel(m_listModel);
    m_list->setItemDelegate(new DisplayListDelegate(m_list));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click only selects the row. Editing starts with a double click, the edit key or by
    // typing.
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, QColor(206, 255, 255));
    // Both groups get the same colours, so the selected row looks the same when the window is not
    // active.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    m_list->setPalette(pal);
    // Every title whole; the station name takes what is left.
    QHeaderView *header = m_list->horizontalHeader();
    const QFontMetrics headerFont(header->font());
    for (int c = 0; c < DisplayListModel::ColumnCount; ++c) {
        const QString title = m_listModel->headerData(c, Qt::Horizontal).toString();
        m_list->setColumnWidth(c, headerFont.horizontalAdvance(title) + 16);
    }
    // The stretch mode overrides the width set for this column in the loop above.
    header->setSectionResizeMode(DisplayListModel::Stanica, QHeaderView::Stretch);
    header->setMinimumSectionSize(24);
    middle->addWidget(m_list, 1);
    middle->addWidget(buildPeriodBox(), 0, Qt::AlignTop);
    layout->addLayout(middle, 1);

    // Bottom: the three axes and the options.
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    for (int a = 0; a < 3; ++a) {
        m_axes[size_t(a)] = new AxisGroupBox(a, this);
        bottom->addWidget(m_axes[size_t(a)]);
        connect(m_axes[size_t(a)], &AxisGroupBox::changed, this, &DisplayConfigTab::mark);
        connect(m_axes[size_t(a)], &AxisGroupBox::graphTicked, this, [this, a](int graph) {
            // Reads all axes, lets tickAxisGraph() settle the ticks, and writes all three boxes
            // back, because a tick on one axis can change the others.
            ConfigControls c = controls();
            tickAxisGraph(c.axes, a, graph);
            m_quiet = true;
            for (int i = 0; i < 3; ++i)
                m_axes[size_t(i)]->setControls(c.axes[size_t(i)]);
            m_quiet = false;
        });
    }
    bottom->addWidget(buildOptionsBox(), 1);
    layout->addLayout(bottom);

    connect(m_save, &QPushButton::clicked, this, &DisplayConfigTab::save);
    connect(m_list, &QWidget::customContextMenuRequested, this, &DisplayConfigTab::showContextMenu);
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Re-sorts after positions were edited.
        if (section == DisplayListModel::Pozicija)
            loadDisplayList();
    });
    // After the dataset reports a flushed row, that row becomes current again. The column is kept,
    // or 0 is used without a current cell. The range test covers a row number the list does not
    // have.
    connect(&m_dm.prikaz, &data::Dataset::flushed, this, [this](int row) {
        if (row >= 0 && row < m_listModel->rowCount())
            m_list->setCurrentIndex(m_listModel->index(row, m_list->currentIndex().isValid() ? m_list->currentIndex().column() : 0));
    });
}

QWidget *DisplayConfigTab::buildPeriodBox()
{
    auto *box = new QGroupBox(QStringLiteral(" Vremenski raspon prikaza"), this);
    box->setObjectName(QStringLiteral("periodBox"));
    box->setToolTip(hint(PeriodHint));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(2);
    m_period = new QButtonGroup(this);
    const QStringList texts = quickPeriodTexts();
    for (int i = 0; i < texts.size(); ++i) {
        auto *b = new QRadioButton(texts.at(i), box);
        b->setObjectName(QStringLiteral("period") + QString::number(i));
        // The button id is the QuickPeriod value, which onQuickPeriod() and quickPeriod() cast
        // back. The order of quickPeriodTexts() must therefore follow the enum.
        m_period->addButton(b, i);
        column->addWidget(b);
    }
    m_start = new QDateEdit(box);
    m_end = new QDateEdit(box);
    for (QDateEdit *e : {m_start, m_end}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // Brings the pickers' events to eventFilter(), which refreshes their latest allowed date.
        e->installEventFilter(this);
    }
    m_start->setObjectName(QStringLiteral("startPicker"));
    m_end->setObjectName(QStringLiteral("endPicker"));
    column->addSpacing(4);
    column->addWidget(new QLabel(QStringLiteral("Početni termin"), box));
    column->addWidget(m_start);
    column->addWidget(new QLabel(QStringLiteral("Završni termin"), box));
    column->addWidget(m_end);
    m_applyDates = new QPushButton(QStringLiteral("Primjeni izbor datuma"), box);
    m_applyDates->setObjectName(QStringLiteral("applyDates"));
    // Hidden, it keeps its place, so the box does not jump when a date changes.
    QSizePolicy keep = m_applyDates->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_applyDates->setSizePolicy(keep);
    m_applyDates->hide();
    column->addSpacing(4);
    column->addWidget(m_applyDates);

    // idClicked comes from user clicks and not from setChecked(), which is why chooseQuickPeriod()
    // calls the handler itself.
    connect(m_period, &QButtonGroup::idClicked, this, &DisplayConfigTab::onQuickPeriod);
    // A date changed by hand only marks the display and offers the apply button. The period goes
    // out when that button is pressed, so the user can set both dates first. Dates written by
    // onQuickPeriod() arrive with m_quiet set and are ignored here.
    auto pickerChanged = [this](ConfigControl which) {
        if (m_quiet)
            return;
        mark(which);
        m_applyDates->show();
    };
    connect(m_start, &QDateEdit::dateChanged, this, [pickerChanged] { pickerChanged(ConfigControl::PeriodStart); });
    connect(m_end, &QDateEdit::dateChanged, this, [pickerChanged] { pickerChanged(ConfigControl::PeriodEnd); });
    connect(m_applyDates, &QPushButton::clicked, this, [this] {
        // An empty text means the period is usable. After a refusal the button stays visible, so
        // the dates can be corrected and applied again.
        const QString problem = periodProblem(period());
        if (!problem.isEmpty()) {
            emit periodRefused(periodProblemTitle(), problem);
            return;
        }
        emit periodApplied(period());
        m_applyDates->hide();
    });
    return box;
}

QWidget *DisplayConfigTab::buildOptionsBox()
{
    auto *box = new QGroupBox(QStringLiteral(" Opcije prikaza "), this);
    box->setObjectName(QStringLiteral("optionsBox"));
    // One column: it stands beside the three axes, where the height is and the width is not.
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(1);
    for (const OptionSpec &spec : optionSpecs()) {
        auto *b = new QCheckBox(spec.text, box);
        b->setObjectName(spec.text);
        if (!spec.hint.isEmpty())
            b->setToolTip(hint(spec.hint));
        m_options.insert(spec.text, b);
        const ConfigControl control = spec.control;
        // toggled is also sent when setControls() writes the box, hence the m_quiet test. Without
        // it, loading a configuration would send the three direct signals below as if the user had
        // clicked.
        connect(b, &QCheckBox::toggled, this, [this, control](bool on) {
            if (m_quiet)
                return;
            mark(control);
            if (control == ConfigControl::PointMarks)
                emit pointMarksChanged(on);
            else if (control == ConfigControl::BoldLine)
                emit boldLineChanged(on);
            else if (control == ConfigControl::Absolute)
                onAbsoluteToggled(on);
        });
        // Two options do not stand alone: this one has a row of fields below it, and the title
        // option shares its row with the title text.
        if (spec.control == ConfigControl::SmallGraphScaled) {
            column->addWidget(b);
            auto *row = new QHBoxLayout;
            row->setContentsMargins(20, 0, 0, 0);
            m_smallScale = new QLineEdit(QStringLiteral("100"), box);
            m_smallScale->setObjectName(QStringLiteral("smallGraphScale"));
            m_smallOffset = new QLineEdit(QStringLiteral("0"), box);
            m_smallOffset->setObjectName(QStringLiteral("smallGraphOffset"));
            for (QLineEdit *e : {m_smallScale, m_smallOffset}) {
                e->setMaximumWidth(60);
                e->setAlignment(Qt::AlignRight);
            }
            row->addWidget(m_smallScale);
            row->addWidget(new QLabel(QStringLiteral("Pomak"), box));
            row->addWidget(m_smallOffset);
            m_flip = new QCheckBox(QStringLiteral("Okreni"), box);
            m_flip->setObjectName(QStringLiteral("Okreni"));
            row->addWidget(m_flip);
            row->addStretch(1);
            column->addLayout(row);
            // textEdited is sent for typing and not for setText(), so a loaded configuration does
            // not mark the display through these fields.
            connect(m_smallScale, &QLineEdit::textEdited, this, [this] { mark(ConfigControl::SmallGraphScale); });
            connect(m_smallOffset, &QLineEdit::textEdited, this, [this] { mark(ConfigControl::SmallGraphOffset); });
            connect(m_flip, &QCheckBox::toggled, this, [this] { mark(ConfigControl::SmallGraphFlip); });
        } else if (spec.control == ConfigControl::ShowTitle) {
            auto *row = new QHBoxLayout;
            row->addWidget(b);
            m_title = new QLineEdit(QStringLiteral("Naslov grafa"), box);
            m_title->setObjectName(QStringLiteral("titleText"));
            m_title->setToolTip(TitleHint);
            // Wide enough for the initial text plus 16 pixels, so the default title can be read
            // whole.
            m_title->setMinimumWidth(m_title->fontMetrics().horizontalAdvance(m_title->text()) + 16);
            row->addWidget(m_title, 1);
            column->addLayout(row);
            connect(m_title, &QLineEdit::textEdited, this, [this] { mark(ConfigControl::TitleText); });
        } else {
            column->addWidget(b);
        }
    }
    column->addStretch(1);
    return box;
}

void DisplayConfigTab::buildMenu()
{
    m_menu = new QMenu(this);
    const QStringList graphs = {QStringLiteral("Graf 1 (plavi)"), QStringLiteral("Graf 2 (crveni)"),
                                QStringLiteral("Graf 3 (zeleni)"), QStringLiteral("Graf 4 (ljubičasti)")};
    for (int k = 0; k < graphs.size(); ++k) {
        QAction *a = m_menu->addAction(graphs.at(k));
        // The row is looked up when the action runs, not when the menu is built. k is the graph
        // slot, 0 to 3, in the order of the texts above.
        connect(a, &QAction::triggered, this, [this, k] { putRowOnGraph(m_list->currentIndex().row(), k); });
    }
    QAction *off = m_menu->addAction(QStringLiteral("Nije na grafu"));
    connect(off, &QAction::triggered, this, [this] { takeRowOffGraph(m_list->currentIndex().row()); });
    m_menu->addSeparator();
    QAction *reset = m_menu->addAction(QStringLiteral("Poništi sve"));
    reset->setToolTip(QStringLiteral("Poništi grafički prikaz za sve stanice"));
    m_menu->setToolTipsVisible(true);
    connect(reset, &QAction::triggered, this, &DisplayConfigTab::resetAllGraphs);
    connect(m_menu->addAction(QStringLiteral("Aktiviraj sve")), &QAction::triggered, this, &DisplayConfigTab::activateAll);
    connect(m_menu->addAction(QStringLiteral("Obriši sve granice")), &QAction::triggered, this,
            &DisplayConfigTab::clearAllLimits);
}

void DisplayConfigTab::showContextMenu(const QPoint &pos)
{
    const QModelIndex index = m_list->indexAt(pos);
    // The menu actions work on the current row, so the row under the pointer must become current
    // before the menu opens. A click below the last row leaves the current row as it was.
    if (index.isValid())
        m_list->setCurrentIndex(index);
    m_menu->popup(m_list->viewport()->mapToGlobal(pos));
}

void DisplayConfigTab::setContextSource(std::function<Context()> source)
{
    m_contextSource = std::move(source);
}

DisplayConfigTab::Context DisplayConfigTab::context() const
{
    // Calling an empty std::function would throw, so a tab without a source works with a default
    // Context.
    return m_contextSource ? m_contextSource() : Context{};
}

// The common gate for changes made in the controls. Nothing happens while m_quiet is set or when
// marksDisplayChanged() says the control does not affect the display.
void DisplayConfigTab::mark(ConfigControl control)
{
    if (m_quiet || !marksDisplayChanged(control))
        return;
    m_displayChanged = true;
    emit displayChangedMarked();
}

// Takes a snapshot of the widgets without checking the typed texts. The "Okreni" box is not read
// here; smallGraphScale() takes it directly.
ConfigControls DisplayConfigTab::controls() const
{
    ConfigControls c;
    for (int a = 0; a < 3; ++a)
        c.axes[size_t(a)] = m_axes[size_t(a)]->controls();
    auto on = [this](const QString &text) { return m_options.value(text)->isChecked(); };
    c.svFill = on(QStringLiteral("Popunjavanje SV datoteke"));
    c.showDischarge = on(QStringLiteral("Prikaz protoka"));
    c.pointMarks = on(QStringLiteral("Oznake podataka na grafu"));
    c.boldLine = on(QStringLiteral("Podebljana linija grafa"));
    c.showLimits = on(QStringLiteral("Prikaz graničnih vrijednosti"));
    c.showScale = on(QStringLiteral("Prikaz mjerila"));
    c.showTitle = on(QStringLiteral("Prikaz naslova grafa"));
    c.absolute = on(QStringLiteral("Prikaz u apsolutnim vrijednostima"));
    c.extraordinary = on(QStringLiteral("Prikaz vanrednih podataka"));
    c.sv7 = on(QStringLiteral("SV datoteka sa 7 mjesta"));
    c.smallGraphScaled = on(SmallGraphText);
    c.smallGraphScaleText = m_smallScale->text();
    c.smallGraphOffsetText = m_smallOffset->text();
    return c;
}

void DisplayConfigTab::setControls(const ConfigControls &c)
{
    // The earlier value is restored at the end instead of false, so a caller that was already
    // quiet stays quiet after this call.
    const bool quietBefore = m_quiet;
    m_quiet = true;
    for (int a = 0; a < 3; ++a)
        m_axes[size_t(a)]->setControls(c.axes[size_t(a)]);
    auto set = [this](const QString &text, bool v) { m_options.value(text)->setChecked(v); };
    set(QStringLiteral("Popunjavanje SV datoteke"), c.svFill);
    set(QStringLiteral("Prikaz protoka"), c.showDischarge);
    set(QStringLiteral("Oznake podataka na grafu"), c.pointMarks);
    set(QStringLiteral("Podebljana linija grafa"), c.boldLine);
    set(QStringLiteral("Prikaz graničnih vrijednosti"), c.showLimits);
    set(QStringLiteral("Prikaz mjerila"), c.showScale);
    set(QStringLiteral("Prikaz naslova grafa"), c.showTitle);
    set(QStringLiteral("Prikaz u apsolutnim vrijednostima"), c.absolute);
    set(QStringLiteral("Prikaz vanrednih podataka"), c.extraordinary);
    set(QStringLiteral("SV datoteka sa 7 mjesta"), c.sv7);
    set(SmallGraphText, c.smallGraphScaled);
    m_smallScale->setText(c.smallGraphScaleText);
    m_smallOffset->setText(c.smallGraphOffsetText);
    // Done here because the handler of the absolute option is silenced by m_quiet and would not
    // adjust the inverted boxes.
    for (AxisGroupBox *a : m_axes)
        a->setInvertedEnabled(!c.absolute);
    m_quiet = quietBefore;
}

// Brings m_config up to date with the widgets and returns it. The old record goes in as well,
// since it holds values kept outside ConfigControls, such as the scaled range of an axis. The
// resulting controls are written back, so the screen shows what the record now says.
DisplayConfig DisplayConfigTab::collect()
{
    const Collected c = collectAndApply(controls(), m_config);
    m_config = c.config;
    setControls(c.controls);
    m_listModel->setSlots(m_config.graphSlots);
    return m_config;
}

// Makes a record the current one. The comparison must come before m_config is overwritten. The
// widgets are written even when the records are equal, because the user may have changed them
// since the last collect().
void DisplayConfigTab::apply(const DisplayConfig &config)
{
    // Another configuration shows other things in the table and the graph.
    if (!(config == m_config)) {
        m_displayChanged = true;
        emit displayChangedMarked();
    }
    m_config = config;
    setControls(applyConfig(config));
    m_listModel->setSlots(m_config.graphSlots);
}

void DisplayConfigTab::applyBlock(const QByteArray &block)
{
    // A block that cannot be decoded leaves the record and the widgets as they are.
    if (auto c = DisplayConfig::decode(block))
        apply(*c);
}

// Writes straight into the record and marks nothing. An axis outside 0 to 2 is ignored.
void DisplayConfigTab::setAxisScaledRange(int axis, float range)
{
    if (axis >= 0 && axis < 3)
        m_config.axes[size_t(axis)].scaledRange = range;
}

void DisplayConfigTab::onAbsoluteToggled(bool on)
{
    // Unticks "inverted" on the three axes whichever way the option was switched, and leaves the
    // boxes enabled only while absolute values are off. Silenced because the switch itself has
    // already been marked. Setting m_quiet to false afterwards is right, as the toggle handler
    // calls this only when it was false.
    m_quiet = true;
    for (AxisGroupBox *a : m_axes) {
        a->invertedBox()->setChecked(false);
        a->setInvertedEnabled(!on);
    }
    m_quiet = false;
}

// "Okreni" is not in m_options and needs its own branch. A text that is not known gives a null
// pointer, so callers must check or use an exact label.
QCheckBox *DisplayConfigTab::option(const QString &text) const
{
    if (text == u"Okreni")
        return m_flip;
    return m_options.value(text);
}

QString DisplayConfigTab::titleText() const
{
    return m_title->text();
}

// Gives no value while the option is off, which tells the caller that no scale was asked for. The
// two texts are passed on as typed, without conversion.
std::optional<SmallGraphScaleInput> DisplayConfigTab::smallGraphScale() const
{
    if (!m_options.value(SmallGraphText)->isChecked())
        return std::nullopt;
    SmallGraphScaleInput in;
    in.scaleText = m_smallScale->text();
    in.offsetText = m_smallOffset->text();
    in.flip = m_flip->isChecked();
    return in;
}

// ---- period -----------------------------------------------------------------------------------

DisplayPeriod DisplayConfigTab::period() const
{
    return DisplayPeriod{m_start->date(), m_end->date()};
}

QuickPeriod DisplayConfigTab::quickPeriod() const
{
    const int id = m_period->checkedId();
    // checkedId() is -1 when no button is ticked, and that counts as a custom period.
    return id >= 0 ? QuickPeriod(id) : QuickPeriod::Custom;
}

// Chooses a period from code with the same effect as a click: the pickers are filled and the
// period is sent out.
void DisplayConfigTab::chooseQuickPeriod(QuickPeriod choice)
{
    if (QAbstractButton *b = m_period->button(int(choice)))
        b->setChecked(true);
    onQuickPeriod(int(choice));
}

// Not silenced, so a date that really changes marks the display and brings up the apply button, as
// if the user had set it. Setting the date already shown sends nothing.
void DisplayConfigTab::setPickers(const QDate &start, const QDate &end)
{
    m_start->setDate(start);
    m_end->setDate(end);
}

// Keeps today as the latest date that can be picked. The limit has to move with the calendar: in a
// program opened on the 5th and used on the 6th, the 6th could not be chosen otherwise.
void DisplayConfigTab::updateDateLimits()
{
    const QDate today = app::localToday();
    for (QDateEdit *e : {m_start, m_end}) {
        if (e->maximumDate() != today) {
            // A new limit can pull a later date back, which would be reported as a change by the
            // user.
            const QSignalBlocker quiet(e);
            e->setMaximumDate(today);
        }
    }
}

// Refreshes the limit just before a picker is used. The mouse press is watched as well because a
// picker that already has the focus gets no new FocusIn. The event itself is passed on unchanged.
bool DisplayConfigTab::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_start || watched == m_end)
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
        updateDateLimits();
    return QWidget::eventFilter(watched, event);
}

void DisplayConfigTab::showEvent(QShowEvent *event)
{
    updateDateLimits();
    QWidget::showEvent(event);
}

// Handles a choice among the period buttons. A quick period fills and locks the pickers, while a
// choice without dates of its own unlocks them and keeps the dates shown. In both cases the
// resulting period goes out at once.
void DisplayConfigTab::onQuickPeriod(int id)
{
    // Must come before the dates are set: with yesterday's limit still in force, an end date of
    // today would be cut back to yesterday.
    updateDateLimits();
    const auto choice = QuickPeriod(id);
    if (const auto p = quickPeriodPickers(choice, app::localToday())) {
        m_quiet = true;
        m_start->setDate(p->start.date());
        m_end->setDate(p->end.date());
        // Released before mark() below, which would otherwise ignore the call. Thus two date
        // changes end in one mark.
        m_quiet = false;
        m_start->setEnabled(false);
        m_end->setEnabled(false);
        mark(ConfigControl::QuickPeriod);
    } else {
        m_start->setEnabled(true);
        m_end->setEnabled(true);
    }
    // The period is sent right after this, so there is nothing left to apply.
    m_applyDates->hide();
    emit periodApplied(period());
}

// ---- loads and saves --------------------------------------------------------------------------

bool DisplayConfigTab::listEditing() const
{
    // An open cell editor means the row is being edited.
    return m_list->currentIndex().isValid() && m_list->indexWidget(m_list->currentIndex()) != nullptr;
}

void DisplayConfigTab::updateCaption()
{
    m_caption->setText(configCaptionFor(context(), m_dm.grupe));
}

QString DisplayConfigTab::caption() const
{
    return m_caption->text();
}

// Loads the user's stored configuration, if there is one. collect() runs first so that m_config
// matches the screen, both as the record handed to the loader and as the one apply() compares
// with. The namespace is written out because this method hides the free function of the same name.
void DisplayConfigTab::loadUserConfig()
{
    collect();
    if (const auto config = presentation::loadUserConfig(m_dm, context().userCode, m_config))
        apply(*config);
    updateCaption();
}

void DisplayConfigTab::loadGroupConfig()
{
    // The group row in the context refers to the group list, so there is nothing to load until
    // that list is open.
    if (!m_dm.grupe.isAttached())
        return;
    const GroupConfigLoad load = presentation::loadGroupConfig(m_dm, context().groupRow, m_config);
    // Without a stored configuration the current one stays, but a status text is still passed on
    // and the caption is still updated.
    if (load.stored)
        apply(*load.stored);
    if (!load.statusText.isEmpty())
        emit statusMessage(load.statusText);
    updateCaption();
}

// Reloads the groups of the user, then the configuration of the chosen group if the group filter
// is on. Nothing is done without recent data or with a negative user code. When the query fails,
// an error text is reported if there is one, and groupListReloaded is not sent.
void DisplayConfigTab::loadGroupList()
{
    const Context ctx = context();
    if (ctx.latestDataEmpty || ctx.userCode < 0)
        return;
    QString error;
    if (!m_dm.OpenQuery(m_dm.grupe, groupListStatement(ctx.userCode), &error)) {
        if (!error.isEmpty())
            emit statusMessage(error);
        return;
    }
    // The context is asked again after the query, so the filter state tested is the present one
    // and not the copy taken at the start.
    if (context().groupFilter)
        loadGroupConfig();
    updateCaption();
    // Sent last, so receivers find the configuration and the caption already updated.
    emit groupListReloaded();
}

bool DisplayConfigTab::displayListOpen() const
{
    return m_dm.prikaz.isAttached();
}

// Fills the list with the user's channels for the stations that displayListStations() takes from
// the context and the group list. It therefore reflects the group list as loaded at this moment. A
// header click on the position column also ends up here, to sort the rows again.
void DisplayConfigTab::loadDisplayList()
{
    const Context ctx = context();
    if (ctx.latestDataEmpty || ctx.userCode < 0)
        return;
    QString error;
    const QString sql = displayListStatement(ctx.userCode, displayListStations(context(), m_dm.grupe));
    if (!m_dm.OpenQuery(m_dm.prikaz, sql, &error) && !error.isEmpty())
        emit statusMessage(error);
}

void DisplayConfigTab::save()
{
    // The record must take in the widgets first, or the save would write the values from before
    // the last changes.
    collect();
    const ConfigSave saved = saveConfig(m_dm, context(), m_config);
    if (!saved.statusText.isEmpty())
        emit statusMessage(saved.statusText);
    if (saved.target == ConfigSave::Target::Group) {
        // The filter request goes out before the reload because loadGroupList() reads the filter
        // from the context. Once the owner has switched it off, the reload refreshes the list
        // without applying a group configuration again.
        emit groupFilterOffRequested();
        loadGroupList();
    }
}

// ---- pop-up menu ------------------------------------------------------------------------------

void DisplayConfigTab::putRowOnGraph(int row, int slot)
{
    // Without a current row the menu passes -1, which is refused here together with a slot outside
    // 0 to 3.
    if (row < 0 || row >= m_listModel->rowCount() || slot < 0 || slot > 3)
        return;
    // Replaces whatever the slot held. Other slots are not touched, so the same channel can stand
    // in two of them.
    m_config.graphSlots[size_t(slot)] = GraphSlot{qint32(m_listModel->station(row)), quint8(m_listModel->channel(row))};
    // The slot is set even while a cell is being edited, but the row is not written then. A row
    // that already has "D" is not written again.
    if (!listEditing() && m_listModel->field(row, u"prikaz") != u"D")
        m_listModel->setField(row, u"prikaz", QStringLiteral("D"));
    m_listModel->setSlots(m_config.graphSlots);
    // The table and graph show other channels now.
    m_displayChanged = true;
    emit displayChangedMarked();
}

void DisplayConfigTab::takeRowOffGraph(int row)
{
    if (row < 0 || row >= m_listModel->rowCount() || listEditing())
        return;
    // A row that is not shown is left alone, and the display is not marked for it.
    if (m_listModel->field(row, u"prikaz") == u"D") {
        m_listModel->setField(row, u"prikaz", QStringLiteral("N"));
        m_displayChanged = true;
        emit displayChangedMarked();
    }
}

// Empties the four slots and takes the rows off the display. With a cell editor open only the
// slots are emptied, since writing rows would interfere with the edit in progress.
void DisplayConfigTab::resetAllGraphs()
{
    for (GraphSlot &s : m_config.graphSlots)
        s = GraphSlot{-1, 0};
    m_listModel->setSlots(m_config.graphSlots);
    if (!listEditing()) {
        // Painting is off during the loop so that the list is drawn once and not after each row.
        m_list->setUpdatesEnabled(false);
        for (int r = 0; r < m_listModel->rowCount(); ++r) {
            // Both fields go into one call, so a row is changed as a unit.
            m_listModel->setFields(r, {{QStringLiteral("graf"), -1}, {QStringLiteral("prikaz"), QStringLiteral("N")}});
        }
        m_list->setUpdatesEnabled(true);
        // The writes can move the current row through the flushed handler, so the selection is put
        // back on the first row.
        if (m_listModel->rowCount() > 0)
            m_list->setCurrentIndex(m_listModel->index(0, 0));
    }
    m_displayChanged = true;
    emit displayChangedMarked();
}

// Shows all rows, with "graf" set to -1 as in resetAllGraphs(). The slots in m_config are not
// changed, so the channels assigned to the graphs stay assigned. Does nothing while a cell is
// being edited.
void DisplayConfigTab::activateAll()
{
    if (listEditing())
        return;
    m_list->setUpdatesEnabled(false);
    for (int r = 0; r < m_listModel->rowCount(); ++r) {
        m_listModel->setFields(r, {{QStringLiteral("graf"), -1}, {QStringLiteral("prikaz"), QStringLiteral("D")}});
    }
    m_list->setUpdatesEnabled(true);
    m_displayChanged = true;
    emit displayChangedMarked();
}

void DisplayConfigTab::clearAllLimits()
{
    if (listEditing())
        return;
    m_list->setUpdatesEnabled(false);
    for (int r = 0; r < m_listModel->rowCount(); ++r) {
        // An invalid QVariant clears the field. Writing 0 instead would set a limit at zero.
        m_listModel->setFields(r, {{QStringLiteral("min_prik"), QVariant()}, {QStringLiteral("max_prik"), QVariant()}});
    }
    m_list->setUpdatesEnabled(true);
}

} // namespace zuva::presentation
