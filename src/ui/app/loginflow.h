#pragma once

#include "core/data/login.h"

#include <QObject>
#include <QString>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::app {

class Prompter;
class TForm_pregled;
struct SessionClock;

// The window side of the login: the busy cursor, the failure box "Identifikacija korisnika", the
// window title, the administrator's controls and grid columns, the user panel with its rights
// boxes, the user-record scroll and the server clock. The decisions themselves (the user query,
// the rights word, the display block) are the data layer's (core/data/login.h).
class LoginFlow final : public QObject
{
    Q_OBJECT

public:
    LoginFlow(
        TForm_pregled &window, data::TZUVA_DM &dm, Prompter &prompter, SessionClock &clock, QObject *parent = nullptr);

    // Login: true when a user is logged in. connectionDescription ends the window title.
    bool login(const QString &connectionDescription);
    bool loadUserSettings();
    void recomputeRights();
    void userRecordScrolled(int row);

    int currentUserCode() const { return m_userCode; }
    bool isAdministrator() const { return m_admin; }
    // A user is logged in (false from the start of a login until it succeeds).
    bool isLoggedIn() const { return m_loggedIn; }

signals:
    void currentUserChanged(int userCode);

private:
    void setUserCode(int code);
    int userColumn(const char *name) const;

    TForm_pregled &m_window;
    data::TZUVA_DM &m_dm;
    Prompter &m_prompter;
    SessionClock &m_clock;
    int m_userCode = data::kUserUnknown;
    bool m_admin = false;
    bool m_loggedIn = false;
};

} // namespace zuva::app
