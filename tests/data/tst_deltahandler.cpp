/*
 * Checks how pending row changes in a MemTable become SQL text, comparing the generated statements
 * character by character and using no database. Most tests build a small table, change it through
 * setValue, insertRow or deleteRow, then hand it to a TZUVADeltaHandler created with a table name
 * and key column indexes. The handler walks the table's change log in resolve() and collects
 * UPDATE, INSERT and DELETE statements, which statementsOf() returns. Data-driven tests cover the
 * rendering of single values and the column kinds that are left out of the SQL.
 */
#include "core/data/deltahandler.h"

#include <QLocale>
#include <QTest>

using namespace zuva::data;
using Kind = FieldType;

namespace {

// UTC has no daylight-saving gaps, so the clock fields given here are the ones expected in the
// SQL, whatever time zone the machine is in.
QDateTime dt(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// A users-like table: key "kod", text, fixed char, date-time, date, time, real, memo and blob.
MemTable usersTable()
{
    // Column positions matter: the tests address columns by index, so kod is 0, naziv 1, termin 3
    // and slika 8. Adding a column in the middle would shift the indexes used below.
    MemTable t({{QStringLiteral("kod"), Kind::Integer},
                {QStringLiteral("naziv"), Kind::String},
                {QStringLiteral("admin"), Kind::FixedChar},
                {QStringLiteral("termin"), Kind::DateTime},
                {QStringLiteral("datum"), Kind::Date},
                {QStringLiteral("vrijeme"), Kind::Time},
                {QStringLiteral("iznos"), Kind::Float},
                {QStringLiteral("komentar"), Kind::Memo},
                {QStringLiteral("slika"), Kind::Blob}});
    // Row 0 gets kod 7 and row 1 gets kod 8; tests change rows by index but expect the kod in the
    // SQL. Filling through appendRow and the typed setters leaves no pending change, which is why
    // a test that changes one cell expects one UPDATE and no INSERT. Columns 4 to 7 are not
    // filled.
    for (int kod : {7, 8}) {
        const int r = t.appendRow();
        t.setInteger(r, 0, kod);
        t.setText(r, 1, QStringLiteral("korisnik %1").arg(kod));
        t.setText(r, 2, QStringLiteral("N"));
        t.setDateTime(r, 3, dt(2012, 3, 5, 7, 8, 9));
        t.setBytes(r, 8, QByteArray("\x01\x02", 2));
    }
    return t;
}

// Clears first because resolve() appends to the statements already held; the result is then the
// output of this one pass only.
QStringList statementsOf(TZUVADeltaHandler &h, const MemTable &t)
{
    h.clearStatements();
    h.resolve(t);
    return h.statements();
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its _data twin, calling the test
// once per row of that table.
class TstDeltaHandler : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. With this default locale, number formatting through a
    // default-constructed QLocale would give 1,5 where the rows below expect 1.5.
    void initTestCase()
    {
        // Rendering must not follow the user's locale (decimal comma).
        QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
    }

    void render_data()
    {
        // The kind travels as a plain int and render() casts it back to FieldType.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("sql");
        // A typed null: the variant is valid and knows its type but holds no value. The next row
        // covers the other case, a variant with no type at all; both must give NULL.
        QTest::newRow("null integer") << int(Kind::Integer) << QVariant(QMetaType::fromType<qlonglong>()) << "NULL";
        QTest::newRow("invalid") << int(Kind::String) << QVariant() << "NULL";
        QTest::newRow("integer") << int(Kind::Integer) << QVariant(qlonglong(-42)) << "-42";
        // The fractions used for reals, here and in the next row, are exact in binary, so the
        // expected text doesn't depend on rounding.
        QTest::newRow("real uses a point") << int(Kind::Float) << QVariant(1.5) << "1.5";
        QTest::newRow("real exact") << int(Kind::BCD) << QVariant(123456.25) << "123456.25";
        QTest::newRow("text") << int(Kind::String) << QVariant(QStringLiteral("Sava")) << "'Sava'";
        // A quote inside text is doubled, otherwise it would end the SQL literal early.
        QTest::newRow("text quote") << int(Kind::String) << QVariant(QStringLiteral("O'Brien")) << "'O''Brien'";
        // Empty text and null are distinct values and must stay so in the SQL.
        QTest::newRow("empty text is not null") << int(Kind::String) << QVariant(QStringLiteral("")) << "''";
        QTest::newRow("fixed char") << int(Kind::FixedChar) << QVariant(QStringLiteral("D")) << "'D'";
        QTest::newRow("memo like text") << int(Kind::Memo) << QVariant(QStringLiteral("a'b")) << "'a''b'";
        QTest::newRow("guid like text") << int(Kind::Guid) << QVariant(QStringLiteral("{x}")) << "'{x}'";
        // Date and time parts carry no leading zeros: 5 March is 3/5 and 07:08:09 is 7:8:9.
        QTest::newRow("date-time") << int(Kind::DateTime) << QVariant(dt(2012, 3, 5, 7, 8, 9)) << "'2012/3/5 7:8:9'";
        QTest::newRow("timestamp") << int(Kind::SQLTimeStamp) << QVariant(dt(2012, 3, 5, 0, 0, 0)) << "'2012/3/5 0:0:0'";
        QTest::newRow("date") << int(Kind::Date) << QVariant(QDate(2012, 3, 5)) << "'2012/3/5'";
        QTest::newRow("time quoted") << int(Kind::Time) << QVariant(QTime(7, 8, 9)) << "'7:8:9'";
        // SQL Server has no True/False literals; 1/0 suit its bit and Firebird's smallint and boolean.
        QTest::newRow("boolean true") << int(Kind::Boolean) << QVariant(true) << "1";
        QTest::newRow("boolean false") << int(Kind::Boolean) << QVariant(false) << "0";
        // The text False must be read by meaning; a test for non-empty text would give 1.
        QTest::newRow("boolean from the stream's text") << int(Kind::Boolean) << QVariant(QStringLiteral("False")) << "0";
        // The value's own type matters as well as the column's: converting this variant straight
        // to text would give true instead of 1.
        QTest::newRow("bool value in a number column") << int(Kind::SmallInt) << QVariant(true) << "1";
        // Text that is not a number is written as a quoted literal even in a number column, so its
        // semicolon stays inside the literal.
        QTest::newRow("text in a number column stays quoted") << int(Kind::Integer)
                                                               << QVariant(QStringLiteral("1; drop table X")) << "'1; drop table X'";
    }
    void render()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, sql);
        QCOMPARE(TZUVADeltaHandler::renderValue(FieldType(type), value), sql);
    }

    void skippedKinds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("skipped");
        // Binary and large-object kinds are skipped. FmtMemo is among them although plain Memo, in
        // the second list, is written as text.
        for (Kind k : {Kind::Bytes, Kind::VarBytes, Kind::Blob, Kind::Graphic, Kind::FmtMemo, Kind::ParadoxOle,
                       Kind::DBaseOle, Kind::TypedBinary, Kind::HugeBlob, Kind::HugeClob})
            QTest::newRow(qPrintable(fieldTypeName(k))) << int(k) << true;
        for (Kind k : {Kind::Memo, Kind::String, Kind::FixedChar, Kind::WideString, Kind::Guid, Kind::Integer,
                       Kind::DateTime, Kind::Date, Kind::Time, Kind::Boolean, Kind::Float})
            QTest::newRow(qPrintable(fieldTypeName(k))) << int(k) << false;
    }
    void skippedKinds()
    {
        QFETCH(int, type);
        QFETCH(bool, skipped);
        QCOMPARE(TZUVADeltaHandler::isSkipped(FieldType(type)), skipped);
    }

    void keys()
    {
        // The indexes arrive unordered with two out of range; keyColumns() gives 0 to 3 in
        // ascending order, and 300 and -1 are dropped without an error.
        TZUVADeltaHandler h(QStringLiteral("KRIVULJE"), {3, 0, 1, 2, 300, -1});
        QCOMPARE(h.keyColumns(), (QList<int>{0, 1, 2, 3}));
        QVERIFY(h.isKey(2));
        QVERIFY(!h.isKey(4));
        QVERIFY(!h.isKey(300));
    }

    void changeOneColumn()
    {
        MemTable t = usersTable();
        t.setValue(0, 1, QStringLiteral("Novi naziv"));
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        QCOMPARE(statementsOf(h, t),
                 QStringList{QStringLiteral("UPDATE KORISNICI set \"naziv\" = 'Novi naziv' where \"kod\" = 7")});
    }

    // A change counts by comparing the current value with the original, not by whether the cell
    // was written. Row 1 starts as "korisnik 8", so the second write restores it and no UPDATE
    // remains.
    void changeBackGivesNothing()
    {
        MemTable t = usersTable();
        t.setValue(1, 1, QStringLiteral("drugo"));
        t.setValue(1, 1, QStringLiteral("korisnik 8"));
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        QVERIFY(statementsOf(h, t).isEmpty());
    }

    void severalColumnsAndKinds()
    {
        MemTable t = usersTable();
        t.setValue(0, 3, dt(2012, 3, 5, 17, 0, 0));
        t.setValue(0, 4, QDate(2012, 3, 5));
        t.setValue(0, 6, 2.25);
        t.setValue(0, 7, QStringLiteral("memo's text"));
        // The blob is changed too, yet slika is missing from the expected SET list while the other
        // four columns are written.
        t.setValue(0, 8, QByteArray("new blob"));
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        QCOMPARE(statementsOf(h, t),
                 QStringList{QStringLiteral("UPDATE KORISNICI set \"termin\" = '2012/3/5 17:0:0', \"datum\" = '2012/3/5', "
                                            "\"iznos\" = 2.25, \"komentar\" = 'memo''s text' where \"kod\" = 7")});
    }

    // With the skipped column removed the SET list would be empty, so no UPDATE is produced at
    // all.
    void onlyBlobChangedGivesNothing()
    {
        MemTable t = usersTable();
        t.setValue(0, 8, QByteArray("other"));
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        QVERIFY(statementsOf(h, t).isEmpty());
    }

    void settingNull()
    {
        MemTable t = usersTable();
        // In the SET list a null is written out as NULL; a null key in the condition is handled
        // differently, see compositeKeys.
        t.setValue(1, 3, QVariant());
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        QCOMPARE(statementsOf(h, t), QStringList{QStringLiteral("UPDATE KORISNICI set \"termin\" = NULL where \"kod\" = 8")});
    }

    // The stored row still has kod 7 when the UPDATE runs, so the condition needs the old key
    // while SET carries the new one, 70.
    void changedKeyUsesOriginal()
    {
        MemTable t = usersTable();
        t.setValue(0, 0, 70);
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        QCOMPARE(statementsOf(h, t), QStringList{QStringLiteral("UPDATE KORISNICI set \"kod\" = 70 where \"kod\" = 7")});
    }

    void insertRow()
    {
        MemTable t = usersTable();
        t.insertRow({9, QStringLiteral("Ana"), QStringLiteral("D"), dt(2012, 3, 5, 7, 8, 9), QVariant(), QTime(1, 2, 3),
                     QVariant(), QStringLiteral("m"), QByteArray("b")});
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        // Null columns are listed with an explicit NULL, while the blob slika is absent from both
        // the column and the value list. The comparison is exact, including the two spaces before
        // VALUES.
        QCOMPARE(statementsOf(h, t),
                 QStringList{QStringLiteral(
                     "INSERT INTO KORISNICI (\"kod\", \"naziv\", \"admin\", \"termin\", \"datum\", \"vrijeme\", \"iznos\", "
                     "\"komentar\")  VALUES (9, 'Ana', 'D', '2012/3/5 7:8:9', NULL, '1:2:3', NULL, 'm')")});
    }

    // The only column is a blob, so there would be no column left to list.
    void insertOfOnlySkippedColumnsGivesNothing()
    {
        MemTable t({{QStringLiteral("slika"), Kind::Blob}});
        t.insertRow({QByteArray("x")});
        TZUVADeltaHandler h(QStringLiteral("SLIKE"), {0});
        QVERIFY(statementsOf(h, t).isEmpty());
    }

    void deleteRow()
    {
        MemTable t = usersTable();
        t.deleteRow(1);
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        QCOMPARE(statementsOf(h, t), QStringList{QStringLiteral("DELETE FROM KORISNICI where \"kod\" = 8")});
    }

    // The key change to 77 never reached a statement of its own, so the DELETE must look for 7.
    void deleteAfterChangeUsesOriginalKey()
    {
        MemTable t = usersTable();
        t.setValue(0, 0, 77);
        t.deleteRow(0);
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        QCOMPARE(statementsOf(h, t), QStringList{QStringLiteral("DELETE FROM KORISNICI where \"kod\" = 7")});
    }

    // The two changes cancel out: the row never existed outside this table, so neither an INSERT
    // nor a DELETE is wanted.
    void insertedThenDeletedGivesNothing()
    {
        MemTable t = usersTable();
        const int r = t.insertRow({9});
        t.deleteRow(r);
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        QVERIFY(statementsOf(h, t).isEmpty());
    }

    // A rating-curve-like table whose keys include text and a date-time.
    void compositeKeys_data()
    {
        QTest::addColumn<QVariant>("station");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("deleteSql");
        // The part both rows share, starting with a space because the text before it ends in
        // "and".
        const QString tail = QStringLiteral(" \"vrijedi_od\" = '2012/3/5 7:8:9' and \"kanal\" = 1");
        QTest::newRow("all keys") << QVariant(12) << QVariant(QStringLiteral("O'Brien"))
                                  << QStringLiteral("DELETE FROM KRIVULJE where \"stanica\" = 12 and \"naziv\" = 'O''Brien' and")
                + tail;
        // A null key drops out of the condition, since in SQL a comparison with = NULL never
        // matches a row.
        QTest::newRow("null key left out") << QVariant() << QVariant(QStringLiteral("a"))
                                           << QStringLiteral("DELETE FROM KRIVULJE where \"naziv\" = 'a' and") + tail;
    }
    void compositeKeys()
    {
        QFETCH(QVariant, station);
        QFETCH(QVariant, name);
        QFETCH(QString, deleteSql);
        MemTable t({{QStringLiteral("stanica"), Kind::Integer},
                    {QStringLiteral("naziv"), Kind::String},
                    {QStringLiteral("vrijedi_od"), Kind::DateTime},
                    {QStringLiteral("kanal"), Kind::SmallInt},
                    {QStringLiteral("a"), Kind::Float}});
        const int r = t.appendRow();
        t.setVariant(r, 0, station);
        t.setVariant(r, 1, name);
        t.setDateTime(r, 2, dt(2012, 3, 5, 7, 8, 9));
        t.setInteger(r, 3, 1);
        // Column "a" is not a key, so its 0.5 must not appear in the condition.
        t.setReal(r, 4, 0.5);
        t.deleteRow(r);
        TZUVADeltaHandler h(QStringLiteral("KRIVULJE"), {0, 1, 2, 3});
        QCOMPARE(statementsOf(h, t), QStringList{deleteSql});
    }

    // Both keys of both rows are null, which leaves nothing for a condition. A statement without
    // one would hit the whole table, so neither the UPDATE nor the DELETE is written.
    void allKeysNull()
    {
        MemTable t({{QStringLiteral("k1"), Kind::Integer}, {QStringLiteral("k2"), Kind::String}, {QStringLiteral("v"), Kind::Integer}});
        t.appendRow();
        t.appendRow();
        t.setValue(0, 2, 5);   // modify without a condition
        t.deleteRow(1);        // delete without a condition
        TZUVADeltaHandler h(QStringLiteral("T"), {0, 1});
        QVERIFY(statementsOf(h, t).isEmpty());
    }

    // A blob can't be written into a condition even when it holds a value and is named as key, so
    // the DELETE is dropped as in allKeysNull.
    void skippedKeyGivesNoCondition()
    {
        MemTable t({{QStringLiteral("b"), Kind::Blob}, {QStringLiteral("v"), Kind::Integer}});
        const int r = t.appendRow();
        t.setBytes(r, 0, "key");
        t.setInteger(r, 1, 1);
        t.deleteRow(r);
        TZUVADeltaHandler h(QStringLiteral("T"), {0});
        QVERIFY(statementsOf(h, t).isEmpty());
    }

    // Statements follow the order in which rows were first touched: row 8 changed, row 9 inserted,
    // row 7 deleted. Deleting row 0 moves row 8 from index 1 to 0, and its second change only
    // updates the value, giving 'b2' in the first statement.
    void logOrder()
    {
        MemTable t = usersTable();
        t.setValue(1, 1, QStringLiteral("b"));
        t.insertRow({9, QStringLiteral("c")});
        t.deleteRow(0);
        t.setValue(0, 1, QStringLiteral("b2")); // row 8 again: still its first place in the log
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        const QStringList s = statementsOf(h, t);
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0], QStringLiteral("UPDATE KORISNICI set \"naziv\" = 'b2' where \"kod\" = 8"));
        QVERIFY(s[1].startsWith(QStringLiteral("INSERT INTO KORISNICI (\"kod\"")));
        QCOMPARE(s[2], QStringLiteral("DELETE FROM KORISNICI where \"kod\" = 7"));
    }

    void resolveAppendsUntilCleared()
    {
        MemTable t = usersTable();
        t.setValue(0, 1, QStringLiteral("x"));
        TZUVADeltaHandler h(QStringLiteral("KORISNICI"), {0});
        // The return value counts this call's statements, not the collected total: two calls
        // return 1 each while statements() holds 2. Resolving leaves the changes pending;
        // markUnchanged() is what ends them, after which resolve() returns 0.
        QCOMPARE(h.resolve(t), 1);
        QCOMPARE(h.resolve(t), 1);
        QCOMPARE(h.statements().size(), 2);
        h.clearStatements();
        t.markUnchanged();
        QCOMPARE(h.resolve(t), 0);
    }

    // A double quote inside a column name is doubled within the quoted identifier, so a"b becomes
    // "a""b". The table name is written without quotes.
    void quotedColumnName()
    {
        MemTable t({{QStringLiteral("k"), Kind::Integer}, {QStringLiteral("a\"b"), Kind::Integer}});
        const int r = t.appendRow();
        t.setInteger(r, 0, 1);
        t.setValue(r, 1, 2);
        TZUVADeltaHandler h(QStringLiteral("T"), {0});
        QCOMPARE(statementsOf(h, t), QStringList{QStringLiteral("UPDATE T set \"a\"\"b\" = 2 where \"k\" = 1")});
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstDeltaHandler)
#include "tst_deltahandler.moc"
