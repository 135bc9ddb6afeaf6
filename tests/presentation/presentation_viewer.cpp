// Shows the overview and the configuration tab over a demo database, for looking at them:
//   presentation_viewer DATABASE.fdb [tab] [user]
// tab 0 shows "Pregled podataka", 1 "Konfiguracija prikaza", 2 the curve dialog over the overview.
#include "core/app/timebase.h"
#include "core/data/login.h"
#include "core/data/zuvadm.h"
#include "ui/presentation/curvedialog.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

using namespace zuva;

// Opens the database named on the command line, puts the presentation windows into a plain main
// window and takes the steps of a login by hand. PresentationWindows works on dm and supplies the
// overview and configuration tabs; the tab widget tells it in turn when a tab with the display
// list comes into view. The program ends with 2 without a database argument, with 1 when the
// connection fails, and otherwise with the event loop's result.
int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    QApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    if (args.size() < 2)
        return 2;
    // Text that is not a number becomes 0, so a mistyped tab shows the overview.
    const int tab = args.value(2, QStringLiteral("0")).toInt();
    const int user = args.value(3, QStringLiteral("1")).toInt();

    app::TPrijemParam p;
    p.localDatabase = true;
    p.sqlServer = false;
    p.databaseHost.clear();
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

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ZUVA Pregled v. 6.7.0 -  [zuvakorisnik] [Lokalna baza]"));
    auto *tabs = new QTabWidget(&window);
    // Declared after dm and window, so it is destroyed before both of them.
    presentation::PresentationWindows windows(dm, &window);
    tabs->addTab(windows.overview(), QStringLiteral("Pregled podataka"));
    // Empty pages fill places 1, 2 and 4 so that the configuration tab gets index 3, which the
    // code below tests for.
    tabs->addTab(new QWidget, QStringLiteral("Tabela podataka"));
    tabs->addTab(new QWidget, QStringLiteral("Graf podataka"));
    tabs->addTab(windows.configTab(), QStringLiteral("Konfiguracija prikaza"));
    tabs->addTab(new QWidget, QStringLiteral("Korisnik/Dojava"));
    window.setCentralWidget(tabs);
    window.statusBar()->showMessage(QStringLiteral("Spojeno"));
    QObject::connect(&windows, &presentation::PresentationWindows::statusMessage, window.statusBar(),
                     [&window](const QString &t) { window.statusBar()->showMessage(t); });
    windows.setDisplayListTabSource([tabs] { return tabs->currentIndex() == 3 || tabs->currentIndex() == 4; });
    QObject::connect(tabs, &QTabWidget::currentChanged, &windows, [&windows](int i) {
        if (i == 3 || i == 4)
            windows.displayListTabEntered();
    });

    // The login's part: columns, the user's configuration, the overview, the groups.
    windows.setAdministrator(user == 1);
    // Stays -1 when no row has this user's number in its first column.
    int row = -1;
    for (int r = 0; r < dm.Korisnik.table().rowCount(); ++r) {
        if (dm.Korisnik.table().integer(r, 0) == user)
            row = r;
    }
    const auto settings = data::LoadUserSettings(dm, row, windows.currentDisplayBlock());
    if (settings.ok)
        windows.applyDisplayBlock(settings.block);
    windows.reloadLatestData(user);
    windows.loadGroupConfigurations(user);

    window.resize(1280, 800);
    window.show();
    tabs->setCurrentIndex(tab == 1 ? 3 : 0);
    // The delay gives the event loop time to show the window first; the timer cannot fire before
    // exec() runs.
    if (tab == 2)
        QTimer::singleShot(300, &windows, [&windows] { windows.openCurveDialog(); });
    return qapp.exec();
}
