#pragma once

#include "core/graphs/graphtable.h"

#include <QAbstractTableModel>

namespace zuva::graphs {

// The tab "Tabela" over a GraphTable: column 0 the hours (coloured like a fixed column), column
// i + 1 series position i; the corner header holds the table's corner text.
class GraphTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    GraphTable &table() { return m_table; }
    const GraphTable &table() const { return m_table; }
    // After the table changed.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    GraphTable m_table;
};

} // namespace zuva::graphs
