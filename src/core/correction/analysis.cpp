/*
 * Walks one channel's rows in time order against an hourly grid, writing a report, counting
 * findings and, where the options allow, repairing a private copy of the rows. analyse() builds a
 * Walk whose map is keyed by time and uid; run() moves an expected hour along it, and the helpers
 * move, delete or add map rows as findings arise. At the end the copy is compared with the input,
 * and the difference becomes one edit step. Report, counters and rows accumulate in the Walk, so
 * each one serves a single run.
 */
#include "core/correction/analysis.h"

#include "core/app/textfile.h"
#include "core/app/textformats.h"
#include "core/app/windows1250.h"
#include "core/files/svformat.h"

#include <limits>
#include <map>

namespace zuva::correction {

namespace {

using Key = std::pair<WallMsecs, quint32>;
using RowMap = std::map<Key, DataRow>;

// The values a repair copies from an earlier row into a new full-hour row.
struct CopiedValues
{
    std::optional<double> podatak;
    std::optional<double> korekcija;
    std::optional<double> pravi;
};

CopiedValues copyOf(const DataRow &r)
{
    return {r.podatak, r.korekcija, r.pravi};
}

// These suffixes go onto the last report line, so a repair must come after the line() call for its
// finding and before any other line.
const QString kFixed = QStringLiteral(" ISPRAVLJENO");
const QString kDeleted = QStringLiteral(" OBRISANO");

class Walk
{
public:
    Walk(const DataRows &rows, const AnalysisOptions &o, const QDate &first, const QDate &last, quint32 nextUid)
        : m_o(o)
        , m_first(first)
        , m_last(last)
        , m_nextUid(nextUid)
    {
        // The end hint makes building the map cheap when rows arrive sorted by time and uid; other
        // orders still end up sorted, only more slowly. Of rows with equal time and uid, the first
        // is kept.
        for (const DataRow &r : rows)
            m_rows.emplace_hint(m_rows.end(), Key{r.termin, r.uid}, r);
    }

    AnalysisResult run(const DataRows &input);

private:
    void line(const QString &text) { m_report.append(text); }
    void appendToLast(const QString &text) { m_report.last() += text; }
    bool formatChecks() const { return m_o.scope != AnalysisScope::MissingOnly; }
    // Starts at uid 0, the smallest possible key for time t, and scans the rows stamped t.
    // `except` leaves out the row about to be moved, which would otherwise block itself; fill()
    // has no such row and passes the largest quint32.
    bool existsAt(WallMsecs t, quint32 except) const
    {
        for (auto it = m_rows.lower_bound({t, 0}); it != m_rows.end() && it->first.first == t; ++it) {
            if (it->second.uid != except)
                return true;
        }
        return false;
    }
    // A repaired time stamp: the row moves to t and is marked regular, or, when another row
    // already holds t, it is deleted. Returns the moved row, or end() after a delete.
    RowMap::iterator moveOrDelete(RowMap::iterator it, WallMsecs t)
    {
        ++m_c.repaired;
        if (existsAt(t, it->second.uid)) {
            m_rows.erase(it);
            appendToLast(kDeleted);
            return m_rows.end();
        }
        // The time is part of the map key, so the row is copied, erased and inserted again under
        // its new key. Changing termin in place would leave key and row disagreeing.
        DataRow r = it->second;
        m_rows.erase(it);
        r.termin = t;
        r.redovan = u'D';
        appendToLast(kFixed);
        return m_rows.emplace(Key{t, r.uid}, r).first;
    }
    // A full hour filled from an earlier row; reports it unless a row already holds that time.
    void fill(WallMsecs fullHour, const CopiedValues &values)
    {
        DataRow n;
        n.termin = placedAtFullHour(fullHour);
        // The test uses the placed stamp, the one the row would be stored under, not fullHour
        // itself. On this return no uid is used up and no repair is counted.
        if (existsAt(n.termin, std::numeric_limits<quint32>::max()))
            return;
        n.podatak = values.podatak;
        n.korekcija = values.korekcija;
        n.pravi = values.pravi;
        n.uid = m_nextUid++;
        applyNewRowRules(n);
        m_rows.emplace(Key{n.termin, n.uid}, n);
        line(QStringLiteral(">> DODAN PODATAK U ") + analysisTimeText(n.termin));
        ++m_c.repaired;
    }
    // t must lie strictly before e, by no more than an hour: for 14:00 both 13:00 and 13:40
    // qualify, 12:50 and 14:00 do not.
    static bool withinHourBefore(WallMsecs t, WallMsecs e) { return t < e && secondsApart(t, e) <= 3600; }

    // Held by reference, so the options must outlive the Walk; analyse() keeps both within one
    // call.
    const AnalysisOptions &m_o;
    QDate m_first;
    QDate m_last;
    quint32 m_nextUid;
    RowMap m_rows;
    QStringList m_report;
    AnalysisCounters m_c;
};

// `input` has to be the rows the constructor was given, because the repair step is the difference
// between them and the repaired map.
AnalysisResult Walk::run(const DataRows &input)
{
    const QString dashes64(64, u'-');
    // The first hour expected is 01:00, since 00:00 of the first day counts as 24:00 of the day
    // before.
    WallMsecs expected = app::wallMsOf(m_first) + app::HourMs;
    line(dashes64);
    line(QStringLiteral("Analiza podataka za period ") + analysisTimeText(expected) + QStringLiteral(" - ")
         + analysisTimeText(app::wallMsOf(m_last) + kDayEndMs));
    line(dashes64);
    line(QString());

    // Starting a full day back keeps withinHourBefore() false until a real row has been seen, so
    // the still empty values are never copied into a new row.
    WallMsecs lastFull = expected - app::DayMs;
    WallMsecs lastOff = expected - app::DayMs;
    CopiedValues lastFullValues;
    CopiedValues lastOffValues;
    int offSinceFull = 0;

    // The walk goes forward through the time order. A repair may move a row behind the walk (it is
    // examined again at once) or ahead of it (it is examined when the walk gets there), and rows
    // added by repairs lie behind it; `cursor` is the furthest place examined, where the walk
    // goes on.
    Key cursor{std::numeric_limits<WallMsecs>::min(), 0};
    auto it = m_rows.begin();
    while (it != m_rows.end()) {
        // The maximum keeps the cursor from going back when a row moved to an earlier time is
        // examined again.
        cursor = std::max(cursor, it->first);
        ++m_c.total;
        const WallMsecs stored = it->second.termin;
        // Seconds are ignored, so 13:00:20 counts as a full-hour row. The day-end stamp is
        // accepted separately because its minute is 59.
        const bool fullHourRow = minuteOf(stored) == 0 || isDayEnd(stored);

        if (fullHourRow) {
            // The 23:59:59 row is compared as 00:00 of the next day.
            const WallMsecs h = isDayEnd(stored) ? dayStart(stored) + app::DayMs : stored;
            const bool atMidnight = hourOf(stored) == 0 && minuteOf(stored) == 0;
            ++m_c.regular;
            if (formatChecks()) {
                if (atMidnight) {
                    line(analysisTimeText(h) + QStringLiteral(" - podatak u ponoć nije zapisan s terminom 23:59:59."));
                    ++m_c.wrongRegular;
                    ++m_c.errors;
                    if (m_o.fixMidnight) {
                        // Any stamp of 00:00 (seconds too) belongs to 23:59:59 of the day before.
                        it = moveOrDelete(it, dayStart(stored) - kSecondMs);
                        if (it == m_rows.end()) {
                            // The day-end row that caused the delete already stands for this
                            // midnight, so only the count of off-hour rows is reset, as after a
                            // full-hour row that was kept.
                            offSinceFull = 0;
                            it = m_rows.upper_bound(cursor);
                            continue;
                        }
                    }
                }
                // Taken only now, because the midnight repair above may have replaced the map
                // element behind `it`.
                DataRow &row = it->second;
                if (!row.isRegular()) {
                    line(analysisTimeText(h) + QStringLiteral(" - podatak u puni sat nije zapisan kao redovan."));
                    ++m_c.errors;
                    // A row at 00:00 was already counted as wrongly written above; a wrong mark
                    // adds another error but not another wrong row.
                    if (!atMidnight)
                        ++m_c.wrongRegular;
                    if (m_o.fixRegularMarks) {
                        row.redovan = u'D';
                        appendToLast(kFixed);
                        ++m_c.repaired;
                    }
                }
            }
            // A row within one second of the expected hour meets it. With TimesOnly the gap check
            // is skipped, and each full-hour row simply advances the expected hour.
            if (m_o.scope == AnalysisScope::TimesOnly || secondsApart(h, expected) <= 1) {
                expected = app::floorToHour(expected) + app::HourMs;
            } else if (h > expected) {
                // Only a gap of a single hour can be filled: with 14:00 expected and a row at
                // 15:00, a row at 13:00 can supply the values. Longer gaps are just reported as a
                // range.
                if (secondsApart(h, expected) <= 3600) {
                    line(QStringLiteral("** NEMA PODATKA U ") + analysisTimeText(expected));
                    if (withinHourBefore(lastFull, expected)) {
                        if (m_o.fillFromPreviousHour)
                            fill(expected, lastFullValues);
                        else
                            line(QStringLiteral(">> postoji podatak u ") + analysisTimeText(lastFull)
                                 + QStringLiteral(" - moguća dopuna."));
                    }
                } else {
                    line(QStringLiteral("** NEMA PODATAKA OD ") + analysisTimeText(expected) + QStringLiteral(" DO ")
                         + analysisTimeText(h - app::HourMs));
                }
                // With 14:00 expected and the next row at 17:00, three hours are missing (14:00 to
                // 16:00) and 18:00 is expected next. An hour filled just above still counts as
                // missing and as an error.
                m_c.missing += int((app::floorToHour(h) - expected) / app::HourMs);
                expected = app::floorToHour(h) + app::HourMs;
                ++m_c.errors;
            }
            // (A second full-hour row of an hour already passed, such as 13:00:20 after 13:00, is
            // no gap: the expected hour stays.)
            lastFull = h;
            lastFullValues = copyOf(it->second);
            offSinceFull = 0;
        } else {
            const WallMsecs h = stored;
            // The expected hour has passed without a full-hour row. With rows at 13:40 and 14:20
            // and 14:00 expected, the 13:40 values can fill 14:00, after which 15:00 is expected.
            // If nothing is filled, the expected hour stays, and the next full-hour row reports
            // the gap.
            if (h > expected) {
                if (offSinceFull > 0 && withinHourBefore(lastOff, expected)) {
                    line(QStringLiteral("** NEMA PODATKA U ") + analysisTimeText(expected));
                    if (m_o.fillFromMinuteRow) {
                        fill(expected, lastOffValues);
                        lastFull = expected;
                        lastFullValues = lastOffValues;
                        expected = app::floorToHour(expected) + app::HourMs;
                    } else {
                        line(QStringLiteral(">> postoji podatak u ") + analysisTimeText(lastOff)
                             + QStringLiteral(" - moguća dopuna."));
                    }
                }
                // Reset before this row is counted, so that the count covers only off-hour rows
                // seen since the expected hour was passed.
                offSinceFull = 0;
            }
            ++offSinceFull;
            ++m_c.extraordinary;
            lastOff = h;
            lastOffValues = copyOf(it->second);
            if (formatChecks()) {
                const int minute = minuteOf(h);
                // Minutes 5 and 55 are still allowed. A row at 13:03 goes to 13:00 and one at
                // 13:57 to 14:00.
                if (minute < 5 || minute > 55) {
                    line(analysisTimeText(h) + QStringLiteral(" - termin podatka unutar 5 min od punog sata."));
                    ++m_c.errors;
                    ++m_c.wrongExtraordinary;
                    if (m_o.fixNearFullHour) {
                        it = moveOrDelete(it, placedAtFullHour(minute < 5 ? app::floorToHour(h) : app::floorToHour(h) + app::HourMs));
                        // Deleted, the walk goes on after it. Moved back onto its own full hour, it is examined again at once as a
                        // full-hour row; moved ahead, the walk reaches it in time order.
                        if (it == m_rows.end() || minute >= 5)
                            it = m_rows.upper_bound(cursor);
                        // The mark check below must not run here: `it` may be at the end or at a
                        // row not yet counted, and a moved row has already been marked regular.
                        continue;
                    }
                }
                DataRow &row = it->second;
                if (row.isRegular()) {
                    line(analysisTimeText(h) + QStringLiteral(" - podatak koji nije u puni sat zapisan kao redovan."));
                    ++m_c.errors;
                    ++m_c.wrongExtraordinary;
                    if (m_o.fixRegularMarks) {
                        row.redovan = u'N';
                        appendToLast(kFixed);
                        ++m_c.repaired;
                    }
                }
            }
        }
        it = m_rows.upper_bound(cursor);
    }

    const QString dashes50(50, u'-');
    line(QString());
    line(dashes50);
    line(QStringLiteral("Statistika podataka za period ") + app::shortDateText(m_first) + QStringLiteral(" - ")
         + app::shortDateText(m_last));
    line(dashes50);
    line(QStringLiteral("          Ukupno podataka: ") + QString::number(m_c.total));
    line(QStringLiteral("        Redovnih podataka: ") + QString::number(m_c.regular));
    line(QStringLiteral("       Vanrednih podataka: ") + QString::number(m_c.extraordinary));
    // MissingOnly never raises these two counters; TimesOnly does, but they are printed only for
    // the full scope.
    if (m_o.scope == AnalysisScope::All) {
        line(QStringLiteral(" Krivo zapisanih redovnih: ") + QString::number(m_c.wrongRegular));
        line(QStringLiteral("Krivo zapisanih vanrednih: ") + QString::number(m_c.wrongExtraordinary));
    }
    line(QStringLiteral("    Nedostajućih podataka: ") + QString::number(m_c.missing));
    line(QStringLiteral("           Ukupno grešaka: ") + QString::number(m_c.errors));
    line(QStringLiteral("      Ispravljeno grešaka: ") + QString::number(m_c.repaired));
    line(dashes50);

    AnalysisResult result;
    result.report = m_report;
    result.counters = m_c;
    result.repairs.text = QStringLiteral("Analiza podataka");
    if (m_o.anyRepair()) {
        // The map yields the rows in time and uid order. Comparing them with the untouched input
        // gathers moved, deleted, added and re-marked rows into a single step.
        DataRows after;
        after.reserve(m_rows.size());
        for (const auto &[key, row] : m_rows)
            after.push_back(row);
        result.repairs.rows = diffRows(input, after);
    }
    return result;
}

} // namespace

QString analysisTimeText(WallMsecs t)
{
    WallMsecs shown = t;
    QString clock;
    // Both 23:59:59 on 5 March and 00:00:00 on 6 March give "05.03." with 24:00; the latter is set
    // back one second to get the date of the day that ends. A stamp such as 00:00:20 keeps its own
    // date and reads 00:00.
    if (app::msOfDay(t) < kSecondMs || isDayEnd(t)) {
        shown = app::msOfDay(t) < kSecondMs ? t - kSecondMs : t;
        clock = QStringLiteral("24:00");
    } else {
        clock = QStringLiteral("%1:%2").arg(hourOf(t), 2, 10, QLatin1Char('0')).arg(minuteOf(t), 2, 10, QLatin1Char('0'));
    }
    const QDate d = app::dateOfWallMs(shown);
    return QStringLiteral("%1.%2.%3. ")
               .arg(d.day(), 2, 10, QLatin1Char('0'))
               .arg(d.month(), 2, 10, QLatin1Char('0'))
               .arg(d.year(), 4, 10, QLatin1Char('0'))
        + clock;
}

// Added rows take consecutive uids from nextUid on, one for each row; how many were used can be
// seen only from the returned step.
AnalysisResult analyse(const DataRows &rows, const AnalysisOptions &options, const QDate &first, const QDate &last,
                       quint32 nextUid)
{
    Walk walk(rows, options, first, last, nextUid);
    return walk.run(rows);
}

QStringList analysisExplanation()
{
    // The 43 dashes match the length of the title line, so the two need changing together.
    return {
        QStringLiteral("Analiza podataka za zadani vremenski raspon"),
        QString(43, u'-'),
        QString(),
        QStringLiteral("Prilikom analize testira se slijedeće:"),
        QString(),
        QStringLiteral(" - da li je podatak u puni sat markiran kao \"redovan\""),
        QStringLiteral(" - da li je podatak u ponoć zapisan u ispravnom formatu kao 23:59:59, a ne kao 0:0:0"),
        QStringLiteral(" - da li nedostaje podatak u puni sat"),
        QStringLiteral(" - da li se nedostajući podatak u puni sat može dodati, dodaje se u slučaju da"),
        QStringLiteral("   * postoji podatak u istom satu u ranijoj minuti ili"),
        QStringLiteral("   * postoji podatak prethodnog sata"),
        QStringLiteral(" - da li je podatak s terminom različitim od punog sata markiran kao \"redovan\""),
        QStringLiteral(" - da li postoji podatak s terminom različitim od punog sata manjim od 5 minuta od punog sata"),
        QStringLiteral("   ovakav termin nije dopušten, budući da je najmanji interval mjerenja 5 minuta"),
        QStringLiteral("   kod ispravljanja, podatak se briše, ili, ako ne postoji podatak u puni sat,"),
        QStringLiteral("   postavlja se na 0 minuta"),
        QString(),
        QStringLiteral("Sve nađene greške mogu se tijekom analize automatski ispraviti,"),
        QStringLiteral("osim nedostajućih perioda satnih podataka."),
        QString(),
        QStringLiteral("Prije korekcije podataka preporučuje se spremiti podatke u SV datoteku."),
        QString(),
        QStringLiteral("Ukoliko se ispravlja velik broj grešaka, preporučuje se to raditi s direktnom vezom na bazu."),
        QStringLiteral("Kod veze preko Interneta spremanje ispravljenih grešaka može trajati vrlo dugo."),
    };
}

QString saveAnalysisReport(const QString &path, const QStringList &report)
{
    // Characters that Windows-1250 lacks are written as "?" in the saved file, while the report in
    // memory keeps them.
    return app::saveTextFile(path, app::toWindows1250(report.join(u'\n')));
}

} // namespace zuva::correction
