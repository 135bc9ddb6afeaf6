/*
 * Lists the station groups of one user and lets them be added, renamed, deleted and given or
 * stripped of stations. The constructor builds and wires the widgets; openFor() then sets the user
 * and has reloadGroups() query the groups and rebuild the tree. groupSelected() turns the current
 * tree item into m_group, the key by which the edit methods look the group up again, and
 * refreshAvailable() fills the list of stations still to be added. After an edit the result is
 * reported, the tree is read again from the database and groupsChanged() is emitted last, so
 * listeners find the new state in place.
 */
#include "ui/admin/groupsdialog.h"

#include "core/presentation/memberlist.h"
#include "core/admin/stationgroups.h"
#include "core/admin/stationlists.h"
#include "core/data/zuvadm.h"
#include "core/presentation/configsql.h"
#include "ui/admin/stationtable.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace zuva::admin {

namespace {
const QList<ListColumn> kStationColumns = { { "qtmm_sifra", QStringLiteral("Šifra") },
    { "puno_ime", QStringLiteral("Ime stanice") } };
// kKeyRole is set on group items and on their station items alike, so either leads to the group.
// kCodeRole is set on station items only; removeMember() relies on its absence to recognise a
// group item.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kCodeRole = Qt::UserRole + 1;
} // namespace

GroupsDialog::GroupsDialog(data::TZUVA_DM &dm, app::Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("GroupsDialog"));
    setWindowTitle(QStringLiteral("Grupe stanica korisnika"));
    // The default input box. nullopt means cancelled, which keeps it apart from an accepted empty
    // text; setNameInput() can put another function in its place.
    m_nameInput = [this](const QString &caption, const QString &prompt, const QString &preset) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, preset, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    m_user = new QLabel(this);
    m_user->setObjectName(QStringLiteral("lbKorisnik"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeGrupe"));
    m_tree->setHeaderLabels({ QStringLiteral("Grupe i stanice") });
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edNazivGrupe"));
    m_name->setMaxLength(60);
    m_rename = new QPushButton(QStringLiteral("Promijeni ime"), this);
    m_rename->hide();
    m_available = makeStationTable(QStringLiteral("gridRaspoloziveStanice"), kStationColumns, this);
    m_add = new QPushButton(QStringLiteral("Dodaj"), this);
    m_remove = new QPushButton(QStringLiteral("Izbaci"), this);
    m_addGroup = new QPushButton(QStringLiteral("Dodaj grupu"), this);
    m_deleteGroup = new QPushButton(QStringLiteral("Obriši grupu"), this);
    auto *help = new QPushButton(QStringLiteral("Pomoć"), this);
    auto *close = new QPushButton(QStringLiteral("Zatvori"), this);
    m_add->setToolTip(QStringLiteral("Dodaj izabranu raspoloživu stanicu u grupu"));
    m_remove->setToolTip(QStringLiteral("Izbaci izabranu stanicu iz grupe"));

    // Clearing and refilling the tree also moves its current item. m_filling keeps those moves
    // from reaching groupSelected() while the tree is half built.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_filling)
            groupSelected();
    });
    // textEdited reports typing but not setText(), so showing another group's name does not bring
    // up the rename button.
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_rename->setVisible(m_group >= 0); });
    connect(m_rename, &QPushButton::clicked, this, &GroupsDialog::renameGroup);
    connect(m_add, &QPushButton::clicked, this, &GroupsDialog::addMember);
    connect(m_remove, &QPushButton::clicked, this, &GroupsDialog::removeMember);
    connect(m_addGroup, &QPushButton::clicked, this, &GroupsDialog::addGroup);
    connect(m_deleteGroup, &QPushButton::clicked, this, &GroupsDialog::deleteGroup);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(60); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Naziv grupe:"), this));
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_rename);
    auto *grid = new QGridLayout;
    grid->addWidget(m_tree, 0, 0, 2, 1);
    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch(1);
    grid->addLayout(middle, 0, 1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Raspoložive stanice"), this), 0, 2);
    grid->addWidget(m_available, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addGroup);
    buttons->addWidget(m_deleteGroup);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_user);
    layout->addLayout(nameRow);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(760, 520);
}

void GroupsDialog::openFor(int userCode, const QString &userName)
{
    m_userCode = userCode;
    m_user->setText(QStringLiteral("Korisnik: ") + userName);
    // Passing the old key keeps the selection when that group is among the new user's groups;
    // otherwise reloadGroups() falls back to the first one.
    reloadGroups(m_group);
}

void GroupsDialog::reloadGroups(qint64 key)
{
    app::BusyCursor busy;
    QString error;
    // A failed query closes the dataset, and both loops below test isAttached(). The tree then
    // comes out empty and groupSelected() ends with no group.
    if (!m_dm.OpenQuery(m_dm.grupe, presentation::groupListStatement(m_userCode), &error)) {
        m_dm.grupe.close();
        emit message(error);
    }
    const data::MemTable &groups = m_dm.grupe.table();
    // One query for the names of every member of every group.
    std::set<qint64> all;
    // The set merges stations that belong to several groups: lists 3,5 and 5,8 ask for 3, 5 and 8.
    // Lists that cannot be parsed add nothing here.
    for (int r = 0; m_dm.grupe.isAttached() && r < groups.rowCount(); ++r)
        if (const auto g = stationGroupAt(groups, r))
            if (const auto codes = presentation::parseMemberList(g->stations))
                all.insert(codes->begin(), codes->end());
    QHash<qint64, QString> names;
    // With no members there is nothing to ask for, so the query is skipped. If it fails, names
    // stays empty and the stations are shown by code alone.
    if (!all.empty() && m_dm.OpenQuery(m_members, groupMembersStatement(QList<qint64>(all.begin(), all.end())), &error)) {
        const data::MemTable &t = m_members.table();
        for (int r = 0; r < t.rowCount(); ++r)
            names.insert(t.integer(r, 0), t.text(r, 1));
    }

    m_filling = true;
    m_tree->clear();
    QTreeWidgetItem *select = nullptr;
    for (int r = 0; m_dm.grupe.isAttached() && r < groups.rowCount(); ++r) {
        const std::optional<StationGroup> g = stationGroupAt(groups, r);
        if (!g)
            continue;
        auto *item = new QTreeWidgetItem(m_tree, { g->name });
        item->setData(0, kKeyRole, g->key);
        const std::optional<QList<qint64>> codes = presentation::parseMemberList(g->stations);
        // A group with an unreadable member list stays in the tree, dark red and without stations,
        // so it can still be selected, renamed or deleted.
        if (!codes) {
            item->setToolTip(0, presentation::memberListError(g->name));
            item->setForeground(0, QColor(128, 0, 0));
        }
        for (qint64 code : codes.value_or(QList<qint64>())) {
            // Members that are no longer stations show their code alone.
            auto *member = new QTreeWidgetItem(item, { QString::number(code) + QStringLiteral("  ") + names.value(code) });
            member->setData(0, kKeyRole, g->key);
            member->setData(0, kCodeRole, code);
        }
        // A negative key takes the first group. With groups 5 and 7, key 7 selects 7, while -1
        // selects 5 and then leaves it alone because select is already set.
        if (g->key == key || (!select && key < 0))
            select = item;
    }
    if (!select && m_tree->topLevelItemCount() > 0)
        select = m_tree->topLevelItem(0);
    m_tree->expandAll();
    // The current item is set while m_filling still holds, and groupSelected() is called once by
    // hand afterwards. That way it runs exactly once per reload, even if no group is left.
    m_tree->setCurrentItem(select);
    m_filling = false;
    groupSelected();
}

// A key that is not in the tree leaves the selection as it is. A change of current item reaches
// groupSelected() through the tree's signal.
void GroupsDialog::selectGroup(qint64 key)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->data(0, kKeyRole).toLongLong() == key)
            m_tree->setCurrentItem(m_tree->topLevelItem(i));
}

void GroupsDialog::groupSelected()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    // A station item carries the key of its group, so moving between a group and its stations
    // gives the same key and no groupChanged(). No item at all gives -1.
    const qint64 key = item ? item->data(0, kKeyRole).toLongLong() : -1;
    const bool changed = key != m_group;
    m_group = key;
    const int row = stationGroupRow(m_dm.grupe.table(), key);
    const std::optional<StationGroup> g = stationGroupAt(m_dm.grupe.table(), row);
    m_dm.grupe.setCurrentRow(row);
    m_name->setText(g ? g->name : QString());
    m_name->setEnabled(g.has_value());
    m_rename->hide();
    m_deleteGroup->setEnabled(g.has_value());
    refreshAvailable();
    // Emitted last, when m_group, the name field and the available stations already belong to the
    // new group.
    if (changed)
        emit groupChanged();
}

void GroupsDialog::refreshAvailable()
{
    const std::optional<StationGroup> g = stationGroupAt(m_dm.grupe.table(), stationGroupRow(m_dm.grupe.table(), m_group));
    // members is empty both when no group is selected and when its list cannot be parsed; only the
    // second case is reported. Neither runs a query.
    const std::optional<QList<qint64>> members = g ? presentation::parseMemberList(g->stations) : std::nullopt;
    if (g && !members)
        emit message(presentation::memberListError(g->name));
    m_stations.close();
    if (members) {
        const StationCodes codes = loadUserStationCodes(m_dm, m_userCode);
        // If the user's station codes could not be loaded, the query is not tried and error keeps
        // the text from that first step; otherwise OpenQuery may replace it.
        QString error = codes.error;
        if (!codes.ok || !m_dm.OpenQuery(m_stations, groupAvailableStatement(codes.codes, *members), &error)) {
            m_stations.close();
            emit message(error);
        }
    }
    fillStationTable(m_available, m_stations.table(), kStationColumns);
    m_add->setEnabled(m_stations.isAttached() && m_stations.table().rowCount() > 0);
    // Enabled when the group has stations, even if the group item itself is current;
    // removeMember() checks for a selected station.
    m_remove->setEnabled(members && !members->isEmpty());
}

void GroupsDialog::after(const data::Result &result)
{
    emit message(result.text());
    // The reload also follows a failed change, so the tree shows what the database holds and not
    // what was attempted.
    reloadGroups(m_group);
    emit groupsChanged();
}

void GroupsDialog::addMember()
{
    const auto g = stationGroupAt(m_dm.grupe.table(), stationGroupRow(m_dm.grupe.table(), m_group));
    const int row = selectedSourceRow(m_available);
    if (!g || row < 0 || row >= m_stations.table().rowCount())
        return;
    after(addGroupMember(m_dm, *g, m_stations.table().integer(row, 0)));
}

void GroupsDialog::removeMember()
{
    const auto g = stationGroupAt(m_dm.grupe.table(), stationGroupRow(m_dm.grupe.table(), m_group));
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!g || !item || !item->data(0, kCodeRole).isValid())
        return;
    after(removeGroupMember(m_dm, *g, item->data(0, kCodeRole).toLongLong()));
}

void GroupsDialog::addGroup()
{
    // Cancelling the box keeps the preset name: the group is made all the same.
    const QString name = m_nameInput(newGroupCaption(), newGroupPrompt(), newGroupPresetName()).value_or(newGroupPresetName());
    const data::Result r = m_dm.ExecSQL(addGroupStatement(m_userCode, name));
    emit message(r.text());
    // The previous group stays selected after adding; the new one becomes current only if the
    // fallback to the first group picks it.
    reloadGroups(m_group);
    emit groupsChanged();
}

void GroupsDialog::renameGroup()
{
    if (m_group < 0)
        return;
    after(m_dm.ExecSQL(renameGroupStatement(m_group, m_name->text())));
}

void GroupsDialog::deleteGroup()
{
    const auto g = stationGroupAt(m_dm.grupe.table(), stationGroupRow(m_dm.grupe.table(), m_group));
    if (!g)
        return;
    if (m_prompter.ask(this, deleteGroupCaption(), deleteGroupQuestion(g->name), QMessageBox::Question) != QMessageBox::Yes)
        return;
    const data::Result r = m_dm.ExecSQL(deleteGroupStatement(g->key));
    emit message(r.text());
    // The deleted key cannot be found again, so -1 asks for the first group. This also happens
    // when the statement failed.
    reloadGroups(-1);
    emit groupsChanged();
}

} // namespace zuva::admin
