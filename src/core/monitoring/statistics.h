#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zuva::data {
class MemTable;
}

namespace zuva::monitoring {

// The centre's daily traffic counts per station: STAT2 (one station, a row per day) and STAT4
// (every station of a user for one day, a row per station).

// The ten counts, in the procedures' column order, and their titles in the grid and the legend.
inline constexpr int StatisticsCountColumns = 10;
const QStringList &statisticsCountTitles();
// The first four counts (data) go on the left axis "Podaci", the other six on the right "SMS/GPRS".
inline constexpr int DataCountColumns = 4;
inline constexpr int ReceivedSmsSeries = 4;   // "Primljeno SMS"
inline constexpr int GprsLoginsSeries = 9;    // "GPRS prijave"
QString leftAxisTitle();   // "Podaci"
QString rightAxisTitle();  // "SMS/GPRS"

// select * from STAT2('<from>','<to>',<station>)
QString stationStatisticsStatement(const QDate &from, const QDate &to, qint64 station);
// select * from STAT4('<day>',<user>) order by <column>; the column is a result column's name.
QString allStationsStatisticsStatement(const QDate &day, int userCode, const QString &orderColumn);

// Grid titles by result column: STAT2 "Datum" + the ten counts; STAT4 the index column, "Šifra",
// "Ime", "Datum" + the ten counts (the index and "Datum" columns are hidden).
QStringList stationStatisticsTitles();
QStringList allStationsStatisticsTitles();
QList<int> allStationsHiddenColumns(); // 0 and 3

// Clicking a column title in the all-stations grid: the new order column, or empty when the click
// does not re-sort ("DATUM", or no such column).
QString allStationsOrderColumn(const data::MemTable &rows, int column);

// "Statistika stanice " + code + " - " + full name; "Statistika stanica za " + dd.MM.yy.
QString stationStatisticsTitle(qint64 station, const QString &fullName);
QString allStationsStatisticsTitle(const QDate &day);

// Whether a count series is shown ("Pokaži samo statistiku povezivanja" keeps "Primljeno SMS" and
// "GPRS prijave" only).
bool statisticsSeriesShown(int series, bool connectionsOnly);

// The chart's hover text of a bar in the all-stations statistics: the row whose IDX is x; empty
// when there is none.
QString allStationsBarTip(const data::MemTable &rows, int x);

// The first column of the ten counts in a result (1 for STAT2, 4 for STAT4); -1 when absent.
int firstCountColumn(const data::MemTable &rows);

} // namespace zuva::monitoring
