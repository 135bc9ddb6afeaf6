#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace zuva::data {
class MemTable;
}

namespace zuva::files {

// Runs one statement and loads its rows; false with the error text when it failed. The client
// passes its data module's local query, the service its own database session, so both build the
// whole-year file with the same code and the same bytes come out.
using QueryRunner = std::function<bool(const QString &sql, data::MemTable &rows, QString *error)>;

// One whole-year export: the values of the "__SVDatoteka:" request.
struct SvExportRequest
{
    int station = 0;       // S: STANICE "qtmm_sifra"
    int year = 0;          // Y
    int channel = 1;       // C: 1 or 2 for data; 1, or 3 for discharge in l/s
    int decimals = 0;      // D: decimals of the written values
    bool discharge = false; // Q
    bool sevenDigit = false;

    int width() const;
    bool litres() const { return discharge && (channel == 3 || channel == 4); }
    int tip() const { return channel == 1 ? 1 : 21; }
    // "SV" + S + "_7" + "_2" + ".G" + yy, or "SQ" + S + ".G" + yy for discharge.
    QString fileName() const;
};

// The request for a channel's data, or for the station's discharge (l/s: channel 3, 2 decimals;
// otherwise channel 1, 3 decimals).
SvExportRequest svDataRequest(int station, int year, int channel, int decimals, bool sevenDigit);
SvExportRequest svDischargeRequest(int station, int year, bool litres, bool sevenDigit);

// Statements of the export (exact texts; Firebird or MS SQL Server).
QString svStationSql(int station);
QString svDataSql(int station, int year, int tip, bool sqlServer);
QString svDischargeSql(int station, int year, bool sqlServer);

struct SvExportBuild
{
    bool ok = false;
    QByteArray file;   // the whole file (Windows-1250, CR LF) when ok
    QString marker;    // "1:", "2:" or "3:" where it stopped
    QString error;     // the error text appended after " greska: ", when any
    int rowsWritten = 0;
    // The result text of a failed build: marker + " greska u formiranju SV datoteke" or
    // marker + " greska: " + error.
    QString failureText() const;
};

// Reads the station, queries the year's rows and fills the year image (steps 1 to 5).
SvExportBuild buildSvExport(const SvExportRequest &request, bool sqlServer, const QueryRunner &query);

// "__SVDatoteka:" arguments: S,Y,C,D,letter,seven-digit flag,discharge flag";".
QString svRequestArguments(const SvExportRequest &request);
// Reads them back; nullopt (with the reason) when they are not in that form or out of range.
std::optional<SvExportRequest> parseSvRequestArguments(QStringView arguments, QString *reason = nullptr);

// The service's answer to "__SVDatoteka:" + arguments: the file itself (it begins " * GOD."), or an
// error text that does not. Windows-1250 bytes, ready for the link.
QByteArray svServiceReply(QStringView arguments, bool sqlServer, const QueryRunner &query);

} // namespace zuva::files
