/*
 * Takes a composed command through channel choice, user confirmation and delivery. sendRequest
 * first asks whether the station is connected and builds the GPRS payload, then picks the route
 * and asks the user. A confirmed SMS is queued in the database; a confirmed GPRS message is
 * forwarded through the service when the station is connected, and otherwise queued, except for
 * two kinds that only add a log line. Nothing is sent or written before the confirmation, and the
 * outcome's flags tell which path was taken.
 */
#include "core/station/requestsend.h"

#include "core/data/dataset.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "core/app/windows1250.h"
#include "core/presentation/stationdetail.h"

#include <algorithm>

namespace zuva::station {

namespace {

constexpr qint64 kRecentHours = 13;

// A column the table does not have is skipped silently; columnText likewise reads a missing column
// as empty.
void setColumn(data::MemTable &t, int row, QStringView column, const QVariant &value)
{
    const int col = t.fieldIndex(column);
    if (col >= 0)
        t.setValue(row, col, value);
}

QString columnText(const data::MemTable &t, int row, QStringView column)
{
    const int col = t.fieldIndex(column);
    return col < 0 ? QString() : t.text(row, col);
}

} // namespace

QString sendChannelText(SendChannelMode mode)
{
    switch (mode) {
    case SendChannelMode::Sms:
        return QStringLiteral("Šalji SMS");
    case SendChannelMode::Gprs:
        return QStringLiteral("GPRS zahtjev");
    case SendChannelMode::Automatic:
        return QStringLiteral("Automatski");
    }
    return QString();
}

qint64 wholeHoursBetween(const QDateTime &a, const QDateTime &b)
{
    // The division drops the started hour: 12 h 59 min 59 s counts as 12, and 13 h 0 min as 13.
    return std::abs(a.secsTo(b)) / 3600;
}

Route chooseRoute(SendChannelMode mode, const StationContacts &contacts, const QDateTime &now)
{
    switch (mode) {
    case SendChannelMode::Sms:
        return Route::Sms;
    case SendChannelMode::Gprs:
        return Route::Gprs;
    case SendChannelMode::Automatic:
        break;
    }
    // GPRS is tested first, so it wins when both contacts are recent. The distance has no sign, so
    // a contact time slightly ahead of now also counts as recent.
    if (contacts.lastGprs && contacts.lastGprs->isValid() && wholeHoursBetween(now, *contacts.lastGprs) < kRecentHours)
        return Route::Gprs;
    if (contacts.lastSms && contacts.lastSms->isValid() && wholeHoursBetween(now, *contacts.lastSms) < kRecentHours)
        return Route::Sms;
    return Route::None;
}

QString blockRequestPayload(const QDate &fromDate, const QString &dayCountText)
{
    bool ok = false;
    const int days = dayCountText.trimmed().toInt(&ok);
    // Integer division: 30 days give 16 blocks and 7 days give 4. The clamp then raises 0 days,
    // which gives 1, to 2 and cuts 300 days, which gives 151, to 128.
    int count = ok ? days / 2 + 1 : 7;
    count = std::clamp(count, 2, 128);
    // An index beyond the last block starts the request at block 0 instead.
    int first = FlashBlockIndex(fromDate);
    if (first > FlashBlockCount - 1)
        first = 0;
    // Keeps first + count at or below FlashBlockCount, so the request does not run past the end.
    // This comes after the clamp, so a start in the last block leaves a count of 1.
    if (count + first >= FlashBlockCount + 1)
        count = FlashBlockCount - first;
    return QStringLiteral("_ZUVAkmd:PrimiBLOKpod:") + QString::number(first) + u':' + QString::number(count);
}

QString gprsPayload(RequestKind kind, const QString &command, const QDate &fromDate, const QString &dayCountText)
{
    switch (kind) {
    // The prefix is added only when absent, so a command typed with it is not given a second one.
    // The next two kinds ignore the command text altogether.
    case RequestKind::TelitCommand:
        return command.startsWith(u">AS") ? command : QStringLiteral(">AS") + command;
    case RequestKind::DaysFromDate:
        return blockRequestPayload(fromDate, dayCountText);
    case RequestKind::NewProgram:
        return QStringLiteral("_ZUVAkmd:SaljiProgram");
    default:
        return QStringLiteral("_ZUVAkmd:gprsSMS:") + command;
    }
}

QString forwardRequestText(qint64 xvdCode, const QString &title, const QString &payload)
{
    return QStringLiteral("##Proslijedi_ZUVA_stanici**[") + QString::number(xvdCode) + QStringLiteral("][") + title
        + QStringLiteral("][9998]") + payload;
}

int queueType(Route route)
{
    // Any route other than SMS gives 1; sendRequest returns on Route::None before it queues
    // anything.
    return route == Route::Sms ? 2 : 1;
}

QString queueInsertStatement(
    qint64 xvdCode, const QDateTime &queuedAt, const QString &message, const QString &title, Route route)
{
    // Base64 and the fixed titles hold no quote; the title still goes through the quoting helper.
    return QStringLiteral("INSERT INTO POSLATI_STANICI (SIFRA,TERMIN,POSLANA,B64,PORUKA,OPIS,TIP) VALUES (")
        + QString::number(xvdCode) + QStringLiteral(",'") + data::SqlDateTimeText(queuedAt)
        + QStringLiteral("','N','D','") + data::ToBase64(app::toWindows1250(message)) + QStringLiteral("','")
        + data::SqlQuote(title) + QStringLiteral("',") + QString::number(queueType(route)) + u')';
}

QString gprsQuestion(bool online, const QString &payload)
{
    return QStringLiteral("Poslati GPRS poruku stanici ?") + (online ? OnlineSuffix : QString())
        + QStringLiteral("\r\n") + payload;
}

QString smsQuestion(const QString &message)
{
    return QStringLiteral("Poslati SMS poruku stanici ?\r\n") + message;
}

bool isStationOnline(data::TZUVA_DM &dm, qint64 xvdCode)
{
    // Tested first so that no service request is made in direct database mode.
    if (dm.isLocalMode())
        return false;
    const auto reply = dm.ServiceRequest(QStringLiteral("##AktivneGPRSStanice**"), QString());
    return reply && presentation::activeStationsReplyNames(*reply, xvdCode);
}

bool clearPendingSms(data::Dataset &stations, int row)
{
    data::MemTable &t = stations.table();
    if (row < 0 || row >= t.rowCount())
        return false;
    // Runs before the pending test, so edits already made to the row are posted even when the
    // function then returns false.
    if (t.rowState(row) != data::MemTable::RowState::Unchanged)
        stations.post(row);
    const bool pending = !columnText(t, row, u"sms_poruka").isEmpty()
        || !columnText(t, row, u"poruke_za_poslati").isEmpty() || columnText(t, row, u"poslati_konfig") == u"D";
    // Returning here avoids a database write when there is nothing to clear.
    if (!pending)
        return false;
    setColumn(t, row, u"sms_poruka", QString());
    setColumn(t, row, u"poruke_za_poslati", QString());
    setColumn(t, row, u"poslati_konfig", QStringLiteral("N"));
    stations.post(row);
    return true;
}

SendOutcome sendRequest(data::TZUVA_DM &dm, data::Dataset &stations, int row, const StationCommandRecord &station,
    const SendRequest &request, const StationContacts &contacts, const QDateTime &now, const ConfirmFn &confirm)
{
    SendOutcome out;
    if (request.command.isEmpty())
        return out;
    // Asked once and kept, so the question shown to the user and the later choice between
    // forwarding and queuing rest on the same answer.
    const bool online = isStationOnline(dm, station.xvdCode);
    const QString title = requestTitle(request.kind);
    const QString &smsMessage = request.command;
    const QString payload = gprsPayload(request.kind, request.command, request.fromDate, request.dayCount);

    out.route = chooseRoute(request.mode, contacts, now);
    if (out.route == Route::None)
        return out;

    // Needs out.route to be set already, because the row's type comes from it. The statement is
    // stored before it runs, so it stays in the outcome when the insert fails; queued is then
    // false while confirmed remains true.
    const auto queue = [&](const QString &message) {
        out.log << title << message;
        out.statement = queueInsertStatement(station.xvdCode, now, message, title, out.route);
        const data::Result result = dm.ExecSQL(out.statement);
        out.result = result.text();
        out.log << out.result;
        out.queued = result.ok();
    };

    if (out.route == Route::Sms) {
        if (!confirm(title, smsQuestion(smsMessage)))
            return out;
        out.confirmed = true;
        if (request.kind == RequestKind::Configuration)
            clearPendingSms(stations, row);
        queue(smsMessage);
        return out;
    }

    // The user is shown the payload, which can differ from the command: for a day-count request it
    // is the block request.
    if (!confirm(title, gprsQuestion(online, payload)))
        return out;
    out.confirmed = true;
    // This branch always returns, so a forwarded message is never queued as well, and a forwarded
    // configuration command does not touch the pending-SMS fields. With alwaysQueueGprs set, a
    // connected station is handled by the switch below.
    if (online && !request.alwaysQueueGprs) {
        // A failed forward leaves nothing queued and nothing to show.
        const auto reply = dm.ServiceRequest(forwardRequestText(station.xvdCode, title, payload), QString());
        if (!reply)
            return out;
        // The reply has no success marker; the service's own errors begin with "GRESKA". Those are
        // shown but are no forward: no service message is awaited.
        out.refused = reply->startsWith(QLatin1String("GRESKA"));
        out.forwarded = !out.refused;
        out.result = *reply;
        out.armServiceMessage = out.forwarded && request.kind != RequestKind::DaysFromDate;
        out.log << title << payload << *reply;
        return out;
    }
    // GPRS parameters and time synchronisation end with a log line only: confirmed is true, but
    // queued and forwarded stay false and the statement stays empty.
    switch (request.kind) {
    case RequestKind::GprsParameters:
        out.log << QStringLiteral("Stanica je na GPRS vezi, konfiguracija nepotrebna.");
        break;
    case RequestKind::TimeSync:
        out.log << QStringLiteral("Na GPRS vezi sinhronizacija vremena obavlja se automatski.");
        break;
    case RequestKind::Configuration:
        clearPendingSms(stations, row);
        queue(payload);
        break;
    default:
        queue(payload);
        break;
    }
    return out;
}

} // namespace zuva::station
