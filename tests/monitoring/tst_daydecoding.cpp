// Data block decoding: day records in text and binary form, the block-list report and the short
// status texts, against fixtures built from the layouts by golden/make_golden.py.
#include "core/monitoring/blocklist.h"
#include "core/monitoring/dayrecord.h"
#include "core/monitoring/gprsmessage.h"
#include "core/monitoring/statustexts.h"

#include "core/data/sqltext.h"
#include "core/app/windows1250.h"
#include "core/station/crc16.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace zuva::monitoring;
using namespace Qt::Literals::StringLiterals;

namespace {

// The clock every decoding here is measured against: 14:00 on 5 March 2024, with the summer time
// flag off. It is fixed so that the check for records from the future gives the same answer
// whenever the tests run, and UTC keeps the zone of the process out of it.
const DecodeContext Winter { QDateTime(QDate(2024, 3, 5), QTime(14, 0), Qt::UTC), false };
// Station code 1003 with two channels. In the records the code appears low byte first, as the
// digits EB03 (hexadecimal 03EB is 1003).
const StationScope Station { 1003, 2 };

// Ends the whole run when a file cannot be opened, so an absent fixture is not mistaken for empty
// input, which the decoders also accept.
QByteArray read(const QString &name)
{
    QFile f(QStringLiteral(ZUVA_MONITORING_GOLDEN "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// Chooses the decoder from the start of the fixture's name, so a new fixture needs one of these
// prefixes unless it is a day record. The message and the block list are passed on as raw bytes; a
// day record is text and is converted from Windows-1250 first.
QString display(const QString &name, const QByteArray &input)
{
    if (name.startsWith(u"gprs_message"))
        return ShowGprsDataMessage(input, Station, Winter);
    if (name.startsWith(u"block_list"))
        return ShowBlockList(input, Station, Winter);
    return ShowDayRecord(zuva::app::fromWindows1250(input), Winter);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests share just the constants above and the fixture files, so each
// can be run alone and in any order.
class TestDayDecoding : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void measuredValues_data();
    void measuredValues();
    void headerAndFields();
    void valueAndDateMarkers_data();
    void valueAndDateMarkers();
    void summerTimeLimit();
    void gprsMessagesByType_data();
    void gprsMessagesByType();
    void fileContents();
    void smsStatus_data();
    void smsStatus();
    void controlBlock_data();
    void controlBlock();
    void arbitraryInputIsSafe();
};

// Makes one row per .in file found in the folder, so a new pair of files is picked up without a
// change here.
void TestDayDecoding::fixtures_data()
{
    QTest::addColumn<QString>("name");
    const QStringList inputs
        = QDir(QStringLiteral(ZUVA_MONITORING_GOLDEN)).entryList({ u"*.in"_s }, QDir::Files, QDir::Name);
    // With a wrong or half-filled folder there would be few rows or none and little would be
    // tested; the lower bound turns that into a failure.
    QVERIFY(inputs.size() >= 18);
    // Dropping the last three characters leaves the common name of the pair: single_ch1.in gives
    // single_ch1, to which fixtures() adds .in and .out.
    for (const QString &in : inputs)
        QTest::newRow(qPrintable(in)) << in.chopped(3);
}

void TestDayDecoding::fixtures()
{
    QFETCH(QString, name);
    // The whole report is compared, so a changed blank or line end fails too. Expected texts are
    // UTF-8, whatever the encoding of the input.
    QCOMPARE(display(name, read(name + u".in"_s)), QString::fromUtf8(read(name + u".out"_s)));
}

// Four digits hold a 16-bit value, low byte first: "1027" is hexadecimal 2710, or 10000. A value
// with the sign bit set is raised by 2, so "FDFF" is FFFD, -3, and becomes -1, while "FEFF" is -2
// and becomes 0. The row names give the digits in swapped order only for some rows. 7FFF is the
// mark for no value and is not treated as a number.
void TestDayDecoding::measuredValues_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("value");
    QTest::newRow("FFFD is -1") << u"FDFF"_s << -1;
    QTest::newRow("0010 is 16") << u"1000"_s << 16;
    QTest::newRow("1027 is 10000") << u"1027"_s << 10000;
    QTest::newRow("7FFF stays no value") << u"FF7F"_s << NoValue;
    QTest::newRow("8000 + 2") << u"0080"_s << -32766;
    QTest::newRow("FFFE wraps to 0") << u"FEFF"_s << 0;
    QTest::newRow("lower case") << u"fdff"_s << -1;
}

void TestDayDecoding::measuredValues()
{
    QFETCH(QString, digits);
    QFETCH(int, value);
    // The current value of a single-channel record.
    const QString text = QString(u"(QTM-61\nEB03000000"_s + digits + u"050318"_s);
    // The record stops right after its date, which shows that the current value is decoded even
    // when the day's values are absent.
    QCOMPARE(DecodeDayRecord(text, Winter).value1, value);
}

// Reads a sound record field by field, then puts other headers in front of the same body to show
// how type and channel steer the decoding.
void TestDayDecoding::headerAndFields()
{
    const QByteArray in = read(u"single_ch1.in"_s);
    const DecodedDayRecord r = DecodeDayRecord(QString::fromLatin1(in), Winter);
    QVERIFY(r.error.isEmpty());
    QCOMPARE(r.type, 6);
    QCOMPARE(r.channel, u'1');
    QCOMPARE(r.stationCode, 1003);
    QCOMPARE(r.time, QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5), Qt::UTC));
    QCOMPARE(r.voltage2, 124);
    QCOMPARE(r.spare, 0);
    // A type that is not a digit is 1.
    const QString body = QString::fromLatin1(in.mid(8));
    // The body starts after the 8 characters of "(QTM-61" and its line feed, so each of the
    // following calls changes nothing but the header.
    QCOMPARE(DecodeDayRecord(QString(u"(QTM-x1\n"_s + body), Winter).type, 1);
    // Type 5 with channel '0' is refused, any other type with '0' is read.
    QCOMPARE(DecodeDayRecord(QString(u"(QTM-50\n"_s + body), Winter).error, u"[KRIVI KANAL] "_s);
    QVERIFY(DecodeDayRecord(QString(u"(QTM-60\n"_s + body), Winter).error.isEmpty());
    // Type below 5 with channel '2': a single-channel record of channel 1.
    const DecodedDayRecord low = DecodeDayRecord(QString(u"(QTM-42\n"_s + body), Winter);
    // The value lands in value1 although the header names channel 2, and value2 keeps the mark for
    // no value.
    QCOMPARE(low.value1, 250);
    QCOMPARE(low.value2, NoValue);
    // Markers never exceed 80 characters.
    const QString bad = QString(u"(QTM-61\nEB0300000C0000050318"_s + QString(48 * 2, u'G'));
    const DecodedDayRecord many = DecodeDayRecord(bad, Winter);
    // One marker such as "[KRIVI PODATAK (1] " takes 19 characters. Four fill 76, so the limit
    // cuts the fifth after 4 characters; a reader of the error text cannot count on a closing
    // bracket at its end.
    QCOMPARE(many.error.size(), 80);
    QVERIFY(many.error.startsWith(u"[KRIVI PODATAK (1] [KRIVI PODATAK (2] "));
}

// The current values and the date of both layouts, each spoilt on its own (hand-written digits:
// code 1003, 00:00:00 or 14:10:00, 5 March 2024).
void TestDayDecoding::valueAndDateMarkers_data()
{
    // After the code and the time (seconds, minutes, hours) the two layouts differ: a
    // single-channel record has the value and then the date, a two-channel record, marked D, has
    // the date and then both values. Spoiling one group at a time shows that the decoder looks in
    // the right place for each.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("channel 1 value") << u"(QTM-61\nEB03000000ZZ00050318"_s << u"[KRIVI PODATAK #1] "_s;
    QTest::newRow("channel 2 value") << u"(QTM-62\nEB0300000010Z0050318"_s << u"[KRIVI PODATAK #2] "_s;
    QTest::newRow("type 4, channel 2: still channel 1") << u"(QTM-42\nEB030000001G00050318"_s << u"[KRIVI PODATAK #1] "_s;
    // The date digits 000318 mean day 0 of March 2024.
    QTest::newRow("single-channel date") << u"(QTM-61\nEB030000001000000318"_s << u"[KRIVI DATUM] "_s;
    // 000A0E is 14:10:00, ten minutes after the fixed clock. Both faults are reported, the value
    // before the time, and the time marker has no blank after it, unlike the others.
    QTest::newRow("value and time ahead")
        << u"(QTM-61\nEB03000A0EZZ00050318"_s << u"[KRIVI PODATAK #1] [KRIVI TERMIN 2024/03/05 14:10:00]"_s;
    QTest::newRow("two channels: value 1") << u"(QTM-6D\nEB03000000050318ZZ001000"_s << u"[KRIVI PODATAK #1] "_s;
    QTest::newRow("two channels: value 2") << u"(QTM-6D\nEB030000000503181000xx00"_s << u"[KRIVI PODATAK #2] "_s;
    QTest::newRow("two channels: both values")
        << u"(QTM-6D\nEB03000000050318ZZ00ZZ00"_s << u"[KRIVI PODATAK #1] [KRIVI PODATAK #2] "_s;
    // 320D18 reads as day 50 of month 13.
    QTest::newRow("two channels: date") << u"(QTM-6D\nEB03000000320D1810001000"_s << u"[KRIVI DATUM] "_s;
    // Channel 1 has two of its four digits and channel 2 has none. Missing digits are marked just
    // like wrong ones.
    QTest::newRow("two channels: value cut off") << u"(QTM-6D\nEB0300000005031810"_s << u"[KRIVI PODATAK #1] [KRIVI PODATAK #2] "_s;
    // This header has no line feed: the channel digit follows DPD9 directly and the code comes
    // right after it. The rest is laid out as in a single-channel record.
    QTest::newRow("DPD9 value") << u"DPD91EB03000000Z000050318"_s << u"[KRIVI PODATAK #1] "_s;
}

void TestDayDecoding::valueAndDateMarkers()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const DecodedDayRecord r = DecodeDayRecord(text, Winter);
    QCOMPARE(r.error, error);
    // For a record with an error the display is the warning line alone, with no table of values
    // after it.
    QCOMPARE(ShowDayRecord(r), u"** Greška u bloku podataka: "_s + error);
}

// Records carry standard time, so in summer the clock has to be set back an hour before the two
// are compared. The tolerance is five minutes: with the clock at 14:00, 14:05 passes in winter and
// 14:06 does not.
void TestDayDecoding::summerTimeLimit()
{
    // A record of 13:10 standard time: in summer (now 14:00 summer time = 13:00 standard) it is
    // 10 minutes ahead; in winter it is in the past.
    const QString text = u"(QTM-61\nEB03000A0D0000050318"_s;
    // The clock reading stays the same and only the flag changes, so a different result can come
    // from nothing but the summer time correction.
    const DecodeContext summer { Winter.now, true };
    QCOMPARE(DecodeDayRecord(text, summer).error, u"[KRIVI TERMIN 2024/03/05 13:10:00]"_s);
    QVERIFY(!DecodeDayRecord(text, Winter).error.contains(u"TERMIN"));
    // Five minutes ahead in winter is still accepted, six are not.
    QVERIFY(!DecodeDayRecord(u"(QTM-61\nEB030005"
                             "0E0000050318"_s,
        Winter)
                 .error.contains(u"TERMIN"));
    QVERIFY(DecodeDayRecord(u"(QTM-61\nEB030006"
                            "0E0000050318"_s,
        Winter)
                .error.contains(u"TERMIN"));
}

// The type number selects both the heading and the decoder. Type 10 also looks at the content,
// since a day record and any other text arrive under the same number. An unlisted type such as 77
// is shown as stored, without Base64 decoding, whereas for type 1 text that is not Base64 gives a
// message that quotes it. An empty message decodes to 0 bytes and is reported by its length.
void TestDayDecoding::gprsMessagesByType_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("starts");
    const QString message = zuva::data::ToBase64(read(u"gprs_message.in"_s));
    const QString blocks = zuva::data::ToBase64(read(u"block_list.in"_s));
    QTest::newRow("1: data message") << 1 << message << u"Dnevni podaci stanice \"1003\""_s;
    QTest::newRow("10: day record text") << 10 << zuva::data::ToBase64(read(u"dpd9.in"_s)) << u"Dnevni podaci"_s;
    QTest::newRow("10: other text") << 10 << zuva::data::ToBase64("+CSQ: 20,0") << u"gprsSMS:\r\n\r\n+CSQ: 20,0"_s;
    QTest::newRow("20: blocks") << 20 << blocks << u"Blok podataka XVD stanice:\r\n\r\nBroj blokova: 2"_s;
    QTest::newRow("200: blocks") << 200 << blocks << u"Podaci XVD stanice:\r\n\r\nBroj blokova: 2"_s;
    QTest::newRow("41: Telit") << 41 << zuva::data::ToBase64("OK") << u"Telit:\r\n\r\nOK"_s;
    QTest::newRow("other: as stored") << 77 << u"abc=="_s << u"abc=="_s;
    QTest::newRow("not Base64") << 1 << u"@@@"_s << u"Poruka nije ispravan Base64 zapis:\r\n@@@"_s;
    QTest::newRow("empty") << 1 << QString() << u"GPRS poruka ima 0 bajta umjesto 128."_s;
}

void TestDayDecoding::gprsMessagesByType()
{
    QFETCH(int, tip);
    QFETCH(QString, stored);
    QFETCH(QString, starts);
    // Comparing the start is enough to tell which branch was taken; the full texts are covered by
    // fixtures().
    QVERIFY2(ShowGprsMessage(tip, stored, Station, Winter).startsWith(starts),
        qPrintable(ShowGprsMessage(tip, stored, Station, Winter)));
}

void TestDayDecoding::fileContents()
{
    // ShowStationData gets neither a name nor a type and has to recognise the layout from the
    // bytes. Using the same .out files as fixtures() ties it to the text the specific decoders
    // give.
    QCOMPARE(
        ShowStationData(read(u"gprs_message.in"_s), Station, Winter), QString::fromUtf8(read(u"gprs_message.out"_s)));
    QCOMPARE(ShowStationData(read(u"block_list.in"_s), Station, Winter), QString::fromUtf8(read(u"block_list.out"_s)));
    // A line end added after the record must not change the result.
    QCOMPARE(ShowStationData(read(u"two_channel_hour5.in"_s) + "\r\n", Station, Winter),
        QString::fromUtf8(read(u"two_channel_hour5.out"_s)));
    // Content of no known layout is reported with its length.
    QVERIFY(ShowStationData("xyz", Station, Winter).contains(u"3 bajta"));
    // A one-channel station shows only channel 1 of a data message.
    const QString one = ShowGprsDataMessage(read(u"gprs_message.in"_s), { 1003, 1 }, Winter);
    QVERIFY(one.contains(u"Podaci senzora #1"));
    QVERIFY(!one.contains(u"senzor #2"));
}

// The result is a heading followed by suffixes. Two signs of synchronisation in one message add
// the same suffix twice. A reset changes the heading and drops the synchronisation suffix, but a
// time correction is still added.
void TestDayDecoding::smsStatus_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << u"Status OK"_s << u"Status stanice"_s;
    QTest::newRow("both synchronisations") << u"SYNHRO 7 tSMS -> VRIJEME uskladjeno"_s
                                           << u"Status stanice - sinhronizacija vremena - sinhronizacija vremena"_s;
    QTest::newRow("reset with correction")
        << u"(RESET) Status stanice, korekcija vremena"_s << u"RESET stanice - korekcija vremena"_s;
    QTest::newRow("reset replaces synchronisation") << u"SYNHRO 7 (RESET)"_s << u"RESET stanice"_s;
}

void TestDayDecoding::smsStatus()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ShowSmsStatus(message), text);
}

// The code is written high byte first here, 03EB, unlike in the day records. The stamp is in two
// groups with six digits between them: 050318 is day, month and year, and 2D040D is 45 seconds, 4
// minutes, 13 hours. When a stamp cannot be read the heading stands alone, with no error text.
void TestDayDecoding::controlBlock_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    const QString heading = u"Kontrolni blok stanice"_s;
    QTest::newRow("time stamp") << u"(MXVD-KB)03EB0000000"
                                   "050318"
                                   "000000"
                                   "2D040D"
                                   "0C"_s
                                << heading + u" zapisan 05.03.24 13:04:45"_s;
    QTest::newRow("no parenthesis") << u"MXVD-KB 03EB"_s << heading;
    // 1F0218 is 31 February 2024: each number is in range by itself, but the day does not exist.
    QTest::newRow("impossible date") << u"(MXVD-KB)03EB0000000"
                                        "1F0218"
                                        "000000"
                                        "2D040D"_s
                                     << heading;
    // The last pair, 18, is hour 24, one past the last valid hour.
    QTest::newRow("impossible time") << u"(MXVD-KB)03EB0000000"
                                        "050318"
                                        "000000"
                                        "2D0418"_s
                                     << heading;
    QTest::newRow("too short") << u"(MXVD-KB)03EB000"_s << heading;
    // Qt's number conversion accepts a leading plus, so "+5" would pass as 5 and give a believable
    // date. The digits therefore have to be checked as characters.
    QTest::newRow("signs are not digits") << u"(MXVD-KB)03EB0000000"
                                             "+50318"
                                             "000000"
                                             "2D040D"_s
                                          << heading;
}

void TestDayDecoding::controlBlock()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ShowControlBlock(message), text);
}

// Apart from the length of the error text nothing is compared: the other calls pass by returning.
// The seed is fixed, so a failing round comes back on the next run.
void TestDayDecoding::arbitraryInputIsSafe()
{
    QRandomGenerator rng(9);
    const QByteArray valid = read(u"single_ch1.in"_s);
    const QString alphabet = u"0123456789ABCDEFabcdefG(QTM-DP9\n"_s;
    for (int i = 0; i < 2000; ++i) {
        // Texts: random, and mutations of a sound record.
        QString t;
        if (i % 2) {
            const int n = int(rng.bounded(0, 200));
            for (int k = 0; k < n; ++k)
                t += alphabet[int(rng.bounded(alphabet.size()))];
        } else {
            // Even rounds take a beginning of the sound record, from nothing up to all of it, and
            // replace one character. Such texts get past the header checks far more often than
            // random ones and reach the later fields.
            t = QString::fromLatin1(valid.left(int(rng.bounded(valid.size() + 1))));
            if (!t.isEmpty())
                t[int(rng.bounded(t.size()))] = alphabet[int(rng.bounded(alphabet.size()))];
        }
        const DecodedDayRecord r = DecodeDayRecord(t, Winter);
        QVERIFY(r.error.size() <= 80);
        (void)ShowDayRecord(r);
        (void)ShowControlBlock(t);
        // Bytes: short, long, odd lengths.
        QByteArray b(int(rng.bounded(0, 1200)), '\0');
        for (char &c : b)
            c = char(rng.bounded(256));
        // Random bytes would rarely begin with code 1003, and the decoding of days would hardly be
        // exercised, so every third round puts the code in, low byte first.
        if (i % 3 == 0 && b.size() >= 2)
            b[0] = char(0xEB), b[1] = char(0x03); // the station's code: days get decoded
        (void)ShowBlockList(b, Station, Winter);
        (void)ShowGprsDataMessage(b, Station, Winter);
        (void)ShowStationData(b, Station, Winter);
    }
}

// No window is needed, so the core application object is enough. The .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDayDecoding)
#include "tst_daydecoding.moc"
