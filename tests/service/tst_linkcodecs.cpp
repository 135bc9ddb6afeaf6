/*
 * Checks the byte formats of the service link: text lines and length-prefixed blocks first, then
 * the zlib layer over replies, then tables read straight out of a compressed reply, and last the
 * one-byte text encoding. Many expected values are literal bytes or streams made by another
 * program, so an encoder and its decoder cannot simply agree on a shared mistake. Slots ending in
 * _data fill rows that Qt Test hands, one at a time, to the slot of the same name without the
 * suffix. The tests share no state, as readers, tables and replies are built afresh inside the
 * slots.
 */
#include "core/service/compression.h"
#include "core/service/framing.h"
#include "core/service/tablereply.h"
#include "core/service/tablestream.h"
#include "core/service/wiretext.h"

#include "tests/support/testsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace zuva::service;

class TestLinkCodecs : public QObject
{
    Q_OBJECT

private slots:
    void headerLine();
    void parseHeader_data();
    void parseHeader();
    void blockBytes();
    void blocksArriveInPieces();
    void truncatedBlockStaysIncomplete();
    void hugePrefixRefused_data();
    void hugePrefixRefused();
    void lines();
    void lineTooLong();

    void foreignZlibStreams_data();
    void foreignZlibStreams();
    void streamFromPython();
    void roundTripLargeReply();
    void damagedStreams_data();
    void damagedStreams();
    void absurdSizeRefused();
    void postProcess();
    void compressedTableReadInOnePass_data();
    void compressedTableReadInOnePass();

    void wireText();
};

void TestLinkCodecs::headerLine()
{
    QCOMPARE(makeHeaderLine(12, "##SQLexec?**"), QByteArray("_TCP:12:##SQLexec?**;\r\n"));
    // The number is the caller's and goes out as given: 18 stands here beside an empty keyword, so
    // it is not derived from the keyword's length.
    QCOMPARE(makeHeaderLine(18, ""), QByteArray("_TCP:18:;\r\n"));
    QCOMPARE(makeLine("AT"), QByteArray("AT\r\n"));
}

void TestLinkCodecs::parseHeader_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("keyword");
    QTest::newRow("sql") << QByteArray("_TCP:30:##tableSQLupit?**;") << true << qint64(30) << QByteArray("##tableSQLupit?**");
    QTest::newRow("no keyword") << QByteArray("_TCP:18:;") << true << qint64(18) << QByteArray();
    QTest::newRow("no semicolon") << QByteArray("_TCP:18:x") << false << qint64(0) << QByteArray();
    QTest::newRow("not a number") << QByteArray("_TCP:1x:a;") << false << qint64(0) << QByteArray();
    QTest::newRow("negative") << QByteArray("_TCP:-1:a;") << false << qint64(0) << QByteArray();
    // 2147483648 is 2^31, one more than a signed 32-bit integer can hold. The length and keyword
    // columns of the refused rows are placeholders that parseHeader does not fetch.
    QTest::newRow("2 GiB") << QByteArray("_TCP:2147483648:a;") << false << qint64(0) << QByteArray();
    QTest::newRow("other line") << QByteArray("_connECT_:a:b") << false << qint64(0) << QByteArray();
}

void TestLinkCodecs::parseHeader()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    const auto h = parseHeaderLine(line);
    QCOMPARE(h.has_value(), valid);
    // A refused line gives an empty optional, so its fields may be read only on this branch.
    if (valid) {
        QFETCH(qint64, length);
        QFETCH(QByteArray, keyword);
        QCOMPARE(h->length, length);
        QCOMPARE(h->keyword, keyword);
    }
}

void TestLinkCodecs::blockBytes()
{
    // The size 7 (four prefix bytes and three of payload) has to be passed, because the
    // constructor would otherwise stop at the first zero byte of the prefix.
    QCOMPARE(makeBlock("OK."), QByteArray("\x03\x00\x00\x00OK.", 7));
    // The prefix is little-endian: 0x01020304 leaves as 04 03 02 01.
    QCOMPARE(makeBlockPrefix(0x01020304), QByteArray("\x04\x03\x02\x01", 4));
    QCOMPARE(blockLengthOf(QByteArrayView("\xFF\xFF\xFF\x7F", 4)), 0x7FFFFFFFu);
}

void TestLinkCodecs::blocksArriveInPieces()
{
    // Two blocks and a line, delivered one byte at a time.
    const QByteArray wire = makeBlock("prvi") + makeBlock(QByteArray(300, 'x')) + makeBlock("") + makeLine("kraj");
    FrameReader r;
    QList<QByteArray> blocks;
    // The 300-byte block has the prefix 2C 01 00 00, so a reader that looked at the first prefix
    // byte alone would cut it at 44 bytes. The empty block is complete as soon as its fourth
    // prefix byte arrives.
    for (const char c : wire) {
        r.append(QByteArrayView(&c, 1));
        QByteArray payload;
        // Counting to three matters: after the last block the stream turns to text, and a further
        // takeBlock would take the first four letters of "kraj" for a length. One call per byte is
        // enough, since one byte can complete at most one block.
        if (blocks.size() < 3 && r.takeBlock(&payload) == FrameReader::Status::Complete)
            blocks.append(payload);
    }
    QCOMPARE(blocks.size(), 3);
    QCOMPARE(blocks[0], QByteArray("prvi"));
    QCOMPARE(blocks[1], QByteArray(300, 'x'));
    QCOMPARE(blocks[2], QByteArray());
    QByteArray line;
    QCOMPARE(r.takeLine(&line), FrameReader::Status::Complete);
    QCOMPARE(line, QByteArray("kraj"));
    QCOMPARE(r.buffered(), 0);
}

void TestLinkCodecs::truncatedBlockStaysIncomplete()
{
    FrameReader r;
    // The literal is split because a hex escape swallows every hex digit after it, so \x00
    // followed directly by 12345 would be read as one escape. Nine bytes go in: a prefix
    // announcing 10 and half of that payload.
    r.append(QByteArray("\x0A\x00\x00\x00" "12345", 9));
    QByteArray payload("untouched");
    QCOMPARE(r.takeBlock(&payload), FrameReader::Status::Incomplete);
    // The announced length is already known while the payload is still on its way.
    QCOMPARE(r.blockLength(), 10);
    QCOMPARE(payload, QByteArray("untouched"));
    // The earlier incomplete call consumed nothing, so five more bytes finish the same block.
    r.append("67890");
    QCOMPARE(r.takeBlock(&payload), FrameReader::Status::Complete);
    QCOMPARE(payload, QByteArray("1234567890"));

    FrameReader shortPrefix;
    shortPrefix.append(QByteArray("\x0A\x00", 2));
    QCOMPARE(shortPrefix.takeBlock(&payload), FrameReader::Status::Incomplete);
    // Two bytes are half a prefix; the length stays -1 until it can be read whole.
    QCOMPARE(shortPrefix.blockLength(), -1);
}

void TestLinkCodecs::hugePrefixRefused_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<qint64>("limit");
    // Read low byte first this is 0x80000000, or 2147483648. Taken as a signed 32-bit number it
    // would be negative and could slip under an upper limit.
    QTest::newRow("2 GiB") << QByteArray("\x00\x00\x00\x80", 4) << kMaxBlockLength;
    QTest::newRow("4 GiB - 1") << QByteArray("\xFF\xFF\xFF\xFF", 4) << kMaxBlockLength;
    // The bytes give 0x00100001 = 1048577, one more than the limit of 1048576 beside it.
    QTest::newRow("above a caller's limit") << QByteArray("\x01\x00\x10\x00", 4) << qint64(1024 * 1024);
}

void TestLinkCodecs::hugePrefixRefused()
{
    QFETCH(QByteArray, prefix);
    QFETCH(qint64, limit);
    FrameReader r;
    r.append(QByteArray(prefix + "abc"));
    QByteArray payload;
    QCOMPARE(r.takeBlock(&payload, limit), FrameReader::Status::TooLarge);
    QVERIFY(payload.isEmpty());
    // Nothing was reserved for the announced length.
    QVERIFY(r.buffered() < 16);
}

void TestLinkCodecs::lines()
{
    FrameReader r;
    r.append("_connectOK!\r");
    QByteArray line;
    // A carriage return alone does not end a line; the pair may be split between two deliveries.
    QCOMPARE(r.takeLine(&line), FrameReader::Status::Incomplete);
    r.append("\n_FILE:>:start:12\r\nrest");
    QCOMPARE(r.takeLine(&line), FrameReader::Status::Complete);
    QCOMPARE(line, QByteArray("_connectOK!"));
    QCOMPARE(r.takeLine(&line), FrameReader::Status::Complete);
    QCOMPARE(line, QByteArray("_FILE:>:start:12"));
    QCOMPARE(r.takeLine(&line), FrameReader::Status::Incomplete);
    // The incomplete takeLine left the unfinished tail in the buffer, and takeAll hands it over
    // without waiting for a line end.
    QCOMPARE(r.takeAll(), QByteArray("rest"));
}

void TestLinkCodecs::lineTooLong()
{
    FrameReader r;
    r.append(QByteArray(200, 'a'));
    QByteArray line;
    // No line end has arrived yet, but 200 bytes already exceed the limit of 100, so the reader
    // reports it instead of waiting for more.
    QCOMPARE(r.takeLine(&line, 100), FrameReader::Status::LineTooLong);
    // Empties the buffer, so the second case meets a terminated line on its own and not the
    // leftovers of the first.
    r.clear();
    r.append(QByteArray(QByteArray(200, 'a') + "\r\n"));
    QCOMPARE(r.takeLine(&line, 100), FrameReader::Status::LineTooLong);
}

void TestLinkCodecs::foreignZlibStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("plain");
    // Made by python3's zlib module: default level; level 0 (one stored block); a filtered strategy.
    QTest::newRow("python default") << QByteArray::fromHex("789cf3f7d6030001b400c9") << QByteArray("OK.");
    QTest::newRow("stored block") << QByteArray::fromHex("7801010300fcff4f4b2e01b400c9") << QByteArray("OK.");
    QTest::newRow("filtered") << QByteArray::fromHex("789c4b4c4a4e4c4a4e4c4a0600113d0373") << QByteArray("abcabcabc");
}

void TestLinkCodecs::foreignZlibStreams()
{
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, plain);
    QString error;
    const auto out = inflateZlib(stream, kMaxInflatedSize, &error);
    // Must come before the dereference below: on failure it leaves the test with the inflater's
    // own reason.
    QVERIFY2(out.has_value(), qPrintable(error));
    QCOMPARE(*out, plain);
}

void TestLinkCodecs::streamFromPython()
{
    ZUVA_SKIP_OR_FAIL(zuva::testsupport::missingTool("python3"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // A reply of several megabytes, compressed by python at level 9 with a small window.
    QProcess p;
    // The last argument of compressobj, 10, asks for a window of 2^10 = 1024 bytes, so the
    // inflater has to cope with a window smaller than the usual 32 KiB.
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys,zlib\n"
                                    "d=b''.join(b'\"%d\",\"01/01/2012 %02d:00:00\",\"%d\",\\r\\n' % (i, i % 24, i * 7) "
                                    "for i in range(200000))\n"
                                    "c=zlib.compressobj(9, zlib.DEFLATED, 10)\n"
                                    "sys.stdout.buffer.write(b'_compress:' + c.compress(d) + c.flush())")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray reply = p.readAllStandardOutput();
    QString status;
    const QByteArray plain = postProcessReply(reply, &status);
    QVERIFY(plain.startsWith("\"0\",\"01/01/2012 00:00:00\",\"0\",\r\n"));
    // The last row has i = 199999, whose remainder by 24 is 7 (the hour), and 199999 * 7 =
    // 1399993.
    QVERIFY(plain.endsWith("\"199999\",\"01/01/2012 07:00:00\",\"1399993\",\r\n"));
    // The first figure counts the zlib stream alone, without the 10 characters of "_compress:".
    QCOMPARE(status, QStringLiteral("Dekompresija: %1-->%2").arg(reply.size() - 10).arg(plain.size()));
}

void TestLinkCodecs::roundTripLargeReply()
{
    QByteArray text;
    for (int i = 0; i < 100000; ++i)
        text += "\"" + QByteArray::number(i) + "\",\"" + QByteArray::number(i * 31 % 977) + "\",\r\n";
    const QByteArray reply = compressReply(text);
    QVERIFY(reply.startsWith("_compress:"));
    QVERIFY(reply.size() < text.size() / 2);
    QString status;
    QCOMPARE(postProcessReply(reply, &status), text);
    // Even an empty text gets a real stream after the 10-byte prefix; the status below counts its
    // 8 bytes.
    QCOMPARE(compressReply("").size() > 10, true);
    QCOMPARE(postProcessReply(compressReply(""), &status), QByteArray());
    QCOMPARE(status, QStringLiteral("Dekompresija: 8-->0"));
}

void TestLinkCodecs::damagedStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    const QByteArray good = QByteArray::fromHex("789cf3f7d6030001b400c9");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not zlib") << QByteArray("this is not a zlib stream");
    // Of the 11 bytes 8 remain. A zlib stream ends in a four-byte checksum, so the cut leaves the
    // compressed data whole and removes three bytes of the check; output that looks finished must
    // still be refused.
    QTest::newRow("truncated") << good.left(good.size() - 3);
    QByteArray badSum = good;
    // Flips one bit inside the trailing checksum and leaves the data intact.
    badSum[badSum.size() - 1] = char(badSum.back() ^ 1);
    QTest::newRow("wrong checksum") << badSum;
    QByteArray badData = good;
    badData[3] = char(badData[3] ^ 0x55);
    QTest::newRow("damaged data") << badData;
}

void TestLinkCodecs::damagedStreams()
{
    QFETCH(QByteArray, stream);
    QString error;
    QVERIFY(!inflateZlib(stream, kMaxInflatedSize, &error).has_value());
    QVERIFY(!error.isEmpty());
    QString status;
    // Through postProcessReply the same damage shows as an empty result and a 0 after the arrow,
    // not as partly inflated text.
    QCOMPARE(postProcessReply(QByteArray("_compress:" + stream), &status), QByteArray());
    QCOMPARE(status, QStringLiteral("Dekompresija: %1-->0").arg(stream.size()));
}

void TestLinkCodecs::absurdSizeRefused()
{
    // 64 MiB of zeros compress to about 64 KiB; a limit of 1 MiB refuses it without inflating it all.
    const QByteArray bomb = deflateZlib(QByteArray(64 * 1024 * 1024, '\0'), 9);
    QString error;
    QVERIFY(!inflateZlib(bomb, 1024 * 1024, &error).has_value());
    QVERIFY(error.contains(QStringLiteral("1048576")));
    // The same stream inflates fully under the default limit, which proves that the refusal above
    // came from the limit and not from the data.
    QCOMPARE(inflateZlib(bomb)->size(), 64 * 1024 * 1024);
}

void TestLinkCodecs::postProcess()
{
    QString status;
    // A reply without the prefix passes through unchanged, and the status takes the text at its
    // end.
    QCOMPARE(postProcessReply(">>SQLexec:0;0;OK.", &status), QByteArray(">>SQLexec:0;0;OK."));
    QCOMPARE(status, QStringLiteral("OK."));
    QCOMPARE(postProcessReply("_compress:" + QByteArray::fromHex("789cf3f7d6030001b400c9"), &status), QByteArray("OK."));
    QCOMPARE(status, QStringLiteral("Dekompresija: 11-->3"));
}

namespace {

// A table of n rows whose text column holds values of the given length.
zuva::data::MemTable sampleTable(int rows, int textLength)
{
    using zuva::data::FieldType;
    zuva::data::MemTable t({{QStringLiteral("kod_stanice"), FieldType::Integer},
                            {QStringLiteral("termin"), FieldType::DateTime},
                            {QStringLiteral("podatak"), FieldType::Float},
                            {QStringLiteral("opis"), FieldType::Memo}});
    for (int i = 0; i < rows; ++i) {
        const int r = t.appendRow();
        t.setInteger(r, 0, 150 + i % 7);
        // Row i lies i hours after 01:00 on the first day. UTC keeps the steps even, with no
        // daylight-saving gap, and the cast makes the product 64-bit.
        t.setDateTime(r, 1, QDateTime(QDate(2012, 1, 1), QTime(1, 0), Qt::UTC).addSecs(qint64(i) * 3600));
        // Multiples of one half are exact in binary, so these values can be compared with == after
        // a trip through text.
        t.setReal(r, 2, 0.5 * (i % 1000));
        // Rows 0, 3, 6 and so on get no text, which keeps unset values in the samples.
        if (i % 3)
            t.setText(r, 3, QString(textLength, QChar(u'a' + i % 26)));
    }
    return t;
}

QByteArray tableReply(const zuva::data::MemTable &t)
{
    return QByteArray(kTableReplyPrefix) + writeTableStream(t);
}

} // namespace

void TestLinkCodecs::compressedTableReadInOnePass_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qsizetype>("maxInflated");
    QTest::addColumn<int>("rows"); // -1: left to the general path, the table untouched

    const zuva::data::MemTable rows = sampleTable(30000, 12);
    const QByteArray plain = tableReply(rows);
    QTest::newRow("30 000 rows") << compressReply(plain) << kMaxInflatedSize << 30000;
    // Lines longer than the buffer it is inflated through.
    QTest::newRow("200 KiB values") << compressReply(tableReply(sampleTable(9, 200 * 1024))) << kMaxInflatedSize << 9;
    // An empty table is still a successful read, which is why refusal is marked by -1 and not by
    // 0.
    QTest::newRow("no rows") << compressReply(tableReply(sampleTable(0, 1))) << kMaxInflatedSize << 0;
    // A head longer than the buffer: an index section of 300 KiB, which the reader skips.
    QByteArray longHead = tableReply(sampleTable(3, 5));
    QByteArray index("\"@@INDEXDEF START@@\"\r\n");
    for (int i = 0; i < 10000; ++i)
        index += "\"ix" + QByteArray::number(i) + "=\"\"kod_stanice;termin\"\",\"\"ix\"\",UNIQ\"\r\n";
    index += "\"@@INDEXDEF END@@\"\r\n";
    // Slips the section in just before the closing mark of the table definition, so it counts as
    // part of the head.
    longHead.replace("\"@@TABLEDEF END@@\"", QByteArray(index + "\"@@TABLEDEF END@@\""));
    QVERIFY(longHead.size() > 300 * 1024);
    QTest::newRow("a head longer than the buffer") << compressReply(longHead) << kMaxInflatedSize << 3;
    // One byte short of the inflated size is refused, while the next row allows exactly that size:
    // the limit is inclusive.
    QTest::newRow("beyond the limit") << compressReply(plain) << qsizetype(plain.size() - 1) << -1;
    QTest::newRow("just within the limit") << compressReply(plain) << plain.size() << 30000;
    QTest::newRow("not compressed") << plain << kMaxInflatedSize << -1;
    QTest::newRow("another reply") << compressReply(">>SQLexec:0;0;OK.") << kMaxInflatedSize << -1;
    QTest::newRow("error text") << compressReply("GRESKA: tablica ne postoji") << kMaxInflatedSize << -1;
    const QByteArray whole = compressReply(plain);
    // Many sound rows come out before the stream breaks off, so a reader that filled the caller's
    // table as it went would be caught here.
    QTest::newRow("truncated stream") << whole.left(whole.size() * 2 / 3) << kMaxInflatedSize << -1;
    QByteArray damaged = whole;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5a);
    QTest::newRow("damaged stream") << damaged << kMaxInflatedSize << -1;
    // The checksum comes last, so this error shows only after the whole table has been inflated.
    QByteArray badSum = whole;
    badSum[badSum.size() - 1] = char(badSum.back() ^ 1);
    QTest::newRow("wrong checksum") << badSum << kMaxInflatedSize << -1;
    QByteArray faulty = plain;
    // The stream itself is sound here; the fault is a value in an integer column that is not a
    // number, so the refusal has to come from the table reader.
    faulty.replace("\"150\",", "\"15x\",");
    QTest::newRow("a fault in the table") << compressReply(faulty) << kMaxInflatedSize << -1;
}

void TestLinkCodecs::compressedTableReadInOnePass()
{
    QFETCH(QByteArray, reply);
    QFETCH(qsizetype, maxInflated);
    QFETCH(int, rows);
    // Two old rows are there on purpose: after a refusal they must remain, and after a success
    // they must be replaced, not added to.
    zuva::data::MemTable table = sampleTable(2, 1);
    qsizetype inflated = -1;
    const bool read = readCompressedTable(reply, kTableReplyPrefix, table, maxInflated, &inflated);
    QCOMPARE(read, rows >= 0);
    if (!read) {
        QCOMPARE(table.rowCount(), 2);
        // The general path still gives the reply (or its error) as before.
        return;
    }
    QString status;
    const QByteArray plain = postProcessReply(reply, &status);
    // The count covers the whole inflated reply, its table prefix included.
    QCOMPARE(inflated, plain.size());
    zuva::data::MemTable expected;
    QString error;
    // The two-step route, inflating everything and then parsing, serves as the reference. The
    // prefix is cut off first because readTableStream expects the bare table stream.
    QVERIFY2(readTableStream(QByteArrayView(plain).sliced(qsizetype(std::strlen(kTableReplyPrefix))), expected, &error),
             qPrintable(error));
    QCOMPARE(table.rowCount(), rows);
    QCOMPARE(expected.rowCount(), rows);
    // Freshly read rows must not look like edits waiting to be saved.
    QVERIFY(!table.hasChanges());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < table.columnCount(); ++c)
            QVERIFY(table.value(r, c) == expected.value(r, c));
    }
}

void TestLinkCodecs::wireText()
{
    QCOMPARE(toWire(u"čćžšđ ČĆŽŠĐ €"), QByteArray("\xE8\xE6\x9E\x9A\xF0 \xC8\xC6\x8E\x8A\xD0 \x80"));
    QCOMPARE(fromWire("\xE8\xE6\x9E\x9A\xF0"), QStringLiteral("čćžšđ"));
    // Characters outside the code page become one question mark each, so the text keeps its length
    // but cannot be recovered.
    QCOMPARE(toWire(u"日本"), QByteArray("??"));
    // Every byte that Windows-1250 defines survives the way there and back.
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        const QString u = fromWire(QByteArrayView(&c, 1));
        // Bytes the code page leaves undefined decode to U+FFFD, which has no byte to return to,
        // so they are left out of the round trip.
        if (u.at(0) != QChar(0xFFFD))
            QCOMPARE(toWire(u), QByteArray(1, c));
    }
}

// Runs with a QCoreApplication and so needs no display. The moc include below is required because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestLinkCodecs)
#include "tst_linkcodecs.moc"
