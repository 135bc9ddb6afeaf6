/*
 * Copies the result of an executed query into a MemTable: columns are described first, then rows
 * are appended until the query ends. Any failure clears the table and returns false with a text,
 * so a caller does not get half a result.
 */
#include "queryloader.h"

#include "core/data/memtable.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zuva::centre {

namespace {
data::FieldType typeOf(const QSqlField &f)
{
    using data::FieldType;
    switch (f.metaType().id()) {
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar: return FieldType::SmallInt;
    case QMetaType::Int:
    case QMetaType::UInt: return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldType::LargeInt;
    case QMetaType::Float:
    case QMetaType::Double: return FieldType::Float;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::QByteArray: return FieldType::Blob;
    // The declared length decides: a text column of length 50 becomes String, one with no positive
    // length Memo.
    case QMetaType::QString:
        // A text without a declared length is a text blob.
        return f.length() > 0 ? FieldType::String : FieldType::Memo;
    default: return FieldType::String;
    }
}
} // namespace

bool loadQuery(QSqlQuery &query, data::MemTable &table, QString *error)
{
    // The query must have been executed and stand before its first row, because the loop below
    // starts with next().
    const QSqlRecord rec = query.record();
    QList<data::MemTable::Field> fields;
    fields.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        data::MemTable::Field field;
        field.name = f.name();
        field.type = typeOf(f);
        // An unknown length is reported as a negative number and is stored as 0.
        field.size = f.length() > 0 ? f.length() : 0;
        field.label = f.name();
        fields.append(field);
    }
    // The old contents of the table are gone from here on, even if loading fails later.
    table.reset(fields);
    const int cols = int(fields.size());
    while (query.next()) {
        const int row = table.appendRow();
        for (int c = 0; c < cols; ++c) {
            const QVariant v = query.value(c);
            if (v.isNull())
                continue; // appendRow() gives nulls
            // The row number in the message counts from 1.
            if (!table.setVariant(row, c, v)) {
                *error = QStringLiteral("Vrijednost stupca %1 u retku %2 ne može se pročitati.")
                             .arg(fields[c].name)
                             .arg(row + 1);
                table.clear();
                return false;
            }
        }
    }
    // next() returns false both at the end and on an error, so only lastError() tells a complete
    // result from a broken one.
    if (query.lastError().isValid()) {
        *error = query.lastError().databaseText().isEmpty() ? query.lastError().text()
                                                             : query.lastError().databaseText();
        table.clear();
        return false;
    }
    return true;
}

} // namespace zuva::centre
