/*
 * Sits between a view and the MemTableModel it creates over the given rows, and changes nothing
 * but display text. Roles other than display return the source value, also for memo cells.
 */
#pragma once

#include "core/data/memtablemodel.h"

#include <QIdentityProxyModel>

namespace zuva::monitoring {

// The console's grid over dm.upit: text columns of unbounded length (memo columns) show the marker
// "(MEMO)" unless "Pokaži memo polja u tabeli" is ticked.
class ConsoleGridModel final : public QIdentityProxyModel
{
public:
    explicit ConsoleGridModel(data::Dataset *rows, QObject *parent = nullptr)
        : QIdentityProxyModel(parent), m_rows(new data::MemTableModel(rows, this))
    {
        setSourceModel(m_rows);
    }

    void setShowMemo(bool show)
    {
        m_showMemo = show;
        // Every row may hold memo cells, so the whole grid is announced as changed. Without rows
        // there is no valid corner index to announce.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // An empty memo stays blank, so the marker shows up only where there is text to see.
        if (role == Qt::DisplayRole && !m_showMemo && index.isValid() && isMemo(index.column())
            && !QIdentityProxyModel::data(index, role).toString().isEmpty())
            return QStringLiteral("(MEMO)");
        return QIdentityProxyModel::data(index, role);
    }

private:
    bool isMemo(int column) const
    {
        const data::MemTable *t = m_rows->table();
        // Without a table, or past its last column, nothing counts as a memo.
        if (!t || column >= t->columnCount())
            return false;
        const data::FieldType type = t->field(column).type;
        return type == data::FieldType::Memo || type == data::FieldType::FmtMemo || type == data::FieldType::Blob
            || type == data::FieldType::HugeClob;
    }

    data::MemTableModel *m_rows;
    bool m_showMemo = false;
};

} // namespace zuva::monitoring
