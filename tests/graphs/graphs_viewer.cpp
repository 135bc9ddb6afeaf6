// Shows the graph window over a demo database, for looking at it (not a test):
//   graphs_viewer DATABASE.fdb [FIRST_DAY LAST_DAY] [table] [all]
// The Sava stations of the overview are added as by double clicks (level with discharge), then the
// Sutla at Rakovec, whose discharge in l/s takes the third axis; with "all", every row of the
// overview instead (up to the 64 series).
#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "ui/app/prompter.h"
#include "ui/graphs/graphwindow.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewmodel.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QApplication>
#include <QTabWidget>

using namespace zuva;

int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    QApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    if (args.size() < 2)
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
    dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI"));
    dm.setEditEventsGuard(false);

    presentation::PresentationWindows windows(dm, nullptr);
    windows.setAdministrator(true);
    windows.configTab()->chooseQuickPeriod(presentation::QuickPeriod::Custom);
    const QDate last = QDate::fromString(args.value(3), QStringLiteral("yyyy-MM-dd"));
    const QDate first = QDate::fromString(args.value(2), QStringLiteral("yyyy-MM-dd"));
    if (first.isValid() && last.isValid())
        windows.configTab()->setPickers(first, last);
    windows.reloadLatestData(1);

    graphs::GraphWindow window(dm, *windows.overview(), app::messageBoxPrompter());
    window.setPeriod(windows.configTab()->period());
    window.clearAll();
    const presentation::OverviewModel *model = windows.overview()->model();
    const bool all = args.contains(QStringLiteral("all"));
    for (int r = 0; r < model->rowCount(); ++r)
        if (all || (model->station(r) >= 1001 && model->station(r) <= 1010))
            window.addChannel(model->station(r), model->channel(r));
    if (!all)
        window.addChannel(1102, 1);
    window.resize(1280, 800);
    window.show();
    if (args.contains(QStringLiteral("table")))
        window.tabs()->setCurrentIndex(1);
    return qapp.exec();
}
