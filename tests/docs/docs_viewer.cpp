// Shows the documentation window over a demo database, for looking at it (not a test):
//   docs_viewer DATABASE.fdb TOPIC [uredi] [napomena] [ispis]
// "uredi": as with the help-editing switch; "napomena": the user's note; "ispis": the print preview.
#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "tests/support/testsupport.h"
#include "ui/app/prompter.h"
#include "ui/docs/documentationwindow.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>

using namespace zuva;

int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    QApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    if (args.size() < 3)
        return 2;
    data::TZUVA_DM dm(testsupport::localParams(args.at(1)));
    if (!dm.Connect()) {
        qWarning("%s", qPrintable(dm.connectionErrors()));
        return 1;
    }
    dm.setEditEventsGuard(false);
    docs::DocumentationWindow window(dm, app::messageBoxPrompter(), args.contains(QStringLiteral("uredi")));
    window.showTopic(args.at(2).toInt(), 1);
    if (args.contains(QStringLiteral("napomena")))
        window.switchAction()->trigger();
    if (args.contains(QStringLiteral("ispis"))) {
        QTimer::singleShot(300, &window, [&window] {
            for (QAction *menu : window.menuBar()->actions()) {
                if (!menu->menu())
                    continue;
                for (QAction *a : menu->menu()->actions()) {
                    if (a->text() == QStringLiteral("Pregled ispisa..."))
                        a->trigger();
                }
            }
        });
    }
    return qapp.exec();
}
