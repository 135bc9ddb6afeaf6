#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace zuva::correction {

class StationDataEditor;

// Table models over the editor's rows for the "Podaci" tab. They read the editor's vectors
// directly (no copy), follow its rowsReset()/rowsChanged() signals, and turn cell edits into the
// editor's operations, so every edit is one undo step. A refused edit (a time typed in a wrong
// format, a value that is not a whole number, an edit during a save) leaves the row as it was and
// is announced by editRefused(text): the window shows the text in a box captioned "Greška".

// "Termin (CET)" (DD.MM.YYYY HH:NN:SS), "Podatak", "Korekcija" ("#0", editable), "Korigiran"
// (pravi_podatak) and "Redovan" (read-only).
class DataRowModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column : int { Termin = 0, Podatak, Korekcija, Korigiran, Redovan, ColumnCount };

    explicit DataRowModel(StationDataEditor *editor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Deletes rows through the editor (one undo step).
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

signals:
    void editRefused(const QString &text);

private:
    QPointer<StationDataEditor> m_editor;
};

// "Termin (CET)" and "Podatak" of the control points; the description is edited through the
// editor's setPointText() from the "Opis:" field (Qt::UserRole gives it here).
class ControlPointModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column : int { Termin = 0, Podatak, ColumnCount };

    explicit ControlPointModel(StationDataEditor *editor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

signals:
    void editRefused(const QString &text);

private:
    QPointer<StationDataEditor> m_editor;
};

} // namespace zuva::correction
