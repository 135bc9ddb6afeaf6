// The administration rules without a database: group member lists, the station notification flags
// and e-mail type, thresholds, the new station's code and the statements that carry typed text.
#include "core/presentation/memberlist.h"
#include "core/admin/notification.h"
#include "core/admin/stationadmin.h"
#include "core/admin/stationgroups.h"
#include "core/admin/stationlists.h"

#include <QTest>

using namespace zuva::admin;
using namespace Qt::Literals::StringLiterals;

// Table-driven checks of functions that need only their arguments. A slot ending in _data fills
// the rows, and the slot of the same name fetches them with QFETCH, which finds a column by the
// variable's name, so the two spellings must agree. Statements are compared as text and are not
// run.
class TestAdminRules : public QObject
{
    Q_OBJECT

private slots:
    void memberListAdd_data();
    void memberListAdd();
    void memberListRemove_data();
    void memberListRemove();
    void damagedListsNeverReachSql_data();
    void damagedListsNeverReachSql();
    void flagBoxesRoundTrip();
    void emailType_data();
    void emailType();
    void thresholds_data();
    void thresholds();
    void newStationCode_data();
    void newStationCode();
    void textsAreQuoted();
    void stationListStatements();
};

// New codes go to the end without sorting, so "205" and 20 give "205,20". A code already in the
// list leaves the text unchanged, and the first code of an empty list gets no comma before it.
void TestAdminRules::memberListAdd_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("result");
    QTest::newRow("5 is not an element although 205 ends in 5") << u"101,205"_s << qint64(5) << u"101,205,5"_s;
    QTest::newRow("already an element") << u"101,205"_s << qint64(205) << u"101,205"_s;
    QTest::newRow("empty list") << QString() << qint64(330) << u"330"_s;
    QTest::newRow("20 is not 205's prefix") << u"205"_s << qint64(20) << u"205,20"_s;
    QTest::newRow("code 0") << u"7"_s << qint64(0) << u"7,0"_s;
}

// The expected text is wrapped in std::optional because "no value" means a refused list, which
// must not pass for an empty one.
void TestAdminRules::memberListAdd()
{
    QFETCH(QString, list);
    QFETCH(qint64, code);
    QFETCH(QString, result);
    QCOMPARE(zuva::presentation::memberListWith(list, code), std::optional<QString>(result));
}

// One comma goes with the removed element: the one before it for the last element, otherwise one
// beside it. Removing a code that is not in the list is no error, and removing the only member
// gives an empty list, not a refusal.
void TestAdminRules::memberListRemove_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("result");
    QTest::newRow("middle element") << u"101,205,5"_s << qint64(205) << u"101,5"_s;
    QTest::newRow("first element") << u"101,205,5"_s << qint64(101) << u"205,5"_s;
    QTest::newRow("last element with the comma before it") << u"101,205,5"_s << qint64(5) << u"101,205"_s;
    QTest::newRow("the only member") << u"101"_s << qint64(101) << QString();
    QTest::newRow("5 does not remove 205") << u"101,205"_s << qint64(5) << u"101,205"_s;
    QTest::newRow("two-character list") << u"12"_s << qint64(12) << QString();
    QTest::newRow("not a member of an empty list") << QString() << qint64(1) << QString();
}

void TestAdminRules::memberListRemove()
{
    QFETCH(QString, list);
    QFETCH(qint64, code);
    QFETCH(QString, result);
    QCOMPARE(zuva::presentation::memberListWithout(list, code), std::optional<QString>(result));
}

// The rows break the format in different ways: it allows plain digits, single commas between
// elements and values up to 999999. An entirely empty text is a valid list, as memberListAdd
// shows, but a single blank is not.
void TestAdminRules::damagedListsNeverReachSql_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("empty element") << u"101,,205"_s;
    QTest::newRow("trailing comma") << u"101,205,"_s;
    QTest::newRow("leading comma") << u",101"_s;
    QTest::newRow("blank") << u"101, 205"_s;
    QTest::newRow("sign") << u"-1"_s;
    QTest::newRow("letters") << u"12a"_s;
    QTest::newRow("statement") << u"1) or (1=1"_s;
    QTest::newRow("above 999999") << u"1000000"_s;
    QTest::newRow("only a comma") << u","_s;
    QTest::newRow("a blank alone") << u" "_s;
}

// Parsing, adding and removing must refuse the same texts. Several rows contain 101, so a removal
// that only cut that element out would turn a damaged list into one that looks sound, and this
// check would fail.
void TestAdminRules::damagedListsNeverReachSql()
{
    QFETCH(QString, list);
    QVERIFY(!zuva::presentation::parseMemberList(list));
    QVERIFY(!zuva::presentation::memberListWith(list, 7));
    QVERIFY(!zuva::presentation::memberListWithout(list, 101));
    QVERIFY(zuva::presentation::memberListError(u"Sava"_s).contains(u"\"Sava\""_s));
}

void TestAdminRules::flagBoxesRoundTrip()
{
    // Each box alone is its bit; every byte survives boxes -> word -> boxes.
    const QStringList captions = notifyFlagCaptions();
    QCOMPARE(captions.size(), 8);
    // The order of the captions matters because the position of a box decides its bit: the voltage
    // caption at index 3 belongs to 1 << 3 = 8.
    QCOMPARE(captions.first(), u"Redovna dojava"_s);
    QCOMPARE(captions.at(3), u"Dojava za napon niži od"_s);
    QCOMPARE(captions.last(), u"Stanica uključena u zajedničku dojavu"_s);
    for (int i = 0; i < kNotifyFlagCount; ++i) {
        // The empty braces set all eight boxes to false, so exactly one is ticked in each round.
        FlagBoxes one{};
        one[size_t(i)] = true;
        QCOMPARE(dojavaOf(one), 1 << i);
    }
    for (int word = 0; word < 256; ++word)
        QCOMPARE(dojavaOf(flagBoxesOf(word)), word);
    // A NULL column reads as no flags at all.
    QCOMPARE(dojavaOf(flagBoxesOf(QVariant())), 0);
    QCOMPARE(dojavaOf(FlagBoxes{}), 0); // all unticked stores 0
    // A click stores the word and the e-mail type chosen (0 when none is).
    const ColumnValues values = flagValues(flagBoxesOf(1 | 32 | 128), -1);
    // 1 + 32 + 128 = 161. The order of the pairs is part of the check: the flag word first, then
    // the e-mail type.
    QCOMPARE(values.at(0), qMakePair(u"dojava"_s, QVariant(161)));
    QCOMPARE(values.at(1), qMakePair(u"email_tip"_s, QVariant(0)));
}

// Types 0 to 2 are valid, one for each caption. Showing nothing (-1) is stored as 0, which is
// itself a type, so a NULL that is saved once comes back with the first type selected.
void TestAdminRules::emailType_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("storedAgain");
    QTest::newRow("null") << QVariant() << -1 << 0;
    QTest::newRow("0") << QVariant(0) << 0 << 0;
    QTest::newRow("2") << QVariant(2) << 2 << 2;
    QTest::newRow("5 shows nothing") << QVariant(5) << -1 << 0;
    QTest::newRow("negative") << QVariant(-1) << -1 << 0;
}

void TestAdminRules::emailType()
{
    QFETCH(QVariant, stored);
    QFETCH(int, shown);
    QFETCH(int, storedAgain);
    QCOMPARE(emailTypeShown(stored), shown);
    // Follows a value through one load and one save: 5 is shown as -1 and stored as 0, while 2
    // stays 2.
    QCOMPARE(emailTypeStored(emailTypeShown(stored)), storedAgain);
    QCOMPARE(emailTypeCaptions(),
        QStringList({ u"SV datoteka (4 znaka)"_s, u"SV datoteka (7 znakova)"_s, u"Stupčano (CSV)"_s }));
    QCOMPARE(collectiveKindCaptions(), QStringList({ u"bez dojave"_s, u"SMS"_s, u"E-mail"_s, u"SMS i E-mail"_s }));
    // There are four captions with the indexes 0 to 3, so 4 is the first value without one.
    QCOMPARE(collectiveKindShown(4), -1);
}

// An empty field is accepted and gives a null value, which clears the threshold, whereas a text
// that is no number gives no value at all. The display rounds to one decimal while the parsed
// value keeps its digits: "7,25" is parsed as 7.25 and shown as "7.3".
void TestAdminRules::thresholds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << u"20"_s << true << QVariant(20.0) << u"20"_s;
    QTest::newRow("decimal") << u"12.5"_s << true << QVariant(12.5) << u"12.5"_s;
    QTest::newRow("comma") << u"7,25"_s << true << QVariant(7.25) << u"7.3"_s;
    QTest::newRow("empty clears") << u"  "_s << true << QVariant() << QString();
    QTest::newRow("text") << u"dvadeset"_s << false << QVariant() << QString();
}

void TestAdminRules::thresholds()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QString error;
    const std::optional<QVariant> parsed = parseThreshold(typed, &error);
    QCOMPARE(parsed.has_value(), ok);
    // The error text has to be empty exactly when a value came back, so a caller may test either
    // of them.
    QCOMPARE(error.isEmpty(), ok);
    if (ok) {
        QCOMPARE(*parsed, value);
        QCOMPARE(thresholdText(*parsed), shown);
    }
    // With the second argument true a whole number keeps its decimal: 6.0 is shown as "6.0", while
    // the 20 in the table above is shown as "20".
    QCOMPARE(thresholdText(QVariant(6.0), true), u"6.0"_s);
    QCOMPARE(thresholdText(QVariant(11.8), true), u"11.8"_s);
    QCOMPARE(parseNotificationHour(u"22"_s, &error), std::optional<QVariant>(QVariant(22)));
    QVERIFY(!parseNotificationHour(u"123"_s, &error));
    QVERIFY(!parseNotificationHour(u"-1"_s, &error));
    // As with thresholds, an empty hour is an accepted null and not a refusal.
    QCOMPARE(parseNotificationHour(QString(), &error), std::optional<QVariant>(QVariant()));
}

// The expected code -1 means that no code came back. Zero could not serve for that, because 0 is a
// valid station code. A number outside the range, negative ones included, gets the range message;
// an empty text or one that is no number gets the other.
void TestAdminRules::newStationCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");
    QTest::newRow("1000000") << u"1000000"_s << -1 << u"ŠIFRA MORA BITI <= 999999"_s;
    QTest::newRow("negative") << u"-3"_s << -1 << u"ŠIFRA MORA BITI <= 999999"_s;
    QTest::newRow("12a") << u"12a"_s << -1 << u"NEISPRAVNA ŠIFRA STANICE"_s;
    QTest::newRow("empty") << QString() << -1 << u"NEISPRAVNA ŠIFRA STANICE"_s;
    QTest::newRow("999999") << u"999999"_s << 999999 << QString();
    QTest::newRow("0") << u"0"_s << 0 << QString();
}

void TestAdminRules::newStationCode()
{
    QFETCH(QString, typed);
    QFETCH(int, code);
    QFETCH(QString, error);
    const NewStationCode c = checkNewStationCode(typed);
    QCOMPARE(c.code.value_or(-1), code);
    QCOMPARE(c.error, error);
}

// The statements carry typed names inside SQL literals, where an apostrophe must be doubled or it
// would end the literal early.
void TestAdminRules::textsAreQuoted()
{
    const QString river = u"Kupa - Brod n/K 'Gornji'"_s;
    QCOMPARE(addGroupStatement(2, u"Rijeka 'Una'"_s),
        u"INSERT INTO GRUPE_STANICA (\"grupa\", \"korisnik\", \"naziv\") VALUES (0, 2, 'Rijeka ''Una''')"_s);
    QCOMPARE(renameGroupStatement(7, u"D'Ora"_s), u"UPDATE GRUPE_STANICA set \"naziv\" = 'D''Ora' where \"grupa\" = 7"_s);
    // The name is cut to sixteen characters before it is quoted. Here the cut falls after the
    // blank in front of 'Gornji', so no apostrophe is left to double. Quoting first could cut a
    // doubled apostrophe in half.
    QCOMPARE(newStationCountStatement(42, river),
        u"select count(*) from STANICE where (\"qtmm_sifra\" = 42) or (\"ime\" = 'Kupa - Brod n/K ')"_s);
    QVERIFY(newStationCountStatement(1, u"D'Ora"_s).endsWith(u"(\"ime\" = 'D''Ora')"_s));
    const QString insert = newStationInsertStatement(42, river, 1, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    QVERIFY2(insert.contains(u"'Kupa - Brod n/K ''Gornji'''"_s), qPrintable(insert));
    // The same moment appears in two forms: without leading zeros as the SQL time value and with
    // them in the description people read.
    QVERIFY2(insert.contains(u"'2024/3/5 7:8:9', 1, 0, 1, '*** Stanica ručno dodana 05.03.2024 07:08:09 ***')"_s),
        qPrintable(insert));

    // Both sensors differ in text, unit and decimals, so a row that took its values from the wrong
    // channel would be noticed.
    AvailableStation s;
    s.code = 3301;
    s.channels = 2;
    s.active = u"D"_s;
    s.sensor1 = u"Razina 'A'"_s;
    s.unit1 = u"cm"_s;
    s.dec1 = 0;
    s.sensor2 = u"Temperatura"_s;
    s.unit2 = u"°C"_s;
    s.dec2 = 1;
    const QStringList rows = giveStationStatements(2, s);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0),
        u"INSERT INTO PRAVA (\"korisnik\", \"stanica\", \"kanal\", \"aktivna\", \"prikaz\", \"senzor\", \"jedinica\", "
        "\"br_dec\", \"graf\") VALUES (2, 3301, 1, 'D', 'N', 'Razina ''A''', 'cm', 0, -1)"_s);
    QVERIFY(rows.at(1).endsWith(u"VALUES (2, 3301, 2, 'D', 'N', 'Temperatura', '°C', 1, -1)"_s));
    s.channels = 1;
    // The channel count alone decides how many rows there are: sensor2 is still filled in, yet
    // only one statement comes back.
    QCOMPARE(giveStationStatements(2, s).size(), 1);
    QCOMPARE(deleteStationQuestion(3301, u"Kupa - Brod"_s), u"Obrisati stanicu 3301, \"Kupa - Brod\" ?"_s);
    QCOMPARE(deleteGroupQuestion(u"Sava"_s), u"Obrisati grupu stanica \"Sava\" ?"_s);
}

void TestAdminRules::stationListStatements()
{
    // Without any codes to leave out the where clause disappears and all stations are offered.
    QCOMPARE(availableStationsStatement({}),
        u"select \"qtmm_sifra\", \"puno_ime\", \"br_kanala\", \"aktivna\",\"opis_senzora1\",\"opis_senzora2\", "
        "\"jedinica1\", \"jedinica2\", \"br_dec1\", \"br_dec2\", \"z_termin\" from stanice order by \"qtmm_sifra\""_s);
    QVERIFY(availableStationsStatement({ 1, 2 }).endsWith(u"where not (\"qtmm_sifra\" in (1,2)) order by \"qtmm_sifra\""_s));
    // An empty group must list nothing. A comparison with NULL is never true in SQL, so the query
    // stays valid and returns no rows, where an empty "in ()" would be a syntax error.
    QCOMPARE(groupMembersStatement({}),
        u"select \"qtmm_sifra\", \"puno_ime\" from stanice where \"qtmm_sifra\" = NULL order by \"qtmm_sifra\""_s);
    QCOMPARE(groupAvailableStatement({ 1, 2, 3 }, { 2 }),
        u"select \"qtmm_sifra\", \"puno_ime\" from stanice where (\"qtmm_sifra\" in (1,2,3)) and (not (\"qtmm_sifra\" in "
        "(2))) order by \"qtmm_sifra\""_s);
    // Without members the "not in" part is dropped, for the same reason.
    QVERIFY(groupAvailableStatement({ 1 }, {}).contains(u"\"qtmm_sifra\" in (1) order"_s));
    // A user without stations has nothing available (no empty in-clause).
    QVERIFY(groupAvailableStatement({}, { 2 }).contains(u"= NULL"_s));
    // No channel in the condition, so the channels of a station are taken away together.
    QCOMPARE(takeStationStatement(2, 3301), u"DELETE FROM PRAVA where (\"korisnik\" = 2) and (\"stanica\" = 3301)"_s);
    QCOMPARE(storeMembersStatement(4, u"101,5"_s), u"UPDATE GRUPE_STANICA set \"stanice\" = '101,5' where \"grupa\" = 4"_s);
}

QTEST_MAIN(TestAdminRules)
#include "tst_admin_rules.moc"
