// The service client against scripted peers on loopback: the exchanges and every fault that a real
// service cannot be made to produce on demand.
#include "core/data/memtable.h"
#include "core/service/compression.h"
#include "core/service/framing.h"
#include "core/service/tcpprijemdaemon.h"
#include "core/service/wiretext.h"

#include "tests/support/fakepeer.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using zuva::app::TPrijemParam;
using zuva::data::MemTable;
using namespace zuva::service;

namespace {

// Besides logging in, this text is the needle that logNeverHoldsPassword searches the log for, so
// it has to stay unlike anything else a log line could contain.
const QString kPassword = QStringLiteral("tajna-Lozinka-77");

// Builds plain TCP settings for a peer on loopback. The tests choose timeoutMs by what they must
// prove: 1000 where the timeout itself is the subject, 5000 where a fault has to be noticed
// clearly before the timeout could explain it.
TPrijemParam settingsFor(quint16 port, int timeoutMs = 3000)
{
    TPrijemParam p;
    p.ssl = false;
    p.serviceHost = QStringLiteral("127.0.0.1");
    p.servicePort = QString::number(port);
    p.userName = QStringLiteral("korisnik");
    p.userPassword = kPassword;
    p.timeoutMs = timeoutMs;
    return p;
}

// Hands back a daemon whose loop runs but which has no link yet, so each test calls OpenLink
// itself and can check its outcome. The tests create the peer before the daemon, so on leaving the
// test the daemon is destroyed first, while its peer still exists.
std::unique_ptr<TTCPprijemDaemon> startDaemon(const TPrijemParam &p)
{
    auto d = std::make_unique<TTCPprijemDaemon>(p);
    d->start();
    (void)QTest::qWaitFor([&] { return d->loopRuns(); }, 5000); // a loop that never runs fails the next call
    return d;
}

// A peer that logs in the client and then answers every block request with reply(body).
FakePeer::Script answering(std::function<QByteArray(const QByteArray &)> reply)
{
    // The closure keeps its own copy of reply, so the script may outlive the call that built it.
    // Notes are appended in a fixed order: the login line, then a header and a body for each
    // request. handshakeAndBlockRequest relies on this order when it reads notes 0, 1 and 2.
    return [reply](PeerLink &link, FakePeer &peer) {
        peer.note(QString::fromLatin1(link.handshake()));
        QByteArray header, body;
        while (link.readRequest(&header, &body, 10000)) {
            peer.note(QString::fromLatin1(header));
            peer.note(fromWire(body));
            link.write(reply(body));
        }
    };
}

// A peer that logs in the client and answers "_FILE:<" with content: the start line, the block's
// first firstPart bytes, then what the connection's number (from 1) says: Whole sends the rest and
// the closing line at once, Pause after resume was released, Cut closes the connection instead.
enum class FileEnd { Whole, Pause, Cut };
// Builds a file-serving script. The end function is asked after the first part has gone out, so it
// decides only the fate of the remainder. The semaphore is touched for Pause alone, which is why a
// test that never returns Pause may pass an empty pointer.
FakePeer::Script sendingFile(const QByteArray &content, qsizetype firstPart, std::function<FileEnd(int)> end,
                             std::shared_ptr<QSemaphore> resume)
{
    // The counter sits behind a shared pointer because the script is a copyable function object
    // with captures that are constant inside the lambda. All copies therefore count the same
    // connections, and the pre-increment below gives the first one number 1.
    auto connections = std::make_shared<std::atomic<int>>(0);
    return [=](PeerLink &link, FakePeer &peer) {
        const int number = ++*connections;
        link.handshake();
        for (;;) {
            const QByteArray line = link.readLine(10000);
            if (line.isEmpty())
                return;
            peer.note(QString::fromLatin1(line));
            link.writeLine("_FILE:>:start:" + QByteArray::number(content.size()));
            // The block is a four-byte length followed by the content, so cutting at 4 + firstPart
            // makes exactly firstPart content bytes arrive. With 5000 bytes and firstPart 1200,
            // 1204 bytes go out, and the client should report 1200 of 5000.
            const QByteArray block = makeBlock(content);
            link.write(block.left(4 + firstPart));
            const FileEnd how = end(number);
            if (how == FileEnd::Cut) {
                peer.note(QStringLiteral("prekinuto"));
                link.close();
                return;
            }
            // The wait is bounded to ten seconds: if the test fails before it releases the
            // semaphore, the script ends by itself and does not hold up the shutdown of the peer.
            if (how == FileEnd::Pause && !resume->tryAcquire(1, 10000))
                return;
            link.write(block.mid(4 + firstPart));
            link.writeLine("_FILE:>:kraj");
        }
    };
}

// Gets a port on which nobody listens. Port 0 lets the system pick a free one; the number is read
// while the server still listens, and the server's destructor then closes it on return, so a
// connect to that port is refused at once.
quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// ">>SQLtable:" and a three-row table stream, compressed by python3's zlib (level 9).
const QByteArray kPythonTable = QByteArray::fromHex(
    "78da658e510b82301485df83fe83ec79d0ee8d200245c305821439e935560d91d2c0f66bfab5dd99a5e5b82ff79cef9cdd2050fbd4ead3cd"
    "ac58186e92547a0799a964b70d43c6192e804d27e4e4d13a95b1dc782a8fb29c3c52aff7cbf161755d9e8d9fd4d614a6e182b3a1cea8831e"
    "07c1636d75bbb8a8354d55d63e69262f2bd3c6deda37b1fc4d10e52bdb9475c1d1d1b47f50fc2b1f5c2bb7f1e8564a755ff1b685930d0b41"
    "9b80190d0a400fc44ab82155b531ed3d45878243b147618c4287a243e73d8a63141dfa02949861c0");

} // namespace

// Qt Test runs these slots in the order of declaration and runs a slot with a matching _data
// function once per row. Each test makes its own daemon and, where it needs one, its own peer, so
// no test depends on what another left behind.
class TestServiceClient : public QObject
{
    Q_OBJECT

private slots:
    void handshakeAndBlockRequest();
    void greetingAndMakerCredentials();
    void rejectedHandshake_data();
    void rejectedHandshake();
    void connectionRefused();
    void requestWhileDisconnected();
    void compressedTableFromPython();
    void replyCannotBeInflated();
    void noReplyWithinTimeout();
    void peerBreaksReply_data();
    void peerBreaksReply();
    void hugeLengthPrefix();
    void repliesBoundedBySetting_data();
    void repliesBoundedBySetting();
    void unsolicitedMessageWhileIdle();
    void messageBegunBeforeRequest();
    void serviceClosesWhileIdle();
    void logNeverHoldsPassword();
    void eventsRunWhileWaiting();
    void lineRequest();
    void fileProgress();
    void fileCutOff();
    void fileCancelled();

    void httpRequests_data();
    void httpRequests();
    void httpOpenLinkDoesNotConnect();
    void httpRefused();
};

// Checks a whole exchange from both ends: the results the client returns, and the exact login
// line, header and body that the peer noted. State -1 goes with a working link here; the tests
// that lose a link expect -2.
void TestServiceClient::handshakeAndBlockRequest()
{
    FakePeer peer(answering([](const QByteArray &) { return makeBlock(">>SQLexec:0;0;OK."); }));
    auto d = startDaemon(settingsFor(peer.port()));
    // The spy is attached before OpenLink so that the events of the linking are counted along with
    // those of the request.
    QSignalSpy events(d.get(), &TTCPprijemDaemon::statusEvent);
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    QVERIFY(d->isConnected());
    QCOMPARE(d->lastStatus(), QStringLiteral("_connectOK!"));
    QCOMPARE(d->state(), -1);

    // The three accented letters make a wrong byte count visible. The statement has 54 characters
    // and takes 54 bytes in Windows-1250, so with the 12 bytes of its keyword the header must
    // announce 66; counted in UTF-8 it would be 69.
    const QString sql = QStringLiteral("delete from KRIVULJE where \"id\" = 5 and \"opis\" = 'čćž'");
    QCOMPARE(d->ExecStatement(sql).text(), QStringLiteral("OK."));
    QCOMPARE(d->lastStatus(), QStringLiteral("OK."));
    // The notes are written by the peer while the test runs on, so the test waits for the body,
    // the last of the three, before indexing the list.
    QVERIFY(peer.waitForNote(QStringLiteral("##SQLexec?**delete"), 2000));
    const QStringList notes = peer.notes();
    QCOMPARE(notes.at(0), QStringLiteral("_connECT_:korisnik:") + kPassword);
    // The header's length counts the bytes of the request in Windows-1250.
    QCOMPARE(notes.at(1), QStringLiteral("_TCP:%1:##SQLexec?**;").arg(12 + toWire(sql).size()));
    QCOMPARE(notes.at(2), QStringLiteral("##SQLexec?**") + sql);
    QVERIFY(!events.isEmpty());
}

// Covers two settings together: the greeting that precedes the login on a link without SSL, and
// the maker's pair of tokens, which must take the place of the ordinary user name and password.
void TestServiceClient::greetingAndMakerCredentials()
{
    const QString tok1 = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    const QString tok2 = QStringLiteral("fedcba9876543210fedcba9876543210fedcba98");
    // The script answers in the order the client must speak: it reads one line and replies OK
    // before it expects the login. A client that skipped the greeting would have its login line
    // recorded as the first note.
    FakePeer peer([](PeerLink &link, FakePeer &p) {
        p.note(QString::fromLatin1(link.readLine()));
        link.writeLine("OK");
        p.note(QString::fromLatin1(link.handshake()));
    });
    TPrijemParam s = settingsFor(peer.port());
    s.ssl = true; // the no-SSL switch wins over the setting
    s.noSsl = true;
    s.makerCredentials = true;
    s.makerServiceUser = tok1;
    s.makerServicePassword = tok2;
    auto d = startDaemon(s);
    QVERIFY2(d->OpenLink(s.serviceHost, s.servicePort, false), qPrintable(d->lastStatus()));
    QCOMPARE(peer.notes(), QStringList({QStringLiteral("AT"), QStringLiteral("_connECT_:") + tok1 + u':' + tok2}));
}

// The rows show that the login answer is compared exactly: a difference in case or one trailing
// space already means refusal. The last row has no answer at all and makes the peer close instead.
void TestServiceClient::rejectedHandshake_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("closeInstead");
    QTest::newRow("refused") << QByteArray("_connectERR: neispravan korisnik") << false;
    QTest::newRow("other case") << QByteArray("_connectok!") << false;
    QTest::newRow("with a trailing space") << QByteArray("_connectOK! ") << false;
    QTest::newRow("closed without answer") << QByteArray() << true;
}

void TestServiceClient::rejectedHandshake()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, closeInstead);
    FakePeer peer([answer, closeInstead](PeerLink &link, FakePeer &) {
        // The login line is read before closing, so the client loses the link while it waits for
        // the answer and not before it has asked.
        if (closeInstead) {
            link.readLine();
            link.close();
        } else {
            link.handshake(answer);
        }
    });
    auto d = startDaemon(settingsFor(peer.port()));
    QElapsedTimer t;
    t.start();
    QVERIFY(!d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    // The limit lies below the 3000 ms timeout of the settings, so passing it proves that the
    // refusal or the close ended the attempt and not the expiry of the wait.
    QVERIFY(t.elapsed() < 2500);
    QVERIFY(!d->isConnected());
    if (!closeInstead)
        QCOMPARE(d->lastStatus(), QString::fromLatin1(answer));
    else
        QVERIFY(!d->lastStatus().isEmpty());
    // A refused login must leave no half-open link behind. The following request fails and gets
    // its explanation through the reply argument, where a successful request would place the
    // answer.
    QByteArray reply;
    QVERIFY(!d->Request("##VrijemeServera**", {}, 0, 1000, &reply));
    QCOMPARE(fromWire(reply), QStringLiteral("Veza na server nije uspostavljena."));
}

// Nothing listens on the port, so the failure comes from the system's own refusal. The comparison
// ignores case and looks for one word, because the rest of the text comes from the socket layer.
void TestServiceClient::connectionRefused()
{
    const quint16 port = closedPort();
    auto d = startDaemon(settingsFor(port));
    QVERIFY(!d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(port), false));
    QVERIFY(!d->isConnected());
    QVERIFY2(d->lastStatus().contains(QStringLiteral("refused"), Qt::CaseInsensitive), qPrintable(d->lastStatus()));
}

// OpenLink is never called here. The same missing link surfaces differently in each call: Request
// and ReceiveFile give the reason itself, TableQuery a GRESKA text, ExecStatement a question mark,
// and ServerTime an empty optional. Callers tell the cases apart by these forms.
void TestServiceClient::requestWhileDisconnected()
{
    auto d = startDaemon(settingsFor(closedPort()));
    const QString text = QStringLiteral("Veza na server nije uspostavljena.");
    QByteArray reply;
    QElapsedTimer t;
    t.start();
    QVERIFY(!d->Request("##tableSQLupit?**select 1", "##tableSQLupit?**", 0, 5000, &reply));
    QCOMPARE(fromWire(reply), text);
    QCOMPARE(d->lastStatus(), text);
    // The table already has a column definition, yet the failed query has to leave it closed, so a
    // caller can't mistake it for an empty result.
    MemTable table({{QStringLiteral("x"), zuva::data::FieldType::Integer}});
    QCOMPARE(d->TableQuery(table, QStringLiteral("select 1")).text(), QStringLiteral("GRESKA: nema odgovora."));
    QVERIFY(!table.isOpen());
    QCOMPARE(d->ExecStatement(QStringLiteral("delete from X")).text(), QStringLiteral("?"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QCOMPARE(d->ReceiveFile(QStringLiteral("a.txt"), &buffer), text);
    QVERIFY(!d->ServerTime().has_value());
    QVERIFY(t.elapsed() < 1000); // at once, no waiting
}

void TestServiceClient::compressedTableFromPython()
{
    FakePeer peer(answering([](const QByteArray &) { return makeBlock(QByteArray("_compress:" + kPythonTable)); }));
    auto d = startDaemon(settingsFor(peer.port()));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    MemTable t;
    QCOMPARE(d->TableQuery(t, QStringLiteral("select * from STANICE")).text(), QStringLiteral("OK."));
    // The status shows the compressed size without the _compress: prefix, then the size after
    // inflating. The 391 bytes include the 11 characters of the >>SQLtable: tag. The query's own
    // result is still OK., because result and status are separate texts.
    QCOMPARE(d->lastStatus(), QStringLiteral("Dekompresija: %1-->391").arg(kPythonTable.size()));
    QCOMPARE(t.rowCount(), 3);
    // Cells are addressed by row first and column second. One value each of an integer, a date
    // with time and a text with a Windows-1250 letter is checked, each from a different row.
    QCOMPARE(t.integer(2, 0), 152);
    QCOMPARE(t.dateTime(1, 1), QDateTime(QDate(2012, 1, 2), QTime(11, 0), Qt::UTC));
    QCOMPARE(t.text(0, 2), QStringLiteral("Stanica š0"));
}

void TestServiceClient::replyCannotBeInflated()
{
    FakePeer peer(answering([](const QByteArray &) { return makeBlock("_compress:not zlib"); }));
    auto d = startDaemon(settingsFor(peer.port()));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    // The reply starts out non-empty so the test can tell that a failed inflation clears it. The
    // request still counts as answered: a complete block came, only with content that yields
    // nothing, hence eight bytes to zero in the status.
    QByteArray reply("x");
    QVERIFY(d->Request("##SQLexec?**x", "##SQLexec?**", 0, 3000, &reply));
    QCOMPARE(reply, QByteArray());
    QCOMPARE(d->lastStatus(), QStringLiteral("Dekompresija: 8-->0"));
    MemTable t;
    // Nothing follows the GRESKA prefix because the text after it is the reply itself, which is
    // empty here. With no reply at all the text would be the one about a missing answer.
    QCOMPARE(d->TableQuery(t, QStringLiteral("select 1")).text(), QStringLiteral("GRESKA: "));
    QVERIFY(d->isConnected()); // the framing is intact, only the content was bad
}

void TestServiceClient::noReplyWithinTimeout()
{
    // The peer takes the request and then sleeps for 2500 ms against a client limit of 1000 ms, so
    // its answer is certain to come after the client has given up.
    FakePeer peer([](PeerLink &link, FakePeer &p) {
        link.handshake();
        QByteArray header, body;
        if (link.readRequest(&header, &body))
            p.note(QStringLiteral("request"));
        QThread::msleep(2500);
        link.writeBlock(">>SQLexec:0;0;OK."); // too late
    });
    auto d = startDaemon(settingsFor(peer.port(), 1000));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    QElapsedTimer t;
    t.start();
    QCOMPARE(d->ExecStatement(QStringLiteral("update X set a = 1")).text(), QStringLiteral("?"));
    // The lower bound shows that the client really waited, with 100 ms of slack for timer
    // precision; the upper one shows that it did not wait again after the first limit ran out.
    QVERIFY(t.elapsed() >= 900);
    QVERIFY(t.elapsed() < 3000);
    QCOMPARE(d->lastStatus(), QStringLiteral("Timeout."));
    // A late reply could be taken for the reply to the next request: the link is closed instead,
    // and the shell's clock sees it down and reconnects.
    QVERIFY(!d->isConnected());
    QCOMPARE(d->ExecStatement(QStringLiteral("update X set a = 2")).text(), QStringLiteral("?"));
    QCOMPARE(d->lastStatus(), QStringLiteral("Veza na server nije uspostavljena."));
}

void TestServiceClient::peerBreaksReply_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("reset") << true;
    QTest::newRow("orderly close") << false;
}

void TestServiceClient::peerBreaksReply()
{
    QFETCH(bool, reset);
    FakePeer peer([reset](PeerLink &link, FakePeer &) {
        link.handshake();
        QByteArray header, body;
        link.readRequest(&header, &body);
        // The length is little-endian: E8 03 00 00 is 0x3E8, or 1000. Only the 11 bytes of the tag
        // follow, which is where the "11 od 1000" expected in the status comes from.
        link.write(QByteArray("\xE8\x03\x00\x00", 4) + QByteArray(">>SQLtable:", 11)); // 1000 announced
        // The pause lets the client read the partial block first. A TCP reset can discard data
        // still waiting in the receiver's buffer, and then the count of 11 would not be
        // dependable.
        QThread::msleep(100);
        if (reset)
            link.resetConnection();
        else
            link.close();
    });
    auto d = startDaemon(settingsFor(peer.port(), 5000));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    QElapsedTimer t;
    t.start();
    MemTable table;
    QCOMPARE(d->TableQuery(table, QStringLiteral("select * from PODACI")).text(), QStringLiteral("GRESKA: nema odgovora."));
    QVERIFY(t.elapsed() < 3000); // noticed at once, not by the timeout
    QVERIFY2(d->lastStatus().contains(QStringLiteral("11 od 1000")), qPrintable(d->lastStatus()));
    QVERIFY(!d->isConnected());
    QCOMPARE(d->state(), -2);
    QVERIFY(!table.isOpen());
}

void TestServiceClient::hugeLengthPrefix()
{
    FakePeer peer([](PeerLink &link, FakePeer &) {
        link.handshake();
        QByteArray header, body;
        link.readRequest(&header, &body);
        // Read as little-endian, these bytes are 0x80000000, or 2147483648. As a signed 32-bit
        // number that would be negative and could slip under an upper limit, so the test requires
        // the unsigned value in the message.
        link.write(QByteArray("\x00\x00\x00\x80", 4) + "abc");
        // The peer keeps its side open and waits, so the end of the link that is checked below is
        // the client's own decision and not the result of a close from here.
        link.waitClosed(5000);
    });
    auto d = startDaemon(settingsFor(peer.port(), 5000));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    QElapsedTimer t;
    t.start();
    QByteArray reply;
    QVERIFY(!d->Request("??Info1**", {}, 0, 5000, &reply));
    QVERIFY(t.elapsed() < 2000);
    QVERIFY2(fromWire(reply).contains(QStringLiteral("2147483648")), reply.constData());
    QVERIFY(!d->isConnected());
}

void TestServiceClient::repliesBoundedBySetting_data()
{
    QTest::addColumn<bool>("http");
    QTest::addColumn<QByteArray>("payload"); // the reply block's content
    QTest::addColumn<bool>("accepted");
    // Eight MiB of zeros compress to a small block that passes the limit on arrival. Only a check
    // during or after inflation can stop it, which makes it a different case from the plain 2 MiB
    // block.
    const QByteArray bomb = "_compress:" + zlibZeros(8 << 20);
    QTest::newRow("tcp block above the limit") << false << QByteArray(2 << 20, 'x') << false;
    QTest::newRow("tcp reply inflating above it") << false << bomb << false;
    // One MiB is exactly the limit set by the test, so this row also fixes that the limit is
    // inclusive: a reply of 1048576 bytes is accepted.
    QTest::newRow("tcp reply inflating within it") << false << QByteArray("_compress:" + zlibZeros(1 << 20)) << true;
    QTest::newRow("http body above the limit") << true << QByteArray(2 << 20, 'x') << false;
    QTest::newRow("http reply inflating above it") << true << bomb << false;
}

void TestServiceClient::repliesBoundedBySetting()
{
    QFETCH(bool, http);
    QFETCH(QByteArray, payload);
    QFETCH(bool, accepted);
    FakePeer peer([http, payload](PeerLink &link, FakePeer &) {
        QByteArray head, body;
        if (http) {
            // Over HTTP the same length-prefixed block travels as the body, so Content-Length is
            // the payload plus the four bytes of the prefix.
            if (link.readHttp(&head, &body))
                link.write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(payload.size() + 4) + "\r\n\r\n"
                           + makeBlock(payload));
        } else {
            link.handshake();
            if (link.readRequest(&head, &body))
                link.writeBlock(payload);
        }
        link.waitClosed(5000);
    });
    TPrijemParam s = settingsFor(peer.port(), 5000);
    s.http = http;
    s.maxReplyBytes = qint64(1) << 20;
    auto d = startDaemon(s);
    QVERIFY(d->OpenLink(s.serviceHost, s.servicePort, http));
    QByteArray reply;
    // For the refused rows Request must return false and explain itself in reply. That text has to
    // name the setting, so that a user who needs larger replies knows what to raise.
    QCOMPARE(d->Request("??Info1**", {}, 0, 5000, &reply), accepted);
    if (accepted) {
        QCOMPARE(reply.size(), 1 << 20);
        return;
    }
    QVERIFY2(fromWire(reply).contains(QStringLiteral("najveci_odgovor_mb")), reply.constData());
    QCOMPARE(d->lastStatus(), fromWire(reply));
}

void TestServiceClient::unsolicitedMessageWhileIdle()
{
    const QString text = QStringLiteral("Odgovor stanice 150: čćžšđ OK");
    FakePeer peer([text](PeerLink &link, FakePeer &p) {
        link.handshake();
        // The pause puts the message after the end of the login, when no request is waiting. The
        // client must then recognise the block as a message without anything to match it against.
        QThread::msleep(700);
        link.writeBlock(toWire(text));
        p.note(QStringLiteral("sent"));
        QByteArray header, body;
        if (link.readRequest(&header, &body))
            link.writeBlock(">>VrijemeServera:2012-03-05 07:08:09");
    });
    auto d = startDaemon(settingsFor(peer.port()));
    QSignalSpy arrived(d.get(), &TTCPprijemDaemon::messageArrived);
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    QTRY_VERIFY_WITH_TIMEOUT(d->status().hasNewMessages(), 3000);
    // One message gives two lines, a separator built around ==== and the text itself. Taking them
    // empties the store, so the flag must be down afterwards, while the signal came once for the
    // message and not once per line.
    const QStringList lines = d->status().takeMessages();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("==== ")));
    QVERIFY(lines[0].endsWith(QStringLiteral(" ========")));
    QCOMPARE(lines[1], text);
    QVERIFY(!d->status().hasNewMessages());
    QCOMPARE(arrived.size(), 1);
    // The link stays in step: the next request gets its own reply.
    QCOMPARE(d->ServerTime(), QDateTime(QDate(2012, 3, 5), QTime(7, 8, 9), Qt::UTC));
}

void TestServiceClient::messageBegunBeforeRequest()
{
    // The service had sent half of a message when the request went out: that block is a message,
    // and the block after it the reply.
    FakePeer peer([](PeerLink &link, FakePeer &p) {
        link.handshake();
        const QByteArray message = makeBlock("poruka od stanice");
        // Eight bytes are the four of the length and the first four letters, so the idle client
        // knows how much to expect but still lacks 13 of the 17 characters when its request goes
        // out.
        link.write(message.left(8));
        p.note(QStringLiteral("half"));
        QByteArray header, body;
        if (link.readRequest(&header, &body)) {
            QThread::msleep(100);
            // The rest of the message and the complete reply leave in one write. The client has to
            // cut the stream by the lengths, since the arrival of data says nothing about where a
            // block ends.
            link.write(message.mid(8) + makeBlock(">>AktivneGPRSStanice:[150][151]"));
        }
    });
    auto d = startDaemon(settingsFor(peer.port()));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    QVERIFY(peer.waitForNote(QStringLiteral("half"), 2000));
    QThread::msleep(200); // the scenario: the half message has reached the idle client before the request
    QCOMPARE(d->ActiveGprsStations(), QStringLiteral("[150][151]"));
    const QStringList lines = d->status().takeMessages();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1], QStringLiteral("poruka od stanice"));
}

void TestServiceClient::serviceClosesWhileIdle()
{
    FakePeer peer([](PeerLink &link, FakePeer &) {
        link.handshake();
        // The delay lets OpenLink finish first, so the close meets a client with no request under
        // way. Nothing but the client's own watching of the socket can then change isConnected.
        QThread::msleep(300);
        link.close();
    });
    auto d = startDaemon(settingsFor(peer.port()));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    QTRY_VERIFY_WITH_TIMEOUT(!d->isConnected(), 2000);
    QCOMPARE(d->state(), -2);
    QVERIFY(d->status().takeLog().join(u'\n').contains(QStringLiteral("Prekid veze")));
}

void TestServiceClient::logNeverHoldsPassword()
{
    FakePeer peer(answering([](const QByteArray &) { return makeBlock(">>SQLexec:0;0;OK."); }));
    TPrijemParam s = settingsFor(peer.port());
    // Declared before the receiver, so it is destroyed after it: the lambda writes here by
    // reference, and no event may reach it once the list is gone.
    QStringList emitted;
    // A receiver that ends with this function: events still queued for it then go with it.
    QObject receiver;
    auto d = startDaemon(s);
    connect(d.get(), &TTCPprijemDaemon::statusEvent, &receiver, [&emitted](const QString &l) { emitted.append(l); });
    QVERIFY(d->OpenLink(s.serviceHost, s.servicePort, false));
    QCOMPARE(d->ExecStatement(QStringLiteral("update X set y = 1")).text(), QStringLiteral("OK."));
    QTRY_VERIFY(!emitted.isEmpty());
    const QStringList log = d->status().takeLog();
    QVERIFY(log.size() >= 4);
    // Each log line is a time with milliseconds and a non-empty text, both in brackets, such as
    // [07:08:09.123] [OK.]. Checking the shape along with the password makes sure that the search
    // runs over real log lines.
    const QRegularExpression shape(QStringLiteral(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] \[.+\]$)"));
    for (const QString &line : log) {
        QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
        QVERIFY(!line.contains(kPassword));
    }
    QVERIFY(!d->lastStatus().contains(kPassword));
}

void TestServiceClient::eventsRunWhileWaiting()
{
    FakePeer peer([](PeerLink &link, FakePeer &) {
        link.handshake();
        QByteArray header, body;
        while (link.readRequest(&header, &body, 10000)) {
            // Each reply is held back for 600 ms, room for about thirty ticks of the 20 ms timer.
            // The test asks for ten, so a slow machine still passes while a blocked event loop
            // does not.
            QThread::msleep(600);
            link.writeBlock(">>SQLexec:0;0;OK.");
        }
    });
    auto d = startDaemon(settingsFor(peer.port()));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    // Timers (and with them repaints) go on while a request waits; a second request started from
    // one of them is refused instead of mixing its exchange into the first.
    int ticks = 0;
    QByteArray nested;
    // Starts as true so that a nested request that never ran makes the test fail, instead of
    // looking like one that was refused.
    bool nestedOk = true;
    QTimer timer;
    // The third tick falls inside the wait for the first reply and starts the nested request
    // exactly once. Its refusal must come back through its own reply argument and leave the outer
    // exchange and its final status untouched.
    connect(&timer, &QTimer::timeout, this, [&] {
        if (++ticks == 3)
            nestedOk = d->Request("##SQLexec?**update Y set z = 1", "##SQLexec?**", 0, 3000, &nested);
    });
    timer.start(20);
    QCOMPARE(d->ExecStatement(QStringLiteral("update X set y = 1")).text(), QStringLiteral("OK."));
    timer.stop();
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(!nestedOk);
    QCOMPARE(fromWire(nested), QStringLiteral("Zahtjev je već u tijeku."));
    QCOMPARE(d->lastStatus(), QStringLiteral("OK."));
}

void TestServiceClient::lineRequest()
{
    FakePeer peer([](PeerLink &link, FakePeer &p) {
        link.handshake();
        p.note(QString::fromLatin1(link.readLine()));
        link.writeLine("odgovor");
    });
    auto d = startDaemon(settingsFor(peer.port()));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    QByteArray reply;
    // The 1 in third place selects an exchange by lines, where the block requests pass 0. The peer
    // reads a bare line without a header, and the reply comes back without its line ending.
    QVERIFY(d->Request("redak", {}, 1, 3000, &reply));
    QCOMPARE(reply, QByteArray("odgovor"));
    QCOMPARE(peer.notes(), QStringList{QStringLiteral("redak")});
}

// The progress of a transfer reaches the caller while it runs, only growing, and ends at the size.
void TestServiceClient::fileProgress()
{
    const QByteArray content = QByteArray(300000, 'z');
    auto resume = std::make_shared<QSemaphore>();
    FakePeer peer(sendingFile(content, 100000, [](int) { return FileEnd::Pause; }, resume));
    auto d = startDaemon(settingsFor(peer.port()));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    QList<QPair<qint64, qint64>> seen;
    // The total is certain to pass through exactly 100000: the peer stops there and waits, so
    // however the bytes are split on the way, the count rests at that value. Without that report
    // the semaphore would stay closed and the transfer would fail.
    const auto receipt = d->ReceiveFileBytes(QStringLiteral("Datoteke\\a.bin"), [&](qint64 received, qint64 size) {
        seen.append({received, size});
        if (received == 100000)
            resume->release(); // the peer sends the rest only once the first part was reported
        return true;
    });
    QVERIFY2(receipt.ok, qPrintable(receipt.status));
    QVERIFY(!receipt.cancelled);
    QCOMPARE(receipt.bytes, content);
    QCOMPARE(receipt.received, content.size());
    QCOMPARE(receipt.size, content.size());
    // Checks the start of the status only, because what follows the byte counts is not fixed by
    // the test.
    QVERIFY(receipt.status.startsWith(QStringLiteral("Datoteka primljena.\r\nPreneseno: 300000 od 300000")));
    QVERIFY(peer.waitForNote(QStringLiteral("_FILE:<Datoteke\\a.bin"), 1000));
    QVERIFY(seen.size() >= 2);
    QVERIFY(seen.contains(QPair<qint64, qint64>(100000, 300000)));
    QCOMPARE(seen.last(), (QPair<qint64, qint64>(300000, 300000)));
    for (int i = 1; i < seen.size(); ++i)
        QVERIFY(seen[i].first >= seen[i - 1].first);
    QVERIFY(d->isConnected());
    QCOMPARE(d->state(), -1);
}

// The service closes in the middle of the file: a failure that says how much came, no bytes, the
// link dropped, and the next connection works.
void TestServiceClient::fileCutOff()
{
    const QByteArray content = QByteArray(5000, 'x');
    // The first connection is cut after 1200 bytes and later ones are served in full, which lets
    // one peer play both the fault and the recovery. No semaphore is needed, as Pause is not used.
    FakePeer peer(sendingFile(content, 1200, [](int n) { return n == 1 ? FileEnd::Cut : FileEnd::Whole; }, {}));
    auto d = startDaemon(settingsFor(peer.port()));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    // The -1 stands for no report at all. Progress may be missing or lag behind the receipt, so
    // the test only demands that it did not claim more than the 1200 bytes sent.
    qint64 last = -1;
    const auto receipt = d->ReceiveFileBytes(QStringLiteral("Datoteke\\b.bin"), [&](qint64 received, qint64) {
        last = received;
        return true;
    });
    QVERIFY(!receipt.ok);
    QVERIFY(!receipt.cancelled);
    QVERIFY(receipt.bytes.isEmpty());
    QCOMPARE(receipt.size, 5000);
    QCOMPARE(receipt.received, 1200);
    QVERIFY2(receipt.status.startsWith(QStringLiteral("Greska u prijemu: Blok je prekinut nakon 1200 od 5000 bajtova")),
             qPrintable(receipt.status));
    QVERIFY(last <= 1200);
    QVERIFY(!d->isConnected());
    QCOMPARE(d->state(), -2);

    // The same daemon object links again after the loss. The peer counts this as connection 2 and
    // sends the whole file, and the call also shows that the progress function can be left out.
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    const auto again = d->ReceiveFileBytes(QStringLiteral("Datoteke\\b.bin"));
    QVERIFY2(again.ok, qPrintable(again.status));
    QCOMPARE(again.bytes, content);
}

// Cancelled from the progress function: nothing kept, the link given up (the rest is on its way).
void TestServiceClient::fileCancelled()
{
    const QByteArray content = QByteArray(8000, 'c');
    auto resume = std::make_shared<QSemaphore>();
    FakePeer peer(sendingFile(content, 3000, [](int) { return FileEnd::Pause; }, resume));
    auto d = startDaemon(settingsFor(peer.port()));
    QVERIFY(d->OpenLink(QStringLiteral("127.0.0.1"), QString::number(peer.port()), false));
    // The function returns true while less than 3000 bytes have come and false from then on; false
    // is the request to cancel. The peer is paused at that point, so the file can't complete
    // before the cancellation takes effect.
    const auto receipt = d->ReceiveFileBytes(QStringLiteral("Datoteke\\c.bin"),
                                             [](qint64 received, qint64) { return received < 3000; });
    // Released only after the receipt is in, so that the peer's script wakes and ends now instead
    // of sitting out its ten-second wait.
    resume->release();
    QVERIFY(receipt.cancelled);
    QVERIFY(!receipt.ok);
    QVERIFY(receipt.bytes.isEmpty());
    QVERIFY2(receipt.status.contains(QStringLiteral("prekinut na zahtjev korisnika")), qPrintable(receipt.status));
    QVERIFY(!d->isConnected());
}

void TestServiceClient::httpRequests_data()
{
    QTest::addColumn<bool>("web");
    QTest::addColumn<QByteArray>("keyword");
    QTest::addColumn<QByteArray>("responseBody");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("expectedStatus");
    QTest::newRow("block") << false << QByteArray("##SQLexec?**") << makeBlock(">>SQLexec:0;0;OK.")
                           << QByteArray(">>SQLexec:0;0;OK.") << QStringLiteral("OK.");
    QTest::newRow("block, no keyword") << false << QByteArray() << makeBlock(">>VrijemeServera:2012-03-05 07:08:09")
                                       << QByteArray(">>VrijemeServera:2012-03-05 07:08:09") << QStringLiteral("OK.");
    // The content is inflated before it is handed over, so the caller gets the 5000 letters, and
    // the status is the one place that still shows the compressed size.
    QTest::newRow("block, compressed") << false << QByteArray("##SQLexec?**") << makeBlock(compressReply(QByteArray(5000, 'a')))
                                       << QByteArray(5000, 'a') << QStringLiteral("Dekompresija: 46-->5000");
    // A body that doesn't form a block is passed on unchanged and still counts as a success, so
    // plain text from a server reaches the caller. The invalid Base64 row below expects the same
    // in web mode.
    QTest::newRow("not a block") << false << QByteArray("##SQLexec?**") << QByteArray("Zabranjeno.")
                                 << QByteArray("Zabranjeno.") << QStringLiteral("OK.");
    QTest::newRow("empty") << false << QByteArray("##SQLexec?**") << QByteArray() << QByteArray() << QStringLiteral("OK.");
    QTest::newRow("web") << true << QByteArray("##SQLexec?**") << QByteArray(">>SQLexec:0;0;OK.").toBase64()
                         << QByteArray(">>SQLexec:0;0;OK.") << QStringLiteral("OK.");
    // Base64 text is often wrapped into lines; the breaks inside and at the end must be skipped
    // and must not make the text count as invalid.
    QTest::newRow("web, lines") << true << QByteArray("##SQLexec?**") << QByteArray("Pj5TUUxleGVj\r\nOjA7MDtPSy4=\r\n")
                                << QByteArray(">>SQLexec:0;0;OK.") << QStringLiteral("OK.");
    QTest::newRow("web, invalid Base64") << true << QByteArray("##SQLexec?**") << QByteArray("GRESKA: ovo nije Base64!")
                                         << QByteArray("GRESKA: ovo nije Base64!") << QStringLiteral("OK.");
}

void TestServiceClient::httpRequests()
{
    QFETCH(bool, web);
    QFETCH(QByteArray, keyword);
    QFETCH(QByteArray, responseBody);
    QFETCH(QByteArray, expected);
    QFETCH(QString, expectedStatus);
    FakePeer peer([responseBody](PeerLink &link, FakePeer &p) {
        QByteArray head, body;
        while (link.readHttp(&head, &body, 5000)) {
            p.note(QString::fromLatin1(head));
            p.note(QStringLiteral("BODY:") + QString::fromLatin1(body));
            link.write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                       + QByteArray::number(responseBody.size()) + "\r\n\r\n" + responseBody);
        }
    });
    TPrijemParam s = settingsFor(peer.port());
    s.http = true;
    s.web = web;
    auto d = startDaemon(s);
    QVERIFY(d->OpenLink(s.serviceHost, s.servicePort, true));
    // The last quoted character is a single raw Windows-1250 byte. Both sides convert through
    // Latin-1 for the comparison, which maps each byte to one character, so any recoding on the
    // way would show.
    const QByteArray request = "##SQLexec?**update T set \"a\" = '\xE8'";
    QByteArray reply;
    QVERIFY2(d->Request(request, keyword, 0, 3000, &reply), reply.constData());
    QCOMPARE(reply, expected);
    QCOMPARE(d->lastStatus(), expectedStatus);

    QVERIFY(peer.waitForNote(QStringLiteral("BODY:"), 2000));
    const QStringList notes = peer.notes();
    const QString head = notes.at(0);
    const QStringList lines = head.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(0), web ? QStringLiteral("GET /httpkmd.html HTTP/1.1") : QStringLiteral("CONNECT / HTTP/1.1"));
    // The protocol's headers, in this order.
    const QStringList expectedHeaders = {
        QStringLiteral("X-kiroServer: ") + (keyword.isEmpty() ? QStringLiteral("zahtjev") : QString::fromLatin1(keyword)),
        QStringLiteral("X-kiro_base64: ") + (web ? QStringLiteral("on") : QStringLiteral("off")),
        QStringLiteral("X-kiro_block: ") + (web ? QStringLiteral("off") : QStringLiteral("on")),
        QStringLiteral("X-kiro_compress: on"),
        QStringLiteral("X-kiro_korisnik: korisnik:") + kPassword,
    };
    // A header that is missing gives indexOf -1, which is not greater than this start value, so
    // one comparison catches both an absent header and one out of order. Whole lines are compared,
    // not prefixes.
    qsizetype last = -1;
    for (const QString &h : expectedHeaders) {
        const qsizetype at = lines.indexOf(h);
        QVERIFY2(at > last, qPrintable(h + QStringLiteral(" in\n") + head));
        last = at;
    }
    QCOMPARE(notes.at(1), QStringLiteral("BODY:") + QString::fromLatin1(web ? request.toBase64() : request));
}

void TestServiceClient::httpOpenLinkDoesNotConnect()
{
    // The script notes any connection at all, before a byte is read. The test can then show that
    // nothing came by waiting 200 ms in vain for that note.
    FakePeer peer([](PeerLink &, FakePeer &p) { p.note(QStringLiteral("connection")); });
    TPrijemParam s = settingsFor(peer.port());
    s.http = true;
    auto d = startDaemon(s);
    QVERIFY(d->OpenLink(s.serviceHost, s.servicePort, true));
    QCOMPARE(d->lastStatus(), QStringLiteral("http veza"));
    QVERIFY(d->isConnected());
    QVERIFY(!peer.waitForNote(QStringLiteral("connection"), 200));
    QVERIFY(peer.notes().isEmpty());
}

// OpenLink succeeds even though the port is closed, because over HTTP it does not connect. The
// refusal appears with the first request, in the reply and the status alike, and the link still
// counts as open so that a later request can try again.
void TestServiceClient::httpRefused()
{
    TPrijemParam s = settingsFor(closedPort());
    s.http = true;
    auto d = startDaemon(s);
    QVERIFY(d->OpenLink(s.serviceHost, s.servicePort, true));
    QByteArray reply;
    QVERIFY(!d->Request("??Info1**", {}, 0, 3000, &reply));
    QVERIFY2(fromWire(reply).contains(QStringLiteral("refused"), Qt::CaseInsensitive), reply.constData());
    QCOMPARE(d->lastStatus(), fromWire(reply));
    // Over HTTP every request stands alone: the first one shows whether the service is reachable.
    QVERIFY(d->isConnected());
}

// Runs the tests with a core application and no display. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_serviceclient.moc"
