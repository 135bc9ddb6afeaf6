// The real zuva_servis on loopback against a fresh embedded database, spoken to byte by byte.

#include "passwordhash.h"
#include "rawlink.h"

#include "core/data/memtable.h"
#include "core/data/sqlload.h"
#include "core/files/svexport.h"
#include "core/service/compression.h"
#include "core/service/framing.h"
#include "core/service/tablestream.h"
#include "core/service/wiretext.h"

#include "tests/support/servisrunner.h"
#include "tests/support/testcerts.h"
#include "tests/support/testsupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QByteArray kUser = "zuvakorisnik";
const QByteArray kPassword = "bramblewick";
// Given to the service as the maker pair, and sent by the handshake cases in place of name and
// password. The two differ, so that sending one of them twice can be told from the right pair.
const QByteArray kMaker1 = "0123456789abcdef0123456789abcdef01234567";
const QByteArray kMaker2 = "fedcba9876543210fedcba9876543210fedcba98";
// Goes to the service as kompresija_od. The PODACI queries must give more than this, while short
// replies such as the server time or the two users must stay below it, or the tests of the
// compressed flag fail.
constexpr int kThreshold = 2000;
// Goes to the service as max_zahtjev. The ordinary requests have to stay below it, even the
// listing with its pattern of 5000 characters; the oversized ones go above it on purpose.
constexpr int kMaxRequest = 100000;
// Must stay above the 1 s for which idleConnectionClosed expects a silent link to live; a larger
// value makes that test wait longer.
constexpr int kIdleSec = 4;

// A status of 0 with "no reply" means that nothing came in time. A refusal such as 403 fills error
// as well, since Qt reports HTTP 4xx as an error, so tests of refusals look at status and body
// instead.
struct HttpResult
{
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    QString error;
};
} // namespace

// One service process and one database serve nearly the whole run: initTestCase fills the tables
// and starts the service, and the slots then run in the order they are declared. Rows written by
// one slot are seen by the later ones, and some slots count rows exactly, so a new test or another
// order can change their results. Tests talk to the service through RawLink or http(), and look
// behind it through the "check" connection.
class TestCentreService : public QObject
{
    Q_OBJECT

private:
    // Declared before m_servis: members are destroyed in reverse order, so the folder is removed
    // after the runner is gone.
    QTemporaryDir m_tmp;
    QString m_fdb;
    zuva::testsupport::ServisRunner m_servis;
    // Read from the runner once the service is up. The two TLS ports may be used only while
    // m_noTls is empty.
    int m_tcp = 0, m_tcps = 0, m_http = 0, m_https = 0;
    QString m_noTls; // why the TLS listeners are off (empty: they are on)
    // The test CA, handed to RawLink and http() as what they trust; it stays empty when the TLS
    // listeners are off.
    QList<QSslCertificate> m_ca;
    QByteArray m_big;
    QNetworkAccessManager *m_nam = nullptr;

    // Gives a handle on the connection that initTestCase opened under this name, not a new
    // connection, so a transaction begun through one handle holds for the others too.
    QSqlDatabase check() { return QSqlDatabase::database(QStringLiteral("check")); }

    // Logs the statement with the engine's message and returns false on failure, so that a caller
    // can wrap the call in QVERIFY and still find the reason in the output.
    bool exec(const QString &sql)
    {
        QSqlQuery q(check());
        if (!q.exec(sql)) {
            qWarning() << sql << q.lastError().text();
            return false;
        }
        return true;
    }

    // Gives an invalid QVariant when the query fails or has no row; toInt() makes 0 of that and
    // toString() an empty text.
    QVariant scalar(const QString &sql)
    {
        // A new transaction each time, so rows the service committed meanwhile are seen.
        QSqlDatabase db = check();
        db.transaction();
        QSqlQuery q(db);
        QVariant v;
        if (q.exec(sql) && q.next())
            v = q.value(0);
        // The result is closed before the commit, so that no statement is still open on the
        // transaction being ended.
        q.finish();
        db.commit();
        return v;
    }

    // A new link logged in on port, or null when the service turned it away.
    std::unique_ptr<RawLink> loggedIn(int port)
    {
        auto link = std::make_unique<RawLink>();
        // The login is not tried on a link that did not connect. Both failures give null without
        // failing the test, which lets connectionLimitAndStop call this again until there is room.
        if (!link->connectTo(port) || !link->login(kUser, kPassword))
            return {};
        return link;
    }

    // Port 0 stands for the plain TCP port of the main service; connectionLimitAndStop passes the
    // port of its second one. Unlike loggedIn, a refusal here fails the test.
    void login(RawLink &link, int port = 0)
    {
        QVERIFY(link.connectTo(port ? port : m_tcp));
        QVERIFY(link.login(kUser, kPassword));
    }

    // Sends one request in either of the two forms the service knows. The web form is a GET with a
    // Base64 body and a reply without block length; the other is a CONNECT with the bare request
    // and a reply that starts with its length. The reply must be given to unwrap with the same web
    // flag.
    HttpResult http(bool tls, bool web, const QByteArray &keyword, const QByteArray &request,
                    const QByteArray &credentials, bool compress = true)
    {
        QNetworkRequest req(QUrl(QStringLiteral("%1://localhost:%2/%3")
                                     .arg(tls ? QStringLiteral("https") : QStringLiteral("http"))
                                     .arg(tls ? m_https : m_http)
                                     .arg(web ? QStringLiteral("httpkmd.html") : QString())));
        // Tests that name a keyword pass the start of the request itself, such as ##SQLexec?**; an
        // empty one is sent as the general word.
        req.setRawHeader("X-kiroServer", keyword.isEmpty() ? QByteArray("zahtjev") : keyword);
        req.setRawHeader("X-kiro_base64", web ? "on" : "off");
        req.setRawHeader("X-kiro_block", web ? "off" : "on");
        req.setRawHeader("X-kiro_compress", compress ? "on" : "off");
        // Name and password go with the request itself, as there is no login step before it.
        req.setRawHeader("X-kiro_korisnik", credentials);
        if (tls) {
            QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
            // Replaces the default list of authorities, so the handshake succeeds only with a
            // certificate that leads back to the test CA.
            conf.setCaCertificates(m_ca);
            req.setSslConfiguration(conf);
        }
        // sendCustomRequest takes the verb as text, which allows CONNECT, and lets a GET carry a
        // body.
        QNetworkReply *reply = m_nam->sendCustomRequest(req, web ? "GET" : "CONNECT",
                                                        web ? request.toBase64() : request);
        // The spy is in place before the event loop turns, so the signal cannot be missed; wait()
        // then runs the loop in which the manager does its work.
        QSignalSpy done(reply, &QNetworkReply::finished);
        HttpResult r;
        if (!done.wait(15000)) {
            r.error = QStringLiteral("no reply");
            reply->abort();
        } else {
            // Status, body and headers are taken before the error is looked at, because a refusal
            // brings its reason in the body.
            r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            r.body = reply->readAll();
            r.headers = reply->rawHeaderPairs();
            if (reply->error() != QNetworkReply::NoError)
                r.error = reply->errorString();
        }
        // By now the result holds what the tests need, so the reply can go once the event loop
        // gets to it.
        reply->deleteLater();
        return r;
    }

    // The reply text of an HTTP body: Base64 undone, block length checked and dropped, inflated.
    static QByteArray unwrap(const HttpResult &r, bool web, bool *compressed = nullptr)
    {
        QByteArray body = r.body;
        if (web) {
            // Strict decoding: by default Qt skips characters that are not Base64, and a reply
            // sent as plain text would come out as rubbish instead of being reported. The texts in
            // angle brackets match none of the replies the tests expect.
            const auto d = QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
            if (!d)
                return "<not base64>";
            body = *d;
        } else {
            // The prefix counts the bytes after itself: a body of 35 bytes must announce 31. A
            // longer or shorter announcement is an error, so a cut reply is noticed.
            if (body.size() < 4 || zuva::service::blockLengthOf(body) != quint32(body.size() - 4))
                return "<bad block length>";
            body.remove(0, 4);
        }
        // Reached only when the framing was right; after a framing error the caller's flag keeps
        // its old value.
        if (compressed)
            *compressed = body.startsWith("_compress:");
        if (body.startsWith("_compress:")) {
            // The mark _compress: is 10 characters long, and the zlib data follow it directly.
            const auto inflated = zuva::service::inflateZlib(QByteArrayView(body).sliced(10));
            return inflated ? *inflated : QByteArray("<inflate failed>");
        }
        return body;
    }

    // The file is opened without the Text flag, so line ends and binary content reach the disk
    // unchanged, and it is closed on return, before the service looks at it.
    void writeFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
    }

private slots:
    // The order matters: the tables are filled and the certificates made before the service
    // starts, and its ports are known only afterwards. When a check fails here, QTest runs none of
    // the tests.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QVERIFY2(!zuva::testsupport::firebirdRoot().isEmpty(), "FIREBIRD root with ServerMode = Classic");
        m_fdb = m_tmp.filePath(QStringLiteral("zuva.fdb"));
        QCOMPARE(zuva::testsupport::createSchemaDatabase(m_fdb), QString());
        // The connection stays registered under its name after this handle goes out of scope, and
        // check() finds it there.
        QSqlDatabase db = zuva::testsupport::openEmbedded(m_fdb, QStringLiteral("check"));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));

        // Station 150 is entered before 12 and also signed in earlier, and 203 carries 'N'. The
        // expected list [12][150] therefore shows that the service sorts by number and leaves 203
        // out.
        QVERIFY(exec(QStringLiteral("INSERT INTO PRIKLJUCENE_STANICE (SIFRA, PRIJAVLJENA, PRIKLJUCENA) "
                                    "VALUES (150, '2024-05-01 10:00:00', 'D')")));
        QVERIFY(exec(QStringLiteral("INSERT INTO PRIKLJUCENE_STANICE (SIFRA, PRIJAVLJENA, PRIKLJUCENA) "
                                    "VALUES (12, '2024-05-01 11:00:00', 'D')")));
        QVERIFY(exec(QStringLiteral("INSERT INTO PRIKLJUCENE_STANICE (SIFRA, PRIJAVLJENA, PRIKLJUCENA) "
                                    "VALUES (203, '2024-05-01 09:00:00', 'N')")));
        // The name has letters that differ between UTF-8 and Windows-1250, which tableQuery checks
        // byte by byte; the UPDATE requests use this row as well.
        QVERIFY(exec(QStringLiteral("INSERT INTO KORISNICI (\"kod\", \"naziv\", \"sifra\") "
                                    "VALUES (5, 'Šime Đurić', 'x')")));
        QVERIFY(exec(QStringLiteral("INSERT INTO STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", "
                                    "\"br_kanala\", \"br_dec1\", \"aktivna\") "
                                    "VALUES (150, 'S150', 'Čazma', 'Čazma - most', 1, 0, 'D')")));
        // The name must equal kUser, because accessRecorded looks for code 6 in the records of the
        // logins made with it.
        QVERIFY(exec(QStringLiteral("INSERT INTO KORISNICI (\"kod\", \"naziv\", \"sifra\") "
                                    "VALUES (6, 'zuvakorisnik', 'x')")));
        {
            // One transaction spares a commit for each of the 3000 rows, and the commit at the end
            // makes them visible to the service's own connection.
            QVERIFY(db.transaction());
            QSqlQuery q(db);
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", "
                                             "\"korekcija\", \"redovan\") VALUES (150, ?, 1, ?, 0, 'D')")));
            // Hourly rows from 1 January 01:00 to 5 May 00:00, so they cross the change to summer
            // time; counting in UTC keeps the steps at one hour.
            const QDateTime t0(QDate(2024, 1, 1), QTime(1, 0), Qt::UTC);
            for (int i = 0; i < 3000; ++i) {
                q.addBindValue(t0.addSecs(3600 * i));
                // Values run from 100 to 156 and start again after 57 rows. The last row has i =
                // 2999, and 2999 % 57 is 35, so it holds 135, which compressedAboveThreshold works
                // out the same way.
                q.addBindValue(100 + i % 57);
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
            QVERIFY(db.commit());
        }

        // The name has to agree with the datoteke= setting further down.
        const QString folder = m_tmp.filePath(QStringLiteral("Datoteke"));
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + QStringLiteral("/a.txt"), "prva datoteka\r\n");
        // The extra 17 bytes make 3145745, an odd number, so the file does not divide evenly into
        // buffers of 2, 4 or 8 KiB and ends with a partial piece.
        m_big.resize(3 * 1024 * 1024 + 17); // more than the service sends in one go
        // Random bytes can include line ends and NULs, so the transfer has to go by the announced
        // length and not by the content.
        for (qsizetype i = 0; i < m_big.size(); ++i)
            m_big[i] = char(QRandomGenerator::global()->bounded(256));
        writeFile(folder + QStringLiteral("/big.bin"), m_big);
        writeFile(m_tmp.filePath(QStringLiteral("secret.txt")), "tajno");
        // A link that lies inside the folder but leads to a file beside it. The listing must leave
        // it out and fileServed must be refused it.
        QVERIFY(QFile::link(m_tmp.filePath(QStringLiteral("secret.txt")), folder + QStringLiteral("/out.txt")));

        // Without openssl the TLS listeners stay off and their tests are skipped (under CI they fail).
        m_noTls = zuva::testsupport::missingTool("openssl");
        // m_noTls holds the reason why TLS is off: a missing tool, or else what went wrong with
        // the certificates. It stays empty when both steps succeed, and the TLS tests hand it to
        // ZUVA_SKIP_OR_FAIL.
        if (m_noTls.isEmpty())
            m_noTls = zuva::testsupport::makeTestCertificates(m_tmp.path());
        if (m_noTls.isEmpty())
            m_ca = QSslCertificate::fromPath(m_tmp.filePath(QStringLiteral("ca.crt")));
        zuva::testsupport::ServisSettings servis;
        servis.database = QStringLiteral("zuva.fdb");
        servis.users = {{QString::fromLatin1(kUser), QString::fromLatin1(kPassword)}};
        servis.http = true;
        servis.tls = m_noTls.isEmpty();
        servis.certificate = QStringLiteral("good.crt");
        servis.key = QStringLiteral("good.key");
        servis.makerToken1 = QString::fromLatin1(kMaker1);
        servis.makerToken2 = QString::fromLatin1(kMaker2);
        // Short times keep the run quick, but they belong to limits in the tests: the station's
        // answer after 300 ms to the 5 s wait in forwardRecordedAndAnswered, and the login time of
        // 3 s to the 5 s bound in tlsHandshakeHasDeadline.
        servis.extra = {QStringLiteral("datoteke=Datoteke"), QStringLiteral("kompresija_od=%1").arg(kThreshold),
                        QStringLiteral("neaktivnost_sek=%1").arg(kIdleSec),
                        QStringLiteral("max_zahtjev=%1").arg(kMaxRequest), QStringLiteral("max_veza=32"),
                        QStringLiteral("odgovor_stanice_ms=300"), QStringLiteral("evidencija=1"),
                        QStringLiteral("prijava_sek=3"), QStringLiteral("odgoda_prijave_ms=200"),
                        QStringLiteral("odgoda_prijave_max_ms=1000")};
        const QString started = m_servis.start(m_tmp.path(), servis);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        m_tcp = m_servis.tcpPort();
        m_tcps = m_servis.tcpsPort();
        m_http = m_servis.httpPort();
        m_https = m_servis.httpsPort();
        // The TLS ports are left out of this check because those listeners may be off.
        QVERIFY(m_tcp && m_http);
        m_nam = new QNetworkAccessManager(this);
    }

    void cleanupTestCase()
    {
        // The service goes first, so that it no longer works on the database when the test's
        // connection is closed and the folder removed.
        m_servis.stop();
        {
            // The false keeps Qt from opening the connection if it is closed. The inner block ends
            // the handle's life before removeDatabase, which otherwise warns that the connection
            // is still in use.
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("check"), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    void handshake_data()
    {
        QTest::addColumn<QByteArray>("credentials");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("user") << QByteArray(kUser + ':' + kPassword) << true;
        QTest::newRow("maker pair") << QByteArray(kMaker1 + ':' + kMaker2) << true;
        // The token is hexadecimal, so its letters count the same in either case; a password is
        // compared exactly, as the next row shows with its last letter changed to a capital.
        QTest::newRow("maker upper case first token") << QByteArray(kMaker1.toUpper() + ':' + kMaker2) << true;
        QTest::newRow("wrong password") << QByteArray(kUser + ":bramblewicK") << false;
        QTest::newRow("unknown user") << QByteArray("nitko:" + kPassword) << false;
        // Both halves must be right and in their places: this row sends the first token twice, the
        // next one the second token twice.
        QTest::newRow("maker wrong second") << QByteArray(kMaker1 + ':' + kMaker1) << false;
        QTest::newRow("password as first token") << QByteArray(kMaker2 + ':' + kMaker2) << false;
        QTest::newRow("no colon") << kUser << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    // Goes through the login by hand, line by line, because RawLink's login would hide the exact
    // answers. An accepted login has to carry a real request afterwards; a refused one must end
    // with the service closing the link.
    void handshake()
    {
        QFETCH(QByteArray, credentials);
        QFETCH(bool, accepted);
        RawLink link;
        QVERIFY(link.connectTo(m_tcp));
        // AT is answered before any login, so it shows that the service speaks on this port
        // whatever the credentials are.
        link.sendLine("AT");
        QCOMPARE(link.readLine(), QByteArray("OK"));
        link.sendLine("_connECT_:" + credentials);
        const QByteArray answer = link.readLine();
        if (accepted) {
            QCOMPARE(answer, QByteArray("_connectOK!"));
            QVERIFY(link.request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
        } else {
            QVERIFY2(answer.startsWith("_connectERR"), answer.constData());
            QVERIFY(link.waitClosed(5000));
        }
    }

    void requestBeforeLoginRefused()
    {
        RawLink link;
        QVERIFY(link.connectTo(m_tcp));
        // The request goes out as a normal block, but the refusal is read as a line, the same form
        // in which a failed login is answered.
        link.sendRequest("##VrijemeServera**");
        QVERIFY(link.readLine().startsWith("_connectERR"));
        QVERIFY(link.waitClosed(5000));
    }

    // In the patterns [\s\S]* stands for any text with line breaks, since a dot does not match a
    // line break by default; ^ and $ tie the pattern to the whole reply.
    void simpleRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("pattern"); // the whole reply must match
        QTest::newRow("server time") << QByteArray("##VrijemeServera**")
                                     << QStringLiteral("^>>VrijemeServera:\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");
        QTest::newRow("gprs stations") << QByteArray("##AktivneGPRSStanice**")
                                       << QStringLiteral("^>>AktivneGPRSStanice:\\[12\\]\\[150\\]$");
        QTest::newRow("info") << QByteArray("??Info1**") << QStringLiteral("^ZUVA servis [\\s\\S]*Otvorenih veza: \\d+[\\s\\S]*$");
        QTest::newRow("program path") << QByteArray("##PutanjaPrograma**") << QStringLiteral("^/.*zuva_servis \\[/\\]$");
        QTest::newRow("exec ok") << QByteArray("##SQLexec?**UPDATE KORISNICI SET \"admin\" = 'D' WHERE \"kod\" = 5")
                                 << QStringLiteral("^>>SQLexec:0;0;OK\\.$");
        QTest::newRow("exec error") << QByteArray("##SQLexec?**UPDATE NEMA_TABLICE SET X = 1")
                                    << QStringLiteral("^>>SQLexec:1;0;GRESKA: .*NEMA_TABLICE[\\s\\S]*$");
        // Past a NUL the engine would not see the text: such a statement is not run at all.
        QTest::newRow("exec with NUL") << QByteArray("##SQLexec?**DELETE FROM KONTROLNE_TOCKE\0 WHERE 1 = 0", 52)
                                       << QStringLiteral("^>>SQLexec:1;0;GRESKA: SQL naredba sadrži znak NUL[\\s\\S]*$");
        // The length is given because the QByteArray constructor would otherwise stop at the NUL:
        // 25 characters before it, the NUL itself and 18 after it make 44.
        QTest::newRow("query with NUL") << QByteArray("##tableSQLupit?**SELECT 1\0 FROM RDB$DATABASE", 44)
                                        << QStringLiteral("^Greška u SQL upitu: SQL naredba sadrži znak NUL[\\s\\S]*$");
        QTest::newRow("query error") << QByteArray("##tableSQLupit?**SELECT * FROM NEMA_TABLICE")
                                     << QStringLiteral("^Greška u SQL upitu: [\\s\\S]*NEMA_TABLICE[\\s\\S]*$");
        // The engine counts the place of a mistake in UTF-8 bytes; the client counts characters.
        QTest::newRow("query error after letters")
            << zuva::service::toWire(
                   QStringLiteral("##tableSQLupit?**SELECT \"kod\" FROM KORISNICI WHERE \"naziv\" = 'šđčćž' AND x = 1"))
            << QStringLiteral("^Greška u SQL upitu: [\\s\\S]*Column unknown - X - At line 1, column 57$");
        // In the second line two blanks, WHERE, the quoted name, the equals sign, the nine
        // characters of 'Čakovec' and AND put nema at character 33. In UTF-8 the Č takes two
        // bytes, so the engine's own count would be 34. The letters in the first line must not
        // shift the result.
        QTest::newRow("exec error after letters")
            << zuva::service::toWire(QStringLiteral("##SQLexec?**UPDATE KORISNICI SET \"naziv\" = 'Đurđevac'\r\n"
                                                    "  WHERE \"naziv\" = 'Čakovec' AND nema = 1"))
            << QStringLiteral("^>>SQLexec:1;0;GRESKA: [\\s\\S]*NEMA - At line 2, column 33$");
        // out.txt leads outside the folder: not shown.
        QTest::newRow("listing") << QByteArray("##PokreniProces**ls ./Datoteke/*.*")
                                 << QStringLiteral("^(?![\\s\\S]*out\\.txt)Mapa Datoteke: 2 stavki[\\s\\S]*a\\.txt[\\s\\S]*big\\.bin[\\s\\S]*$");
        // With 5000 characters the request is far below kMaxRequest, so it is the length of the
        // pattern that gets refused here.
        QTest::newRow("listing, overlong pattern")
            << QByteArray("##PokreniProces**ls ./Datoteke/" + QByteArray(5000, '?'))
            << QStringLiteral("^GRESKA: uzorak imena je predug[\\s\\S]*$");
        // The Windows form of the same command, with backslashes, must give the same kind of
        // listing.
        QTest::newRow("windows listing") << QByteArray("##PokreniProces**cmd /C dir .\\Datoteke\\*.*")
                                         << QStringLiteral("^Mapa Datoteke: [\\s\\S]*a\\.txt[\\s\\S]*$");
        QTest::newRow("process refused") << QByteArray("##PokreniProces**rm -rf ./Datoteke")
                                         << QStringLiteral("^GRESKA: servis ne pokreće programe[\\s\\S]*$");
        // The first half alone would be an accepted listing; what follows the semicolon makes the
        // whole request refused.
        QTest::newRow("process chained") << QByteArray("##PokreniProces**ls ./Datoteke/*.*;id")
                                         << QStringLiteral("^GRESKA: servis ne pokreće programe[\\s\\S]*$");
        QTest::newRow("process other folder") << QByteArray("##PokreniProces**ls /etc")
                                              << QStringLiteral("^GRESKA: servis ne pokreće programe[\\s\\S]*$");
        // The brackets of the right form, [150][Status], are missing.
        QTest::newRow("forward malformed") << QByteArray("##Proslijedi_ZUVA_stanici**150:Status")
                                           << QStringLiteral("^GRESKA: zahtjev za stanicu nije ispravan[\\s\\S]*$");
        // The arguments have the right shape, and the year 0 is what has to be refused; the next
        // row breaks the shape itself.
        QTest::newRow("sv file of year 0") << QByteArray("__SVDatoteka:150,0,1,0,A,N,N;")
                                                    << QStringLiteral("^GRESKA: [\\s\\S]*$");
        QTest::newRow("sv file malformed") << QByteArray("__SVDatoteka:150;2024")
                                           << QStringLiteral("^GRESKA: [\\s\\S]*$");
        QTest::newRow("unknown") << QByteArray("##Nesto**") << QStringLiteral("^GRESKA: nepoznat zahtjev\\.$");
    }

    void simpleRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, pattern);
        RawLink link;
        login(link);
        // Starts as true, so that the check below also proves that request() has set it. These
        // replies are shorter than kThreshold and must come uncompressed.
        bool compressed = true;
        // Replies travel in Windows-1250; they are turned into a QString first, so that patterns
        // with letters such as ž and š can match.
        const QString reply = zuva::service::fromWire(link.request(request, &compressed));
        QVERIFY(!compressed);
        QVERIFY2(QRegularExpression(pattern).match(reply).hasMatch(), qPrintable(reply));
        // The link stays usable after any of them.
        QVERIFY(link.request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
    }

    void svFileMatchesLocalBuild()
    {
        // The service builds the whole-year file with the client's own code: same data, same bytes.
        const zuva::files::SvExportRequest req = zuva::files::svDataRequest(150, 2024, 1, 0, false);
        RawLink link;
        login(link);
        const QByteArray reply = link.request(
            zuva::service::toWire(QStringLiteral("__SVDatoteka:") + zuva::files::svRequestArguments(req)));
        QVERIFY2(reply.startsWith(" * GOD."), reply.left(80).constData());

        // Gives buildSvExport its rows from the test's own connection instead of the service's.
        // The error text is set when the query or the loading fails, and the return value tells
        // which of the two results is valid.
        const zuva::files::QueryRunner local = [this](const QString &sql, zuva::data::MemTable &rows, QString *error) {
            QSqlDatabase db = check();
            db.transaction();
            QSqlQuery q(db);
            // The rows are read once from first to last, so Qt need not keep earlier ones for
            // going back.
            q.setForwardOnly(true);
            bool ok = q.exec(sql);
            if (!ok)
                *error = q.lastError().text();
            else
                ok = zuva::data::LoadSqlRows(q, rows, error);
            q.finish();
            db.commit(); // later checks need a fresh snapshot
            return ok;
        };
        const zuva::files::SvExportBuild built = zuva::files::buildSvExport(req, false, local);
        QVERIFY2(built.ok, qPrintable(built.failureText()));
        // The sizes are compared first, for a readable message when they differ; the content goes
        // through QVERIFY, which does not print both files.
        QCOMPARE(reply.size(), built.file.size());
        QVERIFY(reply == built.file);
    }

    void execReachesDatabase()
    {
        RawLink link;
        login(link);
        // The request travels in Windows-1250 like every text on the link.
        QCOMPARE(link.request(zuva::service::toWire(
                     u"##SQLexec?**INSERT INTO KONTROLNE_TOCKE (\"kod_stanice\", \"termin\", \"podatak\", "
                     u"\"opis\") VALUES (150, '2024-02-03 04:05:06', 123, 'Kontrola č')")),
                 QByteArray(">>SQLexec:0;0;OK."));
        // Read through the test's own connection, so the row must have been committed by the
        // service, and the č must have come through the change from Windows-1250 unharmed.
        QCOMPARE(scalar(QStringLiteral("SELECT \"opis\" FROM KONTROLNE_TOCKE WHERE \"kod_stanice\" = 150")).toString(),
                 QStringLiteral("Kontrola č"));
        // A failing statement changes nothing.
        QVERIFY(link.request("##SQLexec?**INSERT INTO KONTROLNE_TOCKE (\"kod_stanice\", \"termin\", \"podatak\") "
                             "VALUES (150, '2024-02-03 04:05:06', 1)")
                    .startsWith(">>SQLexec:1;0;GRESKA: "));
        // The second insert repeats the station and time of the first. A count of 1 also means
        // that the table was empty before this test, so earlier tests must not leave rows in it.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTROLNE_TOCKE")).toInt(), 1);
    }

    void tableQuery()
    {
        RawLink link;
        login(link);
        const QByteArray reply =
            link.request("##tableSQLupit?**SELECT \"kod\", \"naziv\" FROM KORISNICI WHERE \"kod\" = 5");
        QVERIFY2(reply.startsWith(">>SQLtable:"), reply.constData());
        // Windows-1250 on the wire: "Š" is 0x8A, "Đ" 0xD0.
        QVERIFY(reply.contains("\x8Aime \xD0uri\xE6"));
        zuva::data::MemTable table;
        QString error;
        // The mark >>SQLtable: is 11 characters long; the table stream begins right after it.
        QVERIFY2(zuva::service::readTableStream(QByteArrayView(reply).sliced(11), table, &error), qPrintable(error));
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.columnCount(), 2);
        QCOMPARE(table.integer(0, table.fieldIndex(u"kod")), 5);
        QCOMPARE(table.text(0, table.fieldIndex(u"naziv")), QStringLiteral("Šime Đurić"));
    }

    void compressedAboveThreshold()
    {
        RawLink link;
        login(link);
        // Starts as false here, because the long reply has to turn it to true.
        bool compressed = false;
        const QByteArray reply = link.request(
            "##tableSQLupit?**SELECT \"kod_stanice\", \"termin\", \"pravi_podatak\" FROM PODACI ORDER BY \"termin\"",
            &compressed);
        QVERIFY(compressed);
        QVERIFY(reply.startsWith(">>SQLtable:"));
        // request() has already inflated the reply, so this is the size of the text itself, the
        // one that is measured against the threshold.
        QVERIFY(reply.size() > kThreshold);
        zuva::data::MemTable table;
        QString error;
        QVERIFY2(zuva::service::readTableStream(QByteArrayView(reply).sliced(11), table, &error), qPrintable(error));
        // The query sorts by time, so row i is the one inserted at step i: row 0 is 01:00 on 1
        // January and row 2999 holds 135.
        QCOMPARE(table.rowCount(), 3000);
        QCOMPARE(table.dateTime(0, 1), QDateTime(QDate(2024, 1, 1), QTime(1, 0), Qt::UTC));
        QCOMPARE(table.real(2999, 2), double(100 + 2999 % 57));
        // A short reply stays as it is.
        link.request("##VrijemeServera**", &compressed);
        // The flag was left true by the long reply, so the second request must have set it back.
        QVERIFY(!compressed);
    }

    void xmlQuery()
    {
        RawLink link;
        login(link);
        const QByteArray reply = link.request(
            "##SQLupit?**SELECT \"termin\", \"pravi_podatak\", \"redovan\" FROM PODACI WHERE \"kod_stanice\" = 150 "
            "AND \"termin\" < '2024-01-01 04:00:00' ORDER BY \"termin\"");
        QVERIFY2(reply.startsWith(">>SQL:<?xml"), reply.left(200).constData());
        // The rows at 01:00, 02:00 and 03:00 pass the condition; the one at 04:00 does not,
        // because the comparison is strict.
        QVERIFY(reply.contains("<root Br_zapisa=\"3\""));
        QVERIFY(reply.contains("<Tabela>PODACI</Tabela>"));
        QVERIFY(reply.contains("01/01/2024 01:00:00"));
    }

    void forwardRecordedAndAnswered()
    {
        RawLink link;
        login(link);
        const QString reply = zuva::service::fromWire(
            link.request("##Proslijedi_ZUVA_stanici**[150][Status][9998]_ZUVAkmd:Mjerenje>dojava"));
        // The confirmation comes first, as the reply to the request; the station's answer is a
        // separate block that follows.
        QCOMPARE(reply, QStringLiteral("Zahtjev [Status] proslijeđen stanici 150."));
        // The simulated answer comes by itself a moment later, as a block nobody asked for.
        const QString answer = zuva::service::fromWire(link.readBlock(5000));
        QVERIFY2(answer.startsWith(QStringLiteral("Stanica 150 [Status]:")), qPrintable(answer));
        // The request is recorded once as >>GPRS with its text, and the answer once as GPRS<<.
        // Both counts are exact, so no other test may forward a valid request to station 150
        // before this one.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ZUVA_SMSLOG WHERE \"Stanica\" = 150 AND \"Tip\" = '>>GPRS' "
                                       "AND \"Opis\" = 'Status'"))
                     .toInt(),
                 1);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ZUVA_SMSLOG WHERE \"Stanica\" = 150 AND \"Tip\" = 'GPRS<<'"))
                     .toInt(),
                 1);
    }

    void fileServed_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("file"); // empty: refused
        QTest::newRow("client form") << QByteArray("Datoteke\\a.txt") << QStringLiteral("a.txt");
        // The blanks around the name are part of the test: the service must drop them before it
        // looks for the file.
        QTest::newRow("binary 3 MiB") << QByteArray(" Datoteke\\big.bin ") << QStringLiteral("big.bin");
        // The file does exist beside the folder, so a refusal here comes from the path and not
        // from a missing file. The same holds for the link and the database file below.
        QTest::newRow("parent") << QByteArray("../secret.txt") << QString();
        QTest::newRow("parent in client form") << QByteArray("Datoteke\\..\\secret.txt") << QString();
        QTest::newRow("absolute") << QByteArray("/etc/passwd") << QString();
        QTest::newRow("symlink escape") << QByteArray("Datoteke\\out.txt") << QString();
        QTest::newRow("database file") << QByteArray("../zuva.fdb") << QString();
        QTest::newRow("missing") << QByteArray("Datoteke\\nema.txt") << QString();
    }

    void fileServed()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, file);
        RawLink link;
        login(link);
        link.sendLine("_FILE:<" + name);
        const QByteArray first = link.readLine();
        if (file.isEmpty()) {
            // The wording of a refusal is left open; it is enough that a line comes and that it
            // does not announce a file.
            QVERIFY2(!first.isNull() && !first.startsWith("_FILE:>:start:"), first.constData());
        } else {
            QFile f(m_tmp.filePath(QStringLiteral("Datoteke/") + file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray expected = f.readAll();
            // A file is sent in three parts: a line with its size, one block with the bytes, and a
            // closing line. They have to be read in this order, or the bytes would be taken for
            // lines.
            QCOMPARE(first, QByteArray("_FILE:>:start:" + QByteArray::number(expected.size())));
            QCOMPARE(link.readBlock(), expected);
            QCOMPARE(link.readLine(), QByteArray("_FILE:>:kraj"));
        }
        // Still usable afterwards.
        QVERIFY(link.request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
    }

    void oversizedRequestRefused()
    {
        RawLink link;
        login(link);
        // 12 characters of keyword and 105000 of filling make 105012 bytes, above the limit of
        // 100000 but small enough for the service to read and drop.
        const QByteArray huge = "##SQLexec?**" + QByteArray(kMaxRequest + 5000, 'x');
        link.sendRequest(huge);
        const QString reply = zuva::service::fromWire(link.readBlock());
        QVERIFY2(reply.startsWith(QStringLiteral("GRESKA: zahtjev je prevelik")), qPrintable(reply));
        // The rest of it is skipped, and the next request is answered normally.
        QVERIFY(link.request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
    }

    void absurdLengthRefused()
    {
        // Four bytes follow the announcement, so the service has to answer without waiting for the
        // rest. This is the difference from oversizedRequestRefused, where the link stays open.
        RawLink link;
        login(link);
        // A block announcing 3 GiB: refused from the prefix alone, nothing allocated, and the link
        // closed rather than gigabytes read only to be dropped.
        link.sendRaw(zuva::service::makeHeaderLine(16, "##SQLexec?**") + zuva::service::makeBlockPrefix(0xC0000000u)
                     + "abcd");
        QVERIFY(zuva::service::fromWire(link.readBlock()).startsWith(QStringLiteral("GRESKA: zahtjev je prevelik")));
        QVERIFY(link.waitClosed(5000));
    }

    void tlsHandshakeHasDeadline()
    {
        ZUVA_SKIP_OR_FAIL(m_noTls);
        // A peer that opens the TLS port and never finishes the handshake gives its slot back
        // within the login deadline (3 s here), not after the idle time.
        RawLink link;
        // Without a CA list this is a plain TCP connection, so the test's side does not begin a
        // TLS handshake by itself.
        QVERIFY(link.connectTo(m_tcps));
        link.sendRaw(QByteArray("\x16\x03\x01", 3));
        QElapsedTimer t;
        t.start();
        // The wait is longer than the bound checked next, so that a late close is reported with
        // its measured time and not just as a wait that ran out.
        QVERIFY(link.waitClosed(8000));
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    }

    void malformedHeaderClosed()
    {
        RawLink link;
        login(link);
        // The length is not a number, so there is no telling where the next request would begin;
        // the service answers and closes the link instead of reading on.
        link.sendLine("_TCP:abc:##SQLexec?**;");
        QVERIFY(zuva::service::fromWire(link.readBlock()).startsWith(QStringLiteral("GRESKA: ")));
        QVERIFY(link.waitClosed(5000));
    }

    void overlongLineClosed()
    {
        RawLink link;
        login(link);
        // 71680 bytes without a line end: the service has to give up on the line before its end
        // arrives, and answers with a line, not a block.
        link.sendRaw(QByteArray(70 * 1024, 'A'));
        QVERIFY(link.readLine().startsWith("GRESKA: "));
        QVERIFY(link.waitClosed(5000));
    }

    void twoClientsAtOnce()
    {
        RawLink a, b;
        login(a);
        login(b);
        // Both requests are on their way before either reply is read.
        a.sendRequest("##tableSQLupit?**SELECT \"kod_stanice\", \"termin\" FROM PODACI ORDER BY \"termin\"");
        b.sendRequest("##AktivneGPRSStanice**");
        // The short reply is read first while the long one waits on the other link, so neither
        // client depends on the other's reading.
        QCOMPARE(b.readBlock(), QByteArray(">>AktivneGPRSStanice:[12][150]"));
        const QByteArray big = a.readBlock();
        // readBlock gives the bytes as they came, so the mark is still there and the inflating is
        // done here; request() would have done both.
        QVERIFY(big.startsWith("_compress:"));
        const auto inflated = zuva::service::inflateZlib(QByteArrayView(big).sliced(10));
        QVERIFY(inflated && inflated->startsWith(">>SQLtable:"));
        // Both links go on independently.
        QVERIFY(a.request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
        QVERIFY(b.request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
    }

    void tlsLink()
    {
        ZUVA_SKIP_OR_FAIL(m_noTls);
        RawLink link;
        // Passing the CA list makes RawLink connect with TLS, and from there on the exchange is
        // the same as on the plain port.
        QVERIFY2(link.connectTo(m_tcps, m_ca), qPrintable(link.error()));
        link.sendLine("AT");
        QCOMPARE(link.readLine(), QByteArray("OK"));
        QVERIFY(link.login(kUser, kPassword));
        QCOMPARE(link.request("##AktivneGPRSStanice**"), QByteArray(">>AktivneGPRSStanice:[12][150]"));
        bool compressed = false;
        QVERIFY(link.request("##tableSQLupit?**SELECT * FROM PODACI", &compressed).startsWith(">>SQLtable:"));
        QVERIFY(compressed);
        // A plain client on the TLS port gets nothing it could take for an answer.
        RawLink plain;
        QVERIFY(plain.connectTo(m_tcps));
        plain.sendLine("_connECT_:" + kUser + ':' + kPassword);
        QVERIFY(plain.readLine(2000) != "_connectOK!");
    }

    void httpRequests_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << false << false;
        QTest::newRow("http web") << false << true;
        QTest::newRow("https") << true << false;
        QTest::newRow("https web") << true << true;
    }

    void httpRequests()
    {
        QFETCH(bool, tls);
        QFETCH(bool, web);
        // The plain rows run even without certificates; only the two TLS rows depend on them.
        if (tls)
            ZUVA_SKIP_OR_FAIL(m_noTls);
        const QByteArray credentials = kUser + ':' + kPassword;
        HttpResult r = http(tls, web, {}, "##AktivneGPRSStanice**", credentials);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.status, 200);
        QCOMPARE(unwrap(r, web), QByteArray(">>AktivneGPRSStanice:[12][150]"));
        // Compression is marked inside the body by _compress:, so this header must not appear: an
        // HTTP client would take it as an order to decode the body by itself.
        for (const auto &h : r.headers)
            QVERIFY2(h.first.compare("Content-Encoding", Qt::CaseInsensitive) != 0, h.second.constData());

        bool compressed = false;
        // The table has two users, which stays below kThreshold, so the reply is plain although
        // compression was allowed.
        r = http(tls, web, "##tableSQLupit?**", "##tableSQLupit?**SELECT \"kod\", \"naziv\" FROM KORISNICI ORDER BY 1",
                 credentials);
        QVERIFY(unwrap(r, web, &compressed).startsWith(">>SQLtable:"));
        QVERIFY(!compressed);
        r = http(tls, web, "##tableSQLupit?**", "##tableSQLupit?**SELECT * FROM PODACI", credentials);
        QVERIFY(unwrap(r, web, &compressed).startsWith(">>SQLtable:"));
        QVERIFY(compressed);
        // The last argument turns compression off in the request headers: the same large table
        // must now come as it is.
        r = http(tls, web, "##tableSQLupit?**", "##tableSQLupit?**SELECT * FROM PODACI", credentials, false);
        QVERIFY(unwrap(r, web, &compressed).startsWith(">>SQLtable:"));
        QVERIFY(!compressed);
        r = http(tls, web, "##SQLexec?**", "##SQLexec?**UPDATE KORISNICI SET \"admin\" = 'N' WHERE \"kod\" = 5",
                 credentials);
        QCOMPARE(unwrap(r, web), QByteArray(">>SQLexec:0;0;OK."));
        // The maker's pair works here too.
        r = http(tls, web, {}, "##VrijemeServera**", kMaker1 + ':' + kMaker2);
        QVERIFY(unwrap(r, web).startsWith(">>VrijemeServera:"));
    }

    void httpCredentialsCheckedEveryTime()
    {
        HttpResult r = http(false, false, {}, "##VrijemeServera**", kUser + ':' + kPassword);
        QVERIFY(unwrap(r, false).startsWith(">>VrijemeServera:"));
        // The right password was accepted a moment ago, and the manager may use the same
        // connection again, so an earlier success must not count for this request.
        r = http(false, false, {}, "##VrijemeServera**", kUser + ":kriva");
        QCOMPARE(r.status, 403);
        QCOMPARE(unwrap(r, false), QByteArray("GRESKA: neispravan korisnik ili lozinka."));
        // The refusal has to follow the form of the request: here it comes back in Base64, above
        // it came with a block length.
        r = http(false, true, {}, "##VrijemeServera**", QByteArray());
        QCOMPARE(r.status, 403);
        QCOMPARE(unwrap(r, true), QByteArray("GRESKA: neispravan korisnik ili lozinka."));
    }

    void httpBadBase64AndOversized()
    {
        // Invalid Base64 from a web client: an error text, the service keeps going.
        QNetworkRequest req(QUrl(QStringLiteral("http://127.0.0.1:%1/httpkmd.html").arg(m_http)));
        req.setRawHeader("X-kiroServer", "zahtjev");
        req.setRawHeader("X-kiro_base64", "on");
        req.setRawHeader("X-kiro_block", "off");
        req.setRawHeader("X-kiro_korisnik", kUser + ':' + kPassword);
        // Built by hand, because http() would encode the body properly. The text has characters
        // that do not belong to Base64.
        QNetworkReply *reply = m_nam->sendCustomRequest(req, "GET", "!!nije base64!!");
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
        QCOMPARE(QByteArray::fromBase64(reply->readAll()), QByteArray("GRESKA: tijelo zahtjeva nije ispravan Base64."));
        reply->deleteLater();

        // 12 characters of keyword and 100010 of filling make 100022 bytes, just above the limit,
        // and over HTTP this is answered with status 413.
        const HttpResult r = http(false, false, "##SQLexec?**", "##SQLexec?**" + QByteArray(kMaxRequest + 10, 'x'),
                                  kUser + ':' + kPassword);
        QCOMPARE(r.status, 413);
        QVERIFY(unwrap(r, false).startsWith("GRESKA: zahtjev je prevelik"));
        QVERIFY(unwrap(http(false, false, {}, "##VrijemeServera**", kUser + ':' + kPassword), false)
                    .startsWith(">>VrijemeServera:"));
    }

    // Earlier tests have logged in and been refused too, so the counts are checked to be above 0
    // and not as exact numbers. CONTAINING in the last query is Firebird's search without regard
    // to case, so the password would be found in capitals as well.
    void accessRecorded()
    {
        RawLink bad;
        QVERIFY(bad.connectTo(m_tcp));
        // The password is right and only the name is unknown, so the record of the refusal must
        // show the name and leave the password out.
        bad.sendLine("_connECT_:uljez:" + kPassword);
        QVERIFY(bad.readLine().startsWith("_connectERR"));
        RawLink good;
        login(good);
        QVERIFY(good.request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM V_NOVAEVIDENCIJA WHERE KORISNIK = 'zuvakorisnik' "
                                       "AND TIP_PRISTUPA = 'prijava' AND IP_ADRESA = '127.0.0.1'"))
                     .toInt()
                     > 0,
                 true);
        QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM EVIDENCIJA_PRISTUPA WHERE KORISNIK = 'uljez' "
                                      "AND TIP_PRISTUPA = 'odbijena prijava'"))
                    .toInt()
                > 0);
        // The user's code is filled in where the name is a user of the program.
        QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM EVIDENCIJA_PRISTUPA WHERE KOD_KORISNIKA = 6")).toInt() > 0);
        // No password anywhere in the records (the maker's second token only where a client sent it
        // as a name, in the handshake cases above).
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM EVIDENCIJA_PRISTUPA WHERE KORISNIK CONTAINING '%1' "
                                       "OR TIP_PRISTUPA CONTAINING '%1' OR SERVIS CONTAINING '%1' "
                                       "OR (KORISNIK CONTAINING '%2' AND TIP_PRISTUPA <> 'odbijena prijava')")
                            .arg(QString::fromLatin1(kPassword), QString::fromLatin1(kMaker2)))
                     .toInt(),
                 0);
    }

    void idleConnectionClosed()
    {
        RawLink link;
        login(link);
        // Still open after 1 s, which shows that the later close comes from the idle time and not
        // from the login; the second wait allows 4 s more than kIdleSec.
        QVERIFY(!link.waitClosed(1000));
        QVERIFY(link.waitClosed((kIdleSec + 4) * 1000));
    }

    void peerVanishesMidRequest()
    {
        {
            RawLink link;
            login(link);
            link.sendRaw(zuva::service::makeHeaderLine(1000, "##SQLexec?**") + zuva::service::makeBlockPrefix(1000)
                         + "##SQLexec?**UPDATE");
            // The block announced 1000 bytes and 18 were handed over. abort() drops the connection
            // at once, without the orderly end that disconnectFromHost would make, and the service
            // must give up the half request and serve the next client.
            link.socket().abort();
        }
        RawLink next;
        login(next);
        QVERIFY(next.request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
    }

    void connectionLimitAndStop()
    {
        // A second service on the same database that takes two connections at most.
        zuva::testsupport::ServisSettings settings;
        settings.database = QStringLiteral("zuva.fdb");
        settings.users = {{QString::fromLatin1(kUser), QString::fromLatin1(kPassword)}};
        settings.extra = {QStringLiteral("max_veza=2")};
        zuva::testsupport::ServisRunner small;
        // The ini has a name of its own, so it does not replace the one the main service was
        // started with.
        const QString started = small.start(zuva::testsupport::writeServisIni(m_tmp.path(), settings, QStringLiteral("mali.ini")));
        QVERIFY2(started.isEmpty(), qPrintable(started));
        const int port = small.tcpPort();
        RawLink a, b, c;
        login(a, port);
        login(b, port);
        c.connectTo(port); // accepted by the system, then closed by the service at once
        QVERIFY(c.waitClosed(5000));
        // Turning the third client away must not disturb the two that are already in.
        QVERIFY(a.request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
        // One leaves: there is room again.
        b.socket().disconnectFromHost();
        QVERIFY(b.waitClosed(2000));
        // Stays null while the service still counts the link that has just left; loggedIn is
        // called again until it gives a link.
        std::unique_ptr<RawLink> d;
        // Once the service has seen it go; the condition keeps the first link that got in.
        QTRY_VERIFY_WITH_TIMEOUT(d || (d = loggedIn(port)), 5000);

        // SIGTERM: every connection is closed and the program ends normally.
        QCOMPARE(small.stop(), 0);
        // The links a and d are the two still open at this point, and the service's end has to
        // close both.
        QVERIFY(a.waitClosed(5000));
        QVERIFY(d->waitClosed(5000));
    }

    void refusesToStart_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        // A valid user with a proper hash, so that in the first two rows only the database or the
        // port can be the reason for refusing.
        const QString users = QStringLiteral("[Korisnici]\n%1=%2\n")
                                  .arg(QString::fromLatin1(kUser), zuva::centre::hashPassword(kPassword, 1000));
        // The users are joined after arg() has run, so a percent sign in them cannot be taken for
        // a placeholder.
        QTest::newRow("missing database") << QStringLiteral("[Servis]\nadresa=127.0.0.1\ntcp_port=%1\n[Baza]\nbaza=nema.fdb\n")
                                                   .arg(QStringLiteral("auto")) + users
                                          << 1 << QStringLiteral("Baza podataka se ne može otvoriti");
        // The main service is still listening on m_tcp, so the port is certainly in use.
        QTest::newRow("port taken") << QStringLiteral("[Servis]\nadresa=127.0.0.1\ntcp_port=%1\n[Baza]\nbaza=zuva.fdb\n")
                                             .arg(m_tcp) + users
                                    << 1 << QStringLiteral("Port %1").arg(m_tcp);
        // In these rows the program ends with 1 when the database or the port cannot be had, and
        // with 2 when the ini itself is not acceptable.
        QTest::newRow("password in clear") << QStringLiteral("[Baza]\nbaza=zuva.fdb\n[Korisnici]\npero=tajna\n") << 2
                                           << QStringLiteral("sažetak");
    }

    void refusesToStart()
    {
        QFETCH(QString, ini);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const QString path = m_tmp.filePath(QStringLiteral("krivi.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini.toUtf8());
        // Closed before the program starts, so that it finds the whole text on disk.
        f.close();
        QProcess p;
        p.start(zuva::testsupport::servisProgram(), {QStringLiteral("--config"), path});
        // A service that did start would not end by itself; the wait would run out and the test
        // fail.
        QVERIFY(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), exitCode);
        QVERIFY2(err.contains(says), qPrintable(err));
        // The message about a password in clear must not repeat that password.
        QVERIFY(!err.contains(QStringLiteral("tajna")));
    }

    void hashPasswordSwitch()
    {
        // What an administrator puts under [Korisnici]: the hash of the line read from standard input.
        QProcess p;
        p.start(zuva::testsupport::servisProgram(), {QStringLiteral("--hash-password")});
        p.write("Lozinka-42-x\n");
        // Ends the program's standard input, so it cannot wait for more after the first line.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString hash = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        // The output is tested by verifying the password against it, and a password that differs
        // in its last letter must fail.
        QVERIFY2(zuva::centre::verifyPassword("Lozinka-42-x", hash), qPrintable(hash));
        QVERIFY(!zuva::centre::verifyPassword("Lozinka-42-y", hash));
    }

    // Stands last among the tests, so it shows that none of the bad requests, broken links or
    // refused logins before it has brought the main service down.
    void serviceStillRunning()
    {
        QVERIFY2(m_servis.running(), qPrintable(m_servis.output()));
    }
};

// The test needs an event loop for its sockets and timers but no display. The include below brings
// in the code that moc makes for a Q_OBJECT class declared in a .cpp.
QTEST_GUILESS_MAIN(TestCentreService)
#include "tst_centre_service.moc"
