// Rules of the multi-station graph window without widgets: series looks, what a row adds, axes by
// unit and their modes, the series positions, the hourly table's placement and its CSV file.
#include "core/data/memtable.h"
#include "core/graphs/graphlist.h"
#include "core/graphs/graphrules.h"
#include "core/graphs/graphtable.h"

#include <QTest>

using namespace zuva;
using namespace zuva::graphs;
using namespace Qt::StringLiterals;

// Exercises the graph rules directly, through free functions and the two value classes GraphList
// and GraphTable, and compares exact results. The styles, rowRequests and axisFields tests take
// their cases from a slot with the suffix _data, which Qt Test runs first; the metatype
// declarations let the two structs serve as columns there. The table and point tests build their
// input with ms(), point() and levelSource(). The test class has no fields, so no slot depends on
// what another one left behind.
Q_DECLARE_METATYPE(zuva::graphs::SeriesStyle)
Q_DECLARE_METATYPE(zuva::graphs::AxisFields)

namespace {

// Wall-clock time in March 2024, counted as if it were UTC so that no time zone or summer time can
// move an hour. The hour must lie in 0 to 23, because QTime has no 24:00: the end of 5 March is
// written ms(6, 0).
qint64 ms(int day, int h, int m = 0, int s = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(h, m, s), Qt::UTC).toMSecsSinceEpoch();
}

// The side value is the companion quantity: the discharge beside a level, or the level beside a
// discharge. NaN means there is none, which is why the tests check it with std::isnan and not by
// comparison.
GraphPoint point(qint64 t, double v, double side = std::numeric_limits<double>::quiet_NaN())
{
    return GraphPoint{t, v, side};
}

// The decimals serve twice: they scale stored values (1234 with 2 decimals is 12.34) and set the
// digits shown for a level (10 with 1 decimal is "10.0").
GraphSource levelSource(int decimals = 0)
{
    GraphSource s;
    s.kind = SeriesKind::Level;
    s.keyChannel = 1;
    s.facts.station = 1001;
    s.facts.channel = 1;
    s.facts.decimals = decimals;
    // The trailing blanks are deliberate: hints are expected to end in "cm" without them, so the
    // unit must be trimmed on the way out.
    s.facts.unit = u"cm  "_s;
    return s;
}

} // namespace

class TstGraphRules : public QObject
{
    Q_OBJECT

private slots:
    // The samples fit a colour chosen by position % 8 and a marker chosen by position / 8.
    // Position 20 gives 4 and 2, maroon and diamond; position 63 gives 7 and 7, fuchsia and star.
    // Eight colours times eight markers make the 64 series distinct.
    void styles_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<SeriesStyle>("style");
        QTest::newRow("0 red circle") << 0 << SeriesStyle{0xff0000, Marker::Circle, 3};
        QTest::newRow("1 blue circle") << 1 << SeriesStyle{0x0000ff, Marker::Circle, 3};
        QTest::newRow("7 fuchsia circle") << 7 << SeriesStyle{0xff00ff, Marker::Circle, 3};
        QTest::newRow("8 red square 2") << 8 << SeriesStyle{0xff0000, Marker::Square, 2};
        QTest::newRow("20 maroon diamond") << 20 << SeriesStyle{0x800000, Marker::Diamond, 3};
        QTest::newRow("26 green triangle") << 26 << SeriesStyle{0x008000, Marker::Triangle, 3};
        QTest::newRow("37 aqua down") << 37 << SeriesStyle{0x00ffff, Marker::TriangleDown, 3};
        QTest::newRow("46 olive left") << 46 << SeriesStyle{0x808000, Marker::TriangleLeft, 3};
        QTest::newRow("51 purple right") << 51 << SeriesStyle{0x800080, Marker::TriangleRight, 3};
        QTest::newRow("63 fuchsia star") << 63 << SeriesStyle{0xff00ff, Marker::Star, 3};
    }
    void styles()
    {
        QFETCH(int, position);
        QFETCH(SeriesStyle, style);
        QCOMPARE(seriesStyle(position), style);
    }

    // Pins the exact texts. A discharge has the key channel 99 under its station's number, so it
    // never shares a key with the level. The series title trims the name and shows the channel
    // only when it is not 1.
    void titles()
    {
        QCOMPARE(graphKey(1001, 1), u"1001_1"_s);
        QCOMPARE(graphKey(1001, DischargeKeyChannel), u"1001_99"_s);
        QCOMPARE(graphListEntry(u"1001_1"_s, u"Sava - Jesenice"_s), u"1001_1 Sava - Jesenice"_s);
        QCOMPARE(seriesTitle(u" Sava - Zagreb  "_s, 2, u"°C"_s), u"Sava - Zagreb (2) [°C]"_s);
        QCOMPARE(seriesTitle(u"Sava - Zagreb"_s, 1, u"cm"_s), u"Sava - Zagreb [cm]"_s);
        QCOMPARE(tableColumnTitle(u"Kupa "_s, SeriesKind::Level, u"cm"_s), u"Kupa\r\n (cm)"_s);
        QCOMPARE(tableColumnTitle(u"Kupa"_s, SeriesKind::LevelDischarge, u"m3/s"_s), u"Kupa\r\nPROTOK\r\n (m3/s)"_s);
        QCOMPARE(axisLabelFormat(0), u"#0"_s);
        QCOMPARE(axisLabelFormat(3), u"#0.000"_s);
        // A reading at 23:59:59 closes its day and is shown as 24:0 of the same date. The hint
        // cuts the bracketed unit off the title and puts the unit after the value; hours and
        // minutes are not padded, so 07:05 reads 7:5.
        QCOMPARE(chartPointHint(u"Sava - Zagreb [cm]"_s, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59), Qt::UTC), 12.1,
                                u"cm"_s),
                 u"Sava - Zagreb\r\n05.03.24 24:0\r\n12.1 cm"_s);
        QCOMPARE(chartPointHint(u"Kupa"_s, QDateTime(QDate(2024, 3, 5), QTime(7, 5), Qt::UTC), 3.0, u"V"_s),
                 u"Kupa\r\n05.03.24 7:5\r\n3 V"_s);
    }

    // The kind travels as the number behind SeriesKind, here 0 for level and 2 for voltage. A
    // discharge joins only when all four conditions hold: a level, channel 1, curves present and
    // the box ticked. An empty list means the row is refused.
    void rowRequests_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("curves");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QList<int>>("keyChannels");
        QTest::newRow("level with discharge") << 0 << 1 << true << true << QList<int>{1, 99};
        QTest::newRow("level, no curves") << 0 << 1 << false << true << QList<int>{1};
        QTest::newRow("level, box off") << 0 << 1 << true << false << QList<int>{1};
        QTest::newRow("channel 2 refused by the box") << 0 << 2 << true << true << QList<int>{};
        QTest::newRow("channel 2 without the box") << 0 << 2 << false << false << QList<int>{2};
        QTest::newRow("voltage takes no discharge") << 2 << 1 << true << true << QList<int>{1};
    }
    void rowRequests()
    {
        QFETCH(int, kind);
        QFETCH(int, channel);
        QFETCH(bool, curves);
        QFETCH(bool, box);
        QFETCH(QList<int>, keyChannels);
        QList<int> got;
        // The namespace is needed: this slot has the same name as the free function and would hide
        // it.
        for (const GraphRequest &r : graphs::rowRequests(SeriesKind(kind), channel, curves, box))
            got << r.keyChannel;
        QCOMPARE(got, keyChannels);
        // Channel 2 can carry a level but neither a voltage nor a discharge.
        QVERIFY(kindFitsChannel(SeriesKind::Level, 2));
        QVERIFY(!kindFitsChannel(SeriesKind::Voltage, 2));
        QVERIFY(!kindFitsChannel(SeriesKind::Discharge, 2));
        QVERIFY(kindFitsChannel(SeriesKind::Temperature, 1));
    }

    void wholeList()
    {
        // The limit is inclusive: ten graphs go ahead without a question, eleven ask first.
        QVERIFY(!wholeListNeedsConfirmation(10));
        QVERIFY(wholeListNeedsConfirmation(11));
        QCOMPARE(wholeListQuestion(11),
                 u"Zatražili ste prikaz velikog broja grafova (11)\r\nNa sporoj vezi to može dugo potrajati, nastaviti ?"_s);
    }

    // The titles array is the whole state of the axes, so the order of the calls below matters:
    // each result depends on the units that came before.
    void axesByUnit()
    {
        std::array<QString, MaxAxes> titles;
        // An empty chart still counts one axis.
        QCOMPARE(axesInUse(titles), 1);
        // Returns the axis and whether this call opened it. chooseAxis() writes a new unit into
        // titles itself; a known unit gets its old axis back, and -1 means that all three are
        // taken by other units.
        const auto choose = [&](const char16_t *unit) {
            const AxisChoice c = chooseAxis(titles, QString::fromUtf16(unit));
            return std::pair(c.axis, c.opened);
        };
        QCOMPARE(choose(u"cm"), std::pair(0, true));
        QCOMPARE(choose(u"cm"), std::pair(0, false));
        QCOMPARE(choose(u"m3/s"), std::pair(1, true));
        QCOMPARE(axesInUse(titles), 2);
        QCOMPARE(choose(u"cm"), std::pair(0, false));
        QCOMPARE(choose(u"l/s"), std::pair(2, true));
        QCOMPARE(choose(u"m3/s"), std::pair(1, false));
        QCOMPARE(choose(u"V"), std::pair(-1, false)); // a fourth unit
        QCOMPARE(titles[2], u"l/s"_s);
        QCOMPARE(tooManyAxesText(u"V"_s), u"Desegnut maksimalni broj Y osi, nemoguće dodati graf za V"_s);

        QCOMPARE(axisSpans(1).size(), size_t(1));
        QCOMPARE(axisSpans(2)[1].startPercent, 53.0);
        QCOMPARE(axisSpans(3)[2].startPercent, 70.0);
        QCOMPARE(axisSpans(3)[0].endPercent, 31.0);
    }

    // A number out of range falls back alone: a minimum of -20000 becomes 0 while 300 and 50 stay.
    // A text that is not a number, or an empty one, resets all three fields, even the good ones.
    // The limits of 10000 either way are themselves allowed, but a scale of 0 is not.
    void axisFields_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<AxisFields>("fields");
        QTest::newRow("defaults") << u"0"_s << u"500"_s << u"100"_s << AxisFields{0, 500, 100};
        QTest::newRow("min too low") << u"-20000"_s << u"300"_s << u"50"_s << AxisFields{0, 300, 50};
        QTest::newRow("max too high") << u"-5"_s << u"10001"_s << u"50"_s << AxisFields{-5, 500, 50};
        QTest::newRow("scale 0") << u"10"_s << u"20"_s << u"0"_s << AxisFields{10, 20, 100};
        QTest::newRow("scale too big") << u"10"_s << u"20"_s << u"10001"_s << AxisFields{10, 20, 100};
        QTest::newRow("not a number") << u"1x"_s << u"20"_s << u"5"_s << AxisFields{0, 500, 100};
        QTest::newRow("empty") << u"7"_s << u""_s << u"5"_s << AxisFields{0, 500, 100};
        QTest::newRow("limits kept") << u"-10000"_s << u"10000"_s << u"10000"_s << AxisFields{-10000, 10000, 10000};
    }
    void axisFields()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, scale);
        QFETCH(AxisFields, fields);
        QCOMPARE(correctAxisFields(min, max, scale), fields);
    }

    void axisModes()
    {
        AxisRange r = axisRange(AxisMode::Automatic, AxisFields{}, 10);
        QVERIFY(r.automatic);
        r = axisRange(AxisMode::MinMax, AxisFields{100, 300, 100}, 10);
        QVERIFY(!r.automatic && r.change);
        QCOMPARE(r.lower, 100.0);
        QCOMPARE(r.upper, 300.0);
        // Equal ends span nothing, so the axis is left as it was.
        QVERIFY(!axisRange(AxisMode::MinMax, AxisFields{300, 300, 100}, 10).change);
        // In scale mode the maximum field is ignored: the upper end is the minimum plus scale
        // times axis length in centimetres, 50 + 20 * 7.5 = 200, not 500.
        r = axisRange(AxisMode::Scale, AxisFields{50, 500, 20}, 7.5);
        QVERIFY(r.change);
        QCOMPARE(r.lower, 50.0);
        QCOMPARE(r.upper, 200.0);
        // An axis without length, as before it is laid out, gives no range to set.
        QVERIFY(!axisRange(AxisMode::Scale, AxisFields{50, 500, 20}, 0).change);
    }

    // Positions are reused after clearing; 64 at most; a key is listed once.
    void positions()
    {
        GraphList list;
        for (int i = 0; i < MaxSeries; ++i) {
            // freePosition() only reports the lowest free place; add() is what occupies it, so
            // each round must see the next number.
            const int p = list.freePosition();
            QCOMPARE(p, i);
            list.add(p, graphKey(1000 + i, 1), u"S"_s + QString::number(i), 0);
        }
        QCOMPARE(list.freePosition(), -1); // the 65th graph has no place
        QVERIFY(list.contains(u"1005_1"_s));
        QVERIFY(!list.contains(u"1005_2"_s));
        QCOMPARE(list.entries().at(5), u"1005_1 S5"_s);
        list.clear();
        QCOMPARE(list.graphCount(), 0);
        // Clearing frees the places but does not remove them: the count stays at 64 while the
        // first free position is 0 again.
        QCOMPARE(list.positionCount(), MaxSeries);
        QCOMPARE(list.freePosition(), 0);
        QVERIFY(!list.contains(u"1005_1"_s));
        QVERIFY(list.axisTitles()[0].isEmpty());
    }

    // Hour rows from 01:00 of the first day to 00:00 after the last; points placed by the walk.
    void tablePlacement()
    {
        // Row r stands for the hour r + 1 counted from midnight of the first day. Two days give 48
        // rows: row 0 is 01:00, row 23 the midnight closing 4 March, row 47 the midnight closing 5
        // March.
        GraphTable t;
        t.reset(QDate(2024, 3, 4), QDate(2024, 3, 5));
        QCOMPARE(t.rowCount(), 48);
        QCOMPARE(t.hourAt(0), ms(4, 1));
        QCOMPARE(t.hourAt(47), ms(6, 0));
        QCOMPARE(t.rowLabel(23), u"04.03.24.  24:00"_s);

        // The values name their rows, which makes a shifted row easy to spot: 10, 11 and 14 belong
        // to rows 0, 1 and 4, while 36 and 47 are the row numbers themselves.
        const std::vector<GraphPoint> points{
            point(ms(4, 1, 0, 5), 10),      // seconds dropped: row 0
            point(ms(4, 2), 11),            // row 1
            point(ms(4, 2, 20), 99),        // between hours: not in the table
            point(ms(4, 5), 14),            // rows 2 to 3 left empty, row 4
            point(ms(4, 23, 59, 59), 23.5), // the day's closing reading: 24:00 (row 23)
            point(ms(5, 13), 36),           // row 36
            point(ms(6, 0), 47),            // the last row
            point(ms(6, 1), 48),            // after the period
        };
        // Column 1 is set while column 0 has nothing yet. The table must still grow to two
        // columns, so that the column number stays equal to the series position.
        t.setColumn(1, u"Kupa\r\n (cm)"_s, levelSource(1), points);
        QCOMPARE(t.columnCount(), 2);
        QCOMPARE(t.cellText(0, 1), u"10.0"_s);
        QCOMPARE(t.cellText(1, 1), u"11.0"_s);
        QCOMPARE(t.cellText(2, 1), QString());
        QCOMPARE(t.cellText(4, 1), u"14.0"_s);
        QCOMPARE(t.cellText(23, 1), u"23.5"_s);
        QCOMPARE(t.cellText(36, 1), u"36.0"_s);
        QCOMPARE(t.cellText(47, 1), u"47.0"_s);
        QCOMPARE(t.cellText(0, 0), QString()); // position 0 has no column yet
    }

    void tableHintsAndCsv()
    {
        GraphTable t;
        t.reset(QDate(2024, 3, 4), QDate(2024, 3, 4));
        GraphSource level = levelSource();
        t.setColumn(0, tableColumnTitle(u"Kupa"_s, SeriesKind::Level, u"cm"_s), level,
                    {point(ms(4, 1), 120, 1.5), point(ms(4, 2), 121)});
        // The same station as a discharge in l/s. Its values show three digits whatever the
        // level's decimals are, while the level in its hint keeps those two decimals: 1500.250 and
        // 1.20.
        GraphSource q = levelSource(2);
        q.kind = SeriesKind::LevelDischarge;
        q.keyChannel = DischargeKeyChannel;
        q.facts.litresPerSecond = true;
        t.setColumn(1, tableColumnTitle(u"Kupa"_s, q.kind, q.unit()), q, {point(ms(4, 1), 1500.25, 1.2)});
        QCOMPARE(t.cellHint(0, 0), u"Protok: 1.500 m3/s"_s);
        // The second point has no side value, so its cell has no hint.
        QCOMPARE(t.cellHint(1, 0), QString());
        QCOMPARE(t.cellHint(0, 1), u"Razina: 1.20 cm"_s);
        QCOMPARE(t.cellText(0, 1), u"1500.250"_s);

        // Every line ends in CR LF, so splitting at LF leaves the CR on each line and one empty
        // piece at the end: header, 24 hours and that piece make 26.
        const QList<QByteArray> lines = t.csv().split('\n');
        QCOMPARE(lines.size(), 1 + 24 + 1);
        // Line breaks in a column title are dropped without a space in their place, hence
        // "KupaPROTOK"; the space before the unit belongs to the title.
        QCOMPARE(lines.at(0), QByteArray("Termin;Kupa (cm);KupaPROTOK (l/s);\r"));
        QCOMPARE(lines.at(1), QByteArray("04.03.24.  01:00;120;1500.250;\r"));
        QCOMPARE(lines.at(2), QByteArray("04.03.24.  02:00;121;;\r"));
        // An hour without points keeps its line with empty fields, and each field, the last
        // included, is closed by a semicolon.
        QCOMPARE(lines.at(24), QByteArray("04.03.24.  24:00;;;\r"));
        QCOMPARE(GraphTable::cornerText().size(), 27);
    }

    // Rows of the single-channel load turned into points: non-values and negative discharge out.
    void pointsFromRows()
    {
        // The cells below are filled by column number, so the order of these four fields must
        // match the indexes in add().
        data::MemTable rows({{u"termin"_s, data::FieldType::DateTime}, {u"pravi_podatak"_s, data::FieldType::Float},
                             {u"podatak"_s, data::FieldType::Float}, {u"PROTOK"_s, data::FieldType::Float}});
        const auto add = [&](int h, double pravi, double podatak, std::optional<double> protok) {
            const int r = rows.appendRow();
            rows.setWallMsecs(r, 0, ms(4, h));
            rows.setReal(r, 1, pravi);
            rows.setReal(r, 2, podatak);
            if (protok)
                rows.setReal(r, 3, *protok);
        };
        add(1, 1234, 1234, 2.5);
        add(2, 40000, 32639, 2.5);  // non-value
        add(3, 1240, 1240, -1);      // level kept, discharge none
        GraphSource level = levelSource(2);
        std::vector<GraphPoint> p = graphPoints(rows, level);
        // The non-value row is gone and the other two remain. Stored 1234 becomes 12.34 through
        // the two decimals.
        QCOMPARE(p.size(), size_t(2));
        QCOMPARE(p[0].value, 12.34);
        QCOMPARE(p[0].side, 2.5);
        QVERIFY(std::isnan(p[1].side));

        // The same rows read the other way round: discharge becomes the value and the level the
        // side. The non-value row gives no point here either, although its discharge is 2.5.
        GraphSource q = level;
        q.kind = SeriesKind::LevelDischarge;
        q.keyChannel = DischargeKeyChannel;
        p = graphPoints(rows, q);
        QCOMPARE(p.size(), size_t(1)); // negative discharge is no point
        QCOMPARE(p[0].value, 2.5);
        QCOMPARE(p[0].side, 12.34);
        QCOMPARE(tableCellHint(q, p[0]), u"Razina: 12.34 cm"_s);
    }
};

QTEST_MAIN(TstGraphRules)
#include "tst_graphrules.moc"
