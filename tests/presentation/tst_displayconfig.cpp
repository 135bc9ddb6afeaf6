/*
 * Checks the display configuration and the small functions around it, without a database or a
 * window. Texts and ticks from the controls go through collectConfig, which corrects them and
 * fills in from the current record what no control shows; applyConfig goes the other way. The
 * record is stored as 105 fixed bytes written as Base64 text, and decoding must give back the same
 * record or nothing. The other tests cover the SQL texts, the list of stations and the reckoning
 * of display periods.
 */
#include "core/presentation/configcontrols.h"
#include "core/presentation/configsql.h"
#include "core/presentation/displayconfig.h"
#include "core/presentation/displayperiod.h"

#include <QTest>

using namespace zuva::presentation;

// Lets the control names serve as a column type in displayChangedMark_data. The macro has to stand
// outside any namespace, so the type is written out in full.
Q_DECLARE_METATYPE(zuva::presentation::ConfigControl)

class TestDisplayConfig : public QObject
{
    Q_OBJECT

private:
    // Gives neighbouring fields different values and uses limits such as 255, 32767 and -1, so a
    // swapped, shifted or cut-off field shows. layoutIsFixed spells out the resulting bytes, so a
    // value changed here must be changed there too.
    static DisplayConfig sample()
    {
        DisplayConfig c;
        c.axes[0] = {true, false, AxisConfig::MinMax, {true, false, true, false}, 7, -12.5f, 340.25f, 50, 400.0f, true};
        c.axes[1] = {true, true, AxisConfig::Auto, {false, true, false, false}, 0, 0.0f, 100.0f, 1, 0.0f, false};
        c.axes[2] = {false, false, AxisConfig::Scaled, {false, false, false, true}, 255, 1.0f, 2.0f, 32767, 1.5f, false};
        c.graphSlots = {GraphSlot{123456, 1}, GraphSlot{-1, 0}, GraphSlot{999999, 2}, GraphSlot{0, 0}};
        c.svFill = true;
        c.showDischarge = true;
        c.pointMarks = false;
        c.boldLine = true;
        c.showLimits = true;
        c.showScale = false;
        c.showTitle = true;
        // A byte without a meaning still gets a value, to show that it survives encoding and
        // decoding.
        c.unused96 = 0x5A;
        c.absolute = true;
        c.extraordinary = false;
        c.sv7 = true;
        c.smallGraphScaled = true;
        c.smallGraphScale = -300;
        c.smallGraphOffset = 1234;
        return c;
    }

private slots:
    void layoutIsFixed()
    {
        const QByteArray bytes = sample().encode();
        // Three axes of 23 bytes, four slots of 5, twelve option bytes and two 16-bit numbers: 69
        // + 20 + 12 + 4 = 105. Stored records depend on these positions, so fields cannot be moved
        // or padded.
        QCOMPARE(bytes.size(), 105);
        // Axis 1 begins the record: visible, discharge, mode, four graph bytes, unused byte 7.
        QCOMPARE(bytes.left(8), QByteArray("\x01\x00\x01\x01\x00\x01\x00\x07", 8));
        // Minimum -12.5 as a little-endian single at offset 8, scale 50 at 16, inverted at 22.
        QCOMPARE(bytes.mid(8, 4), QByteArray("\x00\x00\x48\xc1", 4));
        // 50 is 0x0032, stored with the low byte first.
        QCOMPARE(bytes.mid(16, 2), QByteArray("\x32\x00", 2));
        QCOMPARE(bytes.at(22), char(1));
        // Axis 3 byte 7 (offset 46 + 7) and its scale 32767 at offset 46 + 16.
        QCOMPARE(quint8(bytes.at(53)), quint8(255));
        // Each axis takes 23 bytes, so the third begins at 2 * 23 = 46. 32767 is 0x7FFF, again low
        // byte first.
        QCOMPARE(bytes.mid(62, 2), QByteArray("\xff\x7f", 2));
        // Slots from offset 69: 123456 = 0x0001E240, channel 1; then -1 with channel 0.
        QCOMPARE(bytes.mid(69, 5), QByteArray("\x40\xe2\x01\x00\x01", 5));
        // A slot is a signed 32-bit number followed by one channel byte, so -1 becomes four FF
        // bytes.
        QCOMPARE(bytes.mid(74, 5), QByteArray("\xff\xff\xff\xff\x00", 5));
        // Options from offset 89, byte 96 unused, small-graph scale and offset at 101 and 103.
        QCOMPARE(bytes.mid(89, 12), QByteArray("\x01\x01\x00\x01\x01\x00\x01\x5a\x01\x00\x01\x01", 12));
        // Both are signed 16-bit numbers: -300 is 0xFED4 and 1234 is 0x04D2.
        QCOMPARE(bytes.mid(101, 4), QByteArray("\xd4\xfe\xd2\x04", 4));
    }

    void roundTrip()
    {
        const DisplayConfig c = sample();
        const auto back = DisplayConfig::decode(c.encode());
        QVERIFY(back);
        QVERIFY(*back == c);
        // The unused bytes are checked by themselves, so the test does not depend on the
        // comparison operator covering them.
        QCOMPARE(back->axes[2].unused7, quint8(255));
        QCOMPARE(back->unused96, quint8(0x5A));

        const QString text = c.toBase64();
        // Base64 turns 3 bytes into 4 characters: 105 / 3 * 4 = 140, with no padding at the end.
        QCOMPARE(text.size(), 140);
        const auto fromText = DisplayConfig::fromBase64(text);
        QVERIFY(fromText);
        QVERIFY(*fromText == c);
    }

    void storedTextValidity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        const QString good = sample().toBase64();
        QTest::newRow("140 characters") << good << true;
        // Line breaks and blanks inside the text are skipped before its length counts.
        QTest::newRow("with line breaks and blanks") << (good.left(70) + QStringLiteral("\r\n  ") + good.mid(70)) << true;
        QTest::newRow("139 characters") << good.left(139) << false;
        QTest::newRow("141 characters") << (good + u'A') << false;
        QTest::newRow("empty") << QString() << false;
        // 104 bytes also give 140 characters, the last one being padding. The length of the text
        // is therefore not enough and the number of decoded bytes has to be checked.
        QTest::newRow("104 bytes") << QString::fromLatin1(QByteArray(104, 'x').toBase64()) << false;
        QTest::newRow("106 bytes") << QString::fromLatin1(QByteArray(106, 'x').toBase64()) << false;
        // The length is right, but the characters are not in the Base64 alphabet.
        QTest::newRow("not base64") << QString(140, u'*') << false;
    }
    void storedTextValidity()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // Text that does not fit gives an empty optional, not a record of defaults, so the caller
        // can tell the two apart.
        QCOMPARE(DisplayConfig::fromBase64(text).has_value(), valid);
    }

    void nonZeroFlagBytesCountAsSet()
    {
        // Starts from a well-formed record, so the two bytes changed below are the only thing
        // being tested. Offset 89 is svFill and offset 0 is the visible flag of the first axis.
        QByteArray bytes = DisplayConfig{}.encode();
        bytes[89] = char(2);
        // 0x80 is negative where char is signed, so a test for greater than zero would miss it.
        // Any value but zero has to count as set.
        bytes[0] = char(0x80);
        const auto c = DisplayConfig::decode(bytes);
        QVERIFY(c);
        QVERIFY(c->svFill);
        QVERIFY(c->axes[0].visible);
    }

    void collectNormalises_data()
    {
        // The first five columns are what the controls hold, the last four what the record must
        // contain. A field that is not a number becomes 0 for the minimum, 100 for the maximum and
        // 10 for the scale. A maximum that is not above the minimum becomes the minimum plus 100,
        // and the scale is held between 1 and 32767.
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("scaleText");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("discharge");
        QTest::addColumn<float>("minimum");
        QTest::addColumn<float>("maximum");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("storedMode");

        QTest::newRow("plain") << "10" << "250" << "20" << 1 << false << 10.f << 250.f << 20 << 1;
        // 20 is below 50, so the maximum becomes 50 + 100 = 150.
        QTest::newRow("max below min") << "50" << "20" << "5" << 0 << false << 50.f << 150.f << 5 << 0;
        QTest::newRow("max equal min") << "7" << "7" << "5" << 0 << false << 7.f << 107.f << 5 << 0;
        // The scale must be a whole number, so "1.5" counts as unreadable and gives 10, although
        // it would do for a minimum.
        QTest::newRow("texts not numbers") << "abc" << "x" << "1.5" << 0 << false << 0.f << 100.f << 10 << 0;
        QTest::newRow("empty fields") << "" << "" << "" << 0 << false << 0.f << 100.f << 10 << 0;
        // These zeros are readable, so different rules apply than for empty fields: the maximum 0
        // is not above the minimum 0 and becomes 100, while the scale 0 is raised to 1 and not
        // replaced by 10.
        QTest::newRow("start-up zeros") << "0" << "0" << "0" << 0 << false << 0.f << 100.f << 1 << 0;
        QTest::newRow("negative scale") << "0" << "10" << "-4" << 2 << false << 0.f << 10.f << 1 << 2;
        QTest::newRow("decimals and blanks") << " -2.5 " << "3.25" << " 8 " << 0 << false << -2.5f << 3.25f << 8 << 0;
        // "2,5" gives 0 here, whereas the cells of the curve list do accept a decimal comma.
        QTest::newRow("comma is not a decimal mark") << "2,5" << "9" << "3" << 0 << false << 0.f << 9.f << 3 << 0;
        // The scale is stored in 16 signed bits, so 100000 is held at 32767 and does not wrap
        // round.
        QTest::newRow("huge scale held") << "0" << "1" << "100000" << 0 << false << 0.f << 1.f << 32767 << 0;
        // 1e300 can be read as a double but does not fit a single, so it is treated like text that
        // is not a number.
        QTest::newRow("beyond single range") << "1e300" << "5" << "2" << 0 << false << 0.f << 5.f << 2 << 0;
        // Mode 2 is not kept on a discharge axis and is stored as 0. Mode 1 on the same kind of
        // axis stays, as the next row shows.
        QTest::newRow("scaled discharge axis is auto") << "0" << "10" << "5" << 2 << true << 0.f << 10.f << 5 << 0;
        QTest::newRow("min/max discharge axis kept") << "0" << "10" << "5" << 1 << true << 0.f << 10.f << 5 << 1;
    }
    void collectNormalises()
    {
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        QFETCH(QString, scaleText);
        QFETCH(int, mode);
        QFETCH(bool, discharge);
        QFETCH(float, minimum);
        QFETCH(float, maximum);
        QFETCH(int, scale);
        QFETCH(int, storedMode);

        // Puts the same input on each axis in turn with fresh defaults, because the rules must not
        // depend on which axis it is.
        for (int axis = 0; axis < 3; ++axis) {
            ConfigControls controls = ConfigControls::defaults();
            controls.axes[size_t(axis)].minText = minText;
            controls.axes[size_t(axis)].maxText = maxText;
            controls.axes[size_t(axis)].scaleText = scaleText;
            controls.axes[size_t(axis)].mode = mode;
            controls.axes[size_t(axis)].discharge = discharge;
            const DisplayConfig c = collectConfig(controls, DisplayConfig{});
            const AxisConfig &a = c.axes[size_t(axis)];
            QCOMPARE(a.minimum, minimum);
            QCOMPARE(a.maximum, maximum);
            QCOMPARE(int(a.scale), scale);
            QCOMPARE(int(a.mode), storedMode);
        }
    }

    void applyShowsCorrectedValues()
    {
        ConfigControls controls = ConfigControls::defaults();
        controls.axes[1].minText = QStringLiteral("50");
        controls.axes[1].maxText = QStringLiteral("20");
        controls.axes[2].minText = QStringLiteral("2.6");
        controls.axes[2].maxText = QStringLiteral("-0.4");
        controls.axes[0].visible = false; // the box cannot be unticked; apply ticks it again
        controls.smallGraphScaleText = QStringLiteral("abc");
        controls.smallGraphOffsetText = QStringLiteral("x");
        // Collects the record and then writes the corrected values back into the controls, so the
        // user sees what is really in force.
        const Collected out = collectAndApply(controls, DisplayConfig{});
        QCOMPARE(out.controls.axes[1].minText, QStringLiteral("50"));
        QCOMPARE(out.controls.axes[1].maxText, QStringLiteral("150"));
        // The fields show whole numbers, so 2.6 appears as 3. The maximum -0.4 is below the
        // minimum and becomes 2.6 + 100 = 102.6, shown as 103.
        QCOMPARE(out.controls.axes[2].minText, QStringLiteral("3"));
        QCOMPARE(out.controls.axes[2].maxText, QStringLiteral("103"));
        QCOMPARE(out.controls.axes[0].scaleText, QStringLiteral("1"));
        QVERIFY(out.controls.axes[0].visible);
        // The small graph has its own fallbacks for unreadable text: 100 for the scale and 0 for
        // the offset.
        QCOMPARE(out.controls.smallGraphScaleText, QStringLiteral("100"));
        QCOMPARE(out.controls.smallGraphOffsetText, QStringLiteral("0"));
        QCOMPARE(out.config.smallGraphScale, qint16(100));
    }

    void collectKeepsWhatTheTabDoesNotShow()
    {
        const DisplayConfig current = sample();
        // The current record is passed a second time as the source of everything without a
        // control. With a default record in its place the slots, the unused bytes and the scaled
        // range would be lost on each collect.
        const DisplayConfig c = collectConfig(applyConfig(current), current);
        QCOMPARE(c.graphSlots, current.graphSlots);
        QCOMPARE(c.unused96, current.unused96);
        QCOMPARE(c.axes[0].scaledRange, current.axes[0].scaledRange);
        QCOMPARE(c.axes[2].unused7, current.axes[2].unused7);
        // A collected record applied and collected again does not change (whole-number fields).
        const DisplayConfig again = collectConfig(applyConfig(c), c);
        const DisplayConfig third = collectConfig(applyConfig(again), again);
        // Compares the second and third pass and not the first with the sample: -12.5 and 340.25
        // are rounded when they are shown, so the first pass may change them.
        QVERIFY(again == third);
    }

    void defaultsAsStoredForANewUser()
    {
        const DisplayConfig c = defaultConfig();
        QVERIFY(c.axes[0].visible);
        QVERIFY(!c.axes[1].visible);
        for (const AxisConfig &a : c.axes) {
            // Minimum 0, maximum 100, scale 1 and mode 0 are also what collectConfig makes of
            // fields that all hold "0", as the row "start-up zeros" shows.
            QCOMPARE(a.minimum, 0.f);
            QCOMPARE(a.maximum, 100.f);
            QCOMPARE(int(a.scale), 1);
            QCOMPARE(int(a.mode), 0);
        }
        QVERIFY(c.pointMarks);
        QVERIFY(c.boldLine);
        QCOMPARE(c.smallGraphScale, qint16(100));
        QCOMPARE(c.smallGraphOffset, qint16(0));
        QCOMPARE(c.graphSlots[0], (GraphSlot{0, 0}));
        // A slot of two zeros counts as empty.
        QVERIFY(c.graphSlots[0].isEmpty());
    }

    void axisGraphTicks()
    {
        std::array<AxisControls, 3> axes{};
        // Axis 2 shows discharge, axes 1 and 3 show level. Graph 1 starts out ticked on all three.
        axes[1].discharge = true;
        axes[0].graphs[0] = true;
        axes[2].graphs[0] = true;
        axes[1].graphs[0] = true;
        // Graph 1 on axis 3 (level) takes it off axis 1 but leaves the discharge axis 2 alone.
        tickAxisGraph(axes, 2, 0);
        // A graph may be ticked on one level axis at a time, so ticking it on axis 3 clears axis
        // 1. Axis and graph are passed as indexes from 0.
        QVERIFY(!axes[0].graphs[0]);
        QVERIFY(axes[1].graphs[0]);
        QVERIFY(axes[2].graphs[0]);
        // Back on axis 1.
        tickAxisGraph(axes, 0, 0);
        // The first call had cleared this tick, so the function sets the wanted one itself as well
        // as clearing the other.
        QVERIFY(axes[0].graphs[0]);
        QVERIFY(!axes[2].graphs[0]);
        QVERIFY(axes[1].graphs[0]);
    }

    void displayChangedMark_data()
    {
        QTest::addColumn<ConfigControl>("control");
        // True means that a change of this control marks the display as changed. The period and
        // axis controls all do; among the options the answer differs, so each has its own row.
        QTest::addColumn<bool>("marks");
        QTest::newRow("start picker") << ConfigControl::PeriodStart << true;
        QTest::newRow("end picker") << ConfigControl::PeriodEnd << true;
        QTest::newRow("quick period") << ConfigControl::QuickPeriod << true;
        QTest::newRow("axis visible") << ConfigControl::AxisVisible << true;
        QTest::newRow("axis discharge") << ConfigControl::AxisDischarge << true;
        QTest::newRow("axis mode") << ConfigControl::AxisMode << true;
        QTest::newRow("axis graph tick") << ConfigControl::AxisGraph << true;
        QTest::newRow("axis min") << ConfigControl::AxisMinimum << true;
        QTest::newRow("axis max") << ConfigControl::AxisMaximum << true;
        QTest::newRow("axis scale") << ConfigControl::AxisScale << true;
        QTest::newRow("axis inverted") << ConfigControl::AxisInverted << true;
        QTest::newRow("Prikaz protoka") << ConfigControl::ShowDischarge << true;
        QTest::newRow("Popunjavanje SV") << ConfigControl::SvFill << true;
        QTest::newRow("SV 7 mjesta") << ConfigControl::Sv7 << true;
        QTest::newRow("apsolutne") << ConfigControl::Absolute << true;
        // From here on the controls must not set the mark.
        QTest::newRow("oznake") << ConfigControl::PointMarks << false;
        QTest::newRow("podebljana") << ConfigControl::BoldLine << false;
        QTest::newRow("granice") << ConfigControl::ShowLimits << false;
        QTest::newRow("mjerilo") << ConfigControl::ShowScale << false;
        QTest::newRow("naslov") << ConfigControl::ShowTitle << false;
        QTest::newRow("vanredni") << ConfigControl::Extraordinary << false;
        QTest::newRow("small graph scale box") << ConfigControl::SmallGraphScaled << false;
        QTest::newRow("small graph scale field") << ConfigControl::SmallGraphScale << false;
        QTest::newRow("Okreni") << ConfigControl::SmallGraphFlip << false;
    }
    void displayChangedMark()
    {
        QFETCH(ConfigControl, control);
        QFETCH(bool, marks);
        QCOMPARE(marksDisplayChanged(control), marks);
    }

    void statements()
    {
        QCOMPARE(groupListStatement(150), QStringLiteral("select * from GRUPE_STANICA where \"korisnik\" = 150"));
        // The statement is split before the ORDER BY, because the station filter has to go between
        // the last condition and the sorting.
        const QString head = QStringLiteral(
            "SELECT PRAVA.*,STANICE.\"puno_ime\",STANICE.\"apsolutno\",STANICE.\"protok\",STANICE.\"sifra\","
            "STANICE.\"vodotok\",STANICE.\"br_kanala\",STANICE.\"kota_nule\",STANICE.\"tip_stanice\","
            "STANICE.\"ls_protok\" FROM PRAVA INNER JOIN STANICE ON (PRAVA.\"stanica\" = STANICE.\"qtmm_sifra\") "
            "WHERE PRAVA.\"aktivna\"='D' and PRAVA.\"korisnik\" = 7");
        const QString tail = QStringLiteral(" ORDER BY PRAVA.\"prikaz\", PRAVA.\"pozicija\", STANICE.\"puno_ime\" ,PRAVA.\"kanal\"");
        QCOMPARE(displayListStatement(7), head + tail);
        // A filter of blanks counts as no filter. An empty "in ()" would not be valid SQL.
        QCOMPARE(displayListStatement(7, QStringLiteral("   ")), head + tail);
        QCOMPARE(displayListStatement(7, QStringLiteral("101,102,2003")),
                 head + QStringLiteral(" and PRAVA.\"stanica\" in (101,102,2003)") + tail);
        QCOMPARE(groupConfigUpdateStatement(QStringLiteral("QUJD"), 12),
                 QStringLiteral("UPDATE GRUPE_STANICA set \"konfig_prik\" = 'QUJD' where \"grupa\" = 12"));
        QCOMPARE(configCaption(true, QStringLiteral("Sava")), QStringLiteral("Konfiguracija prikaza grupe \"Sava\""));
        // When the flag is false the name is ignored, though it is still passed.
        QCOMPARE(configCaption(false, QStringLiteral("Sava")), QStringLiteral("Konfiguracija prikaza svih stanica"));
        QCOMPARE(groupFilterLabel(QStringLiteral("Sava")), QStringLiteral("Prikaz stanica grupe \"Sava\""));
    }

    void stationListCannotChangeTheStatement_data()
    {
        QTest::addColumn<QString>("stations");
        QTest::addColumn<QString>("sql");
        // The list is taken apart at the commas and put together again from the entries that are
        // whole numbers, so the statement receives digits and commas and nothing else.
        QTest::newRow("well formed") << "1,22,333" << "1,22,333";
        QTest::newRow("blanks") << " 1 , 2 " << "1,2";
        // The empty entry after the last comma is dropped; left in, it would break the "in (...)"
        // list.
        QTest::newRow("trailing comma") << "1,2," << "1,2";
        // There is no comma here, so the whole text is one entry. It is not a number, and nothing
        // of it remains, not even the leading 1.
        QTest::newRow("injection") << "1) or (1=1" << "";
        // Splits into "5", "x" and "6;drop". The last begins with a digit but is not a number as a
        // whole, so 5 alone is kept.
        QTest::newRow("mixed") << "5,x,6;drop" << "5";
        QTest::newRow("blank") << "  " << "";
    }
    void stationListCannotChangeTheStatement()
    {
        QFETCH(QString, stations);
        QFETCH(QString, sql);
        QCOMPARE(stationListSql(stations), sql);
    }

    void quickPeriods_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<bool>("changes");
        // Today counts as one of the days: with 5 March as today, four days are 2, 3, 4 and 5
        // March.
        QTest::newRow("4 dana") << 0 << QDate(2024, 3, 2) << true;
        // 2024 is a leap year, so the seven days are 28 and 29 February and 1 to 5 March.
        QTest::newRow("7 dana") << 1 << QDate(2024, 2, 28) << true;
        QTest::newRow("30 dana") << 2 << QDate(2024, 2, 5) << true;
        // The free choice returns no period, so the pickers keep what the user has set.
        QTest::newRow("po izboru") << 3 << QDate() << false;
    }
    void quickPeriods()
    {
        QFETCH(int, choice);
        QFETCH(QDate, start);
        QFETCH(bool, changes);
        const auto p = quickPeriodPickers(QuickPeriod(choice), QDate(2024, 3, 5));
        QCOMPARE(p.has_value(), changes);
        if (!p)
            return;
        QCOMPARE(p->start, QDateTime(start, QTime(0, 0), Qt::UTC));
        // The end picker stands at the last millisecond of today, so the whole day is included.
        QCOMPARE(p->end, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999), Qt::UTC));
        const DisplayPeriod period = DisplayPeriod::fromPickers(p->start, p->end);
        // The end day belongs to the period, so the limit is the midnight after it: an end picked
        // on 5 March gives 6 March.
        QCOMPARE(period.toText(), QStringLiteral("2024/3/6"));
        QCOMPARE(period.end(), QDateTime(QDate(2024, 3, 6), QTime(0, 0), Qt::UTC));
        QCOMPARE(period.begin(), p->start);
    }
    void periodTexts()
    {
        // The times of day in the pickers play no part in the texts. An end on 31 December moves
        // to the next day and so into the new year, and months and days are written without
        // leading zeros.
        const DisplayPeriod p = DisplayPeriod::fromPickers(QDateTime(QDate(2023, 12, 30), QTime(14, 5), Qt::UTC),
                                                           QDateTime(QDate(2023, 12, 31), QTime(1, 0), Qt::UTC));
        QCOMPARE(p.fromText(), QStringLiteral("2023/12/30"));
        QCOMPARE(p.toText(), QStringLiteral("2024/1/1"));
        // The order has to match the numbers of QuickPeriod used above, 0 for four days up to 3
        // for the free choice.
        QCOMPARE(quickPeriodTexts(), (QStringList{QStringLiteral("Zadnja 4 dana"), QStringLiteral("Zadnjih 7 dana"),
                                                  QStringLiteral("Zadnjih 30 dana"), QStringLiteral("Po izboru")}));
    }
};

// Needs no window system, since controls are represented here by plain structures and not by
// widgets.
QTEST_GUILESS_MAIN(TestDisplayConfig)
#include "tst_displayconfig.moc"
