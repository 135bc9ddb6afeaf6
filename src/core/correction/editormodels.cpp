/*
 * Shows the editor's data rows and control points as two Qt tables and passes cell edits and
 * deletions back to the editor. Neither model holds rows of its own: each read goes to the
 * editor's vectors, and the editor's signals tell the views when to read again. An edit travels
 * from setData() or removeRows() to an editor operation, whose Outcome gives the return value and,
 * if it carries an error text, editRefused().
 */
#include "core/correction/editormodels.h"

#include "core/correction/stationdataeditor.h"
#include "core/presentation/numberformat.h"

namespace zuva::correction {

namespace {

QString wholeText(const std::optional<double> &v)
{
    // A missing value becomes an empty cell, which keeps it apart from a stored zero.
    return v ? presentation::formatPattern(*v, u"#0") : QString();
}

} // namespace

DataRowModel::DataRowModel(StationDataEditor *editor, QObject *parent)
    : QAbstractTableModel(parent)
    , m_editor(editor)
{
    // Without an editor the model stays an empty table: rowCount() returns 0 and the other methods
    // test m_editor before using it.
    if (!editor)
        return;
    // Passing this as the context object ends the connection when the model is destroyed, so the
    // lambda cannot run on a dead model.
    connect(editor, &StationDataEditor::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // The editor reports a range of rows, both ends included; the model widens it to all columns,
    // since one edit may change several cells of a row.
    connect(editor, &StationDataEditor::rowsChanged, this,
            [this](int first, int last) { emit dataChanged(index(first, 0), index(last, ColumnCount - 1)); });
}

int DataRowModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, hence 0 under a valid parent. The QPointer becomes null when the
    // editor is destroyed, and the count then drops to 0 as well.
    return parent.isValid() || !m_editor ? 0 : int(m_editor->rows().size());
}

int DataRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DataRowModel::data(const QModelIndex &index, int role) const
{
    // An index can outlive the row it was made for, so the row is checked against the current
    // count before the vector is accessed.
    if (!m_editor || !index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Termin || index.column() == Redovan ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                                    : int(Qt::AlignRight | Qt::AlignVCenter);
    // Display and edit roles share the text below, so a cell editor opens with what the cell
    // shows, and setData() gets text of that form back.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const DataRow &r = m_editor->rows()[size_t(index.row())];
    switch (index.column()) {
    case Termin:
        return stampText(r.termin);
    case Podatak:
        return wholeText(r.podatak);
    case Korekcija:
        return wholeText(r.korekcija);
    case Korigiran:
        return wholeText(r.pravi);
    case Redovan:
        // A null QChar must not go through QString(QChar), which would make a one-character string
        // instead of an empty one.
        return r.redovan.isNull() ? QString() : QString(r.redovan);
    default:
        return {};
    }
}

QVariant DataRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Termin:
        return QStringLiteral("Termin (CET)");
    case Podatak:
        return QStringLiteral("Podatak");
    case Korekcija:
        return QStringLiteral("Korekcija");
    case Korigiran:
        return QStringLiteral("Korigiran");
    case Redovan:
        return QStringLiteral("Redovan");
    default:
        return {};
    }
}

Qt::ItemFlags DataRowModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The test relies on the order of the Column enum: Termin, Podatak and Korekcija are 0 to 2. A
    // column inserted before Korekcija would become editable too, and setData() would need a case
    // for it.
    if (index.isValid() && index.column() <= Korekcija)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataRowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editor || !index.isValid() || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    const size_t row = size_t(index.row());
    // The text goes on unparsed; the editor's operation decides whether it is acceptable. The
    // model emits no dataChanged() here, as that comes from the editor's rowsChanged().
    const QString text = value.toString();
    StationDataEditor::Outcome o;
    switch (index.column()) {
    case Termin:
        o = m_editor->setRowTime(row, text);
        break;
    case Podatak:
        o = m_editor->setRowReceived(row, text);
        break;
    case Korekcija:
        o = m_editor->setRowCorrection(row, text);
        break;
    default:
        return false;
    }
    if (!o.error.isEmpty())
        emit editRefused(o.error);
    return o.done;
}

bool DataRowModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // The whole range must exist or nothing is deleted: with 10 rows, row 8 and count 3 give 11
    // and are refused.
    if (!m_editor || parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    std::vector<size_t> rows;
    for (int i = row; i < row + count; ++i)
        rows.push_back(size_t(i));
    // The rows go to the editor in a single call, so that they form one operation. Row 2 with
    // count 3 passes {2, 3, 4}. The views learn of the change from the editor's signals, not from
    // this method.
    const StationDataEditor::Outcome o = m_editor->deleteRows(rows);
    if (!o.error.isEmpty())
        emit editRefused(o.error);
    return o.done;
}

ControlPointModel::ControlPointModel(StationDataEditor *editor, QObject *parent)
    : QAbstractTableModel(parent)
    , m_editor(editor)
{
    if (!editor)
        return;
    // Points have signals of their own, so a change to the data rows alone does not make this
    // table reload.
    connect(editor, &StationDataEditor::pointsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(editor, &StationDataEditor::pointsChanged, this,
            [this](int first, int last) { emit dataChanged(index(first, 0), index(last, ColumnCount - 1)); });
}

int ControlPointModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_editor ? 0 : int(m_editor->controlPoints().size());
}

int ControlPointModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ControlPointModel::data(const QModelIndex &index, int role) const
{
    if (!m_editor || !index.isValid() || index.row() >= rowCount())
        return {};
    const ControlPoint &p = m_editor->controlPoints()[size_t(index.row())];
    // The description has no column; this role returns it for a cell in either column of the
    // point's row.
    if (role == Qt::UserRole)
        return p.opis;
    if (role == Qt::TextAlignmentRole)
        return index.column() == Termin ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return index.column() == Termin ? stampText(p.termin) : wholeText(p.podatak);
}

QVariant ControlPointModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == Termin ? QStringLiteral("Termin (CET)") : QStringLiteral("Podatak");
}

Qt::ItemFlags ControlPointModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool ControlPointModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editor || !index.isValid() || index.row() >= rowCount())
        return false;
    const size_t point = size_t(index.row());
    StationDataEditor::Outcome o;
    // The description is accepted through either column, so the role is tested before the column.
    // Other roles except EditRole are refused before the column is looked at.
    if (role == Qt::UserRole)
        o = m_editor->setPointText(point, value.toString());
    else if (role != Qt::EditRole)
        return false;
    else if (index.column() == Termin)
        o = m_editor->setPointTime(point, value.toString());
    else
        o = m_editor->setPointValue(point, value.toString());
    if (!o.error.isEmpty())
        emit editRefused(o.error);
    return o.done;
}

bool ControlPointModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (!m_editor || parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    std::vector<size_t> points;
    for (int i = row; i < row + count; ++i)
        points.push_back(size_t(i));
    // As with the data rows, one call covers the whole range and the editor's signals refresh the
    // views.
    const StationDataEditor::Outcome o = m_editor->deleteControlPoints(points);
    if (!o.error.isEmpty())
        emit editRefused(o.error);
    return o.done;
}

} // namespace zuva::correction
