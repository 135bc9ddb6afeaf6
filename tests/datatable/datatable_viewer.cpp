// Shows the data table and the main graph over a demo database, for looking at them:
//   datatable_viewer DATABASE.fdb [tab] [station1 station2]
// tab 1 shows "Tabela podataka", 2 "Graf podataka". With two stations the graph shows three axes:
// graph 1 (station1) on axis 1, graph 2 (station2) on axis 2 and the discharge of graph 1 on axis 3.
#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "ui/datatable/datagraphpage.h"
#include "ui/datatable/datatablepage.h"
#include "ui/datatable/dataviews.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace zuva;

// Exit code 2 means the database argument is missing and 1 that the connection failed; otherwise
// the result is that of the event loop.
int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    QApplication qapp(argc, argv);
    // Taken from Qt rather than argv, because QApplication removes the options it handles itself,
    // such as -style, and the positions below must count only the viewer's own arguments.
    const QStringList args = qapp.arguments();
    if (args.size() < 2)
        return 2;
    // This is a zero-based tab index. Text that is no number gives 0, the overview tab.
    const int tab = args.value(2, QStringLiteral("1")).toInt();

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
    // The order matters: the display block applied below is read from row 0, so it belongs to the
    // user with the lowest "kod".
    dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\""));
    dm.setEditEventsGuard(false);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ZUVA Pregled v. 6.7.0 -  [zuvakorisnik] [Lokalna baza]"));
    auto *tabs = new QTabWidget(&window);
    presentation::PresentationWindows windows(dm, &window);
    windows.reloadLatestData(1);
    windows.applyDisplayBlock(QByteArray::fromBase64(dm.Korisnik.table().text(0, dm.Korisnik.table().fieldIndex(u"konfig")).toLatin1()));
    presentation::DisplayConfigTab *config = windows.configTab();
    config->chooseQuickPeriod(presentation::QuickPeriod::Last7Days);
    // Five entries are the program name, the database, the tab and two stations. With a single
    // station the block is skipped and the loaded configuration stays.
    if (args.size() >= 5) {
        // A copy is edited; the tab gets the changes in one go through apply() at the end.
        presentation::DisplayConfig c = config->config();
        c.graphSlots[0] = {args.at(3).toInt(), 1};
        c.graphSlots[1] = {args.at(4).toInt(), 1};
        // Ticks loaded with the user's block are cleared on every axis first, or they would mix
        // with the three set below.
        for (auto &a : c.axes) {
            a.graphs = {};
            a.mode = presentation::AxisConfig::Auto;
        }
        c.axes[0].visible = true;
        c.axes[0].graphs[0] = true;
        c.axes[1].visible = true;
        c.axes[1].discharge = false;
        c.axes[1].graphs[1] = true;
        c.axes[2].visible = true;
        c.axes[2].discharge = true;
        c.axes[2].graphs[0] = true;
        c.showLimits = true;
        c.showDischarge = true;
        c.showTitle = true;
        c.boldLine = true;
        c.pointMarks = true;
        config->apply(c);
    }

    // Declared before the views that get its path, so it is destroyed, and the directory removed,
    // only after them.
    QTemporaryDir files;
    datatable::DataViews views(dm, *config, files.path());
    tabs->addTab(windows.overview(), QStringLiteral("Pregled podataka"));
    tabs->addTab(views.tablePage(), QStringLiteral("Tabela podataka"));
    tabs->addTab(views.graphPage(), QStringLiteral("Graf podataka"));
    tabs->addTab(config, QStringLiteral("Konfiguracija prikaza"));
    tabs->addTab(new QWidget, QStringLiteral("Korisnik/Dojava"));
    window.setCentralWidget(tabs);
    QObject::connect(&views, &datatable::DataViews::message, window.statusBar(),
                     [&window](const QString &t) { window.statusBar()->showMessage(t); });
    // The numbers 1 and 2 must follow the order of the addTab calls above; inserting a tab before
    // them means changing them here too.
    QObject::connect(tabs, &QTabWidget::currentChanged, &views, [&views](int i) {
        if (i == 1)
            views.tableTabEntered();
        else if (i == 2)
            views.graphTabEntered();
    });
    window.resize(1280, 800);
    window.show();
    // The switch comes after show(), once the event loop is running, and its currentChanged signal
    // is what enters the table or graph page. Tab 0 is already current, so it emits nothing.
    QTimer::singleShot(300, &window, [tabs, tab] { tabs->setCurrentIndex(tab); });
    return qapp.exec();
}
