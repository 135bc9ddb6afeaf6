// The rules every part of the program shares, each written once in the application core: the
// Windows-1250 codec, line ends and whole-file saves, the user's today and now, wall-clock
// arithmetic and summer time.
#include "core/app/summertime.h"
#include "core/app/textfile.h"
#include "core/app/timebase.h"
#include "core/app/windows1250.h"
#include "tests/support/otherdayzone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::app;
using namespace Qt::StringLiterals;

// Checks the core's shared functions against fixed expected values: encoding and line-end
// conversion on bytes in memory, saves in a temporary folder, and date arithmetic on milliseconds
// since 1970. Those milliseconds count the clock as it reads, with no zone applied, and both the
// day arithmetic and the summer-time checks build on them. The save functions report through their
// return value: an empty string is success, anything else is the reason in words. Only the test of
// today's date depends on the running clock.
class TestCommonRules : public QObject
{
    Q_OBJECT

private slots:
    void windows1250();
    void lineEnds_data();
    void lineEnds();
    void wholeFileSaves();
    void saveFailuresInWords_data();
    void saveFailuresInWords();
    void todayInTheUsersZone();
    void wallClock();
    void lastSundays_data();
    void lastSundays();
    void summerTimeBoundaries_data();
    void summerTimeBoundaries();
};

void TestCommonRules::windows1250()
{
    // One byte per character both ways, so lengths and columns carry over.
    const QString croatian = u"Čakovec Šđžćč ĐŽ €"_s;
    const QByteArray bytes = toWindows1250(croatian);
    QCOMPARE(bytes.size(), croatian.size());
    QCOMPARE(bytes.at(0), '\xC8');
    QCOMPARE(fromWindows1250(bytes), croatian);
    QCOMPARE(toWindows1250(u"a≈b?"_s), "a?b?"_ba);
    QCOMPARE(toWindows1250(fromWindows1250("\x81"_ba)), "\x81"_ba); // undefined in the code page, kept
    QCOMPARE(windows1250Table()[0x8A], u'Š');
    // All 256 byte values are tried, zero included, since the view is given its length and does
    // not stop at a terminator. U+FFFD is exempt from the way back because the replacement
    // character cannot tell which byte it came from.
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        const QString one = fromWindows1250(QByteArrayView(&c, 1));
        QCOMPARE(one.size(), 1);
        if (one != u"\uFFFD"_s)
            QCOMPARE(toWindows1250(one), QByteArray(1, c));
    }
}

void TestCommonRules::lineEnds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("crlf");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << QByteArray() << QByteArray() << 0;
    QTest::newRow("CR LF kept") << "a\r\nb\r\n"_ba << "a\r\nb\r\n"_ba << 2;
    QTest::newRow("LF") << "a\nb\n"_ba << "a\r\nb\r\n"_ba << 2;
    QTest::newRow("lone CR ends a line") << "a\rb"_ba << "a\r\nb\r\n"_ba << 2;
    QTest::newRow("last line without end") << "a\r\nb"_ba << "a\r\nb\r\n"_ba << 2;
    // The breaks are LF, LF, CR, CR and LF, none of them a CR LF pair, so there are five lines: a,
    // three empty ones and b.
    QTest::newRow("empty lines stay") << "a\n\n\r\rb\n"_ba << "a\r\n\r\n\r\n\r\nb\r\n"_ba << 5;
    QTest::newRow("LF CR is two ends") << "a\n\rb"_ba << "a\r\n\r\nb\r\n"_ba << 3;
}

void TestCommonRules::lineEnds()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, crlf);
    QFETCH(int, lines);
    QCOMPARE(withCrLf(text), crlf);
    QCOMPARE(splitLines(text).size(), lines);
    // Converting twice changes nothing, so text that already has CR LF can be passed through again
    // without doubled CRs.
    QCOMPARE(withCrLf(crlf), crlf);
}

void TestCommonRules::wholeFileSaves()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.csv"_s);
    QCOMPARE(saveBytesFile(path, "a;\r\n"_ba), QString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), "a;\r\n"_ba);
    f.close();
    QVERIFY(!saveBytesFile(dir.filePath(u"no/such/folder/t.csv"_s), "a;\r\n"_ba).isEmpty());

    // A text file gets CR LF; a failed save leaves the old file whole.
    const QString text = dir.filePath(u"t.xml"_s);
    QCOMPARE(saveTextFile(text, "<a>\n</a>"_ba), QString());
    QFile t(text);
    // Opened without QIODevice::Text, so the bytes are compared as stored and no CR is stripped in
    // reading.
    QVERIFY(t.open(QIODevice::ReadOnly));
    QCOMPARE(t.readAll(), "<a>\r\n</a>\r\n"_ba);
    t.close();
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool refused = !saveTextFile(text, "other"_ba).isEmpty();
    // Permissions come back before the saved result is checked, since a failing QVERIFY leaves the
    // function at once and QTemporaryDir could not then delete the files in a read-only folder.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (refused) { // root may write anywhere
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), "<a>\r\n</a>\r\n"_ba);
    }
}

void TestCommonRules::saveFailuresInWords_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // the start of the Croatian reason
    QTest::newRow("missing folder") << u"missing"_s << u"mapa %1 ne postoji"_s;
    QTest::newRow("a file where the folder is") << u"file"_s << u"%1 nije mapa nego datoteka"_s;
    QTest::newRow("a folder under the name") << u"folder"_s << u"pod tim imenom već postoji mapa"_s;
    QTest::newRow("read-only folder") << u"readonly"_s << u"nemate dozvolu pisanja u mapu %1"_s;
}

// A failed save says why in Croatian and names the folder; the message box adds the path.
void TestCommonRules::saveFailuresInWords()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString folder = dir.filePath(u"Datoteke"_s);
    // For "missing" neither branch runs, so nothing exists at the folder's path; for "file" an
    // empty file takes its place.
    if (kind == u"file") {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (kind != u"missing") {
        QVERIFY(QDir().mkpath(folder));
    }
    // The "folder" kind saves to the name of an existing folder; the others save to a file name
    // beneath it.
    const QString path = kind == u"folder" ? folder : folder + u"/SV123_2.G23"_s;
    if (kind == u"folder")
        folder = dir.path();
    if (kind == u"readonly")
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const QString error = saveBytesFile(path, "a\r\n"_ba);
    if (kind == u"readonly") {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (error.isEmpty())
            QSKIP("root may write anywhere");
    }
    // Only some reasons name the folder.
    const QString expected = reason.contains(u"%1") ? reason.arg(QDir::toNativeSeparators(folder)) : reason;
    QVERIFY2(error.startsWith(expected), qPrintable(error));

    const QString box = saveFailedText(path, error);
    QVERIFY(box.contains(u"Datoteka: "_s + QDir::toNativeSeparators(path) + u"\r\n"_s));
    QVERIFY(box.endsWith(u"Razlog: "_s + error));
    // The system's own text, when nothing better is known, is kept beside a Croatian one.
    QCOMPARE(saveFailureReason(dir.filePath(u"x.csv"_s), u"Operation not permitted"_s),
             u"operacija nije dopuštena (Operation not permitted)"_s);
    // Known system text gets a Croatian translation, unknown text a general phrase; the original
    // stays in brackets in both.
    QCOMPARE(saveFailureReason(dir.filePath(u"x.csv"_s), u"Weird"_s), u"greška sustava (Weird)"_s);
    QVERIFY(savedOpenFolderQuestion(path).endsWith(u"\r\n\r\nOtvoriti mapu s datotekom?"_s));
}

void TestCommonRules::todayInTheUsersZone()
{
    // The helper sets a zone whose date at this moment is not UTC's. With equal dates, a
    // localToday() that read UTC would pass unnoticed.
    const QByteArray zone = zuva::testsupport::useZoneWhereDateDiffersFromUtc();
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const QDateTime there = utc.toTimeZone(QTimeZone(zone));
    QVERIFY2(there.date() != utc.date(), zone.constData());
    QCOMPARE(localToday(), there.date());
    QCOMPARE(localNow().date(), there.date());
    // The clock is read again here, a little after utc was taken, so a difference of less than a
    // minute is accepted.
    QVERIFY(qAbs(localNow().time().secsTo(there.time())) < 60);
    QCOMPARE(localNow().timeSpec(), Qt::UTC); // naive wall clock
}

void TestCommonRules::wallClock()
{
    const QDate d(2024, 3, 5);
    QCOMPARE(wallMsOf(QDate(1970, 1, 1)), 0);
    QCOMPARE(wallMsOf(d, QTime(7, 8, 9)), wallMsOf(d) + 7 * HourMs + 8 * 60000 + 9000);
    // 01:00 at offset +1 is midnight UTC, yet the result is one hour past midnight: the offset is
    // dropped and only the reading counts.
    QCOMPARE(wallMsOf(QDateTime(d, QTime(1, 0), QTimeZone(3600))), wallMsOf(d) + HourMs); // as it reads
    QCOMPARE(dateOfWallMs(wallMsOf(d) + DayMs - 1), d);
    // One millisecond before 1970 belongs to the previous day, so the division has to round down;
    // rounding toward zero would give 1970-01-01.
    QCOMPARE(dateOfWallMs(-1), QDate(1969, 12, 31));
    QCOMPARE(yearOfWallMs(wallMsOf(QDate(2024, 12, 31), QTime(23, 59))), 2024);
    // -1 wraps to 86,399,999, the last millisecond of a day, where the % operator alone would give
    // -1.
    QCOMPARE(msOfDay(-1), DayMs - 1);
    QCOMPARE(floorToHour(wallMsOf(d, QTime(7, 59))), wallMsOf(d, QTime(7, 0)));
    QCOMPARE(floorToHour(-1), -HourMs);
}

// March and October both have 31 days, so the last Sunday falls from the 25th to the 31st; the
// March rows reach both ends, in 2012 and 2024.
void TestCommonRules::lastSundays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("march");
    QTest::addColumn<int>("october");
    QTest::newRow("2000") << 2000 << 26 << 29;
    QTest::newRow("2012") << 2012 << 25 << 28;
    QTest::newRow("2024") << 2024 << 31 << 27;
    QTest::newRow("2031") << 2031 << 30 << 26;
    QTest::newRow("2032 after the old tables") << 2032 << 28 << 31;
    QTest::newRow("2100") << 2100 << 28 << 31;
}

void TestCommonRules::lastSundays()
{
    QFETCH(int, year);
    QFETCH(int, march);
    QFETCH(int, october);
    QCOMPARE(lastSundayOf(year, 3), QDate(year, 3, march));
    QCOMPARE(lastSundayOf(year, 10), QDate(year, 10, october));
    QCOMPARE(SummerTime::springStart(year), wallMsOf(QDate(year, 3, march), QTime(3, 0)));
    QCOMPARE(SummerTime::autumnEnd(year), wallMsOf(QDate(year, 10, october), QTime(2, 0)));
}

void TestCommonRules::summerTimeBoundaries_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("summer");
    auto at = [](int y, int mo, int d, int h, int mi, int s = 0) {
        // Tagged as UTC so that the machine's own zone plays no part: 02:59 on 2024-03-31 does not
        // exist in a zone that jumps from 02:00 to 03:00 that night.
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
    };
    QTest::newRow("2024-03-31 02:59") << at(2024, 3, 31, 2, 59) << false;
    QTest::newRow("2024-03-31 02:59:59") << at(2024, 3, 31, 2, 59, 59) << false;
    QTest::newRow("2024-03-31 03:00") << at(2024, 3, 31, 3, 0) << true;
    // The end is inclusive: 02:00 is still summer and 02:01 is not, whereas the start belongs to
    // summer from 03:00 sharp.
    QTest::newRow("2024-10-27 02:00") << at(2024, 10, 27, 2, 0) << true;
    QTest::newRow("2024-10-27 02:01") << at(2024, 10, 27, 2, 1) << false;
    QTest::newRow("2024-03-30 23:00 day before") << at(2024, 3, 30, 23, 0) << false;
    QTest::newRow("2024-07-01") << at(2024, 7, 1, 12, 0) << true;
    QTest::newRow("2024-12-31") << at(2024, 12, 31, 23, 59) << false;
    QTest::newRow("2024-01-01") << at(2024, 1, 1, 0, 0) << false;
    QTest::newRow("2000-03-26 03:00") << at(2000, 3, 26, 3, 0) << true;
    QTest::newRow("2000-10-29 02:01") << at(2000, 10, 29, 2, 1) << false;
    QTest::newRow("2030-07-01 08:00") << at(2030, 7, 1, 8, 0) << true;
    QTest::newRow("2030-12-01 08:00") << at(2030, 12, 1, 8, 0) << false;
    QTest::newRow("2040-03-25 02:59") << at(2040, 3, 25, 2, 59) << false;
    QTest::newRow("2040-03-25 03:00") << at(2040, 3, 25, 3, 0) << true;
    QTest::newRow("2040-10-28 02:00") << at(2040, 10, 28, 2, 0) << true;
    QTest::newRow("2040-10-28 02:01") << at(2040, 10, 28, 2, 1) << false;
}

void TestCommonRules::summerTimeBoundaries()
{
    QFETCH(QDateTime, now);
    QFETCH(bool, summer);
    QCOMPARE(SummerTime::isSummer(now), summer);
    QCOMPARE(SummerTime::isSummer(wallMsOf(now)), summer);
    // shown() adds one hour in summer and nothing otherwise: 03:00 on 2024-03-31 becomes 04:00,
    // while 02:59 that day stays 02:59.
    QCOMPARE(SummerTime::shown(wallMsOf(now)), wallMsOf(now) + (summer ? HourMs : 0));
}

QTEST_GUILESS_MAIN(TestCommonRules)
#include "tst_commonrules.moc"
