/*
 * Runs the login and then keeps the session in step with the current record of the Korisnik table.
 * login passes through a running state, settles the user code, sets the clock on the first login
 * after connecting, and loads the user's settings and overview. Afterwards the user panel's
 * signals drive recomputeRights and userRecordScrolled, both of which stay idle while the data
 * module's edit events guard is set. Work belonging to other parts of the window goes through
 * optional ShellHooks, each tested before its call.
 */
#include "ui/app/loginflow.h"

#include "core/app/timebase.h"
#include "core/data/memtablemodel.h"
#include "core/data/zuvadm.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"
#include "ui/app/sessionclock.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/userpanel.h"

#include <QApplication>
#include <QTabWidget>

namespace zuva::app {

namespace {
const QColor kMaroon(128, 0, 0);

} // namespace

LoginFlow::LoginFlow(
    TForm_pregled &window, data::TZUVA_DM &dm, Prompter &prompter, SessionClock &clock, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_clock(clock)
{
    UserPanel *panel = m_window.userPanel();
    connect(panel, &UserPanel::rightsBoxClicked, this, &LoginFlow::recomputeRights);
    connect(panel, &UserPanel::currentRowChanged, this, &LoginFlow::userRecordScrolled);
}

// Emits only on a real change. login sets kUserLoginRunning first, so logging in again as the same
// user is still announced.
void LoginFlow::setUserCode(int code)
{
    if (m_userCode == code)
        return;
    m_userCode = code;
    emit currentUserChanged(code);
}

int LoginFlow::userColumn(const char *name) const
{
    return m_dm.Korisnik.table().fieldIndex(QString::fromLatin1(name));
}

bool LoginFlow::login(const QString &connectionDescription)
{
    BusyCursor busy;
    m_window.setPanelsEnabled(false);
    m_window.repaint();
    // Raised before RunLogin so that row changes and box clicks during the login do not reach the
    // handlers below.
    m_dm.setEditEventsGuard(true);
    setUserCode(data::kUserLoginRunning);
    m_loggedIn = false;

    const data::LoginOutcome outcome = data::RunLogin(m_dm, m_window.actionSviKorisnici()->isChecked());
    if (!outcome.panelMessage.isEmpty())
        m_window.setMessage(outcome.panelMessage);
    // Taken over on failure too, so the running state never outlasts the attempt.
    setUserCode(outcome.userCode);
    if (!outcome.ok()) {
        const QString title
            = outcome.boxTitle.isEmpty() ? QStringLiteral("Identifikacija korisnika") : outcome.boxTitle;
        // Nobody is logged in now: nothing may still name the previous user.
        m_window.showLoggedOut();
        m_prompter.tell(&m_window, title, data::LoginBoxText(outcome), QMessageBox::Critical);
        m_window.setPanelsEnabled(true);
        return false;
    }

    m_admin = outcome.admin;
    m_loggedIn = true;
    if (m_window.hooks().administratorChanged)
        m_window.hooks().administratorChanged(m_admin);

    m_window.showLoggedIn();
    m_window.repaint();
    m_window.setWindowTitle(data::WindowTitle(outcome.userName, connectionDescription));

    // Only the first login after a connection sets the clock; a later change of user leaves it
    // running. Local time is stored first and stays in use in local mode or when the server gives
    // no time. The maroon colour shows that the time came from the server.
    if (m_clock.firstLoginAfterConnect) {
        m_clock.firstLoginAfterConnect = false;
        m_clock.connectedSeconds = 0;
        m_clock.serverClock = localNow();
        m_clock.fromService = false;
        if (!m_dm.isLocalMode()) {
            if (const auto t = data::QueryServerTime(m_dm)) {
                m_clock.serverClock = *t;
                m_clock.fromService = true;
            }
        }
        m_window.setClockColor(m_clock.fromService ? kMaroon : m_window.palette().color(QPalette::ButtonText));
    }

    m_window.setAdministrator(m_admin);
    m_window.setDataTabsVisible(true);
    m_window.repaint();

    // Lowered only now that the window shows the new user, so scrolling and box clicks count from
    // here on.
    m_dm.setEditEventsGuard(false);
    loadUserSettings();
    m_window.setPanelsEnabled(true);
    m_window.repaint();

    const ShellHooks &hooks = m_window.hooks();
    // Group configurations and help are loaded only if the latest data were reloaded. The login
    // counts as successful either way.
    if (hooks.reloadLatestData && hooks.reloadLatestData(m_userCode)) {
        if (hooks.loadGroupConfigurations)
            hooks.loadGroupConfigurations(m_userCode);
        if (hooks.loadHelpAfterLogin)
            hooks.loadHelpAfterLogin();
    }
    return true;
}

// Loads the settings of the panel's current record; false means there is no such row or that
// loading failed.
bool LoginFlow::loadUserSettings()
{
    const int row = m_window.userPanel()->currentRow();
    const data::MemTable &t = m_dm.Korisnik.table();
    if (row < 0 || row >= t.rowCount())
        return false;
    const ShellHooks &hooks = m_window.hooks();
    if (hooks.currentDisplayBlock) {
        const data::UserSettingsResult r = data::LoadUserSettings(m_dm, row, hooks.currentDisplayBlock());
        if (!r.ok)
            return false;
        // An empty block leaves the present display as it is.
        if (hooks.applyDisplayBlock && !r.block.isEmpty())
            hooks.applyDisplayBlock(r.block);
        m_window.userPanel()->showRecord();
        m_window.userPanel()->setRightsBoxes(r.boxes);
        return true;
    }
    // Without the display configuration tab there is no current block to compare or store, so the
    // stored one is left alone; the rights boxes still come from the record.
    m_window.userPanel()->setRightsBoxes(data::RightsBoxesOf(data::RightsWord(t, row)));
    return true;
}

// Turns the clicked boxes into the rights word of the current record. The admin and program
// columns, where "D" means set, also enter the calculation.
void LoginFlow::recomputeRights()
{
    if (m_dm.editEventsGuard())
        return;
    UserPanel *panel = m_window.userPanel();
    const int row = panel->currentRow();
    data::MemTable &t = m_dm.Korisnik.table();
    const int wordCol = userColumn("prava_pristupa");
    if (row < 0 || row >= t.rowCount() || wordCol < 0)
        return;
    const int adminCol = userColumn("admin");
    const int programCol = userColumn("program");
    const bool admin = adminCol >= 0 && t.text(row, adminCol) == QLatin1String("D");
    const bool program = programCol >= 0 && t.text(row, programCol) == QLatin1String("D");
    // A null field is written even when the number read from it equals the new word, so the record
    // ends up with a real value.
    const int word = data::RecomputeRights(admin, program, panel->rightsBoxes());
    // Left in the record unposted: it is saved with the record's next post.
    if (t.integer(row, wordCol) != word || t.isNull(row, wordCol))
        panel->model()->setData(panel->model()->index(row, wordCol), word);
    // The boxes are set again from the word, because the calculation may not agree with what was
    // just clicked.
    panel->setRightsBoxes(data::RightsBoxesOf(word));
}

void LoginFlow::userRecordScrolled(int row)
{
    if (m_dm.editEventsGuard())
        return;
    const data::MemTable &t = m_dm.Korisnik.table();
    if (row < 0 || row >= t.rowCount())
        return;
    const int kodCol = userColumn("kod");
    // A record without a code of its own, null or still kNewUserKod, is one being inserted. It has
    // no user to load settings for, so the code becomes kUserUnknown.
    const bool inserting = kodCol < 0 || t.isNull(row, kodCol) || t.integer(row, kodCol) == data::kNewUserKod;
    if (inserting) {
        setUserCode(data::kUserUnknown);
    } else {
        setUserCode(int(t.integer(row, kodCol)));
        loadUserSettings();
    }
    const ShellHooks &hooks = m_window.hooks();
    const bool onUserTab = m_window.tabs()->currentIndex() == TForm_pregled::TabKorisnik;
    // Reads m_userCode when called, after it was updated above. Unlike login, it loads the group
    // configurations whatever the first hook returns.
    auto reloadOverview = [&] {
        if (hooks.reloadLatestData)
            hooks.reloadLatestData(m_userCode);
        if (hooks.loadGroupConfigurations)
            hooks.loadGroupConfigurations(m_userCode);
    };
    // Only what the visible tab needs is reloaded. On the user tab that is the user's station
    // list, or nothing in local mode; on any other tab it is the overview.
    if (m_dm.isLocalMode()) {
        if (!onUserTab)
            reloadOverview();
    } else if (onUserTab) {
        if (hooks.reloadUserStationList)
            hooks.reloadUserStationList(m_userCode);
    } else {
        reloadOverview();
    }
}

} // namespace zuva::app
