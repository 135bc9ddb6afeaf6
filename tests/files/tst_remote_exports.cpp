// The exports in remote mode against the real service program on loopback, run as the window and
// zuva_izvoz run them (through the data module): the files must be the same bytes as the local
// exports of the same database (the table XML apart from its processing time).

#include "core/data/zuvadm.h"
#include "core/app/commandline.h"
#include "core/app/settingsstore.h"
#include "core/files/exportcommands.h"
#include "core/files/izvozcli.h"
#include "core/service/remoteserviceclient.h"
#include "exportfixture.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::files;
using namespace Qt::StringLiterals;

namespace {

const QString kUser = u"izvoz"_s;
// The insert in initTestCase spells the same name and password out in its SQL, so a change here
// has to be made there too.
const QString kPassword = u"tajna-lozinka"_s;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The processing time differs from run to run, so its digits are taken out of both files: a
// VrijemeObrade of 17 and one of 240 become the same empty element. An element without digits
// stays as it is and then shows up as a difference.
QByteArray withoutTime(QByteArray xml)
{
    static const QRegularExpression time(QStringLiteral("<VrijemeObrade>\\d+</VrijemeObrade>"));
    return QString::fromUtf8(xml).replace(time, QStringLiteral("<VrijemeObrade/>")).toUtf8();
}

} // namespace

// One database serves both sides: the local data module opens m_fdb itself, while the service
// program started in initTestCase works on the same file. params() selects the side, and the tests
// build a new data module or settings profile from its result.
class TstRemoteExports : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;
    testsupport::ServisRunner m_servis;

    // The service's TCP port is known once initTestCase has started the program.
    // commandLineExitCodes takes these parameters as a base and replaces the port and the link
    // kind where it wants HTTP or a closed port.
    app::TPrijemParam params(bool local) const
    {
        if (!local)
            return testsupport::serviceParams(m_servis.tcpPort(), kUser, kPassword);
        app::TPrijemParam p = testsupport::localParams(m_fdb);
        p.userName = kUser;
        p.userPassword = kPassword;
        return p;
    }

private slots:
    void initTestCase()
    {
        // The table XML names the database; "Đ" in UTF-8 holds a byte that Windows-1250 leaves
        // undefined, which a text link would turn into "?".
        QVERIFY(QDir(m_dir.path()).mkpath(u"Đurđevac"_s));
        m_fdb = m_dir.filePath(u"Đurđevac/zuva.fdb"_s);
        QCOMPARE(testsupport::createSchemaDatabase(m_fdb), QString());
        {
            // The block ends the life of the handle and the query before removeDatabase, and the
            // file is closed before the service opens it.
            QSqlDatabase db = testsupport::openEmbedded(m_fdb, u"fixture"_s);
            QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
            fillExportFixture(db);
            // The profile's user of zuva_izvoz, with the right "Prebacivanje podataka".
            QSqlQuery q(db);
            QVERIFY2(q.exec(u"insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", "
                            "\"prava_pristupa\") values (31, 'izvoz', 'tajna-lozinka', 'D', 'N', 5)"_s),
                     qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(u"fixture"_s);

        // The setting datoteke below names this folder by a relative path; it is made before the
        // service starts.
        QDir().mkpath(m_dir.filePath(u"Datoteke"_s));
        testsupport::ServisSettings servis;
        servis.database = m_fdb;
        // The user has to be known twice: here to the service, and in KORISNICI of the database
        // for the right to export.
        servis.users = {{kUser, kPassword}};
        // Opens the HTTP link beside the TCP one, which the http rows of commandLineExitCodes
        // need.
        servis.http = true;
        servis.extra = {u"datoteke=Datoteke"_s};
        const QString started = m_servis.start(m_dir.path(), servis);
        QVERIFY2(started.isEmpty(), qPrintable(started));
    }

    // Stops the service while its database folder still exists; m_dir is removed later, when the
    // test object is destroyed.
    void cleanupTestCase() { m_servis.stop(); }

    void sameFilesAsLocal_data()
    {
        // The kind travels as an int, so the enum needs no registration as a meta type; the test
        // casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("seven");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("file");
        // The expected names show the rule: _7 marks the wide form of the SV data, _2 stands for
        // channel 2, and channel 1 adds nothing. The extension ends in the last two digits of the
        // year.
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
        // The exported file stays in localOut, which has to live until the comparison at the end.
        local.Disconnect();

        // As the window and zuva_izvoz run them: through the data module.
        data::TZUVA_DM remote(params(false), service::remoteServiceFactory());
        QVERIFY2(remote.Connect(), qPrintable(remote.connectionErrors()));
        // A module that had opened the database itself would also produce equal files, and the
        // test would then say nothing about the service.
        QVERIFY(!remote.isLocalMode());
        QTemporaryDir remoteOut;
        ExportCommands rx(remote, remoteOut.path());
        const ExportResult rr = rx.run(ExportKind(kind), 4, ExportTarget{station, channel}, period);
        remote.Disconnect();
        QCOMPARE(rr.resultText, u"OK."_s);
        QCOMPARE(rr.filePath, remoteOut.filePath(file));

        const QByteArray expected = readAll(lr.filePath);
        // readAll gives an empty array for a missing file, so two missing files would otherwise
        // compare as equal.
        QVERIFY(!expected.isEmpty());
        if (file.endsWith(u".xml"_s))
            QCOMPARE(withoutTime(readAll(rr.filePath)), withoutTime(expected));
        else
            QCOMPARE(readAll(rr.filePath), expected);
    }

    // zuva_izvoz over the service: the exit codes its README promises, in both link kinds.
    void commandLineExitCodes_data()
    {
        QTest::addColumn<bool>("http");
        QTest::addColumn<int>("port"); // 0: the service's, -1: a closed one
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("exit");
        // Both link kinds must give CliOk for the same account. A wrong password ends as
        // CliNoLogin, because the service did answer, and a closed port as CliNoConnection.
        QTest::newRow("tcp") << false << 0 << kPassword << int(data::CliOk);
        QTest::newRow("http") << true << 0 << kPassword << int(data::CliOk);
        QTest::newRow("http wrong password") << true << 0 << u"kriva"_s << int(data::CliNoLogin);
        QTest::newRow("http unreachable") << true << -1 << kPassword << int(data::CliNoConnection);
        QTest::newRow("tcp unreachable") << false << -1 << kPassword << int(data::CliNoConnection);
    }
    void commandLineExitCodes()
    {
        QFETCH(bool, http);
        QFETCH(int, port);
        QFETCH(QString, password);
        QFETCH(int, exit);
        // A new folder for each row keeps the settings and the key of one row out of the next.
        QTemporaryDir home;
        QSettings store(home.filePath(u"postavke.ini"_s), QSettings::IniFormat);
        const testsupport::RefusingPort closed; // held until zuva_izvoz has tried it
        {
            app::SettingsStore s(store, home.filePath(u"kljuc"_s), app::CommandLine::parse({u"Servis"_s}));
            app::TPrijemParam p;
            s.loadSettings(p);
            app::TPrijemParam fields = params(false);
            fields.http = http;
            // Port 0 with http set gives httpPort(), port 0 without it gives tcpPort(), and -1
            // gives the port held by closed, whatever the link kind.
            fields.servicePort = QString::number(port == 0 ? (http ? m_servis.httpPort() : m_servis.tcpPort()) : closed.port());
            fields.userPassword = password;
            fields.timeoutMs = 5000;
            s.saveSettings(p, fields);
        }
        IzvozOptions o;
        QString error;
        QTemporaryDir out;
        QVERIFY(parseIzvozArguments({u"Servis"_s, u"--stanica"_s, u"123"_s, u"--kanal"_s, u"2"_s, u"--godina"_s,
                                     u"2023"_s, u"--mapa"_s, out.path()},
                                    &o, &error));
        IzvozEnvironment env;
        env.session.programFolder = home.path();
        env.session.store = &store;
        env.session.keyFilePath = home.filePath(u"kljuc"_s);
        env.session.serviceFactory = service::remoteServiceFactory();
        QString outText;
        QString errText;
        QTextStream outStream(&outText);
        QTextStream errStream(&errText);
        QCOMPARE(runIzvoz(o, env, outStream, errStream), exit);
        errStream.flush();
        // The file must exist exactly when the exit code is CliOk: a success has written it, and a
        // failure leaves no export behind.
        QCOMPARE(QFileInfo::exists(out.filePath(u"SV123_2.G23"_s)), exit == data::CliOk);
        QVERIFY2(exit == data::CliOk || !errText.isEmpty(), "a failure must say why");
        if (exit == data::CliNoConnection)
            QVERIFY2(errText.contains(u"Nema veze"_s), qPrintable(errText));
    }
};

QTEST_GUILESS_MAIN(TstRemoteExports)
#include "tst_remote_exports.moc"
