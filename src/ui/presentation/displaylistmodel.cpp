/*
 * Presents the rows of a dataset as an editable flat table and tells which graph slot each row
 * occupies. Reads go through field(), which turns a stored value into text; slotOf() builds on it
 * to match a row's station and channel with the slots handed to setSlots. Edits go from setData,
 * which parses the text, through setField to setFields, which writes the changed values and posts
 * the row. While the dataset is not attached the model has no rows and refuses edits.
 */
#include "ui/presentation/displaylistmodel.h"

#include "core/data/dataset.h"
#include "core/presentation/numberformat.h"

#include <QLocale>

namespace zuva::presentation {

// The model keeps only the address of the dataset, and forwards its reset signals so that views
// drop their old indexes whenever the rows are replaced.
DisplayListModel::DisplayListModel(data::Dataset &list, QObject *parent)
    : QAbstractTableModel(parent)
    , m_list(&list)
{
    connect(&list, &data::Dataset::aboutToReset, this, [this] { beginResetModel(); });
    connect(&list, &data::Dataset::reset, this, [this] { endResetModel(); });
}

const data::MemTable &DisplayListModel::table() const
{
    return m_list->table();
}

bool DisplayListModel::visible() const
{
    return m_list && m_list->isAttached();
}

void DisplayListModel::setSlots(const std::array<GraphSlot, 4> &newSlots)
{
    m_slots = newSlots;
    // With no rows, rowCount() - 1 would be -1 and give an invalid index, so nothing is emitted.
    // Only the "Pozicija" column is refreshed, as the slot colour is drawn there.
    if (rowCount() > 0)
        emit dataChanged(index(0, Pozicija), index(rowCount() - 1, Pozicija), {SlotRole, Qt::BackgroundRole});
}

QString DisplayListModel::fieldOf(Column column)
{
    switch (column) {
    case Prikaz:
        return QStringLiteral("prikaz");
    case Pozicija:
        return QStringLiteral("pozicija");
    // The column shows the name field, while station() reads the number from the separate field
    // "stanica".
    case Stanica:
        return QStringLiteral("puno_ime");
    case Kanal:
        return QStringLiteral("kanal");
    case Pomak:
        return QStringLiteral("pomak");
    case Granica1:
        return QStringLiteral("min_prik");
    case Granica2:
        return QStringLiteral("max_prik");
    case ColumnCount:
        break;
    }
    return QString();
}

int DisplayListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !visible() ? 0 : table().rowCount();
}

int DisplayListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

// A missing row, an unknown field and a null all give an empty string, so station() and channel()
// return 0 for them.
QString DisplayListModel::field(int row, QStringView name) const
{
    if (!visible() || row < 0 || row >= table().rowCount())
        return QString();
    const int c = table().fieldIndex(name);
    if (c < 0 || table().isNull(row, c))
        return QString();
    if (data::storageKind(table().field(c).type) == data::StorageKind::Real)
        return plainNumberText(table().real(row, c));
    return table().text(row, c);
}

qint64 DisplayListModel::station(int row) const
{
    return field(row, u"stanica").toLongLong();
}

int DisplayListModel::channel(int row) const
{
    return field(row, u"kanal").toInt();
}

// Returns the first matching slot, 0 to 3, or -1 when the row is on no graph.
int DisplayListModel::slotOf(int row) const
{
    const qint64 s = station(row);
    const int c = channel(row);
    for (int k = 0; k < 4; ++k) {
        // An emptied slot (-1, 0) or a zero-filled one never matches: channels are 1 or 2.
        if (!m_slots[size_t(k)].isEmpty() && m_slots[size_t(k)].station == s && m_slots[size_t(k)].channel == c)
            return k;
    }
    return -1;
}

QVariant DisplayListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !visible())
        return {};
    const int row = index.row();
    const auto column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return field(row, fieldOf(column));
    case Qt::TextAlignmentRole:
        if (column == Stanica || column == Prikaz)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case SlotRole:
        return slotOf(row);
    default:
        return {};
    }
}

QVariant DisplayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles = {QStringLiteral("Prikaz"),    QStringLiteral("Pozicija"), QStringLiteral("Stanica"),
                                       QStringLiteral("Kanal"),     QStringLiteral("Pomak"),    QStringLiteral("Granica 1"),
                                       QStringLiteral("Granica 2")};
    // Titles are looked up by column number, so the list must keep the order of Column; value()
    // gives an empty string for a section out of range.
    return titles.value(section);
}

Qt::ItemFlags DisplayListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const auto column = Column(index.column());
    // Station and channel identify the row for slotOf(), so the user can't edit them in the view.
    if (column != Stanica && column != Kanal)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DisplayListModel::setField(int row, QStringView name, const QVariant &value)
{
    return setFields(row, {{name.toString(), value}});
}

// Writes several fields of one row with a single change signal and a single post. Returns true
// also when every value was already in place.
bool DisplayListModel::setFields(int row, const QList<std::pair<QString, QVariant>> &values)
{
    if (!visible() || row < 0 || row >= table().rowCount())
        return false;
    data::MemTable &t = m_list->table();
    bool changed = false;
    for (const auto &[name, value] : values) {
        const int c = t.fieldIndex(name);
        if (c < 0)
            return false;
        const QVariant before = t.value(row, c);
        const bool nullNow = value.isNull() || !value.isValid();
        // An unchanged value is no edit: it would only make an empty post.
        if (before.isNull() == nullNow && (nullNow || before == value))
            continue;
        if (!t.setValue(row, c, value))
            return false;
        changed = true;
    }
    if (!changed)
        return true;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::DisplayRole, Qt::EditRole});
    m_list->setCurrentRow(row);
    m_list->post(row);
    return true;
}

bool DisplayListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const auto column = Column(index.column());
    const QString text = value.toString().trimmed();
    // Stays invalid when the text of a column other than "Prikaz" is empty; setFields takes that
    // as null, so clearing a cell clears the field.
    QVariant v;
    if (column == Prikaz) {
        // Lower case is accepted, so " d " is stored as "D"; an empty text is refused here.
        const QString flag = text.toUpper();
        if (flag != u"D" && flag != u"N")
            return false;
        v = flag;
    } else if (!text.isEmpty()) {
        bool ok = false;
        if (column == Pozicija) {
            // Whole numbers only: "2" passes, "2,5" is refused.
            const int n = text.toInt(&ok);
            v = n;
        } else {
            QString number = text;
            // Accepts a decimal comma as well as a dot: "1,5" becomes "1.5" and is stored as 1.5.
            // Thousands separators don't work, as "1.234,5" becomes "1.234.5", which is no number.
            number.replace(u',', u'.');
            const double d = QLocale::c().toDouble(number, &ok);
            v = d;
        }
        // A text that is no number is refused and the cell keeps its value.
        if (!ok)
            return false;
    }
    return setField(index.row(), fieldOf(column), v);
}

} // namespace zuva::presentation
