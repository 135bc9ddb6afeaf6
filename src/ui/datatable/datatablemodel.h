#pragma once

#include "core/datatable/tabledata.h"

#include <QAbstractTableModel>
#include <QColor>

#include <memory>

namespace zuva::datatable {

// The hourly table as a Qt model: hour rows, one column per channel or discharge. The time labels
// are the vertical header, the column titles the horizontal one. Texts and colours are made when
// the view asks for the cells it paints, so a year of fifty channels costs no item per cell.
class DataTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataTableModel)

public:
    explicit DataTableModel(QObject *parent = nullptr);
    ~DataTableModel() override;

    // Takes the contents of one refresh (a full model reset).
    void setTable(std::shared_ptr<const TableData> table);
    const TableData &table() const { return *m_table; }
    std::shared_ptr<const TableData> sharedTable() const { return m_table; }

    static QColor colourOf(CellColour colour);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::shared_ptr<const TableData> m_table;
};

} // namespace zuva::datatable
