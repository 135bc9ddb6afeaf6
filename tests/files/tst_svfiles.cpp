/*
 * Checks reading, filling and building of yearly SV files: a header line, then one line per day
 * with the date and 24 hourly fields of 4 or 7 characters. Helpers build such files in memory and
 * damage chosen lines; the tests write them to a temporary folder, and the readers turn them into
 * timed points or an error with message and caption. The automatic filler works the other way,
 * from timed values to files, and its output is read back or compared with golden files. Fields 1
 * to 23 stand for the full hour, field 24 for the end of the day.
 */
#include "core/files/svautofill.h"
#include "core/files/svformat.h"
#include "core/files/svreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::files;
using namespace Qt::StringLiterals;

namespace {

// UTC has no daylight-saving changes, so each hour of the year exists once and a time such as
// 02:00 in late March is not moved.
QDateTime dt(int y, int mo, int d, int h, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// QVERIFY and QCOMPARE contain a plain return, so this helper has to be void. A failed check ends
// the helper alone: the failure is recorded, but the calling test goes on with its next line.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QString golden(const QString &name)
{
    return QStringLiteral(ZUVA_FILES_GOLDEN "/") + name;
}

// A 4- or 7-wide file of `year` with the given fields filled in (day of year, field, text).
struct Field
{
    int day;
    int field;
    QByteArray text;
};

// A text shorter than the width is moved to the right edge, so 1 becomes three blanks and a 1 in a
// 4-wide file. Fields not listed stay as the image creates them.
QByteArray fileWith(int year, const QString &code, int width, const QList<Field> &fields)
{
    SvYearImage image(SvHeader{year, code, u"Sava"_s, u"Zagreb"_s, false}, width);
    for (const Field &f : fields)
        image.setField(f.day, f.field, f.text.rightJustified(width, ' '));
    return image.bytes();
}

// Replaces a whole line (its CR LF kept) by other bytes, which may be shorter.
QByteArray replaceRaw(QByteArray file, int index, int width, const QByteArray &line)
{
    // CR LF counts in the stride but not in the replaced part. A shorter line pulls the rest of
    // the file forward, so index * stride no longer finds the lines after it; those have to be
    // changed first.
    const int stride = svLineLength(width) + 2;
    file.replace(qsizetype(index) * stride, svLineLength(width), line);
    return file;
}

// Pads a short line with blanks to its full length, so the file keeps its size and the other lines
// stay where the index expects them.
QByteArray replaceLine(QByteArray file, int index, int width, const QByteArray &line)
{
    const int stride = svLineLength(width) + 2;
    file.replace(qsizetype(index) * stride, svLineLength(width), line.leftJustified(svLineLength(width), ' '));
    return file;
}

} // namespace

class TstSvFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The folder is shared by the reading tests, so a file may still be there from the test
    // before; writeAll truncates it. The filler tests use folders of their own, because the filler
    // keeps what it finds in a file.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // ---- reading an hourly series --------------------------------------------------------------

    void readFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<double>("value");
        QTest::newRow("4 blanks") << u"SV123.G24"_s << "    "_ba << true << 0.0;
        // In a 4-wide field 8991 alone marks a missing value. A 7-wide field needs the underscores
        // in front of it; filled up with blanks it is the number 8991.
        QTest::newRow("4-wide marker") << u"SV123.G24"_s << "8991"_ba << true << 0.0;
        QTest::newRow("7-wide marker") << u"SV123_7.G24"_s << "___8991"_ba << true << 0.0;
        QTest::newRow("8991 in a 7-wide field is a value") << u"SV123_7.G24"_s << "   8991"_ba << false << 8991.0;
        QTest::newRow("two blanks and -3") << u"SV123.G24"_s << "  -3"_ba << false << -3.0;
        QTest::newRow(".25") << u"SV123.G24"_s << " .25"_ba << false << 0.25;
        QTest::newRow("123.") << u"SV123.G24"_s << "123."_ba << false << 123.0;
        QTest::newRow("7-wide") << u"SV123_7.G24"_s << " 123.45"_ba << false << 123.45;
        // The limit for a missing value lies between these two rows: -999980 is dropped, -999979
        // is still read as a value.
        QTest::newRow("-999980 is missing") << u"SV123_7.G24"_s << "-999980"_ba << true << 0.0;
        QTest::newRow("-999979 is a value") << u"SV123_7.G24"_s << "-999979"_ba << false << -999979.0;
    }
    void readFields()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(bool, missing);
        QFETCH(double, value);
        const int width = name.contains(u"_7"_s) ? 7 : 4;
        const QString p = path(name);
        // Field 8 holds a plain 1 that must be read in both cases: a missing field 7 leaves one
        // point, a value gives two, and neither stops the rest of the line. Day 65 is 5 March
        // 2024.
        writeAll(p, fileWith(2024, u"123"_s, width, {{65, 7, text}, {65, 8, "1"}}));
        const SvReadResult r = readSvSeries(p, QDate(2024, 3, 5), QDate(2024, 3, 5));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.points.size(), missing ? 1 : 2);
        if (!missing) {
            QCOMPARE(r.points[0].time, dt(2024, 3, 5, 7));
            QCOMPARE(r.points[0].value, value);
        }
        QCOMPARE(r.points.last().time, dt(2024, 3, 5, 8));
    }

    void readTimeStamps()
    {
        const QString p = path(u"SV123.G24"_s);
        writeAll(p, fileWith(2024, u"123"_s, 4, {{1, 1, "1"}, {1, 24, "24"}, {60, 24, "5"}, {366, 24, "9"}}));
        const SvReadResult r = readSvSeries(p, QDate(2024, 1, 1), QDate(2024, 12, 31));
        QVERIFY(r.ok());
        QCOMPARE(r.points.size(), 4);
        QCOMPARE(r.points[0].time, dt(2024, 1, 1, 1));
        // Field 24 is stamped one second before midnight, so the point stays on the day of its
        // line and does not move to 00:00 of the next.
        QCOMPARE(r.points[1].time, dt(2024, 1, 1, 23, 59, 59));
        QCOMPARE(r.points[2].time, dt(2024, 2, 29, 23, 59, 59));
        QCOMPARE(r.points[3].time, dt(2024, 12, 31, 23, 59, 59));
    }

    void readOnlyTheRange()
    {
        // Lines before the range are skipped without looking at their dates.
        const QString p = path(u"SV123.G24"_s);
        // Day 70 of 2024 is 10 March (31 + 29 + 10), so the range takes days 70, 71 and 72 and
        // leaves out 68 and 69. The listing is out of order on purpose of no effect: each entry is
        // placed by its day.
        QByteArray file = fileWith(2024, u"123"_s, 4, {{69, 1, "10"}, {70, 2, "11"}, {71, 3, "12"}, {72, 4, "13"}, {68, 5, "9"}});
        file = replaceLine(file, 5, 4, "9999garbage that is no date");
        writeAll(p, file);
        const SvReadResult r = readSvSeries(p, QDate(2024, 3, 10), QDate(2024, 3, 12));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.points.size(), 3);
        QCOMPARE(r.points[0].time, dt(2024, 3, 10, 2));
        QCOMPARE(r.points[0].value, 11.0);
        QCOMPARE(r.points[2].time, dt(2024, 3, 12, 4));
    }

    void readMessages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("points");
        // Two points, on 1 January and on 5 March (day 64); the expected counts below tell how far
        // the reading got.
        const QByteArray good = fileWith(2023, u"123"_s, 4, {{1, 1, "1"}, {64, 1, "2"}});
        QTest::newRow("year mismatch") << u"SV123.G24"_s << good << u"Godina ne odgovara imenu datoteke"_s << u"Greška"_s << 0;
        QTest::newRow("code mismatch") << u"SV124.G23"_s << good << u"Šifra ne odgovara imenu datoteke"_s << u"Greška"_s << 0;
        // Without .G in the name there is no year to compare with, which gives the same message as
        // a wrong year.
        QTest::newRow("no .G in the name") << u"SV123.txt"_s << good << u"Godina ne odgovara imenu datoteke"_s << u"Greška"_s << 0;
        QTest::newRow("absolute values") << u"SV123_A.G23"_s << good
                                         << u"Datoteka s apsolutnim vrijednostima ne može se učitati"_s << u"Greška"_s << 0;
        QTest::newRow("short header") << u"SV123.G23"_s << " * GOD.2023 SIFRA\r\n0101"_ba
                                      << u"Greška u strukturi datoteke"_s << u"Greška"_s << 0;
        QTest::newRow("no GOD.") << u"SV123.G23"_s << replaceLine(good, 0, 4, " * GDO.2023 SIFRA  123")
                                 << u"Greška u strukturi datoteke"_s << u"Greška"_s << 0;
        QTest::newRow("no SIFRA") << u"SV123.G23"_s << replaceLine(good, 0, 4, " * GOD.2023 SIFRO  123")
                                  << u"Greška u strukturi datoteke"_s << u"Greška"_s << 0;
        QTest::newRow("lower-case markers") << u"SV123.G23"_s << replaceLine(good, 0, 4, " * god.2023 sifra  123")
                                            << QString() << QString() << 2;
        QTest::newRow("empty file") << u"SV123.G23"_s << QByteArray() << u"Greška u strukturi datoteke"_s << u"Greška"_s << 0;
        QTest::newRow("wrong date keeps earlier points") << u"SV123.G23"_s << replaceLine(good, 64, 4, "0306   5")
                                                         << u"Pogrešan datum, očekivan: 05.03.23"_s << u"Greška"_s << 1;
        // A field that is no number stops the reading too, with a caption of its own and with the
        // day and hour in the message.
        QTest::newRow("non-number aborts") << u"SV123.G23"_s << replaceLine(good, 64, 4, "0305  1x")
                                           << u"'1x' nije ispravan broj (05.03.2023, sat 1)"_s
                                           << u"Greška u učitavanju SV datoteke"_s << 1;
        QTest::newRow("comma is no separator") << u"SV123.G23"_s << replaceLine(good, 64, 4, "03051,50")
                                               << u"'1,50' nije ispravan broj (05.03.2023, sat 1)"_s
                                               << u"Greška u učitavanju SV datoteke"_s << 1;
        QTest::newRow("truncated file") << u"SV123.G23"_s << good.left(100 * 102 + 50) << QString() << QString() << 2;
        QByteArray crOnly = good;
        crOnly.replace("\r\n", "\r");
        QTest::newRow("CR-only line ends") << u"SV123.G23"_s << crOnly << QString() << QString() << 2;
        QByteArray lfOnly = good;
        lfOnly.replace("\r\n", "\n");
        QTest::newRow("LF-only line ends") << u"SV123.G23"_s << lfOnly << QString() << QString() << 2;
        QTest::newRow("short and blank lines skipped") << u"SV123.G23"_s
                                                       << replaceRaw(replaceLine(good, 3, 4, "    1111"), 2, 4, "01")
                                                       << QString() << QString() << 2;
        QTest::newRow("binary garbage") << u"SV123.G23"_s << QByteArray(5000, '\xFF') << u"Greška u strukturi datoteke"_s
                                        << u"Greška"_s << 0;
    }
    void readMessages()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        QFETCH(int, points);
        QDir(m_dir.path()).mkpath(u"m"_s);
        const QString p = path(u"m/"_s + name);
        writeAll(p, file);
        const SvReadResult r = readSvSeries(p, QDate(2000, 1, 1), QDate(2030, 12, 31));
        QCOMPARE(r.message, message);
        QCOMPARE(r.caption, caption);
        QCOMPARE(r.points.size(), points);
        QCOMPARE(r.ok(), message.isEmpty());
        QFile::remove(p);
    }

    void folderWithDotGDoesNotCount()
    {
        // The folder name holds a .g as well; the year must come from the .G23 of the file name
        // and not from an earlier place in the path.
        QDir(m_dir.path()).mkpath(u"x.git"_s);
        const QString p = path(u"x.git/SV123.G23"_s);
        writeAll(p, fileWith(2023, u"123"_s, 4, {{1, 1, "1"}}));
        const SvReadResult r = readSvSeries(p, QDate(2023, 1, 1), QDate(2023, 12, 31));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.points.size(), 1);
    }

    void missingFileGivesError()
    {
        const SvReadResult r = readSvSeries(path(u"SV999.G23"_s), QDate(2023, 1, 1), QDate(2023, 12, 31));
        QVERIFY(!r.ok());
        QVERIFY(!r.message.isEmpty());
    }

    // ---- control points ------------------------------------------------------------------------

    void controlPoints()
    {
        const QString p = path(u"SV123sk.G23"_s);
        QByteArray file = svHeaderLine(SvHeader{2023, u"123"_s, u"Sava"_s, u"Zagreb"_s, false}, 4) + "\r\n";
        file += "031524 1234\r\n";  // 15 March 23:59:59
        file += "010100   7\r\n";   // 10 characters: no point
        file += "010100    7\r\n";  // 00 -> 31 December 2022 23:59:59
        file += "061207 12.6\r\n";  // rounded to 13
        file += "0612xx 5555\r\n";  // unreadable: skipped
        file += "021310    1\r\n";  // 13 February 10:00
        file += "023010 1111\r\n";  // 30 February: skipped
        file += "010125 1111\r\n";  // hour 25: skipped
        writeAll(p, file);
        // The blank in front of 123 does not matter when the station is compared with the code in
        // the header.
        const SvReadResult r = readSvControlPoints(p, true, u" 123"_s);
        QVERIFY2(r.ok(), qPrintable(r.message));
        // Of the eight data lines the short one, the unreadable one, 30 February and hour 25 give
        // nothing. The points keep the order of the file and are not sorted: 31 December 2022
        // comes after 15 March 2023.
        QCOMPARE(r.points.size(), 4);
        QCOMPARE(r.points[0].time, dt(2023, 3, 15, 23, 59, 59));
        QCOMPARE(r.points[0].value, 1234.0);
        QCOMPARE(r.points[1].time, dt(2022, 12, 31, 23, 59, 59));
        QCOMPARE(r.points[1].value, 7.0);
        QCOMPARE(r.points[2].time, dt(2023, 6, 12, 7));
        QCOMPARE(r.points[2].value, 13.0);
        QCOMPARE(r.points[3].time, dt(2023, 2, 13, 10));
    }

    void controlPointsSevenWide()
    {
        const QString p = path(u"SV123_7sk.G23"_s);
        QByteArray file = svHeaderLine(SvHeader{2023, u"123"_s, u"Sava"_s, u"Zagreb"_s, false}, 7) + "\r\n";
        // Six digits for month, day and hour and one blank, as in the narrow form, then seven
        // characters of value instead of four.
        file += "031507 1234567\r\n";
        writeAll(p, file);
        const SvReadResult r = readSvControlPoints(p, false, QString());
        QVERIFY(r.ok());
        QCOMPARE(r.points.size(), 1);
        QCOMPARE(r.points[0].value, 1234567.0);
    }

    void controlPointMessages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong station") << u"SV123sk.G23"_s << " * GOD.2023 SIFRA  123 VODOT."_ba << u"124"_s
                                       << u"Kriva šifra postaje (123)"_s;
        QTest::newRow("station not a number") << u"SV123sk.G23"_s << " * GOD.2023 SIFRA  123 VODOT."_ba << u"AB"_s
                                              << u"Kriva šifra postaje (123)"_s;
        QTest::newRow("year mismatch") << u"SV123sk.G24"_s << " * GOD.2023 SIFRA  123 VODOT."_ba << u"123"_s
                                       << u"Godina ne odgovara imenu datoteke"_s;
        QTest::newRow("structure") << u"SV123sk.G23"_s << " * GOD.2023"_ba << u"123"_s << u"Greška u strukturi datoteke"_s;
        // This row and the next fail without a text, so a caller has to ask ok(); an empty message
        // does not mean success here, unlike in readMessages.
        QTest::newRow("code not a number: silent") << u"SVABCsk.G23"_s << " * GOD.2023 SIFRA  ABC VODOT."_ba << u"123"_s
                                                   << QString();
        QTest::newRow("year not a number: silent") << u"SV123sk.G23"_s << " * GOD.20x3 SIFRA  123 VODOT."_ba << u"123"_s
                                                   << QString();
    }
    void controlPointMessages()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, header);
        QFETCH(QString, station);
        QFETCH(QString, message);
        const QString p = path(name);
        // The data line is a good one, so the empty point list shows that a refused header ends
        // the reading.
        writeAll(p, header + "\r\n031524 1234\r\n");
        const SvReadResult r = readSvControlPoints(p, true, station);
        QVERIFY(!r.ok());
        QCOMPARE(r.message, message);
        QCOMPARE(r.caption, u"Dodavanje KT iz "_s + name);
        QVERIFY(r.points.isEmpty());
        QFile::remove(p);
    }

    // ---- automatic filling ---------------------------------------------------------------------

    void fillingMatchesGoldenFile()
    {
        QTemporaryDir dir;
        // The target takes the station name before the river, the reverse of SvHeader. The two
        // flags ask for the 7-wide form and absolute values, seen as _7 and _A in the file name,
        // and the last number is the count of decimals.
        SvFillTarget t{dir.path(), u"CK1"_s, u"Čakovec - Mura"_s, u"Mura"_s, u"m n/m"_s, 1, true, true, 2};
        SvAutoFiller filler(t);
        QString error;
        QVERIFY(filler.open(2024, &error));
        // The first value belongs to 2023 and the last, 1 January 2025 00:00, to field 24 of 31
        // December 2024. The filler thus goes from 2024 to 2023 and back, and no file for 2025 may
        // appear.
        const struct { QDateTime t; double v; } rows[] = {
            {dt(2024, 1, 1, 0), 5}, {dt(2024, 1, 1, 1), 0.25}, {dt(2024, 6, 15, 23, 59, 59), 150.125},
            {dt(2024, 12, 31, 23), -2}, {dt(2025, 1, 1, 0), 3}};
        for (const auto &r : rows)
            QVERIFY2(filler.write(r.t, r.v, &error), qPrintable(error));
        QVERIFY(filler.close(&error));
        QCOMPARE(readAll(dir.filePath(u"SVCK1_7_A.G24"_s)), readAll(golden(u"SVCK1_7_A.G24"_s)));
        // The 1 January 00:00 value went to field 24 of 31 December of the year before.
        const QByteArray prev = readAll(dir.filePath(u"SVCK1_7_A.G23"_s));
        QCOMPARE(prev.size(), svFileSize(2023, 7));
        QCOMPARE(prev.mid(svFieldOffset(365, 24, 7), 7), "   5.00"_ba);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary files left
    }

    void fillingKeepsEarlierValues()
    {
        QTemporaryDir dir;
        SvFillTarget t{dir.path(), u"7"_s, u"Puno ime"_s, u"R"_s, u"cm"_s, 2, false, false, 0};
        QString error;
        {
            // This filler is not closed by hand: leaving the block must be enough for its values
            // to be in the file that the second one opens.
            SvAutoFiller filler(t);
            QVERIFY(filler.open(2023, &error));
            QVERIFY(filler.write(dt(2023, 3, 5, 7), 12, &error));
            QVERIFY(filler.write(dt(2023, 3, 5, 8), 13, &error));
            QCOMPARE(filler.writtenFields(), 2);
        }
        {
            // A later refresh no longer has the 07:00 row: its value stays; same values write nothing.
            SvAutoFiller filler(t);
            QVERIFY(filler.open(2023, &error));
            QVERIFY(filler.write(dt(2023, 3, 5, 8), 13, &error));
            QVERIFY(filler.write(dt(2023, 3, 5, 9), 14, &error));
            // 08:00 gets the 13 it already holds and does not count, so the 09:00 value is the one
            // field written.
            QCOMPARE(filler.writtenFields(), 1);
            QVERIFY(filler.close(&error));
        }
        const QString p = dir.filePath(u"SV7_2.G23"_s);
        const SvReadResult r = readSvSeries(p, QDate(2023, 3, 5), QDate(2023, 3, 5));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.points.size(), 3);
        QCOMPARE(r.points[0].value, 12.0);
        QCOMPARE(r.points[2].value, 14.0);
        const QByteArray bytes = readAll(p);
        QVERIFY(bytes.startsWith(" * GOD.2023 SIFRA    7 VODOT.R               STANICAPuno ime JED. cm "));
    }

    void fillingSwitchesYears()
    {
        QTemporaryDir dir;
        SvFillTarget t{dir.path(), u"9"_s, u"N"_s, u"R"_s, u"cm"_s, 1, false, false, 1};
        SvAutoFiller filler(t);
        QString error;
        QVERIFY(filler.open(2023, &error));
        QVERIFY(filler.write(dt(2023, 12, 31, 23), 1, &error));
        QVERIFY(filler.write(dt(2023, 12, 31, 23, 59, 59), 2, &error)); // 2023 field 24
        QVERIFY(filler.write(dt(2024, 1, 1, 0), 3, &error));            // still 2023 field 24
        QVERIFY(filler.write(dt(2024, 1, 1, 1), 4, &error));            // 2024
        QCOMPARE(filler.path(), dir.filePath(u"SV9.G24"_s));
        QVERIFY(filler.close(&error));
        const QByteArray y23 = readAll(dir.filePath(u"SV9.G23"_s));
        // The eight characters are fields 23 and 24 together: 1.0 from 23:00, and 3.0 because the
        // midnight value replaced the 2 written for 23:59:59.
        QCOMPARE(y23.mid(svFieldOffset(365, 23, 4), 8), " 1.0 3.0"_ba);
        QCOMPARE(readAll(dir.filePath(u"SV9.G24"_s)).mid(svFieldOffset(1, 1, 4), 4), " 4.0"_ba);
    }

    void fillingRefusesMismatchedFiles_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<QString>("reason");
        const QByteArray good = svYearSkeleton(SvHeader{2023, u"5"_s, u"R"_s, u"N"_s, false}, 4);
        QTest::newRow("truncated") << good.left(good.size() - 10) << u"neispravna duljina datoteke"_s;
        QByteArray crOnly = good;
        // Without the LF the file is one byte shorter per line, so the expected reason is the
        // length and not the line ends.
        crOnly.replace("\r\n", "\r");
        QTest::newRow("CR-only") << crOnly << u"neispravna duljina datoteke"_s;
        QTest::newRow("other year") << svYearSkeleton(SvHeader{2022, u"5"_s, u"R"_s, u"N"_s, false}, 4)
                                    << u"zaglavlje ne odgovara godini"_s; // 2022 has as many days as 2023
        QTest::newRow("other station") << svYearSkeleton(SvHeader{2023, u"6"_s, u"R"_s, u"N"_s, false}, 4)
                                       << u"zaglavlje ne odgovara stanici"_s;
        QByteArray shifted = good;
        shifted.replace(102 * 3 + 100, 2, "x\n");
        QTest::newRow("broken line end") << shifted << u"neispravni završeci redaka"_s;
        QTest::newRow("seven-wide file") << svYearSkeleton(SvHeader{2023, u"5"_s, u"R"_s, u"N"_s, false}, 7)
                                         << u"neispravna duljina datoteke"_s;
    }
    void fillingRefusesMismatchedFiles()
    {
        QFETCH(QByteArray, existing);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString p = dir.filePath(u"SV5.G23"_s);
        writeAll(p, existing);
        SvAutoFiller filler(SvFillTarget{dir.path(), u"5"_s, u"N"_s, u"R"_s, u"cm"_s, 1, false, false, 0});
        QString error;
        QVERIFY(!filler.open(2023, &error));
        QVERIFY2(error.endsWith(reason), qPrintable(error));
        // After a failed open a write has to fail as well, or it would change a file that does not
        // belong to the target.
        QVERIFY(!filler.write(dt(2023, 3, 5, 7), 1, &error));
        QCOMPARE(readAll(p), existing); // untouched
    }

    void fillingIntoUnwritableFolder()
    {
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath(u"datoteka"_s);
        writeAll(notAFolder, "x");
        // The folder would have to be made below an ordinary file, which fails whatever rights the
        // user has.
        SvAutoFiller filler(SvFillTarget{notAFolder + u"/Datoteke"_s, u"5"_s, u"N"_s, u"R"_s, u"cm"_s, 1, false, false, 0});
        QString error;
        QVERIFY(!filler.open(2023, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!filler.write(dt(2023, 3, 5, 7), 1, &error));
        QVERIFY(!error.isEmpty());
    }

    // ---- whole-year image against a file built by hand ----------------------------------------

    void imageMatchesGoldenFile()
    {
        SvYearImage image(SvHeader{2023, u"123"_s, u"Sava"_s, u"Zagreb"_s, false}, 4);
        // The rows aim at the edges: by the filler's midnight rule 1 January 00:00 belongs to the
        // year before and 6 March 00:00 to field 24 of 5 March. 07:00 comes twice, so the golden
        // file also settles which value stays.
        const struct { QDateTime t; double v; } rows[] = {
            {dt(2023, 1, 1, 0), 12.0}, {dt(2023, 1, 1, 1), 12.34}, {dt(2023, 1, 1, 23, 59, 59), 0.25},
            {dt(2023, 3, 5, 0, 30), -0.5}, {dt(2023, 3, 5, 7), 123.45}, {dt(2023, 3, 5, 7), 7},
            {dt(2023, 3, 6, 0), 1.5}, {dt(2023, 12, 31, 23, 59, 59), 99.99}};
        for (const auto &r : rows)
            image.place(r.t, r.v, 2);
        QCOMPARE(image.bytes(), readAll(golden(u"SV123_2.G23"_s)));

        SvYearImage q(SvHeader{2024, u"77"_s, u"Kupa"_s, u"Karlovac"_s, true}, 7);
        q.place(dt(2024, 2, 29, 12), 1234.5, 2);
        q.place(dt(2024, 2, 29, 13), 0.5, 2);
        q.place(dt(2024, 2, 29, 14), 2.5, 2);
        QCOMPARE(q.bytes(), readAll(golden(u"SQ77.G24"_s)));
    }
};

QTEST_GUILESS_MAIN(TstSvFiles)
#include "tst_svfiles.moc"
