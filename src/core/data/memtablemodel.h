#pragma once

#include "core/data/memtable.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace zuva::data {

class Dataset;

// A table model over a MemTable, for grids and edit fields. Bound to a Dataset it follows its
// reloads and attachment (a detached dataset shows no rows) and reports posts to it, so the data
// module flushes the edits; bound to a bare MemTable it only edits the table.
//
// Edits: setData() writes through MemTable::setValue (logged). With auto-post on (the default)
// every accepted cell edit posts its row at once, as a grid does when the cell is left; with it
// off the caller posts with postRow() when the record is complete (form-style editing).
// insertRecord() and removeRows() always post.
class MemTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit MemTableModel(Dataset *dataset, QObject *parent = nullptr);
    explicit MemTableModel(MemTable *table, QObject *parent = nullptr);
    ~MemTableModel() override;

    Dataset *dataset() const { return m_dataset; }
    MemTable *table() const { return m_table; }

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    void setAutoPost(bool on) { m_autoPost = on; }
    bool autoPost() const { return m_autoPost; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // Appends a row with values (in column order; missing ones null) and posts it. Returns its row.
    int insertRecord(const QVariantList &values);
    // Posts row: emits posted(row) and tells the dataset.
    void postRow(int row);

    // After the table was changed behind the model's back.
    void refresh();

signals:
    void posted(int row);

private:
    bool visible() const;

    QPointer<Dataset> m_dataset;
    MemTable *m_table = nullptr;
    bool m_editable = false;
    bool m_autoPost = true;
};

} // namespace zuva::data
