/*
 * Creates the request dialog, the parameter editor and the station dialog once, and opens them for
 * the station that the cursor callbacks report. The station dialog takes references to the other
 * two, so they are built before it and the same instances serve both ways in. Messages and help
 * requests from the windows leave through this object's own signals. A request goes through the
 * cursor check, the record load into the shared Stanice dataset and the contact lookup before the
 * dialog runs modally.
 */
#include "ui/station/stationcommunication.h"

#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/station/stationcontacts.h"
#include "core/station/stationrecord.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"
#include "ui/station/parameditor.h"
#include "ui/station/requestdialog.h"
#include "ui/station/stationdialog.h"

namespace zuva::station {

namespace {

QString noStationTitle()
{
    return QStringLiteral("Slanje zahtjeva stanici");
}

} // namespace

StationCommunication::StationCommunication(
    data::TZUVA_DM &dm, app::Prompter &prompter, StationCursor cursor, QWidget *dialogParent)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_cursor(std::move(cursor))
    , m_parent(dialogParent)
    , m_request(new RequestDialog(dm, prompter, dialogParent))
    , m_editor(new ParamEditor(dm.params().stationLink, prompter, dialogParent))
    , m_station(new StationDialog(dm, prompter, m_cursor, *m_request, *m_editor, dialogParent))
{
    // The log arrives as a list, while the message signal carries one string, so the lines are
    // joined with spaces.
    connect(m_request, &RequestDialog::logged, this, [this](const QStringList &lines) { emit message(lines.join(u' ')); });
    connect(m_request, &RequestDialog::serviceMessageArmed, this, &StationCommunication::serviceMessageArmed);
    connect(m_request, &RequestDialog::helpRequested, this, &StationCommunication::helpRequested);
    connect(m_editor, &ParamEditor::helpRequested, this, &StationCommunication::helpRequested);
    connect(m_editor, &ParamEditor::message, this, &StationCommunication::message);
    connect(m_station, &StationDialog::helpRequested, this, &StationCommunication::helpRequested);
    connect(m_station, &StationDialog::message, this, &StationCommunication::message);
}

StationCommunication::~StationCommunication() = default;

void StationCommunication::openRequestDialog()
{
    // An unset callback counts as no station, just like a code of -1.
    const qint64 xvd = m_cursor.xvdCode ? m_cursor.xvdCode() : -1;
    if (xvd < 0) {
        m_prompter.tell(m_parent, noStationTitle(), QStringLiteral("Izaberite stanicu u pregledu podataka."),
            QMessageBox::Information);
        return;
    }
    StationCommandRecord record;
    QString error;
    StationContacts contacts;
    {
        app::BusyCursor busy;
        if (!loadStationRecord(m_dm, m_dm.Stanice, xvd, &record, &error)) {
            m_prompter.tell(m_parent, noStationTitle(), error, QMessageBox::Warning);
            return;
        }
        record.xvdCode = xvd;
        // The last contacts are looked up only for a logged-in user; otherwise the automatic
        // channel never sends.
        if (!m_dm.editEventsGuard()) {
            const qint64 code = m_cursor.stationCode ? m_cursor.stationCode() : -1;
            // Without a station code the XVD code stands in: -1 and 12 give a lookup with 12 for
            // both.
            contacts = loadStationContacts(m_dm, code >= 0 ? code : xvd, xvd, app::localNow()).contacts;
        }
    }
    emit documentationCloseRequested();
    // Row 0 is the record just loaded into Stanice.
    m_request->openFor(m_dm.Stanice, 0, record, contacts);
    m_request->exec();
}

void StationCommunication::openStationDialog()
{
    emit documentationCloseRequested();
    m_station->openModal();
}

void StationCommunication::currentStationChanged()
{
    // A hidden dialog needs no reload, because openModal loads the current station itself.
    if (m_station->isVisible())
        m_station->loadCurrent();
}

void StationCommunication::setAdministrator(bool administrator)
{
    m_station->setAdministrator(administrator);
}

} // namespace zuva::station
