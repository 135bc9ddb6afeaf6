// zuva_izvoz --analiza and the export "dnevni" on the demo database: the report files, the exit
// codes of the nightly check (5 for the station with planted faults, 0 for its clean neighbour)
// and the daily report's file with and without --samo-redovni.

#include "core/app/commandline.h"
#include "core/app/settingsstore.h"
#include "core/app/textfile.h"
#include "core/app/windows1250.h"
#include "core/correction/izvozanalysis.h"
#include "core/correction/stationanalysis.h"
#include "core/files/dailyreport.h"
#include "core/files/svformat.h"
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace zuva;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty, so a report that was never written fails the
// comparison with its expected bytes instead of stopping the test here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What one run in this process leaves behind: the exit code, and the text written to the two
// streams that stand in for the console.
struct Run
{
    int exit = -1;
    QString out;
    QString err;
};

// d(k): the demo's last day (5 March 2024) minus k days.
QDate d(int k)
{
    return zuva::testsupport::demo::lastHour().date().addDays(-k);
}

} // namespace

// The cases share one database copy and one settings store, both prepared by initTestCase. noRight
// saves a second account under the name "Pregled", and dailyReportFile, which comes after it,
// still needs the "Demo" account to log in.
class TstCorrectionIzvoz : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the database copy. The saved settings and the direct connections both use it, so
    // expected values come from the same data the run reads.
    QString m_fdb;
    // Declared after m_dir and so destroyed before it: QSettings can still write its ini file
    // while the folder exists.
    std::unique_ptr<QSettings> m_store;

    // Puts the name "Demo" before the arguments and takes the same steps as a command line: a
    // parse error ends with CliBadArguments and the parser's message, and nothing is run.
    Run run(const QStringList &arguments)
    {
        Run r;
        files::IzvozOptions o;
        QString error;
        if (!files::parseIzvozArguments(QStringList{u"Demo"_s} + arguments, &o, &error)) {
            r.exit = data::CliBadArguments;
            r.err = error;
            return r;
        }
        files::IzvozEnvironment env;
        // The store and key file path must be the ones initTestCase saved with, otherwise the
        // session does not find the account.
        env.session.programFolder = m_dir.path();
        env.session.store = m_store.get();
        env.session.keyFilePath = m_dir.filePath(u"kljuc"_s);
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        // One flag is enough to choose the runner, because the parser refuses --analiza together
        // with --izvoz.
        r.exit = o.analysis ? correction::runIzvozAnalysis(o, env, out, err) : files::runIzvoz(o, env, out, err);
        return r;
    }

    // Both numbers count days back from the demo's last day, so from is the larger: period(7, 2)
    // is 27 February to 3 March 2024, six days with both ends. Output goes to "izlaz" inside the
    // temporary folder.
    QStringList period(int from, int to) const
    {
        return {u"--od"_s, d(from).toString(u"d.M.yyyy"_s), u"--do"_s, d(to).toString(u"d.M.yyyy"_s), u"--mapa"_s,
                m_dir.filePath(u"izlaz"_s)};
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = zuva::testsupport::demo::copy(u"izvoz"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_store = std::make_unique<QSettings>(m_dir.filePath(u"postavke.ini"_s), QSettings::IniFormat);
        app::CommandLine cmd = app::CommandLine::parse({u"Demo"_s});
        app::SettingsStore s(*m_store, m_dir.filePath(u"kljuc"_s), cmd);
        app::TPrijemParam p;
        // saveSettings takes the loaded state as well as the new fields, so loading comes first.
        s.loadSettings(p);
        app::TPrijemParam fields = zuva::testsupport::localParams(m_fdb);
        fields.userName = u"zuvakorisnik"_s;
        fields.userPassword = u"bramblewick"_s;
        s.saveSettings(p, fields);
    }

    // An empty error column means that the arguments must be accepted.
    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("analysis") << QStringList{u"--stanica"_s, u"1003"_s, u"--analiza"_s, u"--godina"_s, u"2024"_s} << QString();
        QTest::newRow("daily, regular only") << QStringList{u"--stanica"_s, u"1003"_s, u"--izvoz"_s, u"dnevni"_s,
                                                            u"--samo-redovni"_s, u"--godina"_s, u"2024"_s}
                                             << QString();
        QTest::newRow("analysis with exports") << QStringList{u"--stanica"_s, u"1003"_s, u"--analiza"_s, u"--izvoz"_s, u"sv"_s,
                                                              u"--godina"_s, u"2024"_s}
                                               << u"--analiza se ne zadaje zajedno s --izvoz"_s;
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        files::IzvozOptions o;
        QString why;
        // The one column checks both results: parsing succeeds exactly when no error is expected,
        // and the message must match to the letter, staying empty on success.
        QCOMPARE(files::parseIzvozArguments(arguments, &o, &why), error.isEmpty());
        QCOMPARE(why, error);
    }

    void analysisExitCodes_data()
    {
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("exit");
        QTest::newRow("planted faults") << 1003 << int(files::IzvozAnalysisFoundErrors);
        QTest::newRow("clean neighbour") << 1008 << int(data::CliOk);
        // A station without rows ends with the same code as one with faults, so the nightly check
        // does not take missing data for a good result.
        QTest::newRow("no rows") << 999 << int(files::IzvozAnalysisFoundErrors);
    }
    void analysisExitCodes()
    {
        QFETCH(int, station);
        QFETCH(int, exit);
        const Run r = run(QStringList{u"--stanica"_s, QString::number(station), u"--analiza"_s} + period(7, 2));
        QVERIFY2(r.exit == exit, qPrintable(r.out + r.err));
        // The file name must be reported for each station, including the one without rows.
        const QString file = m_dir.filePath(u"izlaz/"_s + correction::analysisReportFileName(station, 1, d(7), d(2)));
        QVERIFY2(r.out.contains(file), qPrintable(r.out));
        if (station != 1003)
            return;
        QVERIFY(r.out.contains(u"grešaka 9"_s));
        data::TZUVA_DM dm(zuva::testsupport::localParams(m_fdb));
        QVERIFY(dm.Connect());
        const correction::StationAnalysis a = correction::analyseStation(dm, 1003, 1, d(7), d(2));
        // The expected bytes are built from a separate analysis of the same period, encoded as
        // Windows-1250 first and then given CR LF line ends.
        QCOMPARE(readAll(file), app::withCrLf(app::toWindows1250(a.result.reportText())));
    }

    // Calls the runner directly, since run() would log in as "Demo". The refusal must explain
    // itself on the error stream and leave the output stream empty.
    void noRight()
    {
        // The demo's web-only user may not export: the check is refused like the exports.
        app::CommandLine cmd = app::CommandLine::parse({u"Pregled"_s});
        app::SettingsStore s(*m_store, m_dir.filePath(u"kljuc"_s), cmd);
        app::TPrijemParam p;
        s.loadSettings(p);
        app::TPrijemParam fields = zuva::testsupport::localParams(m_fdb);
        fields.userName = u"pregled"_s;
        fields.userPassword = u"samoweb"_s;
        s.saveSettings(p, fields);
        files::IzvozOptions o;
        QString error;
        QVERIFY(files::parseIzvozArguments(QStringList{u"Pregled"_s, u"--stanica"_s, u"1003"_s, u"--analiza"_s} + period(7, 2),
                                           &o, &error));
        files::IzvozEnvironment env;
        env.session.programFolder = m_dir.path();
        env.session.store = m_store.get();
        env.session.keyFilePath = m_dir.filePath(u"kljuc"_s);
        QString out;
        QString err;
        QTextStream os(&out);
        QTextStream es(&err);
        QCOMPARE(correction::runIzvozAnalysis(o, env, os, es), int(data::CliNoLogin));
        QVERIFY(!err.isEmpty());
        QVERIFY(out.isEmpty());
    }

    void dailyReportFile_data()
    {
        QTest::addColumn<bool>("regularOnly");
        QTest::newRow("all rows") << false;
        QTest::newRow("regular only") << true;
    }
    // Rebuilds the report from the database with the same option and compares it byte for byte,
    // then checks one day's count against known numbers, which a mistake shared by both sides
    // would not pass.
    void dailyReportFile()
    {
        QFETCH(bool, regularOnly);
        QStringList arguments{u"--stanica"_s, u"1003"_s, u"--izvoz"_s, u"dnevni"_s};
        if (regularOnly)
            arguments << u"--samo-redovni"_s;
        const Run r = run(arguments + period(7, 2));
        QVERIFY2(r.exit == data::CliOk, qPrintable(r.out + r.err));
        const QString file = m_dir.filePath(u"izlaz/"_s + files::dailyReportFileName(1003, d(7), d(2)));
        QVERIFY2(r.out.contains(u"Zapisano u "_s), qPrintable(r.out));

        data::TZUVA_DM dm(zuva::testsupport::localParams(m_fdb));
        QVERIFY(dm.Connect());
        files::DailyReportStation s;
        QString error;
        QVERIFY(files::loadDailyReportStation(dm, 1003, &s, &error));
        QVERIFY(s.withDischarge);
        QCOMPARE(s.punoIme, u"Sava - Rugvica"_s);
        std::vector<files::DailyReportRow> rows;
        QVERIFY(files::loadDailyReportRows(dm, s, d(7), d(2), &rows, &error));
        const QByteArray expected = files::dailyReportCsv(s, files::summarizeDays(rows, s, d(7), d(2), regularOnly));
        QCOMPARE(readAll(file), expected);
        // 2 March: 23 full hours (06:00 missing) and the rows at 05:40 and 06:10, which only count
        // without the option.
        const QList<QByteArray> lines = expected.split('\n');
        QCOMPARE(lines.size(), 8); // header, six days, the empty rest after the last CR LF
        // Index 0 is the header and index 1 is 27 February, so 2 March is at index 5.
        QVERIFY2(lines[5].startsWith("02.03.24;"), lines[5].constData());
        // Splitting at the line feed leaves the CR at the end of each line, hence the "\r" in the
        // expected endings.
        QVERIFY2(lines[5].endsWith(regularOnly ? ";23;\r" : ";25;\r"), lines[5].constData());
    }
};

// No window is needed here, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TstCorrectionIzvoz)
#include "tst_correction_izvoz.moc"
