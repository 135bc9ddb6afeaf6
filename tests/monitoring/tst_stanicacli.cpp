// zuva_stanica: arguments, exit codes and output of each of its uses; requests against the demo
// database in local mode (the printed command is the one the request dialog composes, sending
// queues a row), parameter blocks from files and from the database, decoding against the
// hand-made fixtures of the decoders.
#include "core/app/commandline.h"
#include "core/app/installation.h"
#include "core/app/settingsstore.h"
#include "core/app/timebase.h"
#include "core/data/sqltext.h"
#include "core/monitoring/blocklist.h"
#include "core/monitoring/stanicacli.h"
#include "core/station/paramblock.h"
#include "core/station/paramfields.h"
#include "core/station/request.h"
#include "core/station/stationrecord.h"
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace zuva;
using namespace zuva::monitoring;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file. A missing
// fixture therefore shows up as a size or text mismatch in the calling test, not as an open error.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QFile::write returns -1 on failure, which no array size equals, so a failed or short write
    // gives false. The file is closed when f goes out of scope, before the caller hands its path
    // to the tool.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString stationGolden(const char *name)
{
    // The folder macro must expand to a string literal, because it is joined with the slash at
    // compile time.
    return QStringLiteral(ZUVA_STATION_GOLDEN "/") + QLatin1String(name);
}

QString monitoringGolden(const char *name)
{
    return QStringLiteral(ZUVA_MONITORING_GOLDEN "/") + QLatin1String(name);
}

// The fixtures' expected texts end lines with CR LF; the tool prints LF.
QString terminalText(const QByteArray &expected)
{
    // Only CR LF pairs are replaced; a lone CR in an expected text would stay and has to match the
    // tool's output as it is.
    return QString::fromUtf8(expected).replace(u"\r\n"_s, u"\n"_s);
}

// What one run of the tool leaves behind. run() sets exit on both of its paths, so -1 never
// reaches a check.
struct Run
{
    int exit = -1;
    QString out;
    QString err;
    // Output that is not a JSON object gives an empty object, whose values read as false, 0 or an
    // empty string. A check that expects false therefore needs a second one that can only pass on
    // real output.
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

} // namespace

// Runs the tool inside the test process: run() parses the arguments and calls runStanica with a
// settings store and key file from a temporary folder. One database copy and one store, prepared
// in initTestCase, serve all tests, so rows queued by one test are still there in the next. Checks
// on the queue therefore compare counts before and after a run and never expect a fixed number.
class TstStanicaCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;
    // Declared after m_dir so that it is destroyed first: QSettings writes pending changes in its
    // destructor, and the folder holding its file must still exist then.
    std::unique_ptr<QSettings> m_store;
    app::StationLinkSettings m_link; // the administrator profile's codes

    // Stores one profile: loads what the store gives for that name, then saves the database
    // parameters of the test copy with the given login. The station link settings start from the
    // loaded ones and differ only in the two access codes. Each call overwrites m_link, so the
    // expected commands hold for Admin only as long as both profiles are written with the same
    // codes.
    void writeProfile(const QString &profile, const QString &user, const QString &password)
    {
        app::CommandLine cmd = app::CommandLine::parse({ profile });
        // The key file name must be the same here and in run(), or the tool would read the saved
        // profile with a different key file.
        app::SettingsStore s(*m_store, m_dir.filePath(u"kljuc"_s), cmd);
        app::TPrijemParam p;
        s.loadSettings(p);
        app::TPrijemParam fields = zuva::testsupport::localParams(m_fdb);
        fields.userName = user;
        fields.userPassword = password;
        fields.stationLink = p.stationLink;
        fields.stationLink.accessCode1 = u"Tq7Zu2"_s;
        fields.stationLink.accessCode2 = u"mK40pX"_s;
        m_link = fields.stationLink;
        s.saveSettings(p, fields);
    }

    // Arguments are given without the program name. A parse error ends the run with
    // CliBadArguments before any environment exists; runStanica can return the same code, for
    // instance for a profile name the store does not know.
    Run run(const QStringList &arguments)
    {
        Run r;
        StanicaOptions o;
        QString error;
        if (!parseStanicaArguments(arguments, &o, &error)) {
            r.exit = data::CliBadArguments;
            r.err = error;
            return r;
        }
        StanicaEnvironment env;
        env.session.programFolder = m_dir.path();
        env.session.store = m_store.get();
        env.session.keyFilePath = m_dir.filePath(u"kljuc"_s);
        // The streams write into the strings of the result, so r must outlive them; it is declared
        // first for that reason.
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.exit = runStanica(o, env, out, err);
        return r;
    }

    // Counts the rows of one station only, so requests queued for another station do not disturb
    // the comparison.
    int queuedRows(qint64 station)
    {
        return zuva::testsupport::scalar(m_fdb, u"select count(*) from POSLATI_STANICI where SIFRA = "_s + QString::number(station))
            .toInt();
    }

private slots:
    void initTestCase()
    {
        QString error;
        // Works on a copy, since sendingQueuesARow inserts a row. An empty path means the copy
        // failed, and a failure in this function keeps QtTest from running the remaining tests.
        m_fdb = zuva::testsupport::demo::copy(u"stanicacli"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_store = std::make_unique<QSettings>(m_dir.filePath(u"postavke.ini"_s), QSettings::IniFormat);
        writeProfile(u"Admin"_s, u"zuvakorisnik"_s, u"bramblewick"_s);
        writeProfile(u"Operater"_s, u"operater"_s, u"vodostaj"_s);
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("valid");
        // Lets the rows below be written as plain u"" literals; fromUtf16 reads each one up to its
        // terminating zero.
        const auto l = [](std::initializer_list<const char16_t *> items) {
            QStringList out;
            for (const char16_t *i : items)
                out << QString::fromUtf16(i);
            return out;
        };
        // The leading P is a profile name. The parser accepts it without a settings store, so
        // whether the profile exists is decided later, in runStanica. The -3 shows that a value
        // may begin with a dash and that a negative day count is valid.
        QTest::newRow("request") << l({ u"P", u"--stanica", u"1003", u"--zahtjev", u"4", u"--datum", u"5.2.2024", u"--dana", u"-3" }) << true;
        QTest::newRow("send by sms") << l({ u"--stanica", u"1", u"--zahtjev", u"3", u"--posalji", u"--veza", u"sms" }) << true;
        QTest::newRow("block file") << l({ u"--blok", u"a.EEP", u"--json", u"--spremi", u"b.EEP" }) << true;
        QTest::newRow("block from database") << l({ u"--stanica", u"1", u"--blok-iz-baze" }) << true;
        QTest::newRow("decode text") << l({ u"--dekodiraj", u"(QTM-11" }) << true;
        QTest::newRow("decode file") << l({ u"--dekodiraj-datoteku", u"x.bin", u"--kanala", u"1" }) << true;
        QTest::newRow("help") << l({ u"--pomoc" }) << true;
        // A station alone names no action, so it is rejected although the option itself is fine.
        QTest::newRow("nothing to do") << l({ u"--stanica", u"1" }) << false;
        QTest::newRow("request without station") << l({ u"--zahtjev", u"1" }) << false;
        QTest::newRow("kind 10") << l({ u"--stanica", u"1", u"--zahtjev", u"10" }) << false;
        QTest::newRow("kind not a number") << l({ u"--stanica", u"1", u"--zahtjev", u"x" }) << false;
        // 2024 is a leap year, but February still ends on the 29th, so the date has the right form
        // and names no real day.
        QTest::newRow("bad date") << l({ u"--stanica", u"1", u"--zahtjev", u"0", u"--datum", u"30.2.2024" }) << false;
        QTest::newRow("channel 3") << l({ u"--stanica", u"1", u"--zahtjev", u"0", u"--kanal", u"3" }) << false;
        QTest::newRow("operator 5") << l({ u"--stanica", u"1", u"--zahtjev", u"2", u"--operater", u"5" }) << false;
        QTest::newRow("unknown link") << l({ u"--stanica", u"1", u"--zahtjev", u"3", u"--veza", u"fax" }) << false;
        QTest::newRow("two actions") << l({ u"--stanica", u"1", u"--zahtjev", u"3", u"--blok-iz-baze" }) << false;
        QTest::newRow("both block sources") << l({ u"--stanica", u"1", u"--blok", u"a", u"--blok-iz-baze" }) << false;
        QTest::newRow("stored block without station") << l({ u"--blok-iz-baze" }) << false;
        // Sending goes with a request and saving with a block; this row and the next cross the
        // two.
        QTest::newRow("send with a block") << l({ u"--blok", u"a", u"--posalji" }) << false;
        QTest::newRow("save with a request") << l({ u"--stanica", u"1", u"--zahtjev", u"3", u"--spremi", u"b" }) << false;
        QTest::newRow("missing value") << l({ u"--dekodiraj" }) << false;
        QTest::newRow("unknown option") << l({ u"--blok", u"a", u"--x", u"1" }) << false;
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, valid);
        StanicaOptions o;
        QString error;
        QCOMPARE(parseStanicaArguments(arguments, &o, &error), valid);
        // An error text must be present exactly when parsing fails, since run() passes it on as
        // the only explanation.
        QCOMPARE(error.isEmpty(), valid);
    }

    // The printed line is what the dialog composes from the same fields.
    void requestPrintsTheDialogsCommand_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("extra");
        // An empty literal sends the row to the comparison with composeRequest; a filled one is
        // compared directly, without opening the database.
        QTest::addColumn<QString>("literal"); // the command behind the frame prefix, where fixed
        QTest::newRow("0 today, both channels") << 0 << QStringList() << QString();
        QTest::newRow("0 another day, channel 2") << 0 << QStringList{ u"--datum"_s, u"3.2.2024"_s, u"--kanal"_s, u"2"_s } << QString();
        QTest::newRow("1 configuration") << 1 << QStringList() << QString();
        QTest::newRow("2 GPRS, Eronet") << 2 << QStringList{ u"--operater"_s, u"3"_s } << QString();
        QTest::newRow("3 time sync") << 3 << QStringList() << u"PK=1;PT=7;"_s;
        // 999 exceeds what the command carries: the test expects the day count to come out as 256.
        QTest::newRow("4 days from a date") << 4 << QStringList{ u"--datum"_s, u"5.2.2024"_s, u"--dana"_s, u"999"_s } << QString();
        // The line break at the end of the typed command must not reach the output, which is
        // checked to hold a single line.
        QTest::newRow("7 manual") << 7 << QStringList{ u"--komanda"_s, u"P1=15;\n"_s } << u"P1=15;"_s;
        QTest::newRow("8 name and owner") << 8 << QStringList() << QString();
    }
    void requestPrintsTheDialogsCommand()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, extra);
        QFETCH(QString, literal);
        // Without --posalji the command is only printed.
        const Run r = run(QStringList{ u"Admin"_s, u"--stanica"_s, u"1003"_s, u"--zahtjev"_s, QString::number(kind) } + extra);
        QCOMPARE(r.exit, int(data::CliOk));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(r.out.endsWith(u'\n'));
        // Exactly one line feed, at the end; the next line cuts it off before comparing.
        QCOMPARE(r.out.count(u'\n'), 1);
        const QString printed = r.out.chopped(1);
        QVERIFY(printed.startsWith(u"QTP;PL=Tq7Zu2;Pq=mK40pX;"_s));
        if (!literal.isEmpty()) {
            QCOMPARE(printed, station::framePrefix(m_link) + literal);
            return;
        }
        // From here the expected command is built as the dialog would: the station record from the
        // database, the defaults for the kind, then the fields the row's options stand for.
        auto dm = zuva::testsupport::demo::connectLocal(m_fdb);
        QVERIFY(dm);
        station::StationCommandRecord record;
        QString error;
        QVERIFY2(station::loadStationRecord(*dm, dm->Stanice, 1003, &record, &error), qPrintable(error));
        app::TPrijemParam settings = zuva::testsupport::localParams(m_fdb);
        settings.stationLink = m_link;
        const QDate today = app::localToday();
        station::RequestInputs in = station::requestDefaults(station::RequestKind(kind), today, settings);
        // These assignments repeat by hand the options of the data rows: 3.2.2024 and channel 2
        // for kind 0, Eronet for operator 3, 5.2.2024 and 999 days for kind 4. A changed row needs
        // the same change here.
        if (kind == 0 && !extra.isEmpty()) {
            in.date = QDate(2024, 2, 3);
            in.channel = station::ChannelChoice::Second;
        }
        if (kind == 2)
            station::applyOperatorPreset(station::OperatorPreset::Eronet, m_link, in.gprs);
        if (kind == 4) {
            in.fromDate = QDate(2024, 2, 5);
            in.dayCount = u"999"_s;
        }
        QCOMPARE(printed, station::composeRequest(in, record, m_link, today));
        // A fixed text as well, because the comparison above would also pass if composeRequest
        // itself went wrong. The date 5.2.2024 becomes 05/02/24 and the count 999 becomes 256.
        if (kind == 4)
            QCOMPARE(printed, station::framePrefix(m_link) + u"Pe=FTPsPOD,05/02/24,256;"_s);
    }

    void sendingQueuesARow()
    {
        const int before = queuedRows(1003);
        const Run r = run({ u"Admin"_s, u"--stanica"_s, u"1003"_s, u"--zahtjev"_s, u"3"_s, u"--posalji"_s, u"--veza"_s, u"sms"_s });
        QCOMPARE(r.exit, int(data::CliOk));
        const QString command = station::framePrefix(m_link) + u"PK=1;PT=7;"_s;
        // The command appears twice: first the printed line, then again under the request's title
        // as part of the sending report, which ends with OK.
        QCOMPARE(r.out, command + u"\nZahtjeva za sinhronizaciju vremena\n"_s + command + u"\nOK.\n"_s);
        QCOMPARE(queuedRows(1003), before + 1);
        // The highest ID is the row just queued. PORUKA holds the command as Base64, so it is
        // decoded before comparing.
        const QString stored = zuva::testsupport::scalar(m_fdb,
            u"select PORUKA from POSLATI_STANICI where SIFRA = 1003 order by ID desc"_s).toString();
        QCOMPARE(QString::fromLatin1(data::FromBase64(stored)), command);

        // Automatic: the demo's last contacts lie days back (its clock is not today's), so nothing is sent.
        const int silent = queuedRows(4102);
        // No --veza here, so the tool has to choose the link from the station's last contacts.
        const Run none = run({ u"Admin"_s, u"--stanica"_s, u"4102"_s, u"--zahtjev"_s, u"3"_s, u"--posalji"_s });
        QCOMPARE(none.exit, int(data::CliFailed));
        QVERIFY2(none.err.contains(u"13 sati"_s), qPrintable(none.err));
        QCOMPARE(queuedRows(4102), silent);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("message");
        // The same request that Admin may send; only the profile differs, so the refusal comes
        // from the login's rights.
        QTest::newRow("operator may not") << QStringList{ u"Operater"_s, u"--stanica"_s, u"1003"_s, u"--zahtjev"_s, u"3"_s, u"--posalji"_s }
                                          << int(data::CliNoLogin) << u"Samo administrator"_s;
        QTest::newRow("operator reads no block") << QStringList{ u"Operater"_s, u"--stanica"_s, u"1003"_s, u"--blok-iz-baze"_s }
                                                 << int(data::CliNoLogin) << u"Samo administrator"_s;
        // Two letters of Admin are swapped. The name must be reported as unknown, and the run must
        // not fall back to another profile.
        QTest::newRow("unknown profile") << QStringList{ u"Admni"_s, u"--stanica"_s, u"1003"_s, u"--zahtjev"_s, u"3"_s }
                                         << int(data::CliBadArguments) << u"nepoznat profil \"Admni\""_s;
        QTest::newRow("unknown station") << QStringList{ u"Admin"_s, u"--stanica"_s, u"987654"_s, u"--zahtjev"_s, u"3"_s }
                                         << int(data::CliFailed) << u"Stanica 987654 ne postoji."_s;
        QTest::newRow("telit without a command") << QStringList{ u"Admin"_s, u"--stanica"_s, u"1003"_s, u"--zahtjev"_s, u"9"_s, u"--posalji"_s }
                                                 << int(data::CliBadArguments) << u"--komanda"_s;
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exit);
        QFETCH(QString, message);
        // Station 1003 is counted for all rows, also for the one that names a different station.
        const int before = queuedRows(1003);
        const Run r = run(arguments);
        QCOMPARE(r.exit, exit);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // PL= introduces the first access code in the printed command. A run refused for its login
        // or for an unknown station must not show it; rows that end in CliBadArguments are exempt
        // from this check.
        QVERIFY(!r.out.contains(u"PL="_s) || exit == int(data::CliBadArguments));
        QCOMPARE(queuedRows(1003), before);
    }

    void blockFromAFile()
    {
        // Neither a profile nor a station is given: a block from a file can be shown without them.
        const Run r = run({ u"--blok"_s, stationGolden("block_v82.bin") });
        QCOMPARE(r.exit, int(data::CliOk));
        QVERIFY(r.out.contains(u"Provjera: ispravan\n"_s));
        QVERIFY(r.out.contains(u"\nParametri rada\n"_s));
        QVERIFY(r.out.contains(u"\nSistemski parametri\n"_s));
        QVERIFY(r.out.contains(u"\nParametri senzora\n"_s));

        const Run j = run({ u"--blok"_s, stationGolden("block_v82.bin"), u"--json"_s });
        QCOMPARE(j.exit, int(data::CliOk));
        const QJsonObject o = j.json();
        QCOMPARE(o.value(u"crc_ispravan"_s).toBool(), true);
        QCOMPARE(o.value(u"crc_zapisan"_s).toString(), o.value(u"crc_izracunat"_s).toString());
        // The same file is decoded directly, so the CRC shown in the text and in the JSON is
        // compared with an independent reading of the block and not only with each other.
        const station::ParamBlock block = station::decodeParamBlock(readAll(stationGolden("block_v82.bin")));
        QCOMPARE(o.value(u"polja"_s).toObject().value(u"crc"_s).toString(), station::crcText(block.storedCrc));
        QVERIFY(r.out.contains(u"  CRC parametara: "_s + station::crcText(block.storedCrc) + u'\n'));
        // Each known parameter field must appear in the JSON object once; a field left out, or two
        // sharing a key, would change the count.
        QCOMPARE(o.value(u"polja"_s).toObject().size(), station::paramFields().size());
    }

    void blockFileFaults()
    {
        QTemporaryDir dir;
        QByteArray block = readAll(stationGolden("block_v82.bin"));
        // The steps below need a complete block: a short or missing fixture would make them fail
        // for the wrong reason.
        QCOMPARE(block.size(), station::ParamBlockSize);

        // Base64 text of a block, as copied out of the database, with a line break.
        const QString base64 = dir.filePath(u"blok.txt"_s);
        // 768 bytes give 1024 Base64 characters, so position 500 puts the line break inside the
        // text. This file is written before the block is altered below and so holds a sound one.
        QVERIFY(writeFile(base64, block.toBase64().insert(500, "\r\n")));
        QCOMPARE(run({ u"--blok"_s, base64 }).exit, int(data::CliOk));

        // A wrong checksum: shown, and exit 1; saved, it gets a fresh one.
        block[40] = char(block[40] ^ 0x55);
        const QString bad = dir.filePath(u"los.EEP"_s);
        QVERIFY(writeFile(bad, block));
        const Run r = run({ u"--blok"_s, bad });
        QCOMPARE(r.exit, int(data::CliFailed));
        QVERIFY2(r.out.contains(u"Provjera: CRC greska: "_s), qPrintable(r.out.left(200)));
        const QString repaired = dir.filePath(u"popravljen.EEP"_s);
        const Run saved = run({ u"--blok"_s, bad, u"--spremi"_s, repaired });
        // Saving exits with CliOk even though merely showing the same file fails, because what is
        // written carries a matching checksum.
        QCOMPARE(saved.exit, int(data::CliOk));
        QVERIFY(saved.out.contains(u"Zapisano u "_s));
        // An empty string is the check's answer for a block without faults.
        QCOMPARE(station::paramBlockCheck(readAll(repaired)), QString());

        // Short, long and empty files are read as the editor reads them and flagged.
        for (const int size : { 0, 640, 5000 }) {
            const QString path = dir.filePath(u"velicina%1.BIN"_s.arg(size));
            QVERIFY(writeFile(path, QByteArray(size, '\x01')));
            const Run s = run({ u"--blok"_s, path, u"--json"_s });
            QCOMPARE(s.exit, int(data::CliFailed));
            QVERIFY(s.json().value(u"provjera"_s).toString().startsWith(u"NOK: %1"_s.arg(size)));
        }

        // A file that cannot be opened is an error of its own on the error stream, unlike the
        // empty file above, which is read and flagged.
        const Run missing = run({ u"--blok"_s, dir.filePath(u"nema.EEP"_s) });
        QCOMPARE(missing.exit, int(data::CliFailed));
        QVERIFY(missing.err.contains(u"ne može se otvoriti"_s));
    }

    void blockFromTheDatabase_data()
    {
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("text");
        // The three stations are demo records that differ in the state of their stored block. All
        // are read with the Admin profile, as this use is refused to Operater.
        QTest::newRow("sound") << 1003 << int(data::CliOk) << u"Provjera: ispravan"_s;
        QTest::newRow("wrong CRC") << 1004 << int(data::CliFailed) << u"Provjera: CRC greska: "_s;
        QTest::newRow("cut short") << 1008 << int(data::CliFailed) << u"umjesto 768 bajta zapis ima 640"_s;
    }
    void blockFromTheDatabase()
    {
        QFETCH(int, station);
        QFETCH(int, exit);
        QFETCH(QString, text);
        const Run r = run({ u"Admin"_s, u"--stanica"_s, QString::number(station), u"--blok-iz-baze"_s });
        QCOMPARE(r.exit, exit);
        // Both streams are searched together, so a row does not fix which of them carries its
        // message.
        QVERIFY2(QString(r.out + r.err).contains(text), qPrintable(r.out.left(300) + r.err));
    }

    // The text the detail pane shows, for each fixture form.
    void decoding_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<int>("exit");
        // Each name stands for a pair of files, .in with the input and .out with the expected
        // text. The two damaged fixtures have an expected text too, so a failed decoding must
        // still print it.
        QTest::newRow("one channel") << u"single_ch1"_s << false << int(data::CliOk);
        QTest::newRow("two channels") << u"two_channel_hour17"_s << false << int(data::CliOk);
        QTest::newRow("DPD9") << u"dpd9"_s << false << int(data::CliOk);
        QTest::newRow("truncated") << u"truncated"_s << false << int(data::CliFailed);
        QTest::newRow("bad code") << u"bad_code"_s << false << int(data::CliFailed);
        QTest::newRow("GPRS message") << u"gprs_message"_s << true << int(data::CliOk);
        QTest::newRow("block list") << u"block_list"_s << true << int(data::CliOk);
    }
    void decoding()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, binary);
        QFETCH(int, exit);
        // The pointer from qPrintable is valid only until the end of this statement, which is
        // enough because monitoringGolden copies the name into its result.
        const QString in = monitoringGolden(qPrintable(fixture + u".in"_s));
        const QString expected = terminalText(readAll(monitoringGolden(qPrintable(fixture + u".out"_s))));
        // Binary fixtures go in as a file together with a station; text fixtures are passed as the
        // argument itself. Latin-1 turns each byte into one character, so no byte is lost or
        // merged on the way.
        const Run r = binary ? run({ u"--dekodiraj-datoteku"_s, in, u"--stanica"_s, u"1003"_s })
                             : run({ u"--dekodiraj"_s, QString::fromLatin1(readAll(in)) });
        QCOMPARE(r.exit, exit);
        // Both sides are trimmed, so blank lines and spaces at the start and end do not count;
        // everything between must match exactly.
        QCOMPARE(r.out.trimmed(), expected.trimmed());
    }

    void decodingAsJson()
    {
        const Run r = run({ u"--dekodiraj"_s, QString::fromLatin1(readAll(monitoringGolden("single_ch1.in"))), u"--json"_s });
        QCOMPARE(r.exit, int(data::CliOk));
        const QJsonObject o = r.json();
        QCOMPARE(o.value(u"ispravan"_s).toBool(), true);
        QCOMPARE(o.value(u"tekst"_s).toString().trimmed(),
            terminalText(readAll(monitoringGolden("single_ch1.out"))).trimmed());
        // One entry for each hour of the day.
        QCOMPARE(o.value(u"satne1"_s).toArray().size(), 24);
        QVERIFY(o.value(u"termin"_s).toString().startsWith(u"20"_s));

        const Run bad = run({ u"--dekodiraj"_s, u"(QTM-11\nZZ"_s, u"--json"_s });
        QCOMPARE(bad.exit, int(data::CliFailed));
        QCOMPARE(bad.json().value(u"ispravan"_s).toBool(), false);
        // A missing key would also read as false in the check above; a filled error text shows
        // that the tool really printed a JSON object.
        QVERIFY(!bad.json().value(u"greska"_s).toString().isEmpty());

        // The station defaults to the code of the first record.
        const Run file = run({ u"--dekodiraj-datoteku"_s, monitoringGolden("block_list.in"), u"--json"_s });
        QCOMPARE(file.exit, int(data::CliOk));
        QCOMPARE(file.json().value(u"stanica"_s).toInt(), 1003);
        QCOMPARE(file.json().value(u"tekst"_s).toString().trimmed(),
            terminalText(readAll(monitoringGolden("block_list.out"))).trimmed());
    }

    void decodingFileFaults()
    {
        QTemporaryDir dir;
        const QString huge = dir.filePath(u"velika.bin"_s);
        QFile f(huge);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte more than the whole memory, the smallest size that must be refused. resize sets
        // the length without the test having to build the content, and the cast makes the product
        // 64-bit before it is multiplied.
        QVERIFY(f.resize(qint64(station::FlashBlockCount) * FlashBlockSize + 1));
        // Closed before the run, which opens the file again by its path.
        f.close();
        const Run r = run({ u"--dekodiraj-datoteku"_s, huge });
        QCOMPARE(r.exit, int(data::CliFailed));
        QVERIFY(r.err.contains(u"više od cijele memorije stanice"_s));
        const QString small = dir.filePath(u"mala.bin"_s);
        QVERIFY(writeFile(small, "\x01\x02\x03"));
        const Run s = run({ u"--dekodiraj-datoteku"_s, small });
        // Three bytes are too few for a daily record, yet this counts as a result and not a
        // failure: the tool says so in its normal output and exits with CliOk.
        QCOMPARE(s.exit, int(data::CliOk));
        QVERIFY(s.out.contains(u"nije dnevni zapis"_s));
    }
};

// The tests need an application object but no windows, so they also run without a display. The moc
// file has to be included because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TstStanicaCli)
#include "tst_stanicacli.moc"
