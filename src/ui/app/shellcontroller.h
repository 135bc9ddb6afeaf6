#pragma once

#include "core/app/connectiontexts.h"
#include "core/app/prijemparam.h"
#include "ui/app/sessionclock.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::app {

class LoginFlow;
class Prompter;
class TForm_konfiguracija;
class TForm_pregled;

// Connection supervision of the main window: the connect timer (500 ms at start, 5 s retries),
// the one-second clock (server clock, drop detection, service console), ShowConnected with the
// login, the restart after a stray exception, the configuration change and the close question.
//
// Everything runs on the user-interface thread. Waits are blocking, as the connection work is;
// tests replace them (setWait) and drive the timers' handlers directly.
class ShellController final : public QObject
{
    Q_OBJECT

public:
    ShellController(TForm_pregled &window, data::TZUVA_DM &dm, TPrijemParam &params, TForm_konfiguracija &configDialog,
        Prompter &prompter, int firstRunMarker, QObject *parent = nullptr);
    ~ShellController() override;

    // Blocking wait of ms milliseconds (the 2 s pause of the restart).
    void setWait(std::function<void(int ms)> wait) { m_wait = std::move(wait); }

    // Start-up's last step: the connect timer fires once after 500 ms.
    void start();

    QTimer &connectTimer() { return m_connectTimer; }
    QTimer &clockTimer() { return m_clock; }
    int firstRunMarker() const { return m_firstRun; }
    const SessionClock &sessionClock() const { return m_session; }
    QString connectionDescription() const { return m_description; }
    LoginFlow &login() { return *m_login; }

    // Pending-reply mode of the service console: 0 none, 1 show the next service message in a box
    // (for countdown clock ticks), 2 show transfer progress.
    void setPendingReply(int mode, int countdown = 0);
    int pendingReplyMode() const { return m_replyMode; }

public slots:
    void connectTick();
    void showConnected();
    void clockTick();
    void restartCommunication(const QString &message);
    void changeConfiguration();
    // true when the program may end (the user answered Yes and everything is closed).
    bool closeMainWindow();
    void showHelp();

private:
    void showConnection(bool withProtocolSuffixes);
    void showConnectFailure();
    void moveServiceLists();
    void setBusy(bool busy);

    TForm_pregled &m_window;
    data::TZUVA_DM &m_dm;
    TPrijemParam &m_params;
    TForm_konfiguracija &m_configDialog;
    Prompter &m_prompter;
    const int m_firstRun;
    std::function<void(int)> m_wait;

    QTimer m_connectTimer;
    QTimer m_clock;
    SessionClock m_session;
    MessageAge m_messageAge;
    QString m_description;
    QStringList m_settingsProblems; // from the last save of the configuration dialog
    int m_replyMode = 0;
    int m_replyCountdown = 0;
    QPointer<QWidget> m_disabledWindow;
    LoginFlow *m_login;
};

} // namespace zuva::app
