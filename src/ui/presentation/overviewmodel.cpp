/*
 * Presents the rows of a dataset as a read-only table without keeping any of them. Grid columns
 * are matched to table columns by field name, again on each dataset reset and each new column
 * list, so painting works with ready indices. Texts come straight from the table. Colours are
 * worked out per cell from the state of the whole row and a briefly cached clock. Row lookups by
 * station, channel or text go over the same table.
 */
#include "ui/presentation/overviewmodel.h"

#include "core/app/timebase.h"
#include "core/data/dataset.h"
#include "core/presentation/numberformat.h"

#include <QBrush>
#include <QColor>

namespace zuva::presentation {

namespace {

// Takes 0xRRGGBB and ignores the top byte: 0x008080 gives red 0, green 128, blue 128.
QColor toColor(quint32 rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace

OverviewModel::OverviewModel(data::Dataset &rows, QObject *parent)
    : QAbstractTableModel(parent)
    , m_rows(&rows)
    , m_clock([] { return app::localNow(); })
{
    connect(&rows, &data::Dataset::aboutToReset, this, [this] { beginResetModel(); });
    connect(&rows, &data::Dataset::reset, this, [this] {
        // Must come before endResetModel(), because views ask for cells as soon as the reset ends
        // and the old indices may not fit the new result.
        resolveColumns();
        m_nowAge.invalidate();
        endResetModel();
    });
    resolveColumns();
}

// Dereferences m_rows, so callers check visible() or the pointer first.
const data::MemTable &OverviewModel::table() const
{
    return m_rows->table();
}

// The QPointer turns null when the dataset is destroyed, which then counts as no rows.
bool OverviewModel::visible() const
{
    return m_rows && m_rows->isAttached();
}

void OverviewModel::setColumns(const QList<OverviewColumn> &columns)
{
    // A full reset, since the number of columns may change; views drop their current row and
    // selection with it.
    beginResetModel();
    m_columns = columns;
    resolveColumns();
    endResetModel();
}

void OverviewModel::resolveColumns()
{
    if (!m_rows)
        return;
    const data::MemTable &t = table();
    // Stays parallel to m_columns: entry i is the table column of grid column i.
    m_tableColumn.clear();
    for (const OverviewColumn &c : std::as_const(m_columns))
        m_tableColumn.append(t.fieldIndex(c.field));
    // Looked up apart from the shown columns, because colours need fields such as NAPON even when
    // the grid does not show them.
    m_cols.station = t.fieldIndex(u"XVD_SIFRA");
    m_cols.name = t.fieldIndex(u"IME_STANICE");
    m_cols.time = t.fieldIndex(u"TERMIN");
    m_cols.type = t.fieldIndex(u"TIP");
    m_cols.channel = t.fieldIndex(u"KANAL");
    m_cols.active = t.fieldIndex(u"AKTIVNA");
    m_cols.alarm = t.fieldIndex(u"ALARM");
    m_cols.alarmText = t.fieldIndex(u"OPIS_ALARMA");
    m_cols.voltage = t.fieldIndex(u"NAPON");
}

QString OverviewModel::fieldAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).field : QString();
}

int OverviewModel::columnOfField(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void OverviewModel::setSortCode(int code)
{
    m_sortCode = code;
    // Only the titles are repainted; the rows get their order from the dataset. With no columns
    // the last section would be -1, hence the check.
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

void OverviewModel::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    m_nowAge.invalidate();
}

QDateTime OverviewModel::now() const
{
    // The zone conversion is not free; a clock a few seconds old paints the same colours.
    if (!m_nowAge.isValid() || m_nowAge.elapsed() > 5000) {
        m_now = m_clock ? m_clock() : app::localNow();
        m_nowAge.start();
    }
    return m_now;
}

int OverviewModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !visible())
        return 0;
    return table().rowCount();
}

int OverviewModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_columns.size());
}

// Here col is a table column, not a grid column. The time and alarm columns are caught by index
// before the choice by storage kind, so they get their own formats.
QString OverviewModel::cellText(int row, int col) const
{
    const data::MemTable &t = table();
    if (col < 0 || t.isNull(row, col))
        return QString();
    if (col == m_cols.time)
        return overviewTimeText(t.dateTime(row, col));
    if (col == m_cols.alarm)
        return overviewAlarmText(t.dateTime(row, col));
    switch (data::storageKind(t.field(col).type)) {
    case data::StorageKind::Real:
        return plainNumberText(t.real(row, col));
    default:
        return t.text(row, col);
    }
}

OverviewRowState OverviewModel::rowState(int row) const
{
    const data::MemTable &t = table();
    OverviewRowState s;
    // Without a KANAL column the row counts as channel 1, while channel() reports 0 in that case.
    // Other missing columns leave the defaults of the state.
    s.channel = m_cols.channel >= 0 ? int(t.integer(row, m_cols.channel)) : 1;
    if (m_cols.type >= 0)
        s.type = t.text(row, m_cols.type);
    if (m_cols.active >= 0)
        s.active = t.text(row, m_cols.active);
    if (m_cols.time >= 0)
        s.time = t.dateTime(row, m_cols.time);
    if (m_cols.alarm >= 0)
        s.alarm = t.dateTime(row, m_cols.alarm);
    if (m_cols.voltage >= 0)
        s.voltage = t.text(row, m_cols.voltage);
    return s;
}

CellColours OverviewModel::colours(int row, const QString &field) const
{
    return overviewCellColours(rowState(row), field, now());
}

QVariant OverviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !visible())
        return {};
    const int row = index.row();
    // May be -1 for a field the result lacks: the text is then empty, but alignment and colours
    // still work, as they go by field name.
    const int col = m_tableColumn.value(index.column(), -1);
    const QString &field = m_columns.at(index.column()).field;
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, col);
    case Qt::TextAlignmentRole:
        if (overviewRightAligned(field))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ForegroundRole:
        return QBrush(toColor(colours(row, field).font));
    case Qt::BackgroundRole:
        return QBrush(toColor(colours(row, field).background));
    case Qt::ToolTipRole:
        // The alarm cell explains itself with the alarm's description.
        if (col >= 0 && col == m_cols.alarm)
            return m_cols.alarmText >= 0 ? table().text(row, m_cols.alarmText) : QString();
        return {};
    default:
        return {};
    }
}

QVariant OverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_columns.at(section).title;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole:
        // A code outside 0 to 6 counts as 0, so with 7 or -1 the title whose field has code 0 is
        // teal.
        if (sortCodeForField(m_columns.at(section).field) == (m_sortCode >= 0 && m_sortCode <= 6 ? m_sortCode : 0))
            return QBrush(toColor(rgb::Teal));
        return {};
    default:
        return {};
    }
}

// Returns -1 for a bad row, a missing column or a detached dataset, so callers may pass -1 for "no
// row".
qint64 OverviewModel::station(int row) const
{
    if (!visible() || m_cols.station < 0 || row < 0 || row >= table().rowCount())
        return -1;
    return table().integer(row, m_cols.station);
}

int OverviewModel::channel(int row) const
{
    if (!visible() || m_cols.channel < 0 || row < 0 || row >= table().rowCount())
        return 0;
    return int(table().integer(row, m_cols.channel));
}

// Looks the field up by name on each call, so it also reaches fields that are not grid columns.
QString OverviewModel::text(int row, const QString &field) const
{
    if (!visible() || row < 0 || row >= table().rowCount())
        return QString();
    return cellText(row, table().fieldIndex(field));
}

int OverviewModel::findRow(qint64 stationCode, int channelNo) const
{
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r) {
        if (station(r) == stationCode && channel(r) == channelNo)
            return r;
    }
    return -1;
}

int OverviewModel::search(const QString &text, bool byCode) const
{
    const QString needle = text.trimmed();
    // Compares with the stored text, not the formatted cell: by code, "12" finds 1234 but not
    // 4123.
    const int col = byCode ? m_cols.station : m_cols.name;
    if (needle.isEmpty() || col < 0)
        return -1;
    const int rows = rowCount();
    const data::MemTable &t = table();
    for (int r = 0; r < rows; ++r) {
        if (t.text(r, col).startsWith(needle, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}

} // namespace zuva::presentation
