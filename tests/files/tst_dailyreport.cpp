// The daily report on hand-computed series: maxima with their first hour, means, minima, counts
// (above 255 too), discharge with the day's volume, the regular-only option, the fixed-width
// text and the semicolon-separated file.

#include "core/files/dailyreport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::files;
using namespace Qt::StringLiterals;

namespace {

// Feeds rows built in memory to summarizeDays and checks the resulting DaySummary values, then the
// text and CSV made from them; no database is involved. level(), plain() and levels() supply the
// input, and a case that needs another kind of station alters its own copy of plain(). Each case
// stands alone, so their order does not matter. The statements case checks only the SQL and
// caption strings.
DailyReportRow level(const QDate &d, int h, int m, int s, double v, std::optional<double> q = std::nullopt)
{
    DailyReportRow r;
    r.termin = QDateTime(d, QTime(h, m, s), Qt::UTC);
    r.level = v;
    r.received = v;
    if (q) {
        r.discharge = q;
        // A row with a discharge carries no received value; a row without one has received equal
        // to level.
        r.received.reset();
    }
    // Regular means a full hour or 23:59, whatever the seconds: 13:20 gives N, 23:59:59 gives D.
    r.redovan = m == 0 || (h == 23 && m == 59) ? u"D"_s : u"N"_s;
    return r;
}

DailyReportStation plain()
{
    DailyReportStation s;
    s.code = 500;
    s.sifra = u"500"_s;
    s.punoIme = u"Test - Dnevni"_s;
    s.vodotok = u"Sava"_s;
    return s;
}

const QDate d5(2024, 3, 5);
const QDate d6(2024, 3, 6);
const QDate d7(2024, 3, 7);
const QDate d8(2024, 3, 8);

// 5 March has five readings, 6 March none, and 7 March one value and one non-value. 8 March has
// 300 readings four minutes apart, the last at 299 * 4 = 1196 minutes, or 19:56, so they stay
// within the day. Their values cycle from 100 to 106.
std::vector<DailyReportRow> levels()
{
    std::vector<DailyReportRow> rows{level(d5, 5, 0, 0, 40), level(d5, 13, 0, 0, 20), level(d5, 13, 20, 0, 50),
                                     level(d5, 17, 0, 0, 40), level(d5, 23, 59, 59, 10), level(d7, 12, 0, 0, 7),
                                     level(d7, 13, 0, 0, 32639)};
    for (int i = 0; i < 300; ++i)
        rows.push_back(level(d8, i * 4 / 60, i * 4 % 60, 0, 100 + i % 7));
    return rows;
}

} // namespace

class TstDailyReport : public QObject
{
    Q_OBJECT

private slots:
    void levelsOnly()
    {
        const std::vector<DaySummary> days = summarizeDays(levels(), plain(), d5, d8, false);
        QCOMPARE(days.size(), size_t(3)); // 6 March has no row
        QCOMPARE(days[0].count, 5);
        QCOMPARE(days[0].maximum, 50.0);
        QCOMPARE(days[0].maximumHour, 13);
        QCOMPARE(days[0].minimum, 10.0);
        QCOMPARE(days[0].minimumHour, 24); // 23:59:59 is hour 24
        // (40 + 20 + 50 + 40 + 10) / 5 = 160 / 5.
        QCOMPARE(days[0].mean, 32.0);
        QCOMPARE(days[1].count, 1); // the non-value is no value
        QCOMPARE(days[2].count, 300);
        QCOMPARE(days[2].maximumHour, 0); // 06:00's 106 came first at 00:24
        QCOMPARE(days[2].maximum, 106.0);

        const QString text = dailyReportText(plain(), days);
        const QStringList lines = text.split(u'\n');
        QCOMPARE(lines[0], u"Dnevni podaci stanice Test - Dnevni, Sava"_s);
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], u"     Datum  Maksimum        Srednjak  Minimum        Br. podataka"_s);
        QCOMPARE(lines[3], QString(65, u'-'));
        QCOMPARE(lines[4], u"  05.03.24        50 (13h)        32       10 (24h)             5"_s);
        QCOMPARE(lines[5], u"  07.03.24         7 (12h)         7        7 (12h)             1"_s);
        QCOMPARE(lines[6].right(14), u"           300"_s);
        QCOMPARE(lines[7], QString(65, u'-'));
        // Title, blank line, heading, rule, three days and closing rule make eight; a line break
        // after the last rule would add a ninth, empty entry.
        QCOMPARE(lines.size(), 8);

        const QByteArray csv = dailyReportCsv(plain(), days);
        // The hours have their own columns here, and every line, the heading too, ends with a
        // semicolon before the CR LF.
        QVERIFY(csv.startsWith(" Datum; Maksimum; Sat; Srednjak; Minimum; Sat; Br. podataka;\r\n"
                               "05.03.24;50;13;32;10;24;5;\r\n07.03.24;7;12;7;7;12;1;\r\n"));
        QVERIFY(csv.endsWith(";300;\r\n"));
    }

    void regularOnly()
    {
        const std::vector<DaySummary> days = summarizeDays(levels(), plain(), d5, d5, true);
        QCOMPARE(days.size(), size_t(1));
        // 13:20 left out, 23:59:59 taken as hour 24; equal maxima at 05 and 17: hour 5.
        QCOMPARE(days[0].count, 4);
        QCOMPARE(days[0].maximum, 40.0);
        QCOMPARE(days[0].maximumHour, 5);
        // (40 + 20 + 40 + 10) / 4 = 27.5. The summary keeps the fraction and only the text rounds
        // it, to 28 below.
        QCOMPARE(days[0].mean, 27.5);
        const QStringList lines = dailyReportText(plain(), days).split(u'\n');
        QCOMPARE(lines[4], u"  05.03.24        40 ( 5h)        28       10 (24h)             4"_s);
    }

    void withDischarge()
    {
        DailyReportStation s = plain();
        s.withDischarge = true;
        const std::vector<DailyReportRow> rows{level(d5, 1, 0, 0, 100, 1.5), level(d5, 2, 0, 0, 110, 2.5),
                                               level(d5, 3, 0, 0, 90, -1), level(d6, 0, 0, 0, 500, 9.0),
                                               level(d6, 10, 0, 0, 50, -1)};
        const std::vector<DaySummary> days = summarizeDays(rows, s, d5, d6, false);
        QCOMPARE(days.size(), size_t(2));
        // The discharge of -1 at 03:00 is not counted, though that row's level still is: three
        // levels, two discharges.
        QCOMPARE(days[0].dischargeCount, 2);
        // (1.5 + 2.5) * 3600 = 14400, so each counted discharge stands for one hour of flow; the
        // uncounted one adds nothing.
        QCOMPARE(days[0].volume, 14400.0);
        // PROTOCI's bounds are strict: a reading at exactly 00:00 belongs to no day.
        QCOMPARE(days[1].count, 1);
        QCOMPARE(days[1].dischargeCount, 0);

        const QStringList lines = dailyReportText(s, days).split(u'\n');
        QCOMPARE(lines[2], u"                            Vodostaj           :                 Protok                                 "_s);
        QCOMPARE(lines[3], QString(104, u'-'));
        QCOMPARE(lines[4], u"     Datum  Maksimum        Srednjak  Minimum        Maksimum  Srednjak  Minimum      Suma  Br. podataka"_s);
        // The discharge columns are 10, 10, 9 and 10 characters wide. These 39 added to the 65 of
        // the plain table give the 104 of the rules.
        QCOMPARE(lines[6],
                 u"  05.03.24       110 ( 2h)       100       90 ( 3h)     2.500     2.000    1.500     14400             3"_s);
        // With no counted discharge the 39 characters stay blank, which keeps the count in its
        // column. The CSV likewise keeps four empty fields.
        QCOMPARE(lines[7], u"  06.03.24        50 (10h)        50       50 (10h)"_s + QString(39, u' ') + u"             1"_s);
        QCOMPARE(lines[8], QString(104, u'-'));

        QCOMPARE(dailyReportCsv(s, days),
                 QByteArray(" Datum; Maksimum; Sat; Srednjak; Minimum; Sat; Maksimum; Srednjak; Minimum; Suma; Br. podataka;\r\n"
                            "05.03.24;110;2;100;90;3;2.500;2.000;1.500;14400;3;\r\n"
                            "06.03.24;50;10;50;50;10;;;;;1;\r\n"));
    }

    void absoluteLevels()
    {
        DailyReportStation s = plain();
        s.absolute = true;
        s.decimals = 2; // ignored: the stored numbers are centimetres above sea level
        const std::vector<DaySummary> days = summarizeDays({level(d5, 4, 0, 0, 12345), level(d5, 5, 0, 0, 12301)}, s, d5, d5, false);
        // Two places are moved: 12345 becomes 123.45, and the mean (12345 + 12301) / 2 = 12323
        // becomes 123.23. Splitting at the line feed leaves the carriage return on the row.
        QCOMPARE(dailyReportCsv(s, days).split('\n').at(1), QByteArray("05.03.24;123.45;4;123.23;123.01;5;2;\r"));
        DailyReportStation tenths = plain();
        tenths.decimals = 1;
        const std::vector<DaySummary> t = summarizeDays({level(d5, 4, 0, 0, 1234)}, tenths, d5, d5, false);
        // For a station that is not absolute, decimals sets the divisor: one decimal turns 1234
        // into 123.4.
        QCOMPARE(t[0].maximum, 123.4);
    }

    void emptyPeriod()
    {
        const std::vector<DaySummary> days = summarizeDays({}, plain(), d5, d5, false);
        QVERIFY(days.empty());
        const QStringList lines = dailyReportText(plain(), days).split(u'\n');
        // Title, blank line, heading and both rules remain when there are no days.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.last(), QString(65, u'-'));
    }

    void savedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"dnevni.csv"_s);
        const std::vector<DaySummary> days = summarizeDays(levels(), plain(), d5, d5, false);
        // An empty result means success; otherwise the function returns an error text.
        QCOMPARE(saveDailyReportCsv(path, plain(), days), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Opened without text mode, so the CR LF line ends are compared byte for byte.
        QCOMPARE(f.readAll(), dailyReportCsv(plain(), days));
        // The folder "nema" does not exist and is not created by saving, so this must report an
        // error.
        QVERIFY(!saveDailyReportCsv(dir.filePath(u"nema/dnevni.csv"_s), plain(), days).isEmpty());
    }

    void statements()
    {
        DailyReportStation s = plain();
        // The last day is included by comparing with the day after it: a period ending on 6 March
        // gives < '2024/3/7'. Month and day carry no leading zero.
        QCOMPARE(dailyReportStatement(s, d5, d6),
                 u"select \"pravi_podatak\", \"termin\", \"podatak\" protok, \"redovan\" from podaci where (\"termin\" >= '2024/3/5')"
                 " and (\"termin\" < '2024/3/7') and (\"tip\" = 1) and (\"kod_stanice\" = 500) order by \"termin\""_s);
        s.withDischarge = true;
        // Both statements return the same four column names, but termin and protok change places,
        // so a shared reader has to go by name and not by position.
        QCOMPARE(dailyReportStatement(s, d5, d5),
                 u"select \"PODATAK\" pravi_podatak, \"PROTOK\" protok, \"TERMIN\" termin, \"REDOVAN\" redovan from PROTOCI(500, '2024/3/5','2024/3/6')"_s);
        // The caption leaves out the river, which the report's title line includes.
        QCOMPARE(dailyReportCaption(s), u"Dnevni podaci stanice 500 Test - Dnevni"_s);
    }
};

// No widget or window is used, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstDailyReport)
#include "tst_dailyreport.moc"
