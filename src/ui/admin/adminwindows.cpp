/*
 * Wires user and station administration into the main window and keeps the dependent views in step
 * with the user being shown. The constructor places the notification panel, creates three dialogs
 * and joins menu items, navigator buttons and tab changes to handlers. Most handlers first ask the
 * login whether an administrator is logged in, then work on the user table and finish by reloading
 * the list, the panel or the overview. Other parts of the window are reached through its hooks,
 * which are tested for being set before a call. The current user code, read afresh from the login,
 * links all of this.
 */
#include "ui/admin/adminwindows.h"

#include "core/admin/users.h"
#include "core/data/login.h"
#include "core/data/memtablemodel.h"
#include "core/data/zuvadm.h"
#include "ui/admin/groupsdialog.h"
#include "ui/admin/newstationdialog.h"
#include "ui/admin/notificationpanel.h"
#include "ui/admin/stationuserdialog.h"
#include "ui/app/loginflow.h"
#include "ui/app/prompter.h"
#include "ui/app/shellcontroller.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/userpanel.h"
#include "ui/app/zuvaprogram.h"

#include <QAction>
#include <QCheckBox>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

namespace zuva::admin {

using app::TForm_pregled;

// The window must already have its user panel, administration menu, tabs and actions, because
// these are used without a null test. Children looked up by object name are optional, and without
// them the matching connection or step is skipped.
AdminWindows::AdminWindows(app::ZuvaProgram &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{
    TForm_pregled &window = program.mainWindow();
    data::TZUVA_DM &dm = program.dm();
    app::UserPanel *users = window.userPanel();

    // Created without a parent; adding it to the layout makes the notification area its parent and
    // so its owner.
    m_panel = new NotificationPanel(dm, *users);
    users->notificationArea()->layout()->addWidget(m_panel);
    for (QWidget *w : m_panel->administratorControls())
        window.addAdministratorControl(w);
    connect(m_panel, &NotificationPanel::message, &window, &TForm_pregled::setMessage);
    window.hooks().reloadUserStationList = [this](int) { m_panel->reloadStations(); };

    m_stationUser = new StationUserDialog(dm, program.prompter(), [this](int) { reloadLatestData(); }, &window);
    m_newStation = new NewStationDialog(dm, &window);
    m_groups = new GroupsDialog(dm, program.prompter(), &window);
    connect(m_stationUser, &StationUserDialog::message, &window, &TForm_pregled::setMessage);
    connect(m_groups, &GroupsDialog::message, &window, &TForm_pregled::setMessage);
    connect(m_stationUser, &StationUserDialog::helpRequested, this, &AdminWindows::showHelp);
    connect(m_groups, &GroupsDialog::helpRequested, this, &AdminWindows::showHelp);
    // The lambda drops whatever the signal carries and reloads for the current user.
    connect(m_newStation, &NewStationDialog::stationAdded, this, [this] { reloadLatestData(); });
    // The overview's group list and configurations follow the groups once the editor closes.
    connect(m_groups, &QDialog::finished, this, [this] {
        // The hook is looked up when the dialog finishes, not now, so one set or replaced after
        // this constructor is still found.
        const app::ShellHooks &hooks = m_program.mainWindow().hooks();
        if (hooks.loadGroupConfigurations && currentUserCode() >= 0)
            hooks.loadGroupConfigurations(currentUserCode());
    });
    connect(m_groups, &GroupsDialog::groupChanged, this, [&window] {
        if (auto *box = window.findChild<QCheckBox *>(QStringLiteral("groupFilterBox")))
            box->setChecked(false);
    });

    // Menu commands: the existing item, then the two new ones after it.
    QMenu *menu = window.adminMenu();
    connect(window.actionDodajStanicu(), &QAction::triggered, this, &AdminWindows::openStationUser);
    m_actGroups = new QAction(QStringLiteral("Grupe stanica korisnika"), menu);
    m_actGroups->setObjectName(QStringLiteral("actGrupeStanica"));
    m_actNewStation = new QAction(QStringLiteral("Dodaj novu stanicu"), menu);
    m_actNewStation->setObjectName(QStringLiteral("actNovaStanica"));
    // Both items go in front of whatever follows the existing one. With the menu A, existing, B
    // the index is 1 and B is the anchor, giving A, existing, groups, new station, B. If the
    // existing item is last or absent, the anchor is null and insertAction appends.
    const QList<QAction *> items = menu->actions();
    const int after = int(items.indexOf(window.actionDodajStanicu()));
    QAction *before = after >= 0 && after + 1 < items.size() ? items.at(after + 1) : nullptr;
    menu->insertAction(before, m_actGroups);
    menu->insertAction(before, m_actNewStation);
    connect(m_actGroups, &QAction::triggered, this, &AdminWindows::openGroups);
    connect(m_actNewStation, &QAction::triggered, this, &AdminWindows::openNewStation);
    // The login can change between two openings of the menu, so the state is set each time it is
    // about to show. This covers the menu items only: openNewStation tests the right itself, and
    // openGroups also serves ordinary users through the button.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_actGroups->setEnabled(administrator());
        m_actNewStation->setEnabled(administrator());
    });
    // "Uredi grupe" beside the overview, for every user.
    if (auto *button = window.findChild<QPushButton *>(QStringLiteral("btnUrediGrupe")))
        connect(button, &QPushButton::clicked, this, &AdminWindows::openGroups);

    // "Vidi sve korisnike" and the users navigator.
    connect(window.actionSviKorisnici(), &QAction::toggled, this, &AdminWindows::showAllUsers);
    QToolBar *nav = users->navigator();
    // Navigator actions start hidden and are collected in m_userActions, through which
    // setUserActionsVisible shows or hides them together.
    const auto userAction = [&](const QString &text, const QString &hint, auto fn) {
        QAction *a = nav->addAction(text);
        a->setToolTip(hint);
        a->setVisible(false);
        connect(a, &QAction::triggered, this, fn);
        m_userActions << a;
    };
    userAction(QStringLiteral("+"), QStringLiteral("Dodaj korisnika"), [this] { addUser(); });
    userAction(QStringLiteral("−"), QStringLiteral("Obriši korisnika"), [this] { deleteUser(); });
    userAction(QStringLiteral("Uredi"), QStringLiteral("Mijenjaj korisnika"), [users] {
        if (auto *name = users->findChild<QWidget *>(QStringLiteral("edNazivKorisnika")))
            name->setFocus();
    });
    userAction(QStringLiteral("Poništi"), QStringLiteral("Poništi promjene"), [this] { reloadUsers(); });
    userAction(QStringLiteral("↻"), QStringLiteral("Osvježi prikaz"), [this] { reloadUsers(); });

    QTabWidget *tabs = window.tabs();
    // The signal gives only the new index, so m_lastTab holds the previous one and must be updated
    // last. Leaving the user tab is handled before any work for the tab being entered.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_lastTab == TForm_pregled::TabKorisnik && index != TForm_pregled::TabKorisnik)
            userTabLeft();
        if (index == TForm_pregled::TabKorisnik) {
            setUserActionsVisible();
            m_panel->reloadStations();
        }
        m_lastTab = index;
    });
    // hide() does not make a QDialog emit finished, so the groups handler above does not ask for
    // configurations after the connection is gone.
    connect(&dm, &data::TZUVA_DM::disconnected, this, [this] {
        m_stationUser->hide();
        m_newStation->hide();
        m_groups->hide();
    });
}

AdminWindows::~AdminWindows() = default;

bool AdminWindows::administrator() const
{
    const app::LoginFlow &login = m_program.shell().login();
    return login.isLoggedIn() && login.isAdministrator();
}

// Callers that need a user treat a code below zero as none.
int AdminWindows::currentUserCode() const
{
    return m_program.shell().login().currentUserCode();
}

// Gives an empty string when the code has no row in the loaded table or the name field is missing.
QString AdminWindows::currentUserName() const
{
    const data::MemTable &t = m_program.dm().Korisnik.table();
    const int row = userRow(t, currentUserCode());
    const int c = t.fieldIndex(u"naziv");
    return row >= 0 && c >= 0 ? t.text(row, c) : QString();
}

void AdminWindows::showHelp(int topic)
{
    if (m_program.mainWindow().hooks().showHelp)
        m_program.mainWindow().hooks().showHelp(topic);
}

void AdminWindows::reloadLatestData()
{
    const app::ShellHooks &hooks = m_program.mainWindow().hooks();
    if (hooks.reloadLatestData)
        hooks.reloadLatestData(currentUserCode());
}

// True means only that the dialog was opened, not that a station was added.
bool AdminWindows::openStationUser()
{
    if (!administrator() || currentUserCode() < 0)
        return false;
    m_stationUser->openFor(currentUserCode(), currentUserName());
    m_stationUser->open();
    return true;
}

bool AdminWindows::openNewStation()
{
    if (!administrator())
        return false;
    m_newStation->openFor(currentUserCode());
    m_newStation->open();
    return true;
}

void AdminWindows::openGroups()
{
    // Every user keeps his own groups; an administrator those of the user shown.
    if (!m_program.shell().login().isLoggedIn() || currentUserCode() < 0)
        return;
    m_groups->openFor(currentUserCode(), currentUserName());
    m_groups->open();
}

// The buttons need both an administrator and the checked action, so this has to run again whenever
// either may have changed.
void AdminWindows::setUserActionsVisible()
{
    TForm_pregled &window = m_program.mainWindow();
    const bool browsing = administrator() && window.actionSviKorisnici()->isChecked();
    window.userPanel()->setBrowsingAll(browsing);
    for (QAction *a : std::as_const(m_userActions))
        a->setVisible(browsing);
}

void AdminWindows::showAllUsers(bool on)
{
    TForm_pregled &window = m_program.mainWindow();
    // Unchecking emits toggled, which enters this method again with false; that inner call does
    // the reload and hides the buttons, so the outer one just returns.
    if (on && (!administrator() || window.tabs()->currentIndex() != TForm_pregled::TabKorisnik)) {
        // Only on the tab "Korisnik/Dojava": anywhere else it switches itself off at once.
        window.actionSviKorisnici()->setChecked(false);
        return;
    }
    reloadUsers();
    setUserActionsVisible();
}

void AdminWindows::reloadUsers()
{
    if (!administrator())
        return;
    TForm_pregled &window = m_program.mainWindow();
    data::TZUVA_DM &dm = m_program.dm();
    QString error;
    // Read before the reload replaces the rows, so that the same user can be found again and
    // selected at his new row.
    const int keep = currentUserCode();
    const int row = reloadUserList(dm, window.actionSviKorisnici()->isChecked(), keep, &error);
    if (!error.isEmpty())
        window.setMessage(error);
    window.userPanel()->setCurrentRow(row);
    m_panel->reloadStations();
}

void AdminWindows::addUser()
{
    if (!administrator())
        return;
    TForm_pregled &window = m_program.mainWindow();
    data::TZUVA_DM &dm = m_program.dm();
    app::UserPanel *users = window.userPanel();
    users->model()->insertRecord(newUserValues(dm.Korisnik.table()));
    // The database gave the record its key: the list is read again and the newest user shown.
    QString error;
    reloadUserList(dm, true, -1, &error);
    const data::MemTable &t = dm.Korisnik.table();
    const int kod = t.fieldIndex(u"kod");
    // The newest user is the one with the highest code: for codes 4, 9, 7 the row goes 0, then 1,
    // and stays 1. An empty table or a missing field leaves -1.
    int newest = -1;
    for (int r = 0; kod >= 0 && r < t.rowCount(); ++r)
        if (newest < 0 || t.integer(r, kod) > t.integer(newest, kod))
            newest = r;
    users->setCurrentRow(newest);
    m_panel->reloadStations();
}

void AdminWindows::deleteUser()
{
    if (!administrator())
        return;
    TForm_pregled &window = m_program.mainWindow();
    app::UserPanel *users = window.userPanel();
    const int row = users->currentRow();
    const data::MemTable &t = m_program.dm().Korisnik.table();
    // No selection, or a row beyond the loaded table, ends here before the name is read.
    if (row < 0 || row >= t.rowCount())
        return;
    const QString name = t.text(row, t.fieldIndex(u"naziv"));
    if (m_program.prompter().ask(&window, QStringLiteral("BRISANJE KORISNIKA"),
            QStringLiteral("Obrisati korisnika \"") + name + QStringLiteral("\" ?"), QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    // Removal goes through the panel's model, and the list is then read again.
    users->model()->removeRows(row, 1);
    reloadUsers();
}

void AdminWindows::userTabLeft()
{
    TForm_pregled &window = m_program.mainWindow();
    // Without the full list there was no other user to choose on the tab, so the title and the
    // overview stay as they are.
    if (!window.actionSviKorisnici()->isChecked())
        return;
    // The user selected on the tab becomes the current user of every window.
    window.setWindowTitle(data::WindowTitle(currentUserName(), m_program.shell().connectionDescription()));
    reloadLatestData();
    const app::ShellHooks &hooks = window.hooks();
    if (hooks.loadGroupConfigurations)
        hooks.loadGroupConfigurations(currentUserCode());
}

} // namespace zuva::admin
