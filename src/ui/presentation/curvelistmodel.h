#pragma once

#include "core/presentation/curveedit.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace zuva::data {
class Dataset;
class MemTable;
} // namespace zuva::data

namespace zuva::presentation {

// The curve list of the dialog "Krivulje stanice" over the pair kriv, edited a row at a time as a
// record navigator does: changes of the current row wait until they are posted (written into the
// dataset and sent by the data module) or cancelled. The rules are core/presentation/curveedit.h.
class CurveListModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The columns of CurveColumn, in its order.
    enum Column { Tip, Pocetak, Kraj, H1, H2, A, B, C, D, ColumnCount };
    static_assert(int(ColumnCount) == int(CurveColumn::Count));

    explicit CurveListModel(data::Dataset &curves, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Starts (or continues) the edit of that row; another row's pending edit must be posted first.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    bool isEditing() const { return m_editRow >= 0; }
    bool isInserting() const { return m_inserting; }
    int editRow() const { return m_editRow; }
    // "Dodaj krivulju": a new row at the end, in edit. Returns its row.
    int beginInsert();
    // "Mijenjaj krivulju": puts a row in edit without changing it.
    void beginEdit(int row);
    // "Spremi promjene": an empty station becomes station; a curve the procedures cannot use is
    // refused with its problems. Returns true when nothing was pending or the row was posted.
    bool post(qint64 station, QStringList *problems = nullptr);
    // "Poništi promjene".
    void cancel();
    // "Obriši krivulju".
    bool removeCurve(int row);
    // The curve of a row as it stands (with its pending changes).
    Curve curveAt(int row) const;

private:
    const data::MemTable &table() const;
    bool visible() const;
    QVariant valueAt(int row, Column column) const;

    QPointer<data::Dataset> m_curves;
    int m_editRow = -1;
    bool m_inserting = false;
    CurveEdits m_buffer;
};

} // namespace zuva::presentation
