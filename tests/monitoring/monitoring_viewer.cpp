// Shows the window "Evidencija rada prijemnog centra" over a copy of the demo database, for looking
// at it:
//   monitoring_viewer [page] [kind] [station] [TIP]
// page 0 the logs (kind 0..12, the first row of that GPRS TIP when given), 1 the station
// statistics, 11 the all-stations statistics of the demo's last day but one, 2 the SQL console
// after its first query.
#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/presentation/overviewload.h"
#include "tests/support/demofixture.h"
#include "tests/support/fakeprompter.h"
#include "ui/monitoring/logpage.h"
#include "ui/monitoring/monitoringwindow.h"
#include "ui/monitoring/sqlconsolepage.h"
#include "ui/monitoring/statisticspage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

using namespace zuva;

int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    QApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    const int page = args.value(1, QStringLiteral("0")).toInt();
    const int kind = args.value(2, QStringLiteral("4")).toInt();
    const qint64 station = args.value(3, QStringLiteral("1003")).toLongLong();
    const QString tip = args.value(4);
    QString error;
    const QString fdb = testsupport::demo::copy(QStringLiteral("viewer"), &error);
    auto dm = testsupport::demo::connectLocal(fdb);
    if (!dm) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    presentation::loadOverview(*dm, 1, {}, 0);
    presentation::loadStationRecord(*dm, station);
    testsupport::FakePrompter prompter;
    const QDate last = testsupport::demo::lastHour().date();
    monitoring::MonitoringContext c;
    c.fromDate = [last] { return last.addDays(-30); };
    c.toDate = [last] { return last; };
    c.userCode = [] { return 1; };
    c.administrator = [] { return true; };
    c.showHelp = [](int) {};
    monitoring::MonitoringWindow w(*dm, prompter, std::move(c));
    w.openWindow();
    if (page == 0) {
        w.logPage()->kindGroup()->button(kind)->click();
        const data::MemTable &rows = w.logPage()->rows();
        const int tipColumn = rows.fieldIndex(u"TIP");
        for (int r = 0; !tip.isEmpty() && tipColumn >= 0 && r < rows.rowCount(); ++r) {
            if (rows.text(r, tipColumn) == tip) {
                w.logPage()->selectRow(r);
                break;
            }
        }
    } else if (page == 2) {
        w.setPage(monitoring::MonitoringWindow::PageSql);
        w.sqlPage()->queryButton()->click();
    } else {
        if (page == 11) {
            w.statisticsPage()->setWindowDate(last.addDays(-1));
            w.statisticsPage()->allStationsBox()->setChecked(true);
        }
        w.setPage(monitoring::MonitoringWindow::PageStatistics);
    }
    w.show();
    return qapp.exec();
}
