#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace zuva::data {

// Column types of a result. The order and the names are those of the table stream and the
// table XML vocabulary ("String", "Integer", "DateTime", ...), which peers rely on.
enum class FieldType : quint8 {
    Unknown, String, SmallInt, Integer, Word, Boolean, Float, Currency, BCD, Date, Time, DateTime,
    Bytes, VarBytes, AutoInc, Blob, Memo, Graphic, FmtMemo, ParadoxOle, DBaseOle, TypedBinary,
    Cursor, FixedChar, WideString, LargeInt, ADT, Array, Reference, DataSet, HugeBlob, HugeClob,
    Variant, Interface, Dispatch, Guid, SQLTimeStamp, FMTBcdField
};

// How a column's values are held in memory.
enum class StorageKind : quint8 { Text, Integer, Real, Boolean, DateTime, Binary };

QString fieldTypeName(FieldType type);
// Case-insensitive; "TypedBinary" is not mapped here (the stream reader reads it as String).
std::optional<FieldType> fieldTypeFromName(QStringView name);
StorageKind storageKind(FieldType type);

bool isTextType(FieldType type);     // String, Memo, FmtMemo, FixedChar, WideString, HugeClob, Guid
bool isBinaryType(FieldType type);   // Bytes, VarBytes, Blob, Graphic, ParadoxOle, dBaseOle, HugeBlob
bool isDateTimeType(FieldType type); // Date, Time, DateTime, SQLTimeStamp

} // namespace zuva::data
