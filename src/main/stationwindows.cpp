#include "stationwindows.h"

#include "ui/app/shellhooks.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaprogram.h"
#include "ui/datatable/datagraphpage.h"
#include "ui/datatable/datatablepage.h"
#include "ui/datatable/dataviews.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QAction>
#include <QTabWidget>

using zuva::app::TForm_pregled;

StationWindows::StationWindows(zuva::app::ZuvaProgram &program)
{
    TForm_pregled &window = program.mainWindow();
    m_presentation = std::make_unique<zuva::presentation::PresentationWindows>(program.dm(), &window);
    auto *p = m_presentation.get();
    window.setOverviewPanel(p->overview());
    window.setTabContent(TForm_pregled::TabKonfiguracija, p->configTab());

    m_views = std::make_unique<zuva::datatable::DataViews>(program.dm(), *p->configTab(),
                                                           program.dataFolder().path);
    auto *views = m_views.get();
    window.setTabContent(TForm_pregled::TabTabela, views->tablePage());
    window.setTabContent(TForm_pregled::TabGraf, views->graphPage());

    zuva::app::ShellHooks &hooks = window.hooks();
    hooks.setLatestDataColumns = [p](const QList<zuva::app::GridColumn> &columns) {
        QList<zuva::presentation::OverviewColumn> own;
        own.reserve(columns.size());
        for (const auto &c : columns)
            own.append({c.field, c.widthChars, c.title});
        p->setColumns(own);
    };
    hooks.administratorChanged = [p](bool administrator) { p->setAdministrator(administrator); };
    hooks.reloadLatestData = [p](int userCode) { return p->reloadLatestData(userCode); };
    hooks.currentDisplayBlock = [p] { return p->currentDisplayBlock(); };
    hooks.applyDisplayBlock = [p](const QByteArray &block) { p->applyDisplayBlock(block); };
    hooks.loadGroupConfigurations = [p](int userCode) { p->loadGroupConfigurations(userCode); };
    hooks.detachCharts = [views] { views->detachCharts(); };

    QTabWidget *tabs = window.tabs();
    p->setDisplayListTabSource([tabs] {
        const int i = tabs->currentIndex();
        return i == TForm_pregled::TabKonfiguracija || i == TForm_pregled::TabKorisnik;
    });
    QObject::connect(tabs, &QTabWidget::currentChanged, p, [p, views](int index) {
        switch (index) {
        case TForm_pregled::TabTabela: views->tableTabEntered(); break;
        case TForm_pregled::TabGraf: views->graphTabEntered(); break;
        case TForm_pregled::TabKonfiguracija:
        case TForm_pregled::TabKorisnik: p->displayListTabEntered(); break;
        default: break;
        }
    });
    QObject::connect(window.actionKrivulje(), &QAction::triggered, p, [p] { p->openCurveDialog(); });
    QObject::connect(window.actionNeaktivne(), &QAction::toggled, p,
                     [p](bool checked) { p->setShowInactive(checked); });
    QObject::connect(p, &zuva::presentation::PresentationWindows::statusMessage, &window,
                     &TForm_pregled::setMessage);
    QObject::connect(views, &zuva::datatable::DataViews::message, &window, &TForm_pregled::setMessage);
}

StationWindows::~StationWindows() = default;
