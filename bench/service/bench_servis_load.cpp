// The service program under load: 50 clients over TCP and 20 over TLS at once, each sending a mix
// of ~1 000-row queries (6 in 10), statements (3 in 10) and file requests (1 in 10) one after
// another for a bounded time and count. Every reply is compared byte for byte with what the same
// request gives on the embedded database (the table stream of the locally loaded rows, the
// statement's "OK.", the file's bytes); at the end the rows the statements inserted are counted.
//   BM_ServisLoad/<seconds>   counters: requests, errors (must be 0), p50_ms, p95_ms (all requests),
//                             query_p95_ms, idle_MB (the service's peak after start),
//                             half_MB (its peak at half time), peak_MB (its peak over the run: must
//                             not grow with the run's length)
// Loopback only; each run starts a fresh service process. Started by scripts/servis_load.sh.
#include "core/data/sqlload.h"
#include "core/service/compression.h"
#include "core/service/framing.h"
#include "core/service/tablestream.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kTcpClients = 50;
constexpr int kTlsClients = 20;
constexpr int kStations = 50;       // 101 .. 150
constexpr int kHours = 4000;        // rows per station
constexpr int kQueries = 40;        // distinct queries, FIRST 1000 rows each
// Bounds a client even when replies come quickly; the count also numbers the seconds in the
// timestamps of its inserted rows.
constexpr int kMaxRequestsPerClient = 20000;
constexpr int kFirstOwnStation = 1000; // statements insert rows of stations no query reads
const QByteArray kUser = "opterecenje";
const QByteArray kPassword = "bench-lozinka";
// The closing asterisks matter: send() looks for the first "**" to find where the keyword ends.
const QByteArray kQueryKeyword = "##tableSQLupit?**";
const QByteArray kExecKeyword = "##SQLexec?**";
const QByteArray kExecOk = ">>SQLexec:0;0;OK.";

// Everything the runs share. It is prepared once and then only read, except for the two ports,
// which each run overwrites. queries and replies are parallel, as are fileNames and files: the
// same index gives a request and its expected answer.
struct Fixture
{
    QTemporaryDir dir;
    QString error;
    QString ini;
    int tcp = 0;
    int tcps = 0;
    QList<QSslCertificate> ca;
    std::vector<QByteArray> queries; // whole requests (keyword + SQL)
    std::vector<QByteArray> replies; // what the embedded database gives for each, on the wire
    std::vector<QByteArray> fileNames;
    std::vector<QByteArray> files;
};

// Fills the database and records the expected replies from that same data. Returns an empty string
// on success, otherwise the first error.
QString fillDatabase(Fixture &fx, const QString &fdb)
{
    QString error = zuva::testsupport::createSchemaDatabase(fdb);
    if (!error.isEmpty())
        return error;
    {
        // The connection lives in this inner block because a QSqlDatabase handle must be gone
        // before removeDatabase is called for its name.
        QSqlDatabase db = zuva::testsupport::openEmbedded(fdb, QStringLiteral("load"));
        db.transaction();
        QSqlQuery q(db);
        // Inserts 50 * 4000 = 200 000 rows, one per station and hour. The remainder of i picks the
        // station and the quotient the hour: i = 123 gives station 124, hour 2 and the value
        // 30.75.
        if (!q.exec(QStringLiteral("execute block as declare i integer = 0; begin "
                                   "while (i < %1) do begin "
                                   "insert into PODACI values (101 + mod(:i, %2), dateadd(:i / %2 hour to timestamp "
                                   "'2022-01-01 00:00:00'), 1, mod(:i, 997) * 0.25, 0, mod(:i, 997) * 0.25, 'D'); "
                                   "i = i + 1; end end")
                        .arg(kStations * kHours)
                        .arg(kStations)))
            return q.lastError().text();
        q.finish();
        db.commit();
        // The expected replies: the rows as the local mode loads them, in the service's table stream.
        for (int i = 0; i < kQueries; ++i) {
            // The latest start is hour 2999, which leaves 1001 rows to the end, so FIRST 1000 can
            // always be filled. Query 1 reads station 108 from hour 211. A station has one row per
            // hour, so the ORDER BY fixes the row order, which a comparison byte for byte depends
            // on.
            const QString sql = QStringLiteral("SELECT FIRST 1000 * FROM PODACI WHERE \"kod_stanice\" = %1 AND "
                                               "\"termin\" >= dateadd(%2 hour to timestamp '2022-01-01 00:00:00') "
                                               "ORDER BY \"termin\"")
                                    .arg(101 + (i * 7) % kStations)
                                    .arg((i * 211) % (kHours - 1000));
            QSqlQuery select(db);
            select.setForwardOnly(true);
            zuva::data::MemTable table;
            if (!select.exec(sql) || !zuva::data::LoadSqlRows(select, table, &error))
                return error.isEmpty() ? select.lastError().text() : error;
            // A short result would make the load lighter than intended, so preparation stops here.
            if (table.rowCount() != 1000)
                return QStringLiteral("query %1 gives %2 rows").arg(i).arg(table.rowCount());
            fx.queries.push_back(kQueryKeyword + sql.toLatin1());
            // Stored uncompressed; check() inflates a compressed reply before it compares.
            fx.replies.push_back(">>SQLtable:" + zuva::service::writeTableStream(table));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("load"));
    return {};
}

QString makeCertificate(Fixture &fx)
{
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), fx.dir.filePath(QStringLiteral("servis.key")),
             QStringLiteral("-out"), fx.dir.filePath(QStringLiteral("servis.crt")), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    // waitForFinished also returns false when the program could not be started, so a missing
    // openssl ends here as well.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("openssl could not make a certificate");
    // fromPath gives an empty list for a file it cannot read or parse, and that is reported as an
    // error.
    fx.ca = QSslCertificate::fromPath(fx.dir.filePath(QStringLiteral("servis.crt")));
    return fx.ca.isEmpty() ? QStringLiteral("no certificate") : QString();
}

QString prepare(Fixture &fx)
{
    if (!fx.dir.isValid())
        return QStringLiteral("no temporary folder");
    QString error = fillDatabase(fx, fx.dir.filePath(QStringLiteral("zuva.fdb")));
    if (error.isEmpty())
        error = makeCertificate(fx);
    if (!error.isEmpty())
        return error;
    // The folder has to exist before the files are opened, since QFile does not create missing
    // folders.
    QDir().mkpath(fx.dir.filePath(QStringLiteral("Datoteke")));
    // One small, one medium and one large file. Random bytes hardly compress, so the transfer
    // stays close to the full size.
    for (const qsizetype size : {qsizetype(20000), qsizetype(300000), qsizetype(2000000)}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(QRandomGenerator::global()->bounded(256));
        // The size makes each name distinct, for example load20000.bin.
        const QByteArray name = "load" + QByteArray::number(size) + ".bin";
        QFile f(fx.dir.filePath(QStringLiteral("Datoteke/") + QString::fromLatin1(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != size)
            return f.errorString();
        fx.fileNames.push_back(name);
        fx.files.push_back(bytes);
    }
    // All 70 connect at once: the service keeps at most half of max_veza for clients not yet
    // logged in (and closes the longest waiting one beyond that), so the half must hold them.
    zuva::testsupport::ServisSettings settings;
    settings.database = QStringLiteral("zuva.fdb");
    settings.users = {{QString::fromLatin1(kUser), QString::fromLatin1(kPassword)}};
    settings.tls = true;
    settings.certificate = QStringLiteral("servis.crt");
    settings.key = QStringLiteral("servis.key");
    // With max_veza at 160 the half is 80, enough for the 70 clients. Raising the client counts
    // above 80 means raising this too.
    settings.extra = {QStringLiteral("datoteke=Datoteke"), QStringLiteral("kompresija_od=4096"),
                      QStringLiteral("max_veza=160")};
    // Written once and reused by each run's service process.
    fx.ini = zuva::testsupport::writeServisIni(fx.dir.path(), settings, QStringLiteral("servis.ini"));
    if (fx.ini.isEmpty())
        return QStringLiteral("the service's ini file cannot be written");
    return {};
}

// Prepared on the first call, so nothing is built when no benchmark asks for it. A failure is kept
// in error and is not retried by later calls.
Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        fx->error = prepare(*fx);
        return fx;
    }();
    return *f;
}


// What the clients of one run found.
struct Tally
{
    // The clients all run in one thread, on the event loop below, so these fields need no lock.
    std::vector<double> latencyMs;
    std::vector<double> queryLatencyMs;
    qint64 errors = 0;
    // Compared at the end with the rows really found in the database.
    qint64 statementsOk = 0;
    // Clients started and not yet finished; the one that brings it to zero ends the event loop.
    int running = 0;
    QEventLoop done;

    // Counts each error but prints only the first ten, cut to 300 bytes, so a broken service does
    // not flood the output. Client -1 stands for the run as a whole.
    void error(int client, const QByteArray &what)
    {
        if (++errors <= 10)
            std::fprintf(stderr, "klijent %d: %s\n", client, what.left(300).constData());
    }
};

// One client: logs in, then one request after another, each checked on arrival.
class LoadClient final : public QObject
{
public:
    // m_next starts at three times the index, so the clients are at different places in the mix
    // from the start: client 0 begins with a query, client 2 with a statement (slot 6) and client
    // 3 with a file (slot 9).
    LoadClient(const Fixture &fx, Tally &tally, int index, int ownStation, bool tls, qint64 untilMs)
        : m_fx(fx)
        , m_tally(tally)
        , m_index(index)
        , m_station(ownStation)
        , m_tls(tls)
        , m_until(untilMs)
        , m_next(index * 3)
    {
        connect(&m_socket, &QIODevice::readyRead, this, [this] { take(); });
        // finish() closes the socket itself, and that emits disconnected too. The Done check keeps
        // a normal end from being counted as an error.
        connect(&m_socket, &QAbstractSocket::disconnected, this, [this] {
            if (m_state != State::Done)
                fail("the service closed the link");
        });
        // A link closed from the other side can raise both signals; the first one moves the state
        // to Done, so it is counted once.
        connect(&m_socket, &QAbstractSocket::errorOccurred, this, [this] {
            if (m_state != State::Done)
                fail("link: " + m_socket.errorString().toUtf8());
        });
    }

    // The clock is shared by all clients of the run, so they stop at the same moment. Only its
    // address is kept, and it must outlive the client.
    void start(const QElapsedTimer &clock)
    {
        m_clock = &clock;
        ++m_tally.running;
        m_state = State::Login;
        if (m_tls) {
            // The fixture's certificate replaces the default CA list, and VerifyPeer makes the
            // handshake fail for any other.
            QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
            conf.setCaCertificates(m_fx.ca);
            conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
            m_socket.setSslConfiguration(conf);
            // The login waits for encrypted, not connected, because the handshake is not finished
            // when the TCP link is up.
            connect(&m_socket, &QSslSocket::encrypted, this, [this] { m_socket.write(login()); });
            m_socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(m_fx.tcps));
        } else {
            connect(&m_socket, &QAbstractSocket::connected, this, [this] { m_socket.write(login()); });
            m_socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_fx.tcp));
        }
    }

private:
    // A query or statement goes from Reply straight to the next request, while a file passes
    // through FileStart, FileBlock and FileEnd. Done is final.
    enum class State { Idle, Login, Reply, FileStart, FileBlock, FileEnd, Done };
    enum class Kind { Query, Statement, File };

    static QByteArray login() { return "_connECT_:" + kUser + ':' + kPassword + "\r\n"; }

    // Sends one request and sets the state that tells take() what to expect. It is called after
    // the login and after each correct reply, so a client has at most one request under way.
    void sendNext()
    {
        // The limits are checked only between requests, so a request already sent is still
        // answered and checked after the time is up.
        if (m_clock->elapsed() >= m_until || m_sent >= kMaxRequestsPerClient) {
            finish();
            return;
        }
        // Ten slots in turn give the mix: 0 to 5 are queries, 6 to 8 statements and 9 a file.
        const int slot = m_next++ % 10;
        ++m_sent;
        m_started.start();
        if (slot < 6) {
            m_kind = Kind::Query;
            // m_next has already moved on, so client 1, starting at 3, asks for query 4 first.
            m_expected = m_next % kQueries;
            send(m_fx.queries[size_t(m_expected)]);
            m_state = State::Reply;
        } else if (slot < 9) {
            m_kind = Kind::Statement;
            // Each client writes to its own station, and m_sent grows with each request, so no two
            // rows of a run share station and time. Client 2 of the first run starts with station
            // 1002 at 00:00:01.
            send(kExecKeyword
                 + QStringLiteral("INSERT INTO PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", "
                                  "\"redovan\") VALUES (%1, dateadd(%2 second to timestamp '2030-01-01 00:00:00'), 1, "
                                  "%3, 0, 'D')")
                       .arg(m_station)
                       .arg(m_sent)
                       .arg(m_sent % 1000)
                       .toLatin1());
            m_state = State::Reply;
        } else {
            m_kind = Kind::File;
            // A file comes once in ten steps, and ten leaves a remainder of 1 by three, so the
            // client takes the three files in rotation.
            m_expected = m_next % int(m_fx.files.size());
            // A file is asked for with a plain line, without the header and block that send()
            // writes.
            m_socket.write("_FILE:<Datoteke\\" + m_fx.fileNames[size_t(m_expected)] + "\r\n");
            m_state = State::FileStart;
        }
    }

    // Writes the header line, with the request's size and its keyword up to and including "**",
    // and then the whole request as a block. The request must contain "**".
    void send(const QByteArray &request)
    {
        const qsizetype end = request.indexOf("**");
        m_socket.write(zuva::service::makeHeaderLine(request.size(), request.left(end + 2))
                       + zuva::service::makeBlock(request));
    }

    // A complete line (without CR LF) or a complete block from the buffer; false: more must come.
    bool line(QByteArray *out)
    {
        // TCP may split a line anywhere, even between CR and LF, so nothing is removed from the
        // buffer until both have arrived.
        const qsizetype end = m_buffer.indexOf("\r\n");
        if (end < 0)
            return false;
        *out = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        return true;
    }
    bool block(QByteArray *out)
    {
        // The length is in the first four bytes and does not count them: a block of 10 bytes is
        // complete when 14 are in the buffer. Until then the buffer is left as it is.
        if (m_buffer.size() < 4)
            return false;
        const qint64 length = zuva::service::blockLengthOf(QByteArrayView(m_buffer).first(4));
        if (m_buffer.size() < 4 + length)
            return false;
        *out = m_buffer.mid(4, length);
        m_buffer.remove(0, 4 + length);
        return true;
    }

    // Adds what has arrived to the buffer and takes complete pieces from it for as long as there
    // are any. A partial piece waits for the next readyRead.
    void take()
    {
        m_buffer += m_socket.readAll();
        QByteArray piece;
        for (;;) {
            switch (m_state) {
            case State::Login:
                if (!line(&piece))
                    return;
                if (piece != "_connectOK!")
                    return fail("login: " + piece);
                sendNext();
                break;
            case State::Reply:
                if (!block(&piece))
                    return;
                check(piece);
                break;
            case State::FileStart:
                if (!line(&piece))
                    return;
                // The announced size must be that of the file asked for, for example
                // "_FILE:>:start:20000".
                if (piece != "_FILE:>:start:" + QByteArray::number(m_fx.files[size_t(m_expected)].size()))
                    return fail("file: " + piece);
                m_state = State::FileBlock;
                break;
            case State::FileBlock:
                if (!block(&piece))
                    return;
                // The file's content is expected as a single block.
                if (piece != m_fx.files[size_t(m_expected)])
                    return fail("file " + m_fx.fileNames[size_t(m_expected)] + " differs");
                m_state = State::FileEnd;
                break;
            case State::FileEnd:
                if (!line(&piece))
                    return;
                if (piece != "_FILE:>:kraj")
                    return fail("file end: " + piece);
                answered();
                break;
            // In these states no request is open, so any bytes are an error.
            default:
                if (!m_buffer.isEmpty())
                    fail("unasked bytes: " + m_buffer);
                m_buffer.clear();
                return;
            }
            // Once the client is done, another turn would reach the default branch and count
            // leftover bytes as a further error.
            if (m_state == State::Done)
                return;
        }
    }

    // Compares a query's reply with the stored one and a statement's with the fixed OK text. The
    // first difference ends this client, while the others go on.
    void check(const QByteArray &reply)
    {
        QByteArray text = reply;
        // The prefix marks a compressed reply. Comparing the inflated text makes the test
        // independent of whether a reply was compressed and of the exact compressed bytes.
        if (reply.startsWith(zuva::service::kCompressPrefix)) {
            auto inflated = zuva::service::inflateZlib(QByteArrayView(reply).sliced(zuva::service::kCompressPrefixLength));
            if (!inflated)
                return fail("reply does not inflate");
            text = std::move(*inflated);
        }
        if (m_kind == Kind::Query) {
            if (text != m_fx.replies[size_t(m_expected)])
                return fail("query " + QByteArray::number(m_expected) + " differs: " + text.left(200));
        } else if (text != kExecOk) {
            return fail("statement: " + text);
        } else {
            ++m_tally.statementsOk;
        }
        answered();
    }

    void answered()
    {
        // Taken after the check, so the latency includes inflating and comparing the reply, and
        // any wait while this thread serves other clients.
        const double ms = double(m_started.nsecsElapsed()) / 1e6;
        m_tally.latencyMs.push_back(ms);
        if (m_kind == Kind::Query)
            m_tally.queryLatencyMs.push_back(ms);
        sendNext();
    }

    void fail(const QByteArray &what)
    {
        m_tally.error(m_index, what);
        finish();
    }

    // May be called more than once; only the first call counts the client out, so running is
    // decreased once per client.
    void finish()
    {
        if (m_state == State::Done)
            return;
        // Set before abort(), whose disconnected signal would otherwise be reported as a failure.
        m_state = State::Done;
        m_socket.abort();
        if (--m_tally.running == 0)
            m_tally.done.quit();
    }

    // The fixture and the tally are held by reference and must outlive the client.
    const Fixture &m_fx;
    Tally &m_tally;
    const int m_index;
    const int m_station;
    const bool m_tls;
    const qint64 m_until;
    const QElapsedTimer *m_clock = nullptr;
    QSslSocket m_socket;
    QByteArray m_buffer;
    State m_state = State::Idle;
    Kind m_kind = Kind::Query;
    // Steps through the mix and also picks the query or file, whereas m_sent counts from zero for
    // the request limit.
    int m_next;
    int m_sent = 0;
    int m_expected = 0;
    QElapsedTimer m_started;
};

// Takes a copy because nth_element reorders the values. It finds one value without a full sort:
// with ten values, 0.50 gives index 5, the sixth smallest, and 0.95 gives index 9, the largest. No
// values give -1.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    std::nth_element(values.begin(), values.begin() + qsizetype(at), values.end());
    return values[at];
}

// Counts the rows in this run's range of 70 stations. A failed query gives -1, which can never
// equal the number of answered statements and so shows up as an error.
qint64 insertedRows(const Fixture &fx, int firstStation)
{
    qint64 n = -1;
    {
        QSqlDatabase db = zuva::testsupport::openEmbedded(fx.dir.filePath(QStringLiteral("zuva.fdb")),
                                                          QStringLiteral("count"));
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM PODACI WHERE \"kod_stanice\" >= %1 AND \"kod_stanice\" < %2")
                       .arg(firstStation)
                       .arg(firstStation + kTcpClients + kTlsClients))
            && q.next())
            n = q.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return n;
}

void BM_ServisLoad(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty()) {
        state.SkipWithError(qPrintable(fx.error));
        return;
    }
    // Static, because the function is entered again for each duration while the database stays the
    // same.
    static int run = 0;
    for (auto _ : state) {
        // Runs are 100 stations apart and use 70, so the first has 1000 to 1069 and the second
        // 1100 to 1169, and rows of earlier runs are not counted.
        const int firstStation = kFirstOwnStation + 100 * run++;
        zuva::testsupport::ServisRunner servis;
        const QString started = servis.start(fx.ini);
        if (!started.isEmpty()) {
            state.SkipWithError(qPrintable(started));
            return;
        }
        fx.tcp = servis.tcpPort(); // the ports it picked for this run
        fx.tcps = servis.tcpsPort();
        // Read before any client connects.
        const double idle = zuva::testsupport::processPeakMb(servis.processId());
        Tally tally;
        QElapsedTimer clock;
        clock.start();
        std::vector<std::unique_ptr<LoadClient>> clients;
        for (int i = 0; i < kTcpClients + kTlsClients; ++i) {
            // The first 50 clients use TCP and the last 20 TLS. The limit is in milliseconds: 15
            // seconds gives 15000.
            clients.push_back(std::make_unique<LoadClient>(fx, tally, i, firstStation + i, i >= kTcpClients,
                                                           state.range(0) * 1000));
            clients.back()->start(clock);
        }
        // The peak at half time: in a service whose memory is bounded the second half adds little.
        double half = -1;
        // A 15 second run is sampled after 7500 ms. With tally.done as context, the timer is
        // dropped if the run ends sooner, and half then stays -1.
        QTimer::singleShot(int(state.range(0) * 500), &tally.done,
                           [&half, pid = servis.processId()] { half = zuva::testsupport::processPeakMb(pid); });
        // Bounded even when the service stops answering.
        QTimer::singleShot(int(state.range(0) * 1000 + 60000), &tally.done, [&tally] {
            tally.error(-1, QByteArray::number(tally.running) + " clients unfinished");
            tally.done.quit();
        });
        tally.done.exec();
        // Must be read while the process still exists, so it comes before stop().
        const double peak = zuva::testsupport::processPeakMb(servis.processId());
        // The clients go first, so that the links closed by the stopping service are not reported
        // as errors.
        clients.clear();
        servis.stop();
        const qint64 inserted = insertedRows(fx, firstStation);
        // Also catches an insert that was carried out but whose reply never arrived or was wrong.
        if (inserted != tally.statementsOk)
            tally.error(-1, "rows inserted " + QByteArray::number(inserted) + ", statements answered OK "
                                + QByteArray::number(tally.statementsOk));
        // Only requests answered correctly have a latency, so failed ones are missing from this
        // count and from the percentiles.
        state.counters["requests"] = double(tally.latencyMs.size());
        state.counters["errors"] = double(tally.errors);
        state.counters["p50_ms"] = percentile(tally.latencyMs, 0.50);
        state.counters["p95_ms"] = percentile(tally.latencyMs, 0.95);
        state.counters["query_p95_ms"] = percentile(tally.queryLatencyMs, 0.95);
        state.counters["idle_MB"] = idle;
        state.counters["half_MB"] = half;
        state.counters["peak_MB"] = peak;
    }
}
// Seconds per run: a short one, one four times as long, and (only when asked for by name) one
// sixteen times as long.
BENCHMARK(BM_ServisLoad)->Arg(15)->Arg(60)->Arg(240)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The service opens the file this process filled: the engine must let two processes share it.
    if (qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", ZUVA_FIREBIRD_ROOT);
    // The sockets, the timers and the event loop of each run need the application object, so it is
    // made before the benchmarks start.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
