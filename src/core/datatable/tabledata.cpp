/*
 * Holds the hourly table as parallel arrays per column: number, kind and colour for each hour row.
 * reset fixes the rows from the period and drops the columns, addColumn then adds empty ones, and
 * the setters fill single cells. Texts are made from these on request.
 */
#include "core/datatable/tabledata.h"

#include "core/datatable/hourlabel.h"
#include "core/app/summertime.h"

#include <cmath>
#include <limits>

namespace zuva::datatable {

QString TableData::cornerText()
{
    return QStringLiteral("         \\ Stanica Termin \\");
}

void TableData::reset(const DisplayPeriod &period)
{
    clear();
    // An invalid period leaves a table without rows or columns.
    if (!periodIsValid(period))
        return;
    m_start = app::wallMsOf(period.firstDay);
    // Both end days count, so a period of two days gives 48 rows.
    const int rows = periodDays(period) * 24;
    m_labels.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r)
        m_labels.push_back(hourLabel(app::SummerTime::shown(slotTime(r))));
}

void TableData::clear()
{
    m_start = 0;
    m_labels.clear();
    m_columns.clear();
}

qint64 TableData::slotTime(int row) const
{
    // Row 0 is 01:00 of the first day and row 23 is 00:00 of the second.
    return m_start + qint64(row + 1) * app::HourMs;
}

int TableData::addColumn(const QString &title, int decimals, bool discharge)
{
    TableColumn c;
    c.title = title;
    c.decimals = decimals;
    c.discharge = discharge;
    // The arrays take their length from the labels, so reset must come before addColumn.
    const size_t n = m_labels.size();
    c.values.assign(n, std::numeric_limits<double>::quiet_NaN());
    c.kinds.assign(n, CellKind::Empty);
    c.colours.assign(n, CellColour::Plain);
    m_columns.push_back(std::move(c));
    return int(m_columns.size()) - 1;
}

void TableData::setValue(int c, int row, double v, CellColour colour)
{
    TableColumn &col = m_columns[size_t(c)];
    col.values[size_t(row)] = v;
    col.kinds[size_t(row)] = CellKind::Value;
    col.colours[size_t(row)] = colour;
}

void TableData::setNoDischarge(int c, int row)
{
    // The number is cleared too, so an earlier value cannot linger behind the "***".
    TableColumn &col = m_columns[size_t(c)];
    col.values[size_t(row)] = std::numeric_limits<double>::quiet_NaN();
    col.kinds[size_t(row)] = CellKind::NoDischarge;
    col.colours[size_t(row)] = CellColour::Discharge;
}

void TableData::setEmpty(int c, int row)
{
    TableColumn &col = m_columns[size_t(c)];
    col.values[size_t(row)] = std::numeric_limits<double>::quiet_NaN();
    col.kinds[size_t(row)] = CellKind::Empty;
    col.colours[size_t(row)] = CellColour::Plain;
}

QString TableData::cellText(int row, int c) const
{
    const TableColumn &col = m_columns[size_t(c)];
    switch (col.kinds[size_t(row)]) {
    case CellKind::Empty: return {};
    case CellKind::NoDischarge: return QStringLiteral("***");
    case CellKind::Value: break;
    }
    // A decimals setting outside 0…10 is written with none rather than Qt's default six.
    const int d = col.decimals >= 0 && col.decimals <= 10 ? col.decimals : 0;
    return QString::number(col.values[size_t(row)], 'f', d);
}

QString TableData::gridText(int gridRow, int gridColumn) const
{
    // Row 0 and column 0 are headings, so grid cell (1, 1) is hour row 0 of column 0.
    if (gridRow == 0)
        return gridColumn == 0 ? cornerText() : m_columns[size_t(gridColumn - 1)].title;
    if (gridColumn == 0)
        return timeLabel(gridRow - 1);
    return cellText(gridRow - 1, gridColumn - 1);
}

} // namespace zuva::datatable
