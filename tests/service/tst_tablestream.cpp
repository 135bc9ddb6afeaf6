/*
 * Checks that a table written as quoted, comma-separated text loads into a MemTable with the right
 * types, nulls and values, and that writeTableStream produces text which loads back the same. A
 * text runs from the version marker through the column definitions to a header line and the rows,
 * and the tests build it with stream(), adding by hand the endings it cannot express. Many tests
 * then pass the same bytes to compareWithPieces, which holds reading in pieces to the result of
 * reading whole. Faulty texts must give a telling error and leave the target table as it was.
 */
#include "core/service/tablestream.h"
#include "core/service/wiretext.h"
#include "tests/support/tablestreampieces.h"

#include <QtTest>

#include <cstring>
#include <iterator>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using zuva::data::FieldType;
using zuva::data::MemTable;
using namespace zuva::service;

namespace {

// Builds a stream from lines joined with CR LF (the fixtures stay readable).
QByteArray stream(std::initializer_list<const char *> lines)
{
    QByteArray out;
    // Each line gets a CR LF, the last one too. A test about other line ends or a cut-off text has
    // to append that part itself.
    for (const char *l : lines) {
        out.append(l);
        out.append("\r\n");
    }
    return out;
}

// A definition line between the two TABLEDEF markers is one quoted value, so quotes inside it are
// doubled: "a=Integer,0,""a"","""",10,Data,""""" stands for a=Integer,0,"a","",10,Data,"".
const char *const kVersion = R"("@@FILE VERSION@@","251")";
const char *const kDefStart = R"("@@TABLEDEF START@@")";
const char *const kDefEnd = R"("@@TABLEDEF END@@")";

// Lets the process take at most extraBytes more address space until it goes out of scope, so a
// reservation the data does not justify fails at once instead of taking the machine's memory.
class AddressSpaceLimit
{
public:
    // The limit is the present size plus extraBytes. The first number in statm is the size in
    // pages: 50,000 pages of 4096 bytes and 256 MiB extra give 204,800,000 + 268,435,456 bytes. If
    // statm cannot be opened, no limit is set, so the caller has to check isSet().
    explicit AddressSpaceLimit(qint64 extraBytes)
    {
        getrlimit(RLIMIT_AS, &m_old);
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return;
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        // Copying the old limits keeps the hard limit as it is. Lowering that one too would stop
        // an ordinary process from raising the soft limit again in the destructor.
        rlimit limited = m_old;
        limited.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + extraBytes);
        m_set = setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_old); }
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

// Whatever the pieces, the outcome is the one of reading the text whole: the same table, or the
// same error.
void compareWithPieces(QByteArrayView text)
{
    // A failed check in here returns only from this function. The calling test is marked as failed
    // but runs on.
    MemTable whole;
    QString wholeError;
    const bool wholeOk = readTableStream(text, whole, &wholeError);
    // Pieces of 1 byte split every CR LF, doubled quote and escape. The sizes 2, 3 and 7 move the
    // cuts to other places, and 4096 takes a short text in one go.
    for (const qsizetype piece : {1, 2, 3, 7, 64, 4096}) {
        MemTable t;
        QString error;
        const bool ok = zuva::test::readTableStreamInPieces(text, piece, t, &error);
        const QByteArray where = "pieces of " + QByteArray::number(piece) + ": " + error.toUtf8();
        QVERIFY2(ok == wholeOk, where.constData());
        QCOMPARE(error, wholeError);
        // The counts are compared before the cells, so the loops below never index past the end of
        // either table.
        QCOMPARE(t.rowCount(), whole.rowCount());
        QCOMPARE(t.columnCount(), whole.columnCount());
        QVERIFY(!t.hasChanges());
        for (int r = 0; r < t.rowCount(); ++r) {
            for (int c = 0; c < t.columnCount(); ++c) {
                // Null is compared apart from the value, because a null text and an empty one are
                // different cells.
                QVERIFY2(t.isNull(r, c) == whole.isNull(r, c), where.constData());
                QVERIFY2(t.value(r, c) == whole.value(r, c), where.constData());
            }
        }
    }
}

} // namespace

class TestTableStream : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryKind();
    void nullVersusEmpty();
    void textEscapes_data();
    void textEscapes();
    void headerMatchesDisplayNames();
    void shortDefinitionIsData();
    void badStreams_data();
    void badStreams();
    void unknownTypeMessage();
    void failedLoadKeepsTable();
    void writerGolden();
    void roundTrip();
    void acceptsBareLineFeedsAndNoFinalLineEnd();
    void dateTexts_data();
    void dateTexts();
    void emptyLinesReserveNoRows();
    void endingInsideAValue_data();
    void endingInsideAValue();
    void strayCarriageReturns_data();
    void strayCarriageReturns();
};

// A lone CR ends a line, so CR CR LF is a line end and an empty line. Read in pieces, the line
// numbers of an error must not depend on where a piece ends (a fuzzing find: a CR LF split between
// two pieces counted as two empty lines).
void TestTableStream::strayCarriageReturns_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("badLine");
    QTest::newRow("plain") << QByteArray("\r\n\"1\",\r\n\"x\"y,\r\n") << 7;
    QTest::newRow("after the header") << QByteArray("\r\r\n\"1\",\r\n\"x\"y,\r\n") << 8;
    QTest::newRow("after a row") << QByteArray("\r\n\"1\",\r\r\n\"x\"y,\r\n") << 8;
    // These stray CRs come after the bad row, so its number stays 7.
    QTest::newRow("at the end") << QByteArray("\r\n\"1\",\r\n\"x\"y,\r\r") << 7;
}

void TestTableStream::strayCarriageReturns()
{
    QFETCH(QByteArray, tail);
    QFETCH(int, badLine);
    // The header goes in without its line end, because the tail supplies it and so decides what
    // follows the header.
    const QByteArray text = stream({kVersion, kDefStart, R"("a=Integer,0,""a"","""",10,Data,""""")", kDefEnd}) + "\"a\"," + tail;
    MemTable t;
    QString error;
    QVERIFY(!readTableStream(text, t, &error));
    QCOMPARE(error, QStringLiteral("Tablica, redak %1: neispravni navodnici.").arg(badLine));
    compareWithPieces(text);
}

void TestTableStream::readsEveryKind()
{
    const QByteArray text = stream({
        kVersion,
        R"("@@TABLE NAME@@")",
        R"("PODACI")",
        kDefStart,
        R"("kod_stanice=Integer,0,""kod_stanice"","""",10,REQ,Data,""""")",
        R"("termin=DateTime,0,""termin"","""",18,Data,""""")",
        R"("pravi=Float,0,""pravi"","""",10,RO,INV,Data,""""")",
        R"("redovan=Boolean,0,""redovan"","""",5,Data,""""")",
        R"("opis=string,40,""Opis"","""",40,Data,""""")",
        R"("slika=Blob,0,""slika"","""",10,Data,""""")",
        R"("tb=TypedBinary,0,""tb"","""",10,Data,""""")",
        R"("dan=Date,0,""dan"","""",10,Data,""""")",
        R"("sat=Time,0,""sat"","""",10,Data,""""")",
        R"("@@INDEXDEF START@@")",
        R"("ix=""kod_stanice;termin"",""ix"",UNIQ")",
        R"("@@INDEXDEF END@@")",
        kDefEnd,
        R"("kod_stanice","termin","pravi","redovan","Opis","slika","tb","dan","sat",)",
        "\"150\",\"05/03/2012 07:08:09\",\"-12.5\",\"True\",\"Ma\x9Aina\",\"!(P \",\"x\",\"29/02/2012\",\"13:14:15\",",
        R"("151","31/12/1999","1e3","False","","","","","30/12/1899 00:00:01",)",
    });
    MemTable t;
    QString error;
    QVERIFY2(readTableStream(text, t, &error), qPrintable(error));
    // Nine definitions give nine columns. The index definitions inside the same section add none.
    QCOMPARE(t.columnCount(), 9);
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(t.field(0).type, FieldType::Integer);
    // REQ in the definition makes the field required, and RO, in the definition of pravi, makes it
    // read-only.
    QVERIFY(t.field(0).required);
    QVERIFY(t.field(2).readOnly);
    QCOMPARE(t.field(4).type, FieldType::String); // type names without regard to case
    QCOMPARE(t.field(4).size, 40);
    QCOMPARE(t.field(4).label, QStringLiteral("Opis"));
    QCOMPARE(t.field(6).type, FieldType::String); // TypedBinary is read as String

    QCOMPARE(t.integer(0, 0), 150);
    QCOMPARE(t.dateTime(0, 1), QDateTime(QDate(2012, 3, 5), QTime(7, 8, 9), Qt::UTC));
    QCOMPARE(t.real(0, 2), -12.5);
    QCOMPARE(t.boolean(0, 3), true);
    // The file's text is Windows-1250, where byte 0x9A is š. In the literal the hex escape ends at
    // the i only because i is no hex digit; a letter from a to f there would be taken into the
    // escape.
    QCOMPARE(t.text(0, 4), QStringLiteral("Mašina"));
    // The four characters in the text stand for three bytes. writerGolden expects the same pair in
    // the other direction.
    QCOMPARE(t.bytes(0, 5), QByteArray("\x01\x02\x03", 3));
    QCOMPARE(t.text(0, 6), QStringLiteral("x"));
    QCOMPARE(t.value(0, 7).toDate(), QDate(2012, 2, 29));
    QCOMPARE(t.value(0, 8).toTime(), QTime(13, 14, 15));

    // A date without a time is read as midnight.
    QCOMPARE(t.dateTime(1, 1), QDateTime(QDate(1999, 12, 31), QTime(0, 0), Qt::UTC));
    QCOMPARE(t.real(1, 2), 1000.0);
    QCOMPARE(t.boolean(1, 3), false);
    // This Time value was written with a date before it, and only the time of day is kept.
    QCOMPARE(t.value(1, 8).toTime(), QTime(0, 0, 1));
    // Loaded rows are not edits.
    QVERIFY(!t.hasChanges());
    compareWithPieces(text);
}

void TestTableStream::nullVersusEmpty()
{
    // A comma ends each value instead of separating two, so ",," is a row of two nulls. In the
    // next row the quotes are there but empty, which is an empty text for the String column and
    // still null for the Integer one.
    const QByteArray text = stream({kVersion, kDefStart, R"("a=String,10,""a"","""",10,Data,""""")",
                                    R"("b=Integer,0,""b"","""",10,Data,""""")", kDefEnd, R"("a","b",)",
                                    R"(,,)", R"("","",)", R"("x","7",)"});
    MemTable t;
    QString error;
    QVERIFY2(readTableStream(text, t, &error), qPrintable(error));
    QCOMPARE(t.rowCount(), 3);
    QVERIFY(t.isNull(0, 0));
    QVERIFY(t.isNull(0, 1));
    QVERIFY(!t.isNull(1, 0));
    QCOMPARE(t.text(1, 0), QString());
    QVERIFY(t.isNull(1, 1)); // a number has no empty value
    QCOMPARE(t.text(2, 0), QStringLiteral("x"));
    QCOMPARE(t.integer(2, 1), 7);
}

void TestTableStream::textEscapes_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CR") << QByteArray("a%cb") << QStringLiteral("a\rb");
    QTest::newRow("LF") << QByteArray("a%nb") << QStringLiteral("a\nb");
    // The length 3 is passed because without it the string would end at the NUL and hold only "a".
    QTest::newRow("NUL") << QByteArray("a%0b") << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("percent") << QByteArray("100%%") << QStringLiteral("100%");
    // The escapes must be read from left to right: %% gives a percent sign and the c stays a
    // letter. Replacing every %c first would turn this value into a percent sign and a CR.
    QTest::newRow("percent then c") << QByteArray("%%c") << QStringLiteral("%c");
    QTest::newRow("unknown escape kept") << QByteArray("5%x") << QStringLiteral("5%x");
    QTest::newRow("lone percent at end") << QByteArray("5%") << QStringLiteral("5%");
    // This value is already in its written form, with the inner quotes doubled; the test adds just
    // the outer pair.
    QTest::newRow("doubled quote") << QByteArray(R"(say ""hi"")") << QStringLiteral("say \"hi\"");
    QTest::newRow("comma") << QByteArray("a,b") << QStringLiteral("a,b");
    // Other writers leave line ends in quoted values: they belong to the value.
    QTest::newRow("raw line end") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("Windows-1250") << QByteArray("\xE8\xE6\x9E\x9A\xF0\x8A") << QStringLiteral("čćžšđŠ");
}

void TestTableStream::textEscapes()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    QByteArray text = stream({kVersion, kDefStart, R"("m=Memo,0,""m"","""",10,Data,""""")", kDefEnd, R"("m",)"});
    text += "\"" + value + "\",\r\n";
    MemTable t;
    QString error;
    QVERIFY2(readTableStream(text, t, &error), qPrintable(error));
    // In the raw line end row this also shows that a CR LF within quotes does not start a new row.
    QCOMPARE(t.rowCount(), 1);
    QCOMPARE(t.text(0, 0), expected);
    compareWithPieces(text);
}

void TestTableStream::headerMatchesDisplayNames()
{
    // Header in another order and case, with a column no definition has; "b" has no header column.
    const QByteArray text = stream({kVersion, kDefStart, R"("a=Integer,0,""Prvi"","""",10,Data,""""")",
                                    R"("b=Integer,0,""Drugi"","""",10,Data,""""")",
                                    R"("c=Integer,0,""Treci"","""",10,Data,""""")", kDefEnd,
                                    R"("TRECI","nepoznat","prvi",)", R"("3","99","1",)"});
    MemTable t;
    QString error;
    QVERIFY2(readTableStream(text, t, &error), qPrintable(error));
    QCOMPARE(t.columnCount(), 3);
    // Header names are matched with the labels, not the field names: "prvi" finds the label Prvi
    // and so fills column a with 1, and "TRECI" fills c with 3. The 99 under the unknown name is
    // dropped, and b, which the header lacks, is null.
    QCOMPARE(t.integer(0, 0), 1);
    QVERIFY(t.isNull(0, 1));
    QCOMPARE(t.integer(0, 2), 3);
}

void TestTableStream::shortDefinitionIsData()
{
    // Neither definition has all its parts: the first stops after the 10 and the second right
    // after the size. Both must still give a column.
    const QByteArray text = stream({kVersion, kDefStart, R"("a=Integer,0,""a"","""",10")",
                                    R"("b=String,5")", kDefEnd, R"("a","b",)", R"("4","x",)"});
    MemTable t;
    QString error;
    QVERIFY2(readTableStream(text, t, &error), qPrintable(error));
    QCOMPARE(t.columnCount(), 2);
    QCOMPARE(t.integer(0, 0), 4);
    QCOMPARE(t.text(0, 1), QStringLiteral("x")); // no label: the header names the column
}

void TestTableStream::badStreams_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("errorPart");
    const char *def = R"("a=Integer,0,""a"","""",10,Data,""""")";
    const char *def2 = R"("b=String,9,""b"","""",10,Data,""""")";
    QTest::newRow("no marker") << stream({kDefStart, def, kDefEnd, R"("a",)"}) << QStringLiteral("@@FILE VERSION");
    QTest::newRow("short line") << stream({kVersion, kDefStart, def, def2, kDefEnd, R"("a","b",)", R"("1",)"})
                                << QStringLiteral("redak 7");
    // The quote before abc is closed only by the quote that starts the next row, since line ends
    // may belong to a value. The 2 that follows it is neither a comma nor another quote.
    QTest::newRow("unbalanced quotes") << stream({kVersion, kDefStart, def, def2, kDefEnd, R"("a","b",)",
                                                  R"("1","abc,)", R"("2","x",)"})
                                       << QStringLiteral("navodnici");
    QTest::newRow("text after quote") << stream({kVersion, kDefStart, def, kDefEnd, R"("a",)", R"("1"x,)"})
                                      << QStringLiteral("navodnici");
    QTest::newRow("not a number") << stream({kVersion, kDefStart, def, kDefEnd, R"("a",)", R"("1a",)"})
                                  << QStringLiteral("1a");
    // Whole numbers written with a decimal point must still fit 64 bits before they are converted.
    for (const char *big : {"1e30", "-1e30", "9223372036854775808.0", "nan", "inf"}) {
        // 9223372036854775808 is 2^63, one more than a qint64 can hold. The largest qint64 rounds
        // up to this same number as a double, so a check for "greater than the maximum" would let
        // it pass. With nan, every ordering comparison is false, so it needs a check that fails in
        // that case.
        const QByteArray row = QByteArray("\"") + big + "\",";
        QTest::newRow(qPrintable(QStringLiteral("whole number %1").arg(QLatin1String(big))))
            << stream({kVersion, kDefStart, def, kDefEnd, R"("a",)", row.constData()}) << QString::fromLatin1(big);
    }
    QTest::newRow("impossible date")
        << stream({kVersion, kDefStart, R"("d=DateTime,0,""d"","""",10,Data,""""")", kDefEnd, R"("d",)",
                   R"("31/02/2012 10:00:00",)"})
        << QStringLiteral("31/02/2012");
    QTest::newRow("bad binary text")
        << stream({kVersion, kDefStart, R"("d=Blob,0,""d"","""",10,Data,""""")", kDefEnd, R"("d",)", "\"abc\","})
        << QStringLiteral("abc");
    // The text stops before the definitions are closed, while in the next row they are closed but
    // define no column.
    QTest::newRow("no end of definitions") << stream({kVersion, kDefStart, def}) << QStringLiteral("nepotpun");
    QTest::newRow("no definitions") << stream({kVersion, kDefStart, kDefEnd, R"("a",)"}) << QStringLiteral("stupac");
    // A table without rows still needs its header line.
    QTest::newRow("no header") << stream({kVersion, kDefStart, def, kDefEnd}) << QStringLiteral("zaglavlje");
}

void TestTableStream::badStreams()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, errorPart);
    MemTable t;
    QString error;
    QVERIFY(!readTableStream(text, t, &error));
    QVERIFY2(error.contains(errorPart, Qt::CaseInsensitive), qPrintable(error));
    // The table was never opened, and a failed load must not leave it open with the columns read
    // so far.
    QVERIFY(!t.isOpen());
    compareWithPieces(text);
}

void TestTableStream::unknownTypeMessage()
{
    const QByteArray text = stream({kVersion, kDefStart, R"("a=Tekstic,10,""a"","""",10,Data,""""")", kDefEnd,
                                    R"("a",)"});
    MemTable t;
    QString error;
    QVERIFY(!readTableStream(text, t, &error));
    // The message quotes the whole definition after its quotes are undone: ""a"" in the line has
    // become "a" and """" has become "".
    QCOMPARE(error, QStringLiteral("Unknown field type (Tekstic) in CSV file. (a=Tekstic,10,\"a\",\"\",10,Data,\"\")"));
}

void TestTableStream::failedLoadKeepsTable()
{
    MemTable t({{QStringLiteral("x"), FieldType::Integer}});
    t.appendRow();
    t.setInteger(0, 0, 42);
    QString error;
    // The definition and the header are good and only the row fails, so the error comes when the
    // new columns are already known. A reader that changed t as it went would have lost the 42 by
    // then.
    QVERIFY(!readTableStream(stream({kVersion, kDefStart, R"("a=Integer,0,""a"","""",10,Data,""""")", kDefEnd,
                                     R"("a",)", R"("x",)"}),
                             t, &error));
    QCOMPARE(t.columnCount(), 1);
    QCOMPARE(t.integer(0, 0), 42);
}

void TestTableStream::writerGolden()
{
    // An empty label means that the field name is written in its place, as the expected text shows
    // for kod_stanice. The last value, true, comes out as REQ.
    MemTable t({{QStringLiteral("kod_stanice"), FieldType::Integer, 4, {}, true},
                {QStringLiteral("termin"), FieldType::DateTime, 8},
                {QStringLiteral("opis"), FieldType::String, 20, QStringLiteral("Opis \"x\"")},
                {QStringLiteral("ok"), FieldType::Boolean},
                {QStringLiteral("v"), FieldType::Float},
                {QStringLiteral("b"), FieldType::Blob}});
    int r = t.appendRow();
    t.setInteger(r, 0, 150);
    t.setDateTime(r, 1, QDateTime(QDate(2012, 3, 5), QTime(7, 8, 9), Qt::UTC));
    // One text with each kind of special character. It is expected as byte 0x9A, then %%, %c and
    // %n, then the quotes doubled.
    t.setText(r, 2, QStringLiteral("š%\r\n\"a\""));
    t.setBoolean(r, 3, true);
    t.setReal(r, 4, 12.5);
    t.setBytes(r, 5, QByteArray("\x01\x02\x03", 3));
    r = t.appendRow();
    // Setting an empty QString gives an empty text, not a null. That is why the last expected row
    // has "" in the third place and nothing in the other five.
    t.setText(r, 2, QString());

    // The number before Data is the field's size, and a field of size 0 repeats the number before
    // it: 4, 8, 20, then 20 again for ok, v and b. The quotes in the label Opis "x" are doubled
    // once inside the definition and again because the whole definition is quoted, which makes
    // four; in the header they are doubled once.
    const QByteArray expected =
        "\"@@FILE VERSION@@\",\"251\"\r\n"
        "\"@@TABLE NAME@@\"\r\n"
        "\"PODACI\"\r\n"
        "\"@@TABLEDEF START@@\"\r\n"
        "\"kod_stanice=Integer,4,\"\"kod_stanice\"\",\"\"\"\",4,REQ,Data,\"\"\"\"\"\r\n"
        "\"termin=DateTime,8,\"\"termin\"\",\"\"\"\",8,Data,\"\"\"\"\"\r\n"
        "\"opis=String,20,\"\"Opis \"\"\"\"x\"\"\"\"\"\",\"\"\"\",20,Data,\"\"\"\"\"\r\n"
        "\"ok=Boolean,0,\"\"ok\"\",\"\"\"\",20,Data,\"\"\"\"\"\r\n"
        "\"v=Float,0,\"\"v\"\",\"\"\"\",20,Data,\"\"\"\"\"\r\n"
        "\"b=Blob,0,\"\"b\"\",\"\"\"\",20,Data,\"\"\"\"\"\r\n"
        "\"@@TABLEDEF END@@\"\r\n"
        "\"kod_stanice\",\"termin\",\"Opis \"\"x\"\"\",\"ok\",\"v\",\"b\",\r\n"
        "\"150\",\"05/03/2012 07:08:09\",\"\x9A%%%c%n\"\"a\"\"\",\"True\",\"12.5\",\"!(P \",\r\n"
        ",,\"\",,,,\r\n";
    QCOMPARE(writeTableStream(t, QStringLiteral("PODACI")), expected);
}

void TestTableStream::roundTrip()
{
    MemTable t({{QStringLiteral("i"), FieldType::LargeInt},
                {QStringLiteral("s"), FieldType::Memo},
                {QStringLiteral("d"), FieldType::Date},
                {QStringLiteral("h"), FieldType::Time},
                {QStringLiteral("dt"), FieldType::DateTime},
                {QStringLiteral("f"), FieldType::Float},
                {QStringLiteral("blob"), FieldType::Blob},
                {QStringLiteral("bo"), FieldType::Boolean}});
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    static constexpr char16_t raw[] = u"čćžšđ ČĆŽŠĐ %0 %% \" , \r\n \0 end"; // with a NUL inside
    // The length is given because of the NUL inside. std::size also counts the terminating zero,
    // hence the - 1.
    const QString text = QString::fromUtf16(raw, qsizetype(std::size(raw)) - 1);
    for (int n = 0; n < 5; ++n) {
        const int r = t.appendRow();
        // The value is -(2^53 + 1), which a double cannot hold, so it comes back unchanged only if
        // reading and writing never go through a double.
        t.setInteger(r, 0, n == 1 ? Q_INT64_C(-9007199254740993) : n);
        // The texts are cut at 0, 8 and 24 characters, and row 2 gets an empty one. For n = 4 the
        // cut at 32 is beyond the 30 characters, so only that row holds the real NUL; the literal
        // %0 in the text must come back as two characters.
        t.setText(r, 1, n == 2 ? QString() : text.left(n * 8));
        // Starting at 28 February 2012, the rows cross the leap day: 29 February for n = 1 and 1
        // March for n = 2.
        t.setDateTime(r, 2, QDateTime(QDate(2012, 2, 28).addDays(n), QTime(0, 0), Qt::UTC));
        t.setWallMsecs(r, 3, (13 * 3600 + 14 * 60 + n) * 1000);
        // The years 1901, 1941, 1981, 2021 and 2061 lie on both sides of 1970, so times before the
        // epoch are covered too.
        t.setDateTime(r, 4, QDateTime(QDate(1901 + n * 40, 12, 31), QTime(23, 59, 59), Qt::UTC));
        // Values such as -1/3 have no finite decimal form, so the writer has to put out enough
        // digits for the comparison below to hold.
        t.setReal(r, 5, n == 3 ? 0.1 : -1.0 / (n + 3));
        // The lengths are 1, 61, 121, 181 and 241 bytes. Each starts with a zero byte, which must
        // not end the value.
        t.setBytes(r, 6, all.left(n * 60 + 1));
        t.setBoolean(r, 7, n % 2);
    }
    t.appendRow(); // all null
    t.setText(5, 1, QString()); // a null row but an empty text

    MemTable back;
    QString error;
    const QByteArray written = writeTableStream(t);
    compareWithPieces(written);
    QVERIFY2(readTableStream(written, back, &error), qPrintable(error));
    QCOMPARE(back.rowCount(), t.rowCount());
    QCOMPARE(back.columnCount(), t.columnCount());
    for (int r = 0; r < t.rowCount(); ++r) {
        for (int c = 0; c < t.columnCount(); ++c) {
            // The null flags are compared first, because they tell the all-null cells of the last
            // row from its one empty text.
            QCOMPARE(back.isNull(r, c), t.isNull(r, c));
            QCOMPARE(back.value(r, c), t.value(r, c));
        }
    }
}

void TestTableStream::acceptsBareLineFeedsAndNoFinalLineEnd()
{
    // The last row ends right after its comma with no line end, and it must still count as a row.
    const QByteArray text = QByteArray(kVersion) + "\n" + kDefStart + "\n"
                            + R"("a=Integer,0,""a"","""",10,Data,""""")" + "\n" + kDefEnd + "\n\"a\",\n\"1\",\n\"2\",";
    MemTable t;
    QString error;
    QVERIFY2(readTableStream(text, t, &error), qPrintable(error));
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(t.integer(1, 0), 2);
    compareWithPieces(text);
}

void TestTableStream::dateTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: the load must fail
    // The parts left out are zero, so a row with a date alone expects midnight.
    const auto at = [](int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::UTC);
    };
    QTest::newRow("full") << QByteArray("28/12/2018 22:58:29") << at(2018, 12, 28, 22, 58, 29);
    QTest::newRow("digits 8 and 2") << QByteArray("08/02/2028 18:28:08") << at(2028, 2, 8, 18, 28, 8);
    QTest::newRow("leap day") << QByteArray("29/02/2000 00:00:00") << at(2000, 2, 29);
    // This lies before the epoch, so its millisecond count is negative.
    QTest::newRow("before 1970") << QByteArray("31/12/1899 23:59:59") << at(1899, 12, 31, 23, 59, 59);
    QTest::newRow("date only") << QByteArray("05/03/2012") << at(2012, 3, 5);
    QTest::newRow("one-digit parts") << QByteArray("5/3/2012 7:08:09") << at(2012, 3, 5, 7, 8, 9);
    QTest::newRow("milliseconds") << QByteArray("05/03/2012 07:08:09.250") << at(2012, 3, 5, 7, 8, 9).addMSecs(250);
    QTest::newRow("not a digit") << QByteArray("2a/12/2018 22:58:29") << QDateTime();
    QTest::newRow("colon for slash") << QByteArray("28:12/2018 22:58:29") << QDateTime();
    QTest::newRow("hour 24") << QByteArray("28/12/2018 24:00:00") << QDateTime();
    // 1900 is divisible by 100 but not by 400 and has no leap day, unlike 2000 above.
    QTest::newRow("29 February 1900") << QByteArray("29/02/1900 00:00:00") << QDateTime();
    QTest::newRow("month 13") << QByteArray("01/13/2018 00:00:00") << QDateTime();
    QTest::newRow("ISO") << QByteArray("2018-12-28 22:58:29") << QDateTime();
    QTest::newRow("year 1") << QByteArray("01/01/0001") << at(1, 1, 1);
    // No year 0: it would be written back as year -1 (a fuzzing find).
    QTest::newRow("year 0") << QByteArray("01/01/0000 00:00:00") << QDateTime();
    // A two-digit year gets no century added; 00 is refused just as 0000 is.
    QTest::newRow("year 00") << QByteArray("01/01/00") << QDateTime();
}

void TestTableStream::dateTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(QDateTime, expected);
    // The same value in two rows: the second one may be read with what the first left behind.
    QByteArray s = stream({kVersion, kDefStart, R"("d=DateTime,0,""d"",,10,Data,")", kDefEnd, R"("d",)"});
    // The first row is a different valid date, so the tested text comes once after a change and
    // once after itself. A bad text must fail even though a good row was read before it.
    s += "\"28/12/2018 01:02:03\",\r\n\"" + text + "\",\r\n\"" + text + "\",\r\n";
    MemTable t;
    QString error;
    const bool ok = readTableStream(s, t, &error);
    // The load must succeed exactly when the data row gives a valid date.
    QCOMPARE(ok, expected.isValid());
    if (ok) {
        QCOMPARE(t.dateTime(1, 0), expected);
        QCOMPARE(t.dateTime(2, 0), expected);
    }
}

void TestTableStream::endingInsideAValue_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::newRow("text") << QByteArray(R"("b=String,9,""b"","""",10,Data,""""")");
    QTest::newRow("whole number") << QByteArray(R"("b=Integer,0,""b"","""",10,Data,""""")");
    QTest::newRow("real") << QByteArray(R"("b=Float,0,""b"","""",10,Data,""""")");
    QTest::newRow("date and time") << QByteArray(R"("b=DateTime,0,""b"","""",10,Data,""""")");
}

void TestTableStream::endingInsideAValue()
{
    QFETCH(QByteArray, definition);
    // The bytes end just after a value's opening quote, with nothing (not even a QByteArray's
    // terminating zero) behind them: a fuzzing find read one byte beyond.
    const QByteArray text = stream({kVersion, kDefStart, definition.constData(), kDefEnd, R"("b",)", R"("1",)"}) + '"';
    // The copy sits in a heap block of exactly the text's size. Reading the QByteArray itself
    // would hide a step beyond the end, since a zero byte follows its data.
    const auto exact = std::make_unique<char[]>(size_t(text.size()));
    std::memcpy(exact.get(), text.constData(), size_t(text.size()));
    MemTable t;
    QString error;
    QVERIFY(!readTableStream(QByteArrayView(exact.get(), text.size()), t, &error));
    QVERIFY(!error.isEmpty());
    // The row "1" before the cut was complete, but the failed load must not hand over even the
    // columns.
    QCOMPARE(t.columnCount(), 0);
}

void TestTableStream::emptyLinesReserveNoRows()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("The address sanitizer needs an unlimited address space; this runs in the normal build.");
#endif
    // 30 million line ends hold no row: what a compressed reply of 30 KB can inflate to.
    QByteArray text = stream({kVersion, kDefStart, R"("a=Integer,0,""a"","""",10,Data,""""")",
                              R"("b=Integer,0,""b"","""",10,Data,""""")", R"("c=Float,0,""c"","""",10,Data,""""")",
                              kDefEnd, R"("a","b","c",)", R"("1","2","3.5",)"});
    text.append(QByteArray(30'000'000, '\n'));
    // A row after the empty lines shows that they are skipped and do not end the reading.
    text.append("\"4\",,,\r\n");
    MemTable t;
    QString error;
    bool ok = false;
    {
        // The limit is set when the text is already in memory, so the 256 MiB are for the load
        // alone: less than 9 bytes for each of the 30 million line ends. The block ends before the
        // results are checked, which lifts the limit again, also when a check inside it fails.
        const AddressSpaceLimit limit(qint64(256) << 20);
        // Without a limit in force, a needless reservation could succeed and the test would prove
        // nothing.
        QVERIFY(limit.isSet());
        ok = readTableStream(text, t, &error);
    }
    QVERIFY2(ok, qPrintable(error));
    // The rows are the one before the empty lines and the one after them.
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(t.integer(1, 0), 4);
    QVERIFY(t.isNull(1, 2));
}

QTEST_GUILESS_MAIN(TestTableStream)
#include "tst_tablestream.moc"
