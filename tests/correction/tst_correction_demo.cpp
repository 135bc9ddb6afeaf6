// The demo database's planted faults (centre/demodb/democorrection.cpp): the analysis must report
// exactly them, repair them all, and find nothing after a save; the spike and the gap of the
// second station; the daily report against a day-by-day reading of the same database.

#include "core/correction/stationanalysis.h"
#include "core/correction/stationdataeditor.h"
#include "core/data/zuvadm.h"
#include "core/files/dailyreport.h"
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace zuva;
using namespace zuva::correction;
using namespace Qt::StringLiterals;

namespace {

// d(k): the demo's last day (5 March 2024) minus k days.
QDate d(int k)
{
    // Counted over 29 February: d(7) is 27 February, d(5) is 29 February and d(2) is 3 March.
    return testsupport::demo::lastHour().date().addDays(-k);
}

StationFacts facts(data::TZUVA_DM &dm, qint64 code)
{
    StationFacts f;
    QString error;
    loadStationFacts(dm, code, &f, &error);
    return f;
}

// Cuts out the findings between the four head lines and the blank line before the 50 dashes, so it
// depends on the layout of the report.
QStringList body(const QStringList &report)
{
    const qsizetype end = report.indexOf(QString(50, u'-'));
    return report.mid(4, end - 1 - 4);
}

// Skips the dashes, the title and the second dashes, then takes the eight counter lines. Eight is
// right for a report with both "Krivo zapisanih" lines, which a scope of missing hours only leaves
// out.
QStringList statistics(const QStringList &report)
{
    return report.mid(report.indexOf(QString(50, u'-')) + 3, 8);
}

} // namespace

// The tests save into their databases, so each one works on a copy under a name of its own and
// does not see what another has changed.
class TstCorrectionDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the other tests, so a missing template is
        // reported once and with its reason.
        QString error;
        QVERIFY2(!testsupport::demo::templatePath(&error).isEmpty(), qPrintable(error));
    }

    void analysisFindsThePlantedFaults()
    {
        const QString fdb = testsupport::demo::copy(u"analysis"_s);
        data::TZUVA_DM dm(testsupport::localParams(fdb));
        QVERIFY(dm.Connect());
        StationDataEditor editor(dm);
        QString error;
        // Six whole days, 27 February to 3 March, which is 144 full hours when none is missing.
        QVERIFY2(editor.open(facts(dm, 1003), 1, d(7), d(2), &error), qPrintable(error));

        // Default options report in full but repair nothing, which the check for 0 pending changes
        // below confirms.
        const AnalysisResult found = editor.analyse({});
        QCOMPARE(found.report[1], u"Analiza podataka za period 27.02.2024. 01:00 - 03.03.2024. 24:00"_s);
        // Nine of these lines are errors. The other five are the hints and the first of the two
        // reports on 06:00 of 2 March, an hour that has minute rows nearby and is counted once.
        QCOMPARE(body(found.report), (QStringList{
            u"27.02.2024. 24:00 - podatak u ponoć nije zapisan s terminom 23:59:59."_s,
            u"** NEMA PODATKA U 28.02.2024. 03:00"_s,
            u">> postoji podatak u 28.02.2024. 02:00 - moguća dopuna."_s,
            u"29.02.2024. 09:57 - termin podatka unutar 5 min od punog sata."_s,
            u"29.02.2024. 14:03 - termin podatka unutar 5 min od punog sata."_s,
            u"29.02.2024. 14:03 - podatak koji nije u puni sat zapisan kao redovan."_s,
            u"** NEMA PODATKA U 29.02.2024. 14:00"_s,
            u">> postoji podatak u 29.02.2024. 13:00 - moguća dopuna."_s,
            u"01.03.2024. 16:00 - podatak u puni sat nije zapisan kao redovan."_s,
            u"01.03.2024. 17:20 - podatak koji nije u puni sat zapisan kao redovan."_s,
            u"** NEMA PODATKA U 02.03.2024. 06:00"_s,
            u">> postoji podatak u 02.03.2024. 05:40 - moguća dopuna."_s,
            u"** NEMA PODATKA U 02.03.2024. 06:00"_s,
            u">> postoji podatak u 02.03.2024. 05:00 - moguća dopuna."_s,
        }));
        // 144 hours less 3 missing are 141 regular rows; 09:57, 14:03, 17:20, 05:40 and 06:10 are
        // the 5 extraordinary ones. The errors are 2 + 4 + 3 = 9, with 14:03 counted twice, for
        // its time and for its mark.
        QCOMPARE(statistics(found.report), (QStringList{
            u"          Ukupno podataka: 146"_s, u"        Redovnih podataka: 141"_s, u"       Vanrednih podataka: 5"_s,
            u" Krivo zapisanih redovnih: 2"_s, u"Krivo zapisanih vanrednih: 4"_s, u"    Nedostajućih podataka: 3"_s,
            u"           Ukupno grešaka: 9"_s, u"      Ispravljeno grešaka: 0"_s}));
        QCOMPARE(editor.pendingChanges(), 0);

        const AnalysisResult repaired = editor.analyse(AnalysisOptions::allRepairs());
        // Moving 14:03 onto 14:00 also settles its wrong mark and the missing hour, so those lines
        // are gone from the report.
        QCOMPARE(body(repaired.report), (QStringList{
            u"27.02.2024. 24:00 - podatak u ponoć nije zapisan s terminom 23:59:59. ISPRAVLJENO"_s,
            u"** NEMA PODATKA U 28.02.2024. 03:00"_s,
            u">> DODAN PODATAK U 28.02.2024. 03:00"_s,
            u"29.02.2024. 09:57 - termin podatka unutar 5 min od punog sata. OBRISANO"_s,
            u"29.02.2024. 14:03 - termin podatka unutar 5 min od punog sata. ISPRAVLJENO"_s,
            u"01.03.2024. 16:00 - podatak u puni sat nije zapisan kao redovan. ISPRAVLJENO"_s,
            u"01.03.2024. 17:20 - podatak koji nije u puni sat zapisan kao redovan. ISPRAVLJENO"_s,
            u"** NEMA PODATKA U 02.03.2024. 06:00"_s,
            u">> DODAN PODATAK U 02.03.2024. 06:00"_s,
        }));
        // Six errors but seven repairs: 06:00 is filled from the minute row 05:40, and such a fill
        // counts as a repair without an error.
        QCOMPARE(repaired.counters.errors, 6);
        QCOMPARE(repaired.counters.repaired, 7);
        // Each repair is one pending change in the editor, and nothing is in the database before
        // save().
        QCOMPARE(editor.pendingChanges(), 7);
        const SaveResult saved = editor.save();
        QVERIFY2(saved.ok(), qPrintable(saved.text));

        // A second editor loads the period anew, so the check sees what was stored and not what
        // the first one holds in memory.
        StationDataEditor again(dm);
        QVERIFY(again.open(facts(dm, 1003), 1, d(7), d(2), &error));
        const AnalysisResult clean = again.analyse({});
        QVERIFY2(body(clean.report).isEmpty(), qPrintable(clean.reportText()));
        QCOMPARE(clean.counters.errors, 0);
        QCOMPARE(clean.counters.total, 147); // 144 hours and 17:20, 05:40, 06:10
        // 09:57 was deleted and 14:03 became a full hour, which leaves 3 of the 5. The total goes
        // from 146 to 147: one row deleted, 03:00 and 06:00 added.
        QCOMPARE(clean.counters.extraordinary, 3);
    }

    // The check without the editor finds the planted faults and nothing on the clean neighbour.
    void stationCheck()
    {
        data::TZUVA_DM dm(testsupport::localParams(testsupport::demo::copy(u"check"_s)));
        QVERIFY(dm.Connect());
        // The same station and period as in the editor test, so the same 9 errors must come out,
        // and no repairs.
        const StationAnalysis faulty = analyseStation(dm, 1003, 1, d(7), d(2));
        QVERIFY2(faulty.loaded, qPrintable(faulty.error));
        QVERIFY(faulty.foundErrors());
        QCOMPARE(faulty.result.counters.errors, 9);
        QVERIFY(faulty.result.repairs.isEmpty());
        const StationAnalysis clean = analyseStation(dm, 1008, 1, d(7), d(2));
        QVERIFY(clean.loaded);
        QVERIFY(!clean.foundErrors());
        // With the dates the wrong way round nothing is loaded, and the reason comes back as text.
        const StationAnalysis reversed = analyseStation(dm, 1008, 1, d(2), d(7));
        QVERIFY(!reversed.loaded);
        QCOMPARE(reversed.error, u"Završni termin je prije početnog termina."_s);
        QCOMPARE(analysisReportFileName(1003, 1, d(7), d(2)), u"Analiza_1003_1_20240227_20240303.txt"_s);
    }

    void spikeAndGap()
    {
        const QString fdb = testsupport::demo::copy(u"spike"_s);
        data::TZUVA_DM dm(testsupport::localParams(fdb));
        QVERIFY(dm.Connect());
        StationDataEditor editor(dm);
        QString error;
        QVERIFY(editor.open(facts(dm, 1007), 1, d(7), d(2), &error));
        const AnalysisResult before = editor.analyse({});
        // 09:00 to 14:00 inclusive is six hours, reported as one run.
        QCOMPARE(body(before.report), QStringList{u"** NEMA PODATAKA OD 02.03.2024. 09:00 DO 02.03.2024. 14:00"_s});
        QCOMPARE(before.counters.missing, 6);

        // A copy from before the deletion, to compare the number of rows with after undo and redo.
        const DataRows loadedRows = editor.rows();
        // The limit is given as text. Just one row may go, the one at 11:00 on 29 February.
        const StationDataEditor::Outcome spike = editor.deleteByRule(VisibleRange::all(), DeleteRule::RiseAbove, u"100"_s);
        QCOMPARE(spike.changed, 1);
        QCOMPARE(findRowAt(editor.rows(), zuva::app::wallMsOf(QDateTime(d(5), QTime(11, 0), Qt::UTC))), -1);
        QVERIFY(editor.undo());
        QCOMPARE(editor.rows().size(), loadedRows.size());
        // The spike has to be deleted again here: the count of 1 missing hour and the last report
        // of this test rely on its hour being empty.
        QVERIFY(editor.redo());
        QCOMPARE(editor.rows().size(), loadedRows.size() - 1);

        // The gap from the downstream neighbour, brought to this station's level first.
        GraphLoad g = loadGraphFromStation(dm, 1008, u"Sava - Davor"_s, editor.tip(), d(7), d(2));
        QVERIFY(g.graph);
        // Finds a point by its exact time and gives NaN when there is none. Both returns must be
        // double, or the lambda's return type can't be deduced.
        const auto valueAt = [](const std::vector<GraphPoint> &points, WallMsecs t) {
            for (const GraphPoint &p : points)
                if (p.t == t)
                    return p.v;
            return std::nan("");
        };
        // 08:00 on 2 March is the last hour before the gap, so the two stations are compared right
        // where the fill begins.
        const WallMsecs before9 = zuva::app::wallMsOf(QDateTime(d(3), QTime(8, 0), Qt::UTC));
        const int r8 = findRowAt(editor.rows(), before9);
        QVERIFY(r8 >= 0);
        // The difference in level, rounded to a whole number for the shift: if this station had
        // 250 and the neighbour 180 at 08:00, all points of the graph would go up by 70.
        const int offset = int(std::lround(*editor.rows()[size_t(r8)].pravi - valueAt(g.graph->points, before9)));
        shiftGraphValues(*g.graph, offset);
        // Limits the fills to 2 March, so the emptied hour of 29 February stays empty even though
        // the graph covers the whole period.
        const VisibleRange day{zuva::app::wallMsOf(d(3)), zuva::app::wallMsOf(d(3)) + kDayEndMs};
        QCOMPARE(editor.fillFromGraph(*g.graph, day, false).changed, 6);
        QCOMPARE(editor.analyse({}).counters.missing, 1); // the spike's hour, deleted above
        // Takes back the six rows in one step, so that the curve below finds the same gap open.
        QVERIFY(editor.undo());

        // The same gap from a curve through the day's points.
        QString why;
        // Degree 3 through the rows of that day. The preview proposes values for the six empty
        // hours only, from 09:00 on, and changes nothing until fillFromFit().
        const std::optional<FitPreview> fit = fitVisiblePoints(editor.rows(), day, 3, &why);
        QVERIFY2(fit, qPrintable(why));
        QCOMPARE(fit->proposed.size(), size_t(6));
        // Compared as texts, so that a failure shows readable times.
        QCOMPARE(stampText(fit->proposed.front().t), stampText(zuva::app::wallMsOf(QDateTime(d(3), QTime(9, 0), Qt::UTC))));
        QCOMPARE(editor.fillFromFit(*fit, day).changed, 6);
        const SaveResult saved = editor.save();
        QVERIFY2(saved.ok(), qPrintable(saved.text));

        StationDataEditor again(dm);
        QVERIFY(again.open(facts(dm, 1007), 1, d(7), d(2), &error));
        // One missing hour is left, the deleted spike, and it is filled from the hour before. Had
        // the curve's rows not been saved, the run of 2 March would be listed here too.
        const AnalysisResult after = again.analyse(AnalysisOptions::allRepairs());
        QCOMPARE(body(after.report), (QStringList{u"** NEMA PODATKA U 29.02.2024. 11:00"_s,
                                                   u">> DODAN PODATAK U 29.02.2024. 11:00"_s}));
    }

    // One statement for the period gives what the report would get asking day by day.
    void dailyReportDayByDay_data()
    {
        QTest::addColumn<int>("station");
        QTest::addColumn<bool>("regularOnly");
        // The rows cover a station without discharge, one with it, the same one with regular rows
        // only, and one with days that have no data.
        QTest::newRow("levels") << 1007 << false;
        QTest::newRow("with discharge") << 1003 << false;
        QTest::newRow("with discharge, regular only") << 1003 << true;
        QTest::newRow("fault days") << 1002 << false;
    }
    void dailyReportDayByDay()
    {
        QFETCH(int, station);
        QFETCH(bool, regularOnly);
        const QString fdb = testsupport::demo::copy(u"daily"_s);
        data::TZUVA_DM dm(testsupport::localParams(fdb));
        QVERIFY(dm.Connect());
        const StationFacts f = facts(dm, station);
        // Filled by position, so the order here has to follow the fields of DailyReportStation.
        files::DailyReportStation s{f.code, f.sifra, f.punoIme, f.vodotok, f.protok, f.apsolutno, f.brDec1};
        const QDate first = d(13);
        const QDate last = d(1);
        std::vector<files::DailyReportRow> rows;
        QString error;
        QVERIFY2(files::loadDailyReportRows(dm, s, first, last, &rows, &error), qPrintable(error));
        const std::vector<files::DaySummary> days = files::summarizeDays(rows, s, first, last, regularOnly);
        // 21 February to 4 March is 13 days; 12 leaves room for one day without data.
        QVERIFY(days.size() >= 12);

        // i walks through the summaries of the whole period in step with the calendar and moves on
        // only when a day has one.
        size_t i = 0;
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            std::vector<files::DailyReportRow> dayRows;
            QVERIFY(files::loadDailyReportRows(dm, s, day, day, &dayRows, &error));
            const std::vector<files::DaySummary> one = files::summarizeDays(dayRows, s, day, day, regularOnly);
            if (one.empty()) { // a day the logger lost: no line either way
                // The whole period must have no summary for this day either: the next one in line
                // belongs to a later day, or there is none left.
                QVERIFY(i == days.size() || days[i].day != day);
                continue;
            }
            QVERIFY(i < days.size());
            const files::DaySummary &a = days[i++];
            const files::DaySummary &b = one[0];
            QCOMPARE(a.day, day);
            QCOMPARE(a.count, b.count);
            QCOMPARE(a.maximum, b.maximum);
            QCOMPARE(a.maximumHour, b.maximumHour);
            QCOMPARE(a.minimum, b.minimum);
            QCOMPARE(a.minimumHour, b.minimumHour);
            QCOMPARE(a.mean, b.mean);
            QCOMPARE(a.dischargeCount, b.dischargeCount);
            QCOMPARE(a.volume, b.volume);
        }
        // Shows that the period gave no summary beyond those matched day by day.
        QCOMPARE(i, days.size());

        // One day counted straight in the database.
        const QString range = QStringLiteral("\"termin\" > '%1' and \"termin\" < '%2'")
                                  .arg(d(4).toString(u"yyyy-MM-dd"_s), d(3).toString(u"yyyy-MM-dd"_s));
        // Both limits are exclusive, so a row at 00:00:00 of 1 March is left out as the end of the
        // day before. The comparisons with 32639 drop the non-values and also nulls, since a
        // comparison with null is never true in SQL. For regular rows only, the minute must be 0
        // or the time 23:59.
        const QString sql = u"select count(*) from PODACI where \"kod_stanice\" = "_s + QString::number(station)
            + u" and \"tip\" = 1 and "_s + range + u" and \"podatak\" < 32639 and \"pravi_podatak\" < 32639"_s
            + (regularOnly ? u" and (extract(minute from \"termin\") = 0 or (extract(hour from \"termin\") = 23 and "
                              "extract(minute from \"termin\") = 59))"_s
                           : QString());
        // The count comes from plain SQL and so does not share the row filter of the report code
        // it checks.
        const int counted = testsupport::scalar(fdb, sql).toInt();
        const auto it = std::find_if(days.begin(), days.end(), [](const files::DaySummary &x) { return x.day == d(4); });
        QVERIFY(it != days.end());
        QCOMPARE(it->count, counted);
        // Only a station with discharge has anything to count here.
        if (f.protok)
            QVERIFY(it->dischargeCount > 0);
        QVERIFY(!files::dailyReportText(s, days).isEmpty());
    }
};

// No window is opened, so the test also runs without a display.
QTEST_GUILESS_MAIN(TstCorrectionDemo)
#include "tst_correction_demo.moc"
