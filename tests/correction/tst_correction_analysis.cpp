// Data analysis and repair on small hand-made series: every report line, every repair, the
// scopes and the report's layout.

#include "core/correction/analysis.h"
#include "rowsfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::correction;
using namespace rowsfixture;
using namespace Qt::StringLiterals;

namespace {

// "HH:MM[:SS]" on 5 March 2024 or "dd.MM.yyyy HH:MM[:SS]", optionally followed by " D" or " N"
// (default: "D" on the full hour, "N" otherwise). The value is the minute of the day.
DataRow specRow(const QString &spec)
{
    // The mark is cut off before the colons are counted, so that ":00" lands behind the minutes:
    // "14:03 D" becomes "14:03", then "05.03.2024 14:03:00".
    QString text = spec.trimmed();
    QChar mark;
    if (text.endsWith(u" D"_s) || text.endsWith(u" N"_s)) {
        mark = text.back();
        text.chop(2);
    }
    // Only a spec with a date has a dot in it, so a bare time goes onto 5 March, the first day of
    // the periods analysed here.
    if (!text.contains(u'.'))
        text = u"05.03.2024 "_s + text;
    if (text.count(u':') == 1)
        text += u":00"_s;
    // at() ends the whole run through qFatal on a text it can't parse, so a mistyped spec doesn't
    // pass as a failed comparison.
    const WallMsecs t = at(text);
    // The minute of the day as value shows in the results which row a repair took its value from:
    // 13:00 gives 780, 13:40 gives 820 and 14:03 gives 843. With a correction of 0, podatak and
    // pravi are the same.
    DataRow r = row(stampText(t), double(zuva::app::msOfDay(t) / kMinuteMs), 0);
    // Overrides the mark that row() set. Seconds don't count here, so 13:00:20 is "D" as well; an
    // explicit mark wins, which is how the cases plant wrong ones.
    r.redovan = mark.isNull() ? (minuteOf(t) == 0 || isDayEnd(t) ? QChar(u'D') : QChar(u'N')) : mark;
    return r;
}

// Full hours a .. b of a day (hour 24 is the 23:59:59 row).
QStringList clean(int a, int b, const QString &day = u"05.03.2024"_s)
{
    QStringList out;
    // Hours 1 to 23 have a single colon and get their seconds in specRow(); hour 24 is written out
    // in full as the last second of the same day.
    for (int h = a; h <= b; ++h)
        out << day + (h == 24 ? u" 23:59:59"_s : QStringLiteral(" %1:00").arg(h, 2, 10, QLatin1Char('0')));
    return out;
}

DataRows series(const QStringList &specs)
{
    DataRows rows;
    for (const QString &s : specs)
        rows.push_back(specRow(s));
    // loaded() sorts by time before it numbers the uids, so the cases may append a row such as
    // 13:57 after the 24 hours.
    return loaded(rows);
}

// The lines of findings alone, without head and statistics.
QStringList body(const QStringList &report)
{
    const qsizetype end = report.indexOf(QString(50, u'-'));
    return report.mid(4, end - 1 - 4);
}

// One bit for each repair, so that a single int column of the test table can hold any combination.
enum Repair : int { R1 = 1, R2 = 2, R3 = 4, R4 = 8, R5 = 16 };

// Sets each repair flag from its bit: R1 | R3 is 5, which turns on the mark and near-full-hour
// repairs and leaves the other three off. 0 asks for a report only.
AnalysisOptions options(int repairs, AnalysisScope scope = AnalysisScope::All)
{
    AnalysisOptions o;
    o.scope = scope;
    o.fixRegularMarks = repairs & R1;
    o.fixMidnight = repairs & R2;
    o.fixNearFullHour = repairs & R3;
    o.fillFromMinuteRow = repairs & R4;
    o.fillFromPreviousHour = repairs & R5;
    return o;
}

// "HH:MM:SS value mark" of every row on the first day and beyond, for the rows after repairs.
QStringList rowTexts(const DataRows &rows)
{
    QStringList out;
    // podatak is dereferenced unchecked, so the rows must have a value; those made by specRow()
    // do.
    for (const DataRow &r : rows)
        out << stampText(r.termin) + u' ' + QString::number(*r.podatak) + u' ' + QString(r.redovan);
    return out;
}

} // namespace

// Lets the scope travel as a column of the test table. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(zuva::correction::AnalysisScope)

class TstCorrectionAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void cases_data()
    {
        // The column names are the ones cases() fetches by, and each row must stream its values in
        // this order and with exactly these types, hence the int(...) around single repair bits.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<int>("repairs");
        QTest::addColumn<AnalysisScope>("scope");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("counts"); // total, regular, extraordinary, missing, errors, repaired
        QTest::addColumn<QStringList>("changed"); // rows added or changed by repairs ("-" + time: deleted)
        const QDate day(2024, 3, 5);
        const QDate next(2024, 3, 6);
        const auto all = AnalysisScope::All;
        using L = QList<int>;

        // 14:00 is left out, so 23 rows remain. The hint names the 13:00 row, the hour just before
        // the gap.
        const QStringList gap1 = clean(1, 13) + clean(15, 24);
        QTest::newRow("one hour missing") << gap1 << day << 0 << all
            << QStringList{u"** NEMA PODATKA U 05.03.2024. 14:00"_s, u">> postoji podatak u 05.03.2024. 13:00 - moguća dopuna."_s}
            << L{23, 23, 0, 1, 1, 0} << QStringList{};
        // The new row takes the value of 13:00, 13 * 60 = 780. It isn't counted among the rows, so
        // the total stays 23, and the hour still counts as missing and as an error besides the one
        // repair.
        QTest::newRow("one hour filled from the hour before") << gap1 << day << int(R5) << all
            << QStringList{u"** NEMA PODATKA U 05.03.2024. 14:00"_s, u">> DODAN PODATAK U 05.03.2024. 14:00"_s}
            << L{23, 23, 0, 1, 1, 1} << QStringList{u"05.03.2024 14:00:00 780 D"_s};

        // A run of missing hours is one line and one error but three missing hours. R5 adds
        // nothing here, although 13:00 is present.
        const QStringList gap3 = clean(1, 13) + clean(17, 24);
        QTest::newRow("three hours missing") << gap3 << day << int(R5) << all
            << QStringList{u"** NEMA PODATAKA OD 05.03.2024. 14:00 DO 05.03.2024. 16:00"_s}
            << L{21, 21, 0, 3, 1, 0} << QStringList{};
        // The gap is measured from 01:00, the first hour of the period, and not from the first row
        // found.
        QTest::newRow("leading hours missing") << clean(5, 24) << day << 0 << all
            << QStringList{u"** NEMA PODATAKA OD 05.03.2024. 01:00 DO 05.03.2024. 04:00"_s}
            << L{20, 20, 0, 4, 1, 0} << QStringList{};

        // Two rows off the hour on both sides of the missing 14:00: 23 full hours and 2 others
        // make 25.
        const QStringList minute = clean(1, 13) + QStringList{u"13:40"_s, u"14:10"_s} + clean(15, 24);
        // The same hour is reported twice, first with the minute row 13:40 and then with the full
        // hour 13:00 as a possible source, yet it counts once as missing and once as an error.
        QTest::newRow("minute rows, no repair") << minute << day << 0 << all
            << QStringList{u"** NEMA PODATKA U 05.03.2024. 14:00"_s, u">> postoji podatak u 05.03.2024. 13:40 - moguća dopuna."_s,
                           u"** NEMA PODATKA U 05.03.2024. 14:00"_s, u">> postoji podatak u 05.03.2024. 13:00 - moguća dopuna."_s}
            << L{25, 23, 2, 1, 1, 0} << QStringList{};
        // The value is 820, from 13:40, and not 850 from 14:10. Unlike the fill from the hour
        // before, this one leaves no missing hour and no error in the counters, only the repair.
        QTest::newRow("minute rows, filled from the minute row") << minute << day << int(R4) << all
            << QStringList{u"** NEMA PODATKA U 05.03.2024. 14:00"_s, u">> DODAN PODATAK U 05.03.2024. 14:00"_s}
            << L{25, 23, 2, 0, 0, 1} << QStringList{u"05.03.2024 14:00:00 820 D"_s};

        // 5 March ends twice here, at 23:59:59 and at 00:00:00 of the next day: 24 + 1 + 24 = 49
        // rows. The report names the second one as 24:00 of 5 March.
        const QStringList midnightTwice = clean(1, 24) + QStringList{u"06.03.2024 00:00:00"_s} + clean(1, 24, u"06.03.2024"_s);
        QTest::newRow("midnight stamped 00:00 beside 23:59:59") << midnightTwice << next << 0 << all
            << QStringList{u"05.03.2024. 24:00 - podatak u ponoć nije zapisan s terminom 23:59:59."_s}
            << L{49, 49, 0, 0, 1, 0} << QStringList{};
        // The place at 23:59:59 is taken, so the repair deletes the 00:00:00 row instead of moving
        // it. It was already counted, and the total stays 49.
        QTest::newRow("midnight stamped 00:00 beside 23:59:59, repaired") << midnightTwice << next << int(R2) << all
            << QStringList{u"05.03.2024. 24:00 - podatak u ponoć nije zapisan s terminom 23:59:59. OBRISANO"_s}
            << L{49, 49, 0, 0, 1, 1} << QStringList{u"-06.03.2024 00:00:00"_s};
        // Now 23:59:59 is free, and the row moves there with its own value: 0, the minute of the
        // day at 00:00, where a row made for 23:59:59 would have 1439.
        const QStringList midnight = clean(1, 23) + QStringList{u"06.03.2024 00:00:00"_s} + clean(1, 24, u"06.03.2024"_s);
        QTest::newRow("midnight stamped 00:00, moved") << midnight << next << int(R2) << all
            << QStringList{u"05.03.2024. 24:00 - podatak u ponoć nije zapisan s terminom 23:59:59. ISPRAVLJENO"_s}
            << L{48, 48, 0, 0, 1, 1} << QStringList{u"05.03.2024 23:59:59 0 D"_s};

        // 14:03 stands in for the missing 14:00 and has the wrong mark too, so one row leads to
        // three errors.
        const QStringList late = clean(1, 13) + QStringList{u"14:03 D"_s} + clean(15, 24);
        // Counting goes by the time and not by the mark: 14:03 is extraordinary in spite of its
        // "D", which gives 23 regular and 1 extraordinary.
        QTest::newRow("14:03 marked regular") << late << day << 0 << all
            << QStringList{u"05.03.2024. 14:03 - termin podatka unutar 5 min od punog sata."_s,
                           u"05.03.2024. 14:03 - podatak koji nije u puni sat zapisan kao redovan."_s,
                           u"** NEMA PODATKA U 05.03.2024. 14:00"_s, u">> postoji podatak u 05.03.2024. 13:00 - moguća dopuna."_s}
            << L{24, 23, 1, 1, 3, 0} << QStringList{};
        // Moved onto its free full hour it is examined again (and counted again) as a full-hour row.
        QTest::newRow("14:03 marked regular, moved") << late << day << int(R1 | R3) << all
            << QStringList{u"05.03.2024. 14:03 - termin podatka unutar 5 min od punog sata. ISPRAVLJENO"_s}
            << L{25, 24, 1, 0, 1, 1} << QStringList{u"05.03.2024 14:00:00 843 D"_s};
        // 14:00 exists, so the near row is dropped and the value of the full hour stays. The
        // deleted row remains in the total of 25.
        const QStringList early = clean(1, 24) + QStringList{u"13:57"_s};
        QTest::newRow("13:57 beside 14:00, deleted") << early << day << int(R3) << all
            << QStringList{u"05.03.2024. 13:57 - termin podatka unutar 5 min od punog sata. OBRISANO"_s}
            << L{25, 24, 1, 0, 1, 1} << QStringList{u"-05.03.2024 13:57:00"_s};
        // A row before the hour moves forward in the same way, with its value 13 * 60 + 57 = 837.
        // The 24 rows count as 25, because the moved one is met again at 14:00.
        const QStringList earlyFree = clean(1, 13) + QStringList{u"13:57"_s} + clean(15, 24);
        QTest::newRow("13:57 moved onto a free 14:00") << earlyFree << day << int(R3) << all
            << QStringList{u"05.03.2024. 13:57 - termin podatka unutar 5 min od punog sata. ISPRAVLJENO"_s}
            << L{25, 24, 1, 0, 1, 1} << QStringList{u"05.03.2024 14:00:00 837 D"_s};

        // Index 15 is the 16:00 row, as the list starts at hour 1.
        QStringList marks = clean(1, 24);
        marks[15] = u"16:00 N"_s;
        marks << u"17:20 D"_s;
        // 16:00 still counts as regular and 17:20 as extraordinary, whatever their marks say.
        QTest::newRow("wrong marks") << marks << day << 0 << all
            << QStringList{u"05.03.2024. 16:00 - podatak u puni sat nije zapisan kao redovan."_s,
                           u"05.03.2024. 17:20 - podatak koji nije u puni sat zapisan kao redovan."_s}
            << L{25, 24, 1, 0, 2, 0} << QStringList{};
        // Only the marks change; times and values (960 and 1040) stay as they were.
        QTest::newRow("wrong marks, repaired") << marks << day << int(R1) << all
            << QStringList{u"05.03.2024. 16:00 - podatak u puni sat nije zapisan kao redovan. ISPRAVLJENO"_s,
                           u"05.03.2024. 17:20 - podatak koji nije u puni sat zapisan kao redovan. ISPRAVLJENO"_s}
            << L{25, 24, 1, 0, 2, 2} << QStringList{u"05.03.2024 16:00:00 960 D"_s, u"05.03.2024 17:20:00 1040 N"_s};

        // The scope goes before the repairs: with R1 and R3 set, the 14:03 row is still neither
        // reported nor changed, and the gap is the only error.
        QTest::newRow("only missing hours: no format reports") << late << day << int(R1 | R3) << AnalysisScope::MissingOnly
            << QStringList{u"** NEMA PODATKA U 05.03.2024. 14:00"_s, u">> postoji podatak u 05.03.2024. 13:00 - moguća dopuna."_s}
            << L{24, 23, 1, 1, 1, 0} << QStringList{};
        // The other way round: R5 is set, but without the gap check there is nothing for it to
        // fill.
        QTest::newRow("only time stamps: no gaps") << gap1 << day << int(R5) << AnalysisScope::TimesOnly
            << QStringList{} << L{23, 23, 0, 0, 0, 0} << QStringList{};
        // The minute-row check runs in every scope.
        QTest::newRow("only time stamps: minute rows") << minute << day << 0 << AnalysisScope::TimesOnly
            << QStringList{u"** NEMA PODATKA U 05.03.2024. 14:00"_s, u">> postoji podatak u 05.03.2024. 13:40 - moguća dopuna."_s}
            << L{25, 23, 2, 0, 0, 0} << QStringList{};

        // The step from 23:59:59 to 01:00 of the next day must not look like a gap.
        QTest::newRow("two clean days") << clean(1, 24) + clean(1, 24, u"06.03.2024"_s) << next << 0 << all
            << QStringList{} << L{48, 48, 0, 0, 0, 0} << QStringList{};
        // A second full-hour row of an hour already seen is no gap.
        QTest::newRow("second row in a full hour") << clean(1, 24) + QStringList{u"13:00:20"_s} << day << 0 << all
            << QStringList{} << L{25, 25, 0, 0, 0, 0} << QStringList{};
    }
    void cases()
    {
        QFETCH(QStringList, rows);
        QFETCH(QDate, last);
        QFETCH(int, repairs);
        QFETCH(AnalysisScope, scope);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, changed);
        const DataRows input = series(rows);
        const AnalysisResult r = analyse(input, options(repairs, scope), QDate(2024, 3, 5), last, 1000);
        QCOMPARE(body(r.report), lines);
        const AnalysisCounters &c = r.counters;
        // The extra parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE((QList<int>{c.total, c.regular, c.extraordinary, c.missing, c.errors, c.repaired}), counts);

        QStringList got;
        // A change without an after row is a deletion, and its time comes from the before row. A
        // moved row therefore shows only its new time.
        for (const auto &ch : r.repairs.rows)
            got << (ch.after ? rowTexts({*ch.after}).first() : u'-' + stampText(ch.before->termin));
        QCOMPARE(got, changed);
        if (repairs == 0)
            QVERIFY(r.repairs.isEmpty());

        // What the repairs leave behind, analysed again, shows no error the repairs could fix.
        if (!r.repairs.isEmpty()) {
            // The repairs go into a copy. Each case with repairs must turn on all that its faults
            // need: one that mends only some of them would fail the check for 0 errors below.
            DataRows after = input;
            applyChanges(after, r.repairs.rows, false);
            const AnalysisResult again = analyse(after, options(0, scope), QDate(2024, 3, 5), last, 2000);
            QCOMPARE(again.counters.errors, 0);
        }
    }

    void layout()
    {
        const DataRows input = series(clean(1, 13) + QStringList{u"14:03 D"_s} + clean(15, 24));
        // The statistics add up: 23 regular and 1 extraordinary make 24 rows, and 0 + 2 wrongly
        // written and 1 missing make 3 errors.
        const AnalysisResult r = analyse(input, options(0), QDate(2024, 3, 5), QDate(2024, 3, 5), 100);
        const QString dash64(64, u'-');
        const QString dash50(50, u'-');
        const QStringList expected{
            dash64,
            u"Analiza podataka za period 05.03.2024. 01:00 - 05.03.2024. 24:00"_s,
            dash64,
            QString(),
            u"05.03.2024. 14:03 - termin podatka unutar 5 min od punog sata."_s,
            u"05.03.2024. 14:03 - podatak koji nije u puni sat zapisan kao redovan."_s,
            u"** NEMA PODATKA U 05.03.2024. 14:00"_s,
            u">> postoji podatak u 05.03.2024. 13:00 - moguća dopuna."_s,
            QString(),
            dash50,
            u"Statistika podataka za period 05.03.24 - 05.03.24"_s,
            dash50,
            u"          Ukupno podataka: 24"_s,
            u"        Redovnih podataka: 23"_s,
            u"       Vanrednih podataka: 1"_s,
            u" Krivo zapisanih redovnih: 0"_s,
            u"Krivo zapisanih vanrednih: 2"_s,
            u"    Nedostajućih podataka: 1"_s,
            u"           Ukupno grešaka: 3"_s,
            u"      Ispravljeno grešaka: 0"_s,
            dash50,
        };
        QCOMPARE(r.report, expected);

        // Without the format checks four lines go: the two findings about 14:03 and the two "Krivo
        // zapisanih" lines of the statistics.
        const AnalysisResult missingOnly = analyse(input, options(0, AnalysisScope::MissingOnly), QDate(2024, 3, 5),
                                                   QDate(2024, 3, 5), 100);
        QVERIFY(!missingOnly.reportText().contains(u"Krivo zapisanih"_s));
        QCOMPARE(missingOnly.report.size(), expected.size() - 4);
    }

    void timeTexts_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("full hour") << u"05.03.2024 14:00:00"_s << u"05.03.2024. 14:00"_s;
        // Seconds are cut off, not rounded.
        QTest::newRow("minutes") << u"05.03.2024 14:03:59"_s << u"05.03.2024. 14:03"_s;
        QTest::newRow("23:59:59") << u"05.03.2024 23:59:59"_s << u"05.03.2024. 24:00"_s;
        // Exactly midnight belongs to the day before, like 23:59:59. Half a minute later, as in
        // the next row, it is already the new day.
        QTest::newRow("00:00:00") << u"06.03.2024 00:00:00"_s << u"05.03.2024. 24:00"_s;
        QTest::newRow("00:00:30") << u"06.03.2024 00:00:30"_s << u"06.03.2024. 00:00"_s;
        QTest::newRow("23:59:00") << u"05.03.2024 23:59:00"_s << u"05.03.2024. 23:59"_s;
    }
    void timeTexts()
    {
        QFETCH(QString, time);
        QFETCH(QString, text);
        QCOMPARE(analysisTimeText(at(time)), text);
    }

    void reportFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"analiza.txt"_s);
        // An empty text means success; a failure comes back as a message.
        QCOMPARE(saveAnalysisReport(path, {u"Nedostajućih: 1"_s, u"kraj"_s}), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file has one byte for a letter: "ć" is 0xE6, where UTF-8 would take two. Each line
        // ends with CR LF, the last one too.
        QCOMPARE(f.readAll(), QByteArray("Nedostaju\xe6ih: 1\r\nkraj\r\n"));
        // The folder "nema" was never made in the fresh temporary directory, so the file can't be
        // opened.
        QVERIFY(!saveAnalysisReport(dir.filePath(u"nema/analiza.txt"_s), {u"x"_s}).isEmpty());
    }

    void explanation()
    {
        const QStringList e = analysisExplanation();
        // The checks below go by index, so a line put in or taken out moves them along with this
        // count.
        QCOMPARE(e.size(), 24);
        QCOMPARE(e[1], QString(43, u'-'));
        QCOMPARE(e[5], u" - da li je podatak u puni sat markiran kao \"redovan\""_s);
        QCOMPARE(e[23], u"Kod veze preko Interneta spremanje ispravljenih grešaka može trajati vrlo dugo."_s);
    }
};

// Runs without a GUI application, so no display is needed. The moc file has to be included because
// the Q_OBJECT class is in a .cpp file.
QTEST_GUILESS_MAIN(TstCorrectionAnalysis)
#include "tst_correction_analysis.moc"
