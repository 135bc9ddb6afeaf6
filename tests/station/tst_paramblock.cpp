// The logger parameter block: CRC-16/XMODEM, decoding against blocks built from the layout by
// golden/make_golden.py, saving with the fixed fields, the editor's field rules, files and Base64.
#include "core/station/crc16.h"
#include "core/station/paramblock.h"
#include "core/station/paramfields.h"
#include "core/station/paramfile.h"

#include "core/data/sqltext.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::station;
using namespace Qt::Literals::StringLiterals;

namespace {

// Passed as the second argument of encodeParamBlock, which writes it into the SMS header template;
// editorRulesWhenSaving shows the resulting bytes with another number.
const QString Number = u"38598765432"_s;

// Reads a whole fixture from the directory given at build time by ZUVA_STATION_GOLDEN. A file that
// can't be opened aborts the run, so no test goes on to compare against empty data.
QByteArray golden(const QString &name)
{
    QFile f(QStringLiteral(ZUVA_STATION_GOLDEN "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing golden file %s", qPrintable(name));
    return f.readAll();
}

// Reads key=text lines in file order. The split is at the first '=', so a line a=b=c gives key a
// and text b=c. Empty lines are skipped, so a newline at the end of the file adds no entry.
QList<std::pair<QString, QString>> expectedTexts(const QString &name)
{
    QList<std::pair<QString, QString>> out;
    for (const QByteArray &line : golden(name).split('\n')) {
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf('=');
        out.append({ QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)) });
    }
    return out;
}

// Returns the text the editor would show for a field. An unknown key aborts, so a misspelt key
// can't pass for a field with empty text.
QString fieldText(const ParamBlock &p, const char *key)
{
    const ParamFieldSpec *f = paramField(QString::fromLatin1(key));
    if (!f)
        qFatal("no field %s", key);
    return f->text(p);
}

// Enters one field the way the editor does and returns the error text, which is empty when the
// value was taken.
QString set(ParamBlock &p, const char *key, const QString &text)
{
    return setParamTexts(p, { { QString::fromLatin1(key), text } });
}

// Reads a little-endian word. The quint8 casts keep bytes above 0x7F from being sign-extended: 4A
// 1F gives 0x1F4A, which is 8010.
int u16At(const QByteArray &b, int at)
{
    return quint8(b[at]) | (quint8(b[at + 1]) << 8);
}

} // namespace

// Most tests decode a fixture, perhaps change fields through their text, encode the block and look
// at fixed byte offsets. A slot ending in _data supplies the rows for the slot of the same name,
// which Qt Test runs once per row. Each test decodes its own block, so the slots share no state.
class TestParamBlock : public QObject
{
    Q_OBJECT

private slots:
    void crcTestVectors_data();
    void crcTestVectors();
    void zeroBlock();
    void goldenBlocks_data();
    void goldenBlocks();
    void savingUnchangedBlock();
    void versionDecidesGprsOffsetsWhenSaving();
    void editorRulesWhenSaving();
    void fieldChecks_data();
    void fieldChecks();
    void checksAndStoredText();
    void files();
    void arbitraryBytesAreSafe();
};

void TestParamBlock::crcTestVectors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");
    QTest::newRow("check value 123456789") << QByteArray("123456789") << 0x31C3;
    QTest::newRow("empty") << QByteArray() << 0x0000;
    QTest::newRow("A") << QByteArray("A") << 0x58E5;
    // 766 is the length the CRC covers in a block: 768 bytes less the two that store it. Zeros
    // give 0, which is why zeroBlock finds equal stored and calculated values.
    QTest::newRow("zeros") << QByteArray(766, '\0') << 0x0000;
    // A byte above 0x7F shows that a signed char is not sign-extended into the calculation.
    QTest::newRow("0xFF") << QByteArray(1, '\xFF') << 0x1EF0;
}

void TestParamBlock::crcTestVectors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);
    QCOMPARE(int(crc16Xmodem(bytes)), crc);
}

// Decodes a block of zeros and saves it again. Decoding shows the raw state, while saving fills in
// the fixed fields, so the saved block is no longer all zeros.
void TestParamBlock::zeroBlock()
{
    const ParamBlock p = decodeParamBlock(QByteArray(768, '\0'));
    QCOMPARE(fieldText(p, "verzija"), u"0"_s);
    QCOMPARE(fieldText(p, "broj_restarta"), u"0"_s);
    QCOMPARE(fieldText(p, "sms_poslano"), u"0"_s);
    QCOMPARE(fieldText(p, "tip_senzora_1"), QString()); // nothing selected
    // Code 0 is a named choice for the second sensor but no choice for the first, so the same zero
    // byte gives different texts.
    QCOMPARE(fieldText(p, "tip_senzora_2"), u"NIJE INSTALIRAN"_s);
    QCOMPARE(fieldText(p, "tip_displeja"), QString());
    QCOMPARE(fieldText(p, "ime_stanice"), QString());
    QCOMPARE(fieldText(p, "id_stanice"), QString());
    QCOMPARE(fieldText(p, "crc"), u"0000"_s);
    QCOMPARE(fieldText(p, "crc_izracunat"), u"0000"_s);
    QCOMPARE(fieldText(p, "sms_email"), u"ne koristi se"_s);

    const QByteArray saved = encodeParamBlock(p, Number);
    QCOMPARE(saved.size(), 768);
    QCOMPARE(saved, golden(u"zero_saved.bin"_s));
    // The same, read through the rules one by one.
    QCOMPARE(saved[0], saved[1]);
    // An empty identifier is padded to seven characters with underscores and closed by a carriage
    // return in the eighth byte.
    QCOMPARE(saved.mid(7, 8), QByteArray("_______\r"));
    QCOMPARE(quint8(saved[65]), 0x2F);
    QCOMPARE(saved.mid(474, 4), QByteArray::fromHex("0000803F")); // K1 1.0
    QCOMPARE(saved.mid(709, 13), QByteArray("ne koristi se"));
    QCOMPARE(quint8(saved[500]), 0xFF);
    QCOMPARE(quint8(saved[528]), 0xFF);
    QCOMPARE(quint8(saved[708]), 0xFF);
    QCOMPARE(saved[698], '0');
    // Zero is not kept for the two RS232 positions; it is saved as 1, as editorRulesWhenSaving
    // also shows for an entered 0.
    QCOMPARE(int(saved[699]), 1);
    QCOMPARE(int(saved[700]), 1);
    // The CRC is stored low byte first in the last two bytes and covers everything before them, so
    // it has to be calculated after the other fields are written.
    QCOMPARE(u16At(saved, 766), int(crc16Xmodem(saved.first(766))));
}

void TestParamBlock::goldenBlocks_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("version 82") << u"block_v82"_s;
    QTest::newRow("version 85") << u"block_v85"_s;
    // A wrong CRC does not stop decoding; the fields are still read and compared.
    QTest::newRow("version 79, wrong CRC") << u"block_v79"_s;
}

// Compares in both directions: every key in the fixture must be a known field, and every field
// must have a line in the fixture. A new editor field therefore fails here until the golden texts
// include it.
void TestParamBlock::goldenBlocks()
{
    QFETCH(QString, name);
    const ParamBlock p = decodeParamBlock(golden(name + u".bin"_s));
    const auto expected = expectedTexts(name + u".txt"_s);
    // Stops a truncated fixture before the comparison loop, which would otherwise have little to
    // check.
    QVERIFY(expected.size() > 90);
    for (const auto &[key, text] : expected) {
        const ParamFieldSpec *f = paramField(key);
        QVERIFY2(f, qPrintable(key));
        QCOMPARE(f->text(p), text);
    }
    // Every field of the editor is covered by the fixture.
    for (const ParamFieldSpec &f : paramFields()) {
        const bool covered
            = std::any_of(expected.begin(), expected.end(), [&](const auto &e) { return e.first == f.key; });
        QVERIFY2(covered, qPrintable(f.key));
    }
}

void TestParamBlock::savingUnchangedBlock()
{
    const QByteArray original = golden(u"block_v82.bin"_s);
    // The result is compared with its own golden file and not with the original, because saving
    // applies the fixed fields even when nothing was edited.
    QCOMPARE(encodeParamBlock(decodeParamBlock(original), Number), golden(u"block_v82_saved.bin"_s));
    // A block of version 84 or more has its hour boxes unchecked: saving writes 24 '0'.
    const QByteArray v85 = encodeParamBlock(decodeParamBlock(golden(u"block_v85.bin"_s)), Number);
    QCOMPARE(v85.mid(68, 24), QByteArray(24, '0'));
    // Byte 698 and the text at 709 go together: '1' with an address here, '0' with "ne koristi se"
    // in zeroBlock.
    QCOMPARE(v85[698], '1');
    QCOMPARE(v85.mid(709, 19), QByteArray("dojava@hidrovela.hr"));
    QCOMPARE(v85.mid(529, 33), QByteArray(33, '\0'));
    // A block read with a wrong CRC saves with a correct one.
    const QByteArray v79 = encodeParamBlock(decodeParamBlock(golden(u"block_v79.bin"_s)), Number);
    QVERIFY(paramBlockCheck(v79).isEmpty());
}

// The version held in the block at the moment of saving picks where the GPRS values go: 79 uses
// offsets 317 to 472, 80 uses 596 to 697. The set not in use is cleared, so no stale copy stays
// behind.
void TestParamBlock::versionDecidesGprsOffsetsWhenSaving()
{
    ParamBlock p = decodeParamBlock(golden(u"block_v79.bin"_s));
    // Keeps the values as first read, since p is edited below and the server must survive the move
    // to the other offsets.
    const ParamBlock asRead = p;
    // Saved as 79: the older offsets, nothing at the newer ones.
    QByteArray b = encodeParamBlock(p, Number);
    // The explicit length makes the closing zero part of the comparison: seven visible characters
    // and the terminator are 8 bytes.
    QCOMPARE(b.mid(317, 8), QByteArray("\"38591\"\0", 8));
    QCOMPARE(b.mid(412, 18), QByteArray("zuva.hidrovela.hr\0", 18));
    QCOMPARE(b.mid(596, 100), QByteArray(100, '\0'));
    QCOMPARE(u16At(b, 696), 0);
    // The version field changed to 80 before saving: the newer offsets, the older ones empty.
    QCOMPARE(set(p, "verzija", u"80"_s), QString());
    QCOMPARE(set(p, "gprs_port", u"8010"_s), QString());
    b = encodeParamBlock(p, Number);
    QCOMPARE(b.mid(317, 156), QByteArray(156, '\0'));
    QCOMPARE(b.mid(629, 18), QByteArray("zuva.hidrovela.hr\0", 18));
    QCOMPARE(b.mid(662, 8), QByteArray("\"38591\"\0", 8));
    // The slot is 33 bytes, 596 to 628, and the server starts at 629. Cutting the text to 32
    // characters leaves room for its closing zero.
    QCOMPARE(b.mid(596, 33), QByteArray("AT+CGDCONT=1,\"IP\",\"data.vip.hr\",\0", 33)); // cut to 32
    QCOMPARE(u16At(b, 696), 8010);
    // The version is written twice, in bytes 0 and 1.
    QCOMPARE(int(b[0]), 80);
    QCOMPARE(int(b[1]), 80);
    // The same block read as 80 shows its values from the newer offsets.
    const ParamBlock again = decodeParamBlock(b);
    QCOMPARE(again.gprsServer, asRead.gprsServer);
    QCOMPARE(fieldText(again, "gprs_port"), u"8010"_s);
}

// Many values are taken as entered and only corrected by encodeParamBlock, so the set calls
// succeed here and the corrections are checked in the saved bytes.
void TestParamBlock::editorRulesWhenSaving()
{
    ParamBlock p = decodeParamBlock(golden(u"block_v82.bin"_s));
    QCOMPARE(set(p, "id_stanice", u"(QTM-5A"_s), QString());
    // The name slot runs from 34 to 50, just before the SMS header at 51, so only 16 characters
    // and a closing zero fit and the Q is dropped.
    QCOMPARE(set(p, "ime_stanice", u"ABCDEFGHIJKLMNOPQ"_s), QString()); // 17 characters
    QCOMPARE(set(p, "sys_temp_k1", u"2.0"_s), QString());
    QCOMPARE(set(p, "sys_temp_k2", u"-7"_s), QString());
    QCOMPARE(set(p, "min_napon", u"11.5"_s), QString());
    QCOMPARE(set(p, "rs232_pozicija_1", u"0"_s), QString());
    QCOMPARE(set(p, "rs232_pozicija_2", u"12"_s), QString());
    // Sixteen hex digits make 8 bytes. The last pair, ZZ, is not hex and is saved as 00.
    QCOMPARE(set(p, "temp_senzor_3", u"28FF4A1C621603ZZ"_s), QString());
    QCOMPARE(set(p, "koristi_gsm", u"0"_s), QString());
    QCOMPARE(set(p, "tip_displeja", QString()), u"\"\" nije ponuđena vrijednost polja \" Tip displeja \"."_s);
    // Empty text is refused for this field, so the unselected state is set directly; it is saved
    // as 0xFF at offset 500.
    p.displayType = NoChoice;
    const QByteArray b = encodeParamBlock(p, Number);
    QCOMPARE(b.mid(7, 8), QByteArray("(QTM-5A\r"));
    // The closing carriage return reads back as an underscore, so seven entered characters return
    // as eight.
    QCOMPARE(decodeParamBlock(b).firmwareId, u"(QTM-5A_"_s);
    QCOMPARE(b.mid(34, 17), QByteArray("ABCDEFGHIJKLMNOP\0", 17));
    QCOMPARE(b.mid(474, 4), QByteArray::fromHex("0000803F")); // K1 2.0 -> 1.0
    QCOMPARE(b.mid(478, 4), QByteArray(4, '\0')); // K2 -7 -> 0
    // The voltage is stored in tenths in one byte: 11.5 becomes 115.
    QCOMPARE(quint8(b[473]), 115);
    // Both positions were out of range, 0 and 12, and both are saved as 1.
    QCOMPARE(int(b[699]), 1);
    QCOMPARE(int(b[700]), 1);
    QCOMPARE(b.mid(266, 8), QByteArray::fromHex("28FF4A1C62160300"));
    QCOMPARE(int(b[109]), 0);
    QCOMPARE(quint8(b[500]), 0xFF);
    QCOMPARE(b.mid(296, 8), b.mid(154, 8)); // coefficient copies
    QCOMPARE(b.mid(304, 8), b.mid(184, 8));

    // Minimum voltage: tenths rounded half to even.
    QCOMPARE(set(p, "min_napon", u"11.25"_s), QString());
    // 11.25 gives 112.5 tenths and goes down to the even 112, where rounding halves up would give
    // 113. Below, 11.75 gives 117.5 and goes up to the even 118.
    QCOMPARE(quint8(encodeParamBlock(p, Number)[473]), 112);
    QCOMPARE(set(p, "min_napon", u"11.75"_s), QString());
    QCOMPARE(quint8(encodeParamBlock(p, Number)[473]), 118);
    // The SMS header template carries the configured number.
    QCOMPARE(encodeParamBlock(p, u"12345678901"_s).mid(51, 15), QByteArray::fromHex("0011000B912143658709F100F5AA2F"));
}

// Each row gives a key, the entered text, whether it is taken, and the text shown afterwards. The
// last column stays empty for refused rows, where it is not read.
void TestParamBlock::fieldChecks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("shown");
    QTest::newRow("decimal byte") << u"interval_mjerenja"_s << u"60"_s << true << u"60"_s;
    // A leading $ marks hexadecimal, so $FF is 255; the same digits without it are refused below.
    QTest::newRow("hex byte") << u"interval_mjerenja"_s << u"$FF"_s << true << u"255"_s;
    QTest::newRow("byte too large") << u"interval_mjerenja"_s << u"300"_s << false << QString();
    QTest::newRow("negative byte") << u"interval_mjerenja"_s << u"-1"_s << false << QString();
    QTest::newRow("not a number") << u"interval_mjerenja"_s << u"15 min"_s << false << QString();
    QTest::newRow("hex without $") << u"interval_mjerenja"_s << u"FF"_s << false << QString();
    QTest::newRow("signed word") << u"min_razina_1"_s << u"-32768"_s << true << u"-32768"_s;
    // Hex input gives the 16 bits themselves, so $FFFF is taken and shown as -1, although decimal
    // input stops at 32767.
    QTest::newRow("signed word as bits") << u"min_razina_1"_s << u"$FFFF"_s << true << u"-1"_s;
    QTest::newRow("signed word too large") << u"min_razina_1"_s << u"32768"_s << false << QString();
    QTest::newRow("buffer in hex") << u"sys_bafer"_s << u"$00ff"_s << true << u"$00FF"_s;
    QTest::newRow("running time") << u"vrijeme_rada"_s << u"-5"_s << true << u"-5"_s;
    QTest::newRow("decimal with point") << u"gsm_bon"_s << u"12.345"_s << true << u"12.35"_s;
    QTest::newRow("decimal with comma") << u"gsm_bon"_s << u"12,5"_s << false << QString();
    // The field is a single-precision number, whose largest value is about 3.4e38.
    QTest::newRow("float overflow") << u"gsm_bon"_s << u"1e40"_s << false << QString();
    QTest::newRow("voltage with comma stops saving") << u"min_napon"_s << u"11,5"_s << false << QString();
    // 25.6 volts would be 256 tenths, one more than a byte holds.
    QTest::newRow("voltage above a byte") << u"min_napon"_s << u"25.6"_s << false << QString();
    QTest::newRow("sensor by name") << u"tip_senzora_1"_s << u"KPSI Sonda"_s << true << u"KPSI Sonda"_s;
    // A choice can be entered by its code as well as by its name, and the name is shown either
    // way.
    QTest::newRow("sensor by code") << u"tip_senzora_2"_s << u"0"_s << true << u"NIJE INSTALIRAN"_s;
    QTest::newRow("flag") << u"gsm_stalno"_s << u"2"_s << false << QString();
    QTest::newRow("read-only") << u"crc"_s << u"0000"_s << false << QString();
}

// A taken value must read back as the expected text. A refused one must leave the whole block as
// it was, which the comparison with before checks across all its compared fields.
void TestParamBlock::fieldChecks()
{
    QFETCH(QString, key);
    QFETCH(QString, entered);
    QFETCH(bool, taken);
    QFETCH(QString, shown);
    ParamBlock p = decodeParamBlock(golden(u"block_v82.bin"_s));
    const ParamBlock before = p;
    const QString error = setParamTexts(p, { { key, entered } });
    QCOMPARE(error.isEmpty(), taken);
    if (taken)
        QCOMPARE(paramField(key)->text(p), shown);
    else
        QVERIFY(p == before);
}

void TestParamBlock::checksAndStoredText()
{
    const QByteArray v82 = golden(u"block_v82.bin"_s);
    const QByteArray v79 = golden(u"block_v79.bin"_s);
    QCOMPARE(paramBlockCheck(v82), QString());
    // The length is checked before the CRC, and the message carries the actual number of bytes.
    QCOMPARE(paramBlockCheck(v82.left(767)), u"NOK: 767"_s);
    QCOMPARE(paramBlockCheck(QByteArray()), u"NOK: 0"_s);
    // This fixture stores 1234 as its CRC; the message puts the stored value first and the
    // calculated one second.
    QCOMPARE(paramBlockCheck(v79), u"CRC greska: 1234<>"_s + crcText(crc16Xmodem(v79.first(766))));

    // Stored Base64: white space is skipped; only exactly 768 bytes are used.
    QString b64 = zuva::data::ToBase64(v82);
    b64.insert(100, u"\r\n\t ");
    StoredParamBlock s = paramBlockFromStored(b64, false);
    QCOMPARE(s.bytes, v82);
    QVERIFY(s.error.isEmpty());
    // Valid Base64 of the wrong length gives no bytes at all, and the decoded length appears in
    // both the check and the error.
    s = paramBlockFromStored(zuva::data::ToBase64(v82.left(700)), false);
    QVERIFY(s.bytes.isEmpty());
    QCOMPARE(s.check, u"NOK: 700"_s);
    QVERIFY(s.error.contains(u"700"));
    s = paramBlockFromStored(u"*** nije Base64 ***"_s, false);
    QVERIFY(s.bytes.isEmpty());
    QCOMPARE(s.check, u"NOK: 0"_s);
    // The second argument says the database column is null, which has its own message, distinct
    // from text that can't be decoded.
    s = paramBlockFromStored(QString(), true);
    QCOMPARE(s.error, u"Parametri stanice nisu zapisani u bazi"_s);
    // Tells a block kept as Base64 text from the same block as raw bytes.
    QVERIFY(looksLikeBase64Block(zuva::data::ToBase64(v82).toLatin1()));
    QVERIFY(!looksLikeBase64Block(v82));
}

void TestParamBlock::files()
{
    QTemporaryDir dir;
    const QByteArray v82 = golden(u"block_v82.bin"_s);
    const QString path = dir.filePath(u"STANICA.EEP"_s);
    QCOMPARE(saveParamFile(path, v82), QString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), v82);
    f.close();
    QCOMPARE(loadParamFile(path).bytes, v82);

    // The file is closed when the lambda returns, so its bytes are written out before
    // loadParamFile opens it. A failed QVERIFY leaves only the lambda, not the test.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile out(dir.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    write(u"short.bin"_s, v82.left(10));
    LoadedParamBlock l = loadParamFile(dir.filePath(u"short.bin"_s));
    // A short file is filled with zeros to 768 bytes, here 10 + 758, while fileSize keeps the real
    // length so that a caller can tell.
    QCOMPARE(l.bytes, v82.left(10) + QByteArray(758, '\0'));
    QCOMPARE(l.fileSize, 10);
    write(u"long.bin"_s, v82 + QByteArray(5000, 'x'));
    // Only the first 768 bytes of a longer file are used.
    QCOMPARE(loadParamFile(dir.filePath(u"long.bin"_s)).bytes, v82);
    l = loadParamFile(dir.filePath(u"missing.bin"_s));
    QVERIFY(l.bytes.isEmpty());
    QVERIFY(!l.error.isEmpty());
    // A block of the wrong size is refused before the file is created, so no partial file appears
    // on disk.
    QVERIFY(!saveParamFile(dir.filePath(u"bad.bin"_s), v82.left(100)).isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(u"bad.bin"_s)));
}

// Feeds random bytes through decoding, saving, field texts and the check. Whatever came in, the
// saved block must have 768 bytes and a matching CRC.
void TestParamBlock::arbitraryBytesAreSafe()
{
    // The fixed seed repeats the same blocks on each run, so a failure can be reproduced.
    QRandomGenerator rng(20240305);
    for (int i = 0; i < 300; ++i) {
        // The upper bound is exclusive: lengths run from 0 to 1599, on both sides of the 768 a
        // block needs.
        QByteArray b(int(rng.bounded(0, 1600)), '\0');
        for (char &c : b)
            c = char(rng.bounded(256));
        const ParamBlock p = decodeParamBlock(b);
        const QByteArray e = encodeParamBlock(p, Number);
        QCOMPARE(e.size(), 768);
        QVERIFY(paramBlockCheck(e).isEmpty());
        // The texts are thrown away, since random input has no expected ones; the calls only have
        // to return.
        for (const ParamFieldSpec &f : paramFields())
            (void)f.text(p);
        (void)paramBlockCheck(b);
    }
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestParamBlock)
#include "tst_paramblock.moc"
