/*
 * Turns the graph's editing commands into edit steps without touching the rows passed in. Commands
 * that change corrections over a range go through changeEach(), which alters a copy of each
 * visible row, reapplies the value rule and records a before/after pair only when the values
 * differ. In a pair, a missing `before` means an added row and a missing `after` a deleted one.
 * Dragging and adding work on a single row given by its index instead.
 */
#include "core/correction/bulkoperations.h"

#include <cmath>
#include <functional>

namespace zuva::correction {

namespace {

EditStep changeEach(const DataRows &rows, VisibleRange range, const QString &text,
                    const std::function<bool(DataRow &)> &change)
{
    EditStep step;
    step.text = text;
    for (size_t i : visiblePoints(rows, range)) {
        DataRow after = rows[i];
        // A change returns false to leave its row out of the step, as setValueStep() does for rows
        // without podatak.
        if (!change(after))
            continue;
        applyValueRule(after);
        if (!after.sameValues(rows[i]))
            step.rows.push_back({rows[i], after});
    }
    return step;
}

} // namespace

std::vector<size_t> visiblePoints(const DataRows &rows, VisibleRange range)
{
    std::vector<size_t> out;
    const auto [first, last] = rowsInRange(rows, range.from, range.to);
    out.reserve(last - first);
    for (size_t i = first; i < last; ++i) {
        // deleteStep() depends on this test: it dereferences pravi of a point and of its
        // neighbours without checking again.
        if (rows[i].pravi)
            out.push_back(i);
    }
    return out;
}

std::optional<int> wholeAmount(const QString &text, QString *error)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Empty text, a fraction and a number beyond the int range all end here. `error` may be null
    // when the caller needs no message.
    if (!ok) {
        if (error)
            *error = u'\'' + text.trimmed() + QStringLiteral("' nije ispravan cijeli broj.");
        return std::nullopt;
    }
    return v;
}

EditStep correctionStep(const DataRows &rows, VisibleRange range, int amount)
{
    return changeEach(rows, range, QStringLiteral("Postavi korekciju"), [amount](DataRow &r) {
        // The amount is added to what is there, so repeating the command adds it again: with 5, a
        // correction of -2 becomes 3 and then 8.
        r.korekcija = r.korekcija.value_or(0.0) + amount;
        return true;
    });
}

EditStep setValueStep(const DataRows &rows, VisibleRange range, int amount)
{
    return changeEach(rows, range, QStringLiteral("Postavi na"), [amount](DataRow &r) {
        if (!r.podatak)
            return false;
        // For podatak 12.4 and amount 20 the difference 7.6 is stored as a correction of 8.
        r.korekcija = roundWhole(amount - *r.podatak);
        return true;
    });
}

EditStep resetCorrectionsStep(const DataRows &rows, VisibleRange range)
{
    return changeEach(rows, range, QStringLiteral("Poništi korekcije"), [](DataRow &r) {
        r.korekcija = 0.0;
        return true;
    });
}

EditStep deleteStep(const DataRows &rows, VisibleRange range, DeleteRule rule, int limit)
{
    EditStep step;
    step.text = QStringLiteral("Obriši");
    const std::vector<size_t> points = visiblePoints(rows, range);
    for (size_t k = 0; k < points.size(); ++k) {
        const DataRow &r = rows[points[k]];
        bool drop = false;
        switch (rule) {
        case DeleteRule::Less:
            drop = r.podatak && *r.podatak < limit;
            break;
        case DeleteRule::Greater:
            drop = r.podatak && *r.podatak > limit;
            break;
        case DeleteRule::RiseAbove:
            // Both neighbours must differ by more than the limit: with limit 10, the 70 in 50, 70,
            // 52 is dropped, but in 50, 70, 71 it stays. Neighbours come from the unchanged input,
            // so a point dropped earlier in the loop still serves for comparison.
            if (k > 0 && k + 1 < points.size()) {
                const double v = *r.pravi;
                drop = std::abs(v - *rows[points[k - 1]].pravi) > limit && std::abs(v - *rows[points[k + 1]].pravi) > limit;
            }
            break;
        }
        if (drop)
            step.rows.push_back({r, std::nullopt});
    }
    return step;
}

EditStep dragStep(const DataRows &rows, size_t row, double value)
{
    EditStep step;
    step.text = QStringLiteral("Pomak točke");
    // An index past the end or a row without podatak gives a step that has its text but no rows.
    if (row >= rows.size() || !rows[row].podatak)
        return step;
    DataRow after = rows[row];
    after.korekcija = roundWhole(value - *after.podatak);
    applyValueRule(after);
    if (!after.sameValues(rows[row]))
        step.rows.push_back({rows[row], after});
    return step;
}

EditStep addFollowingRowStep(const DataRows &rows, size_t current, quint32 nextUid)
{
    EditStep step;
    step.text = QStringLiteral("Dodaj podatak");
    if (current >= rows.size())
        return step;
    const DataRow &cur = rows[current];
    WallMsecs t = cur.termin;
    // After 23:59:59 on 5 March the new row is at 01:00 on 6 March, not 00:59:59. After 23:00 the
    // sum is midnight, which is written as 23:59:59 of the same day.
    if (isDayEnd(t))
        t = dayStart(t) + app::DayMs;
    t += app::HourMs;
    if (app::msOfDay(t) == 0)
        t -= kSecondMs;
    DataRow r;
    r.termin = t;
    r.podatak = 0.0;
    r.korekcija = roundWhole(cur.korekcija.value_or(0.0));
    r.uid = nextUid;
    applyNewRowRules(r);
    step.rows.push_back({std::nullopt, r});
    return step;
}

QString stepStatusText(const EditStep &step)
{
    if (step.rows.empty() && step.points.empty())
        return {};
    bool added = false;
    WallMsecs last = std::numeric_limits<WallMsecs>::min();
    for (const auto &c : step.rows) {
        // Each pair must have at least one side set, as `before` is read whenever `after` is
        // missing. The latest time decides the wording too, and on equal times the later entry
        // wins, control points coming after rows. A deletion reads as "Mijenjano".
        const DataRow &r = c.after ? *c.after : *c.before;
        if (r.termin >= last) {
            last = r.termin;
            added = !c.before;
        }
    }
    for (const auto &c : step.points) {
        const ControlPoint &p = c.after ? *c.after : *c.before;
        if (p.termin >= last) {
            last = p.termin;
            added = !c.before;
        }
    }
    return (added ? QStringLiteral("Dodano: ") : QStringLiteral("Mijenjano: ")) + statusDateText(last);
}

} // namespace zuva::correction
