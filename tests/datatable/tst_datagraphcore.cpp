// Graph side of the refresh without widgets: axis places and ranges, slots on axes, limit lines,
// scale mode, label styles, point hints.
#include "core/app/summertime.h"
#include "core/datatable/axislayout.h"
#include "core/datatable/pointhint.h"
#include "core/datatable/refreshwalk.h"
#include "core/presentation/smallgraph.h"

#include <QTest>

#include <cmath>

using namespace zuva::datatable;
namespace app = zuva::app;

namespace {

// Gives the same readings for whatever row and period it is asked for, so a test must itself
// choose readings that lie inside its period.
class OneSeries final : public HourlySource
{
public:
    std::vector<HourlyReading> readings;
    bool loadHourly(const DisplayRow &, bool, const DisplayPeriod &, std::vector<HourlyReading> &out, QString *) override
    {
        // Copied, not moved, so that a second run with the same inputs gets the same readings.
        out = readings;
        return true;
    }
};

// Wall-clock milliseconds counted from the start of the day, so hour 0 is the midnight that opens
// day d. Plot points hold seconds, which is why the hint tests divide the result by 1000.
qint64 at(int y, int m, int d, int h, int min = 0)
{
    return app::wallMsOf(QDate(y, m, d)) + h * app::HourMs + min * 60000;
}

// A plain level row. With "0" decimals a stored 120 is plotted as 120, so the expected values can
// be read straight from the readings. Limits, offset and curves keep their defaults until a test
// sets them.
DisplayRow row(int station, int channel = 1)
{
    DisplayRow r;
    r.station = station;
    r.channel = channel;
    r.shown = true;
    r.fullName = QStringLiteral("Mirna");
    r.decimalsText = QStringLiteral("0");
    r.unit = QStringLiteral("cm");
    return r;
}

// Ten winter days with axis 1 visible but no graph ticked and no slot filled. A test that expects
// a curve must set both the axis tick and the graph slot, and the slot must name the station and
// channel of a row.
ViewSettings settings()
{
    ViewSettings s;
    for (AxisConfig &a : s.config.axes)
        a.maximum = 100;
    s.config.axes[0].visible = true;
    s.period.firstDay = QDate(2024, 1, 10);
    s.period.lastDay = QDate(2024, 1, 19);
    return s;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data: these build the table of
// cases for the slot of the same name, which then runs once per case.
class TstDataGraphCore : public QObject
{
    Q_OBJECT

private slots:
    void spans_data();
    void spans();
    void scaleMode();
    void axesOfSlots();
    void limitLinesFromAxis1Row();
    void labelStyles_data();
    void labelStyles();
    void hints();
    void hintNumbersOneRule_data();
    void hintNumbersOneRule();
    void noPointsNoHints();
};

// The expected text holds top-bottom in percent for axes 1, 2 and 3, with 0-0 for a hidden axis.
// Visible axes are stacked from the top with 4 percent between them, as in 0-31, 35-66, 70-100.
// Without axis 2, axis 3 moves up to the second of two places.
void TstDataGraphCore::spans_data()
{
    QTest::addColumn<bool>("v2");
    QTest::addColumn<bool>("v3");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one axis") << false << false << "0-100 0-0 0-0";
    QTest::newRow("axes 1 and 2") << true << false << "0-48 52-100 0-0";
    QTest::newRow("axes 1 and 3") << false << true << "0-48 0-0 52-100";
    QTest::newRow("three axes") << true << true << "0-31 35-66 70-100";
}

void TstDataGraphCore::spans()
{
    QFETCH(bool, v2);
    QFETCH(bool, v3);
    QFETCH(QString, expected);
    ViewSettings s = settings();
    s.config.axes[0].visible = false; // axis 1 is visible whatever the record says
    s.config.axes[1].visible = v2;
    s.config.axes[2].visible = v3;
    const auto st = setUpAxes(s.config.axes, ChartGeometry{});
    QStringList got;
    for (const AxisState &a : st)
        got << QString::number(a.topPercent) + u'-' + QString::number(a.bottomPercent);
    QCOMPARE(got.join(u' '), expected);
    QVERIFY(st[0].visible);
}

// Checks the scaled mode from the chart length to the stored range: 8 cm at 1:50 gives 8 * 50 =
// 400 units, half of them on each side of the last value.
void TstDataGraphCore::scaleMode()
{
    // 254 dpi is 100 pixels per centimetre: an 800-pixel chart with one axis is 8 cm long, and
    // N = 50 makes the axis span 400 units around the last value.
    ViewSettings s = settings();
    s.config.axes[0].mode = AxisConfig::Scaled;
    s.config.axes[0].scale = 50;
    s.config.axes[0].graphs[0] = true;
    // The slot must match the station and channel of row(5), and graph 1 must be ticked on axis 1,
    // for the axis to have a last value to centre on.
    s.config.graphSlots[0] = {5, 1};
    s.config.showScale = true;
    OneSeries src;
    src.readings = {{at(2024, 1, 10, 1), 120}, {at(2024, 1, 10, 2), 130}};
    std::vector<DisplayRow> rows{row(5)};
    rows[0].offset = 10;
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &src;
    in.geometry = ChartGeometry{800, 254};
    const RefreshResult res = RefreshWalk::run(in);
    // 800 pixels at 254 per inch are 800 * 2.54 / 254 = 8 cm.
    QVERIFY(qAbs(axisLengthCm({0, 100}, in.geometry) - 8.0) < 1e-9);
    // The walk writes through in.settings, so the caller's own record is changed by a run.
    QCOMPARE(s.config.axes[0].scaledRange, 400.0f); // stored in the record
    const AxisState &a = res.graph.axes[0];
    QVERIFY(a.scaleMode);
    // The offset belongs to the plotted value, so the range is centred on 140 and not on 130: it
    // goes from -60 to 340.
    QCOMPARE(a.minimum, 140.0 - 200); // last value 130 + offset 10
    QCOMPARE(a.maximum, 140.0 + 200);
    QCOMPARE(a.title, QStringLiteral("cm (1:50)"));

    // With three axes axis 2 is 31 % of the chart: 2.48 cm at 800 px, 100 px/cm.
    QVERIFY(qAbs(scaledRange(10, {35, 66}, ChartGeometry{800, 254}) - 24.8) < 1e-9);
    // 96 dpi screen: 37.795 px/cm.
    QVERIFY(qAbs(axisLengthCm({0, 100}, ChartGeometry{378, 96}) - 10.0012) < 1e-3);
}

// The helpers count slots and axes from 0 and answer -1 where a slot has no such axis. An axis
// marked for discharge does not count as a level axis, even when the slot is ticked on it.
void TstDataGraphCore::axesOfSlots()
{
    ViewSettings s = settings();
    s.config.axes[1].visible = true;
    s.config.axes[2].visible = true;
    s.config.axes[2].discharge = true;
    // Graph 1 on axis 2 (level) and axis 3 (discharge); graph 2 only on the discharge axis;
    // graph 3 on axis 1; graph 4 on a hidden axis.
    s.config.axes[1].graphs = {true, false, false, false};
    s.config.axes[2].graphs = {true, true, false, false};
    s.config.axes[0].graphs = {false, false, true, false};
    const auto &ax = s.config.axes;
    QCOMPARE(levelAxisOf(ax, 0), 1);
    QCOMPARE(dischargeAxisOf(ax, 0), 2);
    QCOMPARE(levelAxisOf(ax, 1), -1); // stays on axis 1, nothing else changes
    QCOMPARE(dischargeAxisOf(ax, 1), 2);
    QCOMPARE(levelAxisOf(ax, 2), 0);
    QCOMPARE(dischargeAxisOf(ax, 2), -1);
    // A tick on the discharge axis alone is enough to show a slot.
    QVERIFY(slotShown(ax, 1));
    QVERIFY(!slotShown(ax, 3));
    // Slot 2 is ticked on axis 3 only, so hiding that axis leaves it with no visible axis at all.
    s.config.axes[2].visible = false;
    QVERIFY(!slotShown(s.config.axes, 1));

    // Through the refresh: a graph ticked only on a discharge axis keeps its level on axis 1 and
    // draws its discharge there; the discharge axis is titled for discharge.
    s.config.axes[2].visible = true;
    s.config.graphSlots[1] = {6, 1};
    s.config.showDischarge = true;
    OneSeries src;
    // The third number of a reading is its discharge. The second one is negative on purpose, to
    // get a break in the discharge curve.
    src.readings = {{at(2024, 1, 10, 1), 120, 0.5}, {at(2024, 1, 10, 2), 130, -1}};
    std::vector<DisplayRow> rows{row(6)};
    rows[0].hasCurves = true;
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &src;
    const RefreshResult res = RefreshWalk::run(in);
    const SlotGraph &g = res.graph.graphSlots[1];
    QVERIFY(g.shown);
    QCOMPARE(g.levelAxis, 0);
    QCOMPARE(g.dischargeAxis, 2);
    QCOMPARE(res.graph.axes[2].title, QStringLiteral("Protok (m3/s)"));
    QCOMPARE(res.graph.axes[0].title, QString()); // the level found no axis of its own
    // The negative discharge keeps its place in the curve as a point whose y is NaN, so there are
    // still two points for two readings.
    QCOMPARE(int(g.discharge.size()), 2);
    QCOMPARE(g.discharge[0].y, 0.5);
    QVERIFY(std::isnan(g.discharge[1].y)); // negative discharge: a break
    // The discharge axis ranges over the discharge only.
    QVERIFY(res.graph.axes[2].minimum < 0.5 && res.graph.axes[2].maximum > 0.5);
    // Levels of 120 and 130 are in the same readings; had they counted for this axis, the maximum
    // would lie far above 2.
    QVERIFY(res.graph.axes[2].maximum < 2);
}

// The limit lines take their values from the row of the graph ticked on axis 1. A limit that is
// not set in the row gives an inactive line, and so does switching the option off.
void TstDataGraphCore::limitLinesFromAxis1Row()
{
    ViewSettings s = settings();
    s.config.axes[0].graphs = {true, false, false, false};
    s.config.graphSlots[0] = {5, 1};
    s.config.showLimits = true;
    OneSeries src;
    src.readings = {{at(2024, 1, 10, 1), 301}};
    std::vector<DisplayRow> rows{row(5)};
    rows[0].limit1 = 300;
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &src;
    RefreshResult res = RefreshWalk::run(in);
    QVERIFY(res.graph.limit1.active);
    QCOMPARE(res.graph.limit1.value, 300.0);
    QVERIFY(!res.graph.limit2.active); // empty "Granica 2"
    QCOMPARE(res.graph.axes[0].title, QStringLiteral("cm"));

    // The inputs hold a pointer to s, so the changed option reaches the second run without setting
    // them up again.
    s.config.showLimits = false;
    res = RefreshWalk::run(in);
    QVERIFY(!res.graph.limit1.active);
}

// The axis column counts from 0 while the case names count from 1. The pairs 2.9 and 3, 7.9 and 8
// sit on either side of the points where axis 1 changes its style; at 3 only the decimals change,
// the step stays 0.01.
void TstDataGraphCore::labelStyles_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("range");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    QTest::newRow("axis 1, 2.9") << 0 << 2.9 << 0.01 << 2;
    QTest::newRow("axis 1, 3") << 0 << 3.0 << 0.01 << 1;
    QTest::newRow("axis 1, 7.9") << 0 << 7.9 << 0.01 << 1;
    QTest::newRow("axis 1, 8") << 0 << 8.0 << 1.0 << 0;
    QTest::newRow("axis 2, 2") << 1 << 2.0 << 0.01 << 2;
    QTest::newRow("axis 2, 5") << 1 << 5.0 << 0.1 << 1;
    QTest::newRow("axis 3, 500") << 2 << 500.0 << 1.0 << 0;
}

void TstDataGraphCore::labelStyles()
{
    QFETCH(int, axis);
    QFETCH(double, range);
    QFETCH(double, step);
    QFETCH(int, decimals);
    const LabelStyle st = labelStyle(axis, range);
    // QCOMPARE compares doubles with a small relative tolerance, so steps such as 0.01 need not
    // match to the last bit.
    QCOMPARE(st.step, step);
    QCOMPARE(st.decimals, decimals);
}

// pointHint() gets the plotted point and works back to the reading. The flag selects the discharge
// text instead of the level text.
void TstDataGraphCore::hints()
{
    // Plot x is in seconds. The time is taken as already shown, so 14:00 in June comes out as 14h
    // with no summer hour added.
    const double x = double(at(2024, 6, 1, 14)) / 1000; // a shown time

    SlotGraph level;
    level.title = QStringLiteral("Mirna - Razina (cm)");
    level.unit = QStringLiteral("cm");
    level.offset = 10;
    level.limit1 = 300;
    level.limit2 = 350;
    // The offset is taken off before printing and before the limits are tested: 311 - 10 = 301,
    // which reaches 300 but not 350.
    QCOMPARE(pointHint(level, false, {x, 311}),
             QStringLiteral("Mirna - Razina (cm) \n\r01.06.24.  14h\n\r301\n\rRedovna obrana: 300 cm"));
    QCOMPARE(pointHint(level, false, {x, 370.5}),
             QStringLiteral("Mirna - Razina (cm) \n\r01.06.24.  14h\n\r360.5\n\rRedovna obrana: 300 cm"
                            "\n\rVanredna obrana: 350 cm"));
    // 100 - 10 = 90 is below both limits, so the hint ends with the value.
    QCOMPARE(pointHint(level, false, {x, 100}), QStringLiteral("Mirna - Razina (cm) \n\r01.06.24.  14h\n\r90"));
    // A point off the hour keeps its minutes.
    QCOMPARE(pointHint(level, false, {x + 20 * 60, 100}),
             QStringLiteral("Mirna - Razina (cm) \n\r01.06.24.  14:20 \n\r90"));

    SlotGraph abs;
    abs.title = QStringLiteral("Mirna - Razina (m n/m)");
    abs.unit = QStringLiteral("m n/m");
    abs.absolute = true;
    abs.gaugeZero = 101.5;
    // An absolute level is also given relative to the gauge zero: (104 - 101.5) * 100 = 250 cm.
    QCOMPARE(pointHint(abs, false, {x, 104}),
             QStringLiteral("Mirna - Razina (m n/m) \n\r01.06.24.  14h\n\r104 m n/m\n\rKota nule: 101.50 m n/m"
                            "\n\rRazina: 250 cm"));
    // For station type 3 the difference is taken the other way round, (101.5 - 99) * 100 = 250 cm,
    // so a point below the gauge zero gives a positive level.
    abs.stationType = 3;
    QCOMPARE(pointHint(abs, false, {x, 99}),
             QStringLiteral("Mirna - Razina (m n/m) \n\r01.06.24.  14h\n\r99 m n/m\n\rKota nule: 101.50 m n/m"
                            "\n\rRazina: 250 cm"));

    // The discharge hint has the time on the title line, four decimals and no limit lines. The
    // level offset of 10 does not apply to it: 1.5 stays 1.5.
    QCOMPARE(pointHint(level, true, {x, 1.5}),
             QStringLiteral("Mirna - Razina (cm) 01.06.24.  14h\n\rprotok: 1.5000 m3/s"));
    // A NaN point is a break in the line and gives no hint text.
    QCOMPARE(pointHint(level, false, {x, std::nan("")}), QString());
    // Midnight: hour 24 of the day before.
    QCOMPARE(pointHint(level, true, {double(at(2024, 6, 2, 0)) / 1000, 2}),
             QStringLiteral("Mirna - Razina (cm) 01.06.24.  24h\n\rprotok: 2.0000 m3/s"));
}

void TstDataGraphCore::hintNumbersOneRule_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 301.0 << QStringLiteral("301");
    QTest::newRow("12.1 is not 12.0999") << 12.1 << QStringLiteral("12.1");
    QTest::newRow("hundredths") << 12.05 << QStringLiteral("12.05");
    QTest::newRow("thousandths") << 12.005 << QStringLiteral("12.005");
    QTest::newRow("below") << 1.0004 << QStringLiteral("1");
    QTest::newRow("negative: the fraction keeps its sign") << -3.25 << QStringLiteral("-3");
    QTest::newRow("no minus zero") << -0.25 << QStringLiteral("0");
}

// The main graph and the small graph write a hinted value by the same rule.
void TstDataGraphCore::hintNumbersOneRule()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    SlotGraph level;
    level.title = QStringLiteral("Mirna");
    // Limits out of reach keep the limit lines out of the hint, so that the value is its last
    // line.
    level.limit1 = level.limit2 = 1e9;
    const QString main = pointHint(level, false, {double(at(2024, 6, 1, 14)) / 1000, value});
    // Each hint is cut after its last line break, two characters long in both. The main graph
    // writes "\n\r" and the small one "\r\n", and the small one adds the unit.
    QCOMPARE(main.mid(main.lastIndexOf(QStringLiteral("\n\r")) + 2), text);
    const zuva::presentation::SmallGraphHintInput in{QStringLiteral("Mirna"), zuva::presentation::SeriesKind::Level,
                                                      QStringLiteral("cm"), false};
    const QString small = zuva::presentation::smallGraphPointHint(
        in, QDateTime(QDate(2024, 6, 1), QTime(14, 0), Qt::UTC), value);
    QCOMPARE(small.mid(small.lastIndexOf(QStringLiteral("\r\n")) + 2), text + QStringLiteral(" cm"));
}

// A slot is matched when its row is found, even if the row has no readings; the hints depend on
// the points. Slot 2 is ticked on axis 1 but names no station, so it is not matched.
void TstDataGraphCore::noPointsNoHints()
{
    ViewSettings s = settings();
    s.config.axes[0].graphs = {true, true, false, false};
    s.config.graphSlots[0] = {5, 1};
    OneSeries src; // no readings
    std::vector<DisplayRow> rows{row(5)};
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &src;
    const RefreshResult res = RefreshWalk::run(in);
    QVERIFY(res.graph.graphSlots[0].matched);
    QVERIFY(!res.graph.graphSlots[0].levelHints());
    QVERIFY(!res.graph.graphSlots[1].matched); // slot 2 empty in the record
}

// The guiless main creates a QCoreApplication only, so the tests need no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstDataGraphCore)
#include "tst_datagraphcore.moc"
