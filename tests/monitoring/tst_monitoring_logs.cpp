// The centre's logs as the monitoring window queries them: the thirteen statements as exact texts for
// each scope, each run on the demo database (every kind has rows), the detail pane's choice per kind
// and row type, and the statistics statements, titles and tips.

#include "core/data/memtable.h"
#include "core/data/zuvadm.h"
#include "core/monitoring/logdetail.h"
#include "core/monitoring/logqueries.h"
#include "core/monitoring/statistics.h"
#include "core/presentation/overviewload.h"
#include "tests/support/demofixture.h"

#include <QTest>

using namespace zuva;
using namespace zuva::monitoring;
using namespace Qt::StringLiterals;

namespace {

// Each expected text is assembled from these pieces and compared as a whole, so one changed space
// or letter case fails the row. The date is written without leading zeros: QDate(2009, 3, 7),
// passed in statements(), must come out as '2009/3/7'.
const QString base = uR"(select "Termin" as Termin, "Stanica" as Stanica, "Tip" as Tip, "Opis" as Opis, "Info" from zuva_smslog where ("Termin" > '2009/3/7'))"_s;
// The two tails differ only in the spelling of Null and NULL. SQL treats them alike, but the
// comparison does not: kinds 1, 2, 3, 6, 7 and 8 end with this one, kinds 5, 10 and 11 with tailU.
const QString tailM = uR"( and ("Info" is not Null) order by "Termin" desc)"_s;
const QString tailU = uR"( and ("Info" is not NULL) order by "Termin" desc)"_s;

// Builds a table as if a query had returned it, with every column typed as a string. Numbers go in
// through toString(), so the station 258 is stored as the text "258".
data::MemTable rowsOf(const QStringList &columns, const QList<QVariantList> &rows)
{
    QList<data::MemTable::Field> fields;
    for (const QString &c : columns)
        fields << data::MemTable::Field{c, data::FieldType::String};
    data::MemTable t(fields);
    for (const QVariantList &r : rows) {
        const int row = t.appendRow();
        // The loop follows the length of the row, not the column list, so a row must not hold more
        // values than there are columns.
        for (int c = 0; c < r.size(); ++c)
            t.setText(row, c, r.at(c).toString());
    }
    return t;
}

// A single-channel day record of station 0x0102 = 258 for 5 March 2024 at 10:00:00, written by hand:
// code, second, minute, hour, value, day, month, year-2000, 24 hourly values (the first ten 0x0010,
// the rest empty), 12.5 V, second byte, 8.5 degC, status and spare byte: 64 bytes.
QString handRecord()
{
    // Each hourly value is two bytes with the low byte first: "1000" is 0x0010 = 16, which is why
    // the decoded text is expected to show "16 16 16". "FF7F" is 0x7FFF, the mark of an hour
    // without a value.
    QString hours;
    for (int h = 0; h < 24; ++h)
        hours += h < 10 ? u"1000"_s : u"FF7F"_s;
    // The first eight characters, "(QTM-61" and the line feed, are a text prefix, which the tests
    // cut with mid(8) when they need the bare bytes. "0201" is 0x0102 = 258, "00000A" is 10:00:00
    // and "050318" is 5, 3 and 0x18 = 24. 0x7D = 125 tenths gives 12.5 V, and 0x55 = 85 tenths
    // gives 8.5 degC.
    return u"(QTM-61\n"_s + u"0201"_s + u"00000A"_s + u"1000"_s + u"050318"_s + hours + u"7D00"_s + u"5500"_s + u"0000"_s;
}

} // namespace

// Most of these tests compare texts and need no database; only demoHasRows() and
// statisticsOnDemo() use the connection in m_dm. Whoever needs a station loads its record into
// m_dm first, so no test relies on the station a previous one left there.
class TstMonitoringLogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<data::TZUVA_DM> m_dm;

private slots:
    // Qt Test runs this once before the other slots, and a failure here skips them all, so the
    // tests below can use m_dm without checking it again.
    void initTestCase()
    {
        QString error;
        const QString fdb = testsupport::demo::copy(u"evidencija"_s, &error);
        QVERIFY2(!fdb.isEmpty(), qPrintable(error));
        m_dm = testsupport::demo::connectLocal(fdb);
        QVERIFY(m_dm);
    }

    // Scope travels as a number because it is a plain data column: 0 is all stations, 1 the
    // selected one, 2 the centre itself. statements() turns it back into LogScope, so these
    // numbers have to stay in step with that enumeration.
    void statements_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("label");
        const QString sel = uR"( and ("Stanica" = 1001))"_s;
        // The system scope is an ordinary station condition with the number -99, so the station
        // passed to logQuery() must not appear in these texts.
        const QString sys = uR"( and ("Stanica" = -99))"_s;
        // The station condition is a fixed part of the GPRS statement. Kinds 4 and 9 therefore
        // keep 1001 even when the scope asks for all stations or for the centre.
        const QString gprs = uR"(select * from GPRS_PORUKE where ("TERMIN" > '2009/3/7') and ("SIFRA" = 1001))"_s;
        // The input number +385 98 1'2 appears here as 1''2, since SQL writes a quote inside a
        // literal as two quotes. Without the doubling the literal would end after the 1.
        const QString sms = uR"(select "sms_vrijeme" as Termin_slanja, "vrijeme_prijema" as Termin_prijema, "tip" as Tip, "tekst" from sms_primljene where ("tlf_broj" = '+385 98 1''2') and ("sms_vrijeme" > '2009/3/7') order by "sms_vrijeme" desc)"_s;
        // The pattern 'SMS%' also matches 'SMS<<', so that type has to be excluded by a condition
        // of its own.
        const QString k1 = uR"( and ("Tip" like 'SMS%') and ("Tip" <> 'SMS<<'))"_s;
        const QString k2 = uR"( and (("Tip" = '>>SMS') or ("Tip" = '>>blokSMS')))"_s;
        QTest::newRow("0 sve: always the station's number") << 0 << 0 << sms << u"Originalne SMS poruke koje je poslala stanica"_s;
        // Scope 2 gives the same text as scope 0 above: there is no -99 here, because kind 0 goes
        // by the telephone number of the station.
        QTest::newRow("0 sistem") << 0 << 2 << sms << u"Originalne SMS poruke koje je poslala stanica"_s;
        QTest::newRow("1 sve") << 1 << 0 << base + k1 + tailM << u"Primljene i obrađene SMS poruke"_s;
        QTest::newRow("1 izabrana") << 1 << 1 << base + k1 + sel + tailM << u"Primljene i obrađene SMS poruke"_s;
        QTest::newRow("1 sistem") << 1 << 2 << base + k1 + sys + tailM << u"Primljene i obrađene SMS poruke"_s;
        QTest::newRow("2 izabrana") << 2 << 1 << base + k2 + sel + tailM << u"Poslane SMS poruke"_s;
        QTest::newRow("3 sistem") << 3 << 2 << base + uR"( and ("Tip" like '%GPRS%'))"_s + sys + tailM << u"Evidencija GPRS prijema"_s;
        QTest::newRow("4 sve: scope unused") << 4 << 0 << gprs + uR"( order by "TERMIN" desc)"_s << u"Detaljna GPRS kominikacija"_s;
        QTest::newRow("5 sve") << 5 << 0 << base + tailU << u"Evidencija rada prijemnog centra"_s;
        QTest::newRow("5 izabrana") << 5 << 1 << base + sel + tailU << u"Evidencija rada prijemnog centra"_s;
        QTest::newRow("6 sistem") << 6 << 2 << base + uR"( and ("Tip" like '%ALARM%'))"_s + sys + tailM << u"Alarmi"_s;
        QTest::newRow("7 izabrana") << 7 << 1 << base + uR"( and ("Tip" like '%SEBA%'))"_s + sel + tailM << u"Evidencija učitavanja u bazu SEBA podataka"_s;
        QTest::newRow("8 sve") << 8 << 0 << base + uR"( and ("Tip" like '%DRUGABAZA%'))"_s + tailM << u"Evidencija prijema iz druge ZUVA baze"_s;
        // Kind 9 is the statement of kind 4 narrowed to TIP 20 and 200, the two types that
        // detailTexts_data() expects to be shown as blocks.
        QTest::newRow("9 sistem: scope unused") << 9 << 2 << gprs + uR"( and (("TIP" = 20) or ("TIP" = 200)) order by "TERMIN" desc)"_s << u"Blokovi podataka primljeni preko GPRS-a"_s;
        // Kinds 10 and 11 are asked for with scopes 1 and 2 here, and still no "Stanica" condition
        // may turn up in the text.
        QTest::newRow("10 izabrana: no scope") << 10 << 1 << base + uR"( and ("Tip" = 'SMS PRIJEM'))"_s + tailU << u"Evidencija prijema SMS poruka"_s;
        QTest::newRow("11 sistem: no scope") << 11 << 2 << base + uR"( and ("Tip" = 'SMS SLANJE'))"_s + tailU << u"Evidencija slanja SMS poruka"_s;
        QTest::newRow("12") << 12 << 1 << uR"(select * from V_NOVAEVIDENCIJA where (TERMIN > '2009/3/7') order by TERMIN desc)"_s << u"Evidencija pristupa korisnika"_s;
    }
    void statements()
    {
        QFETCH(int, kind);
        QFETCH(int, scope);
        QFETCH(QString, sql);
        QFETCH(QString, label);
        // A GSM number with a quote: it stays inside its literal.
        const LogQuery q = logQuery(kind, LogScope(scope), {1001, u"+385 98 1'2"_s}, QDate(2009, 3, 7));
        QCOMPARE(q.sql, sql);
        QCOMPARE(q.label, label);
        // Ties the list of kinds offered to the user to the constant, so that adding a kind in
        // only one of the two places is noticed.
        QCOMPARE(logKindItems().size(), LogKindCount);
    }

    // The navigator is on exactly when the scope that results is the selected station. The scope
    // has to be read from the returned query, not from the argument, because kind 0 replaces the
    // one it was given.
    void scopeAndNavigator()
    {
        const LogStation s{1001, u"1"_s};
        const QDate d(2024, 3, 1);
        // Kind 0 forces "Izabrana" and with it the navigator.
        QCOMPARE(logQuery(0, LogScope::All, s, d).scope, LogScope::Selected);
        QVERIFY(logQuery(0, LogScope::All, s, d).navigatorEnabled);
        QVERIFY(!logQuery(5, LogScope::All, s, d).navigatorEnabled);
        QVERIFY(!logQuery(5, LogScope::System, s, d).navigatorEnabled);
        QVERIFY(logQuery(5, LogScope::Selected, s, d).navigatorEnabled);
        const LogQuery users = logQuery(UsersAccessLog, LogScope::Selected, s, d);
        QVERIFY(!users.scopeEnabled);
        QVERIFY(!users.navigatorEnabled);
        // Titles and widths are two separate lists matched by position: six titles here, six
        // widths below. A column added to one needs its partner in the other.
        QCOMPARE(users.columnTitles, (QStringList{u"Termin"_s, u"Korisnik"_s, u"Tip pristupa"_s, u"IP adresa"_s,
                                                  u"Preneseno bajta"_s, u"Servis"_s}));
        QCOMPARE(users.columnWidths, (QList<int>{20, 40, 20, 22, 20, 17}));
    }

    // Every kind returns rows on the demo database for a station that has that traffic.
    void demoHasRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("scope");
        QTest::addColumn<qint64>("station");
        QTest::newRow("0 SMS station") << 0 << 1 << qint64(1001);
        QTest::newRow("1 SMS station") << 1 << 1 << qint64(1001);
        QTest::newRow("2 SMS station") << 2 << 1 << qint64(1001);
        QTest::newRow("3 GPRS station") << 3 << 1 << qint64(1003);
        QTest::newRow("4 GPRS station") << 4 << 1 << qint64(1003);
        // With scope 2 the statement asks for station -99. The 1001 only gives demoHasRows() a
        // station record to load, as it does for kind 6 with scope 0 and for kinds 10 to 12, whose
        // statements name no station.
        QTest::newRow("5 centre itself") << 5 << 2 << qint64(1001);
        QTest::newRow("6 all") << 6 << 0 << qint64(1001);
        QTest::newRow("7 SEBA") << 7 << 1 << qint64(6001);
        QTest::newRow("8 other database") << 8 << 1 << qint64(6003);
        QTest::newRow("9 GPRS blocks") << 9 << 1 << qint64(1003);
        QTest::newRow("10") << 10 << 1 << qint64(1001);
        QTest::newRow("11") << 11 << 1 << qint64(1001);
        QTest::newRow("12") << 12 << 1 << qint64(1001);
    }
    void demoHasRows()
    {
        QFETCH(int, kind);
        QFETCH(int, scope);
        QFETCH(qint64, station);
        // Loading fills m_dm->Stanice, and monitoredStation() reads the code, the channels and the
        // log's station from there. The load must come first, or the query would be built for the
        // station of the previous data row.
        QVERIFY(presentation::loadStationRecord(*m_dm, station).ok);
        const MonitoredStation s = monitoredStation(m_dm->Stanice);
        QCOMPARE(s.code, station);
        // The start is counted back from the last hour of the demo data, so the window of ten days
        // always lies over the demo's own traffic.
        const QDate from = testsupport::demo::lastHour().date().addDays(-10);
        const LogQuery q = logQuery(kind, LogScope(scope), s.logStation(), from);
        data::Dataset rows(u"t"_s);
        QString error;
        QVERIFY2(m_dm->OpenQuery(rows, q.sql, &error), qPrintable(error));
        QVERIFY2(rows.table().rowCount() > 0, qPrintable(q.sql));
        // The detail pane has something to say about the newest row (the users' log has no pane).
        const QString detail = detailText(kind, rows.table(), 0, {int(s.code), s.channels}, decodeContextNow());
        // This works in both directions: the users' log must give an empty text, and every other
        // kind must give one that is not empty.
        QCOMPARE(detail.isEmpty(), kind == UsersAccessLog);
        // Only kinds 0 and 1 may report an error for their newest demo row; in any other kind the
        // word means that the decoding went wrong.
        QVERIFY2(!detail.contains(u"Greška"_s) || kind == 0 || kind == 1, qPrintable(detail));
    }

    // The choice depends on kind and type together: "QTMM" is a day record in kind 0 but plain
    // info in kind 1, where "SMS_PODACI" has that role.
    void detailChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("decoding");
        using D = DetailDecoding;
        QTest::newRow("0 QTMM") << 0 << u"QTMM"_s << int(D::DayRecord);
        QTest::newRow("0 QTMMSMS") << 0 << u"QTMMSMS"_s << int(D::SmsStatus);
        QTest::newRow("0 MXVD_KB") << 0 << u"MXVD_KB"_s << int(D::ControlBlock);
        QTest::newRow("0 other") << 0 << u"SMS"_s << int(D::Text);
        QTest::newRow("1 SMS_PODACI") << 1 << u"SMS_PODACI"_s << int(D::DayRecord);
        QTest::newRow("1 other") << 1 << u"SMS ALARM"_s << int(D::Info);
        QTest::newRow("1 QTMM is not its type") << 1 << u"QTMM"_s << int(D::Info);
        // These kinds show the stored info even for a type that kind 1 would decode, so a decoder
        // must not be chosen by the type alone.
        for (int k : {2, 3, 5, 6, 7, 8, 10, 11})
            QTest::addRow("%d SMS_PODACI shown as stored", k) << k << u"SMS_PODACI"_s << int(D::Info);
        QTest::newRow("4") << 4 << QString() << int(D::GprsMessage);
        QTest::newRow("9") << 9 << QString() << int(D::GprsMessage);
        QTest::newRow("12") << 12 << QString() << int(D::None);
        // The kinds run from 0 to 12, so 13 is the first number past the end; it has to give no
        // decoding instead of falling into a neighbouring case.
        QTest::newRow("out of range") << 13 << QString() << int(D::None);
    }
    void detailChoice()
    {
        QFETCH(int, kind);
        QFETCH(QString, type);
        QFETCH(int, decoding);
        QCOMPARE(int(detailDecoding(kind, type)), decoding);
    }

    // The pane's texts by kind, row type and TIP, on hand-written rows.
    void detailTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("row");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<QString>("contains");
        // The three column lists follow the three sources. The text to decode sits in "tekst",
        // "Info" or "PORUKA", depending on the kind.
        const QStringList sms = {u"TERMIN_SLANJA"_s, u"TERMIN_PRIJEMA"_s, u"TIP"_s, u"tekst"_s};
        const QStringList log = {u"TERMIN"_s, u"STANICA"_s, u"TIP"_s, u"OPIS"_s, u"Info"_s};
        const QStringList gprs = {u"TERMIN"_s, u"SIFRA"_s, u"TIP"_s, u"PORUKA"_s};
        const QString rec = handRecord();
        // This is the record as text, hexadecimal digits and prefix included, wrapped in Base64
        // for TIP 10. The bytes for TIP 1 below are the digits converted to 64 raw bytes, without
        // the prefix.
        const QString b64rec = QString::fromLatin1(rec.toLatin1().toBase64());
        QByteArray binary = QByteArray::fromHex(rec.mid(8).toLatin1());
        binary += binary; // both channel records of a 128-byte message
        const QString b64bin = QString::fromLatin1(binary.toBase64());
        QTest::newRow("0 day record") << 0 << sms << QVariantList{u""_s, u""_s, u"QTMM"_s, rec} << 1
                                      << u"Dnevni podaci stanice \"258\", za  05.03.24 10:00:00"_s << u"Napon: 12.5 V  Temperatura: 8.5 'C"_s;
        QTest::newRow("0 status") << 0 << sms << QVariantList{u""_s, u""_s, u"QTMMSMS"_s, u"(RESET) korekcija vremena"_s} << 1
                                  << u"RESET stanice - korekcija vremena"_s << QString();
        QTest::newRow("0 control block") << 0 << sms << QVariantList{u""_s, u""_s, u"MXVD_KB"_s, u"x"_s} << 1
                                         << u"Kontrolni blok stanice"_s << QString();
        QTest::newRow("0 other text") << 0 << sms << QVariantList{u""_s, u""_s, u"X"_s, u"Neki tekst"_s} << 1
                                      << u"Neki tekst"_s << QString();
        QTest::newRow("1 data SMS") << 1 << log << QVariantList{u""_s, 258, u"SMS_PODACI"_s, u""_s, rec} << 1
                                    << u"Dnevni podaci stanice \"258\""_s << u"Podaci senzora #1: \r\n16 16 16"_s;
        // Twenty characters are the prefix of 8 and 12 hexadecimal digits, so only 6 of the 64
        // bytes are left. The pane must report the damage instead of showing a partial record.
        QTest::newRow("1 damaged data SMS") << 1 << log << QVariantList{u""_s, 258, u"SMS_PODACI"_s, u""_s, rec.left(20)} << 1
                                            << u"** Greška u bloku podataka: "_s << QString();
        QTest::newRow("2 info as stored") << 2 << log << QVariantList{u""_s, 258, u">>SMS"_s, u""_s, u"Pk=1;"_s} << 1
                                          << u"Pk=1;"_s << QString();
        QTest::newRow("4 TIP 1, one channel") << 4 << gprs << QVariantList{u""_s, 258, 1, b64bin} << 1
                                              << u"Dnevni podaci stanice \"258\""_s << QString();
        QTest::newRow("4 TIP 10 day record") << 4 << gprs << QVariantList{u""_s, 258, 10, b64rec} << 1
                                             << u"Dnevni podaci stanice"_s << QString();
        // "T0s=" is Base64 for "OK". The same payload serves TIP 10, 41, 43 and 7, so the rows
        // differ only in the heading, or in whether it is decoded at all.
        QTest::newRow("4 TIP 10 text") << 4 << gprs << QVariantList{u""_s, 258, 10, u"T0s="_s} << 1
                                       << u"gprsSMS:\r\n\r\nOK"_s << QString();
        QTest::newRow("4 TIP 41") << 4 << gprs << QVariantList{u""_s, 258, 41, u"T0s="_s} << 1 << u"Telit:\r\n\r\nOK"_s << QString();
        QTest::newRow("4 TIP 43") << 4 << gprs << QVariantList{u""_s, 258, 43, u"T0s="_s} << 1 << u"Telit:\r\n\r\nOK"_s << QString();
        QTest::newRow("9 TIP 20") << 9 << gprs << QVariantList{u""_s, 258, 20, QString::fromLatin1(QByteArray(268, 0).toBase64())} << 1
                                  << u"Blok podataka XVD stanice:\r\n\r\nBroj blokova: 1"_s << u"CRC"_s;
        QTest::newRow("9 TIP 200") << 9 << gprs << QVariantList{u""_s, 258, 200, QString::fromLatin1(QByteArray(268, 0).toBase64())} << 1
                                   << u"Podaci XVD stanice:\r\n\r\nBroj blokova: 1"_s << QString();
        // A TIP without a decoder leaves the message alone: the Base64 text itself is expected,
        // not "OK".
        QTest::newRow("4 other TIP as stored") << 4 << gprs << QVariantList{u""_s, 258, 7, u"T0s="_s} << 1 << u"T0s="_s << QString();
    }
    void detailTexts()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, row);
        QFETCH(int, channels);
        QFETCH(QString, starts);
        QFETCH(QString, contains);
        const data::MemTable t = rowsOf(columns, {row});
        // The moment of decoding is fixed at noon on the day after the record, so the result does
        // not change with the clock of the machine.
        const DecodeContext context{QDateTime(QDate(2024, 3, 6), QTime(12, 0), Qt::UTC), false};
        const QString text = detailText(kind, t, 0, {258, channels}, context);
        QVERIFY2(text.startsWith(starts), qPrintable(text));
        // Rows that need no second check leave this column empty, and QString::contains() is true
        // for an empty string.
        QVERIFY2(text.contains(contains), qPrintable(text));
        // The table has a single row, so row 1 lies past the end and must give an empty text.
        QCOMPARE(detailText(kind, t, 1, {258, channels}, context), QString());
    }

    // A GPRS data message of a one-channel station shows only channel 1; of a two-channel one both.
    void gprsChannels()
    {
        QByteArray binary = QByteArray::fromHex(handRecord().mid(8).toLatin1());
        binary += binary;
        // Two columns are enough here: for kind 4 the pane needs only TIP and PORUKA.
        const data::MemTable t = rowsOf({u"TIP"_s, u"PORUKA"_s}, {{1, QString::fromLatin1(binary.toBase64())}});
        const DecodeContext context{QDateTime(QDate(2024, 3, 6), QTime(12, 0), Qt::UTC), false};
        // "Tip dojave" is written once for each record shown, so counting it counts the channels.
        // The message holds two identical records both times; only the channel count passed in
        // differs.
        QCOMPARE(detailText(4, t, 0, {258, 1}, context).count(u"Tip dojave"_s), 1);
        QCOMPARE(detailText(4, t, 0, {258, 2}, context).count(u"Tip dojave"_s), 2);
    }

    void statisticsStatements()
    {
        // Month and day are not padded: March is 3, while October keeps its two digits. The dates
        // are quoted and the station number is not.
        QCOMPARE(stationStatisticsStatement(QDate(2009, 3, 7), QDate(2009, 10, 17), 1001),
                 u"select * from STAT2('2009/3/7','2009/10/17',1001)"_s);
        QCOMPARE(allStationsStatisticsStatement(QDate(2024, 3, 5), 1, u"SIFRA"_s),
                 u"select * from STAT4('2024/3/5',1) order by SIFRA"_s);
        QCOMPARE(stationStatisticsTitle(1001, u"Sava - Jesenice"_s), u"Statistika stanice 1001 - Sava - Jesenice"_s);
        QCOMPARE(allStationsStatisticsTitle(QDate(2024, 3, 5)), u"Statistika stanica za 05.03.24"_s);
        QCOMPARE(stationStatisticsTitles(),
                 (QStringList{u"Datum"_s, u"Primljeno podataka #1"_s, u"Redovnih #1"_s, u"Podataka #2"_s, u"Redovnih #2"_s,
                              u"Primljeno SMS"_s, u"Podatkovnih SMS"_s, u"Poslano SMS"_s, u"Blokirano SMS"_s,
                              u"Kašnjenja"_s, u"GPRS prijave"_s}));
        QCOMPARE(allStationsStatisticsTitles().mid(1, 3), (QStringList{u"Šifra"_s, u"Ime"_s, u"Datum"_s}));
        // Series are counted from the first count column, so series s belongs to station title s +
        // 1. Series 4 is "Primljeno SMS" and series 9 is "GPRS prijave", the only two left when
        // just connections are shown.
        for (int s = 0; s < StatisticsCountColumns; ++s) {
            QVERIFY(statisticsSeriesShown(s, false));
            QCOMPARE(statisticsSeriesShown(s, true), s == 4 || s == 9);
        }
    }

    // Both procedures give a month of one station and a day of all stations, with counts.
    void statisticsOnDemo()
    {
        const QDate last = testsupport::demo::lastHour().date();
        data::Dataset one(u"s2"_s);
        // Both ends of the range count: from last - 29 to last is 30 days, and the procedure gives
        // one row for each.
        QVERIFY(m_dm->OpenQuery(one, stationStatisticsStatement(last.addDays(-29), last, 1003)));
        QCOMPARE(one.table().rowCount(), 30);
        QCOMPARE(firstCountColumn(one.table()), 1);
        qint64 gprs = 0;
        for (int r = 0; r < 30; ++r)
            gprs += one.table().integer(r, one.table().fieldIndex(u"BR_GPRSPRIJ"));
        // The sum over 30 days has to pass 30, so on average there is more than one login a day.
        QVERIFY(gprs > 30);

        data::Dataset all(u"s4"_s);
        QVERIFY(m_dm->OpenQuery(all, allStationsStatisticsStatement(last.addDays(-1), 1, u"SIFRA"_s)));
        QVERIFY(all.table().rowCount() > 10);
        // Four columns precede the counts here, against one in the statistics of a single station,
        // so chart code must ask firstCountColumn() instead of assuming a position.
        QCOMPARE(firstCountColumn(all.table()), 4);
        // Sorting by a clicked title: "Ime" re-sorts, "Datum" does not.
        QCOMPARE(allStationsOrderColumn(all.table(), 2), u"IME"_s);
        QCOMPARE(allStationsOrderColumn(all.table(), 3), QString());
        QVERIFY(m_dm->OpenQuery(all, allStationsStatisticsStatement(last.addDays(-1), 1, u"IME"_s)));
        // The tip of the bar at IDX 1.
        const QString tip = allStationsBarTip(all.table(), 1);
        QVERIFY2(tip.startsWith(u"Stanica:\r\n"_s), qPrintable(tip));
        QVERIFY(tip.contains(u"\r\nPrimljeno SMS: "_s) && tip.contains(u"\r\nGPRS veza: "_s)
                && tip.contains(u"\r\nRedovnih podataka: "_s));
        // The number is looked up as an IDX value; one that belongs to no row gives an empty tip.
        QCOMPARE(allStationsBarTip(all.table(), 100000), QString());
    }
};

// The macro supplies main(). The moc file is included below it because a class with Q_OBJECT
// defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TstMonitoringLogs)
#include "tst_monitoring_logs.moc"
