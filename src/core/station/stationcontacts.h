#pragma once

#include "core/station/requestsend.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::station {

// The first part of the station status summary: when the station was last on GPRS and when its last
// SMS arrived. The request dialog's automatic channel chooses by these two times.
//
//   1. connected now:  select * from prikljucene_stanice where "SIFRA" =S AND "PRIKLJUCENA" = 'D' ...
//                      -> "Stanica je na GPRS vezi od " + time, last GPRS contact = now
//   2. otherwise:      select FIRST/TOP 1 * from prikljucene_stanice where "SIFRA" =K ...
//                      -> "Zadnja GPRS veza " + time, or "Nema informacije o GPRS vezi" (100 days ago)
//   3. last SMS:       select FIRST/TOP 1 * from zuva_smslog where "Stanica" = K AND (SMS<< or SMS_PODACI)
//                      -> "Zadnji primljeni SMS " + time, or "Nema informacije o SMS porukama" (100 days ago)
// S is the latest-data row's "SIFRA" and K its "XVD_SIFRA" (both the station code for a plain station).
struct ContactSummary
{
    bool complete = false; // false: a query failed; what was found before it is kept
    StationContacts contacts;
    QStringList lines;
};

QString connectedNowQuery(qint64 stationCode);
QString lastConnectionQuery(qint64 xvdCode, const QString &rowLimitKeyword);
QString lastSmsQuery(qint64 xvdCode, const QString &rowLimitKeyword);

// Runs the three queries through the data module (either mode). now is the local time.
ContactSummary loadStationContacts(data::TZUVA_DM &dm, qint64 stationCode, qint64 xvdCode, const QDateTime &now);

} // namespace zuva::station
