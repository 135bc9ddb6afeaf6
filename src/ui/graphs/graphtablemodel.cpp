/*
 * Presents a GraphTable to Qt views by shifting columns by one: view column 0 shows the row labels
 * and view column c reads table column c - 1. No cell is cached here, so whoever edits the table
 * through table() must call refresh() afterwards for the views to notice.
 */
#include "ui/graphs/graphtablemodel.h"

#include <QBrush>
#include <QColor>

namespace zuva::graphs {

void GraphTableModel::refresh()
{
    // A full reset lets rows and columns change together; views drop their selection and current
    // cell with it.
    beginResetModel();
    endResetModel();
}

int GraphTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells in a flat table have no children.
    return parent.isValid() ? 0 : m_table.rowCount();
}

int GraphTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.columnCount() + 1;
}

QVariant GraphTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return c == 0 ? m_table.rowLabel(index.row()) : m_table.cellText(index.row(), c - 1);
    case Qt::ToolTipRole:
        return c == 0 ? QVariant() : QVariant(m_table.cellHint(index.row(), c - 1));
    case Qt::BackgroundRole:
        return c == 0 ? QVariant(QBrush(QColor(206, 255, 255))) : QVariant();
    case Qt::TextAlignmentRole:
        return c == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GraphTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return GraphTable::cornerText();
    return m_table.columnTitle(section - 1).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace zuva::graphs
