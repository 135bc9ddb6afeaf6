/*
 * Tests the helpers that build SQL text: the row limit keyword, dates, quoted strings and Base64.
 * They are pure functions, so each test is a table of inputs and exact outputs. Quoting and Base64
 * meet in the user records, where the login code stores binary blocks as text.
 */
#include "core/data/sqltext.h"

#include <QTest>

using namespace zuva::data;

class TstSqlText : public QObject
{
    Q_OBJECT

private slots:
    // TOP is the keyword of SQL Server and FIRST that of Firebird; the flag chooses between them.
    void rowLimit()
    {
        QCOMPARE(RowLimitKeyword(true), QStringLiteral("TOP"));
        QCOMPARE(RowLimitKeyword(false), QStringLiteral("FIRST"));
    }

    // Three forms of one moment. SqlDateTimeText pads with zeros and drops the time at midnight,
    // DateLiteral has no time and no padding, and DateTimeLiteral writes the time even when it is
    // 0:0:0.
    void dateTexts_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QString>("sqlText");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateTime");
        // UTC has no daylight saving, so the hour 02:30 of the last row exists on each machine.
        auto dt = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
        };
        QTest::newRow("midnight") << dt(2012, 3, 5, 0, 0, 0) << "2012/03/05" << "2012/3/5" << "2012/3/5 0:0:0";
        QTest::newRow("morning") << dt(2012, 3, 5, 7, 8, 9) << "2012/03/05 07:08:09" << "2012/3/5" << "2012/3/5 7:8:9";
        QTest::newRow("end of day") << dt(2023, 12, 31, 23, 59, 59) << "2023/12/31 23:59:59" << "2023/12/31"
                                    << "2023/12/31 23:59:59";
        // One second after midnight is enough for the padded form to show the time.
        QTest::newRow("only seconds") << dt(2020, 1, 1, 0, 0, 1) << "2020/01/01 00:00:01" << "2020/1/1" << "2020/1/1 0:0:1";
        // Milliseconds do not count as a time of day for the date-only form.
        QTest::newRow("milliseconds") << dt(2020, 1, 1, 0, 0, 0, 500) << "2020/01/01" << "2020/1/1" << "2020/1/1 0:0:0";
        QTest::newRow("spring gap hour kept") << dt(2024, 3, 31, 2, 30, 0) << "2024/03/31 02:30:00" << "2024/3/31"
                                              << "2024/3/31 2:30:0";
    }
    void dateTexts()
    {
        QFETCH(QDateTime, t);
        QFETCH(QString, sqlText);
        QFETCH(QString, date);
        QFETCH(QString, dateTime);
        QCOMPARE(SqlDateTimeText(t), sqlText);
        QCOMPARE(DateLiteral(t), date);
        // The overload for a plain date has to give the same text as the one for a date with time.
        QCOMPARE(DateLiteral(t.date()), date);
        QCOMPARE(DateTimeLiteral(t), dateTime);
    }

    void quote_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "Sava" << "Sava";
        QTest::newRow("O'Brien") << "O'Brien" << "O''Brien";
        // Each apostrophe is doubled on its own, so two become four; an existing pair is not taken
        // as already quoted.
        QTest::newRow("only quotes") << "''" << "''''";
        QTest::newRow("injection") << "x' or '1'='1" << "x'' or ''1''=''1";
        // The character is removed, not replaced: a, NUL, b and an apostrophe give ab followed by
        // two apostrophes.
        QTest::newRow("NUL removed") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b'")) << "ab''";
        QTest::newRow("double quote kept") << "a\"b" << "a\"b";
        QTest::newRow("croatian") << "Šđčćž'" << "Šđčćž''";
        QTest::newRow("empty") << "" << "";
    }
    void quote()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(SqlQuote(in), out);
        // SqlString is the quoted text put between apostrophes, so an empty input gives two
        // apostrophes.
        QCOMPARE(SqlString(in), u'\'' + out + u'\'');
    }

    void base64_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("one") << QByteArray("M") << "TQ==";
        QTest::newRow("two") << QByteArray("Ma") << "TWE=";
        QTest::newRow("three") << QByteArray("Man") << "TWFu";
        // The length is passed because a plain C string would end at the first NUL. The 24 bits
        // hold the number 1, which gives three times A and then B.
        QTest::newRow("NUL bytes") << QByteArray("\0\0\x01", 3) << "AAAB";
        // In groups of six bits these bytes are 63, 63, 59 and 59. 63 is the slash, one of the two
        // characters that the URL alphabet replaces.
        QTest::newRow("high bytes") << QByteArray("\xff\xfe\xfb", 3) << "//77";
        QTest::newRow("105 zero bytes") << QByteArray(105, '\0') << QString(140, u'A');
    }
    void base64()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(ToBase64(bytes), text);
        QCOMPARE(FromBase64(text), bytes);
        // The text must be one line, as Base64 for mail is often wrapped.
        QVERIFY(!ToBase64(bytes).contains(u'\n'));
    }

    // White space is skipped wherever it stands and missing padding is accepted. Anything else
    // that is wrong gives an empty result, not the part decoded so far.
    void base64Decoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("line breaks") << "TW\r\nFu\nTQ==" << QByteArray("ManM");
        QTest::newRow("spaces and tabs") << " T W F u\t" << QByteArray("Man");
        QTest::newRow("missing padding") << "TWE" << QByteArray("Ma");
        QTest::newRow("only white space") << " \r\n" << QByteArray();
        QTest::newRow("invalid character") << "TW!u" << QByteArray();
        QTest::newRow("url alphabet") << "__-_" << QByteArray();
        // The fifth character carries six bits, too few for a byte, so even the valid "Man" before
        // it is dropped.
        QTest::newRow("lone character") << "TWFuT" << QByteArray();
        // Nothing may follow the padding, although both halves are valid alone.
        QTest::newRow("padding inside") << "TQ==TWFu" << QByteArray();
        QTest::newRow("non-ASCII") << "TWFuč" << QByteArray();
        QTest::newRow("NUL") << QString(QStringLiteral("TW") + QChar(0) + QStringLiteral("Fu")) << QByteArray();
    }
    // An empty result stands for empty input and for refused input alike, so a caller that needs
    // data has to check the length.
    void base64Decoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(FromBase64(text), bytes);
    }
};

QTEST_GUILESS_MAIN(TstSqlText)
#include "tst_sqltext.moc"
