#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace zuva::app {
class Prompter;
}
namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::monitoring {

class LogPage;
class ServiceConsolePage;
class SqlConsolePage;
class StatisticsPage;

// What the monitoring window takes from the main window.
struct MonitoringContext
{
    std::function<QDate()> fromDate; // the display period
    std::function<QDate()> toDate;
    std::function<int()> userCode;   // the logged-in user; below 0 nobody
    std::function<bool()> administrator;
    // The latest-data list's current row, and moving it (the station record follows). Without
    // selectLatestRow the window loads the station record itself.
    std::function<int()> currentLatestRow;
    std::function<void(int row)> selectLatestRow;
    std::function<void(int topic)> showHelp; // unset: no "Pomoć"
    std::function<qint64()> currentStation;  // XVD_SIFRA of the current latest-data row (-1 none)
    std::function<QString()> downloadFolder; // where "Primi datoteku" saves (unset: working folder)
};

// "Evidencija rada prijemnog centra": the centre's logs with their decoded detail, the traffic
// statistics, and the pages of the SQL and service consoles. Created once; openWindow() prepares it
// as each opening does (first page, first log kind, today's date).
class MonitoringWindow final : public QDialog
{
    Q_OBJECT

public:
    enum Page { PageLogs = 0, PageStatistics = 1, PageSql = 2, PageService = 3 };

    MonitoringWindow(data::TZUVA_DM &dm, app::Prompter &prompter, MonitoringContext context,
                     QWidget *parent = nullptr);
    ~MonitoringWindow() override;

    // Prepares an opening: service page only through the service, console cleared, window date
    // today, page 0 and the first log kind, whose query runs. The caller then shows or exec()s.
    void openWindow();

    void setPage(Page page);
    Page page() const;
    // The station navigator: first, previous, next, last row of the latest-data list.
    void moveNavigator(int step); // -2 first, -1 previous, 1 next, 2 last
    int navigatorRow() const;

    LogPage *logPage() const { return m_logs; }
    StatisticsPage *statisticsPage() const { return m_statistics; }
    QTabWidget *pages() const { return m_pages; }
    SqlConsolePage *sqlPage() const { return m_sqlPage; }
    ServiceConsolePage *servicePage() const { return m_servicePage; }
    QWidget *navigator() const { return m_navigator; }
    QLabel *navigatorLabel() const { return m_navLabel; }
    QPushButton *helpButton() const { return m_help; }

    static QString caption(); // "Evidencija rada prijemnog centra"

private:
    void buildUi();
    void onPageChanged(int index);
    void updateNavigator();
    bool loggedIn() const;

    data::TZUVA_DM &m_dm;
    app::Prompter &m_prompter;
    MonitoringContext m_context;
    QTabWidget *m_pages = nullptr;
    LogPage *m_logs = nullptr;
    StatisticsPage *m_statistics = nullptr;
    SqlConsolePage *m_sqlPage = nullptr;
    ServiceConsolePage *m_servicePage = nullptr;
    QWidget *m_navigator = nullptr;
    QLabel *m_navLabel = nullptr;
    QPushButton *m_help = nullptr;
    int m_ownRow = -1;
    bool m_opening = false;
};

} // namespace zuva::monitoring
