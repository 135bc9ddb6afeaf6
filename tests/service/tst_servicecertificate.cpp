// A centre whose service presents its own self-signed certificate: the client trusts it only when
// the profile names that certificate ("ssl_certifikat"), over TLS and over HTTPS, going the whole
// way from the settings store through the data module to the real service program.
#include "core/app/commandline.h"
#include "core/app/settingsstore.h"
#include "core/data/zuvadm.h"
#include "core/service/remoteserviceclient.h"

#include "testcerts.h"
#include "tests/support/testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using zuva::app::TPrijemParam;
using zuva::data::TZUVA_DM;

namespace {

const QString kUser = QStringLiteral("centar");
const QString kPassword = QStringLiteral("Lozinka-7-centar");

QString hashPassword(const QString &password)
{
    QProcess p;
    p.start(QStringLiteral(ZUVA_SERVIS_EXE), {QStringLiteral("--hash-password")});
    p.write(password.toUtf8() + "\n");
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TstServiceCertificate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_servis;
    quint16 m_tls = 0;
    quint16 m_https = 0;

    // The profile as the configuration dialog saves it, read back as the program reads it.
    TPrijemParam profile(bool https, const QString &certificate)
    {
        QSettings store(m_dir.filePath(QStringLiteral("postavke.ini")), QSettings::IniFormat);
        const auto cmd = zuva::app::CommandLine::parse({QStringLiteral("Centar")});
        zuva::app::SettingsStore s(store, m_dir.filePath(QStringLiteral("kljuc")), cmd);
        TPrijemParam p;
        s.loadSettings(p);
        TPrijemParam fields = p;
        fields.localDatabase = false;
        fields.ssl = true;
        fields.http = https;
        fields.serviceHost = QStringLiteral("127.0.0.1");
        fields.servicePort = QString::number(https ? m_https : m_tls);
        fields.userName = kUser;
        fields.userPassword = kPassword;
        fields.serviceCaCertificate = certificate;
        s.saveSettings(p, fields);
        TPrijemParam loaded;
        zuva::app::SettingsStore(store, m_dir.filePath(QStringLiteral("kljuc")), cmd).loadSettings(loaded);
        return loaded;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(makeTestCertificates(m_dir.path()), QString());
        const QString fdb = m_dir.filePath(QStringLiteral("zuva.fdb"));
        QCOMPARE(zuva::testsupport::createSchemaDatabase(fdb), QString());
        m_tls = freeLoopbackPort();
        m_https = freeLoopbackPort();
        QFile f(m_dir.filePath(QStringLiteral("zuva_servis.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Servis]\nadresa=127.0.0.1\ntcp_port=0\ntcps_port=%1\nhttps_port=%2\n"
                               "certifikat=self.crt\nkljuc=self.key\n[Baza]\nhost=\nbaza=zuva.fdb\n"
                               "korisnik=SYSDBA\nlozinka=masterkey\n[Korisnici]\n%3=%4\n")
                    .arg(m_tls)
                    .arg(m_https)
                    .arg(kUser, hashPassword(kPassword))
                    .toUtf8());
        f.close();
        m_servis.setProgram(QStringLiteral(ZUVA_SERVIS_EXE));
        m_servis.setArguments({QStringLiteral("--config"), f.fileName()});
        m_servis.start();
        QVERIFY(m_servis.waitForStarted(10000));
        QByteArray ready;
        QElapsedTimer t;
        t.start();
        while (!ready.contains("ZUVA servis spreman") && t.elapsed() < 30000 && m_servis.state() == QProcess::Running) {
            m_servis.waitForReadyRead(200);
            ready += m_servis.readAllStandardOutput();
        }
        QVERIFY2(ready.contains("ZUVA servis spreman"), QByteArray(ready + m_servis.readAllStandardError()).constData());
    }

    void cleanupTestCase()
    {
        m_servis.terminate();
        if (!m_servis.waitForFinished(10000))
            m_servis.kill();
    }

    void trustedOnlyWhenNamed_data()
    {
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("tls, named") << false << QStringLiteral("self.crt") << true;
        QTest::newRow("tls, system roots only") << false << QString() << false;
        QTest::newRow("tls, another one named") << false << QStringLiteral("ca.crt") << false;
        QTest::newRow("https, named") << true << QStringLiteral("self.crt") << true;
        QTest::newRow("https, system roots only") << true << QString() << false;
    }
    void trustedOnlyWhenNamed()
    {
        QFETCH(bool, https);
        QFETCH(QString, certificate);
        QFETCH(bool, trusted);
        const TPrijemParam p = profile(https, certificate.isEmpty() ? QString() : m_dir.filePath(certificate));
        QCOMPARE(p.serviceCaCertificate, certificate.isEmpty() ? QString() : m_dir.filePath(certificate));

        TZUVA_DM dm(p, zuva::service::remoteServiceFactory());
        // Over HTTPS the link opens without meeting the service; the first request tells.
        const bool connected = dm.Connect();
        const std::optional<QString> time =
            connected ? dm.ServiceRequest(QStringLiteral("##VrijemeServera**"), QString()) : std::nullopt;
        QCOMPARE(time.has_value() && time->startsWith(QStringLiteral(">>VrijemeServera:")), trusted);
        if (!trusted && !https) // a failed verification is a failed connect, with the reason kept
            QVERIFY2(!connected && !dm.connectionErrors().isEmpty(), qPrintable(dm.connectionErrors()));
    }
};

QTEST_GUILESS_MAIN(TstServiceCertificate)
#include "tst_servicecertificate.moc"
