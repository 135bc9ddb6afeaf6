/*
 * Checks how a station's measurements are asked for and turned into what the user sees: the SQL
 * text for a series, the choice of unit, decimals and sensor name, and the conversion of stored
 * numbers into display values. No database is opened; statements are compared as whole strings, so
 * even a changed space fails. Most tests come in pairs, where the slot ending in _data fills a
 * table and its namesake runs once per row. The display decision tested in displayDecisions is
 * also the input of the hourly conversion and the minima, which are tested with decisions filled
 * in by hand.
 */
#include "core/presentation/series.h"

#include <QTest>

#include <cmath>

using namespace zuva::presentation;

// Test columns travel as QVariant, so both types must be known to the meta-type system. The macro
// has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(zuva::presentation::SeriesKind)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// The dates carry no leading zeros, and a statement with 2024/03/02 would not match.
const QString From = QStringLiteral("2024/3/2");
// The upper bound is the day after the last one shown: a period from 2 to 5 March ends at 6 March.
const QString To = QStringLiteral("2024/3/6");
const QString Start3 = QStringLiteral(
    "select \"termin\", \"pravi_podatak\", \"podatak\" from podaci where (\"termin\" > '2024/3/2') and (\"termin\" < '2024/3/6')");
// Like Start3, with a fourth column that works out the discharge for each row from its station,
// time and level. Only statements for the level of channel 1 begin this way.
const QString StartLevel1 = QStringLiteral(
    "select \"termin\", \"pravi_podatak\", \"podatak\",(select \"PROTOK\" from PODATAK_PROTOKA(\"kod_stanice\",\"termin\","
    "\"podatak\")) \"PROTOK\" from podaci where (\"termin\" > '2024/3/2') and (\"termin\" < '2024/3/6')");
// Station and order close the statements read from podaci, so the filters for tip and redovan go
// in before this piece.
const QString Tail = QStringLiteral(" and (\"kod_stanice\" = 4021) order by \"termin\"");
const QString Regular = QStringLiteral(" and (\"redovan\" = 'D')");
// Gives an empty value of the column's exact type. A bare std::nullopt has a type of its own,
// which the test table would not accept for an optional column.
std::optional<double> none() { return std::nullopt; }
} // namespace

class TestSeries : public QObject
{
    Q_OBJECT

private slots:
    // Covers which tip a kind and channel lead to: level is 1 on channel 1 and 21 on channel 2,
    // voltage is 2 and temperature 3 whatever the channel.
    void singleChannelStatements_data()
    {
        QTest::addColumn<SeriesKind>("kind");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("regular");
        QTest::addColumn<QString>("sql");

        const QString tip1 = QStringLiteral(" and (\"tip\" = 1)");
        const QString tip21 = QStringLiteral(" and (\"tip\" = 21)");
        QTest::newRow("level ch1") << SeriesKind::Level << 1 << false << StartLevel1 + tip1 + Tail;
        QTest::newRow("level ch1 regular") << SeriesKind::Level << 1 << true << StartLevel1 + tip1 + Regular + Tail;
        QTest::newRow("level ch2 never asks discharge") << SeriesKind::Level << 2 << false << Start3 + tip21 + Tail;
        QTest::newRow("level ch2 regular") << SeriesKind::Level << 2 << true << Start3 + tip21 + Regular + Tail;
        QTest::newRow("absolute ch1") << SeriesKind::Absolute << 1 << false << Start3 + tip1 + Tail;
        // Absolute height exists only for channel 1, so asking for it on channel 2 still reads tip
        // 1. The filter for regular readings is kept.
        QTest::newRow("absolute on ch2 reads ch1") << SeriesKind::Absolute << 2 << true << Start3 + tip1 + Regular + Tail;
        // Voltage and temperature leave out the filter for regular readings even when it is asked
        // for.
        QTest::newRow("voltage ignores regular") << SeriesKind::Voltage << 1 << true
                                                 << Start3 + QStringLiteral(" and (\"tip\" = 2)") + Tail;
        QTest::newRow("temperature ignores regular") << SeriesKind::Temperature << 2 << true
                                                     << Start3 + QStringLiteral(" and (\"tip\" = 3)") + Tail;
        // Discharge comes from a procedure that takes station and bounds as arguments. Its columns
        // are renamed so that the discharge arrives as pravi_podatak and the level as podatak,
        // which is the order the conversion rows below use.
        QTest::newRow("discharge") << SeriesKind::Discharge << 1 << false
                                   << QStringLiteral("select \"TERMIN\" termin, \"PROTOK\" pravi_podatak, \"PODATAK\" "
                                                     "podatak from PROTOCI(4021, '2024/3/2','2024/3/6')");
        // The procedure call has no condition of its own yet, so the filter opens with where and
        // not with and.
        QTest::newRow("discharge regular") << SeriesKind::Discharge << 2 << true
                                           << QStringLiteral("select \"TERMIN\" termin, \"PROTOK\" pravi_podatak, "
                                                             "\"PODATAK\" podatak from PROTOCI(4021, '2024/3/2','2024/3/6')"
                                                             " where REDOVAN = 'D'");
        // Level with discharge ignores the channel: asked for channel 2, it gives the same text as
        // the level of channel 1.
        QTest::newRow("kind 99 is level of channel 1") << SeriesKind::LevelDischarge << 2 << false
                                                       << StartLevel1 + tip1 + Tail;
    }
    void singleChannelStatements()
    {
        QFETCH(SeriesKind, kind);
        QFETCH(int, channel);
        QFETCH(bool, regular);
        QFETCH(QString, sql);
        QCOMPARE(singleChannelStatement(4021, channel, kind, From, To, regular), sql);
    }

    void periodBoundsAreStrict()
    {
        // The statement compares strictly with the first day and the day after the last, so
        // 00:00 of the first day is left out and 23:59 of the last day is in.
        const DisplayPeriod p{QDate(2024, 3, 2), QDate(2024, 3, 5)};
        // This overload takes the days as shown to the user and adds one to the last itself, so 5
        // March becomes the bound 6 March.
        const QString sql = singleChannelStatement(1, 1, SeriesKind::Voltage, p, false);
        QVERIFY(sql.contains(QStringLiteral("(\"termin\" > '2024/3/2')")));
        QVERIFY(sql.contains(QStringLiteral("(\"termin\" < '2024/3/6')")));
    }

    void hourlyStatements()
    {
        // The rows come from the discharge procedure and the stored reading is joined to them. The
        // left join keeps an hour that has no reading in podaci; its podatak is then null.
        QCOMPARE(hourlyStatement(77, 1, true, From, To),
                 QStringLiteral("select p.\"PODATAK\" pravi_podatak, p.\"PROTOK\" protok, p.\"TERMIN\" termin, "
                                "p.\"REDOVAN\" redovan, d.\"podatak\" podatak from PROTOCI(77, '2024/3/2','2024/3/6') p "
                                "left join podaci d on (d.\"kod_stanice\" = 77) and (d.\"tip\" = 1) and "
                                "(d.\"termin\" = p.\"TERMIN\") order by p.\"TERMIN\""));
        // Without discharge, podatak is returned under the name protok, so both forms of the
        // statement have a column of that name. In this form it holds a reading and no discharge.
        QCOMPARE(hourlyStatement(77, 2, false, From, To),
                 QStringLiteral("select \"pravi_podatak\", \"termin\", \"podatak\" protok, \"redovan\" from podaci where "
                                "(\"termin\" > '2024/3/2') and (\"termin\" < '2024/3/6') and (\"tip\" = 21) and "
                                "(\"kod_stanice\" = 77) order by \"termin\""));
        QCOMPARE(hourlyStatement(77, 1, false, From, To),
                 QStringLiteral("select \"pravi_podatak\", \"termin\", \"podatak\" protok, \"redovan\" from podaci where "
                                "(\"termin\" > '2024/3/2') and (\"termin\" < '2024/3/6') and (\"tip\" = 1) and "
                                "(\"kod_stanice\" = 77) order by \"termin\""));
        // The minimum uses the same strict bounds and the same tip as the hourly statement of that
        // channel, so it covers the same rows.
        QCOMPARE(channelMinimumStatement(77, 2, From, To),
                 QStringLiteral("select Min(\"pravi_podatak\") mn from podaci where (\"termin\" > '2024/3/2') and "
                                "(\"termin\" < '2024/3/6') and (\"tip\" = 21) and (\"kod_stanice\" = 77)"));
        QCOMPARE(dischargeMinimumStatement(77, From, To),
                 QStringLiteral("select Min(\"PROTOK\") mn from PROTOCI(77,'2024/3/2','2024/3/6')"));
    }

    // Discharge is shown only when three things hold together: channel 1, existing curves and a
    // ticked box. The rows after the first turn off one of them at a time.
    void hourlyWithDischargeRule_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("curves");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("with");
        QTest::newRow("all") << 1 << true << true << true;
        QTest::newRow("channel 2") << 2 << true << true << false;
        QTest::newRow("no curves") << 1 << false << true << false;
        QTest::newRow("box off") << 1 << true << false << false;
    }
    void hourlyWithDischargeRule()
    {
        QFETCH(int, channel);
        QFETCH(bool, curves);
        QFETCH(bool, show);
        QFETCH(bool, with);
        QCOMPARE(hourlyWithDischarge(channel, curves, show), with);
    }

    // The columns podatak, pravi and protok are the stored reading, the value to show and the
    // discharge. The stored reading decides whether a row counts at all, and the shown value comes
    // from one of the other two.
    void singleRowConversion_data()
    {
        QTest::addColumn<SeriesKind>("kind");
        QTest::addColumn<std::optional<double>>("podatak");
        QTest::addColumn<std::optional<double>>("pravi");
        QTest::addColumn<std::optional<double>>("protok");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<bool>("litres");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<std::optional<double>>("elevation");
        QTest::addColumn<std::optional<double>>("value");

        using O = std::optional<double>;
        // The result is 130 and not 125, so the value is taken from pravi.
        QTest::newRow("level cm") << SeriesKind::Level << O(125) << O(130) << none() << false << false << 0 << none() << O(130);
        // Decimals say how many digits of the stored whole number lie behind the point: 1234 with
        // 2 decimals is 12.34.
        QTest::newRow("level 2 decimals") << SeriesKind::Level << O(1234) << O(1234) << none() << false << false << 2 << none() << O(12.34);
        // A station that measures absolute height is divided by 100 whatever its decimals: 15034
        // gives 150.34 even with 3. The hourly conversion below goes by the decimals instead.
        QTest::newRow("level measured absolute") << SeriesKind::Level << O(15034) << O(15034) << none() << true << false << 3 << none() << O(150.34);
        // A stored reading of 32639 or more means there is no value, and a valid 250 in pravi does
        // not bring the row back. The next row fixes the limit: 32638 still counts.
        QTest::newRow("non-value skipped even when corrected") << SeriesKind::Level << O(32639) << O(250) << none() << false << false << 0 << none() << none();
        QTest::newRow("just below non-value") << SeriesKind::Level << O(32638) << O(32638) << none() << false << false << 0 << none() << O(32638);
        // Centimetres become metres and the zero elevation is added: 101.5 + 250 / 100 = 104.0.
        // With an unknown elevation only 2.5 is left, and a reading that is already absolute gets
        // nothing added.
        QTest::newRow("absolute with elevation") << SeriesKind::Absolute << O(250) << O(250) << none() << false << false << 0 << O(101.5) << O(104.0);
        QTest::newRow("absolute unknown elevation") << SeriesKind::Absolute << O(250) << O(250) << none() << false << false << 0 << none() << O(2.5);
        QTest::newRow("absolute measured") << SeriesKind::Absolute << O(15034) << O(15034) << none() << true << false << 0 << O(101.5) << O(150.34);
        // The flags, decimals and elevation are set here to show that voltage passes through
        // without being touched by them.
        QTest::newRow("voltage unchanged") << SeriesKind::Voltage << O(12.6) << O(12.6) << none() << true << true << 3 << O(1) << O(12.6);
        QTest::newRow("temperature unchanged") << SeriesKind::Temperature << O(-3.5) << O(-3.5) << none() << false << false << 2 << none() << O(-3.5);
        QTest::newRow("voltage non-value") << SeriesKind::Voltage << O(40000) << O(12) << none() << false << false << 0 << none() << none();
        QTest::newRow("discharge m3/s") << SeriesKind::Discharge << O(120) << O(1.25) << none() << false << false << 0 << none() << O(1.25);
        // One cubic metre is 1000 litres, so 1.25 becomes 1250. Zero stays a valid discharge,
        // while a negative one gives no value.
        QTest::newRow("discharge l/s") << SeriesKind::Discharge << O(120) << O(1.25) << none() << false << true << 0 << none() << O(1250);
        QTest::newRow("discharge zero is valid") << SeriesKind::Discharge << O(120) << O(0) << none() << false << true << 0 << none() << O(0);
        QTest::newRow("discharge negative is none") << SeriesKind::Discharge << O(120) << O(-1) << none() << false << true << 0 << none() << none();
        QTest::newRow("discharge sentinel") << SeriesKind::Discharge << O(120) << O(-99999.9) << none() << false << false << 0 << none() << none();
        QTest::newRow("discharge of non-value level") << SeriesKind::Discharge << O(32700) << O(2) << none() << false << false << 0 << none() << none();
        // This kind takes the discharge from protok, not from pravi: 0.5 becomes 500 litres.
        QTest::newRow("kind 99 l/s") << SeriesKind::LevelDischarge << O(120) << O(120) << O(0.5) << false << true << 0 << none() << O(500);
        QTest::newRow("kind 99 negative") << SeriesKind::LevelDischarge << O(120) << O(120) << O(-999999) << false << false << 0 << none() << none();
        QTest::newRow("kind 99 null") << SeriesKind::LevelDischarge << O(120) << O(120) << none() << false << false << 0 << none() << none();
        QTest::newRow("null value") << SeriesKind::Level << O(120) << none() << none() << false << false << 0 << none() << none();
    }
    void singleRowConversion()
    {
        QFETCH(SeriesKind, kind);
        QFETCH(std::optional<double>, podatak);
        QFETCH(std::optional<double>, pravi);
        QFETCH(std::optional<double>, protok);
        QFETCH(bool, absolute);
        QFETCH(bool, litres);
        QFETCH(int, decimals);
        QFETCH(std::optional<double>, elevation);
        QFETCH(std::optional<double>, value);
        const ChannelProps props{absolute, litres, decimals, elevation};
        const auto v = convertSeriesValue(kind, SeriesRow{podatak, pravi, protok}, props);
        // Presence is compared first, so the expected value is read below only when there is one.
        QCOMPARE(v.has_value(), value.has_value());
        if (v)
            QVERIFY2(std::fabs(*v - *value) < 1e-9, qPrintable(QString::number(*v)));
    }

    // A value is meant to pass a bound only when it is strictly greater. The small graph stops
    // -99999.9, while the graph window lets it through and stops -999999.
    void plotBounds()
    {
        QVERIFY(-99997.0 > SmallGraphPlotBound);
        QVERIFY(!(-99999.9 > SmallGraphPlotBound));
        QVERIFY(-99999.9 > GraphWindowPlotBound);
        QVERIFY(!(-999999.0 > GraphWindowPlotBound));
    }

    void unitsAndDecimals()
    {
        // The last argument chooses litres and matters only for the two discharge kinds. The
        // station's own unit is used for level alone.
        QCOMPARE(seriesUnit(SeriesKind::Level, QStringLiteral("cm"), true), QStringLiteral("cm"));
        QCOMPARE(seriesUnit(SeriesKind::Absolute, QStringLiteral("cm"), true), QStringLiteral("m n/m"));
        QCOMPARE(seriesUnit(SeriesKind::Voltage, {}, true), QStringLiteral("V"));
        QCOMPARE(seriesUnit(SeriesKind::Temperature, {}, true), QStringLiteral("°C"));
        QCOMPARE(seriesUnit(SeriesKind::Discharge, {}, true), QStringLiteral("l/s"));
        QCOMPARE(seriesUnit(SeriesKind::LevelDischarge, {}, false), QStringLiteral("m3/s"));
        // Only level follows the station's decimals; the other kinds tested here have a fixed
        // number, so a station set to 0 still gets 3 for absolute height.
        QCOMPARE(seriesDecimals(SeriesKind::Level, 2), 2);
        QCOMPARE(seriesDecimals(SeriesKind::Absolute, 0), 3);
        QCOMPARE(seriesDecimals(SeriesKind::Voltage, 0), 1);
        QCOMPARE(seriesDecimals(SeriesKind::Discharge, 0), 3);
        QCOMPARE(seriesKindName(SeriesKind::Temperature), QStringLiteral("Temper"));
        QCOMPARE(seriesKindFromIndex(4), std::optional<SeriesKind>(SeriesKind::Discharge));
        // An index past the last kind gives an empty result and not a default kind.
        QVERIFY(!seriesKindFromIndex(5));
    }

    // The columns m and a are the expected measuredAbsolute and absolute. The first says the
    // station already measures absolute height, the second that the zero elevation still has to be
    // applied.
    void displayDecisions_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("stationAbsolute");
        QTest::addColumn<bool>("showAbsolute");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<bool>("m");
        QTest::addColumn<bool>("a");
        QTest::addColumn<QString>("outUnit");
        QTest::addColumn<int>("outDecimals");
        QTest::addColumn<QString>("outSensor");

        // Plain string literals may be used here because the test table turns them into QString,
        // which is the type of these columns.
        QTest::newRow("plain ch1") << 1 << false << false << false << "cm" << "0" << "Radar" << false << false << "cm" << 0 << "Radar";
        // Empty texts get defaults: the unit becomes cm, and the sensor Razina on channel 1 or
        // Senzor #2 on channel 2.
        QTest::newRow("empty unit and sensor") << 1 << false << false << false << "" << "1" << "" << false << false << "cm" << 1 << "Razina";
        QTest::newRow("ch2 default sensor") << 2 << false << false << false << "mS" << "2" << "" << false << false << "mS" << 2 << "Senzor #2";
        // Absolute height is shown with at least 2 decimals: 0 is raised to 2, while the 3 two
        // rows below stays 3.
        QTest::newRow("box ticked ch1") << 1 << false << false << true << "cm" << "0" << "x" << false << true << "m n/m" << 2 << "x";
        QTest::newRow("box ticked ch2") << 2 << false << false << true << "cm" << "0" << "x" << false << false << "cm" << 0 << "x";
        QTest::newRow("box ticked keeps 3 decimals") << 1 << false << false << true << "cm" << "3" << "x" << false << true << "m n/m" << 3 << "x";
        // Ticking the box does not set absolute for a station that already measures it, but unit
        // and decimals still change. In the next row showAbsolute sets it all the same.
        QTest::newRow("measured absolute with box") << 1 << true << false << true << "cm" << "0" << "x" << true << false << "m n/m" << 2 << "x";
        QTest::newRow("measured absolute + prik") << 1 << true << true << true << "cm" << "0" << "x" << true << true << "m n/m" << 2 << "x";
        QTest::newRow("prik_apsolut without box") << 1 << false << true << false << "cm" << "1" << "x" << false << true << "m n/m" << 2 << "x";
        // Channel 2 keeps its unit and decimals, whether absolute height is asked for by the box
        // or by the station's setting.
        QTest::newRow("prik_apsolut ch2") << 2 << false << true << false << "cm" << "1" << "x" << false << false << "cm" << 1 << "x";
        QTest::newRow("decimals not a number") << 1 << false << false << false << "cm" << "x" << "x" << false << false << "cm" << 0 << "x";
    }
    void displayDecisions()
    {
        QFETCH(int, channel);
        QFETCH(bool, stationAbsolute);
        QFETCH(bool, showAbsolute);
        QFETCH(bool, box);
        QFETCH(QString, unit);
        QFETCH(QString, decimals);
        QFETCH(QString, sensor);
        QFETCH(bool, m);
        QFETCH(bool, a);
        QFETCH(QString, outUnit);
        QFETCH(int, outDecimals);
        QFETCH(QString, outSensor);
        // Only the fields that the expected columns depend on are filled in; the others keep their
        // defaults.
        DisplayRowInput in;
        in.channel = channel;
        in.stationAbsolute = stationAbsolute;
        in.showAbsolute = showAbsolute;
        in.unit = unit;
        in.decimalsText = decimals;
        in.sensor = sensor;
        const DisplayDecision d = decideDisplay(in, box);
        QCOMPARE(d.measuredAbsolute, m);
        QCOMPARE(d.absolute, a);
        QCOMPARE(d.unit, outUnit);
        QCOMPARE(d.decimals, outDecimals);
        QCOMPARE(d.sensorName, outSensor);
    }

    void hourlyConversion_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("a");
        QTest::addColumn<bool>("m");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("type");
        QTest::addColumn<std::optional<double>>("elevation");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        using O = std::optional<double>;
        // For station type 3 the reading is subtracted from the elevation, 101.5 - 2.5 = 99.0; for
        // type 1 it is added, 101.5 + 2.5 = 104.0.
        QTest::newRow("type 3 absolute") << 250.0 << true << false << 1 << 3 << O(101.5) << 2 << 99.0;
        QTest::newRow("type 1 absolute") << 250.0 << true << false << 1 << 1 << O(101.5) << 2 << 104.0;
        QTest::newRow("absolute unknown elevation") << 250.0 << true << false << 1 << 3 << none() << 2 << 2.5;
        // The divisor is a power of ten taken from the decimals, here 100, and the elevation is
        // not added because the reading is already absolute.
        QTest::newRow("measured absolute divides by decimals") << 15034.0 << true << true << 1 << 1 << O(101.5) << 2 << 150.34;
        QTest::newRow("decimals 1") << 1234.0 << false << false << 1 << 0 << none() << 1 << 123.4;
        QTest::newRow("decimals 4") << 1234.0 << false << false << 2 << 0 << none() << 4 << 0.1234;
        QTest::newRow("decimals 0") << 1234.0 << false << false << 1 << 0 << none() << 0 << 1234.0;
        // A number of decimals outside the supported range does not scale at all: with 5 or -1 the
        // value stays 1234.
        QTest::newRow("decimals 5 leave it unscaled") << 1234.0 << false << false << 1 << 0 << none() << 5 << 1234.0;
        QTest::newRow("negative decimals") << 1234.0 << false << false << 1 << 0 << none() << -1 << 1234.0;
        // The absolute flag has no effect on channel 2, so only the decimals apply: 250 / 100 =
        // 2.5.
        QTest::newRow("A on channel 2 is plain") << 250.0 << true << false << 2 << 1 << O(101.5) << 2 << 2.5;
    }
    void hourlyConversion()
    {
        QFETCH(double, x);
        QFETCH(bool, a);
        QFETCH(bool, m);
        QFETCH(int, channel);
        QFETCH(int, type);
        QFETCH(std::optional<double>, elevation);
        QFETCH(int, decimals);
        QFETCH(double, value);
        // The decision is filled in by hand and not taken from decideDisplay, so the conversion
        // can be tried with combinations that decideDisplay would not give, such as absolute on
        // channel 2.
        DisplayDecision d;
        d.absolute = a;
        d.measuredAbsolute = m;
        d.channel = channel;
        d.stationType = type;
        d.zeroElevation = elevation;
        d.decimals = decimals;
        QVERIFY2(std::fabs(hourlyValue(x, d) - value) < 1e-9, qPrintable(QString::number(hourlyValue(x, d))));
    }

    void minimaAndTableDischarge()
    {
        DisplayDecision d;
        d.decimals = 2;
        // An empty period gives 0 as the channel's minimum but -1 as the discharge minimum, since
        // 0 is a real discharge. A minimum that exists is scaled like a reading: 250 becomes 2.5.
        QCOMPARE(channelMinimum(std::nullopt, d), 0.0);
        QCOMPARE(channelMinimum(250.0, d), 2.5);
        QCOMPARE(dischargeMinimum(std::nullopt), -1.0);
        QCOMPARE(dischargeMinimum(0.25), 0.25);
        // With litres chosen, 0.25 becomes 250. A negative or null discharge gives an empty
        // result, so the -1 above is not taken for a value.
        QCOMPARE(tableDischarge(0.25, true), std::optional<double>(250.0));
        QCOMPARE(tableDischarge(0.25, false), std::optional<double>(0.25));
        QCOMPARE(tableDischarge(0.0, true), std::optional<double>(0.0));
        QVERIFY(!tableDischarge(-1.0, true));
        QVERIFY(!tableDischarge(std::nullopt, true));
        // The number of decimals is fixed, so trailing zeros are kept: 2.5 with 3 decimals reads
        // 2.500.
        QCOMPARE(fixedText(2.5, 3), QStringLiteral("2.500"));
        QCOMPARE(fixedText(1234, 0), QStringLiteral("1234"));
    }
};

// Nothing here needs widgets or a display, so a core application is enough.
QTEST_GUILESS_MAIN(TestSeries)
#include "tst_series.moc"
