#pragma once

#include "core/correction/walltime.h"

#include <QChar>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zuva::correction {

// One PODACI row of the edited channel as the editor holds it. The station ("kod_stanice") and
// the channel ("tip") are the same for every row of an editor and live in the editor, not here.
//
// uid is the row's identity for as long as the editor is open: rows loaded from the database are
// numbered 0 .. n-1 in load order, rows added later continue the count. A change of any value,
// the time stamp included, keeps the uid, so the save can tell an UPDATE of a loaded row (found
// in the database by its loaded key) from a DELETE plus an INSERT.
struct DataRow
{
    WallMsecs termin = 0;
    std::optional<double> podatak;   // as received; 32639 and above: no value
    std::optional<double> korekcija; // null reads as 0
    std::optional<double> pravi;     // "pravi_podatak", always podatak + korekcija after a post
    QChar redovan;                   // 'D' regular, 'N' extraordinary; null when the cell is null
    quint32 uid = 0;

    bool sameValues(const DataRow &o) const
    {
        return termin == o.termin && podatak == o.podatak && korekcija == o.korekcija && pravi == o.pravi
            && redovan == o.redovan;
    }
    bool isRegular() const { return redovan == u'D'; }
};

// One KONTROLNE_TOCKE row: a reading of the staff gauge against which the series is checked.
struct ControlPoint
{
    WallMsecs termin = 0;
    std::optional<double> podatak; // whole number in the channel's raw unit
    std::optional<double> pravi;   // always equal to podatak after a post
    QString opis;                  // a null QString is a null cell
    quint32 uid = 0;

    bool sameValues(const ControlPoint &o) const
    {
        return termin == o.termin && podatak == o.podatak && pravi == o.pravi && opis == o.opis
            && opis.isNull() == o.opis.isNull();
    }
};

// Rows kept in time order; rows with the same time stamp in uid order.
template<typename Row>
inline bool rowBefore(const Row &a, const Row &b)
{
    return a.termin < b.termin || (a.termin == b.termin && a.uid < b.uid);
}

using DataRows = std::vector<DataRow>;
using ControlPoints = std::vector<ControlPoint>;

// ---- row rules applied when a row is posted ----------------------------------------------------

// A new row's time stamp: 23:59 (any seconds) becomes 23:59:59 of its day, 00:00 (any seconds)
// 23:59:59 of the day before; the midnight that ends a day is never stored as 00:00.
WallMsecs normalizedNewStamp(WallMsecs t);
// "D" for a row on the full hour (minutes 0) or at a day's closing 23:59:59, "N" otherwise.
QChar regularMarkFor(WallMsecs t);

// Rule for every posted data row: a null correction becomes 0 and the corrected value is
// podatak + korekcija (null while podatak is null).
void applyValueRule(DataRow &row);
// Rules for a new data row: the value rule, the time stamp normalised and the regular mark set.
void applyNewRowRules(DataRow &row);
// Rules for a posted control point (new rows also get their time stamp normalised).
void applyControlPointRules(ControlPoint &point, bool isNew);

// Whole number nearest to v, halves to the even neighbour (the rounding of every whole-number
// amount of the editor).
double roundWhole(double v);

// Rows of rows whose time stamps lie in [from, to] (both inclusive): first index and one past the
// last. The graph's visible points are the plotted rows of this range.
std::pair<size_t, size_t> rowsInRange(const DataRows &rows, WallMsecs from, WallMsecs to);
// Index of the first row at exactly t, or -1.
int findRowAt(const DataRows &rows, WallMsecs t);
// Index of the row with this uid whose time stamp is t, or -1.
int findRow(const DataRows &rows, WallMsecs t, quint32 uid);

} // namespace zuva::correction
