/*
 * Serves one shared, read-only TableData to Qt views: each request for text, colour or header is
 * answered from m_table at that moment, with nothing cached per cell. setTable() swaps the whole
 * table inside a model reset, after which the views ask again for counts, headers and cells.
 */
#include "ui/datatable/datatablemodel.h"

namespace zuva::datatable {

DataTableModel::DataTableModel(QObject *parent)
    : QAbstractTableModel(parent), m_table(std::make_shared<TableData>())
{
}

DataTableModel::~DataTableModel() = default;

// A null table is replaced by an empty one, so m_table can be dereferenced without a check
// everywhere else. The swap has to stay between begin and end of the reset, or views would keep
// indexes and counts of the old table.
void DataTableModel::setTable(std::shared_ptr<const TableData> table)
{
    beginResetModel();
    m_table = table ? std::move(table) : std::make_shared<TableData>();
    endResetModel();
}

QColor DataTableModel::colourOf(CellColour colour)
{
    switch (colour) {
    case CellColour::Plain: return QColor(255, 255, 255);
    case CellColour::Absolute: return QColor(221, 255, 221);
    case CellColour::Limit1: return QColor(255, 206, 157);
    case CellColour::Limit2: return QColor(255, 121, 121);
    case CellColour::Discharge: return QColor(185, 255, 255);
    }
    // Reached only by a value outside the enumerators; it gets the plain white.
    return QColor(255, 255, 255);
}

int DataTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_table->hourRows();
}

int DataTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table->columnCount();
}

QVariant DataTableModel::data(const QModelIndex &index, int role) const
{
    // Besides invalid indexes this turns away those of another model or beyond the current counts,
    // so cellText() and cellColour() get positions inside the table.
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_table->cellText(index.row(), index.column());
    case Qt::BackgroundRole:
        return colourOf(m_table->cellColour(index.row(), index.column()));
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section >= m_table->columnCount())
            return {};
        // Titles carry "\r\n" as line break; the header gets a plain "\n". The replacement works
        // on a copy, the shared table stays as it is.
        QString title = m_table->column(section).title;
        title.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return title;
    }
    if (section >= m_table->hourRows())
        return {};
    return m_table->timeLabel(section);
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable; // never editable
}

} // namespace zuva::datatable
