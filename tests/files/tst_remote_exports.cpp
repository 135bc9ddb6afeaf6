// The exports in remote mode against the real service program on loopback: the files must be the
// same bytes as the local exports of the same database (the table XML apart from its processing
// time).

#include "core/data/zuvadm.h"
#include "core/files/daemonexportlink.h"
#include "core/files/exportcommands.h"
#include "core/service/remoteserviceclient.h"
#include "exportfixture.h"
#include "passwordhash.h"
#include "servisrunner.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::files;
using namespace Qt::StringLiterals;

namespace {

const QString kUser = u"izvoz"_s;
const QString kPassword = u"tajna-lozinka"_s;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray withoutTime(QByteArray xml)
{
    static const QRegularExpression time(QStringLiteral("<VrijemeObrade>\\d+</VrijemeObrade>"));
    return QString::fromUtf8(xml).replace(time, QStringLiteral("<VrijemeObrade/>")).toUtf8();
}

} // namespace

class TstRemoteExports : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;
    int m_port = 0;
    ServisRunner m_servis;

    app::TPrijemParam params(bool local) const
    {
        app::TPrijemParam p;
        p.localDatabase = local;
        p.sqlServer = false;
        p.databaseHost.clear();
        p.databaseName = m_fdb;
        p.databaseUser = u"SYSDBA"_s;
        p.databasePassword = u"masterkey"_s;
        p.serviceHost = u"127.0.0.1"_s;
        p.servicePort = QString::number(m_port);
        p.ssl = false;
        p.http = false;
        p.userName = kUser;
        p.userPassword = kPassword;
        p.timeoutMs = 20000;
        return p;
    }

private slots:
    void initTestCase()
    {
        m_fdb = m_dir.filePath(u"zuva.fdb"_s);
        QCOMPARE(testsupport::createSchemaDatabase(m_fdb), QString());
        {
            QSqlDatabase db = testsupport::openEmbedded(m_fdb, u"fixture"_s);
            QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
            fillExportFixture(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(u"fixture"_s);

        m_port = ServisRunner::freePort();
        QVERIFY(m_port);
        QDir().mkpath(m_dir.filePath(u"Datoteke"_s));
        const QString ini = m_dir.filePath(u"servis.ini"_s);
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Servis]\nadresa=127.0.0.1\ntcp_port=%1\ndatoteke=Datoteke\n"
                               "[Baza]\nhost=\nbaza=%2\nkorisnik=SYSDBA\nlozinka=masterkey\n[Korisnici]\n%3=%4\n")
                    .arg(m_port)
                    .arg(m_fdb, kUser, centre::hashPassword(kPassword.toUtf8(), 2000))
                    .toUtf8());
        f.close();
        const QString started = m_servis.start(ini);
        QVERIFY2(started.isEmpty(), qPrintable(started));
    }

    void cleanupTestCase() { m_servis.stop(); }

    void sameFilesAsLocal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("seven");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("file");
        QTest::newRow("SV data") << int(ExportKind::SvData) << 123 << 2 << false << QDate(2023, 3, 1) << QDate(2023, 3, 2)
                                 << u"SV123_2.G23"_s;
        QTest::newRow("SV data 7") << int(ExportKind::SvData) << 123 << 2 << true << QDate(2023, 3, 1) << QDate(2023, 3, 2)
                                   << u"SV123_7_2.G23"_s;
        QTest::newRow("SV discharge l/s") << int(ExportKind::SvDischarge) << 77 << 1 << true << QDate(2024, 3, 1)
                                          << QDate(2024, 3, 2) << u"SQ77.G24"_s;
        QTest::newRow("XML data") << int(ExportKind::XmlData) << 123 << 2 << false << QDate(2023, 1, 1)
                                  << QDate(2023, 12, 31) << u"P2_123.xml"_s;
        QTest::newRow("XML discharge") << int(ExportKind::XmlDischarge) << 77 << 1 << false << QDate(2024, 2, 29)
                                       << QDate(2024, 2, 29) << u"Q_77.xml"_s;
    }
    void sameFilesAsLocal()
    {
        QFETCH(int, kind);
        QFETCH(int, station);
        QFETCH(int, channel);
        QFETCH(bool, seven);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, file);
        const ExportPeriod period{first, last, seven};

        data::TZUVA_DM local(params(true));
        QVERIFY2(local.Connect(), qPrintable(local.connectionErrors()));
        QTemporaryDir localOut;
        ExportCommands lx(local, localOut.path());
        const ExportResult lr = lx.run(ExportKind(kind), 4, ExportTarget{station, channel}, period);
        QVERIFY2(lr.ok(), qPrintable(lr.resultText));
        local.Disconnect();

        data::TZUVA_DM remote(params(false), service::remoteServiceFactory());
        QVERIFY2(remote.Connect(), qPrintable(remote.connectionErrors()));
        QVERIFY(!remote.isLocalMode());
        auto *client = dynamic_cast<service::RemoteServiceClient *>(remote.service());
        QVERIFY(client && client->daemon());
        DaemonExportLink bytes(*client->daemon());

        QTemporaryDir viaModule;
        QTemporaryDir viaBytes;
        ExportCommands mx(remote, viaModule.path());
        ExportCommands bx(remote, viaBytes.path(), &bytes);
        const ExportResult mr = mx.run(ExportKind(kind), 4, ExportTarget{station, channel}, period);
        const ExportResult br = bx.run(ExportKind(kind), 4, ExportTarget{station, channel}, period);
        remote.Disconnect();
        QCOMPARE(mr.resultText, u"OK."_s);
        QCOMPARE(br.resultText, u"OK."_s);
        QCOMPARE(mr.filePath, viaModule.filePath(file));

        const QByteArray expected = readAll(lr.filePath);
        QVERIFY(!expected.isEmpty());
        if (file.endsWith(u".xml"_s)) {
            QCOMPARE(withoutTime(readAll(br.filePath)), withoutTime(expected));
            QCOMPARE(withoutTime(readAll(mr.filePath)), withoutTime(expected));
        } else {
            QCOMPARE(readAll(br.filePath), expected);
            QCOMPARE(readAll(mr.filePath), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TstRemoteExports)
#include "tst_remote_exports.moc"
