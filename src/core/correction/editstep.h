#pragma once

#include "core/correction/rows.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace zuva::correction {

// One row's change inside an edit step: before only = deleted, after only = added, both = changed
// (possibly moved to another time stamp; the uid stays).
template<typename Row>
struct RowChange
{
    std::optional<Row> before;
    std::optional<Row> after;
};

// Everything one user operation changed (an edited cell, a bulk operation, a drag, an analysis
// with repairs, an import, a fill): one step of the undo history.
struct EditStep
{
    QString text; // what the operation was ("Postavi korekciju", "Analiza podataka", ...)
    std::vector<RowChange<DataRow>> rows;
    std::vector<RowChange<ControlPoint>> points;

    bool isEmpty() const { return rows.empty() && points.empty(); }
    size_t size() const { return rows.size() + points.size(); }
    // Rows added / changed or deleted, for status texts.
    int addedRows() const;
};

// Applies changes to rows kept in time order (forward: before -> after; reverse: after -> before)
// in one pass, so that a step touching every row of a year costs O(n log n), not O(n^2).
template<typename Row>
void applyChanges(std::vector<Row> &rows, const std::vector<RowChange<Row>> &changes, bool reverse)
{
    if (changes.empty())
        return;
    std::vector<quint32> removed;
    std::vector<Row> added;
    removed.reserve(changes.size());
    added.reserve(changes.size());
    for (const RowChange<Row> &c : changes) {
        const std::optional<Row> &from = reverse ? c.after : c.before;
        const std::optional<Row> &to = reverse ? c.before : c.after;
        if (from)
            removed.push_back(from->uid);
        if (to)
            added.push_back(*to);
    }
    std::sort(removed.begin(), removed.end());
    std::sort(added.begin(), added.end(), rowBefore<Row>);
    std::vector<Row> kept;
    kept.reserve(rows.size() + added.size());
    for (Row &r : rows) {
        if (!std::binary_search(removed.begin(), removed.end(), r.uid))
            kept.push_back(std::move(r));
    }
    std::vector<Row> out;
    out.reserve(kept.size() + added.size());
    std::merge(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(out), rowBefore<Row>);
    rows = std::move(out);
}

// The changes that turn `before` into `after` (both in time order; rows matched by uid).
template<typename Row>
std::vector<RowChange<Row>> diffRows(const std::vector<Row> &before, const std::vector<Row> &after)
{
    quint32 maxUid = 0;
    for (const Row &r : before)
        maxUid = std::max(maxUid, r.uid);
    for (const Row &r : after)
        maxUid = std::max(maxUid, r.uid);
    std::vector<int> at(size_t(maxUid) + 1, -1);
    for (size_t i = 0; i < after.size(); ++i)
        at[after[i].uid] = int(i);
    std::vector<RowChange<Row>> out;
    std::vector<bool> seen(size_t(maxUid) + 1, false);
    for (const Row &r : before) {
        seen[r.uid] = true;
        const int i = at[r.uid];
        if (i < 0)
            out.push_back({r, std::nullopt});
        else if (!r.sameValues(after[size_t(i)]))
            out.push_back({r, after[size_t(i)]});
    }
    for (const Row &r : after) {
        if (!seen[r.uid])
            out.push_back({std::nullopt, r});
    }
    return out;
}

// The undo history of one editor session. Steps are applied by the editor; the history only keeps
// them and knows which are done. Old steps are dropped when the stored changes grow beyond a
// bound (the latest step is always kept).
class EditHistory final
{
public:
    explicit EditHistory(size_t maxStoredChanges = 500000) : m_max(maxStoredChanges) {}

    void clear();
    // A new, already applied step; drops the steps that were undone.
    void push(EditStep step);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The step the next undo reverts / the next redo applies again (null when none).
    const EditStep *nextUndo() const { return canUndo() ? &m_steps[m_done - 1] : nullptr; }
    const EditStep *nextRedo() const { return canRedo() ? &m_steps[m_done] : nullptr; }
    // Moves the position; the caller applies the step it got from nextUndo()/nextRedo().
    void stepBack() { if (canUndo()) --m_done; }
    void stepForward() { if (canRedo()) ++m_done; }

    size_t size() const { return m_steps.size(); }

private:
    std::vector<EditStep> m_steps;
    size_t m_done = 0;
    size_t m_max;
};

} // namespace zuva::correction
