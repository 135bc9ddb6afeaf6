// What the overview loads and what its rows mean, without widgets, against the demo database:
// the load sequence, the channel facts of the companion list and of the station record, the
// detail panel's texts and the small graph's plan.
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include "core/presentation/overviewload.h"
#include "core/presentation/stationdetail.h"

#include <QTest>

using namespace zuva;
using namespace zuva::presentation;

// Runs the loading functions on a TZUVA_DM connected to a copy of the demo database and checks the
// results against values that scalar() reads by SQL from the same file. The slots share this one
// module, so lists and records stay attached from one slot to the next; channelFacts detaches both
// at its end, and the slots after it load what they read.
class TestOverviewLoad : public QObject
{
    Q_OBJECT

    QString m_fdb;
    std::unique_ptr<data::TZUVA_DM> m_dm;

    QVariant db(const QString &sql) const { return zuva::testsupport::scalar(m_fdb, sql); }
    // The column name goes into double quotes, which makes it case-sensitive in SQL, so callers
    // must spell it exactly as the table does, for example "br_dec1".
    QVariant station(qint64 code, const char *column) const
    {
        return db(QStringLiteral("select \"%1\" from STANICE where \"qtmm_sifra\" = %2").arg(QLatin1String(column)).arg(code));
    }

private slots:
    void initTestCase()
    {
        QString error;
        // An empty path means the copy failed, with the reason in error. A failure in this slot
        // makes QTest skip all test slots, so none of them checks m_dm again.
        m_fdb = zuva::testsupport::demo::copy(QStringLiteral("overviewload"), &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = zuva::testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
    }

    void cleanupTestCase() { m_dm.reset(); }

    // The main list first, shown before the companion list is read; then the companion list.
    void loadSequence()
    {
        int shown = 0;
        // No row count can be -1, so it marks both a callback that never ran and one that found no
        // main list attached.
        int rowsWhenShown = -1;
        const OverviewLoad load = loadOverview(*m_dm, 1, OverviewFilter{}, 0, [&] {
            ++shown;
            rowsWhenShown = m_dm->ZadnjiPodaci.isAttached() ? m_dm->ZadnjiPodaci.table().rowCount() : -1;
        });
        QVERIFY2(load.ok, qPrintable(load.error));
        QCOMPARE(shown, 1);
        const int expected = db(QStringLiteral("select count(*) from ZADNJI_PODACI_STANICA(1) where AKTIVNA = 'D'")).toInt();
        // Without this floor an empty demo list would satisfy the comparisons below as 0 == 0.
        QVERIFY(expected > 20);
        QCOMPARE(rowsWhenShown, expected);
        QVERIFY(m_dm->zagraf.isAttached());
        QCOMPARE(m_dm->zagraf.table().rowCount(), expected);

        // Only channel 2: every row is a second channel, and the companion list follows.
        OverviewFilter second;
        second.channelOnly = 2;
        QVERIFY(loadOverview(*m_dm, 1, second, 2).ok);
        const data::MemTable &t = m_dm->ZadnjiPodaci.table();
        // With no rows the loop below would pass without having checked a channel.
        QVERIFY(t.rowCount() > 0);
        for (int r = 0; r < t.rowCount(); ++r)
            QCOMPARE(t.integer(r, t.fieldIndex(u"KANAL")), 2);
        QCOMPARE(m_dm->zagraf.table().rowCount(), t.rowCount());
    }

    void failedLoadLeavesNothing()
    {
        // A fresh module is needed: m_dm still holds the lists of loadSequence, so its
        // isAttached() could not show that a failed load attaches nothing.
        data::TZUVA_DM offline(zuva::testsupport::localParams(m_fdb)); // never connected
        bool shown = false;
        const OverviewLoad load = loadOverview(offline, 1, OverviewFilter{}, 0, [&] { shown = true; });
        QVERIFY(!load.ok);
        QVERIFY(!load.error.isEmpty());
        QVERIFY(!shown);
        QVERIFY(!offline.ZadnjiPodaci.isAttached());
        QVERIFY(!offline.zagraf.isAttached());
    }

    // Follows one channel through the companion list, the STANICE columns and the station record,
    // then through the small graph's plan, which draws on the first and the last of these.
    void channelFacts()
    {
        QVERIFY(loadOverview(*m_dm, 1, OverviewFilter{}, 2).ok);
        const qint64 code = 2001; // Kupa - Kamanje: rating curves, channel 1
        const auto facts = companionFacts(m_dm->zagraf, code, 1);
        // Must precede the dereferences below; QVERIFY leaves the slot when there is no result.
        QVERIFY(facts);
        QCOMPARE(facts->station, code);
        QCOMPARE(facts->channel, 1);
        QCOMPARE(facts->decimals, station(code, "br_dec1").toInt());
        QCOMPARE(facts->unit, station(code, "jedinica1").toString());
        // The flag columns hold D for yes; any other text counts as no.
        QCOMPARE(facts->hasCurves, station(code, "protok").toString() == u"D");
        QCOMPARE(facts->measuresAbsolute, station(code, "apsolutno").toString() == u"D");
        QCOMPARE(facts->litresPerSecond, station(code, "ls_protok").toString() == u"D");
        // Rules out that the comparison above held only because both sides were false.
        QVERIFY(facts->hasCurves);
        QVERIFY(facts->zeroElevation);
        QCOMPARE(*facts->zeroElevation, station(code, "kota_nule").toDouble());
        QCOMPARE(facts->name, db(QStringLiteral("select IME_STANICE from ZADNJI_PODACI_STANICA(1) where XVD_SIFRA = 2001 "
                                                "and KANAL = 1")).toString());
        QVERIFY(!facts->name.isEmpty());
        // Station and channel must both match: a known station with channel 7 finds nothing, nor
        // does an unknown station with channel 1.
        QVERIFY(!companionFacts(m_dm->zagraf, code, 7));
        QVERIFY(!companionFacts(m_dm->zagraf, 999999, 1));

        // The station record gives the same facts.
        const StationRecordLoad record = loadStationRecord(*m_dm, code);
        QVERIFY(record.ok);
        QVERIFY(!record.gprsText); // local mode asks no service
        // Takes no station code: it describes whatever record loadStationRecord left in Stanice,
        // so that load has to come first.
        const ChannelFacts fromRecord = stationRecordFacts(m_dm->Stanice.table(), 1);
        QCOMPARE(fromRecord.station, code);
        QCOMPARE(fromRecord.decimals, facts->decimals);
        QCOMPARE(fromRecord.unit, facts->unit);
        QCOMPARE(fromRecord.hasCurves, facts->hasCurves);
        QCOMPARE(fromRecord.zeroElevation, facts->zeroElevation);
        // "row" is the fallback name and must not come back while a record is attached.
        QCOMPARE(selectedStationName(m_dm->Stanice, QStringLiteral("row")), station(code, "puno_ime").toString());

        // The small graph takes the companion list's facts, and the record's decimals for its axis.
        SmallGraphPlan plan = smallGraphPlan(*m_dm, code, 1);
        QCOMPARE(plan.facts.name, facts->name);
        QCOMPARE(plan.axisDecimals, station(code, "br_dec1").toInt());
        QCOMPARE(plan.props().decimals, facts->decimals);
        // Without the companion list the record stands in.
        m_dm->zagraf.detach();
        QVERIFY(!companionFacts(m_dm->zagraf, code, 1));
        plan = smallGraphPlan(*m_dm, code, 1);
        QCOMPARE(plan.facts.station, code);
        QCOMPARE(plan.facts.unit, facts->unit);
        QVERIFY(plan.facts.name.isEmpty());
        // Detached last, because the plan above still needed the record; now only the fallback
        // name is left.
        m_dm->Stanice.detach();
        QCOMPARE(selectedStationName(m_dm->Stanice, QStringLiteral("row")), QStringLiteral("row"));
    }

    void detailOfTheStationRecord()
    {
        const qint64 code = 1001;
        QVERIFY(loadStationRecord(*m_dm, code).ok);
        const auto d = stationDetail(m_dm->Stanice.table(), 1);
        QVERIFY(d);
        QCOMPARE(d->name, station(code, "puno_ime").toString());
        QCOMPARE(d->shortName, station(code, "ime").toString());
        QCOMPARE(d->river, station(code, "vodotok").toString());
        QCOMPARE(d->unit, station(code, "jedinica1").toString());
        // Both sides use reportIntervalText, so this checks which column feeds the text, not its
        // wording.
        QCOMPARE(d->reportInterval, reportIntervalText(station(code, "sms_interval").toInt()));
        QVERIFY(d->valueCaption.endsWith(u':'));
        // Connection type 7 is the one value for which the intervals are not shown.
        QCOMPARE(d->intervalsShown, station(code, "tip_veze").toInt() != 7);
        QVERIFY(!d->zeroElevation.isEmpty());
        // A table without a record must give no detail at all, not one with blank texts.
        data::MemTable empty;
        QVERIFY(!stationDetail(empty, 1));
    }

    void smallGraphSeries()
    {
        data::Dataset series(QStringLiteral("series"));
        const DisplayPeriod period{QDate(2024, 3, 2), QDate(2024, 3, 5)};
        QVERIFY(loadSmallGraphSeries(*m_dm, series, 1001, 1, SeriesKind::Level, period, false));
        // The period names four days; 3 * 24 = 72 rows leaves a day of hourly readings to spare.
        QVERIFY(series.table().rowCount() >= 3 * 24);
        data::TZUVA_DM offline(zuva::testsupport::localParams(m_fdb));
        QVERIFY(!loadSmallGraphSeries(offline, series, 1001, 1, SeriesKind::Level, period, false));
    }
};

// The guiless main creates only a QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(TestOverviewLoad)
#include "tst_overviewload.moc"
