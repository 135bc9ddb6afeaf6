#pragma once

#include "core/files/exportcommands.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zuva::data {
class MemTable;
class TZUVA_DM;
}

namespace zuva::files {

// The daily report "Dnevni podaci stanice": for each day of a period the maximum with its hour,
// the mean, the minimum with its hour and the number of values of channel 1 and, for a station
// with rating curves, the same for discharge plus the day's volume. Shown as fixed-width text and
// written as a semicolon-separated file (zuva_izvoz writes the file as the export "dnevni").
//
// A window binds "Obradi" to loadDailyReport() + dailyReportText(), "Spremi u datoteku" to the same
// plus saveDailyReportCsv(); its caption is dailyReportCaption().

struct DailyReportStation
{
    qint64 code = 0;    // "qtmm_sifra"
    QString sifra;
    QString punoIme;
    QString vodotok;
    bool withDischarge = false; // "protok" = 'D'
    bool absolute = false;      // "apsolutno" = 'D': stored in cm above sea level, shown in m
    int decimals = 0;           // "br_dec1"
};

// One row of the report's statement.
struct DailyReportRow
{
    QDateTime termin; // naive wall clock
    std::optional<double> level;     // "pravi_podatak"
    std::optional<double> received;  // "podatak" (only without discharge; for the non-value test)
    std::optional<double> discharge; // "PROTOK" in m3/s, negative: none
    QString redovan;
};

struct DaySummary
{
    QDate day;
    int count = 0; // not limited to 255: a day of minute readings counts all of them
    double maximum = 0;
    int maximumHour = 0;
    double mean = 0;
    double minimum = 0;
    int minimumHour = 0;
    int dischargeCount = 0;
    double dischargeMaximum = 0;
    double dischargeMean = 0;
    double dischargeMinimum = 0;
    double volume = 0; // m3: the discharge sum x 3600
};

QString dailyReportCaption(const DailyReportStation &station); // "Dnevni podaci stanice " + sifra + " " + puno_ime
// "Dnevni_<station>_<first yyyyMMdd>_<last yyyyMMdd>.csv": the file of the command-line export.
QString dailyReportFileName(qint64 station, const QDate &first, const QDate &last);
// The station's fields the report uses, from STANICE through the data module; false with *error
// when the query fails or the station does not exist.
bool loadDailyReportStation(data::TZUVA_DM &dm, qint64 code, DailyReportStation *station, QString *error);

// The rows of first .. last (whole days) in one statement: the same rows the report reads day by
// day (for a station with curves, PROTOCI leaves out readings at exactly 00:00).
QString dailyReportStatement(const DailyReportStation &station, const QDate &first, const QDate &last);
std::vector<DailyReportRow> dailyReportRows(const data::MemTable &table, bool withDischarge);
// Statement through the data module (either mode); false with *error when it fails.
bool loadDailyReportRows(data::TZUVA_DM &dm, const DailyReportStation &station, const QDate &first,
                         const QDate &last, std::vector<DailyReportRow> *rows, QString *error);

// Days with at least one value. regularOnly: "Uzmi u obzir samo redovne podatke (u puni sat)",
// only rows on the full hour (23:59 counts as hour 24). Rows holding a non-value (32639 and up)
// are not values and are left out.
std::vector<DaySummary> summarizeDays(const std::vector<DailyReportRow> &rows, const DailyReportStation &station,
                                      const QDate &first, const QDate &last, bool regularOnly);

// The window's fixed-width text, lines separated by "\n".
QString dailyReportText(const DailyReportStation &station, const std::vector<DaySummary> &days);
// The semicolon-separated file (Windows-1250, CR LF).
QByteArray dailyReportCsv(const DailyReportStation &station, const std::vector<DaySummary> &days);
// Writes the file all or nothing; empty text on success, else the error.
QString saveDailyReportCsv(const QString &path, const DailyReportStation &station, const std::vector<DaySummary> &days);

// The station as the window finds it: the record the overview loaded into the data module's
// Stanice (a STANICE row). code -1 when no record is there.
DailyReportStation dailyReportStationOf(const data::MemTable &record);

// "Obradi": the rows of first .. last through the data module and the days they make. A failed
// load leaves every day without values (the text then holds only its headings) and says why.
struct DailyReport
{
    std::vector<DaySummary> days;
    QString loadError; // empty when the rows came
};
DailyReport makeDailyReport(data::TZUVA_DM &dm, const DailyReportStation &station, const QDate &first,
                            const QDate &last, bool regularOnly);

// "Spremi u datoteku": the file as saveDailyReportCsv writes it, reported as the exports report
// theirs ("Zapisano u <file>" or "GREŠKA: [<reason>]" for the message panel).
ExportResult saveDailyReportFile(const QString &path, const DailyReportStation &station,
                                 const std::vector<DaySummary> &days);

} // namespace zuva::files
