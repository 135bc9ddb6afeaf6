/*
 * Shows the editor's data rows and control points in two tables and turns button presses into
 * calls on that editor. The panel keeps no copy of the data: the table models and the handlers
 * work on the dialog's editor, and row numbers in the tables are used directly as its indexes.
 * Changing the dates only reveals the refresh button; data is fetched when that is pressed. The
 * editor's loaded signal then brings the pickers back in line with the period it holds. Results
 * and errors are reported through the dialog.
 */
#include "ui/correction/editordatapanel.h"

#include "core/app/timebase.h"
#include "core/correction/editormodels.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"
#include "ui/correction/stationdatadialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zuva::correction {

namespace {

// Both tables select whole rows. Deletion depends on this, because selectedRows() returns a row
// only when all its columns are selected.
QTableView *newTable(QAbstractItemModel *model, QWidget *parent)
{
    auto *t = new QTableView(parent);
    t->setModel(model);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                       | QAbstractItemView::AnyKeyPressed);
    // Row height follows the font: a font height of 16 pixels gives rows of 22.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

QDateEdit *newPicker(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Tells the editor while a cell editor of the row table is open.
class RowEditDelegate final : public QStyledItemDelegate
{
public:
    RowEditDelegate(StationDataEditor &editor, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_editor(editor)
    {
    }
    // The view calls this when editing of a cell begins. The method is const, but the editor is
    // held by reference, so its flag can still be changed.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_editor.setRowEditOpen(true);
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The view destroys the cell widget after a commit as well as after a cancel, so the flag is
    // cleared in both cases. On a commit the value is written to the model first, while the flag
    // is still set.
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        m_editor.setRowEditOpen(false);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    StationDataEditor &m_editor;
};

} // namespace

EditorDataPanel::EditorDataPanel(StationDataDialog &dialog, QWidget *parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
    StationDataEditor *editor = &dialog.editor();
    m_rowModel = new DataRowModel(editor, this);
    m_pointModel = new ControlPointModel(editor, this);
    m_rows = newTable(m_rowModel, this);
    m_rows->setObjectName(QStringLiteral("tablicaPodataka"));
    m_points = newTable(m_pointModel, this);
    m_points->setObjectName(QStringLiteral("kontrolneTocke"));
    // The models have no access to message boxes; a refused cell edit is signalled and the dialog
    // shows the reason.
    connect(m_rowModel, &DataRowModel::editRefused, &m_dialog, &StationDataDialog::tell);
    connect(m_pointModel, &ControlPointModel::editRefused, &m_dialog, &StationDataDialog::tell);

    // The period and the whole year.
    m_first = newPicker(this);
    m_last = newPicker(this);
    m_refresh = new QPushButton(QStringLiteral("Osvježi"), this);
    m_wholeYear = new QCheckBox(QStringLiteral("Cijela godina"), this);
    m_year = new QSpinBox(this);
    // The upper limit is the local year at construction.
    m_year->setRange(1990, app::localToday().year());
    m_year->setVisible(false);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Početni termin:"), this));
    period->addWidget(m_first);
    period->addWidget(new QLabel(QStringLiteral("Završni termin:"), this));
    period->addWidget(m_last);
    period->addWidget(m_refresh);
    period->addSpacing(16);
    period->addWidget(m_wholeYear);
    period->addWidget(m_year);
    period->addStretch(1);
    m_addRow = new QPushButton(QStringLiteral("Dodaj podatak"), this);
    m_addRow->setToolTip(texts::hintAddRow());
    period->addWidget(m_addRow);

    // Inserting a row by hand, and deleting the selected ones.
    m_newTime = new QLineEdit(this);
    m_newTime->setPlaceholderText(QStringLiteral("DD.MM.GGGG HH:MM:SS"));
    m_newValue = new QLineEdit(this);
    m_newCorrection = new QLineEdit(QStringLiteral("0"), this);
    m_insert = new QPushButton(QStringLiteral("Umetni red"), this);
    m_delete = new QPushButton(QStringLiteral("Obriši označene redove"), this);
    auto *insert = new QHBoxLayout;
    insert->addWidget(new QLabel(QStringLiteral("Termin:"), this));
    insert->addWidget(m_newTime, 2);
    insert->addWidget(new QLabel(QStringLiteral("Podatak:"), this));
    insert->addWidget(m_newValue, 1);
    insert->addWidget(new QLabel(QStringLiteral("Korekcija:"), this));
    insert->addWidget(m_newCorrection, 1);
    insert->addWidget(m_insert);
    insert->addWidget(m_delete);

    auto *rowsBox = new QVBoxLayout;
    rowsBox->addWidget(m_rows, 1);
    rowsBox->addLayout(insert);

    // Control points with their description.
    auto *pointsGroup = new QGroupBox(QStringLiteral("Kontrolne točke"), this);
    m_pointText = new QLineEdit(pointsGroup);
    m_deletePoint = new QPushButton(QStringLiteral("Obriši točku"), pointsGroup);
    auto *pointsLayout = new QVBoxLayout(pointsGroup);
    pointsLayout->addWidget(m_points, 1);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(QStringLiteral("Opis:"), pointsGroup));
    textRow->addWidget(m_pointText, 1);
    pointsLayout->addLayout(textRow);
    pointsLayout->addWidget(m_deletePoint);
    m_importPoints = new QPushButton(QStringLiteral("Učitaj KT"), pointsGroup);
    m_importPoints->setToolTip(texts::hintLoadControlPoints());
    m_onlyInPeriod = new QCheckBox(QStringLiteral("Učitaj KT samo za zadani vremenski raspon"), pointsGroup);
    m_otherStations = new QCheckBox(QStringLiteral("Dopusti učitavanje kontrolnih točaka drugih stanica"), pointsGroup);
    pointsLayout->addWidget(m_importPoints);
    pointsLayout->addWidget(m_onlyInPeriod);
    pointsLayout->addWidget(m_otherStations);

    auto *body = new QHBoxLayout;
    body->addLayout(rowsBox, 3);
    body->addWidget(pointsGroup, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addLayout(body, 1);

    // A changed date means the tables may no longer match the pickers, so the refresh button
    // appears. onLoaded() hides it again.
    connect(m_first, &QDateEdit::dateChanged, this, [this] { m_refresh->setVisible(true); });
    connect(m_last, &QDateEdit::dateChanged, this, [this] { m_refresh->setVisible(true); });
    connect(m_refresh, &QPushButton::clicked, this, &EditorDataPanel::refresh);
    // Ticking the box fills both pickers from the year but loads nothing. Unticking hides the year
    // and leaves the dates as they are.
    connect(m_wholeYear, &QCheckBox::toggled, this, [this](bool on) {
        m_year->setVisible(on);
        if (on)
            applyWholeYear();
    });
    connect(m_year, &QSpinBox::valueChanged, this, [this] {
        if (m_wholeYear->isChecked())
            applyWholeYear();
    });
    connect(m_addRow, &QPushButton::clicked, this, &EditorDataPanel::addFollowingRow);
    connect(m_insert, &QPushButton::clicked, this, &EditorDataPanel::insertRow);
    connect(m_delete, &QPushButton::clicked, this, &EditorDataPanel::deleteSelectedRows);
    // A view gets a new selection model with each setModel() call, so this connection must come
    // after the model is set, which newTable() has done. Replacing the model later would need a
    // new connection.
    connect(m_points->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &EditorDataPanel::pointSelected);
    // editingFinished comes on Enter and also when the field loses focus. Comparing with the
    // stored text keeps a mere visit to the field from becoming an edit, and the bounds check
    // covers a current row that is no longer in the list.
    connect(m_pointText, &QLineEdit::editingFinished, this, [this] {
        const QModelIndex i = m_points->currentIndex();
        const auto &points = m_dialog.editor().controlPoints();
        if (!i.isValid() || size_t(i.row()) >= points.size() || points[size_t(i.row())].opis == m_pointText->text())
            return;
        m_dialog.showOutcome(m_dialog.editor().setPointText(size_t(i.row()), m_pointText->text()));
    });
    // Deletes the current point, not the whole selection, as a list of one index.
    connect(m_deletePoint, &QPushButton::clicked, this, [this] {
        const QModelIndex i = m_points->currentIndex();
        if (i.isValid())
            m_dialog.showOutcome(m_dialog.editor().deleteControlPoints({size_t(i.row())}));
    });
    connect(m_importPoints, &QPushButton::clicked, this, [this] {
        const QStringList paths = QFileDialog::getOpenFileNames(this, QStringLiteral("Učitaj KT"), QString(),
                                                                QStringLiteral("Kontrolne točke (SV*sk.G*)"));
        if (!paths.isEmpty())
            importControlPoints(paths);
    });
    connect(&dialog.editor(), &StationDataEditor::loaded, this, &EditorDataPanel::onLoaded);
    // A cell editor open in the table blocks the bulk operations (the editor refuses them).
    m_rows->setItemDelegate(new RowEditDelegate(dialog.editor(), m_rows));
}

// The two check boxes are read at the time of the import. Messages are shown one box at a time,
// after the busy cursor has gone.
void EditorDataPanel::importControlPoints(const QStringList &paths)
{
    ControlPointImportOptions options;
    options.onlyInPeriod = m_onlyInPeriod->isChecked();
    options.allowOtherStations = m_otherStations->isChecked();
    ControlPointImport result;
    {
        app::BusyCursor busy;
        result = m_dialog.editor().importControlPoints(paths, options);
    }
    for (const ImportMessage &m : std::as_const(result.messages))
        m_dialog.prompter().tell(&m_dialog, m.caption, m.text, QMessageBox::Warning);
}

// Copies the loaded period into the pickers. Without the blockers, setDate() would emit
// dateChanged and the refresh button would be shown for dates that already match the data.
void EditorDataPanel::onLoaded()
{
    const StationDataEditor &e = m_dialog.editor();
    const QSignalBlocker b1(m_first);
    const QSignalBlocker b2(m_last);
    m_first->setDate(e.firstDay());
    m_last->setDate(e.lastDay());
    m_refresh->setVisible(false);
    if (!e.rows().empty())
        m_rows->scrollToTop();
}

// Checks come in order of cost: the period is validated first, then the user is asked if the
// editor has a question, and then the reload starts. Stopping at either check leaves the loaded
// rows alone and keeps the dates the user chose.
void EditorDataPanel::refresh()
{
    QString error;
    const std::optional<EditorPeriod> p = checkedPeriod(m_first->date(), m_last->date(), &error);
    if (!p) {
        m_dialog.tell(error);
        return;
    }
    StationDataEditor &e = m_dialog.editor();
    // No question from the editor means the reload can go ahead without asking.
    if (const std::optional<Question> q = e.refreshQuestion(); q && !m_dialog.confirm(*q))
        return;
    bool ok = false;
    {
        app::BusyCursor busy;
        ok = e.reload(p->first, p->last, &error);
    }
    if (!ok)
        m_dialog.tell(error);
}

// Signals are left on here, unlike in onLoaded(), so a changed date reveals the refresh button. If
// the pickers already hold both dates, no signal is sent and the button stays as it was. A year
// without a valid period gives a message and changes neither picker.
void EditorDataPanel::applyWholeYear()
{
    QString error;
    const std::optional<EditorPeriod> p = wholeYearPeriod(m_year->value(), app::localToday(), &error);
    if (!p) {
        m_dialog.tell(error);
        return;
    }
    m_first->setDate(p->first);
    m_last->setDate(p->last);
}

// The new row is made relative to the current row, so one must be chosen first; an empty table has
// none and gives the message.
void EditorDataPanel::addFollowingRow()
{
    const QModelIndex i = m_rows->currentIndex();
    if (!i.isValid()) {
        m_dialog.tell(QStringLiteral("Nije odabran podatak."));
        return;
    }
    const StationDataEditor::Outcome o = m_dialog.editor().addFollowingRow(size_t(i.row()));
    m_dialog.showOutcome(o);
}

// The three texts go to the editor as typed, and it decides whether they are acceptable. After
// success only the time is cleared, so the same value and correction can be used for the next row;
// after a refusal all three stay for correcting.
void EditorDataPanel::insertRow()
{
    const StationDataEditor::Outcome o
        = m_dialog.editor().addRow(m_newTime->text(), m_newValue->text(), m_newCorrection->text());
    m_dialog.showOutcome(o);
    if (o.done)
        m_newTime->clear();
}

// All indexes are collected and handed over in one call. Deleting one by one would shift the rows
// below: after removing row 2, the former row 5 would be row 4. The list is in selection order,
// not sorted.
void EditorDataPanel::deleteSelectedRows()
{
    std::vector<size_t> rows;
    for (const QModelIndex &i : m_rows->selectionModel()->selectedRows())
        rows.push_back(size_t(i.row()));
    if (rows.empty())
        return;
    m_dialog.showOutcome(m_dialog.editor().deleteRows(std::move(rows)));
}

// Fills the description from the current point, or empties it when there is none or the index is
// past the end, such as row 3 of a list of 3. setText() does not emit editingFinished, so showing
// a text never writes it back.
void EditorDataPanel::pointSelected()
{
    const QModelIndex i = m_points->currentIndex();
    const auto &points = m_dialog.editor().controlPoints();
    m_pointText->setText(i.isValid() && size_t(i.row()) < points.size() ? points[size_t(i.row())].opis : QString());
}

} // namespace zuva::correction
