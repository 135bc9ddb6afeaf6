// Shows the window "Dnevni podaci stanice" over a demo database, for looking at it (not a test):
//   dailyreport_viewer DATABASE.fdb STATION FIRST_DAY LAST_DAY
#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/presentation/overviewload.h"
#include "ui/files/dailyreportwindow.h"

#include <QApplication>
#include <QDir>

using namespace zuva;

// Connects to the database named on the command line, loads one station's record and runs the
// daily report window on it until the window is closed.
int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    QApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    // The program's own name counts, so four arguments make five entries. Exit code 2 means too
    // few arguments, 1 a failed connection.
    if (args.size() < 5)
        return 2;
    app::TPrijemParam p;
    p.localDatabase = true;
    p.sqlServer = false;
    p.databaseName = args.at(1);
    p.databaseUser = QStringLiteral("SYSDBA");
    p.databasePassword = QStringLiteral("masterkey");
    data::TZUVA_DM dm(p);
    if (!dm.Connect()) {
        qWarning("%s", qPrintable(dm.connectionErrors()));
        return 1;
    }
    // Must come before openFor, whose station description is taken from the Stanice table.
    presentation::loadStationRecord(dm, args.at(2).toLongLong());
    files::DailyReportWindow window(dm, QDir::tempPath());
    window.openFor(files::dailyReportStationOf(dm.Stanice.table()),
                   QDate::fromString(args.at(3), QStringLiteral("yyyy-MM-dd")),
                   QDate::fromString(args.at(4), QStringLiteral("yyyy-MM-dd")));
    window.show();
    window.process();
    return qapp.exec();
}
