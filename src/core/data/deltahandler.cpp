/*
 * Builds SQL text from the edit log of an in-memory table. resolve() takes the deltas in order,
 * statementFor() picks the builder for each kind, and the result joins m_statements until the
 * caller clears it. Updates and deletes share keyConditions(), which works on the row's original
 * values. renderValue() produces the literals, and modifyStatement() also uses it to decide
 * whether a column changed.
 */
#include "core/data/deltahandler.h"

#include "core/data/sqltext.h"

namespace zuva::data {

TZUVADeltaHandler::TZUVADeltaHandler(QString tableName, const QList<int> &keyColumns)
    : m_tableName(std::move(tableName))
{
    // Positions outside 0 to 255 are dropped, and duplicates collapse into one bit.
    for (int k : keyColumns) {
        if (k >= 0 && k < 256)
            m_keys.set(size_t(k));
    }
}

// Reads the bits from low to high, so the order is ascending whatever the constructor was given:
// {3, 0} comes back as 0, 3.
QList<int> TZUVADeltaHandler::keyColumns() const
{
    QList<int> out;
    for (int i = 0; i < 256; ++i) {
        if (m_keys.test(size_t(i)))
            out.append(i);
    }
    return out;
}

namespace {

// Doubles inner quotes so that a name cannot end its own quoting: a"b becomes "a""b".
QString quotedName(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

// A logged row may be shorter than the column list; a missing cell is an invalid QVariant, which
// renders as NULL.
QVariant cell(const QVariantList &values, int col)
{
    return col < values.size() ? values[col] : QVariant();
}

} // namespace

bool TZUVADeltaHandler::isSkipped(FieldType type)
{
    switch (type) {
    case FieldType::Bytes: case FieldType::VarBytes: case FieldType::Blob: case FieldType::Graphic:
    case FieldType::FmtMemo: case FieldType::ParadoxOle: case FieldType::DBaseOle: case FieldType::TypedBinary:
    case FieldType::HugeBlob: case FieldType::HugeClob:
        return true;
    default:
        return false;
    }
}

QString TZUVADeltaHandler::renderValue(FieldType type, const QVariant &value)
{
    // Null is settled before the column type is looked at, so it becomes NULL and not a quoted or
    // converted value.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (type) {
    case FieldType::DateTime: case FieldType::SQLTimeStamp:
        return u'\'' + DateTimeLiteral(value.toDateTime()) + u'\'';
    case FieldType::Date:
        return u'\'' + DateLiteral(value.toDate()) + u'\'';
    case FieldType::Time: {
        // A bare 7:08:09 is not valid SQL; the time goes in quotes like the other date kinds.
        const QTime t = value.toTime();
        // The parts are not padded: 7:08:09 gives '7:8:9'.
        return u'\'' + QString::number(t.hour()) + u':' + QString::number(t.minute()) + u':'
            + QString::number(t.second()) + u'\'';
    }
    default:
        break;
    }
    if (isTextType(type))
        return SqlString(value.toString());
    if (type == FieldType::Boolean)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    switch (value.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float:
        // Fifteen significant digits hide binary rounding noise: 0.30000000000000004 is written as
        // 0.3. modifyStatement() compares these texts, so a difference beyond that precision is no
        // change.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QString:
        // A text in a column of another kind: still never let it out unquoted.
        return SqlString(value.toString());
    default:
        break;
    }
    return value.toString();
}

// Joins one equality per key column that has a value. Null and blob-like cells add none, since =
// never matches a null. An empty result means there is nothing to identify the row by, and callers
// must then send no statement, as it would hit the whole table.
QString TZUVADeltaHandler::keyConditions(const MemTable &table, const QVariantList &keyValues) const
{
    QString out;
    for (int col = 0; col < table.columnCount(); ++col) {
        const FieldType type = table.field(col).type;
        if (!isKey(col) || isSkipped(type))
            continue;
        const QVariant v = cell(keyValues, col);
        if (!v.isValid() || v.isNull())
            continue;
        out += (out.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and "))
            + quotedName(table.field(col).name) + QStringLiteral(" = ") + renderValue(type, v);
    }
    return out;
}

// Names each column that is not skipped, nulls included. An explicit NULL keeps a database default
// from filling the column.
QString TZUVADeltaHandler::insertStatement(const MemTable &table, const QVariantList &values) const
{
    QStringList names;
    QStringList rendered;
    for (int col = 0; col < table.columnCount(); ++col) {
        const FieldType type = table.field(col).type;
        if (isSkipped(type))
            continue;
        names.append(quotedName(table.field(col).name));
        rendered.append(renderValue(type, cell(values, col)));
    }
    if (names.isEmpty())
        return {};
    return QStringLiteral("INSERT INTO ") + m_tableName + QStringLiteral(" (") + names.join(QStringLiteral(", "))
        + QStringLiteral(") ") + QStringLiteral(" VALUES (") + rendered.join(QStringLiteral(", ")) + u')';
}

QString TZUVADeltaHandler::deleteStatement(const MemTable &table, const QVariantList &original) const
{
    const QString where = keyConditions(table, original);
    if (where.isEmpty())
        return {};
    return QStringLiteral("DELETE FROM ") + m_tableName + where;
}

// Sets just the columns whose literal changed, but looks the row up by its original key. Changing
// a key from 5 to 7 therefore sets 7 where the column equals 5.
QString TZUVADeltaHandler::modifyStatement(const MemTable &table, const QVariantList &values,
                                           const QVariantList &original) const
{
    QString set;
    for (int col = 0; col < table.columnCount(); ++col) {
        const FieldType type = table.field(col).type;
        if (isSkipped(type))
            continue;
        const QString now = renderValue(type, cell(values, col));
        if (now == renderValue(type, cell(original, col)))
            continue;
        if (!set.isEmpty())
            set += QStringLiteral(", ");
        set += quotedName(table.field(col).name) + QStringLiteral(" = ") + now;
    }
    const QString where = keyConditions(table, original);
    if (set.isEmpty() || where.isEmpty())
        return {};
    return QStringLiteral("UPDATE ") + m_tableName + QStringLiteral(" set ") + set + where;
}

QString TZUVADeltaHandler::statementFor(const MemTable &table, const MemTable::Delta &d) const
{
    switch (d.kind) {
    case MemTable::Delta::Kind::Insert: return insertStatement(table, d.values);
    case MemTable::Delta::Kind::Delete: return deleteStatement(table, d.original);
    case MemTable::Delta::Kind::Modify: return modifyStatement(table, d.values, d.original);
    }
    return {};
}

// Appends to what earlier calls left and does not empty the table's log, so a second call on the
// same log adds the same statements again.
int TZUVADeltaHandler::resolve(const MemTable &table)
{
    int added = 0;
    for (const MemTable::Delta &d : table.deltas()) {
        const QString statement = statementFor(table, d);
        if (!statement.isEmpty()) {
            m_statements.append(statement);
            ++added;
        }
    }
    return added;
}

} // namespace zuva::data
