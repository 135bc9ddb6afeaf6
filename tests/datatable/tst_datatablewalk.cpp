// The refresh walk of the data table: hour slots against stored readings, as a table of cases.
#include "core/app/summertime.h"
#include "core/data/memtable.h"
#include "core/datatable/channelwalk.h"
#include "core/datatable/hourlabel.h"
#include "core/datatable/refreshwalk.h"
#include "core/datatable/svfilling.h"
#include "core/datatable/tablecsv.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>

using namespace zuva::datatable;
namespace app = zuva::app;

namespace {

// Seconds are part of the format because readings stamped 23:59:59 matter to the walk. A text in
// another form stops a debug build at the assertion.
qint64 wall(const QString &text)
{
    const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    Q_ASSERT(t.isValid());
    return app::wallMsOf(t);
}

// "2024-03-05 01:00:00=12345|0.5;..." — stored value, optional discharge; "!" marks a non-value.
std::vector<HourlyReading> readingsOf(const QString &text)
{
    std::vector<HourlyReading> out;
    // Empty parts are skipped, so an empty text gives no readings and a closing ";" adds none.
    for (const QString &item : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList tv = item.split(u'=');
        HourlyReading r;
        r.time = wall(tv.at(0));
        QString v = tv.at(1);
        if (v.startsWith(u'!')) {
            // Only the flag tells a non-value apart; its number is still stored. "!32639" gives
            // stored 32639 with valid false, so a walk that ignored the flag would show up in the
            // table.
            r.valid = false;
            v = v.mid(1);
        }
        const QStringList vq = v.split(u'|');
        r.stored = vq.at(0).toDouble();
        // Without "|" the discharge is -1, the value that the table shows as "***" when a
        // discharge column is on.
        r.discharge = vq.size() > 1 ? vq.at(1).toDouble() : -1;
        out.push_back(r);
    }
    return out;
}

// Serves readings by station alone, whatever the channel and period, and notes how it was asked,
// so that tests can check the loads that should not happen as well as the results.
class FakeSource final : public HourlySource
{
public:
    // A station without an entry here makes its load fail; one with an empty list would load with
    // no readings.
    std::map<int, std::vector<HourlyReading>> byStation;
    std::map<int, bool> withDischargeAsked;
    int loads = 0;

    bool loadHourly(const DisplayRow &row, bool withDischarge, const DisplayPeriod &, std::vector<HourlyReading> &out,
                    QString *error) override
    {
        // Counted before the lookup, so failed loads count too.
        ++loads;
        withDischargeAsked[row.station] = withDischarge;
        auto it = byStation.find(row.station);
        if (it == byStation.end()) {
            *error = QStringLiteral("GRESKA: no such station");
            return false;
        }
        out = it->second;
        return true;
    }
};

// Writes each call of the filling as one line of text, so a test can compare the whole order of
// begin, write and end with a single list.
class RecordingSv final : public SvFilling
{
public:
    QStringList log;
    QString failAt; // a time text whose write fails
    bool begin(const Channel &c, QString *) override
    {
        log << u"begin " + c.row->code + u' ' + c.unit + u' ' + QString::number(c.decimals);
        return true;
    }
    bool write(qint64 time, double value, QString *error) override
    {
        // The time is logged as it was passed in, which lets a test see whether a summer shift was
        // applied on the way.
        const QString t = zuva::data::MemTable::wallClock(time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A failing write returns before it is logged, so the log holds successful writes only.
        if (t == failAt) {
            *error = QStringLiteral("disk full");
            return false;
        }
        log << t + u'=' + QString::number(value);
        return true;
    }
    bool end(QString *) override
    {
        log << QStringLiteral("end");
        return true;
    }
};

// With the default "2" decimals a stored value is divided by 100, so 100 shows as 1.00. The code
// "S7" of station 7 also goes into the names of the SV files, and the full name into the column
// titles.
DisplayRow levelRow(int station, const QString &decimals = QStringLiteral("2"))
{
    DisplayRow r;
    r.station = station;
    r.channel = 1;
    r.shown = true;
    r.fullName = QStringLiteral("Stanica ") + QString::number(station);
    r.code = QStringLiteral("S") + QString::number(station);
    r.decimalsText = decimals;
    r.unit = QStringLiteral("m");
    return r;
}

// Axis 1 is visible and graph 1 ticked on it, but the graph slot stays empty. That is enough for
// the table; a test of the graph must also fill graphSlots[0].
ViewSettings settingsFor(const QDate &first, const QDate &last)
{
    ViewSettings s;
    s.config.axes[0].visible = true;
    s.config.axes[0].graphs = {true, false, false, false};
    s.config.axes[1].maximum = 100;
    s.config.axes[2].maximum = 100;
    s.period.firstDay = first;
    s.period.lastDay = last;
    return s;
}

// Short names for the expected texts of walk_data(). There is no default branch, so a compiler can
// warn when a new colour has no name here.
QString colourName(CellColour c)
{
    switch (c) {
    case CellColour::Plain: return QStringLiteral("plain");
    case CellColour::Absolute: return QStringLiteral("abs");
    case CellColour::Limit1: return QStringLiteral("lim1");
    case CellColour::Limit2: return QStringLiteral("lim2");
    case CellColour::Discharge: return QStringLiteral("q");
    }
    return {};
}

} // namespace

// The slots with _data build the cases, and the slot of the same name runs once for each.
class TstDataTableWalk : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void walk_data();
    void walk();
    void graphPoints_data();
    void graphPoints();
    void emptyListAndFailedLoad();
    void svFillingGetsSlotValuesAsStored();
    void svErrorEndsRefresh();
    void foreignSvFileSkipsItsChannel();
    void recentHoursSelected();
    void csvLines();
};

// Stored times have no summer shift; the label has it, and calls midnight hour 24 of the day
// before. Minutes 1 to 4 and 59 are written as :00 of the same hour. Minutes that are kept leave a
// blank at the end of the label, so that blank in the expected texts is needed.
void TstDataTableWalk::labels_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("label");

    QTest::newRow("winter slot") << "2024-03-05 13:00:00" << "05.03.24.  13:00";
    QTest::newRow("winter midnight is hour 24") << "2024-03-06 00:00:00" << "05.03.24.  24:00";
    QTest::newRow("1 June 01:00 shows 02:00") << "2024-06-01 01:00:00" << "01.06.24.  02:00";
    // The shift comes before the label: 23:00 becomes midnight of 2 June, which is then written as
    // hour 24 of 1 June.
    QTest::newRow("summer 23:00 is 24:00") << "2024-06-01 23:00:00" << "01.06.24.  24:00";
    QTest::newRow("summer midnight is 01:00") << "2024-06-02 00:00:00" << "02.06.24.  01:00";
    QTest::newRow("spring 02:00 not yet") << "2024-03-31 02:00:00" << "31.03.24.  02:00";
    // The shift begins after the stored 02:00, so on this day no full hour is labelled 03:00.
    QTest::newRow("spring 03:00 shifted") << "2024-03-31 03:00:00" << "31.03.24.  04:00";
    QTest::newRow("spring 02:30 not yet") << "2024-03-31 02:30:00" << "31.03.24.  02:30 ";
    QTest::newRow("autumn 01:00") << "2024-10-27 01:00:00" << "27.10.24.  02:00";
    // At the end of summer time the stored 02:00 is still shifted but 02:01 is not. The later
    // reading therefore gets the earlier label, 02:00 against 03:00, and labels cannot serve as a
    // sort key on this day.
    QTest::newRow("autumn 02:00 still shifted") << "2024-10-27 02:00:00" << "27.10.24.  03:00";
    QTest::newRow("autumn 02:30 not") << "2024-10-27 02:30:00" << "27.10.24.  02:30 ";
    QTest::newRow("autumn 02:01 not, minute 1 as :00") << "2024-10-27 02:01:00" << "27.10.24.  02:00";
    QTest::newRow("autumn 03:00") << "2024-10-27 03:00:00" << "27.10.24.  03:00";
    // 30 March 2031 is the last Sunday of the month. Together with the unshifted day before it,
    // this case shows that the changeover follows the calendar rule.
    QTest::newRow("2031 spring (beyond any table)") << "2031-03-30 03:00:00" << "30.03.31.  04:00";
    QTest::newRow("2031 day before") << "2031-03-29 03:00:00" << "29.03.31.  03:00";
    QTest::newRow("minute 4 as :00") << "2024-01-10 07:04:00" << "10.01.24.  07:00";
    // Minute 59 is cut down, not rounded up: 07:59 is labelled 07:00 and not 08:00.
    QTest::newRow("minute 59 as :00") << "2024-01-10 07:59:00" << "10.01.24.  07:00";
    QTest::newRow("minute 5 kept") << "2024-01-10 07:05:00" << "10.01.24.  07:05 ";
}

void TstDataTableWalk::labels()
{
    QFETCH(QString, stored);
    QFETCH(QString, label);
    QCOMPARE(hourLabel(app::SummerTime::shown(wall(stored))), label);
}

// Row 0 is the slot 01:00 of the first day. An expected text lists only the rows a case cares
// about; the rows it leaves out are not checked.
void TstDataTableWalk::walk_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<bool>("discharge");
    QTest::addColumn<bool>("litres");
    QTest::addColumn<bool>("showLimits");
    QTest::addColumn<QString>("expected"); // "row:label:text:colour[:qtext]" separated by ";"

    const QDate d5(2024, 3, 5);
    // The walk takes one reading per hour slot. The 200 at 01:20 must neither replace the 1.00 of
    // row 0 nor slip into row 1.
    QTest::newRow("two readings in one hour: the first fills the table")
        << d5 << d5 << "2024-03-05 01:00:00=100;2024-03-05 01:20:00=200;2024-03-05 02:00:00=300" << "2" << false
        << false << false << "0:05.03.24.  01:00:1.00:plain;1:05.03.24.  02:00:3.00:plain;2:05.03.24.  03:00::plain";
    // The period has two days because the last 24:00 row of a period stays empty; with one day,
    // row 23 could not show the value 24.
    QTest::newRow("23:59:59 counts for hour 24")
        << d5 << QDate(2024, 3, 6) << "2024-03-05 22:00:00=22;2024-03-05 23:00:00=23;2024-03-05 23:59:59=24;"
                                      "2024-03-06 01:00:00=25"
        << "0" << false << false << false
        << "21:05.03.24.  22:00:22:plain;22:05.03.24.  23:00:23:plain;23:05.03.24.  24:00:24:plain;"
           "24:06.03.24.  01:00:25:plain";
    // An hour with no reading keeps its row and label, and the next reading still lands in its own
    // row: 30 goes to row 2, not to row 1.
    QTest::newRow("missing hour is empty, never zero")
        << d5 << d5 << "2024-03-05 01:00:00=10;2024-03-05 03:00:00=30" << "1" << false << false << false
        << "0:05.03.24.  01:00:1.0:plain;1:05.03.24.  02:00::plain;2:05.03.24.  03:00:3.0:plain";
    QTest::newRow("1 June in summer time")
        << QDate(2024, 6, 1) << QDate(2024, 6, 1) << "2024-06-01 01:00:00=150;2024-06-01 02:00:00=151" << "2"
        << false << false << false << "0:01.06.24.  02:00:1.50:plain;1:01.06.24.  03:00:1.51:plain";
    QTest::newRow("spring changeover day")
        << QDate(2024, 3, 31) << QDate(2024, 3, 31)
        << "2024-03-31 01:00:00=1;2024-03-31 02:00:00=2;2024-03-31 03:00:00=3;2024-03-31 04:00:00=4" << "0" << false
        << false << false
        << "0:31.03.24.  01:00:1:plain;1:31.03.24.  02:00:2:plain;2:31.03.24.  04:00:3:plain;"
           "3:31.03.24.  05:00:4:plain";
    // Rows 1 and 2 have the same label, so only the row number tells the values 2 and 3 apart.
    QTest::newRow("autumn changeover day: two rows show 03:00")
        << QDate(2024, 10, 27) << QDate(2024, 10, 27)
        << "2024-10-27 01:00:00=1;2024-10-27 02:00:00=2;2024-10-27 03:00:00=3;2024-10-27 04:00:00=4" << "0" << false
        << false << false
        << "0:27.10.24.  02:00:1:plain;1:27.10.24.  03:00:2:plain;2:27.10.24.  03:00:3:plain;"
           "3:27.10.24.  04:00:4:plain";
    // The 9 at 02:30 belongs to no slot. Taking it for the next one would push the 3 out of row 2.
    QTest::newRow("autumn: extraordinary 02:30 between the two 03:00 rows is skipped")
        << QDate(2024, 10, 27) << QDate(2024, 10, 27)
        << "2024-10-27 02:00:00=2;2024-10-27 02:30:00=9;2024-10-27 03:00:00=3" << "0" << false << false << false
        << "1:27.10.24.  03:00:2:plain;2:27.10.24.  03:00:3:plain";
    // The limits in walk() are 300 and 301. With one decimal 2996 is 299.6, which counts as 300,
    // while 2994 is 299.4 and stays plain; 301.0 reaches both limits and gets the colour of the
    // second.
    QTest::newRow("299.6 reaches limit 300, 299.4 does not")
        << d5 << d5 << "2024-03-05 01:00:00=2996;2024-03-05 02:00:00=2994;2024-03-05 03:00:00=3010" << "1" << false
        << false << true << "0:05.03.24.  01:00:299.6:lim1;1:05.03.24.  02:00:299.4:plain;2:05.03.24.  03:00:301.0:lim2";
    QTest::newRow("limits off: no limit colours")
        << d5 << d5 << "2024-03-05 01:00:00=2996" << "1" << false << false << false << "0:05.03.24.  01:00:299.6:plain";
    // A zero discharge is a real value and must not be taken for a missing one. The others are cut
    // to three decimals with rounding, 1.23456 to 1.235.
    QTest::newRow("discharge -1 is ***, 0 is 0.000")
        << d5 << d5 << "2024-03-05 01:00:00=100|-1;2024-03-05 02:00:00=100|0;2024-03-05 03:00:00=100|1.23456" << "2"
        << true << false << false
        << "0:05.03.24.  01:00:1.00:plain:***;1:05.03.24.  02:00:1.00:plain:0.000;2:05.03.24.  03:00:1.00:plain:1.235";
    // One cubic metre is 1000 litres, so 0.0123 shows as 12.300.
    QTest::newRow("discharge in litres")
        << d5 << d5 << "2024-03-05 01:00:00=100|0.0123" << "2" << true << true << false
        << "0:05.03.24.  01:00:1.00:plain:12.300";
    QTest::newRow("stored non-value counts as missing")
        << d5 << d5 << "2024-03-05 01:00:00=!32639;2024-03-05 02:00:00=200" << "2" << false << false << false
        << "0:05.03.24.  01:00::plain;1:05.03.24.  02:00:2.00:plain";
    // The first slot is 01:00, since midnight counts as hour 24 of the day before. The early
    // reading must be passed over without holding up the one at 01:00.
    QTest::newRow("reading at 00:00 of the first day is no slot of the walk")
        << d5 << d5 << "2024-03-05 00:00:00=5;2024-03-05 01:00:00=6" << "0" << false << false << false
        << "0:05.03.24.  01:00:6:plain";
    // Here the stored number is not divided at all, but it is still written with five decimals.
    QTest::newRow("decimals 5 leave the number unscaled")
        << d5 << d5 << "2024-03-05 01:00:00=12345" << "5" << false << false << false
        << "0:05.03.24.  01:00:12345.00000:plain";
}

// Runs one channel, station 7, through the whole refresh, checks the shape and titles of the
// table, and then compares the cells listed in the expected text.
void TstDataTableWalk::walk()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, readings);
    QFETCH(QString, decimals);
    QFETCH(bool, discharge);
    QFETCH(bool, litres);
    QFETCH(bool, showLimits);
    QFETCH(QString, expected);

    FakeSource source;
    source.byStation[7] = readingsOf(readings);
    std::vector<DisplayRow> rows{levelRow(7, decimals)};
    // The discharge column needs both the curves of the row and the display option, so one test
    // column sets the two together.
    rows[0].hasCurves = discharge;
    rows[0].dischargeInLitres = litres;
    // The limits are set in every case; whether they colour a cell depends on showLimits alone,
    // which the case with limits off relies on.
    rows[0].limit1 = 300;
    rows[0].limit2 = 301;
    ViewSettings s = settingsFor(first, last);
    s.config.showDischarge = discharge;
    s.config.showLimits = showLimits;

    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &source;
    const RefreshResult res = RefreshWalk::run(in);
    QVERIFY(res.complete);
    QCOMPARE(res.table.hourRows(), periodDays(s.period) * 24);
    QCOMPARE(res.table.columnCount(), discharge ? 2 : 1);
    // The source is asked for discharge only when it will be shown.
    QCOMPARE(source.withDischargeAsked[7], discharge);
    QCOMPARE(res.table.column(0).title, QStringLiteral("Stanica 7 - Razina (m)"));
    if (discharge)
        QCOMPARE(res.table.column(1).title,
                 litres ? QStringLiteral("Stanica 7\r\nPROTOK (l/s)") : QStringLiteral("Stanica 7\r\nPROTOK (m3/s)"));
    // The walk's last slot is 23:00 of the last day: the 24:00 row stays empty.
    QCOMPARE(res.table.cellText(res.table.hourRows() - 1, 0), QString());

    for (const QString &item : expected.split(u';')) {
        // The label adds a part of its own: "0:05.03.24.  01:00:1.00:plain" splits into "0",
        // "05.03.24.  01", "00", "1.00" and "plain". The text is thus part 3, the colour part 4
        // and an optional discharge part 5. Empty parts are kept, so "::" stands for an empty
        // cell.
        const QStringList f = item.split(u':');
        // the label itself holds a ":"
        const int row = f.at(0).toInt();
        const QString label = f.at(1) + u':' + f.at(2);
        QCOMPARE(res.table.timeLabel(row), label);
        QCOMPARE(res.table.cellText(row, 0), f.at(3));
        QCOMPARE(colourName(res.table.cellColour(row, 0)), f.at(4));
        if (f.size() > 5) {
            QCOMPARE(res.table.cellText(row, 1), f.at(5));
            QCOMPARE(res.table.cellColour(row, 1), CellColour::Discharge);
        }
    }
}

// Points are compared in the order they are stored, since the curve is drawn through them in that
// order and a break works only in its right place.
void TstDataTableWalk::graphPoints_data()
{
    QTest::addColumn<bool>("extraordinary");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QString>("points"); // "hh:mm=y" in shown time; "gap" for a break

    const QDate d5(2024, 3, 5);
    const QString two = QStringLiteral("2024-03-05 01:00:00=100;2024-03-05 01:20:00=200;2024-03-05 02:00:00=300");
    // Long period (no pre-fill): only the walk's points.
    QTest::newRow("second reading off the graph") << false << QDate(2024, 3, 12) << two << "01:00=1;02:00=3";
    // With the option on, readings between the slots join the curve in order of time, though the
    // table still leaves them out.
    QTest::newRow("second reading with extraordinary on") << true << QDate(2024, 3, 12) << two << "01:00=1;01:20=2;02:00=3";
    // The break carries the time of the next reading, 04:00, and not that of a missing hour. It
    // comes just before the value, so no line is drawn from 01:00 to 04:00.
    QTest::newRow("missing hour breaks the line at the next reading")
        << false << QDate(2024, 3, 12) << "2024-03-05 01:00:00=100;2024-03-05 04:00:00=400"
        << "01:00=1;04:00=gap;04:00=4";
    // Short period: the pre-fill adds every reading within 5 minutes of an hour as well.
    QTest::newRow("short period pre-fill")
        << false << d5 << "2024-03-05 01:00:00=100;2024-03-05 01:03:00=150;2024-03-05 01:20:00=200;2024-03-05 02:00:00=300"
        << "01:00=1;01:00=1;01:03=1.5;02:00=3;02:00=3";
    // Each value appears twice, once from the pre-fill and once from the walk. The break must come
    // before both copies of 03:00, or the pre-filled one would be joined to 01:00.
    QTest::newRow("short period keeps the gap before the values")
        << false << d5 << "2024-03-05 01:00:00=100;2024-03-05 03:00:00=300"
        << "01:00=1;01:00=1;03:00=gap;03:00=3;03:00=3";
}

void TstDataTableWalk::graphPoints()
{
    QFETCH(bool, extraordinary);
    QFETCH(QDate, last);
    QFETCH(QString, readings);
    QFETCH(QString, points);

    FakeSource source;
    source.byStation[7] = readingsOf(readings);
    std::vector<DisplayRow> rows{levelRow(7)};
    // The offset is added to the plotted level: a stored 100 becomes 1 + 0.5 = 1.5. The loop below
    // takes it off again, so the expected points show the plain values.
    rows[0].offset = 0.5;
    ViewSettings s = settingsFor(QDate(2024, 3, 5), last);
    // Without this the row would match no graph slot, and the curve would stay empty while the
    // table was filled.
    s.config.graphSlots[0] = {7, 1};
    s.config.extraordinary = extraordinary;
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &source;
    const RefreshResult res = RefreshWalk::run(in);
    const SlotGraph &g = res.graph.graphSlots[0];
    QVERIFY(g.matched);
    QVERIFY(g.shown);
    QCOMPARE(g.title, QStringLiteral("Stanica 7 - Razina (m)"));

    QStringList got;
    for (const PlotPoint &p : g.level) {
        // Plot x is in seconds and wallClock() takes milliseconds.
        const QDateTime t = zuva::data::MemTable::wallClock(qint64(p.x * 1000));
        const QString y = std::isnan(p.y) ? QStringLiteral("gap") : QString::number(p.y - 0.5);
        got << t.toString(QStringLiteral("HH:mm")) + u'=' + y;
    }
    QCOMPARE(got.join(u';'), points);
    QVERIFY(g.discharge.empty()); // no discharge axis ticked
}

// Three ways to get no data, which must stay apart: no list at all, a list with nothing marked to
// be shown, and a channel whose load fails. None of them ends the refresh as incomplete.
void TstDataTableWalk::emptyListAndFailedLoad()
{
    FakeSource source;
    ViewSettings s = settingsFor(QDate(2024, 3, 5), QDate(2024, 3, 6));
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.source = &source;

    // List not open: the time column only.
    RefreshResult res = RefreshWalk::run(in);
    QVERIFY(res.complete);
    QCOMPARE(res.table.columnCount(), 0);
    QCOMPARE(res.table.hourRows(), 48);
    // gridText() counts the title row and the time column, so (0, 0) is the corner cell;
    // cellText() counts from the first hour and the first channel.
    QCOMPARE(res.table.gridText(0, 0), QStringLiteral("         \\ Stanica Termin \\"));

    // No row marked "D": no load at all.
    std::vector<DisplayRow> rows{levelRow(7), levelRow(8)};
    rows[0].shown = rows[1].shown = false;
    in.rows = &rows;
    res = RefreshWalk::run(in);
    QCOMPARE(res.table.columnCount(), 0);
    QCOMPARE(source.loads, 0);

    // A failed load leaves its column empty; the next channel is unaffected.
    rows[0].shown = rows[1].shown = true;
    // Station 7 still has no entry in the source, so its load fails while that of station 8
    // succeeds.
    source.byStation[8] = readingsOf(QStringLiteral("2024-03-05 01:00:00=100"));
    res = RefreshWalk::run(in);
    QVERIFY(res.complete);
    QCOMPARE(res.table.columnCount(), 2);
    QCOMPARE(res.loadErrors.size(), 1);
    QCOMPARE(res.table.cellText(0, 0), QString());
    QCOMPARE(res.table.cellText(0, 1), QStringLiteral("1.00"));
}

// The filling gets the values as the table shows them, 1 for a stored 100, but with the time
// stamps of the readings, so 23:59:59 is not turned into midnight.
void TstDataTableWalk::svFillingGetsSlotValuesAsStored()
{
    FakeSource source;
    // The 01:30 reading falls between two slots and must not be written. The other three each fill
    // an hour.
    source.byStation[7] = readingsOf(QStringLiteral(
        "2024-06-01 01:00:00=100;2024-06-01 01:30:00=999;2024-06-01 23:59:59=200;2024-06-02 02:00:00=300"));
    std::vector<DisplayRow> rows{levelRow(7)};
    ViewSettings s = settingsFor(QDate(2024, 6, 1), QDate(2024, 6, 2));
    s.config.svFill = true;
    RecordingSv sv;
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &source;
    in.svFilling = &sv;
    QVERIFY(RefreshWalk::run(in).complete);
    // Stored stamps (no summer shift), slot readings only, values as the table shows them.
    QCOMPARE(sv.log, QStringList({QStringLiteral("begin S7 m 2"), QStringLiteral("2024-06-01 01:00:00=1"),
                                  QStringLiteral("2024-06-01 23:59:59=2"), QStringLiteral("2024-06-02 02:00:00=3"),
                                  QStringLiteral("end")}));

    // Option off: nothing written.
    s.config.svFill = false;
    // The log is cleared so that the lines of the first run cannot hide a write in the second.
    sv.log.clear();
    QVERIFY(RefreshWalk::run(in).complete);
    QVERIFY(sv.log.isEmpty());
}

// A failed write is not treated like a failed load: it stops the whole refresh instead of leaving
// one column empty. The first channel still gets its end() call, and the second is not even
// loaded.
void TstDataTableWalk::svErrorEndsRefresh()
{
    FakeSource source;
    source.byStation[7] = readingsOf(QStringLiteral("2024-03-05 01:00:00=100;2024-03-05 02:00:00=200"));
    source.byStation[8] = readingsOf(QStringLiteral("2024-03-05 01:00:00=100"));
    std::vector<DisplayRow> rows{levelRow(7), levelRow(8)};
    ViewSettings s = settingsFor(QDate(2024, 3, 5), QDate(2024, 3, 5));
    s.config.svFill = true;
    RecordingSv sv;
    // The second of two readings fails, so there is one written value before the error to look for
    // afterwards.
    sv.failAt = QStringLiteral("2024-03-05 02:00:00");
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &source;
    in.svFilling = &sv;
    const RefreshResult res = RefreshWalk::run(in);
    QVERIFY(!res.complete);
    QCOMPARE(res.error, QStringLiteral("disk full"));
    QCOMPARE(res.table.cellText(0, 0), QStringLiteral("1.00")); // written so far stays
    QCOMPARE(res.table.columnCount(), 1);                       // the second channel never started
    QCOMPARE(source.loads, 1);
    QCOMPARE(sv.log.last(), QStringLiteral("end"));             // the file was closed
}

void TstDataTableWalk::foreignSvFileSkipsItsChannel()
{
    // Files under the filling's names that are not its layout (someone's 7-wide file, a text):
    // those channels are shown but not filled, and every other channel and year is filled.
    QTemporaryDir dir;
    // QVERIFY in a lambda returns from the lambda only, so the test itself goes on after a failed
    // open. The file is closed when f goes out of scope, before the walk looks at it.
    const auto writeFile = [&dir](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray foreign = "Ovo nije SV datoteka\r\n";
    // The names are made of "SV", the code of the row and the last two digits of the year: station
    // 7 with code S7 gives SVS7.G24 for 2024.
    writeFile(QStringLiteral("SVS7.G24"), foreign);
    writeFile(QStringLiteral("SVS8.G25"), foreign);
    FakeSource source;
    source.byStation[7] = readingsOf(QStringLiteral("2024-12-31 22:00:00=100"));
    // This channel has readings in two years and so fills two files. Only the one for 2025 is
    // foreign, which shows that a bad file costs the channel that year and not the other.
    source.byStation[8] = readingsOf(QStringLiteral("2024-12-31 22:00:00=200;2025-01-01 01:00:00=300"));
    source.byStation[9] = readingsOf(QStringLiteral("2024-12-31 22:00:00=400"));
    std::vector<DisplayRow> rows{levelRow(7), levelRow(8), levelRow(9)};
    ViewSettings s = settingsFor(QDate(2024, 12, 31), QDate(2025, 1, 1));
    s.config.svFill = true;
    SvFilesFilling sv(dir.path());
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &source;
    in.svFilling = &sv;
    const RefreshResult res = RefreshWalk::run(in);

    // Foreign files are listed in fillingSkipped, one text for each, and are no error of the
    // refresh.
    QVERIFY2(res.complete, qPrintable(res.error));
    QCOMPARE(res.table.columnCount(), 3);
    QCOMPARE(res.fillingSkipped.size(), 2);
    QVERIFY(res.fillingSkipped.at(0).startsWith(QStringLiteral("Stanica 7: SV datoteka ")));
    QVERIFY(res.fillingSkipped.at(0).contains(QStringLiteral("SVS7.G24")));
    QVERIFY(res.fillingSkipped.at(1).contains(QStringLiteral("SVS8.G25")));
    // A file that cannot be opened reads as empty, so the checks below fail on it instead of
    // passing unnoticed.
    const auto readFile = [&dir](const QString &name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QCOMPARE(readFile(QStringLiteral("SVS7.G24")), foreign); // left alone
    QCOMPARE(readFile(QStringLiteral("SVS8.G25")), foreign);
    QVERIFY(readFile(QStringLiteral("SVS8.G24")).contains("2.00")); // the channel's own year was filled
    QVERIFY(readFile(QStringLiteral("SVS9.G24")).contains("4.00")); // and the channel after them
    // One field for station 8 in 2024 and one for station 9. The value of station 7 and the 2025
    // value of station 8 had nowhere to go.
    QCOMPARE(sv.writtenFields(), 2);
}

// The selection depends on the length of the period and the current hour only: the list is empty
// here and the source is never needed.
void TstDataTableWalk::recentHoursSelected()
{
    FakeSource source;
    ViewSettings s = settingsFor(QDate(2024, 3, 2), QDate(2024, 3, 5));
    std::vector<DisplayRow> rows;
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &source;
    // Passed in rather than read from the clock, so the expected row does not depend on when the
    // test runs.
    in.currentHour = 10;
    RefreshResult res = RefreshWalk::run(in);
    // 97 grid rows: grid row 97 + 10 - 26 = 81, hour row 80, the slot 09:00 of the last day.
    QCOMPARE(res.selectedRow, 80);
    // Four days have 96 hour rows. Row 80 is the ninth of the last day, 72 + 8, and row 0 of a day
    // is 01:00.
    QCOMPARE(res.table.timeLabel(res.selectedRow), QStringLiteral("05.03.24.  09:00"));

    // One day has exactly 25 grid rows: nothing selected.
    s.period.firstDay = s.period.lastDay;
    res = RefreshWalk::run(in);
    // The sum alone would give 25 + 10 - 26 = 9 here, so it is the check on the number of rows
    // that leaves nothing selected.
    QCOMPARE(res.selectedRow, -1);
}

// Saves a refreshed table and reads the file back as bytes, to check the encoding, the separators
// and the line ends together.
void TstDataTableWalk::csvLines()
{
    FakeSource source;
    source.byStation[7] = readingsOf(QStringLiteral("2024-03-05 01:00:00=100|-1;2024-03-05 02:00:00=250|0.5"));
    std::vector<DisplayRow> rows{levelRow(7)};
    rows[0].hasCurves = true;
    // The name has a letter outside ASCII and goes into both column titles, so a wrong encoding
    // shows up in the title line.
    rows[0].fullName = QStringLiteral("Drava - Čakovec");
    ViewSettings s = settingsFor(QDate(2024, 3, 5), QDate(2024, 3, 5));
    s.config.showDischarge = true;
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &source;
    const RefreshResult res = RefreshWalk::run(in);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tabela.csv"));
    QCOMPARE(saveTableCsv(res.table, path).text(), QStringLiteral("OK."));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QStringDecoder dec("windows-1250");
    const QString text = dec(bytes);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Every line ends with CR LF, so the split gives one more, empty, part at the end: 26 in all.
    QCOMPARE(lines.size(), 24 + 1 + 1); // title row, 24 hours, nothing after the last CR LF
    // The discharge title's line break becomes blanks: one line per grid row.
    QCOMPARE(lines.at(0), QStringLiteral("         \\ Stanica Termin \\;Drava - Čakovec - Razina (m);"
                                         "Drava - Čakovec  PROTOK (m3/s);"));
    // Each field is followed by ";", the last one too. The cells are written as the table shows
    // them, so a missing discharge is "***" in the file as well.
    QCOMPARE(lines.at(1), QStringLiteral("05.03.24.  01:00;1.00;***;"));
    QCOMPARE(lines.at(2), QStringLiteral("05.03.24.  02:00;2.50;0.500;"));
    // The last row has no value but is still written, with its label and two empty fields.
    QCOMPARE(lines.at(24), QStringLiteral("05.03.24.  24:00;;;"));
    // Checked on the raw bytes: in UTF-8 the same letter would be the two bytes C4 8C.
    QVERIFY(bytes.contains('\xC8')); // Č in Windows-1250
}

// Only a QCoreApplication is created, so the walk, the filling and the CSV are tested without a
// display.
QTEST_GUILESS_MAIN(TstDataTableWalk)
#include "tst_datatablewalk.moc"
