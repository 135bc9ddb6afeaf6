// The station status summary as whole texts, on a centre database holding exactly the planted
// rows: a station on GPRS now, one that was connected once, one never heard of.

#include "core/data/zuvadm.h"
#include "core/station/stationparams.h"
#include "tests/support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::station;
using namespace Qt::StringLiterals;

namespace {

// Every "today" and "yesterday" in the expected texts hangs on this instant: 5 March and 4 March
// 2024 are the two days counted. The planted rows are dated to match, so moving it without them
// shifts the counts.
const QDateTime Now(QDate(2024, 3, 5), QTime(14, 0), Qt::UTC);

// The rows run in this order, stations first. Types 1 and 21 of PODACI are what the expected texts
// count as channels #1 and #2, and "redovan" 'D' makes a value a regular one. An SMS_PODACI entry
// counts twice, as a received and as a data message.
const char *const Planted[] = {
    R"(insert into STANICE ("qtmm_sifra", "sifra", "puno_ime", "br_kanala") values (2001, '2001', 'Na vezi', 2))",
    R"(insert into STANICE ("qtmm_sifra", "sifra", "puno_ime", "br_kanala") values (2002, '2002', 'Nekad', 1))",
    R"(insert into STANICE ("qtmm_sifra", "sifra", "puno_ime", "br_kanala") values (2003, '2003', 'Nikad', 1))",
    // 2001: on GPRS since this morning, connected yesterday too; SMS both days; data of both channels.
    "insert into PRIKLJUCENE_STANICE (SIFRA, PRIJAVLJENA, PRIKLJUCENA) values (2001, '2024-03-05 08:10:00', 'D')",
    "insert into PRIKLJUCENE_STANICE (SIFRA, PRIJAVLJENA, PRIKLJUCENA) values (2001, '2024-03-04 08:00:00', 'N')",
    R"(insert into ZUVA_SMSLOG ("Termin", "Stanica", "Tip", "Opis") values ('2024-03-05 06:00:00', 2001, 'SMS<<', 'x'))",
    R"(insert into ZUVA_SMSLOG ("Termin", "Stanica", "Tip", "Opis") values ('2024-03-05 07:00:00', 2001, '>>SMS', 'x'))",
    R"(insert into ZUVA_SMSLOG ("Termin", "Stanica", "Tip", "Opis") values ('2024-03-04 12:00:00', 2001, 'SMS_PODACI', 'x'))",
    R"(insert into ZUVA_SMSLOG ("Termin", "Stanica", "Tip", "Opis") values ('2024-03-04 13:00:00', 2001, 'SMS_PODACI', 'x'))",
    R"(insert into PODACI ("kod_stanice", "termin", "tip", "podatak", "redovan") values (2001, '2024-03-05 01:00:00', 1, 5, 'D'))",
    R"(insert into PODACI ("kod_stanice", "termin", "tip", "podatak", "redovan") values (2001, '2024-03-05 01:30:00', 1, 5, 'N'))",
    R"(insert into PODACI ("kod_stanice", "termin", "tip", "podatak", "redovan") values (2001, '2024-03-05 01:00:00', 21, 7, 'D'))",
    // 2002: one connection a few days ago, nothing since.
    "insert into PRIKLJUCENE_STANICE (SIFRA, PRIJAVLJENA, PRIKLJUCENA) values (2002, '2024-03-01 09:30:00', 'N')",
};

} // namespace

// The database is planted once and each data row of summary() then opens its own data module on
// it. The expected text is compared line by line, so wording, order and blank lines are all part
// of the check.
class TstStationStatus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;

private slots:
    void initTestCase()
    {
        m_fdb = m_dir.filePath(u"status.fdb"_s);
        // An empty string means success here, so a failure shows its reason in the comparison.
        QCOMPARE(testsupport::createSchemaDatabase(m_fdb), QString());
        {
            // The inner block ends the life of the query and the connection handle before
            // removeDatabase(), which Qt requires: a connection still in use there draws a warning
            // and leaves its queries broken.
            QSqlDatabase db = testsupport::openEmbedded(m_fdb, u"plant"_s);
            QSqlQuery q(db);
            // A failed insert ends initTestCase(), and Qt Test then skips the data rows, so no
            // summary is compared against a half-filled database.
            for (const char *sql : Planted)
                QVERIFY2(q.exec(QString::fromUtf8(sql)), qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(u"plant"_s);
    }

    void summary_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QDateTime>("lastGprs");
        QTest::addColumn<QDateTime>("lastSms");
        // A day without any traffic still prints its four lines with zeros. Channel #2 is listed
        // too, although stations 2002 and 2003 are planted with one channel.
        const QStringList quiet = {
            u"SMS: primljeno: 0, podatkovnih: 0, poslano 0"_s,
            u"GPRS prijava: 0"_s,
            u"Podataka kanala #1: 0 (redovnih: 0)"_s,
            u"Podataka kanala #2: 0 (redovnih: 0)"_s,
        };
        const QStringList days = {u"Današnja statistika"_s, u"-------------------"_s};
        // The leading empty string is the blank line between the two days. The first day needs
        // none, because the contact lines before it already end with one.
        const QStringList yesterday = {QString(), u"Jučerašnja statistika"_s, u"---------------------"_s};

        // While the station is connected its last GPRS contact is Now, not the 08:10 login that
        // the text shows. The last SMS is 06:00, since the 07:00 entry was sent, not received.
        QTest::newRow("connected")
            << 2001
            << (QStringList{u"Stanica je na GPRS vezi od 05.03.24 08:10:00"_s, u"Zadnji primljeni SMS 05.03.24 06:00:00"_s,
                            QString()}
                + days
                + QStringList{u"SMS: primljeno: 1, podatkovnih: 0, poslano 1"_s, u"GPRS prijava: 1"_s,
                              u"Podataka kanala #1: 2 (redovnih: 1)"_s, u"Podataka kanala #2: 1 (redovnih: 1)"_s}
                + yesterday
                + QStringList{u"SMS: primljeno: 2, podatkovnih: 2, poslano 0"_s, u"GPRS prijava: 1"_s,
                              u"Podataka kanala #1: 0 (redovnih: 0)"_s, u"Podataka kanala #2: 0 (redovnih: 0)"_s})
            << Now << QDateTime(QDate(2024, 3, 5), QTime(6, 0), Qt::UTC);
        // The connection of 1 March lies before both counted days, so it sets the last contact but
        // leaves the login counts at 0.
        QTest::newRow("once connected")
            << 2002
            << (QStringList{u"Zadnja GPRS veza 01.03.24 09:30:00"_s, u"Nema informacije o SMS porukama"_s, QString()}
                + days + quiet + yesterday + quiet)
            << QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC) << Now.addDays(-100);
        // A contact that never happened is expected as 100 days before Now, here 26 November 2023
        // 14:00, and not as an empty value.
        QTest::newRow("never connected")
            << 2003
            << (QStringList{u"Nema informacije o GPRS vezi"_s, u"Nema informacije o SMS porukama"_s, QString()} + days
                + quiet + yesterday + quiet)
            << Now.addDays(-100) << Now.addDays(-100);
    }

    void summary()
    {
        QFETCH(int, code);
        QFETCH(QStringList, lines);
        QFETCH(QDateTime, lastGprs);
        QFETCH(QDateTime, lastSms);
        data::TZUVA_DM dm(testsupport::localParams(m_fdb));
        QVERIFY(dm.Connect());
        // The same number fits both arguments because the planted stations have equal "qtmm_sifra"
        // and "sifra". Passing Now keeps the result independent of the day the test runs.
        const StationStatus status = loadStationStatus(dm, code, code, Now);
        QVERIFY(status.complete);
        QCOMPARE(status.lines, lines);
        QCOMPARE(status.contacts.lastGprs, std::optional<QDateTime>(lastGprs));
        QCOMPARE(status.contacts.lastSms, std::optional<QDateTime>(lastSms));
    }
};

// The guiless main needs no display. The .moc include below is required because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstStationStatus)
#include "tst_stationstatus.moc"
