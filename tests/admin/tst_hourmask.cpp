// Hour masks in both forms: the text of a mask number and the 24-character station string with its
// reading, cutting, padding and writing rules.
#include "core/admin/hourmask.h"

#include <QTest>

using namespace zuva::admin;
using namespace Qt::Literals::StringLiterals;

// Checks the conversions between a 32-bit hour mask, its readable list and a 24-character station
// string that carries two masks, a and b. In the string the first character stands for hour 1 and
// the last for midnight, while in a mask midnight is bit 0. Fixed rows cover reading and writing
// separately, and a closing loop feeds the writer's output back to the reader. Qt Test calls each
// _data slot first, then runs the slot of the same name once per row.
class TestHourMask : public QObject
{
    Q_OBJECT

private slots:
    void maskText_data();
    void maskText();
    void columnValues();
    void stringToMasks_data();
    void stringToMasks();
    void masksToString_data();
    void masksToString();
    void roundTripOfEveryMaskPair();
};

void TestHourMask::maskText_data()
{
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << 0u << QString();
    QTest::newRow("0, 6, 12, 18") << ((1u << 0) | (1u << 6) | (1u << 12) | (1u << 18)) << u"0, 6, 12, 18"_s;
    QTest::newRow("midnight only") << 1u << u"0"_s;
    QTest::newRow("last hour") << (1u << 23) << u"23"_s;
    QTest::newRow("bits 24 and above not shown") << ((1u << 24) | (1u << 31) | (1u << 5)) << u"5"_s;
    QTest::newRow("only high bits") << ((1u << 24) | (1u << 30)) << QString();
    QTest::newRow("all hours")
        << AllHours << u"0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23"_s;
}

void TestHourMask::maskText()
{
    QFETCH(quint32, mask);
    QFETCH(QString, text);
    QCOMPARE(hourMaskText(mask), text);
}

void TestHourMask::columnValues()
{
    QCOMPARE(hourMaskText(QVariant()), QString()); // a null column
    QCOMPARE(hourMaskText(QVariant(qlonglong(1 << 6))), u"6"_s);
    QCOMPARE(hourMaskFromColumn(QVariant(qlonglong(-1))), AllHours); // a full 32-bit word
    QCOMPARE(hourMaskFromColumn(QVariant(u"abc"_s)), 0u);
    // The shift binds tighter than the bar, so the value is 2^40 + 3; bit 40 falls outside the
    // mask and bits 0 and 1 remain, giving 3.
    QCOMPARE(hourMaskFromColumn(QVariant(qlonglong(1) << 40 | 3)), 3u);
}

void TestHourMask::stringToMasks_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("a");
    QTest::addColumn<quint32>("b");
    const int notify = int(HourStringKind::Notification);
    const int request = int(HourStringKind::Request);
    QTest::newRow("23 zeros and 3: both at midnight") << QString(23, u'0') + u'3' << notify << 1u << 1u;
    // '1' sets only mask a and '2' only mask b, at the hour one above the character's index; the
    // 22 missing characters count as zeros.
    QTest::newRow("\"12\": hour 1 SMS, hour 2 GPRS") << u"12"_s << notify << (1u << 1) << (1u << 2);
    QTest::newRow("empty") << QString() << notify << 0u << 0u;
    QTest::newRow("longer text is cut") << QString(24, u'0') + u"3333" << notify << 0u << 0u;
    QTest::newRow("unknown characters choose nothing") << u"x4 9-"_s << notify << 0u << 0u;
    QTest::newRow("SMS hours 6 and 18") << u"000001000000000001000000"_s << notify << ((1u << 6) | (1u << 18)) << 0u;
    // A request string fills one mask: the '1' at index 0 gives bit 1, the '1' at index 23 gives
    // bit 0, and the '2' and '3' between them set nothing.
    QTest::newRow("request: '1' only") << u"123"_s + QString(20, u'0') + u'1' << request << ((1u << 1) | 1u) << 0u;
    QTest::newRow("request: 3 is nothing") << QString(23, u'0') + u'3' << request << 0u << 0u;
}

void TestHourMask::stringToMasks()
{
    QFETCH(QString, stored);
    QFETCH(int, kind);
    QFETCH(quint32, a);
    QFETCH(quint32, b);
    const HourMasks m = hourStringToMasks(stored, HourStringKind(kind));
    QCOMPARE(m.a, a);
    QCOMPARE(m.b, b);
}

void TestHourMask::masksToString_data()
{
    QTest::addColumn<quint32>("a");
    QTest::addColumn<quint32>("b");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    const int notify = int(HourStringKind::Notification);
    QTest::newRow("nothing") << 0u << 0u << notify << QString(24, u'0');
    QTest::newRow("midnight both") << 1u << 1u << notify << QString(23, u'0') + u'3';
    QTest::newRow("hour 1 SMS, hour 2 GPRS") << (1u << 1) << (1u << 2) << notify << u"12"_s + QString(22, u'0');
    QTest::newRow("bits above 23 ignored") << (1u << 24) << (1u << 31) << notify << QString(24, u'0');
    // Bit 7 lands at index 6 and bit 0 at index 23; the full mask b leaves no '2' or '3' behind.
    QTest::newRow("request hours ignore mask B")
        << ((1u << 7) | 1u) << AllHours << int(HourStringKind::Request) << u"000000100000000000000001"_s;
}

void TestHourMask::masksToString()
{
    QFETCH(quint32, a);
    QFETCH(quint32, b);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(masksToHourString({ a, b }, HourStringKind(kind)), text);
    QCOMPARE(masksToHourString({ a, b }, HourStringKind(kind)).size(), 24);
}

void TestHourMask::roundTripOfEveryMaskPair()
{
    // Every hour in every state, and a text of two characters written back as 24.
    for (int h = 0; h < 24; ++h) {
        for (int state = 0; state < 4; ++state) {
            // Bit 0 of state selects mask a and bit 1 mask b, so state 3 at hour 0 gives { 1, 1 },
            // written as 23 zeros and '3'.
            const HourMasks m { (state & 1) ? 1u << h : 0u, (state & 2) ? 1u << h : 0u };
            // Both calls leave the kind at its default, which has to keep mask b for states 2 and
            // 3 to come back.
            QCOMPARE(hourStringToMasks(masksToHourString(m)), m);
        }
    }
    QCOMPARE(masksToHourString(hourStringToMasks(u"12")), u"12"_s + QString(22, u'0'));
    QCOMPARE(normalizedHourString(u"12"), u"12"_s + QString(22, u'0'));
    QCOMPARE(normalizedHourString(QString(30, u'1')), QString(24, u'1'));
}

QTEST_GUILESS_MAIN(TestHourMask)
#include "tst_hourmask.moc"
