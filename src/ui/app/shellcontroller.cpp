#include "ui/app/shellcontroller.h"

#include "core/app/servicefeed.h"
#include "core/data/zuvadm.h"
#include "ui/app/loginflow.h"
#include "ui/app/prompter.h"
#include "ui/app/splashpanel.h"
#include "ui/app/tform_konfiguracija.h"
#include "ui/app/tform_pregled.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QThread>

namespace zuva::app {

namespace {
const QString kConnectFailed = QStringLiteral("Povezivanje nije uspjelo.\r\nProvjerite konfiguraciju.");
const QString kRetryNotice = QStringLiteral("Povezivanje nije uspjelo.\r\nSlijedeće povezivanje za 5 sekundi.");
constexpr int kStartDelayMs = 500;
constexpr int kRetryMs = 5000;
} // namespace

ShellController::ShellController(TForm_pregled &window, data::TZUVA_DM &dm, TPrijemParam &params,
    TForm_konfiguracija &configDialog, Prompter &prompter, int firstRunMarker, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_dm(dm)
    , m_params(params)
    , m_configDialog(configDialog)
    , m_prompter(prompter)
    , m_firstRun(firstRunMarker)
    , m_wait([](int ms) { QThread::msleep(ulong(ms)); })
    , m_login(new LoginFlow(window, dm, prompter, m_session, this))
{
    m_connectTimer.setObjectName(QStringLiteral("connectTimer"));
    m_connectTimer.setInterval(kStartDelayMs);
    connect(&m_connectTimer, &QTimer::timeout, this, &ShellController::connectTick);
    m_clock.setObjectName(QStringLiteral("clockTimer"));
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &ShellController::clockTick);

    connect(&m_dm, &data::TZUVA_DM::disconnected, this, [this] {
        m_window.showLoggedOut();
        m_session.firstLoginAfterConnect = true;
    });
    connect(&m_dm, &data::TZUVA_DM::message, &m_window, &TForm_pregled::setMessage);
    connect(&m_dm, &data::TZUVA_DM::busyChanged, this, &ShellController::setBusy);

    connect(&m_configDialog, &TForm_konfiguracija::saved, this,
        [this](const QStringList &problems) { m_settingsProblems = problems; });
    connect(m_window.actionKonfiguracija(), &QAction::triggered, this, &ShellController::changeConfiguration);
    connect(m_window.actionPomoc(), &QAction::triggered, this, &ShellController::showHelp);
    m_window.setCloseHandler([this] { return closeMainWindow(); });
}

ShellController::~ShellController()
{
    m_window.setCloseHandler({});
}

void ShellController::start()
{
    m_connectTimer.setInterval(kStartDelayMs);
    m_connectTimer.start();
}

void ShellController::setPendingReply(int mode, int countdown)
{
    m_replyMode = mode;
    m_replyCountdown = countdown;
}

void ShellController::setBusy(bool busy)
{
    // The active window is disabled while a service request blocks, so nothing starts a second one.
    m_window.setBusy(busy);
    if (busy) {
        m_disabledWindow = QApplication::activeWindow();
        if (m_disabledWindow)
            m_disabledWindow->setEnabled(false);
    } else if (m_disabledWindow) {
        m_disabledWindow->setEnabled(true);
        m_disabledWindow = nullptr;
    }
}

void ShellController::connectTick()
{
    m_connectTimer.stop();
    if (m_firstRun < 0) {
        changeConfiguration();
        return;
    }
    m_window.splash()->setProgress(QStringLiteral("Povezivanje na server..."));
    m_window.repaint();
    m_dm.Connect();
    m_connectTimer.stop();
    if (m_dm.connectionFlags() != 0) {
        showConnected();
        return;
    }
    showConnectFailure();
    if (m_window.splash()->autoConnectBox()->isChecked()) {
        m_window.splash()->setProgress(kRetryNotice);
        m_connectTimer.setInterval(kRetryMs);
        m_connectTimer.start();
    }
}

void ShellController::showConnectFailure()
{
    m_window.splash()->setProgress(kConnectFailed);
    m_window.setMessage(m_dm.connectionErrors());
}

void ShellController::showConnected()
{
    showConnection(true);
}

void ShellController::showConnection(bool withProtocolSuffixes)
{
    m_window.splash()->setProgress(QStringLiteral("Na vezi."));
    const int flags = m_dm.connectionFlags();
    const ConnectionTexts texts = describeConnection(flags & data::TZUVA_DM::LocalConnected,
        flags & data::TZUVA_DM::ServiceConnected, m_params, withProtocolSuffixes);
    m_description = texts.description;
    m_window.splash()->setKindLine(texts.kindLine);
    m_window.setMessage(texts.kindLine);
    m_login->login(m_description);
    m_clock.start();
}

void ShellController::clockTick()
{
    m_session.serverClock = m_session.serverClock.addSecs(1);
    ++m_session.connectedSeconds;
    if (m_messageAge.tick(!m_window.message().isEmpty()))
        m_window.setMessage(QString());

    const bool remote = !m_dm.isLocalMode();
    data::RemoteService *service = m_dm.service();
    if (remote && (!service || !service->isConnected())) {
        m_clock.stop();
        m_window.setConnectionPanel(QStringLiteral("PREKID VEZE"));
        m_window.splash()->setProgress(QStringLiteral("Prekid veze na udaljeni server."));
        m_dm.Disconnect();
        m_window.splash()->autoConnectBox()->setChecked(true);
        m_connectTimer.setInterval(kRetryMs);
        m_connectTimer.start();
        return;
    }
    m_window.setConnectionPanel(m_login->isLoggedIn()
            ? clockPanelText(m_session.serverClock, m_session.connectedSeconds)
            : loggedOutPanelText());

    if (remote && service && service->isRunning())
        moveServiceLists();
}

void ShellController::moveServiceLists()
{
    if (m_replyMode == 1 && --m_replyCountdown <= 0)
        m_replyMode = 0;
    auto *feed = dynamic_cast<ServiceFeed *>(m_dm.service());
    if (!feed)
        return;
    const ShellHooks &hooks = m_window.hooks();
    const QStringList log = feed->takeLogLines();
    if (!log.isEmpty() && hooks.appendServiceLog)
        hooks.appendServiceLog(log);
    const QStringList messages = feed->takeMessages();
    if (!messages.isEmpty()) {
        QApplication::beep();
        if (hooks.appendServiceMessages)
            hooks.appendServiceMessages(messages);
        if (m_replyMode == 1) {
            m_replyMode = 0;
            m_prompter.tell(&m_window, QStringLiteral("Poruka ZUVA servisa"), messages.join(QStringLiteral("\r\n")),
                QMessageBox::Information);
        }
    }
    if (m_replyMode == 2 && hooks.serviceMessageLines) {
        const QStringList lines = hooks.serviceMessageLines();
        if (lines.size() > 2)
            feed->setTransferTexts(lines.at(1), lines.at(2));
    }
}

void ShellController::restartCommunication(const QString &message)
{
    m_connectTimer.stop();
    // The clock is stopped too: it would otherwise report "NA VEZI" over a connection that is
    // being torn down; showing the connection starts it again.
    m_clock.stop();
    m_window.setMessage(QStringLiteral("Kritična greška"));
    m_window.splash()->setKindLine(QStringLiteral("Z U V A"));
    m_window.splash()->setProgress(QStringLiteral("Kritična geška, restart komunikacije\r\n") + message);
    m_window.setMessage(message);
    m_window.tabs()->setCurrentIndex(TForm_pregled::TabPregled);
    m_window.repaint();
    m_wait(2000);

    m_dm.Disconnect();
    m_window.repaint();
    m_window.setEnabled(true);
    m_dm.Connect();
    m_connectTimer.stop();
    if (m_dm.connectionFlags() != 0)
        showConnection(false);
    else
        showConnectFailure();
}

void ShellController::changeConfiguration()
{
    const bool connectWasActive = m_connectTimer.isActive();
    const bool clockWasActive = m_clock.isActive();
    m_connectTimer.stop();
    m_clock.stop();
    m_window.setConnectionPanel(QString());
    if (m_firstRun >= 0) {
        const auto answer = m_prompter.ask(&m_window, QStringLiteral("Promjena konfiguracije"),
            QStringLiteral("VEZA NA BAZU BIĆE PREKINUTA\r\nda bi mogli promijeniti konfiguraciju.\r\nNASTAVITI ?"),
            QMessageBox::Warning);
        if (answer != QMessageBox::Yes) {
            // Everything goes on as before the question, a pending retry included.
            if (clockWasActive)
                m_clock.start();
            if (connectWasActive)
                m_connectTimer.start();
            return;
        }
    }
    if (m_window.hooks().closeDocumentation)
        m_window.hooks().closeDocumentation();

    m_window.setMessage(QStringLiteral("Promjena konfiguracije"));
    m_window.splash()->setProgress(QStringLiteral("Promjena konfiguracije"));
    m_window.splash()->setKindLine(QStringLiteral("Z U V A"));
    m_window.tabs()->setCurrentIndex(TForm_pregled::TabPregled);
    m_window.repaint();
    m_dm.Disconnect();
    m_window.repaint();

    m_settingsProblems.clear();
    m_configDialog.exec(); // saves and reloads the settings when it closes
    m_dm.setParams(m_params);

    m_window.setEnabled(true);
    m_dm.Connect();
    m_connectTimer.stop();
    if (m_dm.connectionFlags() != 0) {
        showConnected();
    } else {
        showConnectFailure();
        m_clock.stop();
    }
    // What could not be saved matters more than the connection texts.
    if (!m_settingsProblems.isEmpty())
        m_window.setMessage(m_settingsProblems.join(u' ') + u' ' + m_window.message());
}

bool ShellController::closeMainWindow()
{
    const auto answer = m_prompter.ask(
        &m_window, QStringLiteral("ZUVA pregled"), QStringLiteral("Završiti rad s programom ?"), QMessageBox::Question);
    if (answer != QMessageBox::Yes)
        return false;
    m_clock.stop();
    m_connectTimer.stop();
    // An unsaved note or help text is offered for saving while the database is still there.
    if (m_window.hooks().closeDocumentation)
        m_window.hooks().closeDocumentation();
    if (m_window.hooks().detachCharts)
        m_window.hooks().detachCharts();
    m_dm.Disconnect();
    return true;
}

void ShellController::showHelp()
{
    const int tab = m_window.tabs()->currentIndex();
    const int number = tab >= 0 && tab < 5 ? tab + 1 : 0;
    if (m_window.hooks().showHelp)
        m_window.hooks().showHelp(number);
}

} // namespace zuva::app
