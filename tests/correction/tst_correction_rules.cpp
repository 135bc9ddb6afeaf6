// The editor's row rules, "Dodaj podatak", the bulk operations and the undo machinery on
// hand-made rows (no database).

#include "core/correction/bulkoperations.h"
#include "core/correction/editorgraph.h"
#include "core/correction/editorsource.h"
#include "core/correction/editstep.h"
#include "rowsfixture.h"

#include <QTest>

#include <cmath>
#include <random>

using namespace zuva::correction;
using namespace rowsfixture;
using namespace Qt::StringLiterals;

// Checks the editing rules as plain functions on row lists: each operation takes the rows and
// returns an EditStep, a list of before and after rows, and changes nothing itself. The tests then
// apply the step and compare the outcome, so the same path that edits the rows also serves undo
// and redo. Most rules are tables, with a _data slot filling the columns that its test slot
// fetches by name. The last tests cover the graph's points, the SQL and title texts, the periods
// and the bounded history.
Q_DECLARE_METATYPE(zuva::correction::DeleteRule)

namespace {

// Takes the rows by value, so the caller's list stays as it was and can be compared with the
// result. The false means forward; true would put the before rows back.
DataRows applied(DataRows rows, const EditStep &step)
{
    applyChanges(rows, step.rows, false);
    return rows;
}

// Joins the corrected values, not the received ones, so the expected texts below hold received
// plus correction. Each row must have a corrected value, as it is dereferenced unchecked.
QString values(const DataRows &rows)
{
    QStringList out;
    for (const DataRow &r : rows)
        out << QString::number(*r.pravi);
    return out.join(u',');
}

} // namespace

class TstCorrectionRules : public QObject
{
    Q_OBJECT

private slots:
    // A midnight reading belongs to the day that ends, so it is stored as 23:59:59 of the day
    // before, whatever its seconds. The January row shows that this also crosses a year. Full
    // hours and midnights are marked D, other times N.
    void newRowRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("mark");
        QTest::newRow("00:00 of 6 March") << u"06.03.2024 00:00:00"_s << u"05.03.2024 23:59:59"_s << u"D"_s;
        QTest::newRow("00:00 with seconds") << u"06.03.2024 00:00:40"_s << u"05.03.2024 23:59:59"_s << u"D"_s;
        QTest::newRow("23:59 any seconds") << u"05.03.2024 23:59:12"_s << u"05.03.2024 23:59:59"_s << u"D"_s;
        QTest::newRow("full hour") << u"05.03.2024 14:00:00"_s << u"05.03.2024 14:00:00"_s << u"D"_s;
        QTest::newRow("14:20") << u"05.03.2024 14:20:00"_s << u"05.03.2024 14:20:00"_s << u"N"_s;
        // Minute 59 of another hour is an extraordinary reading, not a midnight.
        QTest::newRow("14:59") << u"05.03.2024 14:59:00"_s << u"05.03.2024 14:59:00"_s << u"N"_s;
        QTest::newRow("1 January 00:00") << u"01.01.2024 00:00:00"_s << u"31.12.2023 23:59:59"_s << u"D"_s;
    }
    void newRowRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, mark);
        DataRow r;
        r.termin = at(typed);
        r.podatak = 120;
        // Besides the time and the mark, the rules fill in a correction of 0 and from it the
        // corrected value, 120 + 0 = 120.
        applyNewRowRules(r);
        QCOMPARE(stampText(r.termin), stored);
        QCOMPARE(QString(r.redovan), mark);
        QCOMPARE(r.korekcija, std::optional<double>(0.0));
        QCOMPARE(r.pravi, std::optional<double>(120.0));
    }

    // Day and month may have one digit and the seconds may be left out, which then count as 00.
    // Hour 24 is refused, not rolled over to the next day, and so is a day the month does not
    // have.
    void stampTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::newRow("full") << u"05.03.2024 14:03:09"_s << true << u"05.03.2024 14:03:09"_s;
        QTest::newRow("no seconds") << u"5.3.2024 14:03"_s << true << u"05.03.2024 14:03:00"_s;
        QTest::newRow("hour 24") << u"05.03.2024 24:00:00"_s << false << QString();
        QTest::newRow("31 February") << u"31.02.2024 10:00:00"_s << false << QString();
        QTest::newRow("ISO") << u"2024-03-05 10:00:00"_s << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
    }
    void stampTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        WallMsecs t = 0;
        QCOMPARE(parseStampText(text, &t), ok);
        // The time is compared only for accepted texts; for a refused one nothing is asked of the
        // output value.
        if (ok)
            QCOMPARE(stampText(t), stored);
    }

    // The new row comes an hour after the current one, with the midnight rule on both sides: 23:00
    // leads to 23:59:59 of the same day, and from there the next is 01:00, not 00:59:59. The
    // correction is carried over as a whole number, with halves going to the even neighbour, so
    // 2.5 gives 2.
    void addFollowingRow_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<double>("correction");
        QTest::addColumn<QString>("added");
        QTest::addColumn<double>("addedCorrection");
        QTest::addColumn<QString>("mark");
        QTest::newRow("23:00 -> 23:59:59") << u"05.03.2024 23:00:00"_s << 0.0 << u"05.03.2024 23:59:59"_s << 0.0 << u"D"_s;
        QTest::newRow("23:59:59 -> 01:00") << u"05.03.2024 23:59:59"_s << 0.0 << u"06.03.2024 01:00:00"_s << 0.0 << u"D"_s;
        QTest::newRow("correction rounded") << u"05.03.2024 14:00:00"_s << 3.4 << u"05.03.2024 15:00:00"_s << 3.0 << u"D"_s;
        QTest::newRow("half to even") << u"05.03.2024 14:00:00"_s << 2.5 << u"05.03.2024 15:00:00"_s << 2.0 << u"D"_s;
        QTest::newRow("off-hour") << u"05.03.2024 14:20:00"_s << -4.0 << u"05.03.2024 15:20:00"_s << -4.0 << u"N"_s;
    }
    void addFollowingRow()
    {
        QFETCH(QString, current);
        QFETCH(double, correction);
        QFETCH(QString, added);
        QFETCH(double, addedCorrection);
        QFETCH(QString, mark);
        const DataRows rows = loaded({row(current, 240, correction)});
        // Row 0 is the current one and 7 is the uid the new row must carry.
        const EditStep step = addFollowingRowStep(rows, 0, 7);
        QCOMPARE(step.rows.size(), size_t(1));
        // An empty before marks an added row; undoing the step therefore removes it.
        QVERIFY(!step.rows[0].before);
        const DataRow &r = *step.rows[0].after;
        QCOMPARE(stampText(r.termin), added);
        // The received value 240 is not copied. The new row starts from 0, so its corrected value
        // equals the carried correction.
        QCOMPARE(*r.podatak, 0.0);
        QCOMPARE(*r.korekcija, addedCorrection);
        QCOMPARE(*r.pravi, addedCorrection);
        QCOMPARE(QString(r.redovan), mark);
        QCOMPARE(r.uid, 7u);
        // The status shows the date with a two-digit year: left(6) gives "05.03." and mid(8, 2)
        // gives "24".
        QCOMPARE(stepStatusText(step), u"Dodano: "_s + added.left(6) + added.mid(8, 2));
    }

    // A correction is added to the one already there, with null counting as 0. Setting a value
    // works through the correction and leaves the received value alone: 250 on 240 + 3 needs a
    // correction of 10. That correction is whole, so 240.4 ends at 250.4 and not at 250. A reset
    // leaves 0, not null.
    void valueOperations_data()
    {
        QTest::addColumn<int>("operation"); // 0 correction, 1 set value, 2 reset
        QTest::addColumn<int>("amount");
        QTest::addColumn<double>("podatak");
        QTest::addColumn<double>("korekcija"); // NaN: null
        QTest::addColumn<double>("newCorrection");
        QTest::addColumn<double>("newValue");
        const double null = std::nan("");
        QTest::newRow("correction added") << 0 << 5 << 100.0 << 2.0 << 7.0 << 107.0;
        QTest::newRow("correction from null") << 0 << 5 << 100.0 << null << 5.0 << 105.0;
        QTest::newRow("negative correction") << 0 << -12 << 100.0 << 2.0 << -10.0 << 90.0;
        QTest::newRow("set to 250 on 240+3") << 1 << 250 << 240.0 << 3.0 << 10.0 << 250.0;
        QTest::newRow("set to on a non-whole value") << 1 << 250 << 240.4 << 0.0 << 10.0 << 250.4;
        QTest::newRow("reset") << 2 << 0 << 240.0 << 3.0 << 0.0 << 240.0;
        QTest::newRow("reset null") << 2 << 0 << 240.0 << null << 0.0 << 240.0;
    }
    void valueOperations()
    {
        QFETCH(int, operation);
        QFETCH(int, amount);
        QFETCH(double, podatak);
        QFETCH(double, korekcija);
        QFETCH(double, newCorrection);
        QFETCH(double, newValue);
        const DataRows rows = loaded({row(u"05.03.2024 13:00:00"_s, podatak, korekcija),
                                      row(u"05.03.2024 14:00:00"_s, podatak, korekcija),
                                      row(u"05.03.2024 15:00:00"_s, podatak, korekcija)});
        // Only the middle row is visible.
        const VisibleRange range{at(u"05.03.2024 13:30:00"_s), at(u"05.03.2024 14:30:00"_s)};
        const EditStep step = operation == 0 ? correctionStep(rows, range, amount)
            : operation == 1                 ? setValueStep(rows, range, amount)
                                             : resetCorrectionsStep(rows, range);
        const DataRows after = applied(rows, step);
        // Only changed rows go into a step; the two outside the range must not appear in it, even
        // unchanged.
        QCOMPARE(step.rows.size(), size_t(1));
        QCOMPARE(*after[1].korekcija, newCorrection);
        QCOMPARE(*after[1].pravi, newValue);
        QVERIFY(after[0].sameValues(rows[0]));
        QVERIFY(after[2].sameValues(rows[2]));
        QCOMPARE(stepStatusText(step), u"Mijenjano: 05.03.24"_s);
    }

    // RiseAbove drops a row whose corrected value exceeds both neighbours by more than the limit:
    // 150 between 100 and 101 goes, but 150 before 160 stays. The first and last rows lack a
    // neighbour and stay. Less and Greater compare the received value instead, strictly, so a
    // value equal to the limit is kept.
    void deleteRules_data()
    {
        QTest::addColumn<QList<double>>("received");
        QTest::addColumn<QList<double>>("corrections");
        // The rule travels through the test table as a Qt metatype, which the macro at the top
        // declares.
        QTest::addColumn<DeleteRule>("rule");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        using L = QList<double>;
        QTest::newRow("rise: spike") << L{100, 150, 101} << L{0, 0, 0} << DeleteRule::RiseAbove << 20 << u"100,101"_s;
        QTest::newRow("rise: step") << L{100, 150, 160} << L{0, 0, 0} << DeleteRule::RiseAbove << 20 << u"100,150,160"_s;
        QTest::newRow("rise: exactly the limit") << L{100, 120, 100} << L{0, 0, 0} << DeleteRule::RiseAbove << 20
                                                 << u"100,120,100"_s;
        QTest::newRow("rise: ends never") << L{300, 100, 101, 102, 300} << L{0, 0, 0, 0, 0} << DeleteRule::RiseAbove << 20
                                          << u"300,100,101,102,300"_s;
        // The values before the command: two spikes side by side protect each other.
        QTest::newRow("rise: before the command") << L{100, 150, 150, 100} << L{0, 0, 0, 0} << DeleteRule::RiseAbove
                                                  << 20 << u"100,150,150,100"_s;
        // The rise compares the corrected values the graph shows.
        QTest::newRow("rise: corrected") << L{100, 100, 100} << L{0, 50, 0} << DeleteRule::RiseAbove << 20
                                         << u"100,100"_s;
        // The first row shows 90 but was received as 120, so it stays. The second was received as
        // 90 and goes, and the third equals the limit of 100.
        QTest::newRow("less: received value") << L{120, 90, 100} << L{-30, 0, 0} << DeleteRule::Less << 100
                                              << u"90,100"_s;
        QTest::newRow("greater") << L{100, 32639, 101} << L{0, 0, 0} << DeleteRule::Greater << 30000 << u"100,101"_s;
        // 100 is not above the limit although the row shows 600; 101 is above it and goes.
        QTest::newRow("greater: received value") << L{100, 101} << L{500, 0} << DeleteRule::Greater << 100
                                                 << u"600"_s;
    }
    void deleteRules()
    {
        QFETCH(QList<double>, received);
        QFETCH(QList<double>, corrections);
        QFETCH(DeleteRule, rule);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        DataRows rows;
        // The rows are an hour apart from 10:00, so list order and time order agree and the
        // neighbours are those written in the table.
        for (qsizetype i = 0; i < received.size(); ++i)
            rows.push_back(row(stampText(at(u"05.03.2024 10:00:00"_s) + i * zuva::app::HourMs), received[i], corrections[i]));
        rows = loaded(rows);
        const EditStep step = deleteStep(rows, VisibleRange::all(), rule, limit);
        QCOMPARE(values(applied(rows, step)), kept);
    }

    void onlyVisiblePoints()
    {
        // A row with no corrected value is no point of the graph.
        DataRows rows = loaded(hourly(u"05.03.2024 01:00:00"_s, u"05.03.2024 06:00:00"_s));
        rows[3].pravi.reset();
        const VisibleRange range{at(u"05.03.2024 02:00:00"_s), at(u"05.03.2024 05:00:00"_s)};
        const std::vector<size_t> visible = visiblePoints(rows, range);
        // Both ends of the range count as visible: 02:00 is index 1 and 05:00 is index 4. Index 3
        // falls out for want of a corrected value.
        QCOMPARE(visible, (std::vector<size_t>{1, 2, 4}));
        const EditStep step = correctionStep(rows, range, 1);
        // The bulk operation takes the same points as the graph, so the row without a corrected
        // value is not touched either.
        QCOMPARE(step.rows.size(), size_t(3));
    }

    // Spaces around the number are accepted. A decimal is refused, not rounded, and the message
    // quotes the typed text, even when that is empty.
    void wholeAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("whole") << u" 12 "_s << true << 12 << QString();
        QTest::newRow("negative") << u"-7"_s << true << -7 << QString();
        QTest::newRow("decimal") << u"12.5"_s << false << 0 << u"'12.5' nije ispravan cijeli broj."_s;
        QTest::newRow("text") << u"abc"_s << false << 0 << u"'abc' nije ispravan cijeli broj."_s;
        QTest::newRow("empty") << QString() << false << 0 << u"'' nije ispravan cijeli broj."_s;
    }
    void wholeAmounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        QFETCH(QString, error);
        QString why;
        const std::optional<int> v = wholeAmount(text, &why);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, value);
        // Compared for accepted texts too: the error must stay empty when a number was read.
        QCOMPARE(why, error);
    }

    void drag()
    {
        const DataRows rows = loaded({row(u"05.03.2024 14:00:00"_s, 240, 3)});
        // The drop at 251.6 lands on a whole correction: 12 over the received 240, giving 252. The
        // old correction of 3 is replaced, not added to.
        const DataRows after = applied(rows, dragStep(rows, 0, 251.6));
        QCOMPARE(*after[0].korekcija, 12.0);
        QCOMPARE(*after[0].pravi, 252.0);
    }

    // Steps applied and reverted in any order give back exactly the rows they started from,
    // moved rows and same-time rows included.
    void undoRestoresExactRows()
    {
        // The fixed seed repeats the same run, so a failure can be reproduced.
        std::mt19937 rng(7);
        DataRows start = hourly(u"01.03.2024 01:00:00"_s, u"03.03.2024 23:00:00"_s);
        start.push_back(row(u"02.03.2024 10:00:00"_s, 5)); // a second row at one time
        start = loaded(start);
        // Added rows take their uids from here on, counting up from the number of starting rows.
        quint32 nextUid = quint32(start.size());
        DataRows rows = start;
        std::vector<EditStep> steps;
        // states[n] holds the rows before step n, and the last entry holds them after all steps,
        // so there is one state more than there are steps.
        std::vector<DataRows> states{rows};
        for (int n = 0; n < 40; ++n) {
            EditStep s;
            // Built anew in each round because the steps add and delete rows. The list must not be
            // empty here, or size() - 1 would wrap round.
            std::uniform_int_distribution<size_t> pick(0, rows.size() - 1);
            switch (n % 4) {
            case 0: {
                const WallMsecs a = rows[pick(rng)].termin;
                // The unsigned remainder is turned into an int before the subtraction, which gives
                // corrections from -25 to 24.
                s = correctionStep(rows, {a, a + 6 * zuva::app::HourMs}, int(rng() % 50) - 25);
                break;
            }
            case 1:
                // The two ends are drawn independently, so the range may come out reversed; the
                // step must revert whatever it holds.
                s = deleteStep(rows, {rows[pick(rng)].termin, rows[pick(rng)].termin}, DeleteRule::Greater, 130);
                break;
            case 2:
                s = addFollowingRowStep(rows, pick(rng), nextUid++);
                break;
            default: {
                const size_t i = pick(rng);
                // The copy keeps everything but the time, so the step describes one row that
                // moves. The shift runs from -100 to 99 minutes and can carry the row past its
                // neighbours or onto another row's time.
                DataRow moved = rows[i];
                moved.termin += kMinuteMs * (int(rng() % 200) - 100);
                s.rows.push_back({rows[i], moved});
                break;
            }
            }
            applyChanges(rows, s.rows, false);
            // Checked after every step, since a moved or added row has to land at its sorted place
            // and not merely be changed where it stood.
            QVERIFY(std::is_sorted(rows.begin(), rows.end(), rowBefore<DataRow>));
            steps.push_back(s);
            states.push_back(rows);
        }
        // The index is unsigned, so the test and the decrement share one expression; the loop
        // visits 39 down to 0 and ends without wrapping.
        for (size_t n = steps.size(); n-- > 0;) {
            applyChanges(rows, steps[n].rows, true);
            QVERIFY2(sameRows(rows, states[n]), qPrintable(QString::number(n)));
        }
        QVERIFY(sameRows(rows, start));
        // Redo from the restored start, in the original order, must reach the final state again.
        for (size_t n = 0; n < steps.size(); ++n)
            applyChanges(rows, steps[n].rows, false);
        QVERIFY(sameRows(rows, states.back()));
    }

    void graphLines()
    {
        DataRows rows = loaded({row(u"05.03.2024 10:00:00"_s, 100), row(u"05.03.2024 11:00:00"_s, 110, 4),
                                row(u"05.03.2024 12:00:00"_s, 120)});
        // A row without a corrected value is left out of the line, so point numbers and row
        // numbers differ from here on; line.rows leads from a point back to its row.
        rows[1].pravi.reset();
        const PlotLine line = correctedLine(rows);
        QCOMPARE(line.y, (std::vector<double>{100, 120}));
        QCOMPARE(line.rows, (std::vector<size_t>{0, 2}));
        // The x axis holds seconds, with the row's wall time read as UTC, so no time zone or
        // summer time shifts the points.
        QCOMPARE(line.x[0], double(QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC).toSecsSinceEpoch()));
        QCOMPARE(rowOfPoint(rows, line.x[1]), 2);
        // The match is exact: one second beside the point finds no row.
        QCOMPARE(rowOfPoint(rows, line.x[1] + 1), -1);
        // The ends are passed in reverse on purpose and must come back in time order.
        const VisibleRange range = visibleRange(line.x[1], line.x[0]);
        QCOMPARE(range.from, rows[0].termin);
        QCOMPARE(range.to, rows[2].termin);
        // 1800 seconds after 10:00 is 10:30, and the value is shown rounded to a whole number.
        QCOMPARE(cursorReadout(line.x[0] + 1800, 249.6), u"250   05.03.2024 10:30"_s);
        ControlPoints points(1);
        points[0].termin = at(u"05.03.2024 08:30:00"_s);
        points[0].podatak = 118;
        QCOMPARE(controlPointMarks(points).y, std::vector<double>{118});
    }

    // The upper bound is the day after the last one with a strict "<", so the whole last day is
    // included, and 31 December rolls over to 2025/1/1. The strict ">" at the start passes over
    // 00:00 itself, which belongs to the day before. Channel 1 reads tip 1 and channel 2 reads tip
    // 21. Dates carry no leading zeros.
    void statementsAndTitle()
    {
        QCOMPARE(editorDataStatement(1003, 1, QDate(2024, 3, 5), QDate(2024, 3, 6)),
                 u"select * from podaci where (\"tip\" = 1)  and  (\"kod_stanice\" = 1003) and (\"termin\" > '2024/3/5')"
                 " and (\"termin\" < '2024/3/7') order by \"termin\""_s);
        QCOMPARE(editorDataStatement(7, 2, QDate(2024, 12, 31), QDate(2024, 12, 31)),
                 u"select * from podaci where (\"tip\" = 21)  and  (\"kod_stanice\" = 7) and (\"termin\" > '2024/12/31')"
                 " and (\"termin\" < '2025/1/1') order by \"termin\""_s);
        QCOMPARE(editorControlPointStatement(7, QDate(2024, 3, 5), QDate(2024, 3, 5)),
                 u"select * from KONTROLNE_TOCKE where (\"kod_stanice\" = 7) and (\"termin\" > '2024/3/5')"
                 " and (\"termin\" < '2024/3/6') order by \"termin\""_s);
        StationFacts f;
        f.punoIme = u"Piezometar P-3"_s;
        f.opisSenzora1 = u"Razina"_s;
        f.jedinica1 = u"m n/m"_s;
        f.apsolutno = true;
        f.brDec1 = 2;
        // With apsolutno set and two decimals the title shows cm and the factor 100 in place of
        // the stored unit; below, with neither, the unit appears as it is.
        QCOMPARE(editorTitle(f, 1), u"Podaci stanice  \"Piezometar P-3\" - Razina (cm) ( * 100 )"_s);
        f.apsolutno = false;
        f.brDec1 = 0;
        QCOMPARE(editorTitle(f, 1), u"Podaci stanice  \"Piezometar P-3\" - Razina (m n/m)"_s);
    }

    // Today is fixed at 5 March 2024 in the test, so the current year ends there while past years
    // run to 31 December. 1990 is the first year accepted, and the upper limit in the message
    // follows today's year.
    void periods_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("error");
        QTest::newRow("past year") << 2023 << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QString();
        QTest::newRow("this year ends today") << 2024 << QDate(2024, 1, 1) << QDate(2024, 3, 5) << QString();
        QTest::newRow("1990") << 1990 << QDate(1990, 1, 1) << QDate(1990, 12, 31) << QString();
        QTest::newRow("1989") << 1989 << QDate() << QDate() << u"Godina mora biti između 1990 i 2024."_s;
        QTest::newRow("next year") << 2025 << QDate() << QDate() << u"Godina mora biti između 1990 i 2024."_s;
    }
    void periods()
    {
        QFETCH(int, year);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, error);
        QString why;
        const std::optional<EditorPeriod> p = wholeYearPeriod(year, QDate(2024, 3, 5), &why);
        QCOMPARE(why, error);
        QCOMPARE(p.has_value(), error.isEmpty());
        if (p) {
            QCOMPARE(p->first, first);
            QCOMPARE(p->last, last);
        }
        // The last day may equal the first but not come before it; a single day is a valid period.
        QVERIFY(!checkedPeriod(QDate(2024, 3, 5), QDate(2024, 3, 4), &why));
        QCOMPARE(why, u"Završni termin je prije početnog termina."_s);
        QVERIFY(checkedPeriod(QDate(2024, 3, 5), QDate(2024, 3, 5), &why));
    }

    void historyDropsRedoAndOldSteps()
    {
        // The bound of 5 counts the row changes held in all steps together, not the steps.
        EditHistory h(5);
        const auto step = [](const QString &text, int size) {
            EditStep s;
            s.text = text;
            for (int i = 0; i < size; ++i)
                s.rows.push_back({DataRow{}, DataRow{}});
            return s;
        };
        h.push(step(u"a"_s, 2));
        h.push(step(u"b"_s, 2));
        QCOMPARE(h.nextUndo()->text, u"b"_s);
        // Stepping back only moves the position: "b" stays stored and becomes the next redo.
        h.stepBack();
        QCOMPARE(h.nextRedo()->text, u"b"_s);
        h.push(step(u"c"_s, 2)); // drops the undone "b"
        QVERIFY(!h.canRedo());
        QCOMPARE(h.size(), size_t(2));
        h.push(step(u"d"_s, 2)); // 6 changes stored: "a" goes
        QCOMPARE(h.size(), size_t(2));
        // After two steps back nothing is left to undo, which confirms that "a" was the step
        // dropped and "c" and "d" were kept.
        h.stepBack();
        QCOMPARE(h.nextUndo()->text, u"c"_s);
        h.stepBack();
        QVERIFY(!h.canUndo());
        h.push(step(u"big"_s, 50)); // beyond the bound alone: kept
        // The push also drops the undone "c" and "d", so the big step stands alone.
        QCOMPARE(h.size(), size_t(1));
        QVERIFY(h.canUndo());
    }
};

QTEST_GUILESS_MAIN(TstCorrectionRules)
#include "tst_correction_rules.moc"
