#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace zuva::monitoring {

// The centre's logs as the monitoring window lists them: thirteen kinds, each a label above the
// grid and one statement, for one station, all stations or the centre itself (code -99).

inline constexpr int LogKindCount = 13;
inline constexpr int UsersAccessLog = 12; // "Evidencija korisnika"

enum class LogScope { All = 0, Selected = 1, System = 2 }; // "Sve", "Izabrana", "Sistem"

// The station whose logs are shown (the station record's qtmm_sifra and gsm_broj).
struct LogStation
{
    qint64 code = -1;
    QString gsmNumber;
};

// The radio items of " Tip prikaza ", in kind order.
const QStringList &logKindItems();

struct LogQuery
{
    QString label;   // above the grid
    QString sql;
    LogScope scope;  // the scope the query was built with (kind 0 forces "Izabrana")
    bool scopeEnabled = true;     // the " Za stanice " group
    bool navigatorEnabled = true; // the station navigator
    QStringList columnTitles;     // titles to put on the columns (empty: the column names)
    QList<int> columnWidths;      // widths in characters, by column (empty: sized to contents)
};

// Statement and label of a kind; from is the date part of the main window's first date. Outside
// input (the GSM number) is written as an SQL string literal.
LogQuery logQuery(int kind, LogScope scope, const LogStation &station, const QDate &from);

// Whether the kind's statement needs the station record (code or GSM number).
bool logQueryNeedsStation(int kind, LogScope scope);

} // namespace zuva::monitoring

namespace zuva::data {
class Dataset;
class MemTable;
}

namespace zuva::monitoring {

// The station record (dm.Stanice) as the monitoring window uses it; code -1 while none is loaded.
struct MonitoredStation
{
    qint64 code = -1;    // qtmm_sifra
    QString gsmNumber;   // gsm_broj
    int channels = 1;    // br_kanala
    QString fullName;    // puno_ime
    LogStation logStation() const { return {code, gsmNumber}; }
};
MonitoredStation monitoredStation(const data::Dataset &stationRecord);

// A row of the main window's latest-data list as the station navigator shows it.
struct NavigatorRow
{
    qint64 station = -1; // XVD_SIFRA
    QString name;        // IME_STANICE
    int channel = 0;     // KANAL
    QString caption() const;
};
NavigatorRow navigatorRow(const data::MemTable &latestData, int row);

} // namespace zuva::monitoring
