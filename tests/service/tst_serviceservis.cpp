// The client against the real service program (zuva_servis) on loopback, over a fresh embedded
// centre database: every link mode, the requests, compressed replies, messages the service sends on
// its own, files, edits reaching the database, and the service going away.
#include "core/app/timebase.h"
#include "core/data/memtable.h"
#include "core/data/zuvadm.h"
#include "core/service/remoteserviceclient.h"
#include "core/service/tcpprijemdaemon.h"
#include "core/service/wiretext.h"

#include "tests/support/servisrunner.h"
#include "tests/support/testcerts.h"
#include "tests/support/testsupport.h"

#include <QBuffer>

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using zuva::app::TPrijemParam;
using zuva::data::MemTable;
using namespace zuva::service;

namespace {

// The name is registered with the service in initTestCase and used by settings() for the client,
// so both ends take it from here.
const QString kUser = QStringLiteral("zuvatest");
// ASCII: the service hashes configured passwords from UTF-8 but checks the Windows-1250 bytes it
// receives, so only ASCII passwords match on both sides.
const QString kPassword = QStringLiteral("Lozinka-42-x");
// The pair goes to the service as its configured tokens and to the client in
// makerCredentialsAndGreeting; the login there works only while both use the same two texts.
const QString kMaker1 = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
const QString kMaker2 = QStringLiteral("89abcdef0123456789abcdef0123456789abcdef");
// One reading per hour from 1 January 2012 01:00, so the last of them falls on 7 September 00:00.
// The count keeps the full reply well above the 4096 compression threshold set for the service,
// and it covers the whole of January for xmlSeries.
constexpr int kSeriesRows = 6000;

// The numeric value of a mode also goes into the station codes that modes() inserts, 900 for Tcp
// up to 904 for Https, so the values must stay distinct.
enum class Mode { Tcp, Tls, Http, Web, Https };

} // namespace

// The tests share one running service and one database, both set up in initTestCase, and what they
// insert stays for the later ones. The order of declaration is the order of running, so a new test
// belongs before serviceGoesAway.
class TestServiceServis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void modes_data();
    void modes();
    void rejectedLogin();
    void makerCredentialsAndGreeting();
    void otherRequests();
    void forwardingAnswerArrivesAsMessage();
    void receiveFile();
    void xmlSeries();
    void editsReachDatabaseOnce();
    void serviceGoesAway(); // last: stops the service

private:
    TPrijemParam settings(Mode mode) const;
    std::unique_ptr<TTCPprijemDaemon> connected(Mode mode);
    // A connection of the test's own that reaches the database without the service. It lets a test
    // check what was really stored, independently of what the service reports.
    QSqlDatabase db() const { return QSqlDatabase::database(QStringLiteral("check")); }
    int count(const QString &sql);

    // Declared before the runner, so the folder is removed after the runner has been destroyed and
    // not from under a service that still uses it.
    QTemporaryDir m_dir;
    // True once certificates could be made. It decides both whether the service offers TLS and
    // whether the two encrypted modes are run.
    bool m_tls = false;
    zuva::testsupport::ServisRunner m_servis;
};

// Prepares, in this order, the certificates, the database with its rows, the file to be fetched
// and finally the service. The service comes last because it is configured with the things made
// before it. The helpers return an empty text for success and an explanation otherwise.
void TestServiceServis::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Without openssl the TLS modes are skipped (under CI they fail).
    const QString noCertificates = zuva::testsupport::missingTool("openssl").isEmpty()
                                       ? zuva::testsupport::makeTestCertificates(m_dir.path())
                                       : zuva::testsupport::missingTool("openssl");
    m_tls = noCertificates.isEmpty();
    if (!m_tls && zuva::testsupport::underCi())
        QFAIL(qPrintable(noCertificates));

    const QString fdb = m_dir.filePath(QStringLiteral("zuva.fdb"));
    QCOMPARE(zuva::testsupport::createSchemaDatabase(fdb), QString());
    QSqlDatabase check = zuva::testsupport::openEmbedded(fdb, QStringLiteral("check"));
    QVERIFY2(check.isOpen(), qPrintable(check.lastError().text()));
    // The rows go in as a single transaction and are committed before the service starts, so the
    // service finds the complete series. It also spares a separate commit for each of the 6000
    // readings.
    QVERIFY(check.transaction());
    QSqlQuery q(check);
    QVERIFY(q.exec(QStringLiteral("insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\") "
                                  "values (150, 'S150', 'Drava', 'Drava - Botovo')")));
    // Marks station 150 as connected. otherRequests later looks for 150 among the active stations,
    // and forwardingAnswerArrivesAsMessage sends its command to the same station.
    QVERIFY(q.exec(QStringLiteral("insert into PRIKLJUCENE_STANICE (SIFRA, PRIJAVLJENA, PRIKLJUCENA) "
                                  "values (150, '2012-01-01 00:00:00', 'D')")));
    QVERIFY(q.prepare(QStringLiteral("insert into PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", "
                                     "\"korekcija\", \"pravi_podatak\", \"redovan\") values (150, ?, 1, ?, 0, ?, 'D')")));
    const QDateTime start(QDate(2012, 1, 1), QTime(1, 0), Qt::UTC);
    // The values repeat every 50 rows, so a row's value follows from its number: row 77 holds 100
    // + 27 = 127, which modes() checks. With a correction of 0, the raw and the corrected value
    // are the same.
    for (int i = 0; i < kSeriesRows; ++i) {
        q.bindValue(0, start.addSecs(3600LL * i));
        q.bindValue(1, double(100 + i % 50));
        q.bindValue(2, double(100 + i % 50));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QVERIFY(check.commit());

    QDir(m_dir.path()).mkdir(QStringLiteral("Datoteke"));
    // The file is written without text mode, so its CRLF endings and its bytes above 127 reach the
    // disk as given. receiveFile compares byte by byte and would show any recoding or change of
    // line ends.
    QFile file(m_dir.filePath(QStringLiteral("Datoteke/izvjesce.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 3000; ++i)
        file.write("Redak izvjesca " + QByteArray::number(i) + " \xE8\xE6\x9E\r\n");
    file.close();

    zuva::testsupport::ServisSettings servis;
    servis.database = QStringLiteral("zuva.fdb");
    servis.users = {{kUser, kPassword}};
    servis.http = true;
    servis.tls = m_tls;
    servis.certificate = QStringLiteral("good.crt");
    servis.key = QStringLiteral("good.key");
    servis.makerToken1 = kMaker1;
    servis.makerToken2 = kMaker2;
    // The threshold of 4096 lets modes() see both a compressed and a plain reply. The 300 ms for
    // the station's answer leave time for the direct reply to arrive first, far within the 5
    // seconds for which the forwarding test waits.
    servis.extra = {QStringLiteral("datoteke=Datoteke"), QStringLiteral("kompresija_od=4096"),
                    QStringLiteral("odgovor_stanice_ms=300")};
    const QString started = m_servis.start(m_dir.path(), servis);
    QVERIFY2(started.isEmpty(), qPrintable(started));
}

// After a full run the service has already been stopped by serviceGoesAway. The call here covers a
// run in which that test was not selected or did not get so far.
void TestServiceServis::cleanupTestCase()
{
    m_servis.stop();
    QSqlDatabase::database(QStringLiteral("check")).close();
}

TPrijemParam TestServiceServis::settings(Mode mode) const
{
    TPrijemParam p;
    p.serviceHost = QStringLiteral("127.0.0.1");
    p.userName = kUser;
    p.userPassword = kPassword;
    p.timeoutMs = 20000;
    // With the local database and the SQL server both off, the service is the one way left to the
    // data. editsReachDatabaseOnce depends on it when it expects ServiceConnected as the sole
    // flag.
    p.localDatabase = false;
    p.sqlServer = false;
    p.programFolder = m_dir.path() + QStringLiteral("/klijent/");
    p.serviceCaCertificate = m_dir.filePath(QStringLiteral("ca.crt"));
    // Two switches, ssl and http, give the four basic modes; web is HTTP with a different
    // packaging. It therefore sets http as well and uses the HTTP port, the last branch of the
    // choice below.
    p.ssl = mode == Mode::Tls || mode == Mode::Https;
    p.http = mode == Mode::Http || mode == Mode::Web || mode == Mode::Https;
    p.web = mode == Mode::Web;
    const quint16 port = mode == Mode::Tcp   ? m_servis.tcpPort()
                         : mode == Mode::Tls   ? m_servis.tcpsPort()
                         : mode == Mode::Https ? m_servis.httpsPort()
                                               : m_servis.httpPort();
    p.servicePort = QString::number(port);
    return p;
}

std::unique_ptr<TTCPprijemDaemon> TestServiceServis::connected(Mode mode)
{
    const TPrijemParam s = settings(mode);
    auto d = std::make_unique<TTCPprijemDaemon>(s);
    d->start();
    (void)QTest::qWaitFor([&] { return d->loopRuns(); }, 5000); // a loop that never runs fails the next call
    // A failed link gives a warning and the daemon is returned all the same. Qt Test's checks
    // leave a function with a plain return, so they can't be used in one that returns a value; the
    // callers check isConnected themselves.
    if (!d->OpenLink(s.serviceHost, s.servicePort, s.http))
        qWarning("OpenLink: %s", qPrintable(d->lastStatus()));
    return d;
}

// Returns -1 when the query fails or gives no row. No expected count is negative, so a broken
// query can't pass for a count of 0.
int TestServiceServis::count(const QString &sql)
{
    QSqlQuery q(db());
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

void TestServiceServis::modes_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("tcp") << Mode::Tcp;
    QTest::newRow("http") << Mode::Http;
    QTest::newRow("http web") << Mode::Web;
    QTest::newRow("tls") << Mode::Tls;
    QTest::newRow("https") << Mode::Https;
}

void TestServiceServis::modes()
{
    QFETCH(Mode, mode);
    if (!m_tls && (mode == Mode::Tls || mode == Mode::Https))
        ZUVA_SKIP_OR_FAIL(QStringLiteral("no test certificates (openssl missing)"));
    auto d = connected(mode);
    QVERIFY2(d->isConnected(), qPrintable(d->lastStatus()));

    const auto serverTime = d->ServerTime();
    QVERIFY2(serverTime.has_value(), qPrintable(d->lastStatus()));
    // Two days, or 172800 seconds, of tolerance: the test asks for a plausible time from the
    // service, not for agreement of clocks or time zones.
    QVERIFY(qAbs(serverTime->secsTo(zuva::app::localNow())) < 2 * 86400);

    // A reply far above the service's compression threshold comes compressed.
    MemTable t;
    QCOMPARE(d->TableQuery(t, QStringLiteral("select * from PODACI where \"kod_stanice\" = 150 order by \"termin\"")).text(),
             QStringLiteral("OK."));
    QVERIFY2(d->lastStatus().startsWith(QStringLiteral("Dekompresija: ")), qPrintable(d->lastStatus()));
    QCOMPARE(t.rowCount(), kSeriesRows);
    // Columns are looked up by name because the query selects all of them, and their order then
    // depends on the schema.
    const int termin = t.fieldIndex(u"termin");
    const int podatak = t.fieldIndex(u"pravi_podatak");
    QVERIFY(termin >= 0 && podatak >= 0);
    QCOMPARE(t.dateTime(0, termin), QDateTime(QDate(2012, 1, 1), QTime(1, 0), Qt::UTC));
    QCOMPARE(t.dateTime(kSeriesRows - 1, termin), QDateTime(QDate(2012, 1, 1), QTime(1, 0), Qt::UTC).addSecs(3600LL * (kSeriesRows - 1)));
    QCOMPARE(t.real(77, podatak), 100.0 + 77 % 50);

    // A short reply comes plain; texts keep their Windows-1250 letters both ways.
    const int code = 900 + int(mode);
    const QString name = QStringLiteral("Čšž%1").arg(code);
    QCOMPARE(d->ExecStatement(QStringLiteral("insert into STANICE (\"qtmm_sifra\", \"ime\") values (%1, '%2')").arg(code).arg(name)).text(),
             QStringLiteral("OK."));
    // The status tells how the reply travelled. A compressed one would leave the Dekompresija text
    // here, as it did above, so OK. shows that the short reply came plain.
    QCOMPARE(d->lastStatus(), QStringLiteral("OK."));
    QCOMPARE(count(QStringLiteral("select count(*) from STANICE where \"qtmm_sifra\" = %1").arg(code)), 1);
    MemTable s;
    QCOMPARE(d->TableQuery(s, QStringLiteral("select \"ime\" from STANICE where \"qtmm_sifra\" = %1").arg(code)).text(), QStringLiteral("OK."));
    QCOMPARE(s.rowCount(), 1);
    QCOMPARE(s.text(0, 0), name);

    // The database's refusals come back as texts, and the table stays closed.
    const QString refused = d->ExecStatement(QStringLiteral("insert into STANICE (\"qtmm_sifra\") values (%1)").arg(code)).text();
    // The code was inserted a moment ago, so this second insert has to be refused. The question
    // mark is excluded because ExecStatement gives it when no reply came, and here the database's
    // own explanation is required.
    QVERIFY2(refused != QStringLiteral("OK.") && !refused.isEmpty() && refused != QStringLiteral("?"), qPrintable(refused));
    // Reuses the table that still holds the answer of the earlier query. A failed query has to
    // close it, or the old row could be taken for the new result.
    const QString bad = d->TableQuery(s, QStringLiteral("select * from NEMA_TAKVE")).text();
    QVERIFY2(bad.startsWith(QStringLiteral("GRESKA: ")), qPrintable(bad));
    QVERIFY(!s.isOpen());
    QVERIFY(d->isConnected());
}

// Builds its daemons directly because connected() logs in with the right password. Over TCP the
// refusal ends the link attempt; over HTTP OpenLink succeeds and the refusal arrives with the
// first query.
void TestServiceServis::rejectedLogin()
{
    TPrijemParam s = settings(Mode::Tcp);
    s.userPassword = QStringLiteral("kriva");
    TTCPprijemDaemon d(s);
    d.start();
    QTRY_VERIFY(d.loopRuns());
    QVERIFY(!d.OpenLink(s.serviceHost, s.servicePort, false));
    QVERIFY(!d.isConnected());
    QVERIFY2(d.lastStatus().startsWith(QStringLiteral("_connectERR")), qPrintable(d.lastStatus()));
    MemTable t;
    QCOMPARE(d.TableQuery(t, QStringLiteral("select * from STANICE")).text(), QStringLiteral("GRESKA: nema odgovora."));

    // Over HTTP the credentials go with each request: the refusal is the reply.
    TPrijemParam h = settings(Mode::Http);
    h.userPassword = QStringLiteral("kriva");
    TTCPprijemDaemon dh(h);
    dh.start();
    QTRY_VERIFY(dh.loopRuns());
    QVERIFY(dh.OpenLink(h.serviceHost, h.servicePort, true));
    const QString result = dh.TableQuery(t, QStringLiteral("select * from STANICE")).text();
    // The prefix takes 8 characters, so a longer text means that the service gave a reason after
    // it.
    QVERIFY2(result.startsWith(QStringLiteral("GRESKA: ")) && result.size() > 8, qPrintable(result));
}

void TestServiceServis::makerCredentialsAndGreeting()
{
    TPrijemParam s = settings(Mode::Tcp);
    // The ordinary user does not exist, so the login can succeed through the two tokens alone.
    s.userName = QStringLiteral("nepostojeci");
    s.makerCredentials = true;
    s.makerServiceUser = kMaker1;
    s.makerServicePassword = kMaker2;
    s.ssl = true;
    s.noSsl = true; // plain TCP with the "AT" greeting first
    TTCPprijemDaemon d(s);
    d.start();
    QTRY_VERIFY(d.loopRuns());
    QVERIFY2(d.OpenLink(s.serviceHost, s.servicePort, false), qPrintable(d.lastStatus()));
    QVERIFY(d.ServerInfo().has_value());
}

void TestServiceServis::otherRequests()
{
    auto d = connected(Mode::Tcp);
    QVERIFY(d->isConnected());
    const auto gprs = d->ActiveGprsStations();
    QVERIFY(gprs.has_value());
    QVERIFY2(gprs->contains(QStringLiteral("150")), qPrintable(*gprs));
    const auto info = d->ServerInfo();
    QVERIFY(info.has_value() && !info->isEmpty());
    QVERIFY(!info->contains(QStringLiteral("masterkey")));
    const auto path = d->ServerProgramPath();
    QVERIFY(path.has_value());
    QVERIFY2(path->contains(QStringLiteral("[/]")), qPrintable(*path));
    const auto listing = d->RunServerProcess(QStringLiteral("ls ./Datoteke/*.*"));
    QVERIFY(listing.has_value());
    QVERIFY2(listing->contains(QStringLiteral("izvjesce.txt")), qPrintable(*listing));
    // The service answers even a command it won't run, so a value is expected here; the proof that
    // nothing was deleted is the file, which must still be in its place.
    const auto refused = d->RunServerProcess(QStringLiteral("rm -rf ./Datoteke"));
    QVERIFY(refused.has_value());
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("Datoteke/izvjesce.txt"))));
    const auto unknown = d->TextRequest(QStringLiteral("##NepoznatiZahtjev**"));
    QCOMPARE(unknown, QStringLiteral("GRESKA: nepoznat zahtjev."));
}

void TestServiceServis::forwardingAnswerArrivesAsMessage()
{
    auto d = connected(Mode::Tcp);
    QVERIFY(d->isConnected());
    QSignalSpy arrived(d.get(), &TTCPprijemDaemon::messageArrived);
    // Two answers belong to this call. The direct one returns here and names the station; the
    // station's own comes afterwards as a message without a request.
    const auto reply = d->ForwardToStation(150, QStringLiteral("T1"), QStringLiteral("#P1"));
    QVERIFY(reply.has_value());
    QVERIFY2(reply->contains(QStringLiteral("150")), qPrintable(*reply));
    // The station's (simulated) answer comes later on its own, while the link is idle.
    QTRY_VERIFY_WITH_TIMEOUT(d->status().hasNewMessages(), 5000);
    const QStringList lines = d->status().takeMessages();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("==== ")));
    QVERIFY(!lines[1].isEmpty());
    QVERIFY(arrived.size() >= 1);
    // And the link is still in step.
    QVERIFY(d->ServerTime().has_value());
}

void TestServiceServis::receiveFile()
{
    auto d = connected(Mode::Tcp);
    QVERIFY(d->isConnected());
    QFile original(m_dir.filePath(QStringLiteral("Datoteke/izvjesce.txt")));
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray expected = original.readAll();
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    // The spaces around the name are deliberate: the request must still find the file, so they
    // have to be trimmed on the way.
    const QString status = d->ReceiveFile(QStringLiteral("  izvjesce.txt "), &target);
    QVERIFY2(status.startsWith(QStringLiteral("Datoteka primljena.\r\nPreneseno: %1 od %1\r\n").arg(expected.size())),
             qPrintable(status));
    QCOMPARE(target.data(), expected);
    QCOMPARE(d->lastStatus(), status);
    QCOMPARE(d->status().transferPercentText(), QStringLiteral("Preneseno: 100%"));
    QVERIFY(d->status().transferSpeedText().startsWith(QStringLiteral("Brzina: ")));

    // With progress: only growing, ending at the size the service announced.
    QList<qint64> seen;
    // The first report may come before the size is known, as 0 of -1. Any other report with a
    // wrong size returns false, which cancels the transfer and makes the check of receipt.ok fail.
    const auto receipt = d->ReceiveFileBytes(QStringLiteral("izvjesce.txt"), [&seen, &expected](qint64 received, qint64 size) {
        if (size != expected.size())
            return received == 0 && size == -1; // before the announcement
        seen.append(received);
        return true;
    });
    QVERIFY2(receipt.ok, qPrintable(receipt.status));
    QCOMPARE(receipt.bytes, expected);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), qint64(expected.size()));
    QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));

    QBuffer other;
    other.open(QIODevice::WriteOnly);
    // The database lies one folder above the shared one. The service must refuse to leave its
    // folder, nothing may be written to the target, and the link has to stay usable for the
    // request after it.
    const QString refused = d->ReceiveFile(QStringLiteral("../zuva.fdb"), &other);
    QVERIFY2(refused.startsWith(QStringLiteral("Greska: ")), qPrintable(refused));
    QVERIFY(other.data().isEmpty());
    QVERIFY(d->ServerTime().has_value());
}

void TestServiceServis::xmlSeries()
{
    auto d = connected(Mode::Tcp);
    QVERIFY(d->isConnected());
    // The period is given with its last day included. The query behind it uses the following day
    // as an open upper bound, so all hours of 31 January are counted: 31 times 24 is 744, less the
    // missing hour 00:00 of 1 January, gives 743.
    QCOMPARE(d->FetchXmlSeries(150, 1, false, QDate(2012, 1, 1), QDate(2012, 1, 31)).text(), QStringLiteral("OK."));
    QFile xml(m_dir.path() + QStringLiteral("/klijent/Datoteke/P1_150.xml"));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    const QByteArray text = xml.readAll();
    QVERIFY(text.startsWith("<?xml"));
    QVERIFY(text.contains("<root"));
    QVERIFY(text.contains("\r\n"));
    QVERIFY(!text.contains("\n\n"));
    // January's hours from 1 January 01:00 up to 31 January 23:00 (the bound is 2012/2/1).
    QVERIFY2(text.contains("Br_zapisa=\"743\""), text.left(300).constData());
    QVERIFY(text.contains("&lt; '2012/2/1'"));
}

void TestServiceServis::editsReachDatabaseOnce()
{
    using zuva::data::TZUVA_DM;
    // The two curves are stored directly, not through the service, so the module under test starts
    // from rows it did not write. Their ka values, 1.5 and 2.5, identify them later.
    QSqlQuery seed(db());
    QVERIFY(seed.exec(QStringLiteral("insert into KRIVULJE (\"stanica\", \"tip\", \"pocetak\", \"kraj\", \"h1\", \"h2\", \"ka\") "
                                     "values (150, 1, '2012-01-01 00:00:00', '2012-12-31 23:59:59', 0, 100, 1.5)")));
    QVERIFY(seed.exec(QStringLiteral("insert into KRIVULJE (\"stanica\", \"tip\", \"pocetak\", \"kraj\", \"h1\", \"h2\", \"ka\") "
                                     "values (150, 1, '2013-01-01 00:00:00', '2013-12-31 23:59:59', 0, 100, 2.5)")));

    TZUVA_DM dm(settings(Mode::Tcp), remoteServiceFactory());
    QVERIFY2(dm.Connect(), qPrintable(dm.connectionErrors()));
    QCOMPARE(dm.connectionFlags(), int(TZUVA_DM::ServiceConnected));
    QStringList sent;
    connect(&dm, &TZUVA_DM::statementExecuted, &dm,
            [&sent](const QString &statement, const QString &result) { sent.append(result + u' ' + statement); });
    dm.setEditEventsGuard(false);
    // Row numbers are used for the edits below, so the order matters: sorted by start, row 0 is
    // the curve of 2012 and row 1 that of 2013.
    QString error;
    QVERIFY2(dm.OpenQuery(dm.kriv, QStringLiteral("select * from KRIVULJE where \"stanica\" = 150 order by \"pocetak\""), &error),
             qPrintable(error));
    MemTable &t = dm.kriv.table();
    QCOMPARE(t.rowCount(), 2);
    const int ka = t.fieldIndex(u"ka");

    // Change, add, delete: each post sends exactly its statement, in that order.
    QVERIFY(t.setValue(0, ka, 1.75));
    dm.kriv.post(0);
    // The values stand in the order of the table's columns, ending with ka. insertRow returns the
    // row's number, which post needs in order to send this row and no other.
    const int added = t.insertRow({150, 1, QDateTime(QDate(2014, 1, 1), QTime(0, 0), Qt::UTC),
                                   QDateTime(QDate(2014, 12, 31), QTime(23, 59, 59), Qt::UTC), 0.0, 120.0, 3.25});
    dm.kriv.post(added);
    // The deleted row is posted under the number it had before, so the number must still lead to
    // the deletion that waits to be sent.
    t.deleteRow(1);
    dm.kriv.post(1);

    QCOMPARE(sent.size(), 3);
    QVERIFY2(sent[0].startsWith(QStringLiteral("OK. UPDATE")) || sent[0].startsWith(QStringLiteral("OK. update")), qPrintable(sent[0]));
    QVERIFY2(sent[1].startsWith(QStringLiteral("OK. INSERT")) || sent[1].startsWith(QStringLiteral("OK. insert")), qPrintable(sent[1]));
    QVERIFY2(sent[2].startsWith(QStringLiteral("OK. DELETE")) || sent[2].startsWith(QStringLiteral("OK. delete")), qPrintable(sent[2]));
    // Two curves, plus one added, less one deleted, leave two. The ka values used here have exact
    // binary forms, so comparing them for equality in SQL is reliable.
    QCOMPARE(count(QStringLiteral("select count(*) from KRIVULJE where \"stanica\" = 150")), 2);
    QCOMPARE(count(QStringLiteral("select count(*) from KRIVULJE where \"stanica\" = 150 and \"ka\" = 1.75")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from KRIVULJE where \"stanica\" = 150 and \"ka\" = 3.25")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from KRIVULJE where \"stanica\" = 150 and \"ka\" = 2.5")), 0);
    QVERIFY(!t.hasChanges());
    dm.Disconnect();
}

// Nothing starts the service again, so a test placed after this one would find no service. The
// link was idle when the service stopped, and state -2 marks it as lost.
void TestServiceServis::serviceGoesAway()
{
    auto d = connected(Mode::Tcp);
    QVERIFY(d->isConnected());
    QVERIFY(m_servis.stop() != -1);
    // The link notices on its own, while idle: the shell's clock then starts reconnecting.
    QTRY_VERIFY_WITH_TIMEOUT(!d->isConnected(), 5000);
    QCOMPARE(d->state(), -2);
    QCOMPARE(d->ExecStatement(QStringLiteral("delete from STANICE")).text(), QStringLiteral("?"));
    QCOMPARE(d->lastStatus(), QStringLiteral("Veza na server nije uspostavljena."));
    // Nothing listens any more: a new connect is refused.
    TPrijemParam s = settings(Mode::Tcp);
    TTCPprijemDaemon again(s);
    again.start();
    QTRY_VERIFY(again.loopRuns());
    QVERIFY(!again.OpenLink(s.serviceHost, s.servicePort, false));
}

QTEST_GUILESS_MAIN(TestServiceServis)
#include "tst_serviceservis.moc"
