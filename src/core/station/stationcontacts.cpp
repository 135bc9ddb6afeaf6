/*
 * Finds out when a station was last in touch over GPRS and by SMS, and words both findings as
 * summary lines. The query builders produce plain SQL text; loadStationContacts runs them one
 * after another into a single scratch dataset, so each result has to be read before the next query
 * replaces it. The first query decides whether the second is needed. Failure of any query ends the
 * run early, with complete still false.
 */
#include "core/station/stationcontacts.h"

#include "core/app/textformats.h"
#include "core/data/dataset.h"
#include "core/data/zuvadm.h"

namespace zuva::station {

namespace {

constexpr int kNoContactDays = 100;

// The time column of the first row; invalid when there is no row.
QDateTime firstTime(const data::Dataset &ds, QStringView column)
{
    // Only row 0 is read, so the caller's query has to put the wanted row first; the builders
    // below do this with a descending order on the time column.
    const data::MemTable &t = ds.table();
    const int col = t.fieldIndex(column);
    if (t.rowCount() == 0 || col < 0)
        return {};
    return t.dateTime(0, col);
}

} // namespace

QString connectedNowQuery(qint64 stationCode)
{
    return QStringLiteral("select * from prikljucene_stanice where \"SIFRA\" =") + QString::number(stationCode)
        + QStringLiteral(" AND \"PRIKLJUCENA\" = 'D' order by \"PRIJAVLJENA\" desc");
}

QString lastConnectionQuery(qint64 xvdCode, const QString &rowLimitKeyword)
{
    return QStringLiteral("select ") + rowLimitKeyword
        + QStringLiteral(" 1 * from prikljucene_stanice where \"SIFRA\" =") + QString::number(xvdCode)
        + QStringLiteral(" order by \"PRIJAVLJENA\" desc");
}

QString lastSmsQuery(qint64 xvdCode, const QString &rowLimitKeyword)
{
    // The inner parentheses matter: AND binds tighter than OR, so without them the SMS_PODACI rows
    // of every station would match.
    return QStringLiteral("select ") + rowLimitKeyword + QStringLiteral(" 1 * from zuva_smslog where \"Stanica\" = ")
        + QString::number(xvdCode)
        + QStringLiteral(" AND ((\"Tip\" = 'SMS<<') OR (\"Tip\" = 'SMS_PODACI')) order by \"Termin\" desc");
}

ContactSummary loadStationContacts(data::TZUVA_DM &dm, qint64 stationCode, qint64 xvdCode, const QDateTime &now)
{
    ContactSummary s;
    data::Dataset scratch(QStringLiteral("kontakti"));
    const QString limit = dm.RowLimitKeyword();
    QDateTime lastGprs;

    if (!dm.OpenQuery(scratch, connectedNowQuery(stationCode)))
        return s;
    // The column has to hold a valid time, not just a row: a connected row without a readable
    // PRIJAVLJENA falls through to the last-connection query.
    if (const QDateTime since = firstTime(scratch, u"PRIJAVLJENA"); since.isValid()) {
        s.lines << QStringLiteral("Stanica je na GPRS vezi od ") + app::shortDateTimeText(since);
        lastGprs = now;
    } else {
        if (!dm.OpenQuery(scratch, lastConnectionQuery(xvdCode, limit)))
            return s;
        lastGprs = firstTime(scratch, u"PRIJAVLJENA");
        if (lastGprs.isValid()) {
            s.lines << QStringLiteral("Zadnja GPRS veza ") + app::shortDateTimeText(lastGprs);
        } else {
            s.lines << QStringLiteral("Nema informacije o GPRS vezi");
            // With no known contact the time is set 100 days before now, so the field still holds
            // a valid but old time instead of an invalid one.
            lastGprs = now.addDays(-kNoContactDays);
        }
    }

    // Stored before the SMS query, so a failure there still leaves the caller the GPRS time and
    // its line.
    s.contacts.lastGprs = lastGprs;

    if (!dm.OpenQuery(scratch, lastSmsQuery(xvdCode, limit)))
        return s;
    QDateTime lastSms = firstTime(scratch, u"Termin");
    if (lastSms.isValid()) {
        s.lines << QStringLiteral("Zadnji primljeni SMS ") + app::shortDateTimeText(lastSms);
    } else {
        s.lines << QStringLiteral("Nema informacije o SMS porukama");
        lastSms = now.addDays(-kNoContactDays);
    }
    s.contacts.lastSms = lastSms;
    s.complete = true;
    return s;
}

} // namespace zuva::station
