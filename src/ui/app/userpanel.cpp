/*
 * Shows one record of the user table at a time for viewing and editing, with a grid and a
 * navigator to move between records. m_row is the record on show: moves go through
 * setCurrentRow(), which posts pending edits, informs the dataset and calls showRecord(). Edits in
 * fields and flag boxes go into the model but stay unposted until the row is left or saved.
 * m_filling is set while the code itself fills widgets, so their handlers do not mistake that for
 * user input.
 */
#include "ui/app/userpanel.h"

#include "core/data/dataset.h"
#include "core/data/memtablemodel.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace zuva::app {

namespace {
QCheckBox *box(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

UserPanel::UserPanel(data::Dataset &users, QWidget *parent)
    : QWidget(parent)
    , m_users(users)
    , m_model(new data::MemTableModel(&users, this))
{
    setObjectName(QStringLiteral("userPanel"));
    m_model->setEditable(true);
    m_model->setAutoPost(false); // form-style: the row is posted when it is saved or left

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gridKorisnici"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->setMaximumHeight(150);
    // The selection model for m_model exists only once setModel() has run. showRecord() moves the
    // grid's current index itself, and m_filling keeps that from coming back here as a user's
    // choice.
    connect(
        m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
            if (!m_filling && current.isValid())
                setCurrentRow(current.row());
        });

    m_navigator = new QToolBar(this);
    m_navigator->setObjectName(QStringLiteral("navKorisnik"));
    auto nav = [this](const QString &text, const QString &hint, auto fn) {
        QAction *a = m_navigator->addAction(text);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, fn);
    };
    nav(QStringLiteral("|<"), QStringLiteral("Prvi korisnik"), [this] { setCurrentRow(0); });
    nav(QStringLiteral("<"), QStringLiteral("Prethodni korisnik"), [this] { setCurrentRow(std::max(0, m_row - 1)); });
    // With five rows and m_row 4, min(4, 5) gives 4 and setCurrentRow() returns at once, so the
    // button has no effect on the last record. On an empty table rowCount() - 1 is -1, which
    // stands for no record.
    nav(QStringLiteral(">"), QStringLiteral("Slijedeći korisnik"),
        [this] { setCurrentRow(std::min(m_users.table().rowCount() - 1, m_row + 1)); });
    nav(QStringLiteral(">|"), QStringLiteral("Zadnji korisnik"),
        [this] { setCurrentRow(m_users.table().rowCount() - 1); });
    nav(QStringLiteral("Spremi"), QStringLiteral("Spremi promjene"), [this] {
        if (m_row >= 0 && m_users.table().rowState(m_row) != data::MemTable::RowState::Unchanged)
            m_model->postRow(m_row);
    });

    auto *fields = new QGroupBox(QStringLiteral("Korisnik"), this);
    fields->setObjectName(QStringLiteral("gbKorisnik"));
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(6, 2, 6, 4);
    form->setVerticalSpacing(3);
    m_name = addField("edNazivKorisnika", "naziv");
    m_password = addField("edSifra", "sifra");
    m_password->setEchoMode(QLineEdit::Password);
    m_affiliation = addField("edPripadnost", "pripadnost");
    m_address = addField("edAdresa", "adresa");
    m_comment = new QTextEdit(fields);
    m_comment->setObjectName(QStringLiteral("edKomentar"));
    m_comment->setReadOnly(true);
    m_comment->setFixedHeight(180);
    form->addRow(QStringLiteral("Naziv korisnika:"), m_name);
    form->addRow(QStringLiteral("Šifra:"), m_password);
    form->addRow(QStringLiteral("Pripadnost:"), m_affiliation);
    form->addRow(QStringLiteral("Adresa:"), m_address);
    form->addRow(QStringLiteral("Komentar:"), m_comment);
    // labelForField() finds a label only after addRow() has joined it to the field. The labels are
    // listed too, otherwise their captions would stay behind when the fields are hidden.
    m_adminOnly << m_password << form->labelForField(m_password) << m_affiliation << form->labelForField(m_affiliation);

    m_rightsGroup = new QGroupBox(QStringLiteral(" Prava korisnika "), this);
    m_rightsGroup->setObjectName(QStringLiteral("gbPravaKorisnika"));
    m_admin = box(QStringLiteral("Administrator"), "cbAdministrator", m_rightsGroup);
    m_program = box(QStringLiteral("Program"), "cbProgram", m_rightsGroup);
    m_rightDatabase = box(QStringLiteral("Pristup bazi podataka"), "cbPravoBaza", m_rightsGroup);
    m_rightWeb = box(QStringLiteral("Korištenje web pregleda"), "cbPravoWeb", m_rightsGroup);
    m_rightTransfer = box(QStringLiteral("Prebacivanje podataka"), "cbPravoPrebacivanje", m_rightsGroup);
    m_rightNotify = box(QStringLiteral("Dojava podataka"), "cbPravoDojava", m_rightsGroup);
    m_rightAdmin = box(QStringLiteral("Administrator baze"), "cbPravoAdministrator", m_rightsGroup);
    {
        auto *v = new QVBoxLayout(m_rightsGroup);
        v->setContentsMargins(6, 2, 6, 4);
        v->setSpacing(0);
        auto *flags = new QHBoxLayout;
        flags->addWidget(m_admin);
        flags->addWidget(m_program);
        flags->addStretch(1);
        v->addLayout(flags);
        for (QCheckBox *b : { m_rightDatabase, m_rightWeb, m_rightTransfer, m_rightNotify, m_rightAdmin }) {
            v->addWidget(b);
            // clicked, unlike toggled, is not emitted by setChecked(). The rights are not written
            // to the table here; rightsBoxes() gives their state to whoever receives the signal.
            connect(b, &QCheckBox::clicked, this, [this] {
                if (!m_filling)
                    emit rightsBoxClicked();
            });
        }
        v->addStretch(1);
    }
    connect(m_admin, &QCheckBox::clicked, this, [this] { flagBoxClicked(m_admin, QStringLiteral("admin")); });
    connect(m_program, &QCheckBox::clicked, this, [this] { flagBoxClicked(m_program, QStringLiteral("program")); });

    m_notificationArea = new QWidget(this);
    m_notificationArea->setObjectName(QStringLiteral("dojavaArea"));
    new QVBoxLayout(m_notificationArea);
    m_notificationArea->layout()->setContentsMargins(0, 0, 0, 0);

    // The user's record and rights on the left, the notification settings beside them.
    auto *left = new QVBoxLayout;
    left->addWidget(fields);
    left->addWidget(m_rightsGroup);
    left->addStretch(1);
    auto *lower = new QHBoxLayout;
    lower->addLayout(left, 4);
    lower->addWidget(m_notificationArea, 5);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid);
    layout->addLayout(lower, 1);

    // After a reset the old row number means nothing, so m_row is set directly instead of through
    // setCurrentRow(), which could post a row under that number. It becomes 0, or -1 for an empty
    // table, and currentRowChanged() is not emitted.
    connect(&m_users, &data::Dataset::reset, this, [this] {
        m_row = m_users.table().rowCount() > 0 ? 0 : -1;
        hideSecretColumns();
        showRecord();
    });
    connect(&m_users, &data::Dataset::attachedChanged, this, [this] { showRecord(); });
    setAdministrator(false);
}

// The column name is kept as a property of the field, and showRecord() and fieldEdited() both use
// it to find the table column. editingFinished comes on Enter or when the focus leaves, so an edit
// does not reach the model with each key.
QLineEdit *UserPanel::addField(const char *name, const char *columnName)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setProperty("column", QString::fromLatin1(columnName));
    connect(e, &QLineEdit::editingFinished, this, [this, e] { fieldEdited(e); });
    return e;
}

void UserPanel::hideSecretColumns()
{
    // The password is shown masked in its own field, never in clear in the grid; the display block
    // and the formatted comment mean nothing as grid text.
    const data::MemTable &t = m_users.table();
    for (int c = 0; c < t.columnCount(); ++c) {
        // Lower case makes the comparison independent of how the table spells its columns. The
        // flag is set for both outcomes, so a position that held a hidden column before a reset
        // can be shown again.
        const QString name = t.field(c).name.toLower();
        m_grid->setColumnHidden(
            c, name == QLatin1String("sifra") || name == QLatin1String("konfig") || name == QLatin1String("komentar"));
    }
}

int UserPanel::column(const QString &name) const
{
    return m_users.table().fieldIndex(name);
}

void UserPanel::setCurrentRow(int row)
{
    // A row past the end is brought to the last one: 9 with 5 rows becomes 4. Without rows, or
    // while the dataset is detached, it becomes -1, for which showRecord() empties the fields.
    const int rows = m_users.isAttached() ? m_users.table().rowCount() : 0;
    if (row >= rows)
        row = rows - 1;
    if (row == m_row)
        return;
    // Leaving a record posts what was edited in it, as a data-aware form does.
    if (m_row >= 0 && m_row < rows && m_users.table().rowState(m_row) != data::MemTable::RowState::Unchanged)
        m_model->postRow(m_row);
    // m_row changes after the old row is posted, as the post needs the old number, and before
    // showRecord(), which reads the new one. The signal goes out last, when the fields already
    // show the new record.
    m_row = row;
    m_users.setCurrentRow(row);
    showRecord();
    emit currentRowChanged(row);
}

void UserPanel::showRecord()
{
    m_filling = true;
    const data::MemTable &t = m_users.table();
    const bool valid = m_users.isAttached() && m_row >= 0 && m_row < t.rowCount();
    // Gives an empty text for a missing record or column, so the same code that shows a record
    // also clears the fields.
    auto text = [&](const char *name) {
        const int c = column(QString::fromLatin1(name));
        return valid && c >= 0 ? t.text(m_row, c) : QString();
    };
    for (QLineEdit *e : { m_name, m_password, m_affiliation, m_address })
        e->setText(text(e->property("column").toByteArray().constData()));
    m_comment->setPlainText(text("komentar"));
    // D alone means set; N, an empty text or a lower-case d leaves the box unchecked.
    // flagBoxClicked() writes D or N to match.
    m_admin->setChecked(text("admin") == QLatin1String("D"));
    m_program->setChecked(text("program") == QLatin1String("D"));
    if (valid) {
        const QModelIndex idx = m_model->index(m_row, 0);
        if (m_grid->selectionModel()->currentIndex().row() != m_row)
            m_grid->selectionModel()->setCurrentIndex(
                idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_filling = false;
}

void UserPanel::fieldEdited(QLineEdit *field)
{
    if (m_filling || m_row < 0 || field->isReadOnly())
        return;
    const int c = column(field->property("column").toString());
    // Finishing an edit without a change would otherwise write to the row and emit recordEdited().
    if (c < 0 || m_users.table().text(m_row, c) == field->text())
        return;
    m_model->setData(m_model->index(m_row, c), field->text());
    emit recordEdited(m_row);
}

void UserPanel::flagBoxClicked(QCheckBox *box, const QString &columnName)
{
    const int c = column(columnName);
    if (m_filling || m_row < 0 || c < 0)
        return;
    m_model->setData(m_model->index(m_row, c), box->isChecked() ? QStringLiteral("D") : QStringLiteral("N"));
    emit recordEdited(m_row);
}

void UserPanel::setAdministrator(bool admin)
{
    m_grid->setVisible(admin);
    m_rightsGroup->setVisible(admin);
    m_admin->setEnabled(admin);
    m_program->setEnabled(admin);
    for (QWidget *w : std::as_const(m_adminOnly))
        w->setVisible(admin);
    m_administrator = admin;
    m_name->setReadOnly(!admin);
    // An administrator sees the navigator only while m_browsingAll is set; others see it in any
    // case. setBrowsingAll() applies the same rule, so the two have to stay alike and may be
    // called in either order.
    m_navigator->setVisible(!admin || m_browsingAll);
    m_comment->setFixedHeight(admin ? 92 : 180);
}

void UserPanel::setBrowsingAll(bool on)
{
    m_browsingAll = on;
    m_navigator->setVisible(!m_administrator || m_browsingAll);
}

// m_rightAdmin goes into b.admin; the separate m_admin box is tied to the table's admin column by
// flagBoxClicked() and is not part of this.
data::RightsBoxes UserPanel::rightsBoxes() const
{
    data::RightsBoxes b;
    b.database = m_rightDatabase->isChecked();
    b.web = m_rightWeb->isChecked();
    b.transfer = m_rightTransfer->isChecked();
    b.notify = m_rightNotify->isChecked();
    b.admin = m_rightAdmin->isChecked();
    return b;
}

// Replaces all five boxes without emitting rightsBoxClicked(). showRecord() does not touch them,
// so after a change of record they keep the earlier user's rights until this is called.
void UserPanel::setRightsBoxes(const data::RightsBoxes &b)
{
    m_filling = true;
    m_rightDatabase->setChecked(b.database);
    m_rightWeb->setChecked(b.web);
    m_rightTransfer->setChecked(b.transfer);
    m_rightNotify->setChecked(b.notify);
    m_rightAdmin->setChecked(b.admin);
    m_filling = false;
}

} // namespace zuva::app
