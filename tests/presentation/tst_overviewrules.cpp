/*
 * Checks the text and number rules behind a station overview as plain function calls: SQL text in,
 * cell colours, voltage and interval texts, graph formats, point hints and the scale of the small
 * graph. Nearly all expectations are exact strings, so a lost blank or a changed sort key fails a
 * test. Larger rule sets are tables, in which a slot ending in _data supplies rows and its
 * namesake runs once for each. No window, database or system clock is involved; where the current
 * time matters, it is passed in as an argument.
 */
#include "core/presentation/numberformat.h"
#include "core/presentation/overviewcells.h"
#include "core/presentation/overviewsql.h"
#include "core/presentation/smallgraph.h"
#include "core/presentation/stationdetail.h"

#include <QTest>

using namespace zuva::presentation;

// Lets SeriesKind be stored in the QTest tables that axisFormats_data fills and axisFormats
// fetches. The macro has to stand outside every namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(zuva::presentation::SeriesKind)

namespace {
// The 150 must match the first argument given to overviewStatement in whereClauses. There is no
// blank at the end, because each expected where text brings its own leading one.
const QString Proc = QStringLiteral("select * from ZADNJI_PODACI_STANICA(150)");
// Begins and ends with a blank, so that it can stand between Proc and Order0, or take a further
// "and ..." directly behind it.
const QString Active = QStringLiteral(" where ZADNJI_PODACI_STANICA.\"AKTIVNA\" = 'D' ");
// The order text for sort code 0, the code whereClauses passes; the row "0" of orderClauses_data
// spells out the same text.
const QString Order0 = QStringLiteral("order by ZADNJI_PODACI_STANICA.\"TERMIN\" desc, ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", "
                                      "ZADNJI_PODACI_STANICA.\"KANAL\"");
// Gives a moment in March 2024, so at(5, 11) is 5 March, 11:00:00. Fixing it to UTC keeps the time
// zone and summer time of the test machine out of the eight-hour limits.
QDateTime at(int d, int h, int m = 0, int s = 0)
{
    return QDateTime(QDate(2024, 3, d), QTime(h, m, s), Qt::UTC);
}
} // namespace

class TestOverviewRules : public QObject
{
    Q_OBJECT

private slots:
    void whereClauses_data()
    {
        // The columns follow the fields of OverviewFilter, then the expected clause. The names
        // must match those in QFETCH, which looks them up by text.
        QTest::addColumn<bool>("onlyActive");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("stations");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("where");

        QTest::newRow("only active") << true << false << "" << 0 << Active;
        // Without any condition the clause is one blank, not an empty text: it is what separates
        // "(150)" from "order by".
        QTest::newRow("all") << false << false << "" << 0 << " ";
        QTest::newRow("active + group")
            << true << true << "10,20" << 0 << Active + QStringLiteral("and ZADNJI_PODACI_STANICA.\"XVD_SIFRA\" in (10,20) ");
        // Two blanks stand before "where" when the active filter is off, but one when it is on.
        // The comparison is exact, so both forms have to be kept.
        QTest::newRow("group without active keeps the blank")
            << false << true << "10,20" << 0 << "  where ZADNJI_PODACI_STANICA.\"XVD_SIFRA\" in (10,20) ";
        // A list of blanks counts as empty. Otherwise the statement would contain "in (   )",
        // which is not valid SQL.
        QTest::newRow("blank group list adds nothing") << true << true << "   " << 0 << Active;
        QTest::newRow("empty group list adds nothing") << false << true << "" << 0 << " ";
        // The station list counts only when the group flag is set, so a list left over from an
        // earlier choice has no effect.
        QTest::newRow("group list ignored without the box") << true << false << "10" << 0 << Active;
        // Channel 0 in the rows above means both channels; 1 or 2 adds a condition on KANAL, with
        // "and" if another condition comes before it.
        QTest::newRow("channel 1") << true << false << "" << 1 << Active + QStringLiteral("and ZADNJI_PODACI_STANICA.\"KANAL\" = 1 ");
        QTest::newRow("channel 2 alone") << false << false << "" << 2 << "  where ZADNJI_PODACI_STANICA.\"KANAL\" = 2 ";
        // Fixes the order of the parts: the station list comes first and takes "where", the
        // channel follows with "and".
        QTest::newRow("group and channel")
            << false << true << "7" << 2
            << "  where ZADNJI_PODACI_STANICA.\"XVD_SIFRA\" in (7) and ZADNJI_PODACI_STANICA.\"KANAL\" = 2 ";
    }
    void whereClauses()
    {
        QFETCH(bool, onlyActive);
        QFETCH(bool, group);
        QFETCH(QString, stations);
        QFETCH(int, channel);
        QFETCH(QString, where);
        // Filled by position, so a change to the order of the fields in OverviewFilter has to be
        // followed here; the two neighbouring bools would swap without a compiler error.
        OverviewFilter f{onlyActive, group, stations, channel};
        QCOMPARE(overviewWhereClause(f), where);
        // Checks the clause again inside the whole statement, which shows that the three parts
        // join without extra or missing blanks.
        QCOMPARE(overviewStatement(150, f, 0), Proc + where + Order0);
    }

    void orderClauses_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("order");
        const QString z = QStringLiteral("ZADNJI_PODACI_STANICA.");
        QTest::newRow("0") << 0 << "TERMIN" << z + QStringLiteral("\"TERMIN\" desc, ") + z + QStringLiteral("\"XVD_SIFRA\", ") + z + QStringLiteral("\"KANAL\"");
        QTest::newRow("1") << 1 << "IME_STANICE" << z + QStringLiteral("\"IME_STANICE\", ") + z + QStringLiteral("\"XVD_SIFRA\", ") + z + QStringLiteral("\"KANAL\"");
        // Sorting by station code needs no further use of XVD_SIFRA as a tie-breaker, so the
        // clause is one term shorter than the others.
        QTest::newRow("2") << 2 << "XVD_SIFRA" << z + QStringLiteral("\"XVD_SIFRA\", ") + z + QStringLiteral("\"KANAL\"");
        // The field shown is NAPON but the sort key is Z_NAPON. Mind the missing blank after
        // "desc,": it belongs to the exact text for codes 3, 4 and 6.
        QTest::newRow("3") << 3 << "NAPON"
                           << z + QStringLiteral("\"Z_NAPON\", ") + z + QStringLiteral("\"TERMIN\" desc,") + z + QStringLiteral("\"XVD_SIFRA\", ") + z + QStringLiteral("\"KANAL\"");
        // Sorts by the size of the change whatever its sign: -30 comes before 20, and 20 before
        // -5.
        QTest::newRow("4") << 4 << "PRIRAST"
                           << QStringLiteral("ABS(") + z + QStringLiteral("\"PRIRAST\") desc, ") + z + QStringLiteral("\"TERMIN\" desc,") + z + QStringLiteral("\"XVD_SIFRA\", ") + z
                + QStringLiteral("\"KANAL\"");
        QTest::newRow("5") << 5 << "ALARM" << z + QStringLiteral("\"ALARM\" desc, ") + z + QStringLiteral("\"XVD_SIFRA\", ") + z + QStringLiteral("\"KANAL\"");
        QTest::newRow("6") << 6 << "PROTOK"
                           << z + QStringLiteral("\"Z_PROTOK\" desc, ") + z + QStringLiteral("\"TERMIN\" desc,") + z + QStringLiteral("\"XVD_SIFRA\", ") + z + QStringLiteral("\"KANAL\"");
    }
    void orderClauses()
    {
        QFETCH(int, code);
        QFETCH(QString, field);
        QFETCH(QString, order);
        // Each row is checked three ways: code to SQL, field to code and code back to field. For 0
        // to 6 the two mappings must therefore stay exact inverses.
        QCOMPARE(overviewOrderClause(code), order);
        QCOMPARE(sortCodeForField(field), code);
        QCOMPARE(sortFieldForCode(code), field);
    }

    void otherSortCases()
    {
        // Codes outside the table, above or below, fall back to the order of code 0 instead of
        // giving an empty clause.
        QCOMPARE(overviewOrderClause(17), overviewOrderClause(0));
        QCOMPARE(overviewOrderClause(-1), overviewOrderClause(0));
        // A field without a sort order yields -1. Handed on to overviewOrderClause, that value
        // would give the default order, as the line above shows, so a caller who wants no sorting
        // must test for it.
        QCOMPARE(sortCodeForField(QStringLiteral("KANAL")), -1);
        QCOMPARE(sortCodeForField(QStringLiteral("OPIS_ALARMA")), -1);
        // Of the seven sort codes only 2, the station code, reports true.
        QVERIFY(searchByCode(2));
        for (int code : {0, 1, 3, 4, 5, 6})
            QVERIFY(!searchByCode(code));
    }

    void companionAndStation()
    {
        // Only the channel is set; the expected text still has the AKTIVNA condition, so that one
        // applies without being asked for.
        OverviewFilter f;
        f.channelOnly = 1;
        // The companion query takes the same procedure argument, filter and sort code as the
        // overview, here 150, channel 1 and code 2, and its order text equals row "2" of
        // orderClauses_data. It joins STANICE through qtmm_sifra for the decimals and units. The
        // two blanks before INNER JOIN count in the comparison.
        QCOMPARE(companionStatement(150, f, 2),
                 QStringLiteral("SELECT ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", ZADNJI_PODACI_STANICA.\"KANAL\", "
                                "ZADNJI_PODACI_STANICA.\"FKOTA_NULE\", ZADNJI_PODACI_STANICA.\"IME_STANICE\", "
                                "STANICE.\"br_dec1\", STANICE.\"br_dec2\", STANICE.\"jedinica1\", STANICE.\"jedinica2\", "
                                "STANICE.\"apsolutno\", STANICE.\"protok\", STANICE.\"ls_protok\" FROM "
                                "ZADNJI_PODACI_STANICA(150)  INNER JOIN STANICE ON (ZADNJI_PODACI_STANICA.\"XVD_SIFRA\" "
                                "= STANICE.\"qtmm_sifra\") where ZADNJI_PODACI_STANICA.\"AKTIVNA\" = 'D' and "
                                "ZADNJI_PODACI_STANICA.\"KANAL\" = 1 order by ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", "
                                "ZADNJI_PODACI_STANICA.\"KANAL\""));
        QCOMPARE(stationRecordStatement(4021), QStringLiteral("select * from STANICE where \"qtmm_sifra\" = 4021"));
    }

    void columns()
    {
        const auto admin = overviewColumns(true);
        // The sizes, 13 here and 8 for the ordinary user, are checked apart from the loop below,
        // which compares only the columns both lists have.
        QCOMPARE(admin.size(), 13);
        QCOMPARE(admin.first().title, QStringLiteral("Šifra"));
        QCOMPARE(admin.first().widthChars, 6);
        QCOMPARE(admin.at(3).title, QStringLiteral("T"));
        QCOMPARE(admin.last().field, QStringLiteral("OPIS_ALARMA"));
        QCOMPARE(admin.at(4).title, QStringLiteral("#"));
        QCOMPARE(admin.last().title, QStringLiteral("Opis alarma"));
        const auto user = overviewColumns(false);
        QCOMPARE(user.size(), 8);
        // The same position is headed "T" for the administrator; the narrow table uses short
        // titles, and this one has room for a longer title.
        QCOMPARE(user.at(3).title, QStringLiteral("Tip"));
        QCOMPARE(user.at(3).widthChars, 24);
        QCOMPARE(user.last().field, QStringLiteral("PROTOK"));
        QStringList titles;
        for (const OverviewColumn &c : user)
            titles << c.title;
        // Compares the whole list at once, so a swap of two columns fails here even if both titles
        // are still present.
        QCOMPARE(titles, (QStringList{QStringLiteral("Šifra"), QStringLiteral("Ime stanice"), QStringLiteral("Termin"),
                                      QStringLiteral("Tip"), QStringLiteral("Kanal"), QStringLiteral("Podatak"),
                                      QStringLiteral("Apsolutni"), QStringLiteral("Protok")}));
        // The ordinary user's columns are the administrator's first eight, wider and with long titles.
        for (int i = 0; i < user.size(); ++i) {
            // Running to user.size() keeps the index within the administrator's longer list. Equal
            // fields at equal positions are what makes the first list a prefix of the second.
            QCOMPARE(user.at(i).field, admin.at(i).field);
            QVERIFY(user.at(i).widthChars > admin.at(i).widthChars);
        }
    }

    void cellColours_data()
    {
        // Each row gives the state of one station row, the field of the cell and the two colours
        // expected. Font and background are decided separately: the font depends on the field, the
        // background on the row's type, activity and channel.
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QDateTime>("alarm");
        QTest::addColumn<QString>("voltage");
        QTest::addColumn<QString>("field");
        QTest::addColumn<quint32>("font");
        QTest::addColumn<quint32>("background");
        // now = 5 March 12:00; the late limit is 04:00
        QTest::newRow("plain") << 1 << "S" << "D" << at(5, 11) << QDateTime() << "12.6 V" << "PODATAK" << rgb::Black << rgb::White;
        // Channel 2 alone gives cyan. The rows below show what overrides it: a type beginning with
        // K gives pink, an inactive station yellow.
        QTest::newRow("channel 2 cyan") << 2 << "S" << "D" << at(5, 11) << QDateTime() << "12.6 V" << "PODATAK" << rgb::Black << rgb::LightCyan;
        QTest::newRow("K1 pink") << 1 << "K1" << "D" << at(5, 11) << QDateTime() << "12.6 V" << "IME_STANICE" << rgb::Black << rgb::LightPink;
        // The test for K respects case, so "k" keeps the ordinary white.
        QTest::newRow("lower-case k is not K") << 1 << "k" << "D" << at(5, 11) << QDateTime() << "" << "TIP" << rgb::Black << rgb::White;
        QTest::newRow("K on channel 2 pink") << 2 << "K" << "D" << at(5, 11) << QDateTime() << "" << "TIP" << rgb::Black << rgb::LightPink;
        QTest::newRow("channel 2 inactive yellow") << 2 << "S" << "N" << at(5, 11) << QDateTime() << "" << "KANAL" << rgb::Black << rgb::LightYellow;
        // 03:59 is 8 h 1 min before noon, just past the limit. The next row is exactly 8 h old and
        // stays black, so the comparison is strict.
        QTest::newRow("late termin red") << 1 << "S" << "D" << at(5, 3, 59) << QDateTime() << "" << "TERMIN" << rgb::Red << rgb::White;
        QTest::newRow("exactly 8 h not red") << 1 << "S" << "D" << at(5, 4) << QDateTime() << "" << "TERMIN" << rgb::Black << rgb::White;
        QTest::newRow("late only in TERMIN") << 1 << "S" << "D" << at(4, 1) << QDateTime() << "" << "PODATAK" << rgb::Black << rgb::White;
        // A null time counts as late, so a station that has never reported stands out; a null
        // alarm time, a few rows down, does the opposite and stays black.
        QTest::newRow("never reported red") << 2 << "S" << "D" << QDateTime() << QDateTime() << "" << "TERMIN" << rgb::Red << rgb::LightCyan;
        // 04:00:01 is 7 h 59 min 59 s ago and still recent. At exactly 8 h, in the next row, the
        // alarm turns black, so that moment is neither a late report nor a recent alarm.
        QTest::newRow("recent alarm red") << 1 << "S" << "D" << at(5, 11) << at(5, 4, 0, 1) << "" << "ALARM" << rgb::Red << rgb::White;
        QTest::newRow("old alarm black") << 1 << "S" << "D" << at(5, 11) << at(5, 4) << "" << "ALARM" << rgb::Black << rgb::White;
        QTest::newRow("no alarm black") << 1 << "S" << "D" << at(5, 11) << QDateTime() << "" << "ALARM" << rgb::Black << rgb::White;
        QTest::newRow("weak 12 V battery") << 1 << "S" << "D" << at(5, 11) << QDateTime() << "12.0 V" << "NAPON" << rgb::Red << rgb::White;
        // Either decimal mark is accepted: "11,9 V" is read as 11.9 and falls in the weak range.
        QTest::newRow("comma decimal") << 1 << "S" << "D" << at(5, 11) << QDateTime() << "11,9 V" << "NAPON" << rgb::Red << rgb::White;
        // Without the unit the voltage is read as 0, which is not weak, although 11.0 V would be.
        QTest::newRow("no V is 0") << 1 << "S" << "D" << at(5, 11) << QDateTime() << "11.0" << "NAPON" << rgb::Black << rgb::White;
        QTest::newRow("weak voltage only in NAPON") << 1 << "S" << "D" << at(5, 11) << QDateTime() << "11.0 V" << "TEMPERATURA" << rgb::Black << rgb::White;
        // The two decisions combine: being late turns the font red while being inactive turns the
        // background yellow.
        QTest::newRow("inactive late") << 1 << "S" << "N" << at(1, 0) << QDateTime() << "" << "TERMIN" << rgb::Red << rgb::LightYellow;
    }
    void cellColours()
    {
        QFETCH(int, channel);
        QFETCH(QString, type);
        QFETCH(QString, active);
        QFETCH(QDateTime, time);
        QFETCH(QDateTime, alarm);
        QFETCH(QString, voltage);
        QFETCH(QString, field);
        QFETCH(quint32, font);
        QFETCH(quint32, background);
        // Filled by position in the order of the columns up to the voltage; the field is not part
        // of the row, since the same row is coloured cell by cell.
        const OverviewRowState row{channel, type, active, time, alarm, voltage};
        // The fixed "now" of 5 March, 12:00, gives the 04:00 limit the rows are built around.
        const CellColours c = overviewCellColours(row, field, at(5, 12));
        QCOMPARE(c.font, font);
        QCOMPARE(c.background, background);
    }

    void voltageBands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("volts");
        QTest::addColumn<bool>("weak");
        // The rows fit three separate weak ranges, one per battery size: between 8 and 12.1,
        // between 4.5 and 6.1, and between 3 and 3.6 V. The ends themselves are not weak, which is
        // why 8, 4.5 and 3 are tested exactly.
        QTest::newRow("12.1") << "12.1 V" << 12.1 << false;
        QTest::newRow("12.09") << "12.09 V" << 12.09 << true;
        QTest::newRow("exactly 8") << "8 V" << 8.0 << false;
        QTest::newRow("8.01") << "8.01 V" << 8.01 << true;
        // Between two ranges a value is good again: 7.9 V is above the 6.1 limit of the range
        // below and does not reach the one above 8.
        QTest::newRow("7.9") << "7.9 V" << 7.9 << false;
        QTest::newRow("6.0") << "6.0 V" << 6.0 << true;
        QTest::newRow("6.1") << "6.1 V" << 6.1 << false;
        QTest::newRow("exactly 4.5") << "4.5 V" << 4.5 << false;
        QTest::newRow("4.49") << "4.49 V" << 4.49 << false;
        QTest::newRow("3.59") << "3.59 V" << 3.59 << true;
        QTest::newRow("3.6") << "3.6 V" << 3.6 << false;
        QTest::newRow("exactly 3") << "3 V" << 3.0 << false;
        // Zero lies below every range. That matters because unreadable text also gives 0, so a
        // missing reading is not reported as a weak battery.
        QTest::newRow("zero") << "0 V" << 0.0 << false;
        QTest::newRow("no unit") << "11.5" << 0.0 << false;
        QTest::newRow("garbage") << "abc V" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
    }
    void voltageBands()
    {
        QFETCH(QString, text);
        QFETCH(double, volts);
        QFETCH(bool, weak);
        QCOMPARE(voltageOfText(text), volts);
        // Runs both steps in a row, as text to volts to verdict: "12.09 V" gives 12.09, which is
        // under 12.1 and therefore weak.
        QCOMPARE(isWeakVoltage(voltageOfText(text)), weak);
    }

    void timeTexts()
    {
        // The two texts differ in more than the seconds: this one has blanks after the dots of the
        // date, the alarm text has none.
        QCOMPARE(overviewTimeText(at(5, 7, 8, 9)), QStringLiteral("05. 03. 2024. 07:08"));
        QCOMPARE(overviewAlarmText(at(5, 7, 8, 9)), QStringLiteral("05.03.2024 07:08:09"));
        // A null time gives an empty text, so the cell stays blank.
        QCOMPARE(overviewTimeText(QDateTime()), QString());
        QVERIFY(overviewRightAligned(u"NAPON"));
        QVERIFY(!overviewRightAligned(u"IME_STANICE"));
    }

    void reportInterval_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        // The number holds unit and amount together. In the rows, 0 to 12 are hours as they stand,
        // 101 to 130 are minutes after taking off 100, and from 201 hours after taking off 200, so
        // 205 is 5 h; 315 gives 15 min. Numbers in the gaps give " ?", with its leading blank.
        QTest::newRow("205") << 205 << "5 h";
        QTest::newRow("315") << 315 << "15 min";
        QTest::newRow("215") << 215 << " ?";
        QTest::newRow("0") << 0 << "0 h";
        QTest::newRow("12") << 12 << "12 h";
        QTest::newRow("13") << 13 << " ?";
        QTest::newRow("101") << 101 << "1 min";
        QTest::newRow("130") << 130 << "30 min";
        QTest::newRow("131") << 131 << " ?";
        // Zero is refused here, while the plain 0 above gives "0 h"; the lower bound depends on
        // the range.
        QTest::newRow("200") << 200 << " ?";
        QTest::newRow("201") << 201 << "1 h";
    }
    void reportInterval()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(reportIntervalText(n), text);
    }

    void gprsLabel_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<bool>("online");
        // The reply is a fixed prefix followed by station codes separated by semicolons; the code
        // may stand anywhere in the list.
        QTest::newRow("listed") << ">>AktivneGPRSStanice:101;4021;77" << qint64(4021) << true;
        QTest::newRow("first") << ">>AktivneGPRSStanice:4021" << qint64(4021) << true;
        QTest::newRow("not listed") << ">>AktivneGPRSStanice:101;77" << qint64(4021) << false;
        // Codes are compared whole. A plain text search would find 12 within 123 and show the
        // wrong station as connected.
        QTest::newRow("part of another code") << ">>AktivneGPRSStanice:123" << qint64(12) << false;
        // The code does occur in this text, but without the expected prefix nothing in it counts
        // as a list.
        QTest::newRow("error reply") << "GRESKA 4021" << qint64(4021) << false;
        QTest::newRow("empty") << "" << qint64(1) << false;
    }
    void gprsLabel()
    {
        QFETCH(QString, reply);
        QFETCH(qint64, code);
        QFETCH(bool, online);
        QCOMPARE(gprsLabelText(reply, code), online ? QStringLiteral("Stanica na GPRS vezi") : QString());
    }

    void intervalsHiddenForSeba()
    {
        // The argument 7 hides the intervals and 3 shows them.
        QVERIFY(!showsIntervals(7));
        QVERIFY(showsIntervals(3));
        // Column names are not built alike for both channels: the unit of channel 2 carries a
        // digit, the sensor of channel 1 does not.
        QCOMPARE(channelFields(2).unit, QStringLiteral("jedinica2"));
        QCOMPARE(channelFields(1).sensor, QStringLiteral("senzor"));
    }

    void axisFormats_data()
    {
        QTest::addColumn<SeriesKind>("kind");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("litres");
        QTest::addColumn<QString>("format");
        // For a level the number of decimals selects the pattern: 0 gives whole numbers, 2 gives
        // one fixed decimal and up to two more.
        QTest::newRow("level 0") << SeriesKind::Level << 0 << false << "#0.";
        QTest::newRow("level 2") << SeriesKind::Level << 2 << false << "#0.0##";
        QTest::newRow("absolute") << SeriesKind::Absolute << 2 << false << "#0.00";
        QTest::newRow("voltage") << SeriesKind::Voltage << 0 << false << "#0.0";
        QTest::newRow("temperature") << SeriesKind::Temperature << 0 << false << "#0.0";
        // For discharge the litre flag decides: one decimal in l/s, three in m3/s, where the same
        // flow is a number a thousand times smaller.
        QTest::newRow("discharge l/s") << SeriesKind::Discharge << 0 << true << "#0.0";
        QTest::newRow("discharge m3/s") << SeriesKind::Discharge << 0 << false << "#0.000";
    }
    void axisFormats()
    {
        QFETCH(SeriesKind, kind);
        QFETCH(int, decimals);
        QFETCH(bool, litres);
        QFETCH(QString, format);
        QCOMPARE(smallGraphAxisFormat(kind, decimals, litres), format);
    }

    void patterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // In these patterns a 0 is a digit that is written in any case and a # one that appears
        // only if needed. The value is rounded to the number of places, so 12.6 becomes 13.
        QTest::newRow("#0") << 12.6 << "#0" << "13";
        QTest::newRow("#0. drops the mark") << 12.4 << "#0." << "12";
        QTest::newRow("#0.0##") << 1.5 << "#0.0##" << "1.5";
        QTest::newRow("#0.0## trailing") << 1.0 << "#0.0##" << "1.0";
        // Rounds to the three places of the pattern first, giving 1.235; optional zeros are
        // dropped after that, which is why 1.0 above keeps one decimal.
        QTest::newRow("#0.0## full") << 1.23456 << "#0.0##" << "1.235";
        QTest::newRow("#0.000") << 0.5 << "#0.000" << "0.500";
        QTest::newRow("#0.#") << 3.0 << "#0.#" << "3";
        // 0.004 rounds to 0.00, both optional digits fall away and the decimal mark goes with
        // them.
        QTest::newRow("#0.## small") << 0.004 << "#0.##" << "0";
        QTest::newRow("###0.###") << -2.25 << "###0.###" << "-2.25";
        // A small negative value that rounds to zero must lose its sign, or an axis would show
        // "-0.0".
        QTest::newRow("no negative zero") << -0.0001 << "#0.0" << "0.0";
    }
    void patterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(formatPattern(value, pattern), text);
    }

    void plainNumbers()
    {
        QCOMPARE(plainNumberText(125), QStringLiteral("125"));
        QCOMPARE(plainNumberText(1.25), QStringLiteral("1.25"));
        // Negative zero compares equal to zero but would print with a sign if formatted directly.
        QCOMPARE(plainNumberText(-0.0), QStringLiteral("0"));
        // 1e20 is beyond the range of a 64-bit integer, so the text can't come from a simple cast,
        // and it must not switch to exponent form.
        QCOMPARE(plainNumberText(1e20), QStringLiteral("100000000000000000000"));
    }

    void hintDecimalRule_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        // One rule for every point hint: the main graph's, the small graph's, the graph window's.
        QTest::newRow("12.5") << 12.5 << 1;
        QTest::newRow("12.05") << 12.05 << 2;
        QTest::newRow("12.005") << 12.005 << 3;
        QTest::newRow("12.0004") << 12.0004 << 0;
        QTest::newRow("12") << 12.0 << 0;
        QTest::newRow("negative keeps the sign") << -3.5 << 0;
        QTest::newRow("whole") << 301.0 << 0;
        QTest::newRow("tenths") << 299.6 << 1;
        // In binary, 12.1 - 12 is slightly less than 0.1. A bare comparison with 0.1 would give
        // two decimals, so the rule has to allow for that error.
        QTest::newRow("12.1 is not 12.0999") << 12.1 << 1;
        QTest::newRow("thousandths") << 1.003 << 3;
        QTest::newRow("below") << 1.0004 << 0;
        QTest::newRow("a negative fraction is below 0.1") << -0.5 << 0;
    }
    void hintDecimalRule()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QCOMPARE(hintDecimals(value), decimals);
    }

    void pointHints()
    {
        // One input serves all the cases below and only kind or the litre flag changes. The unit
        // "cm" stays set, yet the kinds other than Level show units of their own.
        SmallGraphHintInput in{QStringLiteral("Sava Zagreb"), SeriesKind::Level, QStringLiteral("cm"), false};
        // Hour and minute are written without leading zeros, so 07:05 reads 7:5, and the lines are
        // parted by a carriage return and line feed.
        QCOMPARE(smallGraphPointHint(in, at(5, 7, 5), 123.0),
                 QStringLiteral("Sava Zagreb\r\n05.03.24 7:5\r\n123 cm"));
        // Seconds are rounded into the minute: 23:59:59 becomes 24:0 while the date stays on the
        // 5th instead of moving to the next day.
        QCOMPARE(smallGraphPointHint(in, at(5, 23, 59, 59), 12.26),
                 QStringLiteral("Sava Zagreb\r\n05.03.24 24:0\r\n12.3 cm"));
        in.kind = SeriesKind::Absolute;
        // The fraction 0.05 asks for two decimals under the rule of hintDecimals.
        QCOMPARE(smallGraphPointHint(in, at(5, 0), 101.05), QStringLiteral("Sava Zagreb\r\n05.03.24 0:0\r\n101.05 m n/m"));
        in.kind = SeriesKind::Voltage;
        QCOMPARE(smallGraphPointHint(in, at(5, 10), 12.6), QStringLiteral("Sava Zagreb\r\n05.03.24 10:0\r\n12.6 V"));
        in.kind = SeriesKind::Temperature;
        QCOMPARE(smallGraphPointHint(in, at(5, 10), 4.0), QStringLiteral("Sava Zagreb\r\n05.03.24 10:0\r\n4 °C"));
        in.kind = SeriesKind::Discharge;
        QCOMPARE(smallGraphPointHint(in, at(5, 10), 1.5), QStringLiteral("Sava Zagreb\r\n05.03.24 10:0\r\n1.5 m3/s"));
        in.litresPerSecond = true;
        // Litres are written with three fixed decimals, unlike m3/s above, where 1.5 stays 1.5.
        QCOMPARE(smallGraphPointHint(in, at(5, 10), 1500.25), QStringLiteral("Sava Zagreb\r\n05.03.24 10:0\r\n1500.250 l/s"));
        // Without a time only the station name is left; the value is dropped too, and no line
        // break follows the name.
        QCOMPARE(smallGraphPointHint(in, QDateTime(), 1.0), QStringLiteral("Sava Zagreb"));
    }

    void smallGraphScaleRules()
    {
        // 96 pixels per inch: 3.7795 pixels per mm; a 378-pixel axis is 10 cm long.
        SmallGraphScaleInput in;
        in.chartHeightPixels = 377.95275590551;
        in.pixelsPerInch = 96;
        // Confirms the length used in the sums below: 377.95 pixels / 96 * 2.54 = 10 cm. The
        // tolerance covers the rounded pixel height.
        QVERIFY(std::fabs(axisLengthCm(0, 100, in.chartHeightPixels, 96) - 10.0) < 1e-9);

        // Scale 100 means 100 units per cm, so 10 cm span 1000 units from the offset 0. The value
        // 120 already lies inside 0 to 1000, and so the window doesn't move, although a step of
        // 100 would fit below it.
        in.scaleText = QStringLiteral("100");
        in.offsetText = QStringLiteral("0");
        in.smallestValue = 120;
        SmallGraphScale s = smallGraphScale(in);
        QVERIFY(s.fixed);
        QCOMPARE(s.minimum, 0.0);
        QVERIFY(std::fabs(s.maximum - 1000.0) < 1e-6);
        QCOMPARE(s.label, QStringLiteral("1:100"));

        // Values above the window move it up by whole steps of N.
        in.smallestValue = 2345;
        s = smallGraphScale(in);
        QVERIFY(s.fixed);
        QCOMPARE(s.minimum, 2300.0);
        QVERIFY(std::fabs(s.maximum - 3300.0) < 1e-6);

        // "Okreni" with scale 4: the axis spans L/4 units from the offset, label "4:1".
        in.smallestValue = 1.2;
        in.scaleText = QStringLiteral("4");
        in.flip = true;
        in.offsetText = QStringLiteral("1");
        s = smallGraphScale(in);
        QVERIFY(s.fixed);
        QCOMPARE(s.minimum, 1.0);
        QVERIFY(std::fabs(s.maximum - 3.5) < 1e-6);
        QCOMPARE(s.label, QStringLiteral("4:1"));

        // Fields that are not integers leave the axis automatic; so does an empty window.
        in.flip = false;
        in.scaleText = QStringLiteral("x");
        QVERIFY(!smallGraphScale(in).fixed);
        // Zero is an integer but gives a window without height, and with the flag set below it
        // would be a divisor. Both cases have to end in the automatic axis.
        in.scaleText = QStringLiteral("0");
        QVERIFY(!smallGraphScale(in).fixed);
        in.scaleText = QStringLiteral("0");
        in.flip = true;
        QVERIFY(!smallGraphScale(in).fixed);
        // No sentinel moves the window: 99999 and above never count as the smallest value.
        in.flip = false;
        in.scaleText = QStringLiteral("10");
        in.offsetText = QStringLiteral("0");
        // With scale 10 the window is 0 to 100, and an ordinary value this large would lift it to
        // 99990. The minimum must stay at the offset.
        in.smallestValue = 99999;
        s = smallGraphScale(in);
        QCOMPARE(s.minimum, 0.0);
    }
};

// Starts without a GUI application, which is enough for functions on text and numbers; a test that
// creates widgets would need QTEST_MAIN. The .moc file has to be included after the class, because
// Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestOverviewRules)
#include "tst_overviewrules.moc"
