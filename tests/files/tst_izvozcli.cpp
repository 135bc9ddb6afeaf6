/*
 * Runs the station export command line in-process against a small embedded database and checks
 * argument parsing, exit codes, messages and written files. The set-up creates the schema, inserts
 * one station, one reading and two users, and saves settings profiles that lead to that database.
 * A test passes its argument list through the parser and, if the list is accepted, on to runIzvoz,
 * with the output caught in strings. Database, settings store and key file are shared, so the
 * set-up has to come first, and the test that adds settings by hand does so under a profile name
 * of its own.
 */
#include "core/app/commandline.h"
#include "core/app/settingsstore.h"
#include "core/files/izvozcli.h"
#include "core/files/svformat.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace zuva;
using namespace zuva::files;
using namespace Qt::StringLiterals;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file looks like an empty one
// to the caller.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Runs one statement on the named connection. QFAIL returns from this helper alone, so the caller
// goes on with its next insert; the failure is recorded all the same, and as the calls come from
// initTestCase, QtTest then runs none of the test functions.
void exec(const QString &connection, const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u" -> "_s + q.lastError().text()));
}

struct Run
{
    int exit = -1;
    QString out;
    QString err;
};

} // namespace

class TstIzvozCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;
    // Declared after m_dir and so destroyed before it: QSettings writes pending changes in its
    // destructor, and the folder of its file must still exist then.
    std::unique_ptr<QSettings> m_store;

    // A settings profile as the program's configuration dialog would save it.
    void writeProfile(const QString &profile, const QString &fdb, const QString &user, const QString &password)
    {
        app::CommandLine cmd = app::CommandLine::parse({profile});
        app::SettingsStore s(*m_store, m_dir.filePath(u"kljuc"_s), cmd);
        app::TPrijemParam p;
        s.loadSettings(p);
        app::TPrijemParam fields = p;
        fields.localDatabase = true;
        fields.sqlServer = false;
        fields.databaseHost.clear();
        fields.databaseName = fdb;
        fields.databaseUser = u"SYSDBA"_s;
        fields.databasePassword = u"masterkey"_s;
        fields.userName = user;
        fields.userPassword = password;
        s.saveSettings(p, fields);
    }

    // Follows the two steps of the tool: a refused argument list ends with CliBadArguments and the
    // parser's text, without a call of runIzvoz. The parser gets no settings store and cannot
    // check a profile name, so the refusal of an unknown profile comes from runIzvoz.
    Run run(const QStringList &arguments)
    {
        Run r;
        IzvozOptions o;
        QString error;
        if (!parseIzvozArguments(arguments, &o, &error)) {
            r.exit = data::CliBadArguments;
            r.err = error;
            return r;
        }
        // No serviceFactory is set, so a profile whose database cannot be opened has no service to
        // turn to; noDatabase depends on that.
        IzvozEnvironment env;
        env.session.programFolder = m_dir.path();
        env.session.store = m_store.get();
        env.session.keyFilePath = m_dir.filePath(u"kljuc"_s);
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.exit = runIzvoz(o, env, out, err);
        return r;
    }

private slots:
    void initTestCase()
    {
        m_fdb = m_dir.filePath(u"cli.fdb"_s);
        QCOMPARE(testsupport::createSchemaDatabase(m_fdb), QString());
        {
            // The handle lives in a block of its own because removeDatabase may run only when no
            // QSqlDatabase or query of the connection is left.
            QSqlDatabase db = testsupport::openEmbedded(m_fdb, u"fixture"_s);
            QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
            // br_dec1 and br_dec2 are the decimals of the two channels: the reading 12345 below,
            // exported through channel 2, stands for 123.45.
            exec(u"fixture"_s, u"insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"vodotok\", \"br_dec1\", \"br_dec2\") "
                               "values (123, 'ZG1', 'Zagreb', 'Sava', 1, 2)"_s);
            exec(u"fixture"_s, u"insert into PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", "
                               "\"pravi_podatak\", \"redovan\") values (123, '2023-03-05 07:00:00', 21, 12345, 0, 12345, 'D')"_s);
            // The two users differ in prava_pristupa: with 5 the export is allowed, with 3 it is
            // refused with the message about the missing permission.
            exec(u"fixture"_s, u"insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\") "
                               "values (1, 'izvoz', 'tajna', 'D', 'N', 5)"_s);
            exec(u"fixture"_s, u"insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\") "
                               "values (2, 'gledatelj', 'tajna', 'D', 'N', 3)"_s);
            db.close();
        }
        QSqlDatabase::removeDatabase(u"fixture"_s);
        m_store = std::make_unique<QSettings>(m_dir.filePath(u"postavke.ini"_s), QSettings::IniFormat);
        writeProfile(u"Izvoz"_s, m_fdb, u"izvoz"_s, u"tajna"_s);
        writeProfile(u"Gledatelj"_s, m_fdb, u"gledatelj"_s, u"tajna"_s);
        // nitko is not in KORISNICI, so this profile reaches the database and fails at the user
        // check. The profile after it is the reverse: a known user, but a database file that does
        // not exist.
        writeProfile(u"Nepoznat"_s, m_fdb, u"nitko"_s, u"tajna"_s);
        writeProfile(u"BezBaze"_s, m_dir.filePath(u"nema.fdb"_s), u"izvoz"_s, u"tajna"_s);
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("valid");
        QTest::newRow("year") << QStringList{u"--stanica"_s, u"123"_s, u"--godina"_s, u"2023"_s} << true;
        QTest::newRow("period") << QStringList{u"Profil"_s, u"--stanica"_s, u"1"_s, u"--od"_s, u"5.3.2024"_s, u"--do"_s, u"2024-03-07"_s} << true;
        QTest::newRow("all kinds") << QStringList{u"--stanica"_s, u"1"_s, u"--godina"_s, u"2023"_s, u"--izvoz"_s, u"sve"_s, u"--7"_s} << true;
        QTest::newRow("help") << QStringList{u"--pomoc"_s} << true;
        QTest::newRow("no station") << QStringList{u"--godina"_s, u"2023"_s} << false;
        QTest::newRow("no period") << QStringList{u"--stanica"_s, u"1"_s} << false;
        QTest::newRow("both") << QStringList{u"--stanica"_s, u"1"_s, u"--godina"_s, u"2023"_s, u"--od"_s, u"1.1.2023"_s} << false;
        QTest::newRow("channel 3") << QStringList{u"--stanica"_s, u"1"_s, u"--kanal"_s, u"3"_s, u"--godina"_s, u"2023"_s} << false;
        // The text has the form of a date but names no calendar day, so checking the pattern alone
        // would let it through.
        QTest::newRow("bad date") << QStringList{u"--stanica"_s, u"1"_s, u"--od"_s, u"31.2.2023"_s} << false;
        QTest::newRow("reversed") << QStringList{u"--stanica"_s, u"1"_s, u"--od"_s, u"2.1.2023"_s, u"--do"_s, u"1.1.2023"_s} << false;
        QTest::newRow("unknown kind") << QStringList{u"--stanica"_s, u"1"_s, u"--godina"_s, u"2023"_s, u"--izvoz"_s, u"csv"_s} << false;
        QTest::newRow("unknown option") << QStringList{u"--stanica"_s, u"1"_s, u"--godina"_s, u"2023"_s, u"--x"_s, u"1"_s} << false;
        QTest::newRow("missing value") << QStringList{u"--stanica"_s} << false;
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, valid);
        IzvozOptions o;
        QString error;
        QCOMPARE(parseIzvozArguments(arguments, &o, &error), valid);
        QCOMPARE(error.isEmpty(), valid);
    }

    void parsedValues()
    {
        IzvozOptions o;
        QString error;
        QVERIFY(parseIzvozArguments({u"Profil"_s, u"BezSSL"_s, u"--stanica"_s, u"7"_s, u"--kanal"_s, u"2"_s, u"--od"_s,
                                     u"5.3.2024"_s, u"--izvoz"_s, u"xml,sq"_s},
                                    &o, &error));
        // Words ahead of the first option are kept in their order for the program's own command
        // line; a profile name reaches runIzvoz this way.
        QCOMPARE(o.programArguments, (QStringList{u"Profil"_s, u"BezSSL"_s}));
        QCOMPARE(o.station, 7);
        QCOMPARE(o.channel, 2);
        QCOMPARE(o.first, QDate(2024, 3, 5));
        // Without --do the period ends on the day it starts.
        QCOMPARE(o.last, QDate(2024, 3, 5));
        QCOMPARE(o.kinds, (QList<ExportKind>{ExportKind::XmlData, ExportKind::SvDischarge}));
        QVERIFY(izvozUsage().contains(u"--stanica"_s));
    }

    void exportsOfAStation()
    {
        QTemporaryDir out;
        const Run r = run({u"Izvoz"_s, u"--stanica"_s, u"123"_s, u"--kanal"_s, u"2"_s, u"--godina"_s, u"2023"_s,
                           u"--izvoz"_s, u"sv,xml"_s, u"--mapa"_s, out.path()});
        QCOMPARE(r.exit, int(data::CliOk));
        const QString sv = QDir::toNativeSeparators(QDir(out.path()).absoluteFilePath(u"SV123_2.G23"_s));
        const QString xml = QDir::toNativeSeparators(QDir(out.path()).absoluteFilePath(u"P2_123.xml"_s));
        QCOMPARE(r.out, u"Zapisano u "_s + sv + u"\nZapisano u "_s + xml + u"\n"_s);
        const QByteArray file = readAll(sv);
        QCOMPARE(file.size(), svFileSize(2023, 4));
        QCOMPARE(file.mid(svFieldOffset(64, 7, 4), 4), "123."_ba);
        QVERIFY(readAll(xml).contains("<root Br_zapisa=\"1\">"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("message");
        // A missing permission and an unknown user share the exit code CliNoLogin, so it takes the
        // text to tell them apart.
        QTest::newRow("no right") << u"Gledatelj"_s << int(data::CliNoLogin) << u"Nemate dozvolu za spremanje podataka !"_s;
        QTest::newRow("unknown user") << u"Nepoznat"_s << int(data::CliNoLogin) << u"Naziv korisnika ili lozinka nisu poznati"_s;
    }
    void failures()
    {
        QFETCH(QString, profile);
        QFETCH(int, exit);
        QFETCH(QString, message);
        QTemporaryDir out;
        const Run r = run({profile, u"--stanica"_s, u"123"_s, u"--godina"_s, u"2023"_s, u"--mapa"_s, out.path()});
        QCOMPARE(r.exit, exit);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(QDir(out.path()).isEmpty());
    }

    void unknownProfileIsRefusedAndNotCreated()
    {
        // QSettings holds changes back in memory, so the file is brought up to date before its
        // bytes become the reference.
        m_store->sync();
        const QByteArray before = readAll(m_store->fileName());
        QTemporaryDir out;
        const Run r = run({u"Izovz"_s, u"--stanica"_s, u"123"_s, u"--godina"_s, u"2023"_s, u"--mapa"_s, out.path()});
        QCOMPARE(r.exit, int(data::CliBadArguments));
        QVERIFY2(r.err.contains(u"nepoznat profil \"Izovz\""_s), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(QDir(out.path()).isEmpty());
        m_store->sync();
        // A profile is stored as a group named Pregled plus the profile name; looking up an
        // unknown one must not leave such a group behind.
        QVERIFY(!m_store->childGroups().contains(u"PregledIzovz"_s));
        QCOMPARE(readAll(m_store->fileName()), before);
    }

    void settingsAreOnlyRead()
    {
        // A profile an earlier installation left with passwords in clear: the program would store
        // them protected at once; the command-line tool must leave the file as it is.
        m_store->beginGroup(u"PregledStari"_s);
        m_store->setValue(u"fb_baza"_s, m_fdb);
        m_store->setValue(u"fb_user"_s, u"SYSDBA"_s);
        m_store->setValue(u"fb_pass:"_s, u"masterkey"_s);
        m_store->setValue(u"fb_host"_s, QString());
        m_store->setValue(u"fb_tip"_s, 1);
        m_store->setValue(u"baza_lokal"_s, 1);
        m_store->setValue(u"zuva_user"_s, u"izvoz"_s);
        m_store->setValue(u"zuva_pass"_s, u"tajna"_s);
        m_store->endGroup();
        m_store->sync();
        const QByteArray before = readAll(m_store->fileName());
        QTemporaryDir out;
        const Run r = run({u"Stari"_s, u"--stanica"_s, u"123"_s, u"--kanal"_s, u"2"_s, u"--godina"_s, u"2023"_s,
                           u"--mapa"_s, out.path()});
        QCOMPARE(r.exit, int(data::CliOk));
        m_store->sync();
        QCOMPARE(readAll(m_store->fileName()), before);
        QCOMPARE(m_store->value(u"PregledStari/zuva_pass"_s).toString(), u"tajna"_s);
    }

    void exportReplacesASymbolicLink()
    {
        // A link planted under an export's name must not carry the export onto another file.
        QTemporaryDir out;
        const QString victim = out.filePath(u"cilj.txt"_s);
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ne dirati\n");
        f.close();
        const QString name = out.filePath(u"SV123_2.G23"_s);
        // QFile::link makes name the link and victim its target, so opening name for writing in
        // place would overwrite victim.
        QVERIFY(QFile::link(victim, name));
        const Run r = run({u"Izvoz"_s, u"--stanica"_s, u"123"_s, u"--kanal"_s, u"2"_s, u"--godina"_s, u"2023"_s,
                           u"--mapa"_s, out.path()});
        QCOMPARE(r.exit, int(data::CliOk));
        QCOMPARE(readAll(victim), "ne dirati\n"_ba);
        QVERIFY(!QFileInfo(name).isSymLink());
        QCOMPARE(readAll(name).size(), svFileSize(2023, 4));
    }

    void noDatabase()
    {
        // Without a database the program would turn to the service; with no service either: no connection.
        const Run r = run({u"BezBaze"_s, u"--stanica"_s, u"123"_s, u"--godina"_s, u"2023"_s});
        QCOMPARE(r.exit, int(data::CliNoConnection));
        QVERIFY(!r.err.isEmpty());
    }

    void unwritableFolder()
    {
        QTemporaryDir out;
        // An ordinary file stands where a parent folder is needed, so creating x below it fails
        // for root too, which a folder without write permission would not ensure.
        const QString notAFolder = out.filePath(u"datoteka"_s);
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const Run r = run({u"Izvoz"_s, u"--stanica"_s, u"123"_s, u"--godina"_s, u"2023"_s, u"--mapa"_s, notAFolder + u"/x"_s});
        // Here the export itself was started and failed: the text is on out and the code is
        // CliFailed, whereas a refused login reports on err.
        QCOMPARE(r.exit, int(data::CliFailed));
        QVERIFY2(r.out.startsWith(u"Spremanje SV datoteke: 3: greska: "_s), qPrintable(r.out));
    }
};

QTEST_GUILESS_MAIN(TstIzvozCli)
#include "tst_izvozcli.moc"
