/*
 * Creates the windows that show and handle station data and connects them with the main window.
 * The constructor builds the presentation part first, as the data views, exports, graphs and
 * dialogs take their station, channel and period from it. Control then runs through signals, menu
 * actions and the shell's hooks, and messages go back to the main window. The export, the daily
 * report and the data editor read the current selection only when they are started, so they keep
 * no copy of it between runs.
 */
#include "stationwindows.h"

#include "helpof.h"

#include "monitoringwiring.h"

#include "core/data/login.h"
#include "core/data/zuvadm.h"
#include "core/files/dailyreport.h"
#include "core/files/exportcommands.h"
#include "core/presentation/displayperiod.h"
#include "ui/app/busycursor.h"
#include "ui/app/saveoutcome.h"
#include "ui/app/prompter.h"
#include "ui/app/shellhooks.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaprogram.h"
#include "ui/correction/stationdatadialog.h"
#include "ui/datatable/datagraphpage.h"
#include "ui/datatable/datatablepage.h"
#include "ui/datatable/dataviews.h"
#include "ui/docs/documentationhooks.h"
#include "ui/files/dailyreportwindow.h"
#include "ui/graphs/graphwindow.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"
#include "ui/station/stationcommunication.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTabWidget>

using zuva::app::TForm_pregled;

// The order matters. m_presentation has to exist before the views, which use its configuration
// tab, and before the add functions, which reach for it. The shell's hooks are set before
// addStationCommunication, because that function wraps administratorChanged; setting the hook
// afterwards would drop the wrapper.
StationWindows::StationWindows(zuva::app::ZuvaProgram &program)
{
    TForm_pregled &window = program.mainWindow();
    zuva::docs::installDocumentation(program);
    m_presentation = std::make_unique<zuva::presentation::PresentationWindows>(program.dm(), &window);
    auto *p = m_presentation.get();
    p->setPrompter(program.prompter());
    window.setOverviewPanel(p->overview());
    window.setTabContent(TForm_pregled::TabKonfiguracija, p->configTab());

    m_views = std::make_unique<zuva::datatable::DataViews>(program.dm(), *p->configTab(),
                                                           program.dataFolder().path);
    auto *views = m_views.get();
    window.setTabContent(TForm_pregled::TabTabela, views->tablePage());
    window.setTabContent(TForm_pregled::TabGraf, views->graphPage());

    zuva::app::ShellHooks &hooks = window.hooks();
    // Each hook holds one function, so assigning it replaces what was there. The functions keep
    // plain pointers to objects owned by this class.
    hooks.administratorChanged = [p](bool administrator) { p->setAdministrator(administrator); };
    hooks.reloadLatestData = [p](int userCode) { return p->reloadLatestData(userCode); };
    hooks.currentDisplayBlock = [p] { return p->currentDisplayBlock(); };
    hooks.applyDisplayBlock = [p](const QByteArray &block) { p->applyDisplayBlock(block); };
    hooks.loadGroupConfigurations = [p](int userCode) { p->loadGroupConfigurations(userCode); };
    hooks.detachCharts = [views] { views->detachCharts(); };

    QTabWidget *tabs = window.tabs();
    // The configuration tab and the user tab both count as places where the display list is shown;
    // the same pair is treated alike in the tab switch below.
    p->setDisplayListTabSource([tabs] {
        const int i = tabs->currentIndex();
        return i == TForm_pregled::TabKonfiguracija || i == TForm_pregled::TabKorisnik;
    });
    // The pages are told when their tab is entered, so each can do its work at that point. Other
    // tabs need nothing.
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
    QObject::connect(window.actionKontrola(), &QAction::triggered, p, [this, &program] { openDataEditor(program); });
    QObject::connect(p, &zuva::presentation::PresentationWindows::helpRequested, &window, helpOf(window));
    QObject::connect(window.actionNeaktivne(), &QAction::toggled, p,
                     [p](bool checked) { p->setShowInactive(checked); });
    QObject::connect(p, &zuva::presentation::PresentationWindows::statusMessage, &window,
                     &TForm_pregled::setMessage);
    QObject::connect(views, &zuva::datatable::DataViews::message, &window, &TForm_pregled::setMessage);
    // A period that ends before it starts is refused before anything loads, with a box.
    const auto refused = [&program](const QString &title, const QString &text) {
        // The one lambda serves both the configuration tab and the data views, so a refused period
        // is reported alike from either.
        program.prompter().tell(&program.mainWindow(), title, text, QMessageBox::Warning);
    };
    QObject::connect(p->configTab(), &zuva::presentation::DisplayConfigTab::periodRefused, &window, refused);
    QObject::connect(views, &zuva::datatable::DataViews::periodRefused, &window, refused);
    QObject::connect(views, &zuva::datatable::DataViews::saved, &window, [&program](const QString &title, const QString &path) {
        zuva::app::offerSavedFolder(program.prompter(), &program.mainWindow(), title, path);
    });
    QObject::connect(views, &zuva::datatable::DataViews::saveFailed, &window,
                     [&program](const QString &title, const QString &path, const QString &reason) {
                         zuva::app::tellSaveFailed(program.prompter(), &program.mainWindow(), title, path, reason);
                     });

    // Created before addDataMenu, whose entries use it through runExport as soon as they are
    // triggered.
    m_exports = std::make_unique<zuva::files::ExportCommands>(program.dm(), program.dataFolder().path);
    addDataMenu(program);
    addGraphWindow(program);
    addStationCommunication(program);
    addMonitoringWindow(program, *m_presentation);
}

// Builds the data menu with its four exports and the daily report. The menu starts hidden, and its
// visibility follows that of the table tab, which is checked again on a tab change and on a row
// selection.
void StationWindows::addDataMenu(zuva::app::ZuvaProgram &program)
{
    using zuva::files::ExportKind;
    TForm_pregled &window = program.mainWindow();
    QMenu *menu = new QMenu(QStringLiteral("Podaci"), &window);
    // The menu goes in before the present second entry and so becomes the second one itself. With
    // fewer than two entries value(1) gives a null pointer, and the menu is then appended.
    window.menuBar()->insertMenu(window.menuBar()->actions().value(1), menu);
    const auto add = [&](const QString &caption, ExportKind kind) {
        // kind and caption are captured by value, as the connection outlives this function and its
        // local helper.
        QObject::connect(menu->addAction(caption), &QAction::triggered, menu,
                         [this, &program, kind, caption] { runExport(program, kind, caption); });
    };
    add(QStringLiteral("Spremi podatke u SV datoteku"), ExportKind::SvData);
    add(QStringLiteral("Spremi protok u SV datoteku"), ExportKind::SvDischarge);
    add(QStringLiteral("Spremi podatke u XML datoteku"), ExportKind::XmlData);
    add(QStringLiteral("Spremi protok u XML datoteku"), ExportKind::XmlDischarge);
    menu->addSeparator();
    QObject::connect(menu->addAction(QStringLiteral("Dnevni podaci stanice")), &QAction::triggered, menu,
                     [this, &program] { openDailyReport(program); });
    // The menu is for a logged-in user only, like the data tabs.
    menu->menuAction()->setVisible(false);
    // Hides the menu directly on disconnection, without waiting for a tab change to check the
    // table tab again.
    QObject::connect(&program.dm(), &zuva::data::TZUVA_DM::disconnected, menu,
                     [menu] { menu->menuAction()->setVisible(false); });
    QObject::connect(window.tabs(), &QTabWidget::currentChanged, menu, [menu, &window] {
        menu->menuAction()->setVisible(window.isTabShown(TForm_pregled::TabTabela));
    });
    // A row can be selected while the current tab stays the same, in which case currentChanged
    // does not fire; this connection covers that case.
    QObject::connect(m_presentation.get(), &zuva::presentation::PresentationWindows::rowSelected, menu,
                     [menu, &window] { menu->menuAction()->setVisible(window.isTabShown(TForm_pregled::TabTabela)); });
}

// Collects rights, station and period from the present selection, runs the export and reports its
// outcome. The export runs within this call, so the user interface waits until it has finished.
void StationWindows::runExport(zuva::app::ZuvaProgram &program, zuva::files::ExportKind kind, const QString &caption)
{
    TForm_pregled &window = program.mainWindow();
    const int rights = zuva::data::CurrentUserRights(program.dm().Korisnik);

    std::optional<zuva::files::ExportTarget> target;
    // A negative station means that none is selected. The target then stays empty and is passed on
    // like that, which leaves the decision to the export command.
    if (m_presentation->currentStation() >= 0) {
        zuva::files::ExportTarget tg;
        tg.station = int(m_presentation->currentStation());
        // Only channel 2 is passed as 2; every other value, also one below 1, becomes 1.
        tg.channel = m_presentation->currentChannel() == 2 ? 2 : 1;
        target = tg;
    }
    const zuva::presentation::DisplayPeriod dp = m_presentation->configTab()->period();
    zuva::files::ExportPeriod period;
    period.first = dp.firstDay;
    period.last = dp.lastDay;
    period.sevenDigit = m_presentation->configTab()->collect().sv7;

    zuva::files::ExportResult r;
    {
        // The inner block ends the busy cursor before any message box below can open.
        zuva::app::BusyCursor busy;
        // No event loop runs between the progress texts, so the window is repainted at once;
        // otherwise a new text might not show until the export is over.
        r = m_exports->run(kind, rights, target, period, [&window](const QString &text) {
            window.setMessage(text);
            window.repaint();
        });
    }
    if (r.outcome == zuva::files::ExportResult::Outcome::NoRight) {
        program.prompter().tell(&window, zuva::files::ExportCommands::noRightCaption(),
                                zuva::files::ExportCommands::noRightText(), QMessageBox::Warning);
        return;
    }
    // Ends without a box and without replacing the panel's message, unlike a missing right, which
    // is told to the user.
    if (r.outcome == zuva::files::ExportResult::Outcome::NothingSelected)
        return;
    window.setMessage(r.resultText);
    // The panel's text is gone in a few seconds: the outcome is also told in a box.
    if (r.ok())
        zuva::app::offerSavedFolder(program.prompter(), &window, caption, r.filePath);
    else
        zuva::app::tellSaveFailed(program.prompter(), &window, caption, r.filePath, r.reason);
}

// Opens the report for the station record held by the data module. The window is made on the first
// call and reused afterwards, so its signals are connected once and not again at each opening.
void StationWindows::openDailyReport(zuva::app::ZuvaProgram &program)
{
    TForm_pregled &window = program.mainWindow();
    const zuva::files::DailyReportStation station = zuva::files::dailyReportStationOf(program.dm().Stanice.table());
    // The loaded record and the overview's selection have to name the same station. If record 12
    // is still loaded while 15 is selected, the user is asked to choose a station instead of
    // getting a report on the wrong one.
    if (station.code < 0 || station.code != m_presentation->currentStation()) {
        program.prompter().tell(&window, QStringLiteral("Dnevni podaci stanice"),
                                QStringLiteral("Izaberite stanicu u pregledu podataka."), QMessageBox::Information);
        return;
    }
    if (!m_dailyReport) {
        m_dailyReport = new zuva::files::DailyReportWindow(program.dm(), program.dataFolder().path, &window);
        QObject::connect(m_dailyReport, &zuva::files::DailyReportWindow::message, &window, &TForm_pregled::setMessage);
        QObject::connect(m_dailyReport, &zuva::files::DailyReportWindow::helpRequested, &window, helpOf(window));
    }
    const zuva::presentation::DisplayPeriod dp = m_presentation->configTab()->period();
    // Set at each opening, because the help hook can be filled or emptied between two calls.
    m_dailyReport->setHelpAvailable(bool(window.hooks().showHelp));
    m_dailyReport->openFor(station, dp.firstDay, dp.lastDay);
    m_dailyReport->show();
    m_dailyReport->raise();
    m_dailyReport->activateWindow();
}

void StationWindows::addGraphWindow(zuva::app::ZuvaProgram &program)
{
    using zuva::presentation::PresentationWindows;
    // The graph window is created here together with its connections and stays hidden until it is
    // requested, so channels can be added to it before it has been shown.
    TForm_pregled &window = program.mainWindow();
    auto *graphs = new zuva::graphs::GraphWindow(program.dm(), *m_presentation->overview(), program.prompter(), &window);
    // The starting period is set by hand, as periodApplied reports only the periods applied from
    // here on.
    graphs->setPeriod(m_presentation->configTab()->period());
    auto *p = m_presentation.get();
    QObject::connect(p, &PresentationWindows::graphWindowRequested, graphs, [graphs] {
        graphs->show();
        graphs->raise();
    });
    QObject::connect(p, &PresentationWindows::channelActivated, graphs, &zuva::graphs::GraphWindow::addChannel);
    QObject::connect(p, &PresentationWindows::graphWindowClearRequested, graphs, &zuva::graphs::GraphWindow::clearAll);
    // The new period is set first and the graphs are cleared after it, so that curves of the old
    // period do not stay beside those of the new one.
    QObject::connect(p, &PresentationWindows::periodApplied, graphs, [graphs](const zuva::presentation::DisplayPeriod &d) {
        graphs->setPeriod(d);
        graphs->clearAll();
    });
    QObject::connect(graphs, &zuva::graphs::GraphWindow::message, &window, &TForm_pregled::setMessage);
    QObject::connect(graphs, &zuva::graphs::GraphWindow::helpRequested, &window, helpOf(window));
    // On disconnection the curves are removed as well as the window hidden, so the next session
    // does not start with the previous one's data.
    QObject::connect(&program.dm(), &zuva::data::TZUVA_DM::disconnected, graphs, [graphs] {
        graphs->clearAll();
        graphs->hide();
    });
}

// "Kontrola/promjena podataka": the editor for the overview's channel and the main window's period.
void StationWindows::openDataEditor(zuva::app::ZuvaProgram &program)
{
    // Station, channel and period are read once, before the dialog opens. The dialog lives on the
    // stack and exec() blocks until it is closed, so each call starts with a new editor.
    TForm_pregled &window = program.mainWindow();
    if (m_presentation->currentStation() < 0) {
        program.prompter().tell(&window, QStringLiteral("Podaci stanice"), QStringLiteral("Nije odabrana stanica."),
                                QMessageBox::Information);
        return;
    }
    const zuva::presentation::DisplayPeriod dp = m_presentation->configTab()->period();
    zuva::correction::StationDataDialog dialog(program.dm(), program.prompter(), &window);
    QObject::connect(&dialog, &zuva::correction::StationDataDialog::helpRequested, &window, helpOf(window));
    // The data is loaded before the dialog is shown; when loadPeriod returns false, the editor
    // does not open. As in the export, any channel other than 2 is taken as 1.
    if (!dialog.loadPeriod(m_presentation->currentStation(), m_presentation->currentChannel() == 2 ? 2 : 1, dp.firstDay,
                     dp.lastDay))
        return;
    dialog.exec();
}

// Defined here, where the includes make the types held by the unique_ptr members complete, as
// their deletion requires.
StationWindows::~StationWindows() = default;
