#include "monitoringwiring.h"

#include "ui/app/loginflow.h"
#include "ui/app/shellcontroller.h"
#include "ui/app/shellhooks.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaprogram.h"
#include "ui/monitoring/monitoringwindow.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QAction>
#include <QMenu>

void addMonitoringWindow(zuva::app::ZuvaProgram &program, zuva::presentation::PresentationWindows &presentation)
{
    using zuva::app::TForm_pregled;
    TForm_pregled &window = program.mainWindow();
    QAction *item = window.adminMenu()->addAction(QStringLiteral("Evidencija prijemnog centra"));
    item->setObjectName(QStringLiteral("actEvidencija"));
    auto *p = &presentation;
    QObject::connect(item, &QAction::triggered, &window, [&program, p, &window] {
        static QPointer<zuva::monitoring::MonitoringWindow> monitor;
        if (!monitor) {
            zuva::monitoring::MonitoringContext c;
            c.fromDate = [p] { return p->configTab()->period().firstDay; };
            c.toDate = [p] { return p->configTab()->period().lastDay; };
            c.userCode = [&program] { return program.shell().login().currentUserCode(); };
            c.administrator = [&program] { return program.shell().login().isAdministrator(); };
            c.currentLatestRow = [p] { return p->overview()->currentRow(); };
            c.selectLatestRow = [p](int row) { p->overview()->selectRow(row); };
            if (window.hooks().showHelp)
                c.showHelp = [&window](int topic) {
                    if (window.hooks().showHelp)
                        window.hooks().showHelp(topic);
                };
            monitor = new zuva::monitoring::MonitoringWindow(program.dm(), program.prompter(), std::move(c), &window);
        }
        monitor->openWindow();
        monitor->exec();
    });
}
