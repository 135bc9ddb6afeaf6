/*
 * Connects the monitoring window with the rest of the program without making it depend on the
 * shell or the overview. The window gets its inputs as functions in a context, and in return the
 * shell's service hooks are pointed at its console page. After that the menu action opens it. The
 * presentation windows must already exist, since their panels are read through a kept pointer.
 */
#include "monitoringwiring.h"

#include "helpof.h"

#include "ui/app/loginflow.h"
#include "ui/app/shellcontroller.h"
#include "ui/app/shellhooks.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaprogram.h"
#include "ui/monitoring/monitoringwindow.h"
#include "ui/monitoring/serviceconsolepage.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QAction>
#include <QMenu>

void addMonitoringWindow(zuva::app::ZuvaProgram &program, zuva::presentation::PresentationWindows &presentation)
{
    using zuva::app::TForm_pregled;
    TForm_pregled &window = program.mainWindow();
    auto *p = &presentation;
    zuva::monitoring::MonitoringContext c;
    // These functions are evaluated when the window calls them, so it sees the period, user and
    // row of that moment, not those at start-up.
    c.fromDate = [p] { return p->configTab()->period().firstDay; };
    c.toDate = [p] { return p->configTab()->period().lastDay; };
    c.userCode = [&program] { return program.shell().login().currentUserCode(); };
    c.administrator = [&program] { return program.shell().login().isAdministrator(); };
    c.currentLatestRow = [p] { return p->overview()->currentRow(); };
    c.selectLatestRow = [p](int row) { p->overview()->selectRow(row); };
    c.showHelp = helpOf(window);
    // Created with the other windows, so that the service console collects the clock's lines from
    // the start.
    auto *monitor = new zuva::monitoring::MonitoringWindow(program.dm(), program.prompter(), std::move(c), &window);
    zuva::app::ShellHooks &hooks = window.hooks();
    zuva::monitoring::ServiceConsolePage *console = monitor->servicePage();
    // The hooks write to the console page directly, so lines arrive there whether or not the
    // window is open. The page must therefore live as long as the hooks can be called.
    hooks.appendServiceLog = [console](const QStringList &lines) { console->appendLog(lines); };
    hooks.appendServiceMessages = [console](const QStringList &lines) { console->appendMessages(lines); };
    hooks.serviceMessageLines = [console] { return console->messageLines(); };

    QAction *item = window.adminMenu()->addAction(QStringLiteral("Evidencija prijemnog centra"));
    item->setObjectName(QStringLiteral("actEvidencija"));
    // The one window object is reused for every opening, so what its console has gathered is still
    // there the next time.
    QObject::connect(item, &QAction::triggered, monitor, [monitor] {
        monitor->openWindow();
        monitor->exec();
    });
}
