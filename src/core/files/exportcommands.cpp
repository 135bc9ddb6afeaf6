/*
 * Carries one export command from the right check to the text shown at the end. run() screens the
 * request, reads channel facts the caller left out and hands over to one step per kind of file. In
 * a local session the SV and XML steps query through queryRunner() and build the file here; in a
 * remote one they send a request over link() and save the reply once its form has been checked.
 * The daily report takes the same path in both modes. Each step returns an ExportResult whose text
 * can be shown as it stands, and run() adds the status text.
 */
#include "core/files/exportcommands.h"

#include "core/app/textfile.h"
#include "core/app/windows1250.h"
#include "core/data/dataset.h"
#include "core/data/memtable.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "core/files/dailyreport.h"
#include "core/files/exportlink.h"
#include "core/files/svformat.h"
#include "core/files/tablexml.h"

#include <QDir>

namespace zuva::files {

namespace {

// The local XML export's bounds, as the service uses for its own document.
constexpr int kXmlRowLimit = 100000;
constexpr int kXmlTimeLimitMs = 10000;

// Each keyword serves twice: it is put in front of the request, and the link gets it again as the
// header keyword.
const QByteArray kSvKeyword = QByteArrayLiteral("__SVDatoteka:");
const QByteArray kXmlKeyword = QByteArrayLiteral("##SQLupit?**");

// Text and reason start out equal; saveFailed() later narrows the reason to the save's own words.
ExportResult failed(const QString &text)
{
    ExportResult r;
    r.outcome = ExportResult::Outcome::Failed;
    r.resultText = text;
    r.reason = text;
    return r;
}

ExportResult done(const QString &text, const QString &path)
{
    ExportResult r;
    r.outcome = ExportResult::Outcome::Done;
    r.resultText = text;
    r.filePath = path;
    return r;
}

} // namespace

// The data module and an outside link are only referred to, not owned, so both must outlive this
// object.
ExportCommands::ExportCommands(data::TZUVA_DM &dm, QString dataFolder, ExportLink *link)
    : m_dm(dm), m_folder(std::move(dataFolder)), m_link(link)
{
}

// Defined here because the header only forward-declares ExportLink, and destroying m_ownLink needs
// the complete type.
ExportCommands::~ExportCommands() = default;

QString ExportCommands::noRightText()
{
    return QStringLiteral("Nemate dozvolu za spremanje podataka !\nObratite se administratoru baze");
}

QString ExportCommands::noRightCaption()
{
    return QStringLiteral("Upozorenje");
}

// The daily report ignores remote: its file is made on this side in either mode, so it is
// "Spremanje" even when the data come from the service.
QString ExportCommands::statusText(ExportKind kind, bool remote)
{
    const QString verb = remote ? QStringLiteral("Prijem ") : QStringLiteral("Spremanje ");
    switch (kind) {
    case ExportKind::SvData: return verb + QStringLiteral("SV datoteke");
    case ExportKind::SvDischarge: return verb + QStringLiteral("SV datoteke (protok)");
    case ExportKind::XmlData: return verb + QStringLiteral("XML datoteke");
    case ExportKind::XmlDischarge: return verb + QStringLiteral("XML datoteke (protok)");
    case ExportKind::DailyReport: return QStringLiteral("Spremanje dnevnih podataka");
    }
    // Reached only by a value outside the enumeration, since every kind returns above.
    return {};
}

bool ExportCommands::remoteMode() const
{
    return !m_dm.isLocalMode();
}

// An outside link takes precedence. Without one, the link through the data module is made at the
// first remote request and kept for later ones.
ExportLink &ExportCommands::link()
{
    if (m_link)
        return *m_link;
    if (!m_ownLink)
        m_ownLink = std::make_unique<DataModuleExportLink>(m_dm);
    return *m_ownLink;
}

// A relative folder is resolved against the current directory, so the path shown to the user is
// absolute.
QString ExportCommands::pathOf(const QString &fileName) const
{
    return QDir(m_folder).absoluteFilePath(fileName);
}

// The returned function captures this and must not be used after the object is gone. The caller's
// rows are replaced only when the query succeeds.
QueryRunner ExportCommands::queryRunner()
{
    return [this](const QString &sql, data::MemTable &rows, QString *error) {
        // A dataset of its own: the module's scratch pairs may be bound to windows.
        data::Dataset ds(QStringLiteral("izvoz"));
        if (!m_dm.OpenQuery(ds, sql, error))
            return false;
        // The table is moved out because the dataset ends with this call.
        rows = std::move(ds.table());
        return true;
    };
}

// Fills only the facts that are still absent, so values given by the caller win over STANICE. On
// failure the target is left as it was.
bool ExportCommands::readChannelFacts(ExportTarget &t, QString *error)
{
    data::MemTable rows;
    const QString sql = QStringLiteral("select \"br_dec1\", \"br_dec2\", \"ls_protok\" from STANICE where \"qtmm_sifra\" = ")
                        + QString::number(t.station);
    if (!queryRunner()(sql, rows, error))
        return false;
    if (rows.rowCount() == 0 || rows.columnCount() < 3) {
        if (error)
            *error = QStringLiteral("Stanica ") + QString::number(t.station) + QStringLiteral(" nije pronađena");
        return false;
    }
    // The column index follows the select list: channel 1 takes "br_dec1" (0), any other channel
    // "br_dec2" (1). A null there counts as 0 decimals.
    const int col = t.channel == 1 ? 0 : 1;
    if (!t.decimals)
        t.decimals = rows.isNull(0, col) ? 0 : int(rows.integer(0, col));
    if (!t.dischargeInLitres)
        t.dischargeInLitres = rows.text(0, 2).trimmed() == u"D";
    return true;
}

// The right is tested before the target, so a user without it gets NoRight even when the list is
// empty. Both early returns come before onStatus and leave the status text empty.
ExportResult ExportCommands::run(ExportKind kind, int rights, const std::optional<ExportTarget> &target,
                                 const ExportPeriod &period, const std::function<void(const QString &)> &onStatus)
{
    ExportResult r;
    if (!mayExport(rights)) {
        r.outcome = ExportResult::Outcome::NoRight;
        return r;
    }
    if (!target) {
        r.outcome = ExportResult::Outcome::NothingSelected;
        return r;
    }
    const bool remote = remoteMode();
    const QString status = statusText(kind, remote);
    if (onStatus)
        onStatus(status);

    // A single day (first equal to last) is a valid period. The test follows onStatus, so a bad
    // period still ends with a status text.
    if (!period.first.isValid() || !period.last.isValid() || period.last < period.first) {
        r = failed(QStringLiteral("GREŠKA: [neispravno razdoblje]"));
    } else {
        // Works on a copy because the target is const and the facts may have to be filled in.
        ExportTarget t = *target;
        QString error;
        // STANICE is read only for the one fact the kind uses: decimals for SV data, litres for SV
        // discharge. The other kinds skip the query.
        const bool needFacts = (kind == ExportKind::SvData && !t.decimals)
                               || (kind == ExportKind::SvDischarge && !t.dischargeInLitres);
        if (needFacts && !readChannelFacts(t, &error)) {
            r = failed(QStringLiteral("GREŠKA: [") + error + u']');
        } else {
            // An SV file covers one year, taken from the first day: a period from December 2023 to
            // January 2024 gives the file of 2023.
            const int year = period.first.year();
            switch (kind) {
            case ExportKind::SvData: {
                const SvExportRequest req = svDataRequest(t.station, year, t.channel, t.decimals.value_or(0), period.sevenDigit);
                r = remote ? svRemote(req) : svLocal(req);
                break;
            }
            case ExportKind::SvDischarge: {
                const SvExportRequest req = svDischargeRequest(t.station, year, t.dischargeInLitres.value_or(false), period.sevenDigit);
                r = remote ? svRemote(req) : svLocal(req);
                break;
            }
            case ExportKind::XmlData:
                r = remote ? xmlRemote(t.station, t.channel, false, period.first, period.last)
                           : xmlLocal(t.station, t.channel, false, period.first, period.last);
                break;
            case ExportKind::XmlDischarge:
                // Discharge is always exported for channel 1, whichever channel is selected.
                r = remote ? xmlRemote(t.station, 1, true, period.first, period.last)
                           : xmlLocal(t.station, 1, true, period.first, period.last);
                break;
            case ExportKind::DailyReport:
                r = dailyReport(t.station, period.first, period.last, period.regularOnly);
                break;
            }
        }
    }
    // Set last because each branch above replaces r as a whole.
    r.statusText = status;
    return r;
}

// The rows are loaded only after the station, as the statement depends on its fields. The folder
// is made after both queries, so a failed load creates nothing on disk.
ExportResult ExportCommands::dailyReport(int station, const QDate &first, const QDate &last, bool regularOnly)
{
    DailyReportStation s;
    std::vector<DailyReportRow> rows;
    QString error;
    if (!loadDailyReportStation(m_dm, station, &s, &error) || !loadDailyReportRows(m_dm, s, first, last, &rows, &error))
        return failed(QStringLiteral("GREŠKA: [") + error + u']');
    const QString path = pathOf(dailyReportFileName(station, first, last));
    if (!QDir().mkpath(m_folder))
        return failed(QStringLiteral("GREŠKA: [mapa ") + QDir::toNativeSeparators(m_folder) + QStringLiteral(" se ne može napraviti]"));
    error = saveDailyReportCsv(path, s, summarizeDays(rows, s, first, last, regularOnly));
    if (!error.isEmpty())
        return failed(QStringLiteral("GREŠKA: [") + error + u']');
    return done(QStringLiteral("Zapisano u ") + QDir::toNativeSeparators(path), path);
}

// A failed build returns before anything is written, so a file from an earlier export stays
// untouched.
ExportResult ExportCommands::svLocal(const SvExportRequest &req)
{
    const SvExportBuild b = buildSvExport(req, m_dm.isSqlServer(), queryRunner());
    if (!b.ok)
        return failed(b.failureText());
    const QString path = pathOf(req.fileName());
    const QString error = writeFile(path, b.file, true);
    if (!error.isEmpty())
        return saveFailed(path, b.marker + QStringLiteral(" greska: "), error);
    return done(QStringLiteral("Zapisano u ") + QDir::toNativeSeparators(path), path);
}

ExportResult ExportCommands::svRemote(const SvExportRequest &req)
{
    // Failure texts name the file by station, channel and year: station 1234, channel 1, year 2024
    // gives "SV1234_1.G24".
    const QString prefix = QStringLiteral("SV") + QString::number(req.station) + u'_' + QString::number(req.channel)
                           + QStringLiteral(".G") + QString::number(req.year - 2000);
    QString error;
    const QByteArray request = kSvKeyword + app::toWindows1250(svRequestArguments(req));
    const std::optional<QByteArray> reply = link().request(request, kSvKeyword, &error);
    // No reply with an error text means the request failed; no reply without one is reported as a
    // wrong answer with nothing to quote.
    if (!reply) {
        if (!error.isEmpty())
            return failed(prefix + QStringLiteral(" [") + error + u']');
        return failed(prefix + QStringLiteral(" [Krivi odgovor: ]"));
    }
    // Line ends are converted before the size test, because svFileSize is compared with the bytes
    // that go to disk. They are then saved unchanged (crLf false).
    const QByteArray file = app::withCrLf(*reply);
    // A reply cut short would be saved as if it were the whole year.
    if (!reply->startsWith(" * GOD.") || file.size() != svFileSize(req.year, req.width()))
        return failed(prefix + QStringLiteral(" [Krivi odgovor: ") + app::fromWindows1250(reply->left(20)) + u']');
    const QString path = pathOf(req.fileName());
    error = writeFile(path, file, false);
    if (!error.isEmpty())
        return saveFailed(path, prefix + QStringLiteral(" ["), error, QStringLiteral("]"));
    return done(QStringLiteral("OK."), path);
}

// Creates m_folder only, so path has to lie directly in it, as pathOf() makes it for a plain file
// name.
QString ExportCommands::writeFile(const QString &path, const QByteArray &bytes, bool crLf) const
{
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("mapa ") + QDir::toNativeSeparators(m_folder) + QStringLiteral(" se ne može napraviti: ")
            + app::saveFailureReason(path, QString());
    return crLf ? app::saveTextFile(path, bytes) : app::saveBytesFile(path, bytes);
}

// Keeps the intended path in the result although nothing was saved there, so the caller can name
// the file.
ExportResult ExportCommands::saveFailed(const QString &path, const QString &prefix, const QString &reason,
                                        const QString &suffix)
{
    ExportResult r = failed(prefix + reason + suffix);
    r.filePath = path;
    r.reason = reason;
    return r;
}

// Channel 1 is stored as "tip" 1 and any other channel as 21. The upper bound is the day after
// last, exclusive: 1 to 31 March asks for times before 1 April, which keeps readings late on the
// 31st.
QString ExportCommands::xmlDataSql(int station, int channel, const QDate &first, const QDate &last)
{
    return QStringLiteral("select \"termin\", \"pravi_podatak\", \"redovan\" FROM PODACI where \"kod_stanice\" = ")
           + QString::number(station) + QStringLiteral(" and \"tip\" = ")
           + (channel == 1 ? QStringLiteral("1") : QStringLiteral("21"))
           + QStringLiteral(" and ((\"termin\" >= '") + data::DateLiteral(first) + QStringLiteral("')")
           + QStringLiteral(" and (\"termin\" < '") + data::DateLiteral(last.addDays(1))
           + QStringLiteral("')) order by \"termin\"");
}

// Discharge is computed by the database for each reading, from station, time and value. The rows
// are those of channel 1, with the same exclusive upper bound as in xmlDataSql().
QString ExportCommands::xmlDischargeSql(int station, const QDate &first, const QDate &last)
{
    return QStringLiteral("select \"termin\", \"pravi_podatak\", (select PROTOK from PODATAK_PROTOKA(\"kod_stanice\",\"termin\",\"pravi_podatak\")) as \"protok\", \"redovan\" from PODACI where \"kod_stanice\" = ")
           + QString::number(station) + QStringLiteral(" and \"tip\" = 1")
           + QStringLiteral(" and ((\"termin\" >= '") + data::DateLiteral(first) + QStringLiteral("')")
           + QStringLiteral(" and (\"termin\" < '") + data::DateLiteral(last.addDays(1))
           + QStringLiteral("')) order by \"termin\"");
}

// Discharge is tested first, so the channel does not matter for it. The name holds no dates:
// channel 2 of station 1234 gives "P2_1234.xml" for any period.
QString ExportCommands::xmlFileName(int station, int channel, bool discharge)
{
    const QString prefix = discharge ? QStringLiteral("Q_") : channel != 1 ? QStringLiteral("P2_") : QStringLiteral("P1_");
    return prefix + QString::number(station) + QStringLiteral(".xml");
}

// The statement is used twice: to fetch the rows and as an input to the document. Exceeding what
// WriteTableXml accepts fails the export before a file is touched.
ExportResult ExportCommands::xmlLocal(int station, int channel, bool discharge, const QDate &first, const QDate &last)
{
    const QString sql = discharge ? xmlDischargeSql(station, first, last) : xmlDataSql(station, channel, first, last);
    data::MemTable rows;
    QString error;
    if (!queryRunner()(sql, rows, &error))
        return failed(QStringLiteral("GREŠKA: [") + error + u']');
    const TableXmlResult xml = WriteTableXml(rows, sql, m_dm.params().databaseName, kXmlRowLimit, kXmlTimeLimitMs);
    if (!xml.ok)
        return failed(QStringLiteral("GREŠKA: [") + xml.error + u']');
    const QString path = pathOf(xmlFileName(station, channel, discharge));
    error = writeFile(path, xml.document, true);
    if (!error.isEmpty())
        return saveFailed(path, QStringLiteral("GREŠKA: ["), error, QStringLiteral("]"));
    return done(QStringLiteral("Zapisano u ") + QDir::toNativeSeparators(path), path);
}

// Sends the same statement that xmlLocal() would run, so both modes ask for the same rows; here
// the service builds the document.
ExportResult ExportCommands::xmlRemote(int station, int channel, bool discharge, const QDate &first, const QDate &last)
{
    const QString sql = discharge ? xmlDischargeSql(station, first, last) : xmlDataSql(station, channel, first, last);
    QString error;
    const std::optional<QByteArray> reply = link().request(kXmlKeyword + app::toWindows1250(sql), kXmlKeyword, &error);
    if (!reply) {
        if (!error.isEmpty())
            return failed(QStringLiteral("GREŠKA: [") + error + u']');
        return failed(QStringLiteral("[Krivi odgovor: ]"));
    }
    // Only a whole document is saved.
    if (!reply->startsWith(">>SQL:") || !reply->trimmed().endsWith("</root>"))
        return failed(QStringLiteral("[Krivi odgovor: ") + app::fromWindows1250(reply->left(20)) + u']');
    const QString path = pathOf(xmlFileName(station, channel, discharge));
    // Drops the six bytes of ">>SQL:" so that the file begins with the document. The trimming
    // above was for the test only.
    error = writeFile(path, reply->mid(6), true);
    if (!error.isEmpty())
        return saveFailed(path, QStringLiteral("GREŠKA: ["), error, QStringLiteral("]"));
    return done(QStringLiteral("OK."), path);
}

} // namespace zuva::files
