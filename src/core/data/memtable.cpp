/*
 * Keeps a table as one typed vector per column, with per-row vectors for edit state and log
 * sequence that must stay as long as the row count. Readers test a cell's null flag first, then
 * convert from the column's storage kind; setters convert into that kind and clear the flag.
 * Loading writes cells directly, while editing wraps the same setters: the original row is saved
 * under a sequence number before the change, and deleted rows move to a separate list. deltas()
 * merges both sources in sequence order, and markUnchanged() takes entries off again. Row and
 * column indexes are not checked, so callers must pass valid ones.
 */
#include "core/data/memtable.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zuva::data {

namespace {
// UTC has no clock changes, so adding milliseconds to this moment and counting back from it are
// exact inverses for any wall-clock value.
const QDateTime kEpoch(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);

// Fresh memory takes a page fault per 4 KiB as it is first written, and on virtual machines a
// fault costs more than filling the page: a bulk load of megabytes asks for its pages in one call.
void populate(void *data, size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr uintptr_t kPage = 4096;
    // Blocks under 64 KiB are left to ordinary page faults.
    if (bytes < 16 * kPage)
        return;
    // madvise needs a page-aligned start, so the range shrinks to the whole pages inside the
    // block: data at 0x1010 with 0x20000 bytes gives begin 0x2000 and end 0x21000, that is 31
    // pages. Populating keeps the contents, so elements already moved in by reserve survive.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kPage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE); // older kernels: no effect
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

// Grows v (by doubling, as resize would) to hold n, with its pages populated.
template <class V>
void reserveForBulk(V &v, size_t n)
{
    if (n <= v.capacity())
        return;
    // With capacity 1000, a request for 1500 reserves 2000 and one for 5000 reserves exactly 5000.
    // Doubling keeps repeated small bulk appends from reallocating each time.
    v.reserve(std::max(n, 2 * v.capacity()));
    populate(v.data(), v.capacity() * sizeof(typename V::value_type));
}

// A column's cells resized to n rows (new ones null); bulk: grown for a bulk load.
template <class Column>
void resizeColumn(Column &c, size_t n, bool bulk)
{
    // The flags are bits packed in a std::vector<bool>, so they are resized plainly instead of
    // passing through reserveForBulk. When n is smaller than the present size, the tail is dropped
    // and the fill value is unused.
    c.null.resize(n, true);
    auto resize = [n, bulk](auto &v) {
        if (bulk)
            reserveForBulk(v, n);
        v.resize(n);
    };
    switch (c.kind) {
    case StorageKind::Text: resize(c.texts); break;
    case StorageKind::Real: resize(c.reals); break;
    case StorageKind::Binary: resize(c.blobs); break;
    // Integer, Boolean and DateTime share the ints vector; the same default branch recurs wherever
    // storage is sized, appended or erased.
    default: resize(c.ints); break;
    }
}
} // namespace

// Inverse of wallMsecsOf: 9,000,000 gives 1970-01-01 02:30, and negative values give moments
// before 1970.
QDateTime MemTable::wallClock(qint64 msecs)
{
    return kEpoch.addMSecs(msecs);
}

// 14:00 on 1970-01-01 gives 50,400,000 whether t carries UTC or an offset of two hours.
qint64 MemTable::wallMsecsOf(const QDateTime &t)
{
    // Wall clock of t, whatever its zone: the same date and time read as if on the naive clock.
    return kEpoch.msecsTo(QDateTime(t.date(), t.time(), Qt::UTC));
}

void MemTable::reset(QList<Field> fields)
{
    m_fields = std::move(fields);
    // Fresh columns replace the old ones, so no cell survives a schema change; each then gets the
    // storage kind that selects its vector.
    m_columns.assign(size_t(m_fields.size()), Column{});
    for (int i = 0; i < m_fields.size(); ++i)
        m_columns[size_t(i)].kind = storageKind(m_fields[i].type);
    m_rows = 0;
    m_state.clear();
    m_seq.clear();
    // The state vectors are already empty here, so this serves to drop the saved originals and the
    // deleted rows of the previous contents.
    markUnchanged();
}

void MemTable::clear()
{
    reset({});
}

// Scans in column order, so the first of two fields with the same name wins.
int MemTable::fieldIndex(QStringView name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (name.compare(m_fields[i].name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool MemTable::isNull(int row, int col) const
{
    return m_columns[size_t(col)].null[size_t(row)];
}

QVariant MemTable::value(int row, int col) const
{
    const Column &c = m_columns[size_t(col)];
    const auto r = size_t(row);
    const FieldType type = m_fields[col].type;
    // The null flag must be tested before the payload, because a null cell still holds a default
    // or an earlier value in its vector.
    if (c.null[r]) {
        switch (c.kind) {
        case StorageKind::Text: return QVariant(QMetaType::fromType<QString>());
        case StorageKind::Integer: return QVariant(QMetaType::fromType<qlonglong>());
        case StorageKind::Real: return QVariant(QMetaType::fromType<double>());
        case StorageKind::Boolean: return QVariant(QMetaType::fromType<bool>());
        case StorageKind::Binary: return QVariant(QMetaType::fromType<QByteArray>());
        case StorageKind::DateTime:
            if (type == FieldType::Date)
                return QVariant(QMetaType::fromType<QDate>());
            if (type == FieldType::Time)
                return QVariant(QMetaType::fromType<QTime>());
            return QVariant(QMetaType::fromType<QDateTime>());
        }
    }
    switch (c.kind) {
    case StorageKind::Text: return c.texts[r];
    case StorageKind::Integer: return qlonglong(c.ints[r]);
    case StorageKind::Real: return c.reals[r];
    case StorageKind::Boolean: return c.ints[r] != 0;
    case StorageKind::Binary: return c.blobs[r];
    case StorageKind::DateTime: {
        // Date, time and date-time columns store the same milliseconds; only the declared field
        // type decides which part is handed out.
        const QDateTime t = wallClock(c.ints[r]);
        if (type == FieldType::Date)
            return t.date();
        if (type == FieldType::Time)
            return t.time();
        return t;
    }
    }
    return {};
}

// Date-time cells yield their raw milliseconds, which wallMsecs() relies on. Text that is not a
// whole number, such as "12.5", yields 0.
qint64 MemTable::integer(int row, int col) const
{
    const Column &c = m_columns[size_t(col)];
    const auto r = size_t(row);
    if (c.null[r])
        return 0;
    switch (c.kind) {
    case StorageKind::Integer: case StorageKind::Boolean: case StorageKind::DateTime: return c.ints[r];
    case StorageKind::Real: return qint64(c.reals[r]);
    case StorageKind::Text: return c.texts[r].trimmed().toLongLong();
    case StorageKind::Binary: return 0;
    }
    return 0;
}

double MemTable::real(int row, int col) const
{
    const Column &c = m_columns[size_t(col)];
    const auto r = size_t(row);
    if (c.null[r])
        return 0;
    switch (c.kind) {
    case StorageKind::Real: return c.reals[r];
    case StorageKind::Integer: case StorageKind::Boolean: case StorageKind::DateTime: return double(c.ints[r]);
    case StorageKind::Text: return c.texts[r].trimmed().toDouble();
    case StorageKind::Binary: return 0;
    }
    return 0;
}

bool MemTable::boolean(int row, int col) const
{
    return integer(row, col) != 0;
}

QString MemTable::text(int row, int col) const
{
    const Column &c = m_columns[size_t(col)];
    const auto r = size_t(row);
    if (c.null[r])
        return {};
    switch (c.kind) {
    case StorageKind::Text: return c.texts[r];
    case StorageKind::Integer: return QString::number(c.ints[r]);
    // Fifteen significant digits hide binary rounding noise: the sum of 0.1 and 0.2 reads 0.3.
    case StorageKind::Real: return QString::number(c.reals[r], 'g', 15);
    case StorageKind::Boolean: return c.ints[r] ? QStringLiteral("True") : QStringLiteral("False");
    case StorageKind::Binary: return QString::fromLatin1(c.blobs[r].toBase64());
    case StorageKind::DateTime: {
        const QDateTime t = wallClock(c.ints[r]);
        const FieldType type = m_fields[col].type;
        // These day-first forms are for display. setText() on a date-time column parses ISO text,
        // so this output cannot be fed back through it.
        if (type == FieldType::Date)
            return t.date().toString(QStringLiteral("dd.MM.yyyy"));
        if (type == FieldType::Time)
            return t.time().toString(QStringLiteral("HH:mm:ss"));
        return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    }
    return {};
}

QByteArray MemTable::bytes(int row, int col) const
{
    const Column &c = m_columns[size_t(col)];
    const auto r = size_t(row);
    if (c.null[r])
        return {};
    if (c.kind == StorageKind::Binary)
        return c.blobs[r];
    // Other kinds go through their display text, so a date arrives here in its day-first form and
    // a boolean as "True" or "False".
    return text(row, col).toUtf8();
}

// A null cell gives 0, the same as 1970-01-01 00:00; isNull() tells them apart.
qint64 MemTable::wallMsecs(int row, int col) const
{
    return integer(row, col);
}

QDateTime MemTable::dateTime(int row, int col) const
{
    const Column &c = m_columns[size_t(col)];
    const auto r = size_t(row);
    if (c.null[r] || c.kind != StorageKind::DateTime)
        return {};
    return wallClock(c.ints[r]);
}

QVariantList MemTable::rowValues(int row) const
{
    QVariantList out;
    out.reserve(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        out.append(value(row, c));
    return out;
}

// Reserves only the vector that each column's kind uses. If the capacity suffices, a later
// appendRows() neither reallocates nor populates pages.
void MemTable::reserve(int rows)
{
    for (Column &c : m_columns) {
        c.null.reserve(size_t(rows));
        switch (c.kind) {
        case StorageKind::Text: c.texts.reserve(size_t(rows)); break;
        case StorageKind::Real: c.reals.reserve(size_t(rows)); break;
        case StorageKind::Binary: c.blobs.reserve(size_t(rows)); break;
        default: c.ints.reserve(size_t(rows)); break;
        }
    }
    m_state.reserve(size_t(rows));
    m_seq.reserve(size_t(rows));
}

void MemTable::squeeze()
{
    for (Column &c : m_columns) {
        c.null.shrink_to_fit();
        c.ints.shrink_to_fit();
        c.reals.shrink_to_fit();
        c.texts.shrink_to_fit();
        c.blobs.shrink_to_fit();
    }
    m_state.shrink_to_fit();
    m_seq.shrink_to_fit();
}

int MemTable::appendRows(int count)
{
    const int first = m_rows;
    // A negative count adds nothing. With 10 rows and a count of 5, the result is 10 and the table
    // then has 15 rows.
    const size_t n = size_t(m_rows) + size_t(std::max(count, 0));
    for (Column &c : m_columns)
        resizeColumn(c, n, true);
    reserveForBulk(m_state, n);
    m_state.resize(n, RowState::Unchanged);
    reserveForBulk(m_seq, n);
    m_seq.resize(n, 0);
    m_rows = int(n);
    return first;
}

void MemTable::truncateRows(int count)
{
    // Only shrinks: a count at or above the present size leaves the table alone.
    if (count < 0 || count >= m_rows)
        return;
    const auto n = size_t(count);
    for (Column &c : m_columns)
        resizeColumn(c, n, false);
    // The saved originals and the deleted list are not touched, so the rows cut off must be loaded
    // ones with no log entry.
    m_state.resize(n);
    m_seq.resize(n);
    m_rows = count;
}

void MemTable::appendCell(Column &c)
{
    c.null.push_back(true);
    switch (c.kind) {
    case StorageKind::Text: c.texts.emplace_back(); break;
    case StorageKind::Real: c.reals.push_back(0); break;
    case StorageKind::Binary: c.blobs.emplace_back(); break;
    default: c.ints.push_back(0); break;
    }
}

// Shifts all later cells down by one, so the cost grows with the rows behind the erased one.
void MemTable::eraseCell(Column &c, int row)
{
    const auto r = size_t(row);
    c.null.erase(c.null.begin() + qsizetype(r));
    switch (c.kind) {
    case StorageKind::Text: c.texts.erase(c.texts.begin() + qsizetype(r)); break;
    case StorageKind::Real: c.reals.erase(c.reals.begin() + qsizetype(r)); break;
    case StorageKind::Binary: c.blobs.erase(c.blobs.begin() + qsizetype(r)); break;
    default: c.ints.erase(c.ints.begin() + qsizetype(r)); break;
    }
}

int MemTable::appendRow()
{
    for (Column &c : m_columns)
        appendCell(c);
    m_state.push_back(RowState::Unchanged);
    m_seq.push_back(0);
    return m_rows++;
}

// Only the flag changes; the old payload stays until the next setter overwrites it, which is
// harmless as readers check the flag first.
void MemTable::setNull(int row, int col)
{
    m_columns[size_t(col)].null[size_t(row)] = true;
}

void MemTable::setInteger(int row, int col, qint64 v)
{
    Column &c = m_columns[size_t(col)];
    const auto r = size_t(row);
    switch (c.kind) {
    case StorageKind::Real: c.reals[r] = double(v); break;
    case StorageKind::Text: c.texts[r] = QString::number(v); break;
    case StorageKind::Binary: c.blobs[r] = QByteArray::number(v); break;
    // Booleans are normalised, so 7 is stored as 1. A date-time column, by contrast, takes the
    // number as raw milliseconds.
    case StorageKind::Boolean: c.ints[r] = v != 0; break;
    default: c.ints[r] = v; break;
    }
    c.null[r] = false;
}

void MemTable::setReal(int row, int col, double v)
{
    Column &c = m_columns[size_t(col)];
    const auto r = size_t(row);
    switch (c.kind) {
    case StorageKind::Real: c.reals[r] = v; break;
    case StorageKind::Text: c.texts[r] = QString::number(v, 'g', 15); break;
    case StorageKind::Binary: c.blobs[r] = QByteArray::number(v, 'g', 15); break;
    case StorageKind::Boolean: c.ints[r] = v != 0; break;
    // The fraction is cut toward zero: 2.9 is stored as 2 and -2.9 as -2.
    default: c.ints[r] = qint64(v); break;
    }
    c.null[r] = false;
}

void MemTable::setBoolean(int row, int col, bool v)
{
    Column &c = m_columns[size_t(col)];
    // Text columns are handled here because setInteger() would store "1" or "0" in them instead of
    // the words that text() uses for booleans.
    if (c.kind == StorageKind::Text) {
        c.texts[size_t(row)] = v ? QStringLiteral("True") : QStringLiteral("False");
        c.null[size_t(row)] = false;
        return;
    }
    setInteger(row, col, v ? 1 : 0);
}

// Numeric columns store 0 for text that does not parse, not null; only a date-time column turns
// unparsable text into null. A boolean column takes "True" in any letter case as true and
// everything else as false.
void MemTable::setText(int row, int col, const QString &v)
{
    Column &c = m_columns[size_t(col)];
    const auto r = size_t(row);
    switch (c.kind) {
    case StorageKind::Text: c.texts[r] = v; break;
    case StorageKind::Binary: c.blobs[r] = v.toUtf8(); break;
    case StorageKind::Real: c.reals[r] = v.trimmed().toDouble(); break;
    case StorageKind::Boolean: c.ints[r] = v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; break;
    case StorageKind::Integer: c.ints[r] = v.trimmed().toLongLong(); break;
    case StorageKind::DateTime: {
        QDateTime t = QDateTime::fromString(v.trimmed(), Qt::ISODate);
        if (!t.isValid()) {
            // Returns at once, because the common exit below would clear the null flag again.
            c.null[r] = true;
            return;
        }
        c.ints[r] = wallMsecsOf(t);
        break;
    }
    }
    c.null[r] = false;
}

void MemTable::setBytes(int row, int col, const QByteArray &v)
{
    Column &c = m_columns[size_t(col)];
    if (c.kind != StorageKind::Binary) {
        setText(row, col, QString::fromUtf8(v));
        return;
    }
    c.blobs[size_t(row)] = v;
    c.null[size_t(row)] = false;
}

// This method and setDateTime() call each other but cannot loop: each passes on only what the
// other finishes, with date-time columns ending here and other kinds ending in setText() there.
void MemTable::setWallMsecs(int row, int col, qint64 msecs)
{
    Column &c = m_columns[size_t(col)];
    if (c.kind != StorageKind::DateTime) {
        setDateTime(row, col, wallClock(msecs));
        return;
    }
    c.ints[size_t(row)] = msecs;
    c.null[size_t(row)] = false;
}

void MemTable::setDateTime(int row, int col, const QDateTime &v)
{
    Column &c = m_columns[size_t(col)];
    if (!v.isValid()) {
        setNull(row, col);
        return;
    }
    if (c.kind == StorageKind::DateTime) {
        setWallMsecs(row, col, wallMsecsOf(v));
        return;
    }
    // Year-first text sorts in time order; milliseconds are dropped.
    setText(row, col, v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Picks the setter by the value's own type, and that setter then converts to the column's kind.
// When it returns false, the cell has not been touched.
bool MemTable::setVariant(int row, int col, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        setNull(row, col);
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        setDateTime(row, col, v.toDateTime());
        return true;
    case QMetaType::QDate:
        // A date is stored as its midnight; in UTC that time exists on every day.
        setDateTime(row, col, QDateTime(v.toDate(), QTime(0, 0), Qt::UTC));
        return true;
    case QMetaType::QTime:
        // A time is placed on the epoch day: 08:00 becomes 28,800,000.
        setWallMsecs(row, col, v.toTime().msecsSinceStartOfDay());
        return true;
    case QMetaType::Bool:
        setBoolean(row, col, v.toBool());
        return true;
    case QMetaType::Double: case QMetaType::Float:
        setReal(row, col, v.toDouble());
        return true;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        setInteger(row, col, v.toLongLong());
        return true;
    case QMetaType::QByteArray:
        setBytes(row, col, v.toByteArray());
        return true;
    case QMetaType::QString:
        setText(row, col, v.toString());
        return true;
    default:
        if (v.canConvert<QString>()) {
            setText(row, col, v.toString());
            return true;
        }
        return false;
    }
}

// Must run before the cell is written, since it copies the row as it stands. Later edits return
// early and keep the first copy; inserted rows also return, as their delta carries only current
// values.
void MemTable::logEdit(int row)
{
    const auto r = size_t(row);
    if (m_state[r] != RowState::Unchanged)
        return;
    m_state[r] = RowState::Modified;
    // The number has two uses: it orders the log and it is the key of the saved original.
    // Numbering starts at 1, so 0 is free to mean unchanged.
    m_seq[r] = m_nextSeq++;
    m_original.insert(m_seq[r], rowValues(row));
}

// Surplus values are ignored, and columns without a value, or with one that cannot be converted,
// stay null. The setters used here do not log, so the row is marked Inserted once it is filled.
int MemTable::insertRow(const QVariantList &values)
{
    const int row = appendRow();
    for (int c = 0; c < values.size() && c < columnCount(); ++c)
        setVariant(row, c, values[c]);
    m_state[size_t(row)] = RowState::Inserted;
    m_seq[size_t(row)] = m_nextSeq++;
    return row;
}

// The new value is not compared with the old one, so writing an equal value also logs an unchanged
// row as Modified.
bool MemTable::setValue(int row, int col, const QVariant &v)
{
    const QVariant before = value(row, col);
    logEdit(row);
    if (!setVariant(row, col, v)) {
        setVariant(row, col, before);
        return false;
    }
    return true;
}

void MemTable::deleteRow(int row)
{
    const auto r = size_t(row);
    if (m_state[r] == RowState::Modified) {
        // The deletion takes over the number of the row's first edit and so keeps its place in the
        // log. It carries the values as loaded, not the edited ones, because those are what the
        // database still holds.
        const quint32 seq = m_seq[r];
        m_deleted.emplace_back(seq, Delta{Delta::Kind::Delete, m_original.value(seq), m_original.value(seq)});
        m_original.remove(seq);
    } else if (m_state[r] == RowState::Unchanged) {
        const QVariantList values = rowValues(row);
        m_deleted.emplace_back(m_nextSeq++, Delta{Delta::Kind::Delete, values, values});
    }
    // A row inserted since the load simply disappears: the database never saw it.
    for (Column &c : m_columns)
        eraseCell(c, row);
    // State and sequence must be erased together with the cells to stay aligned. Every row behind
    // this one moves down by one index.
    m_state.erase(m_state.begin() + qsizetype(r));
    m_seq.erase(m_seq.begin() + qsizetype(r));
    --m_rows;
}

bool MemTable::hasChanges() const
{
    // Deleted rows no longer have a state entry, so their list is checked separately. Inserting a
    // row and deleting it again leaves no change.
    return !m_deleted.empty()
        || std::any_of(m_state.begin(), m_state.end(), [](RowState s) { return s != RowState::Unchanged; });
}

std::vector<MemTable::Delta> MemTable::deltas() const
{
    // Works on a copy, so the log stays in place until markUnchanged() is called.
    std::vector<std::pair<quint32, Delta>> all = m_deleted;
    for (int row = 0; row < m_rows; ++row) {
        const auto r = size_t(row);
        if (m_state[r] == RowState::Inserted)
            all.emplace_back(m_seq[r], Delta{Delta::Kind::Insert, rowValues(row), {}});
        else if (m_state[r] == RowState::Modified)
            all.emplace_back(m_seq[r], Delta{Delta::Kind::Modify, rowValues(row), m_original.value(m_seq[r])});
    }
    // Deletions were collected first, so sorting restores the edit order: a row modified as 1,
    // another deleted as 2 and one inserted as 3 come out as Modify, Delete, Insert.
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Delta> out;
    out.reserve(all.size());
    for (auto &e : all)
        out.push_back(std::move(e.second));
    return out;
}

// The sequence counter is not rewound, so later edits continue with higher numbers.
void MemTable::markUnchanged()
{
    std::fill(m_state.begin(), m_state.end(), RowState::Unchanged);
    std::fill(m_seq.begin(), m_seq.end(), 0);
    m_original.clear();
    m_deleted.clear();
}

// The count refers to the order given by deltas(), so the log should not be edited between the two
// calls: a row already logged keeps its old number and its newer change would be taken off too.
void MemTable::markUnchanged(qsizetype count)
{
    if (count <= 0)
        return;
    std::vector<quint32> seqs;
    for (const auto &d : m_deleted)
        seqs.push_back(d.first);
    for (quint32 seq : m_seq) {
        if (seq != 0)
            seqs.push_back(seq);
    }
    // Besides being a shortcut, this keeps the index count - 1 below within the list.
    if (count >= qsizetype(seqs.size())) {
        markUnchanged();
        return;
    }
    // Finds the count-th smallest number without a full sort. With a deletion numbered 3, rows
    // numbered 5 and 2, and a count of 2, last becomes 3: the deletion and row 2 leave the log,
    // and row 5 stays.
    std::nth_element(seqs.begin(), seqs.begin() + (count - 1), seqs.end());
    const quint32 last = seqs[size_t(count - 1)];
    std::erase_if(m_deleted, [last](const auto &d) { return d.first <= last; });
    for (size_t r = 0; r < m_seq.size(); ++r) {
        if (m_seq[r] != 0 && m_seq[r] <= last) {
            // The original must be removed while the row still holds its number, as that is the
            // key.
            m_original.remove(m_seq[r]);
            m_seq[r] = 0;
            m_state[r] = RowState::Unchanged;
        }
    }
}

} // namespace zuva::data
