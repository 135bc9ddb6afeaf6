#pragma once

#include "core/correction/editstep.h"
#include "core/correction/rows.h"

#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace zuva::correction {

// The bulk operations of "Grafička obrada" as pure functions: each takes the editor's rows and
// the graph's visible range and returns the step that the editor applies (and can undo). None
// changes its input.

// The time range the graph shows after zooming or scrolling. The visible points are the rows of
// the corrected-value line ("pravi_podatak" not null) whose time stamps lie in [from, to]; a
// window passes its x axis range here.
struct VisibleRange
{
    WallMsecs from = 0;
    WallMsecs to = 0;
    static VisibleRange all() { return {std::numeric_limits<WallMsecs>::min(), std::numeric_limits<WallMsecs>::max()}; }
};

// Indices (into rows) of the visible points, in time order.
std::vector<size_t> visiblePoints(const DataRows &rows, VisibleRange range);

// A whole-number amount of the amount fields. nullopt with a Croatian *error when the text is not
// a whole number ("'12.5' nije ispravan cijeli broj.").
std::optional<int> wholeAmount(const QString &text, QString *error);

enum class DeleteRule : quint8 {
    Less,     // "manje": the received value ("podatak") below the limit
    Greater,  // "veće": the received value above the limit
    RiseAbove // "prirast veći": differs by more than the limit from both visible neighbours
};

// "Postavi korekciju": amount added to the correction of every visible point (null counts as 0).
EditStep correctionStep(const DataRows &rows, VisibleRange range, int amount);
// "Postavi na  ": every visible point's correction becomes amount - podatak, so its value is amount.
EditStep setValueStep(const DataRows &rows, VisibleRange range, int amount);
// "Obriši" by one of the three rules. The rise rule compares the values the graph showed before
// the command, and never deletes the first or the last visible point.
EditStep deleteStep(const DataRows &rows, VisibleRange range, DeleteRule rule, int limit);
// "Poništi korekcije": every visible point's correction becomes 0.
EditStep resetCorrectionsStep(const DataRows &rows, VisibleRange range);
// A point dragged to value: its row's correction becomes value - podatak, rounded.
EditStep dragStep(const DataRows &rows, size_t row, double value);

// "Dodaj podatak" after row `current`: one hour later (23:59:59 counts as 24:00 and 24:00 is
// written 23:59:59), received value 0 and the current row's correction rounded, so that its
// value is that correction. nextUid is the uid the new row gets.
EditStep addFollowingRowStep(const DataRows &rows, size_t current, quint32 nextUid);

// Status line of an operation: "Mijenjano: " or "Dodano: " + the date of the last row touched.
QString stepStatusText(const EditStep &step);

} // namespace zuva::correction
