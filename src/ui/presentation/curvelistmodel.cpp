/*
 * Presents the curve dataset as a table and lays one pending row edit over it. Changed cells
 * collect in m_buffer for the row m_editRow, and reads of that row prefer the buffer to the stored
 * table. post() passes the buffer to writeCurveEdit() and then has the dataset send the row, while
 * cancel() drops it. A new curve is just an extra last row until it is posted. Starting an insert
 * or a delete requires that no row is in edit.
 */
#include "ui/presentation/curvelistmodel.h"

#include "core/data/dataset.h"
#include "core/presentation/numberformat.h"

#include <QDate>

namespace zuva::presentation {

CurveListModel::CurveListModel(data::Dataset &curves, QObject *parent)
    : QAbstractTableModel(parent)
    , m_curves(&curves)
{
    connect(&curves, &data::Dataset::aboutToReset, this, [this] { beginResetModel(); });
    connect(&curves, &data::Dataset::reset, this, [this] {
        // The edit state goes before endResetModel(), because views read the model again at that
        // point and a row number from the old list would be laid over the new one.
        m_editRow = -1;
        m_inserting = false;
        m_buffer.clear();
        endResetModel();
    });
}

const data::MemTable &CurveListModel::table() const
{
    return m_curves->table();
}

bool CurveListModel::visible() const
{
    // m_curves is a QPointer and turns null when the dataset is destroyed, so this test also
    // covers a model that outlives its data.
    return m_curves && m_curves->isAttached();
}

int CurveListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !visible())
        return 0;
    // A row being inserted is not in the table yet. With 4 stored curves it is row 4 and the count
    // is 5.
    return table().rowCount() + (m_inserting ? 1 : 0);
}

int CurveListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant CurveListModel::valueAt(int row, Column column) const
{
    // Tests for the key and not for a non-null value, so a cell the user has emptied shows as
    // empty instead of falling back to the stored value.
    if (row == m_editRow && m_buffer.contains(CurveColumn(column)))
        return m_buffer.value(CurveColumn(column));
    return curveStoredCell(table(), row, CurveColumn(column));
}

QVariant CurveListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !visible())
        return {};
    const auto column = Column(index.column());
    const QVariant v = valueAt(index.row(), column);
    switch (role) {
    case Qt::EditRole:
        return v;
    case Qt::DisplayRole:
        if (v.isNull())
            return QString();
        switch (column) {
        case Tip:
            // A type number outside the list is shown as the number itself.
            return curveTypeNames().value(v.toInt(), QString::number(v.toInt()));
        case Pocetak:
        case Kraj:
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy."));
        case H1:
        case H2:
            return formatPattern(v.toDouble(), CurveLevelFormat);
        default:
            return formatPattern(v.toDouble(), CurveCoefficientFormat);
        }
    case Qt::TextAlignmentRole:
        // Relies on the column order: H1 and the columns after it are numbers and are aligned
        // right.
        if (column >= H1)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ToolTipRole:
        if (column == Tip)
            return QStringLiteral("Izaberi tip krivulje");
        return {};
    default:
        return {};
    }
}

QVariant CurveListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles = {QStringLiteral("Tip krivulje"), QStringLiteral("Početak važenja"),
                                       QStringLiteral("Kraj važenja"), QStringLiteral("H1"), QStringLiteral("H2"),
                                       QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    return titles.value(section);
}

Qt::ItemFlags CurveListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

bool CurveListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    if (m_editRow >= 0 && m_editRow != row)
        return false; // the other row's edit is posted or cancelled first
    const auto column = CurveColumn(index.column());
    const std::optional<QVariant> v = curveCellValue(column, value);
    // A refused value returns before m_editRow is set, so a bad entry on an untouched row does not
    // put that row in edit.
    if (!v)
        return false;
    m_editRow = row;
    m_buffer.insert(column, *v);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

int CurveListModel::beginInsert()
{
    // Returns -1 when the dataset is not attached or a row is already in edit. The caller must
    // post or cancel first.
    if (!visible() || m_editRow >= 0)
        return -1;
    const int row = table().rowCount();
    beginInsertRows({}, row, row);
    // Raises rowCount() by one, so it has to stand between beginInsertRows() and endInsertRows().
    m_inserting = true;
    m_editRow = row;
    m_buffer.clear();
    endInsertRows();
    return row;
}

void CurveListModel::beginEdit(int row)
{
    if (m_editRow < 0 && row >= 0 && row < rowCount())
        m_editRow = row;
}

Curve CurveListModel::curveAt(int row) const
{
    // The buffer belongs to the edit row alone; other rows are read with no edits.
    return curveOf(table(), row, row == m_editRow ? m_buffer : CurveEdits());
}

bool CurveListModel::post(qint64 station, QStringList *problems)
{
    if (m_editRow < 0)
        return true;
    const CurveWrite w = writeCurveEdit(m_curves->table(), m_editRow, m_inserting, m_buffer, station);
    if (!w.written) {
        if (problems)
            *problems = w.problems;
        return false;
    }
    const int row = w.row;
    // The edit ends before the signal, so views that read the row back get stored values. If an
    // inserted row has joined the table, the count is unchanged, 4 + 1 before and 5 + 0 after, so
    // no insert signal is sent.
    m_inserting = false;
    m_editRow = -1;
    m_buffer.clear();
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    m_curves->setCurrentRow(row);
    m_curves->post(row);
    return true;
}

void CurveListModel::cancel()
{
    if (m_editRow < 0)
        return;
    // The row number is kept because m_editRow is cleared before the views are told which row to
    // read again.
    const int row = m_editRow;
    if (m_inserting) {
        beginRemoveRows({}, row, row);
        m_inserting = false;
        m_editRow = -1;
        m_buffer.clear();
        endRemoveRows();
        return;
    }
    m_editRow = -1;
    m_buffer.clear();
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

bool CurveListModel::removeCurve(int row)
{
    // Refused during an edit, since deleting a row above the edit row would leave m_editRow
    // pointing at a different curve.
    if (!visible() || m_editRow >= 0 || row < 0 || row >= table().rowCount())
        return false;
    beginRemoveRows({}, row, row);
    m_curves->table().deleteRow(row);
    endRemoveRows();
    m_curves->setCurrentRow(-1);
    m_curves->post(row);
    return true;
}

} // namespace zuva::presentation
