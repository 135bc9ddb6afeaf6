// The shell's texts and places without windows: connection descriptions, the clock panel, the
// message rules, the "Datoteke" folder and the fixed text formats.
#include "core/app/connectiontexts.h"
#include "core/app/datafolder.h"
#include "core/app/textformats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::app;
using namespace Qt::StringLiterals;

// Calls the shell's text and folder functions directly with fixed input and compares the exact
// results, with no window and no running program. The tests do not build on each other. The two
// folder tests work on disk inside their own temporary directory, while fixedFormats() changes the
// default locale of the whole process and therefore stands last.
class TestShellCore : public QObject
{
    Q_OBJECT

private slots:
    void connectionTexts_data();
    void connectionTexts();
    void clockPanel();
    void messageAgeAndHint();
    void dataFolderBesideProgram();
    void dataFolderFallsBackToUserFolder();
    void fixedFormats();
};

void TestShellCore::connectionTexts_data()
{
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<bool>("http");
    QTest::addColumn<bool>("web");
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<bool>("noSsl");
    QTest::addColumn<bool>("suffixes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("description");
    // The test sets only the host name; port 9099 comes from the code under test.
    const QString s = u"ZUVA servis na centar:9099"_s;
    // SSL is on here, yet "LAN" stands alone: the suffixes belong to the service part.
    QTest::newRow("local") << true << false << false << false << true << false << true << u"Z U V A [Lokal]"_s
                           << u"LAN"_s;
    QTest::newRow("both, tcp ssl") << true << true << false << false << true << false << true
                                   << u"Z U V A [Lokal/Udaljeni]"_s << u"LAN/"_s + s + u"(SSL)"_s;
    QTest::newRow("remote http ssl") << false << true << true << false << true << false << true
                                     << u"Z U V A [Udaljeni]"_s << s + u" (http)(SSL)"_s;
    // http is set as well, but web wins and only "(web)" is shown.
    QTest::newRow("remote web") << false << true << true << true << false << false << true << u"Z U V A [Udaljeni]"_s
                                << s + u" (web)"_s;
    // noSsl overrides ssl, so no "(SSL)" follows.
    QTest::newRow("BezSSL") << false << true << false << false << true << true << true << u"Z U V A [Udaljeni]"_s << s;
    // Web and SSL are both on and would add two suffixes; the last flag drops them.
    QTest::newRow("restart: no suffixes")
        << false << true << true << true << true << false << false << u"Z U V A [Udaljeni]"_s << s;
    // With neither side connected the brackets stay, empty, and the description is empty too.
    QTest::newRow("nothing") << false << false << false << false << true << false << true << u"Z U V A []"_s
                             << QString();
}

void TestShellCore::connectionTexts()
{
    QFETCH(bool, local);
    QFETCH(bool, remote);
    TPrijemParam p;
    p.serviceHost = u"centar"_s;
    QFETCH(bool, http);
    QFETCH(bool, web);
    QFETCH(bool, ssl);
    QFETCH(bool, noSsl);
    QFETCH(bool, suffixes);
    p.http = http;
    p.web = web;
    p.ssl = ssl;
    p.noSsl = noSsl;
    const ConnectionTexts t = describeConnection(local, remote, p, suffixes);
    QTEST(t.kindLine, "kind");
    QTEST(t.description, "description");
}

void TestShellCore::clockPanel()
{
    // A UTC time keeps the machine's time zone out of the result.
    const QDateTime at(QDate(2024, 3, 31), QTime(7, 8, 9), Qt::UTC);
    QCOMPARE(clockPanelText(at, 0), u"NA VEZI  07:08:09  [0:00:00]"_s);
    // 3725 seconds are 3600 + 2 * 60 + 5, so 1:02:05. Hours have no leading zero, minutes and
    // seconds do.
    QCOMPARE(clockPanelText(at, 3725), u"NA VEZI  07:08:09  [1:02:05]"_s);
    QCOMPARE(clockPanelText(at, 100 * 3600), u"NA VEZI  07:08:09  [100:00:00]"_s); // no wrap at a day
}

void TestShellCore::messageAgeAndHint()
{
    QCOMPARE(statusHintFor(QString(80, u'a')), QString());
    QCOMPARE(statusHintFor(QString(81, u'a')), QString(81, u'a'));

    MessageAge age;
    QVERIFY(!age.tick(false)); // an empty panel does not age
    QCOMPARE(age.age(), 0);
    int ticks = 0;
    // The loop counts the ticks that return false. After 11 of them the twelfth returns true and
    // sets the age back to 0.
    while (!age.tick(true))
        ++ticks;
    QCOMPARE(ticks, 11);
    QCOMPARE(age.age(), 0);
    // A text that replaces another one goes sooner: the count is not restarted.
    for (int i = 0; i < 5; ++i)
        age.tick(true);
    ticks = 0;
    while (!age.tick(true))
        ++ticks;
    // 5 earlier ticks, these 6 and the final true one make 12 again.
    QCOMPARE(ticks, 6);
}

void TestShellCore::dataFolderBesideProgram()
{
    QTemporaryDir dir;
    const DataFolder f = resolveDataFolder(dir.path());
    QVERIFY(f.ok);
    QVERIFY(f.besideProgram);
    // The folder is passed without a closing slash; base and path both come back with one, so file
    // names can be appended directly.
    QCOMPARE(f.base, dir.path() + u'/');
    QCOMPARE(f.path, dir.path() + u"/Datoteke/"_s);
    QVERIFY(QDir(f.path).exists());
    QCOMPARE(QDir(f.path).entryList(QDir::Files | QDir::Hidden).size(), 0); // the probe is gone
}

void TestShellCore::dataFolderFallsBackToUserFolder()
{
    QTemporaryDir dir;
    // A program "folder" that cannot hold a subfolder (a file); holds even for root.
    const QString blocked = dir.filePath(u"program"_s);
    // Nothing can be created below a plain file, so the place beside the program fails whatever
    // rights the user has.
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString user = dir.filePath(u"korisnik"_s);
    const DataFolder f = resolveDataFolder(blocked, user);
    QVERIFY(f.ok);
    QVERIFY(!f.besideProgram);
    QCOMPARE(f.path, user + u"/Datoteke/"_s);
    QVERIFY(QDir(f.path).exists());
}

void TestShellCore::fixedFormats()
{
    QCOMPARE(shortDateText(QDate(2012, 3, 5)), u"05.03.12"_s);
    QCOMPARE(shortTimeText(QTime(7, 8, 9)), u"07:08:09"_s);
    QCOMPARE(shortDateTimeText(QDateTime(QDate(2012, 3, 5), QTime(23, 59, 59), Qt::UTC)), u"05.03.12 23:59:59"_s);
    // An invalid date gives an empty text, not a row of zeros.
    QCOMPARE(shortDateText(QDate()), QString());
    // A decimal point and no thousands separator, so the number reads back the same on any
    // machine.
    QCOMPARE(programLocale().toString(1234.5, 'f', 1), u"1234.5"_s);
    QCOMPARE(programLocale().decimalPoint(), u"."_s);
    applyProcessFormats();
    QCOMPARE(QLocale().toString(0.25, 'f', 2), u"0.25"_s);
    bool ok = false;
    // Reading has to follow the same rule as writing; under a comma locale "3.5" would not mean
    // 3.5.
    QCOMPARE(QLocale().toDouble(u"3.5"_s, &ok), 3.5);
    QVERIFY(ok);
}

QTEST_GUILESS_MAIN(TestShellCore)
#include "tst_shellcore.moc"
