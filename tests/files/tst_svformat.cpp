#include "core/files/svformat.h"

#include <QTest>

using namespace zuva::files;
using namespace Qt::StringLiterals;

namespace {

// UTC keeps daylight saving from shifting or removing an hour, which would change the expected
// field.
QDateTime dt(int y, int mo, int d, int h, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Returns the line without its CR LF. At width 4, index 60 starts at byte 60 · 102 = 6120.
QByteArray lineOf(const QByteArray &file, int index, int width)
{
    const int stride = svLineLength(width) + 2;
    return file.mid(qsizetype(index) * stride, svLineLength(width));
}

} // namespace

class TstSvFormat : public QObject
{
    Q_OBJECT

private slots:
    // One header line plus the days of the year: 366, or 367 in a leap year. 2100 divides by 100
    // but not by 400, so it has no 29 February.
    void skeletonSize_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("2023 standard") << 2023 << 4 << 366;
        QTest::newRow("2024 standard (leap)") << 2024 << 4 << 367;
        QTest::newRow("2023 seven") << 2023 << 7 << 366;
        QTest::newRow("2024 seven (leap)") << 2024 << 7 << 367;
        QTest::newRow("2100 not leap") << 2100 << 4 << 366;
    }
    void skeletonSize()
    {
        QFETCH(int, year);
        QFETCH(int, width);
        QFETCH(int, lines);
        SvHeader h;
        h.year = year;
        const QByteArray file = svYearSkeleton(h, width);
        const int length = svLineLength(width);
        // Month and day take 4 characters, then come 24 fields: 4 + 24 · 4 = 100 and 4 + 24 · 7 =
        // 172.
        QCOMPARE(length, width == 4 ? 100 : 172);
        QCOMPARE(file.size(), qsizetype(lines) * (length + 2));
        QCOMPARE(svFileSize(year, width), file.size());
        // The count rules out stray line ends; the loop below shows that each one stands where its
        // line stops.
        QCOMPARE(file.count("\r\n"), lines);
        QVERIFY(!file.contains('\t'));
        for (int i = 0; i < lines; ++i)
            QCOMPARE(file.mid(qsizetype(i) * (length + 2) + length, 2), "\r\n"_ba);
        // An empty field is blank, not zero, so a missing value can be told from a measured 0.
        QCOMPARE(lineOf(file, 1, width), "0101"_ba + QByteArray(length - 4, ' '));
        QCOMPARE(lineOf(file, lines - 1, width).left(4), "1231"_ba);
        // 31 + 28 = 59 days come before index 60, making it the first line that differs between a
        // leap year and a common one.
        if (lines == 367) // 29 February is line 61
            QCOMPARE(lineOf(file, 60, width).left(4), "0229"_ba);
        else
            QCOMPARE(lineOf(file, 60, width).left(4), "0301"_ba);
    }

    // The code is right-aligned in columns 17 to 21, the river padded in 29 to 44, STANICA starts
    // at 45 and the name at 52. Overlong codes and rivers keep their first 5 and 16 characters, so
    // the columns behind them don't move.
    void header_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("river");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("litres");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("short") << 4 << u"123"_s << u"Sava"_s << u"Zagreb"_s << false
                               << " * GOD.2024 SIFRA  123 VODOT.SAVA            STANICAZagreb"_ba;
        QTest::newRow("long code cut to 5") << 4 << u"1234567"_s << u"Drava"_s << u"X"_s << false
                                            << " * GOD.2024 SIFRA12345 VODOT.DRAVA           STANICAX"_ba;
        QTest::newRow("long river cut to 16") << 4 << u"1"_s << u"Rijeka s dugim imenom"_s << u"X"_s << false
                                              << " * GOD.2024 SIFRA    1 VODOT.RIJEKA S DUGIM ISTANICAX"_ba;
        // Each Croatian letter is one byte, as in Windows-1250; two-byte UTF-8 letters would shift
        // the columns. The river is put in upper case, the name keeps its own.
        QTest::newRow("croatian letters") << 4 << u"5"_s << u"Čikola"_s << u"Šibenik Žut"_s << false
                                          << " * GOD.2024 SIFRA    5 VODOT.\xC8IKOLA          STANICA\x8A" "ibenik \x8Eut"_ba;
        QTest::newRow("litres mark") << 7 << u"77"_s << u"Kupa"_s << u"Karlovac"_s << true
                                     << " * GOD.2024 SIFRA   77 VODOT.KUPA            STANICAKarlovac"_ba;
    }
    void header()
    {
        QFETCH(int, width);
        QFETCH(QString, code);
        QFETCH(QString, river);
        QFETCH(QString, name);
        QFETCH(bool, litres);
        QFETCH(QByteArray, expected);
        SvHeader h{2024, code, river, name, litres};
        const QByteArray line = svHeaderLine(h, width);
        QCOMPARE(line.size(), svLineLength(width));
        QCOMPARE(line.left(expected.size()), expected);
        QCOMPARE(line.mid(45, 7), "STANICA"_ba);
        // The mark has a fixed column inside the name area, behind the short names used here, so
        // it is checked apart from the expected prefix.
        QCOMPARE(line.at(79), litres ? 'L' : ' ');
    }

    void longNameCutAtLineLength_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("4") << 4;
        QTest::newRow("7") << 7;
    }
    // The name is cut to length - 52 characters, 48 at width 4 and 120 at width 7. A longer header
    // would push the day lines away from the offsets svFieldOffset() gives.
    void longNameCutAtLineLength()
    {
        QFETCH(int, width);
        const QString name = QString(200, u'N') + u"END"_s;
        const QByteArray file = svYearSkeleton(SvHeader{2023, u"9"_s, u"R"_s, name, false}, width);
        const int length = svLineLength(width);
        QCOMPARE(lineOf(file, 0, width), svHeaderLine(SvHeader{2023, u"9"_s, u"R"_s, name, false}, width));
        QCOMPARE(lineOf(file, 0, width), QByteArray(" * GOD.2023 SIFRA    9 VODOT.R               STANICA")
                                             + QByteArray(length - 52, 'N'));
        // Day lines keep their offsets.
        QCOMPARE(file.mid(length + 2, 4), "0101"_ba);
        QCOMPARE(file.size(), svFileSize(2023, width));
    }

    void valueText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QByteArray>("text");
        // The rule travels as an int and valueText() casts it back. Always drops the zero before
        // the point at both widths; FourWideOnly drops it at width 4 and keeps it at width 7.
        const int fill = int(SvLeadingZero::Always);
        const int exp = int(SvLeadingZero::FourWideOnly);
        // Text too long for the field is cut on the right, even just behind the point: 123.45
        // becomes "123." at width 4. Shorter text is padded on the left.
        QTest::newRow("123.45 4-wide export") << 123.45 << 2 << 4 << exp << "123."_ba;
        QTest::newRow("123.45 7-wide export") << 123.45 << 2 << 7 << exp << " 123.45"_ba;
        QTest::newRow("0.25 4-wide export") << 0.25 << 2 << 4 << exp << " .25"_ba;
        QTest::newRow("0.25 7-wide export keeps zero") << 0.25 << 2 << 7 << exp << "   0.25"_ba;
        QTest::newRow("0.25 4-wide filling") << 0.25 << 2 << 4 << fill << " .25"_ba;
        QTest::newRow("0.25 7-wide filling") << 0.25 << 2 << 7 << fill << "    .25"_ba;
        // A negative value keeps its zero under both rules. With two decimals, -0.50 is five
        // characters and loses the last one.
        QTest::newRow("-0.5 keeps sign") << -0.5 << 1 << 4 << fill << "-0.5"_ba;
        QTest::newRow("-0.5 two decimals cut") << -0.5 << 2 << 4 << exp << "-0.5"_ba;
        QTest::newRow("-3 no decimals") << -3.0 << 0 << 4 << fill << "  -3"_ba;
        // Without decimals a half goes to the even neighbour. With two decimals it goes away from
        // zero, as in the 150.125 row; that number is exact in binary, so the row shows the rule
        // and not a representation error.
        QTest::newRow("half to even 2.5") << 2.5 << 0 << 4 << exp << "   2"_ba;
        QTest::newRow("half to even 3.5") << 3.5 << 0 << 4 << exp << "   4"_ba;
        QTest::newRow("half to even -2.5") << -2.5 << 0 << 4 << exp << "  -2"_ba;
        QTest::newRow("zero no decimals") << 0.0 << 0 << 4 << fill << "   0"_ba;
        QTest::newRow("integer part wider") << 123456.0 << 0 << 4 << exp << "1234"_ba;
        QTest::newRow("three decimals") << 1.2345 << 3 << 7 << exp << "  1.234"_ba;
        QTest::newRow("four decimals 7-wide") << 12.5 << 4 << 7 << fill << "12.5000"_ba;
        QTest::newRow("exact half away from zero") << 150.125 << 2 << 7 << fill << " 150.13"_ba;
        // A value that rounds to zero loses its minus sign.
        QTest::newRow("tiny negative") << -0.001 << 2 << 7 << exp << "   0.00"_ba;
        QTest::newRow("not a number") << qQNaN() << 2 << 4 << fill << "    "_ba;
    }
    void valueText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(int, width);
        QFETCH(int, rule);
        QFETCH(QByteArray, text);
        QCOMPARE(svValueText(value, decimals, width, SvLeadingZero(rule)), text);
    }

    // The field is the hour, and there is no field 0: hour 0 goes to field 24 of the day before,
    // even at 00:30. 23:59:59 counts as field 24 of its own day, while 10:59:59 stays in field 10.
    void placeForFilling_data()
    {
        QTest::addColumn<QDateTime>("stamp");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("field");
        QTest::newRow("1 Jan 00:00 goes to the year before") << dt(2024, 1, 1, 0) << QDate(2023, 12, 31) << 24;
        QTest::newRow("23:59:59 own day") << dt(2024, 3, 5, 23, 59, 59) << QDate(2024, 3, 5) << 24;
        QTest::newRow("31 Dec 23:59:59") << dt(2023, 12, 31, 23, 59, 59) << QDate(2023, 12, 31) << 24;
        QTest::newRow("01:00") << dt(2024, 3, 5, 1) << QDate(2024, 3, 5) << 1;
        QTest::newRow("07:30 minutes ignored") << dt(2024, 3, 5, 7, 30) << QDate(2024, 3, 5) << 7;
        QTest::newRow("00:30 previous day") << dt(2024, 3, 5, 0, 30) << QDate(2024, 3, 4) << 24;
        QTest::newRow("23:00") << dt(2024, 3, 5, 23) << QDate(2024, 3, 5) << 23;
        QTest::newRow("10:59:59") << dt(2024, 3, 5, 10, 59, 59) << QDate(2024, 3, 5) << 10;
    }
    void placeForFilling()
    {
        QFETCH(QDateTime, stamp);
        QFETCH(QDate, day);
        QFETCH(int, field);
        const SvPlace p = svPlaceForFilling(stamp);
        QCOMPARE(p.day, day);
        QCOMPARE(p.field, field);
    }

    // Differs from filling: 00:30 is field 1 of its own day, 10:59:59 is field 24, and a stamp
    // whose day falls outside the given year gets no place. 00:00:30 still counts as midnight.
    void placeForExport_data()
    {
        QTest::addColumn<QDateTime>("stamp");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("day"); // invalid: not written
        QTest::addColumn<int>("field");
        QTest::newRow("1 Jan 00:00 left out") << dt(2024, 1, 1, 0) << 2024 << QDate() << 0;
        // The rule itself would place it; the export's query ends before it.
        QTest::newRow("1 Jan 00:00 of next year") << dt(2025, 1, 1, 0) << 2024 << QDate(2024, 12, 31) << 24;
        QTest::newRow("23:59:59 own day") << dt(2024, 3, 5, 23, 59, 59) << 2024 << QDate(2024, 3, 5) << 24;
        QTest::newRow("31 Dec 23:59:59") << dt(2024, 12, 31, 23, 59, 59) << 2024 << QDate(2024, 12, 31) << 24;
        QTest::newRow("00:00 previous day") << dt(2024, 3, 6, 0) << 2024 << QDate(2024, 3, 5) << 24;
        QTest::newRow("00:00:30 previous day") << dt(2024, 3, 6, 0, 0, 30) << 2024 << QDate(2024, 3, 5) << 24;
        QTest::newRow("00:30 field 1") << dt(2024, 3, 6, 0, 30) << 2024 << QDate(2024, 3, 6) << 1;
        QTest::newRow("hh:59:59 field 24") << dt(2024, 3, 6, 10, 59, 59) << 2024 << QDate(2024, 3, 6) << 24;
        QTest::newRow("07:00") << dt(2024, 3, 6, 7) << 2024 << QDate(2024, 3, 6) << 7;
        QTest::newRow("other year") << dt(2023, 6, 1, 7) << 2024 << QDate() << 0;
    }
    void placeForExport()
    {
        QFETCH(QDateTime, stamp);
        QFETCH(int, year);
        QFETCH(QDate, day);
        QFETCH(int, field);
        const std::optional<SvPlace> p = svPlaceForExport(stamp, year);
        // The expected day's validity doubles as the expected presence, so field 0 in the left-out
        // rows is not compared.
        QCOMPARE(p.has_value(), day.isValid());
        if (p) {
            QCOMPARE(p->day, day);
            QCOMPARE(p->field, field);
        }
    }

    // Days and fields both count from 1. Day 60, field 12 at width 7 is 174 · 60 + 4 + 77 = 10521.
    void fieldOffset()
    {
        // Field h of day n at (L+2)·n + 4 + (h−1)·W.
        QCOMPARE(svFieldOffset(1, 1, 4), 102 + 4);
        QCOMPARE(svFieldOffset(1, 24, 4), 102 + 4 + 23 * 4);
        QCOMPARE(svFieldOffset(60, 12, 7), 174 * 60 + 4 + 11 * 7);
        // The last field ends right before the CR LF of its line.
        QCOMPARE(svFieldOffset(1, 24, 7) + 7, 174 + 172);
    }

    void imagePlacesByExportRule()
    {
        SvYearImage image(SvHeader{2024, u"1"_s, u"R"_s, u"S"_s, false}, 4);
        // place() reports false when the export rule gives no place, and must then leave the bytes
        // alone; the count of points at the end proves it.
        QVERIFY(!image.place(dt(2024, 1, 1, 0), 5, 2));
        QVERIFY(image.place(dt(2024, 3, 5, 23, 59, 59), 0.25, 2));
        QVERIFY(image.place(dt(2024, 3, 5, 7), 123.45, 2));
        QCOMPARE(image.bytes().size(), svFileSize(2024, 4));
        // 5 March 2024 is day 31 + 29 + 5 = 65, so field 24 starts at 102 · 65 + 4 + 92 = 6726.
        QCOMPARE(image.bytes().mid(svFieldOffset(65, 24, 4), 4), " .25"_ba);
        QCOMPARE(image.bytes().mid(svFieldOffset(65, 7, 4), 4), "123."_ba);
        // Nothing went to 31 December of the year before (there is no such line) or anywhere else.
        QCOMPARE(image.bytes().count('.'), 2 + 2); // two values and the header's "GOD." and "VODOT."
    }

    // Export and discharge names take the year's last two digits without padding, 2009 giving G9;
    // filling names pad to G09 and trim the blanks around the first argument. The marks keep one
    // order: _7, _2, _A.
    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("export ch2 4-wide") << svExportFileName(123, false, 2, 2024) << u"SV123_2.G24"_s;
        QTest::newRow("export ch1 7-wide") << svExportFileName(123, true, 1, 2024) << u"SV123_7.G24"_s;
        QTest::newRow("export 7-wide ch2") << svExportFileName(5, true, 2, 2009) << u"SV5_7_2.G9"_s;
        QTest::newRow("discharge") << svDischargeFileName(77, 2024) << u"SQ77.G24"_s;
        QTest::newRow("discharge 2009") << svDischargeFileName(77, 2009) << u"SQ77.G9"_s;
        QTest::newRow("filling padded year") << svFillingFileName(u" AB1 "_s, false, 1, false, 2009) << u"SVAB1.G09"_s;
        QTest::newRow("filling all marks") << svFillingFileName(u"AB1"_s, true, 2, true, 2024) << u"SVAB1_7_2_A.G24"_s;
    }
    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(name, expected);
    }
};

// Runs the private slots without a display, feeding a test from its _data slot. The .moc include
// is needed because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TstSvFormat)
#include "tst_svformat.moc"
