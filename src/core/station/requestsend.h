#pragma once

#include "core/station/commandtext.h"
#include "core/station/stationrecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zuva::data {
class Dataset;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::station {

// Sending a composed command to a station: the channel (SMS or GPRS), the GPRS payload, forwarding
// through the service to a station that is connected now, or queuing in POSLATI_STANICI for the
// receiving centre. The request dialog and zuva_stanica --posalji both go through sendRequest().

// The dialog's channel choice; the choice is kept between openings, "Automatski" at first.
enum class SendChannelMode : int { Sms = 0, Gprs = 1, Automatic = 2 };
QString sendChannelText(SendChannelMode mode); // "Šalji SMS", "GPRS zahtjev", "Automatski"

enum class Route { None, Sms, Gprs };

// The station's last GPRS contact and last received SMS, as the station status summary found them
// when the station dialog opened (stationcontacts.h). Unset when they were never looked up (no user
// logged in): the automatic channel then never sends.
struct StationContacts
{
    std::optional<QDateTime> lastGprs;
    std::optional<QDateTime> lastSms;
};

// Whole hours between two times, whichever is later.
qint64 wholeHoursBetween(const QDateTime &a, const QDateTime &b);
// SMS and GPRS as chosen; automatic: GPRS when the last GPRS contact lies less than 13 whole hours
// back, else SMS when the last SMS does, else nothing.
Route chooseRoute(SendChannelMode mode, const StationContacts &contacts, const QDateTime &now);

// The GPRS payload of a command: "_ZUVAkmd:gprsSMS:" + command; for kind 9 the command itself with
// ">AS" in front unless it begins with it; for kind 4 the block request; for kind 5
// "_ZUVAkmd:SaljiProgram".
QString gprsPayload(RequestKind kind, const QString &command, const QDate &fromDate, const QString &dayCountText);
// Kind 4 over GPRS: "_ZUVAkmd:PrimiBLOKpod:" + first block + ":" + block count, the count being
// days / 2 + 1 (7 when the day count is not a number) within 2 to 128 and not past the ring's end.
QString blockRequestPayload(const QDate &fromDate, const QString &dayCountText);

// "##Proslijedi_ZUVA_stanici**[" + code + "][" + title + "][9998]" + payload.
QString forwardRequestText(qint64 xvdCode, const QString &title, const QString &payload);

// TIP of a queued message: 1 GPRS, 2 SMS.
int queueType(Route route);
// The queue row's statement: "INSERT INTO POSLATI_STANICI (SIFRA,TERMIN,POSLANA,B64,PORUKA,OPIS,TIP)
// VALUES (" + code + ",'" + time + "','N','D','" + Base64 of the message + "','" + title + "'," + TIP + ")",
// the message Base64-encoded in Windows-1250 and the time as SqlDateTimeText.
QString queueInsertStatement(
    qint64 xvdCode, const QDateTime &queuedAt, const QString &message, const QString &title, Route route);

// Confirmation questions (the caption is the request's title).
inline const QString OnlineSuffix = QStringLiteral(" (stanica na vezi) ");
QString gprsQuestion(bool online, const QString &payload);
QString smsQuestion(const QString &message);

// The station is connected now: only through the service ("##AktivneGPRSStanice**" names its code
// as a whole number); never in direct database mode; any failure counts as not connected.
bool isStationOnline(data::TZUVA_DM &dm, qint64 xvdCode);

// Clears the pending-SMS fields of the station record in row `row` of `stations` (a dataset of
// STANICE rows with its delta handler): a pending edit of the row is posted first; then, when any
// of "sms_poruka", "poruke_za_poslati" is not empty or "poslati_konfig" is 'D', they become empty,
// empty and 'N' and the row is posted, which writes it to the database. true when it changed the row.
bool clearPendingSms(data::Dataset &stations, int row);

// What the user sent.
struct SendRequest
{
    RequestKind kind = RequestKind::DataRequest;
    QString command; // the command field's text at the moment of sending
    QDate fromDate; // kind 4
    QString dayCount; // kind 4
    SendChannelMode mode = SendChannelMode::Automatic;
    bool alwaysQueueGprs = false; // "Uvijek spremi GPRS poruku"
};

struct SendOutcome
{
    Route route = Route::None;
    bool confirmed = false;
    bool forwarded = false; // handed to the connected station through the service
    bool refused = false; // the service answered the forward with its error ("GRESKA...")
    bool queued = false; // a row was inserted into POSLATI_STANICI
    bool armServiceMessage = false; // forwarded (not kind 4): show the service's next message
    QString statement; // the queue insert that was run, if any
    QString result; // the text of its ExecSQL result, or the service's reply to a forward
    QStringList log; // lines appended to the send log, in order
};

// Asks the user; true only for "Yes". The dialog shows a question box, the tool answers yes.
using ConfirmFn = std::function<bool(const QString &caption, const QString &question)>;

// Sends or queues a request. `stations`/`row` hold the station record (for clearing the
// pending-SMS fields of a configuration command); now is the local time of sending.
SendOutcome sendRequest(data::TZUVA_DM &dm, data::Dataset &stations, int row, const StationCommandRecord &station,
    const SendRequest &request, const StationContacts &contacts, const QDateTime &now, const ConfirmFn &confirm);

} // namespace zuva::station
