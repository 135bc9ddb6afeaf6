// The administration windows over a copy of the demo database, for looking at them (not a test):
//   admin_viewer tab|svi|stanice|nova|grupe|sati|sati2|pregled|operater
#include "adminprogram.h"

#include "tests/support/demofixture.h"

#include "ui/admin/groupsdialog.h"
#include "ui/admin/hourdialog.h"
#include "ui/admin/newstationdialog.h"
#include "ui/admin/notificationpanel.h"
#include "ui/admin/stationuserdialog.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

using namespace zuva;
using app::TForm_pregled;

int main(int argc, char **argv)
{
    // Set before the application object exists, so that local times are shown in UTC on each
    // machine.
    qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("tab");
    QString error;
    // Works on a copy, so changes made in the windows do not reach the original demo database. An
    // empty path means the copy failed.
    const QString fdb = testsupport::demo::copy(QStringLiteral("viewer"), &error);
    if (fdb.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const bool operatorUser = what == QLatin1String("operater");
    admin::test::AdminProgram p(fdb, operatorUser ? QStringLiteral("operater") : QStringLiteral("zuvakorisnik"),
        operatorUser ? QStringLiteral("vodostaj") : QStringLiteral("bramblewick"));
    TForm_pregled &w = p.window();
    w.show();
    // "pregled" stays on the window's initial tab; other words, even unknown ones, go to the user
    // tab.
    if (what != QLatin1String("pregled"))
        w.tabs()->setCurrentIndex(TForm_pregled::TabKorisnik);
    if (what == QLatin1String("svi"))
        w.actionSviKorisnici()->setChecked(true);
    // Delayed so that the main window is up and the event loop running before a dialog opens. The
    // captured locals stay valid because main() is still inside app.exec().
    QTimer::singleShot(300, &w, [&] {
        if (what == QLatin1String("stanice"))
            p.admin->openStationUser();
        else if (what == QLatin1String("nova"))
            p.admin->openNewStation();
        else if (what == QLatin1String("grupe"))
            p.admin->openGroups();
        else if (what == QLatin1String("sati")) {
            // Presets bits 6 and 18, giving 0x40040. The mask is local, so the edited result is
            // dropped.
            quint32 mask = (1u << 6) | (1u << 18);
            p.admin->notificationPanel()->hourDialog().editMask(QStringLiteral("Sati redovne dojave"), &mask);
        } else if (what == QLatin1String("sati2")) {
            admin::HourDialog &d = p.admin->notificationPanel()->hourDialog();
            d.setWindowTitle(QStringLiteral("Sati automatske dojave"));
            // The first mask has bits 8 to 15 set, the second bits 0 to 3 and 16 to 19.
            d.setMasks({ 0x00FF00u, 0x0F000Fu });
            d.exec();
        }
    });
    return app.exec();
}
