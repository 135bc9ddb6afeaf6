// The client's TLS against a server the project did not write (openssl s_server): the service's
// certificate must be trusted and name the host, or the connect fails before any credential is sent.
#include "core/service/tcpprijemdaemon.h"
#include "core/service/wiretext.h"

#include "tests/support/testcerts.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using zuva::app::TPrijemParam;
using namespace zuva::service;

namespace {

// openssl s_server on 127.0.0.1: after the TLS handshake, what was written to its input goes to the
// client ("\n" sent as CR LF): here the handshake's answer, or a whole HTTP response.
class SServer final
{
public:
    // Runs on every exit from a test, also when a QVERIFY returns early, so no s_server process
    // outlives its test. The wait after the kill lets the process end before QProcess is
    // destroyed.
    ~SServer()
    {
        m_p.kill();
        m_p.waitForFinished(3000);
    }

    // Returns an empty string once the server listens, or else the error text with the server's
    // output. The files name.crt and name.key must be in dir, because they are passed as relative
    // names and dir becomes the working directory.
    QString start(const QString &dir, const QString &name, const QByteArray &toSend)
    {
        m_p.setWorkingDirectory(dir);
        m_p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args = {QStringLiteral("s_server"), QStringLiteral("-accept"),
                            QStringLiteral("127.0.0.1:0"), QStringLiteral("-cert"), name + QStringLiteral(".crt"),
                            QStringLiteral("-key"), name + QStringLiteral(".key")};
        args << QStringLiteral("-crlf");
        m_p.start(QStringLiteral("openssl"), args);
        // Port 0: the system picks a free one, and s_server names it ("ACCEPT 127.0.0.1:P").
        static const QRegularExpression accept(QStringLiteral("ACCEPT 127\\.0\\.0\\.1:(\\d+)\n"));
        QRegularExpressionMatch m;
        (void)QTest::qWaitFor(
            [&] {
                // The ACCEPT line may arrive in parts, so the output is collected and searched
                // again each time. The pattern asks for the line end too: without it, port 43512
                // could be read as 43 from a half-received line.
                m_out += m_p.readAll();
                m = accept.match(QString::fromLocal8Bit(m_out));
                // A process that failed to start or has already ended stops the wait at once
                // instead of using up the 10 seconds.
                return m.hasMatch() || m_p.state() == QProcess::NotRunning;
            },
            10000);
        if (!m.hasMatch())
            return QStringLiteral("s_server did not start: ") + QString::fromLocal8Bit(m_out);
        m_port = m.captured(1).toUShort();
        m_p.write(toSend);
        return {};
    }

    quint16 port() const { return m_port; }
    // Returns everything received since start, not just the new part, so a test can call it
    // repeatedly until a text appears. It waits at most 200 ms for more output.
    QByteArray output()
    {
        m_p.waitForReadyRead(200);
        m_out += m_p.readAll();
        return m_out;
    }

private:
    QProcess m_p;
    QByteArray m_out;
    quint16 m_port = 0;
};

} // namespace

class TestServiceTls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tcpTls_data();
    void tcpTls();
    void httpsWeb_data();
    void httpsWeb();
    void unreadableCaFile();

private:
    TPrijemParam settings(quint16 port, bool withCa) const;
    QTemporaryDir m_dir;
};

// Makes the certificates once for all tests. If this fails, Qt Test runs none of the test
// functions.
void TestServiceTls::initTestCase()
{
    ZUVA_SKIP_OR_FAIL(zuva::testsupport::missingTool("openssl"));
    QVERIFY(m_dir.isValid());
    const QString e = zuva::testsupport::makeTestCertificates(m_dir.path());
    QVERIFY2(e.isEmpty(), qPrintable(e));
}

TPrijemParam TestServiceTls::settings(quint16 port, bool withCa) const
{
    TPrijemParam p;
    p.ssl = true;
    p.serviceHost = QStringLiteral("127.0.0.1");
    p.servicePort = QString::number(port);
    p.userName = QStringLiteral("korisnik");
    p.userPassword = QStringLiteral("tajna-Lozinka-77");
    p.timeoutMs = 3000;
    if (withCa)
        p.serviceCaCertificate = m_dir.filePath(QStringLiteral("ca.crt"));
    return p;
}

void TestServiceTls::tcpTls_data()
{
    QTest::addColumn<QString>("cert");
    QTest::addColumn<bool>("withCa");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("ok");
    // The first two rows use one certificate under two host names, so it has to name both the
    // address and localhost.
    QTest::newRow("trusted, right address") << QStringLiteral("good") << true << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("trusted, right name") << QStringLiteral("good") << true << QStringLiteral("localhost") << true;
    QTest::newRow("wrong host name") << QStringLiteral("wrong") << true << QStringLiteral("127.0.0.1") << false;
    QTest::newRow("untrusted: system roots only") << QStringLiteral("good") << false << QStringLiteral("127.0.0.1") << false;
    // Giving the CA file does not help here: a self-signed certificate is not issued by that CA.
    QTest::newRow("self-signed") << QStringLiteral("self") << true << QStringLiteral("127.0.0.1") << false;
    QTest::newRow("self-signed, system roots") << QStringLiteral("self") << false << QStringLiteral("127.0.0.1") << false;
}

void TestServiceTls::tcpTls()
{
    QFETCH(QString, cert);
    QFETCH(bool, withCa);
    QFETCH(QString, host);
    QFETCH(bool, ok);
    SServer server;
    const QString e = server.start(m_dir.path(), cert, "_connectOK!\n");
    QVERIFY2(e.isEmpty(), qPrintable(e));
    TPrijemParam s = settings(server.port(), withCa);
    TTCPprijemDaemon d(s);
    d.start();
    QTRY_VERIFY(d.loopRuns());
    // The host comes from the data row and not from the settings, so the same listening server can
    // be reached under different names.
    const bool opened = d.OpenLink(host, s.servicePort, false);
    QCOMPARE(opened, ok);
    QCOMPARE(d.isConnected(), ok);
    if (ok) {
        QCOMPARE(d.lastStatus(), QStringLiteral("_connectOK!"));
        // The server prints what it received from its own process, so the text may come after
        // OpenLink returns and has to be polled for.
        QTRY_VERIFY(server.output().contains("_connECT_:korisnik:"));
    } else {
        QVERIFY2(d.lastStatus().startsWith(QStringLiteral("[openssl] ")), qPrintable(d.lastStatus()));
        QVERIFY2(d.lastStatus().contains(QStringLiteral(" - ")), qPrintable(d.lastStatus()));
        // Nothing, least of all the password, went to a server that could not prove who it is.
        QVERIFY(!server.output().contains("_connECT_"));
        QVERIFY(!d.status().takeLog().join(u'\n').contains(s.userPassword));
    }
}

void TestServiceTls::httpsWeb_data()
{
    QTest::addColumn<QString>("cert");
    QTest::addColumn<bool>("withCa");
    QTest::addColumn<bool>("ok");
    QTest::newRow("trusted") << QStringLiteral("good") << true << true;
    QTest::newRow("wrong host name") << QStringLiteral("wrong") << true << false;
    QTest::newRow("untrusted") << QStringLiteral("good") << false << false;
}

void TestServiceTls::httpsWeb()
{
    QFETCH(QString, cert);
    QFETCH(bool, withCa);
    QFETCH(bool, ok);
    SServer server;
    // The 36 characters become 48 in Base64, and Content-Length must count the encoded ones. The
    // body has no line end, so -crlf does not change its length.
    const QByteArray body = QByteArray(">>VrijemeServera:2012-03-05 07:08:09").toBase64();
    const QString e = server.start(m_dir.path(), cert,
                                   "HTTP/1.1 200 OK\nContent-Length: " + QByteArray::number(body.size()) + "\n\n" + body);
    QVERIFY2(e.isEmpty(), qPrintable(e));
    TPrijemParam s = settings(server.port(), withCa);
    s.http = true;
    s.web = true;
    TTCPprijemDaemon d(s);
    d.start();
    QTRY_VERIFY(d.loopRuns());
    // Over HTTP the link opens in every row, even with a certificate that will be refused. The
    // certificate decides the result of Request.
    QVERIFY(d.OpenLink(s.serviceHost, s.servicePort, true));
    QByteArray reply;
    const bool answered = d.Request("##VrijemeServera**", {}, 0, 3000, &reply);
    QVERIFY2(answered == ok, QByteArray(reply + "\n" + server.output()).constData());
    if (ok) {
        QCOMPARE(reply, QByteArray(">>VrijemeServera:2012-03-05 07:08:09"));
    } else {
        // A failed request also fills the reply, so only the returned bool tells an answer from a
        // failure.
        QVERIFY(!reply.isEmpty());
        QVERIFY(!server.output().contains("X-kiro_korisnik"));
    }
}

void TestServiceTls::unreadableCaFile()
{
    SServer server;
    const QString e = server.start(m_dir.path(), QStringLiteral("good"), "_connectOK!\n");
    QVERIFY2(e.isEmpty(), qPrintable(e));
    TPrijemParam s = settings(server.port(), false);
    // This file is never created. The connect must fail and name it, not carry on without the CA
    // the user asked for.
    s.serviceCaCertificate = m_dir.filePath(QStringLiteral("nema.pem"));
    TTCPprijemDaemon d(s);
    d.start();
    QTRY_VERIFY(d.loopRuns());
    QVERIFY(!d.OpenLink(s.serviceHost, s.servicePort, false));
    QVERIFY2(d.lastStatus().contains(QStringLiteral("nema.pem")), qPrintable(d.lastStatus()));
}

// The Q_OBJECT class stands in a .cpp file, so its moc output is included below; without it the
// program does not link.
QTEST_GUILESS_MAIN(TestServiceTls)
#include "tst_servicetls.moc"
