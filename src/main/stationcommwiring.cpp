/*
 * Gives the station dialogs access to the overview through a cursor of small functions, so that
 * they can read, move and reload the list without knowing the panel. Signals of the communication
 * object go to the main window and the shell, while menu actions and row changes come back to it.
 * It needs m_presentation, and it extends a shell hook that must already be set.
 */
#include "stationwindows.h"

#include "helpof.h"

#include "ui/app/shellcontroller.h"
#include "ui/app/shellhooks.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaprogram.h"
#include "ui/presentation/overviewmodel.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"
#include "ui/station/stationcommunication.h"

#include <QAction>
#include <QMenu>

// The station communication windows: the request dialog and the station parameters dialog in the
// admin menu, for the overview's current row.
void StationWindows::addStationCommunication(zuva::app::ZuvaProgram &program)
{
    using zuva::station::StationCommunication;
    zuva::app::TForm_pregled &window = program.mainWindow();
    zuva::presentation::OverviewPanel *overview = m_presentation->overview();
    // Each function asks the panel anew, so the dialogs follow the current row instead of a copy
    // of it. xvdCode and stationCode are two separate codes and must not be swapped.
    zuva::station::StationCursor cursor;
    cursor.rowCount = [overview] { return overview->model()->rowCount(); };
    cursor.currentRow = [overview] { return overview->currentRow(); };
    cursor.selectRow = [overview](int row) { overview->selectRow(row); };
    cursor.xvdCode = [overview] { return overview->currentStation(); };
    // -1 stands for no usable code: toLongLong fails on an empty or non-numeric SIFRA text.
    cursor.stationCode = [overview]() -> qint64 {
        bool ok = false;
        const qint64 code = overview->model()->text(overview->currentRow(), QStringLiteral("SIFRA")).toLongLong(&ok);
        return ok ? code : -1;
    };
    // Station and channel are noted before the reload, because row numbers may change with it. If
    // the station moves from row 5 to row 3, row 3 is selected; if it is no longer listed, no
    // selection is made here.
    cursor.reloadList = [overview] {
        const qint64 station = overview->currentStation();
        const int channel = overview->currentChannel();
        overview->reload();
        const int row = overview->model()->findRow(station, channel);
        if (row >= 0)
            overview->selectRow(row);
    };
    m_stationComm = std::make_unique<StationCommunication>(program.dm(), program.prompter(), cursor, &window);
    StationCommunication *comm = m_stationComm.get();
    QObject::connect(comm, &StationCommunication::message, &window, &zuva::app::TForm_pregled::setMessage);
    QObject::connect(comm, &StationCommunication::helpRequested, &window, helpOf(window));
    QObject::connect(comm, &StationCommunication::documentationCloseRequested, &window, [&window] {
        if (window.hooks().closeDocumentation)
            window.hooks().closeDocumentation();
    });
    // A forwarded request: the service's first message within 30 seconds comes up in a box.
    QObject::connect(comm, &StationCommunication::serviceMessageArmed, &window,
                     [&program] { program.shell().setPendingReply(1, 30); });

    QObject::connect(window.actionPodaciStanice(), &QAction::triggered, comm, [comm] { comm->openStationDialog(); });
    // Reports each newly selected row, so that the communication object can react to the change of
    // station.
    QObject::connect(m_presentation.get(), &zuva::presentation::PresentationWindows::rowSelected, comm,
                     [comm] { comm->currentStationChanged(); });
    zuva::app::ShellHooks &hooks = window.hooks();
    // Wraps the handler set earlier instead of replacing it, since the hook holds a single
    // function. The capture copies the old handler before the assignment; without it the
    // presentation windows would no longer learn of a change of rights.
    hooks.administratorChanged = [previous = hooks.administratorChanged, comm](bool administrator) {
        if (previous)
            previous(administrator);
        comm->setAdministrator(administrator);
    };

    QAction *request = new QAction(QStringLiteral("Slanje zahtjeva stanici"), &window);
    request->setObjectName(QStringLiteral("actZahtjevStanici"));
    // insertAction puts the new entry directly before the action for inactive stations, instead of
    // at the end of the menu.
    window.adminMenuAction()->menu()->insertAction(window.actionNeaktivne(), request);
    QObject::connect(request, &QAction::triggered, comm, [comm] { comm->openRequestDialog(); });
}
