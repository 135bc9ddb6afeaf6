#pragma once

#include "core/presentation/curves.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zuva::data {
class MemTable;
}

namespace zuva::presentation {

// Editing the curve list a row at a time, as a record navigator does: the changes of the row in
// edit wait as pending values until they are posted (written into the dataset and sent) or
// dropped. The rules of a value and of a post are here; the list model only keeps the pending
// values.

enum class CurveColumn : int { Tip, Pocetak, Kraj, H1, H2, A, B, C, D, Count };
inline size_t qHash(CurveColumn column, size_t seed = 0) noexcept
{
    return ::qHash(int(column), seed);
}
// The KRIVULJE field of a column ("tip", "pocetak", "kraj", "h1", "h2", "ka" ... "kd").
QString curveField(CurveColumn column);

// Pending values of the row in edit, by column: an int type, a QDate, a double, or null.
using CurveEdits = QHash<CurveColumn, QVariant>;

// What the user typed or picked, as the column keeps it: the type 0 to 3, a date (none for an
// empty one), a number (a decimal comma taken as a point; none for blank). nullopt: refused.
std::optional<QVariant> curveCellValue(CurveColumn column, const QVariant &input);

// A stored cell as the list shows and edits it (dates without their time); null for none.
QVariant curveStoredCell(const data::MemTable &curves, int row, CurveColumn column);

// The curve of a row with its pending values (row == curves.rowCount(): a row being inserted).
Curve curveOf(const data::MemTable &curves, int row, const CurveEdits &edits);

// Posting the row in edit, first step: a curve the procedures cannot use is refused with its
// problems; otherwise the values go into the table (a new row at the end when inserting) and a
// curve without a station gets the station whose list is open. The caller then posts the row on
// its dataset, which sends it at once.
struct CurveWrite
{
    bool written = false;
    QStringList problems;
    int row = -1;
};
CurveWrite writeCurveEdit(data::MemTable &curves, int row, bool inserting, const CurveEdits &edits, qint64 station);

} // namespace zuva::presentation
