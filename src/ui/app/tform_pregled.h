#pragma once

#include "ui/app/shellhooks.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QStackedWidget;
class QTabWidget;

namespace zuva::data {
class Dataset;
}

namespace zuva::app {

class SplashPanel;
class StatusPanels;
class UserPanel;

// The main window "ZUVA - Pregled": five tabs, the menus and the three-panel status bar. It only
// shows; the shell (ShellController) decides what and when. Panels of other subsystems are put in
// with setOverviewPanel() and setTabContent(); their hooks go into hooks().
class TForm_pregled final : public QMainWindow
{
    Q_OBJECT

public:
    enum Tab { TabPregled = 0, TabTabela = 1, TabGraf = 2, TabKonfiguracija = 3, TabKorisnik = 4 };

    explicit TForm_pregled(data::Dataset &users, QWidget *parent = nullptr);
    ~TForm_pregled() override;

    QTabWidget *tabs() const { return m_tabs; }
    SplashPanel *splash() const { return m_splash; }
    StatusPanels *statusPanels() const { return m_status; }
    UserPanel *userPanel() const { return m_userPanel; }
    ShellHooks &hooks() { return m_hooks; }

    // The latest-data overview (first tab after login) and the contents of tabs 1 to 3.
    void setOverviewPanel(QWidget *panel);
    QWidget *overviewPanel() const;
    void setTabContent(Tab tab, QWidget *content);

    // Panel 1 of the status bar; a text longer than 80 characters is also the status bar's hint.
    QString message() const;
    void setMessage(const QString &text);
    QString statusHint() const;
    // Panel 0.
    QString connectionPanel() const;
    void setConnectionPanel(const QString &text);
    void setClockColor(const QColor &color);
    void setBusy(bool busy);

    // Logged-out state (Disconnect): splash shown, overview and user panels hidden, the four
    // data tabs hidden, the first tab active, the administration menu hidden.
    void showLoggedOut();
    // Logged-in state: overview and user panel shown, splash hidden, message panel cleared.
    void showLoggedIn();
    void setDataTabsVisible(bool visible);
    bool isTabShown(Tab tab) const;
    void setPanelsEnabled(bool enabled);
    // Administrator-dependent menus and the user panel's controls.
    void setAdministrator(bool admin);
    // Controls of other panels that only an administrator may use (enabled) — e.g. the
    // notification panel's voltage and alarm boxes and counters.
    void addAdministratorControl(QWidget *control);

    QMenu *adminMenu() const { return m_adminMenu; }
    QAction *adminMenuAction() const;
    QAction *actionKontrola() const { return m_actKontrola; }
    QAction *actionKrivulje() const { return m_actKrivulje; }
    QAction *actionSviKorisnici() const { return m_actSviKorisnici; }
    QAction *actionDodajStanicu() const { return m_actDodajStanicu; }
    QAction *actionPodaciStanice() const { return m_actPodaciStanice; }
    QAction *actionNeaktivne() const { return m_actNeaktivne; }
    QAction *actionKonfiguracija() const { return m_actKonfiguracija; }
    QAction *actionPomoc() const { return m_actPomoc; }
    QAction *actionIzlaz() const { return m_actIzlaz; }

    // CloseMainWindow: decides whether a close request ends the program (set by the shell).
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    QWidget *makePage(Tab tab);

    QTabWidget *m_tabs;
    QStackedWidget *m_firstPage;
    SplashPanel *m_splash;
    QWidget *m_overviewArea;
    UserPanel *m_userPanel;
    StatusPanels *m_status;
    ShellHooks m_hooks;
    std::function<bool()> m_closeHandler;
    QList<QPointer<QWidget>> m_adminControls;

    QMenu *m_adminMenu = nullptr;
    QAction *m_actKontrola = nullptr;
    QAction *m_actKrivulje = nullptr;
    QAction *m_actSviKorisnici = nullptr;
    QAction *m_actDodajStanicu = nullptr;
    QAction *m_actPodaciStanice = nullptr;
    QAction *m_actNeaktivne = nullptr;
    QAction *m_actKonfiguracija = nullptr;
    QAction *m_actPomoc = nullptr;
    QAction *m_actIzlaz = nullptr;
};

} // namespace zuva::app
