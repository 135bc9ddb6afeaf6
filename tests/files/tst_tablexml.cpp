/*
 * Checks the XML document that WriteTableXml() makes from a MemTable, and the small functions for
 * table name, type code and real number text. seriesTable() builds the usual input; the result is
 * parsed back with Qt's DOM and read through childText() and childNames(). Raw bytes are compared
 * where the DOM would hide something, such as attribute order, encoding or line ends. The last
 * tests cover saving to disk and two failures, an unwritable path and a closed table, where ok is
 * false and error is filled.
 */
#include "core/data/memtable.h"
#include "core/files/tablexml.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace Qt::StringLiterals;
using data::FieldType;
using data::MemTable;

namespace {

// A parse failure only warns, since QVERIFY in a helper would leave just the helper and not the
// test. The warning carries the parser's message, which the caller's failing comparison would not
// show.
QDomDocument parse(const QByteArray &bytes)
{
    QDomDocument doc;
    QString error;
    int line = 0;
    const bool ok = doc.setContent(bytes, &error, &line);
    if (!ok)
        qWarning("XML does not parse: %s (line %d)", qPrintable(error), line);
    return doc;
}

// A missing child is a null element with empty text, so the lookup fails in the comparison and not
// before it.
QString childText(const QDomElement &e, const QString &name)
{
    return e.firstChildElement(name).text();
}

// Text nodes are skipped and repeats are kept, so one comparison checks the names, order and
// number of the child elements.
QStringList childNames(const QDomElement &e)
{
    QStringList names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}

// termin, pravi_podatak, redovan, protok, with n rows.
MemTable seriesTable(int n)
{
    // Row i gets hour 7 + i, integer 100 + i and real 12.5 + i, so a row out of place shows. Keep
    // n at 17 or below, because QTime has no hour 24. With n = 0 the table has fields but no rows.
    MemTable t({{QStringLiteral("termin"), FieldType::DateTime, 0},
                {QStringLiteral("pravi_podatak"), FieldType::Integer, 0},
                {QStringLiteral("redovan"), FieldType::FixedChar, 1},
                {QStringLiteral("protok"), FieldType::Float, 0}});
    for (int i = 0; i < n; ++i) {
        const int r = t.appendRow();
        t.setDateTime(r, 0, QDateTime(QDate(2012, 3, 5), QTime(7 + i, 8, 9), Qt::UTC));
        t.setInteger(r, 1, 100 + i);
        t.setText(r, 2, QStringLiteral("D"));
        t.setReal(r, 3, 12.5 + i);
    }
    return t;
}

} // namespace

class TstTableXml : public QObject
{
    Q_OBJECT

private slots:
    // FROM counts only in capitals. A lower case from, a missing FROM, a name followed by
    // arguments and an unclosed quote all give the marker _#PROC#_. A plain name ends at a blank
    // or line break, a quoted one at its closing quote; both are put in upper case, and the quotes
    // stay.
    void tableName_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("name");
        QTest::newRow("upper FROM") << QStringLiteral("select \"termin\", \"pravi_podatak\", \"redovan\" FROM PODACI where \"tip\" = 1")
                                    << QStringLiteral("PODACI");
        QTest::newRow("lower from") << QStringLiteral("select \"termin\", \"pravi_podatak\", \"redovan\" from PODACI where \"tip\" = 1")
                                    << QStringLiteral("_#PROC#_");
        QTest::newRow("procedure") << QStringLiteral("select * FROM ZADNJI_PODACI_STANICA(150) order by TERMIN")
                                   << QStringLiteral("_#PROC#_");
        QTest::newRow("quoted with blank") << QStringLiteral("select * FROM \"Moja tabela\" where x = 1")
                                           << QStringLiteral("\"MOJA TABELA\"");
        QTest::newRow("quote not closed") << QStringLiteral("select * FROM \"Moja tabela")
                                          << QStringLiteral("_#PROC#_");
        QTest::newRow("lower case name") << QStringLiteral("select * FROM stanice") << QStringLiteral("STANICE");
        QTest::newRow("ends at CR LF") << QStringLiteral("select * FROM stanice\r\nwhere 1=1")
                                       << QStringLiteral("STANICE");
        QTest::newRow("blanks after FROM") << QStringLiteral("select * FROM    podaci ") << QStringLiteral("PODACI");
        QTest::newRow("no FROM") << QStringLiteral("execute procedure X") << QStringLiteral("_#PROC#_");
    }
    void tableName()
    {
        QFETCH(QString, sql);
        QFETCH(QString, name);
        QCOMPARE(files::tableXmlTableName(sql), name);
    }

    // A type without a code of its own passes through by name, as LargeInt, WideString and Time
    // do. String and FixedChar share one code.
    void typeCodes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::newRow("DateTime") << u"DateTime"_s << u"TIP_DATUM_VRIJEME"_s;
        QTest::newRow("Date") << u"Date"_s << u"TIP_DATUM"_s;
        QTest::newRow("Memo") << u"Memo"_s << u"TIP_KOMENTAR"_s;
        QTest::newRow("String") << u"String"_s << u"TIP_ALFA"_s;
        QTest::newRow("FixedChar") << u"FixedChar"_s << u"TIP_ALFA"_s;
        QTest::newRow("Integer") << u"Integer"_s << u"TIP_CIJELI_DUGI"_s;
        QTest::newRow("SmallInt") << u"SmallInt"_s << u"TIP_CIJELI_KRATKI"_s;
        QTest::newRow("Float") << u"Float"_s << u"TIP_REALAN"_s;
        QTest::newRow("LargeInt") << u"LargeInt"_s << u"LargeInt"_s;
        QTest::newRow("WideString") << u"WideString"_s << u"WideString"_s;
        QTest::newRow("Time") << u"Time"_s << u"Time"_s;
    }
    void typeCodes()
    {
        QFETCH(QString, type);
        QFETCH(QString, code);
        QCOMPARE(files::tableXmlTypeCode(type), code);
    }

    // At most 14 significant digits survive, filled up with zeros to eight decimals:
    // 12345678.123456789 becomes 12345678.123457 and is written as 12345678.12345700. The exponent
    // form has the same 14 digits. Zero has no sign, even from -0.0.
    void realText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("12.5") << 12.5 << u"12.50000000"_s;
        QTest::newRow("0") << 0.0 << u"0.00000000"_s;
        QTest::newRow("-0") << -0.0 << u"0.00000000"_s;
        QTest::newRow("negative") << -3.25 << u"-3.25000000"_s;
        QTest::newRow("eight decimals rounded") << 0.123456789 << u"0.12345679"_s;
        QTest::newRow("14 significant") << 12345678.123456789 << u"12345678.12345700"_s;
        QTest::newRow("13 digits") << 1234567890123.4 << u"1234567890123.40000000"_s;
        QTest::newRow("scientific") << 123456789012345678.0 << u"1.2345678901235E+17"_s;
        // Rounding at eight decimals turns a tiny value into zero; it does not switch to an
        // exponent as a huge one does.
        QTest::newRow("tiny") << 1e-12 << u"0.00000000"_s;
    }
    void realText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(files::tableXmlRealText(value), text);
    }

    // The whole document, element by element, for a small result.
    void documentStructure()
    {
        const MemTable t = seriesTable(3);
        const QString sql = QStringLiteral("select \"termin\", \"pravi_podatak\", \"redovan\", \"protok\" FROM PODACI where \"tip\" = 1");
        // The limit lies far above the three rows, so it shows only in MaksBrZapisa.
        const files::TableXmlResult r = files::WriteTableXml(t, sql, QStringLiteral("/data/ZUVA.FDB"), 100000, 10000);
        QVERIFY(r.ok);
        QCOMPARE(r.rowsWritten, 3);
        QVERIFY(r.document.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

        const QDomDocument doc = parse(r.document);
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("root"));
        QCOMPARE(root.attribute(QStringLiteral("Br_zapisa")), QStringLiteral("3"));
        QCOMPARE(childNames(root), (QStringList{u"SQL"_s, u"Polja"_s, u"Zapis"_s, u"Zapis"_s, u"Zapis"_s}));

        const QDomElement s = root.firstChildElement(QStringLiteral("SQL"));
        QCOMPARE(childNames(s), (QStringList{u"Tekst"_s, u"Baza"_s, u"Tabela"_s, u"UkupanBrZapisa"_s, u"MaksBrZapisa"_s,
                                             u"PoslanoZapisa"_s, u"VrijemeObrade"_s}));
        QCOMPARE(childText(s, u"Tekst"_s), sql);
        QCOMPARE(childText(s, u"Baza"_s), QStringLiteral("/data/ZUVA.FDB"));
        QCOMPARE(childText(s, u"Tabela"_s), QStringLiteral("PODACI"));
        QCOMPARE(childText(s, u"UkupanBrZapisa"_s), QStringLiteral("3"));
        QCOMPARE(childText(s, u"MaksBrZapisa"_s), QStringLiteral("100000"));
        QCOMPARE(childText(s, u"PoslanoZapisa"_s), QStringLiteral("3"));
        bool ok = false;
        // toInt() runs first and sets ok, so text that is no number fails here although toInt()
        // returns 0 for it. The time differs between runs, hence only a lower bound.
        QVERIFY(childText(s, u"VrijemeObrade"_s).toInt(&ok) >= 0 && ok);

        const QDomElement p = root.firstChildElement(QStringLiteral("Polja"));
        QCOMPARE(p.attribute(QStringLiteral("BrPolja")), QStringLiteral("4"));
        QCOMPARE(childNames(p), (QStringList{u"termin"_s, u"pravi_podatak"_s, u"redovan"_s, u"protok"_s}));
        // For text, the size is the field length plus one: a FixedChar of 1 gives 2, and the
        // String of 30 in valueTexts() gives 31. Size and SQLSize carry the same number.
        const struct { const char *name, *size, *type, *code; } expected[] = {
            {"termin", "8", "DateTime", "TIP_DATUM_VRIJEME"},
            {"pravi_podatak", "4", "Integer", "TIP_CIJELI_DUGI"},
            {"redovan", "2", "FixedChar", "TIP_ALFA"},
            {"protok", "8", "Float", "TIP_REALAN"}};
        int idx = 0;
        // Elements are found by name while idx counts in table order from 0, so swapped fields
        // show up as a wrong Idx.
        for (const auto &e : expected) {
            const QDomElement f = p.firstChildElement(QLatin1String(e.name));
            QCOMPARE(f.attribute(u"Idx"_s), QString::number(idx++));
            QCOMPARE(f.attribute(u"Size"_s), QLatin1String(e.size));
            QCOMPARE(f.attribute(u"SQLtip"_s), QLatin1String(e.type));
            QCOMPARE(f.attribute(u"SQLSize"_s), QLatin1String(e.size));
            QCOMPARE(f.attribute(u"Tip"_s), QLatin1String(e.code));
            // Exactly five, so an added attribute fails too. The DOM map keeps no order, which is
            // why the raw text is searched after the loop.
            const QDomNamedNodeMap attrs = f.attributes();
            QCOMPARE(attrs.count(), 5);
        }
        // Attribute order is part of the document as written.
        QVERIFY(r.document.contains("<termin Idx=\"0\" Size=\"8\" SQLtip=\"DateTime\" SQLSize=\"8\" Tip=\"TIP_DATUM_VRIJEME\"/>"));

        QDomElement z = root.firstChildElement(QStringLiteral("Zapis"));
        QCOMPARE(z.attribute(u"Rbr"_s), QStringLiteral("1"));
        QCOMPARE(childNames(z), (QStringList{u"P0"_s, u"P1"_s, u"P2"_s, u"P3"_s}));
        // The month comes first, so 5 March is 03/05. Values are named by column position from P0,
        // while Rbr counts rows from 1.
        QCOMPARE(childText(z, u"P0"_s), QStringLiteral("03/05/2012 07:08:09"));
        QCOMPARE(childText(z, u"P1"_s), QStringLiteral("100"));
        QCOMPARE(childText(z, u"P2"_s), QStringLiteral("D"));
        QCOMPARE(childText(z, u"P3"_s), QStringLiteral("12.50000000"));
        z = z.nextSiblingElement();
        QCOMPARE(z.attribute(u"Rbr"_s), QStringLiteral("2"));
        QCOMPARE(childText(z, u"P0"_s), QStringLiteral("03/05/2012 08:08:09"));
        QCOMPARE(childText(z, u"P3"_s), QStringLiteral("13.50000000"));
    }

    // A limit of 0 or below means no limit, and a table without rows is a valid result with a
    // count of 0.
    void rowLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("written");
        QTest::newRow("2 of 5") << 2 << 5 << 2;
        QTest::newRow("no limit") << 0 << 5 << 5;
        QTest::newRow("negative") << -1 << 5 << 5;
        QTest::newRow("limit above rows") << 10 << 5 << 5;
        QTest::newRow("empty result") << 10 << 0 << 0;
    }
    void rowLimit()
    {
        QFETCH(int, limit);
        QFETCH(int, rows);
        QFETCH(int, written);
        const MemTable t = seriesTable(rows);
        const files::TableXmlResult r = files::WriteTableXml(t, QStringLiteral("select * FROM PODACI"), QString(), limit, 10000);
        QVERIFY(r.ok);
        const QDomElement root = parse(r.document).documentElement();
        const QString w = QString::number(written);
        QCOMPARE(root.attribute(u"Br_zapisa"_s), w);
        QCOMPARE(root.elementsByTagName(u"Zapis"_s).count(), written);
        const QDomElement s = root.firstChildElement(u"SQL"_s);
        // UkupanBrZapisa follows the rows written, not the rows in the table: with limit 2 and 5
        // rows it is 2. MaksBrZapisa repeats the limit as passed, even -1.
        QCOMPARE(childText(s, u"UkupanBrZapisa"_s), w);
        QCOMPARE(childText(s, u"PoslanoZapisa"_s), w);
        QCOMPARE(childText(s, u"MaksBrZapisa"_s), QString::number(limit));
    }

    void valueTexts()
    {
        // Field names become element names, so characters that XML forbids there must go. Quotes
        // around a whole name are dropped, and other such characters turn into underscores:
        // Min("x") becomes Min__x__.
        MemTable t({{QStringLiteral("\"ime\""), FieldType::String, 30},
                    {QStringLiteral("dan"), FieldType::Date, 0},
                    {QStringLiteral("veliki"), FieldType::LargeInt, 0},
                    {QStringLiteral("sirok"), FieldType::WideString, 10},
                    {QStringLiteral("opis"), FieldType::Memo, 0},
                    {QStringLiteral("mali"), FieldType::SmallInt, 0},
                    {QStringLiteral("da"), FieldType::Boolean, 0},
                    {QStringLiteral("Min(\"x\")"), FieldType::Integer, 0}});
        int r = t.appendRow();
        t.setText(r, 0, QStringLiteral("  Sava <Zagreb> & \"Ž\"\u0000  "));
        t.setDateTime(r, 1, QDateTime(QDate(2012, 3, 5), QTime(0, 0), Qt::UTC));
        t.setInteger(r, 2, 123);
        t.setText(r, 3, QStringLiteral("x"));
        t.setText(r, 4, QStringLiteral("  a\r\nb\u0001 "));
        t.setInteger(r, 5, -7);
        t.setBoolean(r, 6, true);
        t.setInteger(r, 7, 5);
        r = t.appendRow(); // all null

        const files::TableXmlResult x = files::WriteTableXml(t, QStringLiteral("select * FROM X"), QString(), 0, 0);
        QVERIFY(x.ok);
        QVERIFY(!x.document.contains('\0'));
        const QDomElement root = parse(x.document).documentElement();
        const QDomElement p = root.firstChildElement(u"Polja"_s);
        QCOMPARE(childNames(p), (QStringList{u"ime"_s, u"dan"_s, u"veliki"_s, u"sirok"_s, u"opis"_s, u"mali"_s, u"da"_s, u"Min__x__"_s}));
        QCOMPARE(p.firstChildElement(u"ime"_s).attribute(u"Size"_s), QStringLiteral("31"));
        QCOMPARE(p.firstChildElement(u"veliki"_s).attribute(u"Tip"_s), QStringLiteral("LargeInt"));
        QCOMPARE(p.firstChildElement(u"sirok"_s).attribute(u"Tip"_s), QStringLiteral("WideString"));

        QDomElement z = root.firstChildElement(u"Zapis"_s);
        QCOMPARE(childText(z, u"P0"_s), QStringLiteral("Sava <Zagreb> & \"Ž\""));
        QCOMPARE(childText(z, u"P1"_s), QStringLiteral("03/05/2012"));
        // LargeInt and WideString were given values above, yet they are written as null, and so is
        // Boolean in P6. The Tip attribute still names their type.
        QCOMPARE(childText(z, u"P2"_s), QStringLiteral("null"));
        QCOMPARE(childText(z, u"P3"_s), QStringLiteral("null"));
        QCOMPARE(childText(z, u"P4"_s), QStringLiteral("  a\r\nb "));
        QCOMPARE(childText(z, u"P5"_s), QStringLiteral("-7"));
        QCOMPARE(childText(z, u"P6"_s), QStringLiteral("null"));
        QCOMPARE(childText(z, u"P7"_s), QStringLiteral("5"));
        z = z.nextSiblingElement(u"Zapis"_s);
        // A field without a value gives an element with the text null, not an empty or missing
        // one, so the column positions hold in each row.
        for (int c = 0; c < 8; ++c)
            QCOMPARE(childText(z, QStringLiteral("P%1").arg(c)), QStringLiteral("null"));
        // Croatian letters travel as UTF-8.
        QVERIFY(x.document.contains("\xC5\xBD"));
    }

    // Quotes, < and & as well as the CR LF must survive both escaping and parsing. No rows are
    // needed, because the query is written for an empty result too.
    void sqlTextKeptExactly()
    {
        const MemTable t = seriesTable(0);
        const QString sql = QStringLiteral("select \"termin\" FROM PODACI where \"x\" < 'a&b'\r\n order by \"termin\"");
        const files::TableXmlResult r = files::WriteTableXml(t, sql, QStringLiteral("db"), 0, 0);
        QVERIFY(r.ok);
        QCOMPARE(childText(parse(r.document).documentElement().firstChildElement(u"SQL"_s), u"Tekst"_s), sql);
    }

    void saveToFile()
    {
        QTemporaryDir dir;
        const MemTable t = seriesTable(2);
        const QString base = dir.filePath(QStringLiteral("izvoz"));
        // The path is given without an extension; .xml is added when saving.
        const files::TableXmlResult r = files::WriteTableXml(t, QStringLiteral("select * FROM PODACI"), QString(), 0, 0, true, base);
        QVERIFY(r.ok);
        QFile f(base + QLatin1String(".xml"));
        // Opened without QIODevice::Text, which would turn CR LF into LF on reading and hide the
        // difference checked below.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        QByteArray expected = r.document;
        // The returned document has LF line ends and the saved file CR LF; apart from that the
        // bytes are the same.
        expected.replace("\n", "\r\n");
        QCOMPARE(saved, expected);
    }

    // A failed save fails the whole call: the document comes back empty although the table itself
    // could be written.
    void saveToUnwritableFolderGivesError()
    {
        const MemTable t = seriesTable(1);
        const files::TableXmlResult r = files::WriteTableXml(t, QStringLiteral("select * FROM PODACI"), QString(), 0, 0, true,
                                                             QStringLiteral("/nonexistent-folder/x/izvoz"));
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(r.document.isEmpty());
    }

    void closedTableGivesError()
    {
        // A default MemTable was given no fields and counts as closed, which is an error. An open
        // table with no rows is not, as rowLimit() shows.
        const MemTable t;
        const files::TableXmlResult r = files::WriteTableXml(t, QStringLiteral("select * FROM PODACI"), QString(), 0, 0);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstTableXml)
#include "tst_tablexml.moc"
