#pragma once

#include "core/data/login.h"
#include "core/files/svexport.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::files {

class ExportLink;

// The four export commands of the "Podaci" menu, without a window: the caller shows the texts.
// DailyReport: the daily report's semicolon-separated file (the command line's "dnevni").
enum class ExportKind : quint8 { SvData, SvDischarge, XmlData, XmlDischarge, DailyReport };

// The station channel of the current row of the latest-data list.
struct ExportTarget
{
    int station = 0; // XVD_SIFRA (STANICE "qtmm_sifra")
    int channel = 1; // KANAL
    // Channel facts the caller already has; read from STANICE when absent.
    std::optional<int> decimals;           // "br_dec1" / "br_dec2" of the channel
    std::optional<bool> dischargeInLitres; // "ls_protok" = 'D'
};

struct ExportPeriod
{
    QDate first;             // "Početni termin": the SV commands use its year
    QDate last;              // "Završni termin"
    bool sevenDigit = false; // "SV datoteka sa 7 mjesta"
    bool regularOnly = false; // daily report: "Uzmi u obzir samo redovne podatke (u puni sat)"
};

struct ExportResult
{
    enum class Outcome : quint8 {
        Done,            // a file was written; resultText says where ("Zapisano u ...") or "OK."
        Failed,          // resultText says what went wrong; no file was written
        NoRight,         // show noRightText() in a warning box captioned noRightCaption()
        NothingSelected  // the latest-data list is empty: nothing happens
    };
    Outcome outcome = Outcome::Failed;
    QString statusText; // what the status panel showed while it ran
    QString resultText; // the status panel's text at the end
    QString filePath;   // the file written, or the one that was to be written
    QString reason;     // a failure's reason in words for the user (the save's own when it failed)
    bool ok() const { return outcome == Outcome::Done; }
};

class ExportCommands final
{
public:
    // dataFolder: the "Datoteke" folder. link: the service in remote mode (null: through the data
    // module's service request).
    ExportCommands(data::TZUVA_DM &dm, QString dataFolder, ExportLink *link = nullptr);
    ~ExportCommands();
    Q_DISABLE_COPY_MOVE(ExportCommands)

    // Bit 2 of "prava_pristupa": "Prebacivanje podataka".
    static bool mayExport(int rights) { return data::HasRight(rights, data::kRightTransfer); }
    static QString noRightText();    // "Nemate dozvolu za spremanje podataka !" + line break + ...
    static QString noRightCaption(); // "Upozorenje"
    static QString statusText(ExportKind kind, bool remote);

    // The whole command: right check, status text (onStatus is called before the work starts so
    // the window can repaint), the export in the session's mode, and the result text.
    ExportResult run(ExportKind kind, int rights, const std::optional<ExportTarget> &target,
                     const ExportPeriod &period, const std::function<void(const QString &)> &onStatus = {});

    bool remoteMode() const;
    QString dataFolder() const { return m_folder; }

    // The statements of the XML commands (first to last day, whole days).
    static QString xmlDataSql(int station, int channel, const QDate &first, const QDate &last);
    static QString xmlDischargeSql(int station, const QDate &first, const QDate &last);
    static QString xmlFileName(int station, int channel, bool discharge);

    // Single steps, for the command line and tests.
    ExportResult svLocal(const SvExportRequest &request);
    ExportResult svRemote(const SvExportRequest &request);
    ExportResult xmlLocal(int station, int channel, bool discharge, const QDate &first, const QDate &last);
    ExportResult xmlRemote(int station, int channel, bool discharge, const QDate &first, const QDate &last);
    // The daily report of first .. last as "Dnevni_..." in the data folder (either mode).
    ExportResult dailyReport(int station, const QDate &first, const QDate &last, bool regularOnly);

    // The session's query runner (local database or service, through the data module).
    QueryRunner queryRunner();
    // br_dec of the channel and ls_protok, read from STANICE; false with *error when not found.
    bool readChannelFacts(ExportTarget &target, QString *error);

private:
    ExportLink &link();
    QString pathOf(const QString &fileName) const;
    // Writes the file into the folder (made when missing); the reason when it failed, else empty.
    QString writeFile(const QString &path, const QByteArray &bytes, bool crLf) const;
    // A failed save: the status text is prefix + reason + suffix, the box gets the reason.
    static ExportResult saveFailed(const QString &path, const QString &prefix, const QString &reason,
                                   const QString &suffix = {});

    data::TZUVA_DM &m_dm;
    QString m_folder;
    ExportLink *m_link;
    std::unique_ptr<ExportLink> m_ownLink;
};

} // namespace zuva::files
