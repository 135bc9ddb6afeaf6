#pragma once

#include <QObject>
#include <QPointer>

class QAction;

namespace zuva::app {
class ZuvaProgram;
}

namespace zuva::admin {

class GroupsDialog;
class NewStationDialog;
class NotificationPanel;
class StationUserDialog;

// The administration and notification windows wired into the main window: the notification panel
// of the tab "Korisnik/Dojava", "Vidi sve korisnike" with the users navigator, and the windows
// "Dodavanje stanice korisniku", "Dodavanje nove stanice" and "Grupe stanica korisnika" (the last
// also from "Uredi grupe" beside the overview, for every user). Only the administrator who logged
// in opens the administration windows, whatever the path.
class AdminWindows final : public QObject
{
    Q_OBJECT

public:
    explicit AdminWindows(app::ZuvaProgram &program, QObject *parent = nullptr);
    ~AdminWindows() override;

    NotificationPanel *notificationPanel() const { return m_panel; }
    StationUserDialog *stationUserDialog() const { return m_stationUser; }
    NewStationDialog *newStationDialog() const { return m_newStation; }
    GroupsDialog *groupsDialog() const { return m_groups; }
    QAction *actionGroups() const { return m_actGroups; }
    QAction *actionNewStation() const { return m_actNewStation; }

    // The menu commands (each refuses a user who is not an administrator, except the groups).
    bool openStationUser();
    bool openNewStation();
    void openGroups();

private:
    bool administrator() const;
    int currentUserCode() const;
    QString currentUserName() const;
    void showAllUsers(bool on);
    void userTabLeft();
    void addUser();
    void deleteUser();
    void reloadUsers();
    void setUserActionsVisible();
    void reloadLatestData();
    void showHelp(int topic);

    app::ZuvaProgram &m_program;
    NotificationPanel *m_panel;
    StationUserDialog *m_stationUser;
    NewStationDialog *m_newStation;
    GroupsDialog *m_groups;
    QAction *m_actGroups;
    QAction *m_actNewStation;
    QList<QAction *> m_userActions;
    int m_lastTab = 0;
};

} // namespace zuva::admin
