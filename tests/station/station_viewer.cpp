// Shows one of the station communication windows over a demo database, for looking at them:
//   station_viewer DATABASE.fdb zahtjev KIND [STATION]    the request dialog with a kind chosen
//   station_viewer DATABASE.fdb parametri TAB [STATION]   the parameter editor on a tab
//   station_viewer DATABASE.fdb stanica TAB [STATION]     the station parameters dialog on a tab
#include "core/app/installation.h"
#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/station/stationrecord.h"
#include "ui/app/prompter.h"
#include "ui/station/parameditor.h"
#include "ui/station/requestdialog.h"
#include "ui/station/stationdialog.h"

#include <QApplication>
#include <QTabWidget>

using namespace zuva;

// Exits with 2 when arguments are missing and with 1 when connecting, loading the station or
// preparing a window fails; otherwise it returns the result of exec(). Only zahtjev and stanica
// are compared, so any other word ends up in the parameter editor.
int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    QApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    // The count includes the program name, so 4 means database, window and index are present and
    // only the station may be left out.
    if (args.size() < 4)
        return 2;
    const QString what = args.at(2);
    // Text that is not a number gives 0, which selects the first tab.
    const int index = args.at(3).toInt();
    const qint64 station = args.value(4, QStringLiteral("1003")).toLongLong();

    app::TPrijemParam p;
    p.localDatabase = true;
    p.sqlServer = false;
    p.databaseName = args.at(1);
    p.databaseUser = QStringLiteral("SYSDBA");
    p.databasePassword = QStringLiteral("masterkey");
    p.serviceHost = QStringLiteral("zuva.example.hr");
    p.servicePort = QStringLiteral("9099");
    p.stationLink = app::InstallationSettings::builtIn().stationLink;
    data::TZUVA_DM dm(p);
    if (!dm.Connect()) {
        qWarning("%s", qPrintable(dm.connectionErrors()));
        return 1;
    }
    dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI"));
    dm.setEditEventsGuard(false);
    station::StationCommandRecord record;
    QString error;
    // Must succeed before any window opens: the code below reads row 0 of dm.Stanice and passes on
    // the filled record.
    if (!station::loadStationRecord(dm, dm.Stanice, station, &record, &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }

    if (what == u"zahtjev") {
        station::RequestDialog dialog(dm, app::messageBoxPrompter());
        dialog.openFor(dm.Stanice, 0, record, {});
        dialog.chooseKind(station::RequestKind(index));
        return dialog.exec();
    }
    if (what == u"stanica") {
        // Locals are destroyed in reverse order, so request and editor outlive the dialog that
        // receives them.
        station::RequestDialog request(dm, app::messageBoxPrompter());
        station::ParamEditor editor(dm.params().stationLink, app::messageBoxPrompter());
        // Stands in for a list with a single row: row 0 is current, selecting does nothing, and
        // both codes give the station from the command line.
        station::StationCursor cursor;
        cursor.rowCount = [] { return 1; };
        cursor.currentRow = [] { return 0; };
        cursor.selectRow = [](int) {};
        cursor.xvdCode = [station] { return station; };
        cursor.stationCode = [station] { return station; };
        station::StationDialog dialog(dm, app::messageBoxPrompter(), cursor, request, editor);
        dialog.setAdministrator(true);
        if (!dialog.prepare())
            return 1;
        dialog.tabs()->setCurrentIndex(index);
        return dialog.exec();
    }
    station::ParamEditor editor(dm.params().stationLink, app::messageBoxPrompter());
    const data::MemTable &t = dm.Stanice.table();
    const int col = t.fieldIndex(u"eparam");
    // The null flag travels beside the text, because the text alone cannot tell a null column from
    // an empty one.
    if (!editor.openStored(t.text(0, col), t.isNull(0, col), t.text(0, t.fieldIndex(u"puno_ime"))))
        return 1;
    editor.tabs()->setCurrentIndex(index);
    return editor.exec();
}
