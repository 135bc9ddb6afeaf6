#pragma once

#include "core/data/fieldtype.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace zuva::data {

// The in-memory table every window binds to, whichever backend filled it.
//
// Values are held column by column in typed vectors (no QVariant per cell), so a result of
// 100 000 rows costs little more than its text. Date-time values are wall-clock values with no
// zone: the database stores central European standard time all year, so they are kept as
// milliseconds of a naive clock and handed out as QDateTime with the Qt::UTC time spec, which
// keeps 02:30 on the spring changeover day and both 02:30s in autumn apart.
//
// Two ways to put rows in: the load functions (used by backends, not logged) and the edit
// functions (logged). The edit log records inserted, changed and deleted rows with their
// original values until markUnchanged(); the delta handler turns it into SQL.
//
// Not thread-safe; a table belongs to the thread that uses it.
class MemTable
{
public:
    struct Field
    {
        QString name;
        FieldType type = FieldType::String;
        int size = 0;        // declared size for text columns, data size otherwise (0 when unknown)
        QString label;       // display label; empty means the name
        bool required = false;
        bool readOnly = false;
    };

    enum class RowState : quint8 { Unchanged, Inserted, Modified };

    struct Delta
    {
        enum class Kind : quint8 { Insert, Delete, Modify };
        Kind kind;
        QVariantList values;   // the row as it is now (Insert, Modify) or was (Delete)
        QVariantList original; // the row as loaded (Modify, Delete); empty for Insert
    };

    MemTable() = default;
    explicit MemTable(QList<Field> fields) { reset(std::move(fields)); }

    // Schema. reset() drops every row and the edit log.
    void reset(QList<Field> fields);
    void clear(); // no fields, no rows
    const QList<Field> &fields() const { return m_fields; }
    const Field &field(int col) const { return m_fields.at(col); }
    int columnCount() const { return int(m_fields.size()); }
    int fieldIndex(QStringView name) const; // case-insensitive; -1 when absent
    bool isOpen() const { return !m_fields.isEmpty(); }

    int rowCount() const { return m_rows; }

    // Reading. value() gives a null QVariant of the column's meta type for a null cell.
    bool isNull(int row, int col) const;
    QVariant value(int row, int col) const;
    qint64 integer(int row, int col) const;  // 0 for null; reals are truncated
    double real(int row, int col) const;     // 0 for null; integers converted
    bool boolean(int row, int col) const;
    QString text(int row, int col) const;    // a display text of any kind; empty for null
    QByteArray bytes(int row, int col) const;
    qint64 wallMsecs(int row, int col) const; // naive wall-clock milliseconds since 1970-01-01 00:00
    QDateTime dateTime(int row, int col) const; // invalid for null
    QVariantList rowValues(int row) const;

    // Loading, not logged. appendRow() adds a row of nulls at the end; the setters fill it.
    void reserve(int rows);
    // Gives back the spare capacity left by loading (vectors grow by doubling).
    void squeeze();
    int appendRow();
    // count rows of nulls at once (a bulk load that knows how many rows come); the first one's index.
    int appendRows(int count);
    // Drops the rows from count on, unlogged: the spare rows of a bulk load that made too many.
    void truncateRows(int count);
    void setNull(int row, int col);
    void setInteger(int row, int col, qint64 v);
    void setReal(int row, int col, double v);
    void setBoolean(int row, int col, bool v);
    void setText(int row, int col, const QString &v);
    void setBytes(int row, int col, const QByteArray &v);
    void setWallMsecs(int row, int col, qint64 msecs);
    void setDateTime(int row, int col, const QDateTime &v); // the wall clock of v is kept, its zone ignored
    // Converts from any QVariant (null or invalid → null). Returns false when it cannot convert.
    bool setVariant(int row, int col, const QVariant &v);

    // Editing, logged.
    int insertRow(const QVariantList &values = {}); // appended at the end; state Inserted
    bool setValue(int row, int col, const QVariant &v); // logs the original row on the first change
    void deleteRow(int row);
    RowState rowState(int row) const { return m_state[size_t(row)]; }
    bool hasChanges() const;
    std::vector<Delta> deltas() const; // in the order the rows were first edited
    void markUnchanged();
    // Only the first count entries of deltas() are taken off the log (those that reached the
    // database); the rest stay as they are.
    void markUnchanged(qsizetype count);

    static QDateTime wallClock(qint64 msecs);
    static qint64 wallMsecsOf(const QDateTime &t);

private:
    struct Column
    {
        StorageKind kind = StorageKind::Text;
        std::vector<bool> null;
        std::vector<qint64> ints;   // Integer, Boolean, DateTime
        std::vector<double> reals;  // Real
        std::vector<QString> texts; // Text
        std::vector<QByteArray> blobs; // Binary
    };

    void appendCell(Column &c);
    void eraseCell(Column &c, int row);
    void logEdit(int row);

    QList<Field> m_fields;
    std::vector<Column> m_columns;
    int m_rows = 0;

    std::vector<RowState> m_state;
    std::vector<quint32> m_seq; // log sequence of the row's first edit; 0 when unchanged
    QHash<quint32, QVariantList> m_original; // by sequence, for Modified rows
    std::vector<std::pair<quint32, Delta>> m_deleted;
    quint32 m_nextSeq = 1;
};

} // namespace zuva::data
