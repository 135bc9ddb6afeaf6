// Hostile peers against the real zuva_servis: what a client that does not play by the rules can
// make the service hold, how long it can keep a slot without logging in, and how fast it can
// guess passwords.

#include "rawlink.h"
#include "servisfixture.h"

#include "core/data/memtable.h"
#include "core/service/framing.h"
#include "core/service/tablestream.h"
#include "core/service/wiretext.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <vector>

namespace {
const QByteArray kUser = "zuvakorisnik";
const QByteArray kPassword = "bramblewick";
constexpr int kMaxRequest = 100000;
constexpr int kMaxReply = 300000;
constexpr int kDeadlineSec = 3; // longer than three attempts braked at kMaxDelayMs one after another
constexpr int kBaseDelayMs = 40;
constexpr int kMaxDelayMs = 640;
constexpr int kMaxConnections = 6;
constexpr int kRows = 20000;

// Writes bytes and lets the peer take what it will: how many it took before it took nothing for
// stallMs.
qint64 pushUntilStalled(QAbstractSocket &socket, const QByteArray &bytes, int stallMs)
{
    socket.write(bytes);
    qint64 left = socket.bytesToWrite();
    QElapsedTimer still;
    still.start();
    while (left > 0 && still.elapsed() < stallMs && socket.state() == QAbstractSocket::ConnectedState) {
        socket.waitForBytesWritten(50);
        if (socket.bytesToWrite() < left) {
            left = socket.bytesToWrite();
            still.restart();
        }
    }
    return bytes.size() - left;
}

QByteArray httpHead(const QByteArray &credentials, qint64 contentLength, const QByteArray &extra = {})
{
    return "CONNECT / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-kiroServer: zahtjev\r\nX-kiro_base64: off\r\n"
           "X-kiro_block: on\r\nX-kiro_compress: on\r\nX-kiro_korisnik: "
        + credentials + "\r\nContent-Length: " + QByteArray::number(contentLength) + "\r\n" + extra + "\r\n";
}

// Milliseconds until a refused handshake is answered.
qint64 refusalTime(const QString &from, int port, const QByteArray &credentials)
{
    RawLink link;
    if (!link.connectFrom(from, port))
        return -1;
    QElapsedTimer t;
    t.start();
    link.sendLine("_connECT_:" + credentials);
    const QByteArray answer = link.readLine(10000);
    return answer.startsWith("_connectERR") ? t.elapsed() : -1;
}
} // namespace

class TestServisHostile : public QObject
{
    Q_OBJECT

private:
    ServisFixture m_fx;
    QByteArray m_big;

    void login(RawLink &link)
    {
        QVERIFY(link.connectTo(m_fx.tcp));
        QVERIFY(link.login(kUser, kPassword));
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(m_fx.prepare(), QString());
        QSqlQuery q(m_fx.db());
        QVERIFY2(q.exec(QStringLiteral("execute block as declare i integer = 0; begin "
                                       "while (i < %1) do begin "
                                       "insert into PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", "
                                       "\"redovan\") values (150, dateadd(:i hour to timestamp '2020-01-01 00:00:00'), 1, "
                                       "mod(:i, 997), 0, 'D'); i = i + 1; end end")
                            .arg(kRows)),
                 qPrintable(q.lastError().text()));
        m_big.resize(4 * 1024 * 1024);
        for (char &c : m_big)
            c = char(QRandomGenerator::global()->bounded(256));
        QFile f(m_fx.path(QStringLiteral("Datoteke/big.bin")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_big);
        f.close();
        const QString started = m_fx.start(QStringLiteral("kompresija_od=2000\nneaktivnost_sek=60\nmax_zahtjev=%1\n"
                                                          "max_odgovor=%2\nmax_veza=%3\nprijava_sek=%4\n"
                                                          "odgoda_prijave_ms=%5\nodgoda_prijave_max_ms=%6\nevidencija=0")
                                               .arg(kMaxRequest)
                                               .arg(kMaxReply)
                                               .arg(kMaxConnections)
                                               .arg(kDeadlineSec)
                                               .arg(kBaseDelayMs)
                                               .arg(kMaxDelayMs),
                                           {{kUser, kPassword, {}}});
        QVERIFY2(started.isEmpty(), qPrintable(started));
    }

    void fileTransferHoldsBackThePeer()
    {
        RawLink link;
        login(link);
        link.socket().setReadBufferSize(64 * 1024); // this peer really reads nothing meanwhile
        link.sendLine("_FILE:<Datoteke\\big.bin");
        // The peer reads nothing of the file and floods the link meanwhile: the service must leave
        // the flood where it is (socket buffers) instead of taking it into its memory.
        QByteArray flood;
        const QByteArray one = zuva::service::makeHeaderLine(18, "##VrijemeServera**")
            + zuva::service::makeBlock("##VrijemeServera**");
        while (flood.size() < 40 * 1024 * 1024)
            flood += one;
        const qint64 taken = pushUntilStalled(link.socket(), flood, 1000);
        QCOMPARE(link.socket().state(), QAbstractSocket::ConnectedState);
        QVERIFY2(taken < 24 * 1024 * 1024, qPrintable(QString::number(taken)));
        // The file still comes whole, and then the requests are answered.
        QCOMPARE(link.readLine(), QByteArray("_FILE:>:start:" + QByteArray::number(m_big.size())));
        QVERIFY(link.readBlock(20000) == m_big);
        QCOMPARE(link.readLine(), QByteArray("_FILE:>:kraj"));
        QVERIFY(link.readBlock().startsWith(">>VrijemeServera:"));
    }

    void httpCredentialsBeforeBody()
    {
        // Wrong credentials and a body that never comes: refused from the head alone, then closed.
        RawLink link;
        QVERIFY(link.connectTo(m_fx.http));
        link.sendRaw(httpHead(kUser + ":kriva", kMaxRequest - 10));
        const QByteArray status = link.readLine(5000);
        QVERIFY2(status.startsWith("HTTP/1.1 403"), status.constData());
        QVERIFY(link.waitClosed(5000));
    }

    void httpHeadsThatCannotBeFollowed_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("absurd length") << httpHead(kUser + ':' + kPassword, Q_INT64_C(1000000000000)) << QByteArray("413");
        QTest::newRow("two lengths") << httpHead(kUser + ':' + kPassword, 5, "Content-Length: 500\r\n")
                                     << QByteArray("400");
    }

    void httpHeadsThatCannotBeFollowed()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, status);
        RawLink link;
        QVERIFY(link.connectTo(m_fx.http));
        link.sendRaw(head + "##Vri");
        const QByteArray line = link.readLine(5000);
        QVERIFY2(line.startsWith(QByteArray("HTTP/1.1 " + status)), line.constData());
        QVERIFY(link.waitClosed(5000));
    }

    void tcpAbsurdLengthCloses()
    {
        RawLink link;
        login(link);
        link.sendRaw(zuva::service::makeHeaderLine(16, "##SQLexec?**") + zuva::service::makeBlockPrefix(0x7FFFFFF0u));
        QVERIFY(zuva::service::fromWire(link.readBlock()).startsWith(QStringLiteral("GRESKA: zahtjev je prevelik")));
        // Nothing is left to read gigabytes for.
        QVERIFY(link.waitClosed(5000));
    }

    void slowPeersGiveTheirSlotBack_data()
    {
        QTest::addColumn<bool>("http");
        QTest::addColumn<QByteArray>("start");   // sent at once
        QTest::addColumn<QByteArray>("trickle"); // then one byte every 300 ms
        QTest::newRow("silent") << false << QByteArray() << QByteArray();
        QTest::newRow("AT lines") << false << QByteArray("AT\r\n") << QByteArray("AT\r\nAT\r\nAT\r\nAT\r\nAT\r\n");
        QTest::newRow("half a handshake") << false << QByteArray("_connECT_:zuva") << QByteArray(200, 'k');
        QTest::newRow("http silent") << true << QByteArray() << QByteArray();
        QTest::newRow("http slow head") << true << QByteArray("GET / HTTP/1.1\r\n") << QByteArray(200, 'x');
        QTest::newRow("http slow body") << true << httpHead(kUser + ':' + kPassword, 1000) << QByteArray(1000, 'y');
    }

    void slowPeersGiveTheirSlotBack()
    {
        QFETCH(bool, http);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, trickle);
        RawLink link;
        QVERIFY(link.connectTo(http ? m_fx.http : m_fx.tcp));
        link.sendRaw(start);
        QElapsedTimer t;
        t.start();
        qsizetype sent = 0;
        while (!link.waitClosed(300) && t.elapsed() < (kDeadlineSec + 4) * 1000) {
            if (sent < trickle.size())
                link.sendRaw(trickle.mid(sent++, 1));
        }
        QVERIFY2(t.elapsed() < (kDeadlineSec + 3) * 1000, qPrintable(QString::number(t.elapsed())));
    }

    void silentCrowdKeepsSlotsForLoggedIn()
    {
        std::vector<std::unique_ptr<RawLink>> in;
        for (int i = 0; i < kMaxConnections / 2; ++i) {
            in.push_back(std::make_unique<RawLink>());
            login(*in.back());
        }
        // A crowd that connects and says nothing, more than all the slots.
        std::vector<std::unique_ptr<RawLink>> crowd;
        for (int i = 0; i < 2 * kMaxConnections; ++i) {
            crowd.push_back(std::make_unique<RawLink>());
            crowd.back()->connectTo(m_fx.tcp);
        }
        // The service accepts connections in the order they came, so the crowd is in before this one.
        // Another client still gets in, and those logged in stay.
        RawLink late;
        login(late);
        QVERIFY(late.request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
        for (const auto &link : in)
            QVERIFY(link->request("##VrijemeServera**").startsWith(">>VrijemeServera:"));
    }

    void guessingSlowsDown()
    {
        // One address, one guess after another: each failure doubles the delay.
        std::vector<qint64> times;
        for (int i = 0; i < 5; ++i)
            times.push_back(refusalTime(QStringLiteral("127.0.0.2"), m_fx.tcp, "ime" + QByteArray::number(i) + ":x"));
        for (qint64 ms : times)
            QVERIFY(ms >= 0);
        QVERIFY2(times[4] >= 4 * times[0] && times[4] >= kMaxDelayMs / 2,
                 qPrintable(QStringLiteral("%1 .. %2").arg(times[0]).arg(times[4])));

        // The same address with three connections at once: checked one after another.
        std::vector<std::unique_ptr<RawLink>> links;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 3; ++i) {
            links.push_back(std::make_unique<RawLink>());
            QVERIFY(links.back()->connectFrom(QStringLiteral("127.0.0.2"), m_fx.tcp));
            links.back()->sendLine("_connECT_:paralelno" + QByteArray::number(i) + ":x");
        }
        for (const auto &link : links)
            QVERIFY(link->readLine(10000).startsWith("_connectERR"));
        QVERIFY2(t.elapsed() >= 2 * kMaxDelayMs, qPrintable(QString::number(t.elapsed())));

        // One name guessed from ever new addresses: braked by the name.
        const qint64 fresh = refusalTime(QStringLiteral("127.0.0.3"), m_fx.tcp, "mara:x");
        for (int i = 4; i < 7; ++i)
            QVERIFY(refusalTime(QStringLiteral("127.0.0.%1").arg(i), m_fx.tcp, kUser + ":x") >= 0);
        const qint64 braked = refusalTime(QStringLiteral("127.0.0.7"), m_fx.tcp, kUser + ":x");
        QVERIFY2(braked >= 4 * fresh, qPrintable(QStringLiteral("%1 vs %2").arg(braked).arg(fresh)));
        // The right password still opens, and forgets the name's failures.
        RawLink link;
        QVERIFY(link.connectFrom(QStringLiteral("127.0.0.8"), m_fx.tcp));
        QVERIFY(link.login(kUser, kPassword));
    }

    void longReplyStreamedOrRefused_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("fits");
        QTest::newRow("several batches") << 3000 << true;
        QTest::newRow("beyond the limit") << kRows << false;
    }

    void longReplyStreamedOrRefused()
    {
        QFETCH(int, rows);
        QFETCH(bool, fits);
        const QByteArray sql = "SELECT FIRST " + QByteArray::number(rows) + " * FROM PODACI ORDER BY \"termin\"";
        RawLink link;
        login(link);
        bool compressed = false;
        const QByteArray reply = link.request("##tableSQLupit?**" + sql, &compressed);
        if (!fits) {
            QVERIFY2(zuva::service::fromWire(reply).startsWith(QStringLiteral("Odgovor na upit je prevelik")),
                     reply.left(200).constData());
            return;
        }
        QVERIFY(compressed);
        QVERIFY2(reply.startsWith(">>SQLtable:"), reply.left(200).constData());
        zuva::data::MemTable table;
        QString error;
        QVERIFY2(zuva::service::readTableStream(QByteArrayView(reply).sliced(11), table, &error), qPrintable(error));
        QCOMPARE(table.rowCount(), rows);
        QCOMPARE(table.integer(rows - 1, table.fieldIndex(u"podatak")), qint64((rows - 1) % 997));
        QCOMPARE(table.dateTime(rows - 1, table.fieldIndex(u"termin")),
                 QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(3600LL * (rows - 1)));
    }
};

QTEST_GUILESS_MAIN(TestServisHostile)
#include "tst_servis_hostile.moc"
