#include "core/data/memtablemodel.h"

#include "core/data/dataset.h"

namespace zuva::data {

MemTableModel::MemTableModel(Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
    , m_table(dataset ? &dataset->table() : nullptr)
{
    if (dataset) {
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

bool MemTableModel::visible() const { return m_table && (!m_dataset || m_dataset->isAttached()); }
int MemTableModel::rowCount(const QModelIndex &) const { return 0; }
int MemTableModel::columnCount(const QModelIndex &) const { return 0; }
QVariant MemTableModel::data(const QModelIndex &, int) const { return {}; }
QVariant MemTableModel::headerData(int, Qt::Orientation, int) const { return {}; }
Qt::ItemFlags MemTableModel::flags(const QModelIndex &) const { return Qt::NoItemFlags; }
bool MemTableModel::setData(const QModelIndex &, const QVariant &, int) { return false; }
bool MemTableModel::removeRows(int, int, const QModelIndex &) { return false; }
int MemTableModel::insertRecord(const QVariantList &) { return -1; }
void MemTableModel::postRow(int) {}
void MemTableModel::refresh() {}

} // namespace zuva::data
