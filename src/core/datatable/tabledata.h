#pragma once

#include "core/datatable/viewsettings.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zuva::datatable {

// Background of a table cell; the window maps these to colours and the legend labels.
enum class CellColour : quint8 {
    Plain,     // "Podatak", white
    Absolute,  // "Apsolutni podatak", RGB 221,255,221
    Limit1,    // "Iznad granice 1", RGB 255,206,157
    Limit2,    // "Iznad granice 2", RGB 255,121,121
    Discharge, // "Protok", RGB 185,255,255
};

enum class CellKind : quint8 { Empty, Value, NoDischarge /* "***" */ };

struct TableColumn
{
    QString title;
    int decimals = 0;
    bool discharge = false;
    std::vector<double> values;
    std::vector<CellKind> kinds;
    std::vector<CellColour> colours;
};

// The hourly table: one row per hour slot of the period (the first at 01:00 of the first day, the
// last at 00:00 after the last day, which the walk never fills), one column per shown channel and
// discharge. Values stay numbers; texts are made when a cell is looked at or saved.
//
// Two coordinate systems: hour rows and channel columns from 0 (what the model shows), and the
// grid of texts with the title row and the time column at 0 (what "Spremi tabelu" writes).
class TableData
{
public:
    static QString cornerText(); // "         \ Stanica Termin \"

    void reset(const DisplayPeriod &period);
    void clear();

    int hourRows() const { return int(m_labels.size()); }
    qint64 slotTime(int row) const; // standard-time wall milliseconds of an hour row
    const QString &timeLabel(int row) const { return m_labels[size_t(row)]; }

    int columnCount() const { return int(m_columns.size()); }
    int addColumn(const QString &title, int decimals, bool discharge);
    const TableColumn &column(int c) const { return m_columns[size_t(c)]; }
    TableColumn &column(int c) { return m_columns[size_t(c)]; }

    void setValue(int c, int row, double v, CellColour colour);
    void setNoDischarge(int c, int row);
    void setEmpty(int c, int row);

    QString cellText(int row, int c) const;
    CellColour cellColour(int row, int c) const { return m_columns[size_t(c)].colours[size_t(row)]; }

    int gridRowCount() const { return hourRows() + 1; }
    int gridColumnCount() const { return columnCount() + 1; }
    QString gridText(int gridRow, int gridColumn) const;

private:
    qint64 m_start = 0;
    std::vector<QString> m_labels;
    std::vector<TableColumn> m_columns;
};

} // namespace zuva::datatable
