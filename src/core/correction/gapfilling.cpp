/*
 * Loads an additional graph from a file or from a station's rows, adjusts it in place, and works
 * out rows that fill gaps in the edited data. Gaps are filled either from the graph's points or
 * from a polynomial fitted to the visible rows, whose preview then goes to fillFromFitStep. Both
 * fill functions leave the given rows alone and return an EditStep for the caller to apply. The
 * caller also supplies nextUid, which must lie above every uid in use, since changes are matched
 * by uid.
 */
#include "core/correction/gapfilling.h"

#include "core/data/dataset.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "core/files/svreader.h"
#include "core/presentation/series.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace zuva::correction {

GraphLoad loadGraphFromSv(const QString &path, const QDate &first, const QDate &last)
{
    GraphLoad out;
    const files::SvReadResult read = files::readSvSeries(path, first, last);
    // Message and caption are copied before the outcome is looked at, so a graph that is kept can
    // still come with a message to show.
    out.message = read.message;
    out.caption = read.caption;
    if (read.outcome == files::SvReadResult::Outcome::Aborted)
        return out;
    // A stop before any point (an absolute file, a broken header) leaves the graph off; a stop at
    // a wrong date keeps what was read.
    if (read.outcome == files::SvReadResult::Outcome::Stopped && read.points.isEmpty())
        return out;
    AdditionalGraph g;
    g.source = QFileInfo(path).fileName();
    g.points.reserve(size_t(read.points.size()));
    for (const files::SvPoint &p : read.points)
        g.points.push_back({app::wallMsOf(p.time), p.value});
    out.graph = std::move(g);
    return out;
}

// The distinct keeps a station from being listed twice when the user has several rows for it.
QString userStationsStatement(qint64 userCode)
{
    return QStringLiteral("select distinct \"stanica\" from PRAVA where \"korisnik\" = ") + QString::number(userCode);
}

// The codes must not be empty. Codes 3 and 7 give "in (3,7)".
QString stationChoicesStatement(const QList<qint64> &codes, bool byName)
{
    QStringList list;
    for (qint64 c : codes)
        list << QString::number(c);
    return QStringLiteral("select \"qtmm_sifra\", \"puno_ime\" from stanice where \"qtmm_sifra\" in ") + u'('
        + list.join(u',') + u')' + (byName ? QStringLiteral(" order by \"puno_ime\"") : QStringLiteral(" order by \"qtmm_sifra\""));
}

bool loadStationChoices(data::TZUVA_DM &dm, qint64 userCode, bool byName, QList<StationChoice> *choices,
                        QString *error)
{
    // Cleared first and filled only after both queries succeed, so a failure leaves an empty list,
    // never a partial one.
    choices->clear();
    data::Dataset ds(QStringLiteral("korekcija_izbor"));
    if (!dm.OpenQuery(ds, userStationsStatement(userCode), error))
        return false;
    QList<qint64> codes;
    for (int i = 0; i < ds.table().rowCount(); ++i) {
        if (!ds.table().isNull(i, 0))
            codes << ds.table().integer(i, 0);
    }
    if (codes.isEmpty())
        return true; // "in ()" is no statement: a user without stations has nothing to pick
    // The same dataset is opened again, which is why the codes were first copied into their own
    // list.
    if (!dm.OpenQuery(ds, stationChoicesStatement(codes, byName), error))
        return false;
    for (int i = 0; i < ds.table().rowCount(); ++i)
        choices->append({ds.table().integer(i, 0), ds.table().text(i, 1)});
    return true;
}

// The order of the selected columns matters: loadGraphFromStation reads them by position, 0 for
// the time, 1 for pravi_podatak and 2 for podatak.
QString stationGraphStatement(qint64 code, int tip, const QDate &first, const QDate &last)
{
    return QStringLiteral("select \"termin\", \"pravi_podatak\", \"podatak\" from podaci where (\"termin\" > '")
        + data::DateLiteral(first) + QStringLiteral("')") + QStringLiteral(" and (\"termin\" < '")
        + data::DateLiteral(last.addDays(1)) + QStringLiteral("')") + QStringLiteral(" and (\"kod_stanice\" = ")
        + QString::number(code) + QStringLiteral(") and (\"tip\" = ") + QString::number(tip)
        + QStringLiteral(") order by \"termin\"");
}

GraphLoad loadGraphFromStation(data::TZUVA_DM &dm, qint64 code, const QString &name, int tip, const QDate &first,
                               const QDate &last)
{
    GraphLoad out;
    // No station chosen is not an error: the result has neither a graph nor a message.
    if (code <= 0)
        return out;
    data::Dataset ds(QStringLiteral("korekcija_graf"));
    QString error;
    if (!dm.OpenQuery(ds, stationGraphStatement(code, tip, first, last), &error)) {
        out.message = error;
        out.caption = QStringLiteral("Greška");
        return out;
    }
    const data::MemTable &t = ds.table();
    AdditionalGraph g;
    g.source = QString::number(code) + QStringLiteral(" - ") + name;
    g.points.reserve(size_t(t.rowCount()));
    for (int i = 0; i < t.rowCount(); ++i) {
        // The point takes its value from pravi_podatak, but the no-value mark is looked for in
        // podatak, so both must be present. If every row is skipped the graph is still set, only
        // without points.
        if (t.isNull(i, 1) || t.isNull(i, 2) || t.real(i, 2) >= presentation::NoValueThreshold)
            continue;
        g.points.push_back({t.wallMsecs(i, 0), t.real(i, 1)});
    }
    out.graph = std::move(g);
    return out;
}

void shiftGraphValues(AdditionalGraph &graph, int amount)
{
    for (GraphPoint &p : graph.points)
        p.v += amount;
}

void shiftGraphTime(AdditionalGraph &graph, int amountHours)
{
    // The limit holds for one call: 20 becomes 12. Calls add up, because each moves the points
    // from where they are now.
    const int hours = std::clamp(amountHours, -12, 12);
    for (GraphPoint &p : graph.points)
        p.t += hours * app::HourMs;
}

QString badFactorText()
{
    return QStringLiteral("Greška, krivi iznos za množenje.");
}

bool multiplyGraph(AdditionalGraph &graph, const QString &factorText)
{
    bool ok = false;
    const double factor = QLocale::c().toDouble(factorText.trimmed(), &ok);
    if (!ok || !std::isfinite(factor))
        return false;
    for (GraphPoint &p : graph.points)
        p.v *= factor;
    return true;
}

EditStep fillFromGraphStep(const DataRows &rows, const AdditionalGraph &graph, VisibleRange range, bool replace,
                           quint32 nextUid)
{
    EditStep step;
    step.text = QStringLiteral("Popuni iz dodatnog grafa");
    std::unordered_set<WallMsecs> added;
    for (const GraphPoint &p : graph.points) {
        // Both ends of the range are included.
        if (p.t < range.from || p.t > range.to)
            continue;
        const int at = findRowAt(rows, p.t);
        if (at < 0) {
            DataRow r;
            r.termin = p.t;
            r.korekcija = 0.0;
            r.podatak = roundWhole(p.v);
            // The uid is used up even if the point is skipped below, so the uids in a step are
            // unique but may have holes.
            r.uid = nextUid++;
            // These rules can move r.termin, so the test that follows looks up the new time
            // instead of p.t. The set is needed besides findRowAt because rows does not contain
            // what this step has already added.
            applyNewRowRules(r);
            // Two graph points can land on one time stamp after the midnight rule: keep the first.
            if (findRowAt(rows, r.termin) >= 0 || !added.insert(r.termin).second)
                continue;
            step.rows.push_back({std::nullopt, r});
        } else if (replace) {
            DataRow r = rows[size_t(at)];
            const int minute = minuteOf(p.t);
            // Minutes 56 to 59 and 0 to 4 count as close to the full hour and give D; 5, 30 and 55
            // give N.
            r.redovan = (minute < 5 || minute > 55) ? QChar(u'D') : QChar(u'N');
            r.korekcija = 0.0;
            r.podatak = roundWhole(p.v);
            applyValueRule(r);
            // Rows that would stay the same are left out. The step may end up empty, and
            // EditHistory::push ignores such a step.
            if (!r.sameValues(rows[size_t(at)]))
                step.rows.push_back({rows[size_t(at)], r});
        }
    }
    return step;
}

// ---- polynomial fit ----------------------------------------------------------------------------

namespace {

// The full hour after h; 23:59:59 counts as 24:00 and 24:00 is written 23:59:59.
WallMsecs nextExpectedHour(WallMsecs h)
{
    // From 13:20 this gives 14:00, from 23:00 it gives 23:59:59, and from 23:59:59 it gives 01:00
    // of the next day. 00:00 is therefore never expected, since the day end already stands for it.
    WallMsecs t = isDayEnd(h) ? dayStart(h) + app::DayMs : app::floorToHour(h);
    t += app::HourMs;
    return app::msOfDay(t) == 0 ? t - kSecondMs : t;
}

} // namespace

std::vector<GraphPoint> FitPreview::curve(WallMsecs from, WallMsecs to, int count) const
{
    std::vector<GraphPoint> out;
    // Fewer than two samples would make count - 1 zero in the division below. Both ends are
    // sampled: 11 samples over 10 hours lie one hour apart.
    if (count < 2 || to <= from)
        return out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const WallMsecs t = from + WallMsecs(double(to - from) * i / (count - 1));
        out.push_back({t, valueAt(t)});
    }
    return out;
}

std::optional<FitPreview> fitVisiblePoints(const DataRows &rows, VisibleRange range, int degree, QString *error)
{
    const std::vector<size_t> visible = visiblePoints(rows, range);
    if (visible.empty()) {
        if (error)
            *error = QStringLiteral("Na grafu nema vidljivih podataka.");
        return std::nullopt;
    }
    // Times enter the fit as hours since the first visible point, which keeps the powers of x
    // small. The origin travels with the preview, because the polynomial only makes sense relative
    // to it.
    const WallMsecs origin = rows[visible.front()].termin;
    std::vector<double> x;
    std::vector<double> y;
    x.reserve(visible.size());
    y.reserve(visible.size());
    for (size_t i : visible) {
        const DataRow &r = rows[i];
        // A row with the no-value mark is kept out of the fit but stays in visible, so the walk
        // below treats its hour as occupied and proposes nothing there.
        if (r.podatak && *r.podatak >= presentation::NoValueThreshold)
            continue;
        x.push_back(double(r.termin - origin) / double(app::HourMs));
        // Relies on visiblePoints returning only rows whose pravi is set.
        y.push_back(*r.pravi);
    }
    std::optional<PolynomialFit> fit = PolynomialFit::fit(x, y, degree, error);
    if (!fit)
        return std::nullopt;
    FitPreview out{std::move(*fit), origin, {}};

    // Walk the expected full hours from the first visible point to the last.
    const WallMsecs first = rows[visible.front()].termin;
    WallMsecs expected = isDayEnd(first) ? first : app::floorToHour(first);
    while (expected < first)
        expected = nextExpectedHour(expected);
    size_t k = 0;
    // With points at 10:00, 11:00 and 13:00, the first two match, 12:00 is proposed because the
    // next point lies later, and then 13:00 matches. A point at 11:30 is passed over while 12:00
    // stays expected. The loop ends with the last point, so nothing is proposed beyond the data.
    while (k < visible.size()) {
        const WallMsecs point = rows[visible[k]].termin;
        // One second of difference still counts as a match, and this test must come before the
        // comparison that would otherwise report a gap.
        if (secondsApart(expected, point) <= 1) {
            expected = nextExpectedHour(expected);
            ++k;
        } else if (point > expected) {
            const double v = std::nearbyint(out.valueAt(expected));
            // A fit can swing far out inside a long gap; an hour whose value does not fit into 32
            // bits is left unfilled and the walk goes on.
            if (std::isfinite(v) && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
                out.proposed.push_back({expected, v});
            expected = nextExpectedHour(expected);
        } else {
            ++k; // an off-hour point
        }
    }
    return out;
}

EditStep fillFromFitStep(const DataRows &rows, const FitPreview &preview, VisibleRange range, quint32 nextUid)
{
    EditStep step;
    step.text = QStringLiteral("Popuni iz funkcije");
    for (const GraphPoint &p : preview.proposed) {
        // The range and the rows are tested again because the preview only knows the visible
        // points it was made from; an hour that already has a row is left as it is.
        if (p.t < range.from || p.t > range.to || findRowAt(rows, p.t) >= 0)
            continue;
        DataRow r;
        r.termin = p.t;
        r.korekcija = 0.0;
        r.podatak = roundWhole(p.v);
        r.redovan = u'D';
        r.uid = nextUid++;
        applyNewRowRules(r);
        step.rows.push_back({std::nullopt, r});
    }
    return step;
}

} // namespace zuva::correction
