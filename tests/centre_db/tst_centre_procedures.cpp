// The selectable procedures on small hand-made fixtures whose answers are known.
#include "tests/support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace zuva;

using zuva::testsupport::columnNames;
using zuva::testsupport::names;

namespace {

// Station 100: one channel in cm with all four curve types in 2024; station 101: levels stored
// in tenths of a cm; station 102: no curves; station 200: two channels with data, alarm and logs.
const char *const fixture[] = {
    "insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"br_kanala\", \"br_dec1\", \"kota_nule\", \"protok\", \"aktivna\", \"tip_stanice\") "
    "values (100, '100', 'Krivulje', 'Sava - Krivulje', 1, 0, 120.5, 'D', 'D', 1)",
    "insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"br_kanala\", \"br_dec1\", \"protok\", \"aktivna\") "
    "values (101, '101', 'Decimale', 'Kupa - Decimale', 1, 1, 'D', 'D')",
    "insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"br_kanala\", \"br_dec1\", \"protok\", \"aktivna\") "
    "values (102, '102', 'Bez krivulja', 'Una - Bez krivulja', 1, 0, 'N', 'D')",
    "insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"br_kanala\", \"br_dec1\", \"br_dec2\", \"kota_nule\", "
    "\"protok\", \"ls_protok\", \"aktivna\", \"gsm_broj\", \"tip_stanice\") "
    "values (200, '200', 'Dvokanalna', 'Drava - Dvokanalna', 2, 0, 1, 100.0, 'D', 'D', 'D', '+385981234567', 1)",
    "insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"br_kanala\", \"aktivna\") "
    "values (201, '201', 'Skrivena', 'Korana - Skrivena', 1, 'D')",
    // Curves of station 100: levels 0-100 logarithmic, 100-200 parabola #1, 200-300 parabola #2,
    // 300-400 a line; all valid through 2024.
    "insert into KRIVULJE values (100, 0, '2024/1/1', '2024/12/31 23:59:59', 0, 100, 10, 0.1, 1.5, 0.5)",
    "insert into KRIVULJE values (100, 1, '2024/1/1', '2024/12/31 23:59:59', 100, 200, 2, -0.5, 1, 0)",
    "insert into KRIVULJE values (100, 2, '2024/1/1', '2024/12/31 23:59:59', 200, 300, 1, 2, 3, 0)",
    "insert into KRIVULJE values (100, 3, '2024/1/1', '2024/12/31 23:59:59', 300, 400, 10, 30, 0, 0)",
    // Station 101: a curve that ends on 30 June and a later one that starts the same instant.
    "insert into KRIVULJE values (101, 2, '2024/1/1', '2024/6/30', 0, 500, 1, 0, 0, 0)",
    "insert into KRIVULJE values (101, 3, '2024/6/30', '2024/12/31', 0, 500, 100, 200, 0, 0)",
    // Station 200: discharge in l/s.
    "insert into KRIVULJE values (200, 2, '2024/1/1', '2024/12/31', 0, 500, 0.01, 0, 0, 0)",
    // User 150 sees station 100, both channels of 200; 201 only with an inactive right.
    "insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\") values (150, 'operater', 'x', 'D', 'N')",
    "insert into PRAVA (\"korisnik\", \"stanica\", \"kanal\", \"aktivna\") values (150, 100, 1, 'D')",
    "insert into PRAVA (\"korisnik\", \"stanica\", \"kanal\", \"aktivna\") values (150, 200, 1, 'D')",
    "insert into PRAVA (\"korisnik\", \"stanica\", \"kanal\", \"aktivna\") values (150, 200, 2, 'D')",
    "insert into PRAVA (\"korisnik\", \"stanica\", \"kanal\", \"aktivna\") values (150, 201, 1, 'N')",
};

// Day 5 March 2024 of station 200.
const char *const dayFixture[] = {
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 00:00:00', 1, 100, 0, 'N')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 10:00', 1, 120, 0, 'D')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 10:30', 1, 32639, 0, 'N')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 11:00', 1, 130, 0, 'D')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 23:59:59', 1, 131, 0, 'D')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/6 00:00:00', 1, 132, 0, 'D')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 10:00', 21, 215, 0, 'D')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 10:30', 21, 225, 5, 'N')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 10:00', 2, 12.9, 0, 'D')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 11:00', 2, 12.6, 0, 'D')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 12:00', 2, 32639, 0, 'D')",
    "insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") values (200, '2024/3/5 11:00', 3, 8.4, 0, 'D')",
    "insert into zuva_smslog (\"Termin\", \"Stanica\", \"Tip\", \"Opis\") values ('2024/3/5 06:00', 200, 'SMS ALARM', 'Stari alarm')",
    "insert into zuva_smslog (\"Termin\", \"Stanica\", \"Tip\", \"Opis\") values ('2024/3/5 09:00', 200, 'GPRS ALARM', 'Razina iznad granice 1')",
    "insert into zuva_smslog (\"Termin\", \"Stanica\", \"Tip\", \"Opis\") values ('2024/3/5 09:30', 201, 'SMS ALARM', 'Tuđi alarm')",
    "insert into zuva_smslog (\"Termin\", \"Stanica\", \"Tip\", \"Opis\") values ('2024/3/5 10:00', 200, 'SMS<<', 'SMS')",
    "insert into zuva_smslog (\"Termin\", \"Stanica\", \"Tip\", \"Opis\") values ('2024/3/5 11:00', 200, 'SMS_PODACI', 'Podaci')",
    "insert into zuva_smslog (\"Termin\", \"Stanica\", \"Tip\", \"Opis\") values ('2024/3/5 12:00', 200, 'SMS_PODACI', 'Podaci')",
    "insert into zuva_smslog (\"Termin\", \"Stanica\", \"Tip\", \"Opis\") values ('2024/3/5 13:00', 200, '>>SMS', 'Poslano')",
    "insert into zuva_smslog (\"Termin\", \"Stanica\", \"Tip\", \"Opis\") values ('2024/3/5 14:00', 200, '>>blokSMS', 'Poslano')",
    "insert into zuva_smslog (\"Termin\", \"Stanica\", \"Tip\", \"Opis\") values ('2024/3/5 14:00', 201, 'SMS<<', 'Druga stanica')",
    "insert into zuva_smslog (\"Termin\", \"Stanica\", \"Tip\", \"Opis\") values ('2024/3/6 00:00', 200, 'SMS<<', 'Sutra')",
    "INSERT INTO POSLATI_STANICI (SIFRA,TERMIN,POSLANA,B64,PORUKA,OPIS,TIP) VALUES (200,'2024/3/5 08:00','N','N','X','Zahtjev',2)",
    "INSERT INTO POSLATI_STANICI (SIFRA,TERMIN,POSLANA,B64,PORUKA,OPIS,TIP) VALUES (200,'2024/3/5 08:10','D','N','X','Zahtjev',2)",
    "INSERT INTO POSLATI_STANICI (SIFRA,TERMIN,POSLANA,B64,PORUKA,OPIS,TIP) VALUES (200,'2024/3/5 08:20','N','D','X','GPRS',1)",
    "insert into sms_primljene values ('2024/3/5 10:00', '2024/3/5 10:05', 'QTMM', 'x', '+385981234567')",
    "insert into sms_primljene values ('2024/3/5 11:00', '2024/3/5 11:30', 'QTMM', 'x', '+385981234567')",
    "insert into sms_primljene values ('2024/3/5 11:00', '2024/3/5 13:30', 'QTMM', 'x', '+385980000000')",
    "insert into prikljucene_stanice (SIFRA, PRIJAVLJENA, PRIKLJUCENA) values (200, '2024/3/5 07:00', 'N')",
    "insert into prikljucene_stanice (SIFRA, PRIJAVLJENA, PRIKLJUCENA) values (200, '2024/3/5 15:00', 'D')",
    "insert into prikljucene_stanice (SIFRA, PRIJAVLJENA, PRIKLJUCENA) values (200, '2024/3/4 15:00', 'N')",
};

} // namespace

// Every test, and every row of a data-driven one, runs on its own temporary Firebird database:
// init() creates the schema and loads the stations, curves and rights, and cleanup() throws it all
// away. What a test inserts therefore cannot reach another, and a test can count on the tables
// holding only the shared fixture plus its own rows. Tests add readings with run() or a direct
// insert and read the procedures through select().
class TstCentreProcedures final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dischargeOfOneReading_data();
    void dischargeOfOneReading();
    void protociListsChannelOneReadingsOfThePeriod();
    void protociAgreesWithTheOneReadingDischarge_data();
    void protociAgreesWithTheOneReadingDischarge();
    void latestDataOfATwoChannelStation();
    void stat2CountsOneDay();
    void stat2GivesEveryDayOfTheRange();
    void stat4GivesOneRowPerStationOfTheUser();
    void accessViewShowsUserNames();

private:
    bool run(const char *const *statements, std::size_t count);
    QSqlQuery select(const QString &sql);

    // A pointer, so that cleanup() can decide when the folder goes: only after the database in it
    // has been closed.
    QTemporaryDir *m_dir = nullptr;
    QString m_connection;
    QSqlDatabase m_db;
    int m_counter = 0;
};

// The steps depend on each other: folder, schema, connection, then data. A failed check returns at
// once, and Qt Test then does not run the test itself.
void TstCentreProcedures::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    const QString path = m_dir->filePath(QStringLiteral("p.fdb"));
    // createSchemaDatabase() reports success with an empty string; comparing with it prints the
    // error text when the schema fails.
    QCOMPARE(testsupport::createSchemaDatabase(path), QString());
    // The counter gives each run its own connection name (proc1, proc2 and so on). Qt replaces an
    // existing connection when a name is used twice.
    m_connection = QStringLiteral("proc%1").arg(++m_counter);
    m_db = testsupport::openEmbedded(path, m_connection);
    QVERIFY2(m_db.isOpen(), qPrintable(m_db.lastError().text()));
    QVERIFY(run(fixture, std::size(fixture)));
}

// The order matters. Qt wants no QSqlDatabase copy left when a connection is removed, so m_db is
// closed and overwritten first. The folder is deleted last, when the database file is no longer
// held open.
void TstCentreProcedures::cleanup()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    delete m_dir;
    m_dir = nullptr;
}

// Stops at the first statement that fails and prints it with the database's message, because the
// caller's QVERIFY would only show that something failed.
bool TstCentreProcedures::run(const char *const *statements, std::size_t count)
{
    QSqlQuery q(m_db);
    for (std::size_t i = 0; i < count; ++i) {
        // The statements contain letters beyond ASCII, such as the "đ" in 'Tuđi alarm', so they
        // have to be decoded as UTF-8.
        if (!q.exec(QString::fromUtf8(statements[i]))) {
            qWarning() << statements[i] << q.lastError().text();
            return false;
        }
    }
    return true;
}

// An error is only printed. The returned query then has no rows, so a test that expects one fails
// at its first next().
QSqlQuery TstCentreProcedures::select(const QString &sql)
{
    QSqlQuery q(m_db);
    // Rows can be read only once, from first to last, which is how the tests walk through them.
    q.setForwardOnly(true);
    if (!q.exec(sql))
        qWarning() << sql << q.lastError().text();
    return q;
}

void TstCentreProcedures::dischargeOfOneReading_data()
{
    QTest::addColumn<int>("station");
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("discharge");

    // H in metres = level / 100.
    QTest::newRow("logarithmic at 50 cm") << 100 << QStringLiteral("2024/3/5 12:00") << 50.0 << 10 * std::pow(0.6, 1.5) + 0.5;
    // The curve row holds 2, -0.5 and 1, used as 2 * (H - 0.5)^2 + 1. With H = 1.5 that gives 3.
    QTest::newRow("parabola #1 at 150 cm") << 100 << QStringLiteral("2024/3/5 12:00") << 150.0 << 2 * 1.0 * 1.0 + 1;
    // Here the same three columns mean plain coefficients: 1 * H^2 + 2 * H + 3 at H = 2.5 is 6.25
    // + 5 + 3 = 14.25.
    QTest::newRow("parabola #2 at 250 cm") << 100 << QStringLiteral("2024/3/5 12:00") << 250.0 << 2.5 * 2.5 + 2 * 2.5 + 3;
    // The line runs from 10 at 300 cm to 30 at 400 cm, so halfway it gives 20.
    QTest::newRow("line at 350 cm") << 100 << QStringLiteral("2024/3/5 12:00") << 350.0 << 20.0;
    QTest::newRow("line at its upper end") << 100 << QStringLiteral("2024/3/5 12:00") << 400.0 << 30.0;
    // 100 cm ends the logarithmic range and begins parabola #1. The lower range wins with about
    // 12.04; the parabola would give 1.5.
    QTest::newRow("shared bound takes the lower h1") << 100 << QStringLiteral("2024/3/5 12:00") << 100.0 << 10 * std::pow(1.1, 1.5) + 0.5;
    // The highest range ends at 400 cm, and its end still belongs to it, as the row for 400 shows.
    // One centimetre more finds no curve, and -1 stands for "no discharge".
    QTest::newRow("level above every range") << 100 << QStringLiteral("2024/3/5 12:00") << 401.0 << -1.0;
    QTest::newRow("time before every curve") << 100 << QStringLiteral("2023/12/31 23:00") << 150.0 << -1.0;
    // 32639 marks a reading without a value, and it has to end as -1 like any level outside the
    // curves.
    QTest::newRow("non-value") << 100 << QStringLiteral("2024/3/5 12:00") << 32639.0 << -1.0;
    QTest::newRow("station without curves") << 102 << QStringLiteral("2024/3/5 12:00") << 150.0 << -1.0;
    // Station 101 stores tenths: 1500 is 150 cm, H = 1.5 m, Q = H^2.
    QTest::newRow("decimals of the level") << 101 << QStringLiteral("2024/3/5 12:00") << 1500.0 << 2.25;
    // At 30 June 00:00 both curves are valid: the earlier start wins; a second later only the second.
    QTest::newRow("validity boundary, earlier curve") << 101 << QStringLiteral("2024/6/30 00:00:00") << 1500.0 << 2.25;
    // The later curve is a line from 100 to 200 over 0 to 5 m, so 1.5 m gives 100 + 20 * 1.5 =
    // 130. At midnight exactly the earlier curve, H^2, still gives 2.25.
    QTest::newRow("validity boundary, later curve") << 101 << QStringLiteral("2024/6/30 00:00:01") << 1500.0 << 100 + (200 - 100) / 5.0 * 1.5;
    // The end of validity is itself included. Since '2024/12/31' means midnight, the rest of that
    // day is already outside, as the next row shows.
    QTest::newRow("last instant of validity") << 101 << QStringLiteral("2024/12/31 00:00:00") << 1500.0 << 130.0;
    QTest::newRow("after validity") << 101 << QStringLiteral("2024/12/31 00:00:01") << 1500.0 << -1.0;
}

// Puts the same question in two ways: once with literal arguments and once per row of podaci,
// where the arguments come from the stored reading.
void TstCentreProcedures::dischargeOfOneReading()
{
    QFETCH(int, station);
    QFETCH(QString, time);
    QFETCH(double, level);
    QFETCH(double, discharge);
    // The level is written with one decimal and a point, independent of the locale, so it is a
    // valid SQL number.
    QSqlQuery q = select(QStringLiteral("select \"PROTOK\" from PODATAK_PROTOKA(%1, '%2', %3)")
                             .arg(station).arg(time).arg(level, 0, 'f', 1));
    QVERIFY(q.next());
    // The expected values are computed with std::pow and the database does its own arithmetic, so
    // a small tolerance replaces an exact comparison.
    QVERIFY2(std::abs(q.value(0).toDouble() - discharge) < 1e-9,
             qPrintable(QStringLiteral("%1 != %2").arg(q.value(0).toDouble()).arg(discharge)));
    // One row comes back even when no curve fits; -1 is a value in that row, not a missing row.
    QVERIFY(!q.next());

    // The form the client uses, a scalar subquery beside each level row.
    QSqlQuery ins(m_db);
    // The fixture loads no readings, so the row inserted here is the only one the station has and
    // the query below needs no time condition.
    QVERIFY(ins.exec(QStringLiteral("insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"redovan\") "
                                    "values (%1, '%2', 1, %3, 'D')").arg(station).arg(time).arg(level, 0, 'f', 1)));
    QSqlQuery sub = select(QStringLiteral("select \"termin\", \"pravi_podatak\", \"podatak\",(select \"PROTOK\" from "
                                          "PODATAK_PROTOKA(\"kod_stanice\",\"termin\",\"podatak\")) \"PROTOK\" from podaci "
                                          "where (\"kod_stanice\" = %1)").arg(station));
    QVERIFY(sub.next());
    // Column 3 is the subquery; the reading's own columns come before it.
    QVERIFY(std::abs(sub.value(3).toDouble() - discharge) < 1e-9);
}

// Mixes readings that belong in the list with ones that must stay out because of time, type or
// station, then compares the list row by row.
void TstCentreProcedures::protociListsChannelOneReadingsOfThePeriod()
{
    const char *const rows[] = {
        "insert into podaci values (100, '2024/3/5 00:00:00', 1, 40, 0, null, 'D')", // on the lower bound: out
        "insert into podaci values (100, '2024/3/5 01:00', 1, 50, 0, null, 'D')",
        "insert into podaci values (100, '2024/3/5 01:30', 1, 140, 10, null, 'N')", // corrected to 150
        "insert into podaci values (100, '2024/3/5 02:00', 1, 500, 0, null, 'D')",
        "insert into podaci values (100, '2024/3/5 03:00', 1, 32639, 0, null, 'D')",
        "insert into podaci values (100, '2024/3/5 23:59:59', 1, 350, 0, null, 'D')",
        "insert into podaci values (100, '2024/3/6 00:00:00', 1, 350, 0, null, 'D')", // the day after: out
        "insert into podaci values (100, '2024/3/5 04:00', 21, 150, 0, null, 'D')",   // channel 2: out
        "insert into podaci values (100, '2024/3/5 04:00', 2, 12.5, 0, null, 'D')",   // voltage: out
        "insert into podaci values (102, '2024/3/5 04:00', 1, 150, 0, null, 'D')",    // other station: out
    };
    QVERIFY(run(rows, std::size(rows)));
    // Both ends of the period are left out: the readings at midnight of 5 March and of 6 March do
    // not appear, while 23:59:59 does.
    QSqlQuery q = select(QStringLiteral("select * from PROTOCI(100, '2024/3/5','2024/3/6')"));
    const QStringList expectedColumns = names({"TERMIN", "PODATAK", "PROTOK", "REDOVAN"});
    // Compares names and order together, because "select *" gives the columns to a caller in just
    // that order.
    QCOMPARE(columnNames(q.record()), expectedColumns);
    struct Row {
        const char *time;
        double level;
        double discharge;
        const char *regular;
    };
    // The level is the corrected one: 140 with a correction of 10 is listed as 150, and its
    // discharge is that of 150 cm, 2 * (1.5 - 0.5)^2 + 1 = 3. Readings above the curves or without
    // a value stay in the list with -1.
    const Row expected[] = {
        {"01:00:00", 50, 10 * std::pow(0.6, 1.5) + 0.5, "D"},
        {"01:30:00", 150, 3.0, "N"},
        {"02:00:00", 500, -1, "D"},
        {"03:00:00", 32639, -1, "D"},
        {"23:59:59", 350, 20.0, "D"},
    };
    // The query has no "order by", so the comparison also relies on the procedure returning the
    // readings in order of time.
    for (const Row &e : expected) {
        QVERIFY2(q.next(), e.time);
        QCOMPARE(q.value(0).toDateTime().time().toString(QStringLiteral("HH:mm:ss")), QString::fromLatin1(e.time));
        QCOMPARE(q.value(1).toDouble(), e.level);
        QVERIFY2(std::abs(q.value(2).toDouble() - e.discharge) < 1e-9, e.time);
        QCOMPARE(q.value(3).toString(), QString::fromLatin1(e.regular));
    }
    QVERIFY(!q.next());

    QSqlQuery regular = select(QStringLiteral("select count(*), min(\"PROTOK\") from PROTOCI(100, '2024/3/5','2024/3/6') where REDOVAN = 'D'"));
    QVERIFY(regular.next());
    // Five rows are listed and only the one at 01:30 is not regular, which leaves 4.
    QCOMPARE(regular.value(0).toInt(), 4);
    // The -1 of rows without a discharge takes part in aggregates, so whoever wants a real minimum
    // has to filter it out.
    QCOMPARE(regular.value(1).toDouble(), -1.0);
}

// Covers the bounds of level and time again, this time for a station with one curve as well as for
// those with several or none.
void TstCentreProcedures::protociAgreesWithTheOneReadingDischarge_data()
{
    QTest::addColumn<int>("station");
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("discharge");

    // Station 200 has a single curve (read once per call), 100 and 101 several, 102 none.
    QTest::newRow("single curve") << 200 << QStringLiteral("2024/3/5 12:00") << 132.0 << 0.01 * 1.32 * 1.32;
    // Level 0 lies inside the range and gives a real discharge of 0, which must not be confused
    // with -1.
    QTest::newRow("single curve, its lowest level") << 200 << QStringLiteral("2024/3/5 12:00") << 0.0 << 0.0;
    QTest::newRow("single curve, level above its range") << 200 << QStringLiteral("2024/3/5 12:00") << 501.0 << -1.0;
    QTest::newRow("single curve, before its start") << 200 << QStringLiteral("2023/12/31 23:00") << 132.0 << -1.0;
    // H = 1 m leaves just the factor 0.01. The second after it has no valid curve any more.
    QTest::newRow("single curve, its last instant") << 200 << QStringLiteral("2024/12/31 00:00:00") << 100.0 << 0.01;
    QTest::newRow("single curve, after its end") << 200 << QStringLiteral("2024/12/31 00:00:01") << 100.0 << -1.0;
    QTest::newRow("single curve, non-value") << 200 << QStringLiteral("2024/3/5 12:00") << 32639.0 << -1.0;
    QTest::newRow("several curves") << 100 << QStringLiteral("2024/3/5 12:00") << 250.0 << 2.5 * 2.5 + 2 * 2.5 + 3;
    QTest::newRow("several curves, shared bound") << 100 << QStringLiteral("2024/3/5 12:00") << 100.0 << 10 * std::pow(1.1, 1.5) + 0.5;
    QTest::newRow("several curves, decimals") << 101 << QStringLiteral("2024/6/30 00:00:01") << 1500.0 << 100 + (200 - 100) / 5.0 * 1.5;
    QTest::newRow("no curves") << 102 << QStringLiteral("2024/3/5 12:00") << 150.0 << -1.0;
}

// PROTOCI and the per-row PODATAK_PROTOKA choose the curve each in its own way: the same reading
// gets the same discharge from both.
void TstCentreProcedures::protociAgreesWithTheOneReadingDischarge()
{
    // The reading is inserted once and then evaluated twice, and both results are held against the
    // same expected number, so a difference also shows which of the two went wrong.
    QFETCH(int, station);
    QFETCH(QString, time);
    QFETCH(double, level);
    QFETCH(double, discharge);
    QSqlQuery ins(m_db);
    QVERIFY(ins.exec(QStringLiteral("insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"redovan\") "
                                    "values (%1, '%2', 1, %3, 'D')").arg(station).arg(time).arg(level, 0, 'f', 1)));
    // The period is far wider than any reading's time, so only the curve's own validity can turn
    // the result into -1.
    QSqlQuery listed = select(QStringLiteral("select \"PROTOK\" from PROTOCI(%1, '2000/1/1','2100/1/1')").arg(station));
    QVERIFY(listed.next());
    QVERIFY2(std::abs(listed.value(0).toDouble() - discharge) < 1e-9,
             qPrintable(QStringLiteral("%1 != %2").arg(listed.value(0).toDouble()).arg(discharge)));
    QVERIFY(!listed.next());
    // No order or limit is needed: the station has just the one reading inserted above.
    QSqlQuery one = select(QStringLiteral("select (select \"PROTOK\" from PODATAK_PROTOKA(\"kod_stanice\",\"termin\",\"podatak\")) "
                                          "from podaci where \"kod_stanice\" = %1").arg(station));
    QVERIFY(one.next());
    QVERIFY2(std::abs(one.value(0).toDouble() - discharge) < 1e-9,
             qPrintable(QStringLiteral("%1 != %2").arg(one.value(0).toDouble()).arg(discharge)));
}

// Checks the overview row by row for user 150, who has active rights to station 100 and to both
// channels of station 200.
void TstCentreProcedures::latestDataOfATwoChannelStation()
{
    QVERIFY(run(dayFixture, std::size(dayFixture)));
    // The argument is the user's code, not a station. The order makes the rows come as 100, then
    // 200 channel 1, then 200 channel 2.
    QSqlQuery q = select(QStringLiteral("select * from ZADNJI_PODACI_STANICA(150) order by \"XVD_SIFRA\", \"KANAL\""));
    const QStringList expectedColumns = names({"SIFRA", "XVD_SIFRA", "IME_STANICE", "KANAL", "TERMIN", "TIP", "PODATAK", "APSOLUTNI_PODATAK",
                          "PROTOK", "NAPON", "TEMPERATURA", "PRIRAST", "ALARM", "OPIS_ALARMA", "AKTIVNA", "FKOTA_NULE",
                          "Z_NAPON", "Z_PROTOK"});
    QCOMPARE(columnNames(q.record()), expectedColumns);
    // Reads from whatever row q stands on, so each q.next() moves all following col() calls to the
    // next station or channel.
    const auto col = [&q](const char *name) { return q.value(QString::fromLatin1(name)); };

    // Station 100 has no readings at all: a row with empty values.
    QVERIFY(q.next());
    QCOMPARE(col("XVD_SIFRA").toInt(), 100);
    // Without a reading there is no type to show, so "-1" stands in its place, while the station's
    // own data, such as the zero level, is still filled in.
    QCOMPARE(col("TIP").toString(), QStringLiteral("-1"));
    QVERIFY(col("TERMIN").isNull());
    QVERIFY(col("PODATAK").isNull());
    QCOMPARE(col("FKOTA_NULE").toDouble(), 120.5);

    // Station 200, channel 1: the reading of 6 March 00:00 is the latest; 23:59:59 the one before.
    QVERIFY(q.next());
    QCOMPARE(col("XVD_SIFRA").toInt(), 200);
    QCOMPARE(col("SIFRA").toString(), QStringLiteral("200"));
    QCOMPARE(col("IME_STANICE").toString(), QStringLiteral("Drava - Dvokanalna"));
    QCOMPARE(col("KANAL").toInt(), 1);
    // A reading at exactly midnight belongs to the new day, and it is later than the one at
    // 23:59:59.
    QCOMPARE(col("TERMIN").toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QStringLiteral("2024-03-06 00:00:00"));
    // A regular, uncorrected reading on channel 1 gives R1.
    QCOMPARE(col("TIP").toString(), QStringLiteral("R1"));
    QCOMPARE(col("PODATAK").toDouble(), 132.0);
    // The increase is measured against the reading just before: 132 - 131 = 1.
    QCOMPARE(col("PRIRAST").toDouble(), 1.0);
    // The station's zero level plus the reading in metres: 100.0 + 132 / 100 = 101.32.
    QCOMPARE(col("APSOLUTNI_PODATAK").toDouble(), 101.32);
    QCOMPARE(col("PROTOK").toDouble(), 17.4); // 0.01 * 1.32^2 m3/s in l/s, one decimal
    // The cubic metres are rounded as well: the curve gives 0.017424, the column 0.0174, which
    // matches the 17.4 l/s above.
    QCOMPARE(col("Z_PROTOK").toDouble(), 0.0174);
    QCOMPARE(col("NAPON").toString(), QStringLiteral("12.6 V")); // the 12:00 non-value is skipped
    QCOMPARE(col("Z_NAPON").toDouble(), 12.6);
    QCOMPARE(col("TEMPERATURA").toDouble(), 8.4);
    // Two alarms are logged for this station, at 06:00 and 09:00, and the later one is shown. The
    // alarm at 09:30 is later still but belongs to station 201.
    QCOMPARE(col("ALARM").toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), QStringLiteral("2024-03-05 09:00"));
    QCOMPARE(col("OPIS_ALARMA").toString(), QStringLiteral("Razina iznad granice 1"));
    QCOMPARE(col("AKTIVNA").toString(), QStringLiteral("D"));
    QCOMPARE(col("FKOTA_NULE").toDouble(), 100.0);

    // Channel 2: tenths, a hand correction marks the row with K; no discharge, no absolute level.
    QVERIFY(q.next());
    QCOMPARE(col("XVD_SIFRA").toInt(), 200);
    QCOMPARE(col("KANAL").toInt(), 2);
    // The reading at 10:30 is not regular and carries a correction of 5; the correction decides
    // the letter, the channel the digit.
    QCOMPARE(col("TIP").toString(), QStringLiteral("K2"));
    // Stored as tenths, with the correction added before the division: (225 + 5) / 10 = 23.0.
    QCOMPARE(col("PODATAK").toDouble(), 23.0);
    // The reading before it is 215, thus 21.5, and 23.0 - 21.5 = 1.5.
    QCOMPARE(col("PRIRAST").toDouble(), 1.5);
    QVERIFY(col("PROTOK").isNull());
    QVERIFY(col("APSOLUTNI_PODATAK").isNull());
    // Voltage and alarm are kept per station and not per channel, so both channels repeat them.
    QCOMPARE(col("NAPON").toString(), QStringLiteral("12.6 V"));
    QCOMPARE(col("OPIS_ALARMA").toString(), QStringLiteral("Razina iznad granice 1"));

    // Station 201 is seen only through an inactive right.
    QVERIFY(!q.next());

    // The client's filters and order clauses work on the result.
    QSqlQuery f = select(QStringLiteral("select * from ZADNJI_PODACI_STANICA(150) where ZADNJI_PODACI_STANICA.\"AKTIVNA\" = 'D' "
                                        "and ZADNJI_PODACI_STANICA.\"KANAL\" = 2 order by ABS(ZADNJI_PODACI_STANICA.\"PRIRAST\") desc, "
                                        "ZADNJI_PODACI_STANICA.\"TERMIN\" desc,ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", ZADNJI_PODACI_STANICA.\"KANAL\""));
    QVERIFY(f.next());
    // Only station 200 has a second channel, so the filter leaves a single row.
    QCOMPARE(f.value(QStringLiteral("KANAL")).toInt(), 2);
    QVERIFY(!f.next());
    // Joins the result to STANICE by the station number. The match is one to one, so the three
    // rows stay three: one for station 100 and two for station 200.
    QSqlQuery j = select(QStringLiteral(
        "SELECT ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", ZADNJI_PODACI_STANICA.\"KANAL\", ZADNJI_PODACI_STANICA.\"FKOTA_NULE\", "
        "ZADNJI_PODACI_STANICA.\"IME_STANICE\", STANICE.\"br_dec1\", STANICE.\"br_dec2\", STANICE.\"jedinica1\", "
        "STANICE.\"jedinica2\", STANICE.\"apsolutno\", STANICE.\"protok\", STANICE.\"ls_protok\" FROM ZADNJI_PODACI_STANICA(150)"
        "  INNER JOIN STANICE ON (ZADNJI_PODACI_STANICA.\"XVD_SIFRA\" = STANICE.\"qtmm_sifra\") order by "
        "ZADNJI_PODACI_STANICA.\"TERMIN\" desc, ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", ZADNJI_PODACI_STANICA.\"KANAL\""));
    int n = 0;
    while (j.next())
        ++n;
    QCOMPARE(n, 3);

    // Nobody logged in: nothing.
    QSqlQuery none = select(QStringLiteral("select * from ZADNJI_PODACI_STANICA(-1)"));
    // -1 matches no user and so brings no rights, and without rights there are no rows, not even
    // empty ones.
    QVERIFY(!none.next());
}

// Takes a day whose readings and log entries sit close to the edges and checks every counter of
// its single row.
void TstCentreProcedures::stat2CountsOneDay()
{
    QVERIFY(run(dayFixture, std::size(dayFixture)));
    // First and last day are the same, yet the whole day is counted, from 00:00:00 through
    // 23:59:59. Midnight at the start belongs to the day here, unlike in PROTOCI.
    QSqlQuery q = select(QStringLiteral("select * from STAT2('2024/3/5','2024/3/5',200)"));
    const QStringList expectedColumns = names({"DATUM", "BR_POD1", "BR_RPOD1", "BR_POD2", "BR_RPOD2", "BR_SMS", "BR_SMSPOD", "BR_SMSPOSL",
                          "BR_SMSBLOK", "BR_KASNJENJA", "BR_GPRSPRIJ"});
    // The comparison below goes by position, so the order of the columns has to be settled first.
    QCOMPARE(columnNames(q.record()), expectedColumns);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDate(), QDate(2024, 3, 5));
    // 00:00:00 (extraordinary), 10:00, 10:30, 11:00, 23:59:59 -> 5 readings, 3 regular.
    const QList<int> expected{5, 3, 2, 1, 3, 2, 2, 1, 1, 2};
    // Column 0 is the date, hence i + 1. The 10:30 reading has no value, yet it is among the 5. Of
    // the station's two messages in sms_primljene, one has its two times 5 minutes apart and the
    // other 30, and one delay is counted. Both sign-ins of the day count as GPRS, whatever their
    // last flag says.
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(q.value(i + 1).toInt() == expected.at(i),
                 qPrintable(QStringLiteral("%1 = %2").arg(q.record().fieldName(i + 1)).arg(q.value(i + 1).toInt())));
    QVERIFY(!q.next());
}

// The same counters over three days, which shows where a reading or sign-in near midnight is
// placed and that a day without readings keeps its row.
void TstCentreProcedures::stat2GivesEveryDayOfTheRange()
{
    QVERIFY(run(dayFixture, std::size(dayFixture)));
    // The station summary's form: yesterday and today, newest first.
    QSqlQuery q = select(QStringLiteral("select * from STAT2('2024/3/4','2024/3/6',200) order by \"DATUM\" desc"));
    // Collected into lists first, so that number of rows, order and values are all checked by one
    // comparison per column.
    QList<QDate> days;
    QList<int> pod1;
    QList<int> gprs;
    while (q.next()) {
        days << q.value(QStringLiteral("DATUM")).toDate();
        pod1 << q.value(QStringLiteral("BR_POD1")).toInt();
        gprs << q.value(QStringLiteral("BR_GPRSPRIJ")).toInt();
    }
    QCOMPARE(days, (QList<QDate>{QDate(2024, 3, 6), QDate(2024, 3, 5), QDate(2024, 3, 4)}));
    // The reading at 00:00:00 on 6 March is counted for the 6th alone. The 4th has none and still
    // shows a 0.
    QCOMPARE(pod1, (QList<int>{1, 5, 0}));
    // The sign-in of 4 March at 15:00 falls on its own day and does not add to the 2 of the 5th.
    QCOMPARE(gprs, (QList<int>{0, 2, 1}));
}

// Asks for one day and one user and gets a row for each station that user may see, with the same
// counters as STAT2.
void TstCentreProcedures::stat4GivesOneRowPerStationOfTheUser()
{
    QVERIFY(run(dayFixture, std::size(dayFixture)));
    QSqlQuery q = select(QStringLiteral("select * from STAT4('2024/3/5',150) order by SIFRA"));
    const QStringList expectedColumns = names({"IDX", "SIFRA", "IME", "DATUM", "BR_POD1", "BR_RPOD1", "BR_POD2", "BR_RPOD2", "BR_SMS",
                          "BR_SMSPOD", "BR_SMSPOSL", "BR_SMSBLOK", "BR_KASNJENJA", "BR_GPRSPRIJ"});
    QCOMPARE(columnNames(q.record()), expectedColumns);
    QVERIFY(q.next());
    // IDX numbers the rows from 1; in order of station number that makes 100 the first and 200 the
    // second.
    QCOMPARE(q.value(QStringLiteral("IDX")).toInt(), 1);
    QCOMPARE(q.value(QStringLiteral("SIFRA")).toInt(), 100);
    // The short name is given here, while ZADNJI_PODACI_STANICA gives the full one with the river.
    QCOMPARE(q.value(QStringLiteral("IME")).toString(), QStringLiteral("Krivulje"));
    // A station with no readings that day is still listed, with 0.
    QCOMPARE(q.value(QStringLiteral("BR_POD1")).toInt(), 0);
    QVERIFY(q.next());
    QCOMPARE(q.value(QStringLiteral("IDX")).toInt(), 2);
    QCOMPARE(q.value(QStringLiteral("SIFRA")).toInt(), 200);
    QCOMPARE(q.value(QStringLiteral("DATUM")).toDate(), QDate(2024, 3, 5));
    // These three agree with stat2CountsOneDay() for the same station and day, so the two
    // procedures must be changed together.
    QCOMPARE(q.value(QStringLiteral("BR_POD1")).toInt(), 5);
    QCOMPARE(q.value(QStringLiteral("BR_SMS")).toInt(), 3);
    QCOMPARE(q.value(QStringLiteral("BR_GPRSPRIJ")).toInt(), 2);
    QVERIFY(!q.next()); // 201 only through an inactive right

    // A clicked column title re-sorts.
    QSqlQuery byName = select(QStringLiteral("select * from STAT4('2024/3/5',150) order by IME"));
    QVERIFY(byName.next());
    // By name "Dvokanalna" comes before "Krivulje", the reverse of the order by station number.
    QCOMPARE(byName.value(QStringLiteral("IME")).toString(), QStringLiteral("Dvokanalna"));
}

// Two entries show where the name comes from: one has only a user code and no name, the other only
// a name and no code.
void TstCentreProcedures::accessViewShowsUserNames()
{
    const char *const rows[] = {
        "insert into EVIDENCIJA_PRISTUPA (TERMIN, KOD_KORISNIKA, KORISNIK, TIP_PRISTUPA, IP_ADRESA, PRENESENO, SERVIS) "
        "values ('2024/3/5 10:00', 150, null, 'TCP', '10.0.0.7', 12345, 'ZUVA servis')",
        "insert into EVIDENCIJA_PRISTUPA (TERMIN, KOD_KORISNIKA, KORISNIK, TIP_PRISTUPA, IP_ADRESA, PRENESENO, SERVIS) "
        "values ('2024/3/5 11:00', null, 'nepoznat', 'HTTP', '10.0.0.8', 10, 'ZUVA servis')",
    };
    QVERIFY(run(rows, std::size(rows)));
    // The newest entry comes first, so the 11:00 row without a code is read before the 10:00 one.
    QSqlQuery q = select(QStringLiteral("select * from V_NOVAEVIDENCIJA where (TERMIN > '2024/3/5') order by TERMIN desc"));
    // The view renames PRENESENO to PRENESENO_BAJTA and leaves out the user code.
    const QStringList expectedColumns = names({"TERMIN", "KORISNIK", "TIP_PRISTUPA", "IP_ADRESA", "PRENESENO_BAJTA", "SERVIS"});
    QCOMPARE(columnNames(q.record()), expectedColumns);
    QVERIFY(q.next());
    // With no code to look up, the name stored in the entry itself is shown.
    QCOMPARE(q.value(1).toString(), QStringLiteral("nepoznat"));
    QVERIFY(q.next());
    // The entry's own name is null; code 150 is looked up in KORISNICI, where the fixture calls it
    // 'operater'.
    QCOMPARE(q.value(1).toString(), QStringLiteral("operater"));
    QCOMPARE(q.value(4).toLongLong(), 12345);
}

// No window is needed, but Qt's SQL drivers are plugins and want an application object, which this
// macro creates without a display.
QTEST_GUILESS_MAIN(TstCentreProcedures)
#include "tst_centre_procedures.moc"
