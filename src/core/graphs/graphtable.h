#pragma once

#include "core/data/result.h"
#include "core/graphs/graphseries.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace zuva::graphs {

// The tab "Tabela": one row per hour from 01:00 of the first day to 00:00 of the day after the
// last, a time column like the data table's, and one column per series position.
class GraphTable final
{
public:
    // "         \ Stanica Termin \": the corner cell (nine blanks first).
    static QString cornerText();

    // The time column of a period; every series column emptied and dropped.
    void reset(const QDate &first, const QDate &last);
    int rowCount() const { return int(m_hours.size()); }
    int columnCount() const { return int(m_columns.size()); } // series columns (without the time column)
    qint64 hourAt(int row) const { return m_hours[size_t(row)]; }
    QString rowLabel(int row) const;

    // A position's column: its title, and the points placed hour by hour. A point goes into the row
    // of its hour when it lies within 9 seconds of it (seconds dropped; the reading that closes a
    // day, 23:59, belongs to 00:00 of the next); others are left out of the table.
    void setColumn(int position, const QString &title, const GraphSource &source, const std::vector<GraphPoint> &points);
    QString columnTitle(int position) const;
    QString cellText(int row, int position) const;
    QString cellHint(int row, int position) const;

    // "Spremi tabelu": every cell followed by ";", CR LF after each row; the title row is one line
    // (line breaks of the titles joined) beginning with "Termin".
    QByteArray csv() const;
    // Writes csv() to path all or nothing.
    data::Result save(const QString &path) const;

private:
    struct Column
    {
        QString title;
        GraphSource source;
        std::vector<std::optional<GraphPoint>> cells;
    };
    // The point of a cell and its column; nothing outside the table or for an empty cell.
    std::optional<std::pair<const Column *, GraphPoint>> pointAt(int row, int position) const;

    std::vector<qint64> m_hours;
    std::vector<Column> m_columns;
};

} // namespace zuva::graphs
