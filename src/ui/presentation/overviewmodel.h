#pragma once

#include "core/presentation/overviewcells.h"
#include "core/presentation/overviewsql.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>

#include <functional>

namespace zuva::data {
class Dataset;
class MemTable;
} // namespace zuva::data

namespace zuva::presentation {

// The latest-data grid's model: the columns of the user's kind over the rows of ZADNJI_PODACI_STANICA
// as the dataset holds them (no copy; a detached dataset shows no rows). Cells carry their texts,
// alignment, colours and, in the alarm column, the alarm description as hint.
class OverviewModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit OverviewModel(data::Dataset &rows, QObject *parent = nullptr);

    void setColumns(const QList<OverviewColumn> &columns);
    const QList<OverviewColumn> &columns() const { return m_columns; }
    QString fieldAt(int column) const;
    int columnOfField(const QString &field) const;

    // The sorted column's title is painted teal.
    void setSortCode(int code);
    int sortCode() const { return m_sortCode; }

    // The clock the late and alarm colours compare with (the user's wall clock by default).
    void setClock(std::function<QDateTime()> clock);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Row values by field (null-safe).
    qint64 station(int row) const;
    int channel(int row) const;
    QString text(int row, const QString &field) const;
    CellColours colours(int row, const QString &field) const;
    int findRow(qint64 station, int channel) const;
    // First row from the top whose code (byCode) or name begins with text, case-insensitive;
    // -1 when none.
    int search(const QString &text, bool byCode) const;

private:
    struct Cols
    {
        int station = -1, name = -1, time = -1, type = -1, channel = -1, active = -1, alarm = -1, alarmText = -1,
            voltage = -1;
    };
    const data::MemTable &table() const;
    bool visible() const;
    void resolveColumns();
    QString cellText(int row, int tableColumn) const;
    OverviewRowState rowState(int row) const;
    QDateTime now() const;

    QPointer<data::Dataset> m_rows;
    QList<OverviewColumn> m_columns;
    QList<int> m_tableColumn; // table column of each grid column (-1 when the result lacks it)
    Cols m_cols;
    int m_sortCode = 0;
    std::function<QDateTime()> m_clock;
    mutable QDateTime m_now;
    mutable QElapsedTimer m_nowAge;
};

} // namespace zuva::presentation
