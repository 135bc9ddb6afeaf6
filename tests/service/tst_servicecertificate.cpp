// A centre whose service presents its own self-signed certificate: the client trusts it only when
// the profile names that certificate ("ssl_certifikat"), over TLS and over HTTPS, going the whole
// way from the settings store through the data module to the real service program.
#include "core/app/commandline.h"
#include "core/app/settingsstore.h"
#include "core/data/zuvadm.h"
#include "core/service/remoteserviceclient.h"

#include "tests/support/servisrunner.h"
#include "tests/support/testcerts.h"
#include "tests/support/testsupport.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using zuva::app::TPrijemParam;
using zuva::data::TZUVA_DM;

namespace {

const QString kUser = QStringLiteral("centar");
const QString kPassword = QStringLiteral("Lozinka-7-centar");

} // namespace

class TstServiceCertificate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    zuva::testsupport::ServisRunner m_servis;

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
        fields.servicePort = QString::number(https ? m_servis.httpsPort() : m_servis.tcpsPort());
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
        QCOMPARE(zuva::testsupport::makeTestCertificates(m_dir.path()), QString());
        const QString fdb = m_dir.filePath(QStringLiteral("zuva.fdb"));
        QCOMPARE(zuva::testsupport::createSchemaDatabase(fdb), QString());
        zuva::testsupport::ServisSettings servis;
        servis.database = fdb;
        servis.users = {{kUser, kPassword}};
        servis.tls = true;
        servis.http = true;
        servis.certificate = QStringLiteral("self.crt");
        servis.key = QStringLiteral("self.key");
        const QString started = m_servis.start(m_dir.path(), servis);
        QVERIFY2(started.isEmpty(), qPrintable(started));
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
