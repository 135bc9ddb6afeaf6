/*
 * Shows one station's rating curves in a grid and lets the user change them a row at a time.
 * openFor() stores the station and reload() runs the list query into the data module's kriv
 * dataset, which the list model presents. The buttons and cell editors change the model's pending
 * row, and postCurve() is the step that writes it. Adding a curve, leaving an edited row and
 * closing with "Yes" depend on its result: false means the row is still pending. The preview line
 * follows the current row, pending values included.
 */
#include "ui/presentation/curvedialog.h"

#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/presentation/curves.h"
#include "core/presentation/numberformat.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"
#include "ui/presentation/curvelistmodel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zuva::presentation {

namespace {

// Type drop-down and date pickers of the curve grid.
class CurveDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        switch (index.column()) {
        case CurveListModel::Tip: {
            auto *combo = new QComboBox(parent);
            combo->addItems(curveTypeNames());
            combo->setToolTip(QStringLiteral("Izaberi tip krivulje"));
            return combo;
        }
        case CurveListModel::Pocetak:
        case CurveListModel::Kraj: {
            auto *edit = new QDateEdit(parent);
            edit->setCalendarPopup(true);
            edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
            return edit;
        }
        // The base class chooses the editor from the type of the cell's edit value, so the two
        // methods below test the editor's real class instead of the column.
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant v = index.data(Qt::EditRole);
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // The position in the drop-down is the stored type number, so the order of
            // curveTypeNames() must not change while stored curves use those numbers. An empty
            // cell starts on the first entry.
            combo->setCurrentIndex(v.isNull() ? 0 : v.toInt());
        } else if (auto *date = qobject_cast<QDateEdit *>(editor)) {
            // A date editor cannot be empty, so an empty cell opens on today's date.
            date->setDate(v.isNull() ? app::localToday() : v.toDate());
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // An empty cell opens as empty text, not as 0, which keeps "no value" and zero apart.
            line->setText(v.isNull() ? QString() : plainNumberText(v.toDouble()));
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The editor's value goes to the model as it is, text included. CurveListModel::setData()
        // converts it or refuses it, and after a refusal the cell keeps its old value.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentIndex());
        else if (auto *date = qobject_cast<QDateEdit *>(editor))
            model->setData(index, date->date());
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            model->setData(index, line->text());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

// Keeps a reference to the data module, which must outlive the dialog. The model and the widgets
// exist before buildUi() runs because it connects and lays them out. The list is not queried here
// but in openFor().
CurveDialog::CurveDialog(data::TZUVA_DM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_prompter(&app::messageBoxPrompter())
    , m_model(new CurveListModel(dm.kriv, this))
    , m_view(new QTableView(this))
    , m_problems(new QLabel(this))
    , m_preview(new QLabel(this))
{
    setObjectName(QStringLiteral("curveDialog"));
    setWindowTitle(curveDialogCaption(QString()));
    buildUi();
    resize(900, 460);
}

CurveDialog::~CurveDialog() = default;

void CurveDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);

    // The record navigator.
    auto *nav = new QHBoxLayout;
    // The hint is the tool tip, the object name and the key in m_buttons at once. It must be
    // unique, and a changed text must also be changed wherever navigatorButton() is called with
    // it.
    struct Button
    {
        QString text, hint;
        std::function<void()> action;
    };
    // The moves rely on moveTo() ignoring rows outside the list. With three rows, "next" on row 2
    // asks for row 3 and stays put. Without a current row, row() is -1, so "next" goes to row 0,
    // and "last" on an empty list asks for -1 and does nothing.
    const QList<Button> buttons = {
        {QStringLiteral("|◀"), QStringLiteral("Prva krivulja"), [this] { moveTo(0); }},
        {QStringLiteral("◀"), QStringLiteral("Prethodna krivulja"),
         [this] { moveTo(std::max(0, m_view->currentIndex().row() - 1)); }},
        {QStringLiteral("▶"), QStringLiteral("Slijedeća krivulja"), [this] { moveTo(m_view->currentIndex().row() + 1); }},
        {QStringLiteral("▶|"), QStringLiteral("Zadnja krivulja"), [this] { moveTo(m_model->rowCount() - 1); }},
        {QStringLiteral("+"), QStringLiteral("Dodaj krivulju"), [this] { addCurve(); }},
        {QStringLiteral("−"), QStringLiteral("Obriši krivulju"), [this] { removeCurve(); }},
        {QStringLiteral("✎"), QStringLiteral("Mijenjaj krivulju"), [this] { editCurve(); }},
        {QStringLiteral("✔"), QStringLiteral("Spremi promjene"), [this] { postCurve(); }},
        {QStringLiteral("✘"), QStringLiteral("Poništi promjene"), [this] { cancelCurve(); }},
        {QStringLiteral("↻"), QStringLiteral("Osvježi prikaz"), [this] { reload(); }},
    };
    for (const Button &b : buttons) {
        auto *tb = new QToolButton(this);
        tb->setText(b.text);
        tb->setToolTip(b.hint);
        tb->setObjectName(b.hint);
        tb->setMinimumWidth(32);
        connect(tb, &QToolButton::clicked, this, b.action);
        nav->addWidget(tb);
        m_buttons.insert(b.hint, tb);
    }
    nav->addStretch(1);
    auto *help = new QPushButton(QStringLiteral("Pomoć"), this);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(110); });
    nav->addWidget(help);
    auto *exit = new QPushButton(QStringLiteral("Izlaz"), this);
    exit->setObjectName(QStringLiteral("Izlaz"));
    connect(exit, &QPushButton::clicked, this, &CurveDialog::reject);
    nav->addWidget(exit);
    layout->addLayout(nav);

    // The grid.
    m_view->setObjectName(QStringLiteral("curveGrid"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new CurveDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    const int cw = m_view->fontMetrics().averageCharWidth();
    // Widths in average characters, in the order of CurveListModel::Column, so a new column needs
    // a new entry here. With a 7 pixel average the type column gets 22 * 7 + 12 = 166 pixels. The
    // last column stretches beyond its figure.
    const int widths[] = {22, 16, 16, 10, 10, 10, 10, 10, 10};
    for (int c = 0; c < CurveListModel::ColumnCount; ++c)
        m_view->setColumnWidth(c, widths[c] * cw + 12);
    layout->addWidget(m_view, 1);
    // The selection model is created by setModel(), so this connection has to come after it.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Leaving an edited row posts it, as a data grid does.
                if (m_model->isEditing() && previous.isValid() && previous.row() == m_model->editRow()
                    && current.row() != previous.row()) {
                    if (!postCurve()) {
                        // The return to the refused row is queued because the selection model is
                        // still in the middle of changing the current row. It does not post a
                        // second time, since the row being left then is not the edit row.
                        QMetaObject::invokeMethod(this, [this, previous] { m_view->setCurrentIndex(previous); },
                                                  Qt::QueuedConnection);
                    }
                }
                updatePreview();
            });
    // An accepted cell edit reaches the preview through this signal, before the row is posted.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CurveDialog::updatePreview);

    m_problems->setObjectName(QStringLiteral("curveProblems"));
    m_problems->setStyleSheet(QStringLiteral("QLabel { color: #C00000; }"));
    layout->addWidget(m_problems);
    m_preview->setObjectName(QStringLiteral("curvePreview"));
    layout->addWidget(m_preview);

    // Formulas and the units legend.
    auto *legend = new QHBoxLayout;
    auto *formulas = new QVBoxLayout;
    for (const QString &f : curveFormulaTexts()) {
        auto *l = new QLabel(f, this);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        formulas->addWidget(l);
    }
    legend->addLayout(formulas, 1);
    auto *units = new QVBoxLayout;
    for (const QString &u : curveLegendTexts())
        units->addWidget(new QLabel(u, this));
    units->addStretch(1);
    legend->addLayout(units);
    layout->addLayout(legend);
}

QToolButton *CurveDialog::navigatorButton(const QString &hint) const
{
    return m_buttons.value(hint);
}

void CurveDialog::openFor(qint64 station, const QString &stationName)
{
    // The station must be set before reload(), which builds its statement from it.
    m_station = station;
    setWindowTitle(curveDialogCaption(stationName));
    reload();
}

int CurveDialog::execFor(qint64 station, const QString &stationName)
{
    // exec() returns only when the dialog is closed, so the list stays loaded for the whole
    // session and is released afterwards.
    openFor(station, stationName);
    const int result = exec();
    closeList();
    return result;
}

void CurveDialog::reload()
{
    m_problems->clear();
    // A failed load leaves the grid empty; nothing is shown.
    m_dm.OpenQuery(m_dm.kriv, curveListStatement(m_station));
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    // Called explicitly because an empty list brings no change of current row, and the old preview
    // would stay on show.
    updatePreview();
}

void CurveDialog::closeList()
{
    m_dm.kriv.close();
}

void CurveDialog::moveTo(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Keeps the current column. Without a current cell column() is -1, which becomes column 0.
    m_view->setCurrentIndex(m_model->index(row, std::max(0, m_view->currentIndex().column())));
}

void CurveDialog::addCurve()
{
    // beginInsert() refuses while a row is in edit, so the pending row is posted first. If that
    // fails the user stays on it with its problems shown.
    if (m_model->isEditing() && !postCurve())
        return;
    const int row = m_model->beginInsert();
    if (row < 0)
        return;
    // The new row must be current before edit() is called, as the editor opens on the current
    // index, here the curve type.
    m_view->setCurrentIndex(m_model->index(row, CurveListModel::Tip));
    m_view->edit(m_view->currentIndex());
}

void CurveDialog::editCurve()
{
    const QModelIndex i = m_view->currentIndex();
    if (!i.isValid())
        return;
    // Does nothing if a row is already in edit, so a pending change is never replaced by this
    // call.
    m_model->beginEdit(i.row());
    m_view->edit(i);
}

// Posts the pending row and tells whether the dialog may go on. It also returns true when nothing
// is pending, so callers need no check of their own. On failure the model keeps the row in edit
// and the problems are shown under the grid.
bool CurveDialog::postCurve()
{
    // An open cell editor gives its value first.
    if (QWidget *editor = m_view->indexWidget(m_view->currentIndex()))
        QMetaObject::invokeMethod(m_view, "commitData", Q_ARG(QWidget *, editor));
    m_view->setFocus();
    QStringList problems;
    bool posted = false;
    {
        // The grid waits while the statements go out.
        app::BusyCursor busy;
        m_view->setUpdatesEnabled(false);
        posted = m_model->post(m_station, &problems);
        // Painting is switched on again before the result is looked at, because the failure branch
        // returns early and would leave the grid frozen.
        m_view->setUpdatesEnabled(true);
    }
    if (!posted) {
        m_problems->setText(problems.join(u' '));
        return false;
    }
    m_problems->clear();
    updatePreview();
    return true;
}

void CurveDialog::cancelCurve()
{
    m_model->cancel();
    m_problems->clear();
    updatePreview();
}

void CurveDialog::removeCurve()
{
    const int row = m_view->currentIndex().row();
    // The model refuses to delete while a row is in edit, so the test comes before the question
    // and the user is not asked in vain.
    if (row < 0 || m_model->isEditing())
        return;
    const auto answer
        = m_prompter->ask(this, windowTitle(), QStringLiteral("Obrisati odabranu krivulju?"), QMessageBox::Question);
    if (answer != QMessageBox::Yes)
        return;
    m_model->removeCurve(row);
    updatePreview();
}

void CurveDialog::updatePreview()
{
    const int row = m_view->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount()) {
        m_preview->clear();
        return;
    }
    // curveAt() includes the pending changes, so the two discharges show the effect of an edit
    // before it is saved. A discharge that cannot be computed appears as "?".
    const Curve c = m_model->curveAt(row);
    const auto q1 = curveDischarge(c, c.h1);
    const auto q2 = curveDischarge(c, c.h2);
    auto text = [](const std::optional<double> &q) { return q ? formatPattern(*q, u"#0.####") : QStringLiteral("?"); };
    m_preview->setText(QStringLiteral("Q(H1) = ") + text(q1) + QStringLiteral(" m3/s;   Q(H2) = ") + text(q2)
                       + QStringLiteral(" m3/s"));
}

QString CurveDialog::problemText() const
{
    return m_problems->text();
}

QString CurveDialog::previewText() const
{
    return m_preview->text();
}

// Settles a pending row before the dialog closes. "Yes" closes only if the post succeeds, "No"
// discards the changes, and any other answer keeps the dialog open with the edit untouched.
void CurveDialog::reject()
{
    if (m_model->isEditing()) {
        const auto answer = m_prompter->askYesNoCancel(
            this, windowTitle(), QStringLiteral("Spremiti promjene krivulje?"), QMessageBox::Question);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return;
        if (answer == QMessageBox::Yes && !postCurve())
            return;
        if (answer == QMessageBox::No)
            cancelCurve();
    }
    QDialog::reject();
}

} // namespace zuva::presentation
