/*
 * Turns what is typed into a curve row into pending values, and pending values into table cells.
 * curveCellValue checks a single input; curveOf lays the pending values over the stored row, so
 * that curveProblems judges the curve as it would be after the post. writeCurveEdit writes only
 * when that check finds nothing, and leaves the posting to its caller. Throughout, a null QVariant
 * means an empty cell, while a column missing from CurveEdits means an untouched one.
 */
#include "core/presentation/curveedit.h"

#include "core/data/memtable.h"

#include <QDateTime>
#include <QLocale>

namespace zuva::presentation {

namespace {

bool isDate(CurveColumn column)
{
    return column == CurveColumn::Pocetak || column == CurveColumn::Kraj;
}

// The stored form of a pending value: dates as midnight time stamps.
QVariant storedValue(CurveColumn column, const QVariant &v)
{
    // A null date stays null; converting it would produce an invalid time stamp instead of an
    // empty cell.
    if (v.isNull() || !isDate(column))
        return v;
    return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
}

QVariant cellOf(const data::MemTable &curves, int row, CurveColumn column, const CurveEdits &edits)
{
    // The lookup goes by presence, not by value, so a pending null hides the stored value. If the
    // user has cleared Kraj, curveOf gets an invalid end date and the post is refused, although
    // the table still holds the old date.
    if (const auto it = edits.constFind(column); it != edits.constEnd())
        return it.value();
    return curveStoredCell(curves, row, column);
}

} // namespace

QString curveField(CurveColumn column)
{
    // The order must follow CurveColumn, whose number is the index. Count lies past the end and
    // gives an empty name, because value() checks the range.
    static const QStringList fields = {QStringLiteral("tip"), QStringLiteral("pocetak"), QStringLiteral("kraj"),
                                       QStringLiteral("h1"),  QStringLiteral("h2"),      QStringLiteral("ka"),
                                       QStringLiteral("kb"),  QStringLiteral("kc"),      QStringLiteral("kd")};
    return fields.value(int(column));
}

std::optional<QVariant> curveCellValue(CurveColumn column, const QVariant &input)
{
    if (column == CurveColumn::Tip) {
        bool ok = false;
        const int t = input.toInt(&ok);
        if (!ok || t < 0 || t > 3)
            return std::nullopt;
        return QVariant(t);
    }
    if (isDate(column)) {
        const QDate d = input.typeId() == QMetaType::QDate ? input.toDate() : input.toDateTime().date();
        // A null input clears the date; a non-null one that yields no valid date is refused.
        if (input.isValid() && !input.isNull() && !d.isValid())
            return std::nullopt;
        return d.isValid() ? QVariant(d) : QVariant();
    }
    QString text = input.toString().trimmed();
    if (text.isEmpty())
        return QVariant();
    // "1,5" becomes "1.5" and is read in the C locale, whatever the system locale is. "1.234,5"
    // becomes "1.234.5" and is refused.
    text.replace(u',', u'.');
    bool ok = false;
    const double d = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return QVariant(d);
}

QVariant curveStoredCell(const data::MemTable &curves, int row, CurveColumn column)
{
    if (row < 0 || row >= curves.rowCount())
        return QVariant();
    const int c = curves.fieldIndex(curveField(column));
    if (c < 0 || curves.isNull(row, c))
        return QVariant();
    if (isDate(column))
        return curves.dateTime(row, c).date();
    if (column == CurveColumn::Tip)
        return int(curves.integer(row, c));
    return curves.real(row, c);
}

Curve curveOf(const data::MemTable &curves, int row, const CurveEdits &edits)
{
    Curve c;
    if (const QVariant t = cellOf(curves, row, CurveColumn::Tip, edits); !t.isNull())
        c.type = t.toInt();
    c.start = cellOf(curves, row, CurveColumn::Pocetak, edits).toDate();
    c.end = cellOf(curves, row, CurveColumn::Kraj, edits).toDate();
    c.h1 = cellOf(curves, row, CurveColumn::H1, edits).toDouble();
    c.h2 = cellOf(curves, row, CurveColumn::H2, edits).toDouble();
    c.a = cellOf(curves, row, CurveColumn::A, edits).toDouble();
    c.b = cellOf(curves, row, CurveColumn::B, edits).toDouble();
    c.c = cellOf(curves, row, CurveColumn::C, edits).toDouble();
    c.d = cellOf(curves, row, CurveColumn::D, edits).toDouble();
    if (row >= 0 && row < curves.rowCount()) {
        const int cs = curves.fieldIndex(u"stanica");
        if (cs >= 0 && !curves.isNull(row, cs))
            c.station = curves.integer(row, cs);
    }
    return c;
}

CurveWrite writeCurveEdit(data::MemTable &t, int row, bool inserting, const CurveEdits &edits, qint64 station)
{
    CurveWrite out;
    // For an insertion the row is one past the end, so curveOf finds no stored cells and judges
    // the pending values alone; blank numbers count as 0. The check comes before any write, so a
    // refused edit leaves the table as it was and out.row at -1.
    out.problems = curveProblems(curveOf(t, inserting ? t.rowCount() : row, edits));
    if (!out.problems.isEmpty())
        return out;
    const int cs = t.fieldIndex(u"stanica");
    if (inserting) {
        QVariantList values;
        for (int c = 0; c < t.columnCount(); ++c)
            values.append(QVariant());
        for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
            const int c = t.fieldIndex(curveField(it.key()));
            if (c >= 0)
                values[c] = storedValue(it.key(), it.value());
        }
        // A new curve belongs to the station whose list is open.
        if (cs >= 0 && values[cs].isNull())
            values[cs] = station;
        row = t.insertRow(values);
    } else {
        // The station is not a CurveColumn, so no pending value can carry it; a station already
        // stored is kept.
        if (cs >= 0 && t.isNull(row, cs))
            t.setValue(row, cs, station);
        for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
            const int c = t.fieldIndex(curveField(it.key()));
            const QVariant v = storedValue(it.key(), it.value());
            // Cells that would not change are skipped. Nullness is compared as well as the value,
            // so a 0 entered into an empty cell is written.
            if (c >= 0 && !(t.value(row, c) == v && t.isNull(row, c) == v.isNull()))
                t.setValue(row, c, v);
        }
    }
    out.written = true;
    out.row = row;
    return out;
}

} // namespace zuva::presentation
