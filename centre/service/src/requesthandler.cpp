/*
 * Recognises a request by its leading keyword, runs the matching method and returns the answer as
 * wire bytes. handle() stores the session and the compression threshold in members before it
 * dispatches, and the private methods read them from there. Texts pass through reply(), which
 * encodes them, and then wire(), which compresses them if they are long. A table query instead
 * builds its answer batch by batch in a ReplyBuilder, whose result is already in wire form.
 * Failures are answered with a Croatian text in the reply itself, so the caller gets a ServisReply
 * in either case.
 */
#include "requesthandler.h"

#include "datoteke.h"
#include "replybuilder.h"
#include "sqlsession.h"

#include "core/app/timebase.h"
#include "core/data/memtable.h"
#include "core/files/svexport.h"
#include "core/files/tablexml.h"
#include "core/service/tablestream.h"
#include "core/service/wiretext.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>

namespace zuva::centre {

namespace {
using service::toWire;

// None of these keywords is the beginning of another, so the order of the tests in handle()
// doesn't affect which one matches. A new keyword has to keep that, or be tested before the
// shorter one.
const QByteArray kTableQuery = QByteArrayLiteral("##tableSQLupit?**");
const QByteArray kExec = QByteArrayLiteral("##SQLexec?**");
const QByteArray kXmlQuery = QByteArrayLiteral("##SQLupit?**");
const QByteArray kTime = QByteArrayLiteral("##VrijemeServera**");
const QByteArray kGprs = QByteArrayLiteral("##AktivneGPRSStanice**");
const QByteArray kForward = QByteArrayLiteral("##Proslijedi_ZUVA_stanici**");
const QByteArray kInfo = QByteArrayLiteral("??Info1**");
const QByteArray kPath = QByteArrayLiteral("##PutanjaPrograma**");
const QByteArray kProcess = QByteArrayLiteral("##PokreniProces**");
const QByteArray kSvFile = QByteArrayLiteral("__SVDatoteka:");

// Rows the table XML reply carries at most, and how long writing it may take: the same bounds
// the client's own export uses.
constexpr int kXmlRowLimit = 100000;
constexpr int kXmlTimeLimitMs = 10000;
// Rows fetched and turned into text at a time while a query's reply is made.
constexpr int kBatchRows = 2048;
} // namespace

// Takes bytes that are already encoded. The threshold is the one handle() was given for this
// request, so with 4096 a text of 4096 bytes stays plain and one of 4097 is compressed.
ServisReply RequestHandler::wire(const QByteArray &kind, const QByteArray &text) const
{
    return ServisReply{ReplyBuilder::wireForm(text, m_compressAbove), {}, QString::fromLatin1(kind)};
}

ServisReply RequestHandler::reply(const QByteArray &kind, const QString &text) const
{
    return wire(kind, toWire(text));
}

// Names both the limit and its configuration key, max_odgovor, so whoever reads the reply knows
// which setting stopped it.
QString RequestHandler::tooLongText() const
{
    return QStringLiteral("Odgovor na upit je prevelik (više od %1 bajta, max_odgovor); suzite upit.")
        .arg(m_config.maxReplyBytes);
}

RequestHandler::RequestHandler(const ServisConfig &config, ServisState &state)
    : m_config(config)
    , m_state(state)
{
}

// The members set here are overwritten by each call, so one handler can work on one request at a
// time. db has to outlive the call, since only its address is kept.
ServisReply RequestHandler::handle(QByteArrayView request, SqlSession &db, qint64 compressAbove)
{
    m_db = &db;
    m_compressAbove = compressAbove;
    // Counted before the keyword is looked at, so unknown and failing requests are included in the
    // number that info() shows.
    m_state.served.ref();
    // Decodes what follows the keyword. It is called only after startsWith() has matched, which
    // guarantees that sliced() stays within the request; a bare keyword gives an empty text.
    const auto rest = [&](const QByteArray &keyword) { return service::fromWire(request.sliced(keyword.size())); };
    if (request.startsWith(kTableQuery))
        return tableQuery(rest(kTableQuery));
    if (request.startsWith(kExec))
        return execStatement(rest(kExec));
    if (request.startsWith(kXmlQuery))
        return xmlQuery(rest(kXmlQuery));
    if (request.startsWith(kTime))
        return serverTime();
    if (request.startsWith(kGprs))
        return gprsStations();
    if (request.startsWith(kForward))
        return forward(rest(kForward));
    if (request.startsWith(kInfo))
        return info();
    if (request.startsWith(kPath))
        return programPath();
    if (request.startsWith(kProcess))
        return runProcess(rest(kProcess));
    if (request.startsWith(kSvFile))
        return svFile(rest(kSvFile));
    return reply("?", QStringLiteral("GRESKA: nepoznat zahtjev."));
}

// Rows go from the session to the builder in batches of kBatchRows, so 5000 rows need at least
// three rounds and the plain text of the whole result is never held at once when compression is
// on.
ServisReply RequestHandler::tableQuery(const QString &sql)
{
    ReplyBuilder out(m_compressAbove, m_config.maxReplyBytes);
    bool first = true;
    QByteArray rows;
    QString error;
    const bool ok = m_db->selectBatches(sql, kBatchRows, [&](data::MemTable &batch) {
        // The column head is written once, from the first batch, because the fields aren't known
        // before the query has run.
        if (first) {
            first = false;
            if (!out.append(QByteArray(QByteArrayLiteral(">>SQLtable:") + service::writeTableStreamHead(batch.fields()))))
                return false;
        }
        rows.clear(); // the buffer is kept for the next batch
        service::appendTableStreamRows(rows, batch);
        // False tells the session to stop fetching, since the builder will take nothing more.
        return out.append(rows);
    }, &error);
    if (!ok)
        return reply(kTableQuery, QStringLiteral("Greška u SQL upitu: ") + error);
    // A stop caused by the limit is told apart from an SQL error by the builder's own flag, and
    // has to be checked before finish(), which would return just an empty array for it.
    if (out.overLimit())
        return reply(kTableQuery, tooLongText());
    QByteArray text = out.finish();
    if (text.isEmpty())
        return reply(kTableQuery, QStringLiteral("GRESKA: odgovor se ne može sažeti."));
    // The text already has its compressed or plain wire form, so it must not go through wire(),
    // which could compress it a second time.
    return ServisReply{std::move(text), {}, QString::fromLatin1(kTableQuery)};
}

// The first number of the answer is the outcome: 1 with the error text after a failure, 0 with
// "OK." after success. An empty or blank statement is refused without reaching the database.
ServisReply RequestHandler::execStatement(const QString &sql)
{
    QString error;
    if (sql.trimmed().isEmpty())
        return reply(kExec, QStringLiteral(">>SQLexec:1;0;GRESKA: prazna SQL naredba."));
    if (!m_db->exec(sql, &error))
        return reply(kExec, QStringLiteral(">>SQLexec:1;0;GRESKA: ") + error);
    return reply(kExec, QStringLiteral(">>SQLexec:0;0;OK."));
}

ServisReply RequestHandler::xmlQuery(const QString &sql)
{
    // The document holds the first rows only, so no more than those are fetched.
    data::MemTable table;
    QString error;
    const bool ok = m_db->selectBatches(sql, kXmlRowLimit, [&table](data::MemTable &batch) {
        // The first batch is moved out and false ends the fetching, so a query with 250000 rows
        // contributes at most kXmlRowLimit of them.
        table = std::move(batch);
        return false;
    }, &error);
    if (!ok)
        return reply(kXmlQuery, QStringLiteral("Greška u SQL upitu: ") + error);
    const files::TableXmlResult xml =
        files::WriteTableXml(table, sql, m_db->databaseName(), kXmlRowLimit, kXmlTimeLimitMs);
    if (!xml.ok)
        return reply(kXmlQuery, QStringLiteral("GRESKA: XML dokument nije napravljen: ") + xml.error);
    // This document is built whole rather than through a ReplyBuilder, so the reply limit has to
    // be checked here by hand.
    if (xml.document.size() > m_config.maxReplyBytes)
        return reply(kXmlQuery, tooLongText());
    // The document is UTF-8 as it declares; it travels unchanged after the prefix.
    QByteArray text = QByteArrayLiteral(">>SQL:");
    text.append(xml.document);
    return wire(kXmlQuery, text);
}

ServisReply RequestHandler::svFile(const QString &arguments)
{
    // The same builder as the client's local export, so both give the same bytes for the same data.
    const files::QueryRunner query = [this](const QString &sql, data::MemTable &rows, QString *error) {
        // Runs on the session of the current request, so this callback is usable only while
        // handle() is at work.
        return m_db->select(sql, rows, error);
    };
    return wire(kSvFile, files::svServiceReply(arguments, false, query));
}

ServisReply RequestHandler::serverTime()
{
    return reply(kTime, QStringLiteral(">>VrijemeServera:")
                            + app::localNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Stations 5 and 12 give ">>AktivneGPRSStanice:[5][12]", and when none is attached the prefix is
// sent alone.
ServisReply RequestHandler::gprsStations()
{
    data::MemTable table;
    QString error;
    if (!m_db->select(QStringLiteral("SELECT DISTINCT SIFRA FROM PRIKLJUCENE_STANICE WHERE PRIKLJUCENA = 'D' "
                                    "ORDER BY SIFRA"),
                     table, &error))
        return reply(kGprs, QStringLiteral("GRESKA: popis priključenih stanica nije dostupan: ") + error);
    // Each code in brackets: a plain list, and no other digits that a code could be found in.
    QString text = QStringLiteral(">>AktivneGPRSStanice:");
    for (int r = 0; r < table.rowCount(); ++r)
        text += QLatin1Char('[') + QString::number(table.integer(r, 0)) + QLatin1Char(']');
    return reply(kGprs, text);
}

// "[12][Pumpa][9998]abc" gives station 12, label "Pumpa" and command "abc". The command may span
// several lines, because the dot matches line breaks too. The request is logged before it is
// confirmed, so a failed log entry ends in an error reply and no later message.
ServisReply RequestHandler::forward(const QString &args)
{
    // "[" + station + "][" + label + "][9998]" + command
    static const QRegularExpression form(QStringLiteral("^\\[(\\d{1,6})\\]\\[([^\\]]*)\\]\\[(\\d+)\\](.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto m = form.match(args);
    if (!m.hasMatch())
        return reply(kForward, QStringLiteral("GRESKA: zahtjev za stanicu nije ispravan "
                                              "(očekuje se [stanica][naslov][broj]poruka)."));
    // The pattern allows at most six digits, so the conversion can't overflow an int.
    const int station = m.captured(1).toInt();
    const QString label = m.captured(2);
    const QString command = m.captured(4);
    if (command.isEmpty())
        return reply(kForward, QStringLiteral("GRESKA: poruka za stanicu %1 je prazna.").arg(station));

    static const QString logSql = QStringLiteral(
        "INSERT INTO ZUVA_SMSLOG (\"Termin\", \"Stanica\", \"Tip\", \"Opis\", \"Info\") VALUES (?, ?, ?, ?, ?)");
    QString error;
    // The log's "Info" holds 4000 characters; the command itself goes out whole.
    if (!m_db->execBound(logSql, {app::localNow(), station, QStringLiteral(">>GPRS"), label.left(255), command.left(4000)},
                        &error))
        return reply(kForward, QStringLiteral("GRESKA: zahtjev nije zapisan u dnevnik centra: ") + error);

    // No station is really attached to this service: its answer is simulated and recorded too.
    const QString answer = QStringLiteral("Stanica %1 [%2]: zahtjev primljen i izvršen (%3)")
                               .arg(station)
                               .arg(label, command.left(200));
    // The outcome isn't checked: the request itself is already recorded, and the client still gets
    // its confirmation and the answer.
    m_db->execBound(logSql, {app::localNow(), station, QStringLiteral("GPRS<<"), label.left(255), answer}, &error);

    ServisReply r = reply(kForward, QStringLiteral("Zahtjev [%1] proslijeđen stanici %2.").arg(label).arg(station));
    // Kept apart from the reply so that the caller can send it on its own; it is encoded here
    // because it bypasses reply().
    r.laterMessage = toWire(answer);
    return r;
}

// The counters are read with relaxed loads, so under load they are a snapshot. The request being
// answered is already in the served count.
ServisReply RequestHandler::info()
{
    const QStringList lines = {
        QStringLiteral("ZUVA servis %1").arg(QCoreApplication::applicationVersion()),
        QStringLiteral("Pokrenut: %1").arg(m_state.startedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
        QStringLiteral("Vrijeme servera: %1").arg(app::localNow().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
        QStringLiteral("Otvorenih veza: %1").arg(m_state.connections.loadRelaxed()),
        QStringLiteral("Odgovorenih zahtjeva: %1").arg(m_state.served.loadRelaxed()),
        QStringLiteral("Baza: %1").arg(m_config.dbHost.isEmpty() ? m_config.dbPath
                                                                  : m_config.dbHost + QLatin1Char(':') + m_config.dbPath),
        QStringLiteral("Sustav: %1").arg(QSysInfo::prettyProductName()),
    };
    return reply(kInfo, lines.join(QStringLiteral("\r\n")));
}

ServisReply RequestHandler::programPath()
{
    // "[/]" tells the client that this server writes paths with "/".
    return reply(kPath, QCoreApplication::applicationFilePath() + QStringLiteral(" [/]"));
}

// The client's command goes to listFolderCommand() together with the configured folder, and
// whatever text that leaves in out is the reply, with no separate error form.
ServisReply RequestHandler::runProcess(const QString &command)
{
    QString out;
    listFolderCommand(m_config.datotekeDir, command, &out);
    return reply(kProcess, out);
}

} // namespace zuva::centre
