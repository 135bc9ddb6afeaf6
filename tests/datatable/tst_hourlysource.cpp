// The hourly load through the data module on a real database: which readings count as values.
// A reading is a non-value when its received value ("podatak") is 32639 or more, whatever a
// correction made of it, with and without the discharge from PROTOCI beside it.
#include "core/data/zuvadm.h"
#include "core/datatable/dmhourlysource.h"
#include "tests/support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::datatable;

class TstHourlySource : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;

private slots:
    void initTestCase()
    {
        m_fdb = m_dir.filePath(QStringLiteral("sati.fdb"));
        QCOMPARE(testsupport::createSchemaDatabase(m_fdb), QString());
        {
            QSqlDatabase db = testsupport::openEmbedded(m_fdb, QStringLiteral("fixture"));
            QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"br_dec1\", \"protok\") "
                                           "values (77, 'S77', 'Kupa', 0, 'D')")),
                     qPrintable(q.lastError().text()));
            // received, correction, corrected
            const int rows[][3] = {{120, 0, 120}, {32700, -32500, 200}, {300, 32500, 32800}, {32639, 0, 32639}};
            int hour = 1;
            for (const auto &r : rows) {
                QVERIFY2(q.exec(QStringLiteral("insert into PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", "
                                               "\"korekcija\", \"pravi_podatak\", \"redovan\") values (77, "
                                               "'2024-03-02 %1:00:00', 1, %2, %3, %4, 'D')")
                                    .arg(hour++)
                                    .arg(r[0])
                                    .arg(r[1])
                                    .arg(r[2])),
                         qPrintable(q.lastError().text()));
            }
            db.close();
        } // the query goes before its connection
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }

    void nonValuesByTheReceivedValue_data()
    {
        QTest::addColumn<bool>("withDischarge");
        QTest::newRow("level only") << false;
        QTest::newRow("level with discharge") << true;
    }
    void nonValuesByTheReceivedValue()
    {
        QFETCH(bool, withDischarge);
        app::TPrijemParam p;
        p.localDatabase = true;
        p.sqlServer = false;
        p.databaseName = m_fdb;
        p.databaseUser = QStringLiteral("SYSDBA");
        data::TZUVA_DM dm(p);
        QVERIFY2(dm.Connect(), qPrintable(dm.connectionErrors()));
        DataModuleHourlySource source(dm);
        DisplayRow row;
        row.station = 77;
        row.channel = 1;
        std::vector<HourlyReading> readings;
        QString error;
        QVERIFY2(source.loadHourly(row, withDischarge, DisplayPeriod{QDate(2024, 3, 2), QDate(2024, 3, 2)}, readings,
                                   &error),
                 qPrintable(error));
        QCOMPARE(readings.size(), size_t(4));
        QCOMPARE(readings[0].valid, true);
        QCOMPARE(readings[1].valid, false); // received a non-value; the correction does not make it one
        QCOMPARE(readings[2].valid, true);  // received a value; corrected high, it stays one
        QCOMPARE(readings[2].stored, 32800.0);
        QCOMPARE(readings[3].valid, false);
    }
};

QTEST_GUILESS_MAIN(TstHourlySource)
#include "tst_hourlysource.moc"
