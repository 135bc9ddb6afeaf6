#pragma once

#include "core/station/stationcontacts.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zuva::data {
class Dataset;
class MemTable;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::station {

// What the station parameters dialog ("Podaci stanice") loads besides the station record, and the
// texts it shows, without widgets.

// The station status summary: the last contacts (stationcontacts.h), an empty line, then the
// statistics of today and yesterday from STAT2:
//   select * from STAT2('<yesterday>','<today>',<S>) order by "DATUM" desc
struct StationStatus
{
    bool complete = false; // false: a query failed; the summary is then shown empty
    StationContacts contacts; // as far as they were found
    QStringList lines;
};
QString stationStatisticsQuery(const QDate &yesterday, const QDate &today, qint64 stationCode);
// The statistics rows (newest first) as the summary's lines: "Današnja statistika" and, when there
// is a second row, "Jučerašnja statistika", each with its four count lines.
QStringList stationStatisticsLines(const data::MemTable &stat2);
// S: the latest-data row's "SIFRA", K its "XVD_SIFRA"; now is the local time.
StationStatus loadStationStatus(data::TZUVA_DM &dm, qint64 stationCode, qint64 xvdCode, const QDateTime &now);

// SEBA channel mapping of a station: with "Pokaži sve" every row; otherwise every channel of the
// SEBA input file that feeds the station (its name from the station's first mapping row), or an
// empty result into which rows can be added.
QString sebaAllQuery();
QString sebaNameQuery(qint64 xvdCode);
QString sebaFileQuery(const QString &fileName);
QString sebaEmptyQuery();
// The grid's column titles: "Ime ulazne datoteke", "Kanal", "ZUVA kod", ...; other columns keep their name.
QString sebaColumnCaption(const QString &column);
bool loadSebaMapping(data::TZUVA_DM &dm, data::Dataset &seba, qint64 xvdCode, bool showAll);

// The PARAMETRI_STANICE row of a station whose electronics have no XVD parameters ("qtmm_tip" 100
// or more). Through the service a missing row is created first (insert, then the query again).
inline constexpr int FirstNonXvdElectronics = 100;
QString parametersRowQuery(qint64 xvdCode);
QString parametersRowInsert(qint64 xvdCode);
bool loadParametersRow(data::TZUVA_DM &dm, data::Dataset &parameters, qint64 xvdCode);

// The hint of the pending-SMS memo: "SMS poruke koje će biti poslane stanici.\r\n" and for each
// line i "Poruka #i: " + its length in characters + "\r\n".
QString pendingSmsHint(const QString &messages);

// An entered text into a column of the station record (row `row`): empty is null, a number column
// takes a number with "." (a flag column "D"/"N" is a text). Returns "" when taken, else why not
// (the row is then unchanged).
QString setStationField(data::MemTable &station, int row, const QString &column, const QString &text);

// "Zadnji termin:" as stored (standard time, "UTC+1") and in the plain field, an hour later in
// summer time.
QString lastTermStored(const QDateTime &stored);
QString lastTermShown(const QDateTime &stored);

} // namespace zuva::station
