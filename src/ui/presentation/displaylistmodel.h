#pragma once

#include "core/presentation/displayconfig.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace zuva::data {
class Dataset;
class MemTable;
} // namespace zuva::data

namespace zuva::presentation {

// The display list on the configuration tab: the user's PRAVA rows (joined with STANICE) in the
// columns "Prikaz", "Pozicija", "Stanica", "Kanal", "Pomak", "Granica 1", "Granica 2". Edits go
// into the dataset and are posted at once, so the data module writes them (in either mode).
class DisplayListModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Prikaz, Pozicija, Stanica, Kanal, Pomak, Granica1, Granica2, ColumnCount };
    // Slot of a row (0 to 3) as a role of the "Pozicija" cells; -1 when on no graph.
    static constexpr int SlotRole = Qt::UserRole + 1;

    explicit DisplayListModel(data::Dataset &list, QObject *parent = nullptr);

    void setSlots(const std::array<GraphSlot, 4> &newSlots);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Row facts.
    qint64 station(int row) const;
    int channel(int row) const;
    QString field(int row, QStringView name) const;
    int slotOf(int row) const;
    // Sets one field of a row and posts it; false when the value does not fit the column.
    bool setField(int row, QStringView name, const QVariant &value);
    // Several fields of a row, posted once (one statement for the row).
    bool setFields(int row, const QList<std::pair<QString, QVariant>> &values);

    static QString fieldOf(Column column);

private:
    const data::MemTable &table() const;
    bool visible() const;

    QPointer<data::Dataset> m_list;
    std::array<GraphSlot, 4> m_slots{};
};

} // namespace zuva::presentation
