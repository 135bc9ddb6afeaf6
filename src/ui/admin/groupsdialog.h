#pragma once

#include "core/data/dataset.h"
#include "core/data/result.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace zuva::app {
class Prompter;
}
namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::admin {

// "Grupe stanica korisnika": the user's groups (the data module's grupe) as a tree with their
// member stations, the group's name with "Promijeni ime", the user's stations that are not in the
// selected group, and the buttons that add and remove members and groups. Every change is sent
// through the data module and its result goes to message().
class GroupsDialog final : public QDialog
{
    Q_OBJECT

public:
    GroupsDialog(data::TZUVA_DM &dm, app::Prompter &prompter, QWidget *parent = nullptr);

    // The name of a new group: caption, prompt, preset; nullopt when cancelled.
    using NameInput = std::function<std::optional<QString>(const QString &, const QString &, const QString &)>;
    void setNameInput(NameInput input) { m_nameInput = std::move(input); }

    void openFor(int userCode, const QString &userName);
    // Reloads the groups and selects the group with key (the first when gone).
    void reloadGroups(qint64 key = -1);
    qint64 currentGroup() const { return m_group; }
    void selectGroup(qint64 key);

    QTreeWidget *tree() const { return m_tree; }
    QTableWidget *availableList() const { return m_available; }
    QLineEdit *nameField() const { return m_name; }
    QPushButton *renameButton() const { return m_rename; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *addGroupButton() const { return m_addGroup; }
    QPushButton *deleteGroupButton() const { return m_deleteGroup; }

signals:
    void message(const QString &text);
    void helpRequested(int topic);
    // Another group was chosen (the overview's group filter is switched off).
    void groupChanged();
    // The groups were changed in the database.
    void groupsChanged();

private:
    void groupSelected();
    void refreshAvailable();
    void after(const data::Result &result);
    void addMember();
    void removeMember();
    void addGroup();
    void renameGroup();
    void deleteGroup();

    data::TZUVA_DM &m_dm;
    app::Prompter &m_prompter;
    NameInput m_nameInput;
    data::Dataset m_members{ QStringLiteral("clanoviGrupa") };
    data::Dataset m_stations{ QStringLiteral("raspoloziveGrupi") };
    int m_userCode = -1;
    qint64 m_group = -1;
    bool m_filling = false;
    QLineEdit *m_name;
    QTreeWidget *m_tree;
    QTableWidget *m_available;
    QPushButton *m_rename;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_addGroup;
    QPushButton *m_deleteGroup;
    QLabel *m_user;
};

} // namespace zuva::admin
