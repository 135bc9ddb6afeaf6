/*
 * Holds the rules a row passes through when it is posted, and the searches over the row list. New
 * rows get their value, time stamp and regular mark settled together, while edited rows can take
 * the value rule alone. The searches are binary and give right results only while rows are ordered
 * by time stamp and, within one stamp, by uid.
 */
#include "core/correction/rows.h"

#include <algorithm>
#include <cmath>

namespace zuva::correction {

WallMsecs normalizedNewStamp(WallMsecs t)
{
    if (hourOf(t) == 23 && minuteOf(t) == 59)
        return dayStart(t) + kDayEndMs;
    // One second before the day's start falls on the previous day, so 00:00:30 on the 2nd becomes
    // 23:59:59 on the 1st.
    if (hourOf(t) == 0 && minuteOf(t) == 0)
        return dayStart(t) - kSecondMs;
    return t;
}

QChar regularMarkFor(WallMsecs t)
{
    // Minutes 59 count as regular only at 23:59:59: a new row at 14:59 is an extraordinary
    // reading, and marking it regular would make the analysis report it at once.
    return (minuteOf(t) == 0 || isDayEnd(t)) ? QChar(u'D') : QChar(u'N');
}

void applyValueRule(DataRow &row)
{
    if (!row.korekcija)
        row.korekcija = 0.0;
    // A received 120 with a null correction ends with correction 0 and corrected value 120.
    row.pravi = row.podatak ? std::optional<double>(*row.podatak + *row.korekcija) : std::nullopt;
}

void applyNewRowRules(DataRow &row)
{
    applyValueRule(row);
    // The stamp is normalised before the mark is derived from it: 23:59:20 would be marked N, but
    // as 23:59:59 it gets D.
    row.termin = normalizedNewStamp(row.termin);
    row.redovan = regularMarkFor(row.termin);
}

void applyControlPointRules(ControlPoint &point, bool isNew)
{
    if (isNew)
        point.termin = normalizedNewStamp(point.termin);
    point.pravi = point.podatak;
}

double roundWhole(double v)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

std::pair<size_t, size_t> rowsInRange(const DataRows &rows, WallMsecs from, WallMsecs to)
{
    const auto first = std::lower_bound(rows.begin(), rows.end(), from,
                                        [](const DataRow &r, WallMsecs t) { return r.termin < t; });
    // Searching on from first makes a reversed range come out empty instead of ending before it
    // starts.
    const auto last = std::upper_bound(first, rows.end(), to,
                                       [](WallMsecs t, const DataRow &r) { return t < r.termin; });
    return {size_t(first - rows.begin()), size_t(last - rows.begin())};
}

int findRowAt(const DataRows &rows, WallMsecs t)
{
    const auto it = std::lower_bound(rows.begin(), rows.end(), t,
                                     [](const DataRow &r, WallMsecs v) { return r.termin < v; });
    return it != rows.end() && it->termin == t ? int(it - rows.begin()) : -1;
}

int findRow(const DataRows &rows, WallMsecs t, quint32 uid)
{
    DataRow key;
    key.termin = t;
    key.uid = uid;
    // Several rows may share a stamp, so the key carries the uid too and the search lands on the
    // exact row.
    const auto it = std::lower_bound(rows.begin(), rows.end(), key, rowBefore<DataRow>);
    return it != rows.end() && it->termin == t && it->uid == uid ? int(it - rows.begin()) : -1;
}

} // namespace zuva::correction
