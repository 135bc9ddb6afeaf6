/*
 * Joins four tabbed pages with one station navigator below them and passes the callbacks of
 * MonitoringContext on to the pages. openWindow() brings the tabs, the console and the dates to
 * their starting state and then runs the first log query. After that a page change goes through
 * onPageChanged(), which queries the logs or the statistics anew, and a navigator click goes
 * through moveNavigator(), which moves the station before the visible page queries again.
 * updateNavigator() follows these steps to refresh the label and the enabled state.
 */
#include "ui/monitoring/monitoringwindow.h"

#include "core/data/zuvadm.h"
#include "core/monitoring/logqueries.h"
#include "core/presentation/overviewload.h"
#include "ui/monitoring/logpage.h"
#include "ui/monitoring/serviceconsolepage.h"
#include "ui/monitoring/sqlconsolepage.h"
#include "ui/monitoring/statisticspage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zuva::monitoring {

MonitoringWindow::MonitoringWindow(data::TZUVA_DM &dm, app::Prompter &prompter, MonitoringContext context,
                                   QWidget *parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter), m_context(std::move(context))
{
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(caption());
    buildUi();
    resize(1180, 760);
}

MonitoringWindow::~MonitoringWindow() = default;

QString MonitoringWindow::caption()
{
    return QStringLiteral("Evidencija rada prijemnog centra");
}

void MonitoringWindow::buildUi()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("stranice"));
    m_logs = new LogPage(m_dm, m_pages);
    m_logs->setFromDate(m_context.fromDate);
    m_logs->setLoggedIn([this] { return loggedIn(); });
    m_statistics = new StatisticsPage(m_dm, m_pages);
    m_statistics->setSources({m_context.fromDate, m_context.toDate, m_context.userCode});
    m_sqlPage = new SqlConsolePage(m_dm, m_prompter, m_pages);
    m_sqlPage->setAdministrator(m_context.administrator);
    m_servicePage = new ServiceConsolePage(m_dm, m_pages);
    m_servicePage->setDownloadFolder(m_context.downloadFolder);
    // Asked at the time of use, so the service page gets the station current at that moment.
    // Without currentStation the navigator's own row decides.
    m_servicePage->setStationSource([this] {
        if (m_context.currentStation)
            return m_context.currentStation();
        return monitoring::navigatorRow(m_dm.ZadnjiPodaci.table(), navigatorRow()).station;
    });
    m_pages->addTab(m_logs, QStringLiteral("Evidencija rada"));
    m_pages->addTab(m_statistics, QStringLiteral("Statistika"));
    m_pages->addTab(m_sqlPage, QStringLiteral("SQL"));
    m_pages->addTab(m_servicePage, QStringLiteral("Prijemni servis"));

    m_navigator = new QWidget(this);
    m_navigator->setObjectName(QStringLiteral("navigatorStanica"));
    auto *nav = new QHBoxLayout(m_navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    // The steps are codes for moveNavigator(), not distances: -2 and 2 jump to the ends of the
    // list, however long it is.
    const struct
    {
        int step;
        QString text;
        QString tip;
        const char *name;
    } buttons[] = {
        {-2, QStringLiteral("|◀"), QStringLiteral("Prva stanica"), "navPrva"},
        {-1, QStringLiteral("◀"), QStringLiteral("Prethodna stanica"), "navPrethodna"},
        {1, QStringLiteral("▶"), QStringLiteral("Sljedeća stanica"), "navSljedeca"},
        {2, QStringLiteral("▶|"), QStringLiteral("Zadnja stanica"), "navZadnja"},
    };
    for (const auto &b : buttons) {
        auto *button = new QToolButton(m_navigator);
        button->setText(b.text);
        button->setToolTip(b.tip);
        button->setObjectName(QString::fromLatin1(b.name));
        // Copied into a local so that the slot holds the number itself; the button array is gone
        // once buildUi() returns.
        const int step = b.step;
        connect(button, &QToolButton::clicked, this, [this, step] { moveNavigator(step); });
        nav->addWidget(button);
    }
    m_navLabel = new QLabel(this);
    m_navLabel->setObjectName(QStringLiteral("lblStanica"));
    m_navLabel->setMinimumWidth(320);

    m_help = new QPushButton(QStringLiteral("Pomoć"), this);
    m_help->setObjectName(QStringLiteral("btnPomoc"));
    m_help->setVisible(bool(m_context.showHelp));
    auto *close = new QPushButton(QStringLiteral("Zatvori"), this);
    close->setObjectName(QStringLiteral("btnZatvori"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addWidget(m_navLabel);
    bottom->addStretch(1);
    bottom->addWidget(m_help);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);

    connect(m_pages, &QTabWidget::currentChanged, this, &MonitoringWindow::onPageChanged);
    connect(m_logs, &LogPage::navigatorEnabledChanged, this, [this] { updateNavigator(); });
    // The statistics page may change its title while another tab is in front; the window takes the
    // title over only when that page is the current one.
    connect(m_statistics, &StatisticsPage::titleChanged, this, [this](const QString &title) {
        if (m_pages->currentIndex() == PageStatistics)
            setWindowTitle(title);
    });
    connect(m_statistics->allStationsBox(), &QAbstractButton::toggled, this, [this] { updateNavigator(); });
    connect(m_help, &QPushButton::clicked, this, [this] {
        // Help topics follow the order of enum Page: 90 for the logs, 91 for statistics, 92 for
        // SQL and 93 for the service. Reordering the pages would shift them.
        if (m_context.showHelp)
            m_context.showHelp(90 + m_pages->currentIndex());
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Closing lets go of the statistics rows; the next opening queries anew.
    connect(this, &QDialog::finished, m_statistics, &StatisticsPage::clear);
}

bool MonitoringWindow::loggedIn() const
{
    // User code 0 counts as logged in. A missing callback counts as nobody.
    return m_context.userCode && m_context.userCode() >= 0;
}

void MonitoringWindow::openWindow()
{
    // Hiding tabs and choosing the first page can emit currentChanged. The flag makes
    // onPageChanged() ignore that, so the opening runs one log query, the one from setKind(0)
    // below.
    m_opening = true;
    m_pages->setTabVisible(PageService, !m_dm.isLocalMode());
    m_pages->setTabVisible(PageSql, m_context.administrator && m_context.administrator());
    m_sqlPage->reset();
    m_statistics->setWindowDate(QDate::currentDate());
    // Matters only without currentLatestRow, where navigatorRow() returns this value. It then
    // starts at -1, no row, and both 1 and -1 lead from there to row 0.
    m_ownRow = m_context.currentLatestRow ? m_context.currentLatestRow() : -1;
    m_pages->setCurrentIndex(PageLogs);
    m_opening = false;
    m_logs->setKind(0);
    updateNavigator();
}

void MonitoringWindow::setPage(Page page)
{
    m_pages->setCurrentIndex(page);
}

MonitoringWindow::Page MonitoringWindow::page() const
{
    return Page(m_pages->currentIndex());
}

void MonitoringWindow::onPageChanged(int index)
{
    if (m_opening)
        return;
    // After any page change the result can be saved only once a new query has succeeded.
    m_sqlPage->hideSaveControls();
    switch (index) {
    case PageLogs:
        setWindowTitle(caption());
        m_logs->runQuery();
        break;
    case PageStatistics:
        // The window title is not set in this case; it arrives through titleChanged.
        if (loggedIn())
            m_statistics->run();
        else
            m_statistics->clear();
        break;
    case PageSql:
        setWindowTitle(QStringLiteral("SQL komande"));
        break;
    case PageService: setWindowTitle(QStringLiteral("Info servera")); break;
    default: break;
    }
    updateNavigator();
}

int MonitoringWindow::navigatorRow() const
{
    // The main window's list has precedence, so the navigator follows a row changed there. The own
    // row serves when no such callback was given.
    return m_context.currentLatestRow ? m_context.currentLatestRow() : m_ownRow;
}

void MonitoringWindow::moveNavigator(int step)
{
    // An unattached latest-data list counts as empty, and the navigator then does nothing.
    const int count = m_dm.ZadnjiPodaci.isAttached() ? m_dm.ZadnjiPodaci.table().rowCount() : 0;
    if (count == 0)
        return;
    const int now = navigatorRow();
    int row = now;
    switch (step) {
    case -2: row = 0; break;
    case -1: row = std::max(0, now - 1); break;
    case 1: row = std::min(count - 1, now + 1); break;
    default: row = count - 1; break;
    }
    // At the ends of the list the step is clamped. With 5 rows and row 4 current, step 1 gives
    // min(4, 5) = 4, so nothing is loaded or queried again.
    if (row == now)
        return;
    // Whoever owns the current row also loads the station record: the callback's side when there
    // is one, otherwise this window. This has to come before the queries below, since the log
    // query takes its station from m_dm.
    if (m_context.selectLatestRow) {
        m_context.selectLatestRow(row);
    } else {
        m_ownRow = row;
        presentation::loadStationRecord(m_dm, monitoring::navigatorRow(m_dm.ZadnjiPodaci.table(), row).station);
    }
    updateNavigator();
    // Statistics over all stations do not depend on the navigator, so only the single-station part
    // runs again, and only for a logged-in user.
    if (m_pages->currentIndex() == PageLogs)
        m_logs->runQuery();
    else if (m_pages->currentIndex() == PageStatistics && !m_statistics->allStations() && loggedIn())
        m_statistics->runStation();
}

void MonitoringWindow::updateNavigator()
{
    // The navigator works where a single station matters: on the logs if the last query allowed
    // it, and on statistics unless all stations are ticked. On the SQL and service pages it is
    // disabled, but the label still names the station.
    const int page = m_pages->currentIndex();
    const bool enabled = (page == PageLogs && m_logs->navigatorEnabled())
        || (page == PageStatistics && !m_statistics->allStations());
    m_navigator->setEnabled(enabled);
    m_navLabel->setText(monitoring::navigatorRow(m_dm.ZadnjiPodaci.table(), navigatorRow()).caption());
}

} // namespace zuva::monitoring
