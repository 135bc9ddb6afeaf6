/*
 * Shows the rows of a MemTable to Qt views and writes their edits back to it. Whether anything
 * shows is decided in one place, visible(), which the row and column counts use, so index checks
 * fail by themselves while a dataset is detached. An accepted edit changes the table first, then
 * notifies the views, then goes through postRow(), which passes it to the dataset if there is one.
 */
#include "core/data/memtablemodel.h"

#include "core/data/dataset.h"

namespace zuva::data {

MemTableModel::MemTableModel(Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
    , m_table(dataset ? &dataset->table() : nullptr)
{
    if (dataset) {
        // The dataset signals before and after a reload, and Qt needs the two calls paired around
        // the change, so that views drop their old indexes and selections.
        connect(dataset, &Dataset::aboutToReset, this, [this] { beginResetModel(); });
        connect(dataset, &Dataset::reset, this, [this] { endResetModel(); });
    }
}

MemTableModel::MemTableModel(MemTable *table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(table)
{
}

MemTableModel::~MemTableModel() = default;

bool MemTableModel::visible() const
{
    return m_table && (!m_dataset || m_dataset->isAttached());
}

int MemTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !visible())
        return 0;
    return m_table->rowCount();
}

int MemTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !visible())
        return 0;
    return m_table->columnCount();
}

QVariant MemTableModel::data(const QModelIndex &index, int role) const
{
    // checkIndex() compares the index with the current counts, which are 0 while nothing is
    // visible, so m_table is not null below this line.
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_table->text(row, col);
    case Qt::EditRole:
        return m_table->value(row, col);
    case Qt::TextAlignmentRole: {
        const StorageKind kind = storageKind(m_table->field(col).type);
        if (kind == StorageKind::Integer || kind == StorageKind::Real)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    default:
        return {};
    }
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!visible() || section < 0 || section >= m_table->columnCount())
        return {};
    const MemTable::Field &f = m_table->field(section);
    return f.label.isEmpty() ? f.name : f.label;
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (m_editable && !m_table->field(index.column()).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool MemTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    const int col = index.column();
    // An unchanged value is no edit: it would log the row and make an empty post.
    const QVariant before = m_table->value(row, col);
    // Two nulls count as equal, an invalid QVariant being taken as null; a null against a value
    // differs, so clearing a filled cell is an edit.
    if (before.isNull() == (value.isNull() || !value.isValid()) && (before.isNull() || before == value))
        return true;
    if (!m_table->setValue(row, col, value))
        return false;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    if (m_autoPost)
        postRow(row);
    return true;
}

bool MemTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || !visible() || !m_editable || count <= 0 || row < 0 || row + count > m_table->rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // The rows below move up after each deletion, so the same position is deleted count times:
    // removing 2 rows from row 3 takes the old rows 3 and 4.
    for (int i = 0; i < count; ++i)
        m_table->deleteRow(row);
    endRemoveRows();
    // The rows are gone by now: row is the place where they stood, which equals rowCount() when
    // the last ones were removed.
    postRow(row);
    return true;
}

int MemTableModel::insertRecord(const QVariantList &values)
{
    if (!visible() || !m_editable)
        return -1;
    const int row = m_table->rowCount();
    beginInsertRows({}, row, row);
    m_table->insertRow(values);
    endInsertRows();
    // Posted after endInsertRows(), so a slot of posted() already finds the row in the model.
    postRow(row);
    return row;
}

void MemTableModel::postRow(int row)
{
    emit posted(row);
    if (m_dataset)
        m_dataset->post(row);
}

void MemTableModel::refresh()
{
    beginResetModel();
    endResetModel();
}

} // namespace zuva::data
