#pragma once

#include "core/correction/rows.h"

#include <QDate>
#include <QString>

#include <optional>

namespace zuva::data {
class MemTable;
class TZUVA_DM;
}

namespace zuva::correction {

// The station record fields the correction tools use (STANICE).
struct StationFacts
{
    qint64 code = 0; // "qtmm_sifra"
    QString sifra;
    QString ime;
    QString punoIme;
    QString vodotok;
    QString opisSenzora1;
    QString opisSenzora2;
    QString jedinica1;
    QString jedinica2;
    int brDec1 = 0;
    int brDec2 = 0;
    bool apsolutno = false; // level already absolute (cm above sea level)
    bool protok = false;    // has rating curves
    bool lsProtok = false;  // discharge in l/s
    std::optional<double> kotaNule;
    int tipStanice = 0;

    int decimals(int channel) const { return channel == 2 ? brDec2 : brDec1; }
};

QString stationFactsStatement(qint64 code);
// The station's record through the data module (either mode). False with *error when the query
// fails or the station does not exist.
bool loadStationFacts(data::TZUVA_DM &dm, qint64 code, StationFacts *facts, QString *error);
// The facts of row `row` of a STANICE result (columns found by name; missing ones stay default).
StationFacts stationFactsFrom(const data::MemTable &table, int row);

// PODACI "tip" of an edited channel: 21 for channel 2, 1 otherwise.
int editedTip(int channel);

// The editor's statements for whole days first .. last. A row stamped exactly 00:00 of the first
// day belongs to the day before and is not loaded.
QString editorDataStatement(qint64 station, int channel, const QDate &first, const QDate &last);
QString editorControlPointStatement(qint64 station, const QDate &first, const QDate &last);

// "Podaci stanice  "<puno_ime>" - <sensor> (<unit>)" and, for a channel with d > 0 decimals,
// " ( * 10^d )": the whole numbers shown are the real values times that factor.
QString editorTitle(const StationFacts &facts, int channel);
// The channel's unit as the title shows it: "cm" for channel 1 of a station that measures
// absolute level.
QString editorUnit(const StationFacts &facts, int channel);

// Rows of a loaded PODACI / KONTROLNE_TOCKE result, in time order, uids 0 .. n-1 in load order.
// False with *error when a needed column is missing.
bool dataRowsFrom(const data::MemTable &table, DataRows *rows, QString *error);
bool controlPointsFrom(const data::MemTable &table, ControlPoints *points, QString *error);

// "Cijela godina": 1 January to 31 December of year, the end being today while the year runs.
// nullopt (with *error) for a year outside 1990 .. today's year.
struct EditorPeriod
{
    QDate first;
    QDate last;
};
std::optional<EditorPeriod> wholeYearPeriod(int year, const QDate &today, QString *error);
// A period picked by hand: the end may not lie before the start.
std::optional<EditorPeriod> checkedPeriod(const QDate &first, const QDate &last, QString *error);

} // namespace zuva::correction
