/*
 * Classifies column types and maps them to and from their names. Names are found by position in
 * kNames, so that array and the enum must keep the same order. storageKind() builds on the three
 * predicates and sorts the remaining types itself.
 */
#include "core/data/fieldtype.h"

#include <array>

namespace zuva::data {

namespace {
// The index is the enum value: FieldType::String is 1 and kNames[1] is "String".
constexpr std::array<const char *, 38> kNames = {
    "Unknown", "String", "SmallInt", "Integer", "Word", "Boolean", "Float", "Currency", "BCD", "Date", "Time",
    "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic", "FmtMemo", "ParadoxOle", "dBaseOle",
    "TypedBinary", "Cursor", "FixedChar", "WideString", "LargeInt", "ADT", "Array", "Reference", "DataSet",
    "HugeBlob", "HugeClob", "Variant", "Interface", "Dispatch", "Guid", "SQLTimeStamp", "FMTBcdField"};
// Catches a differing count, not a differing order; two swapped names would still compile.
static_assert(kNames.size() == size_t(FieldType::FMTBcdField) + 1);
} // namespace

QString fieldTypeName(FieldType type)
{
    // The index is unchecked, so a FieldType cast from a raw number must first be known to be
    // below 38.
    return QString::fromLatin1(kNames[size_t(type)]);
}

std::optional<FieldType> fieldTypeFromName(QStringView name)
{
    // The whole name must match apart from case: "datetime" gives DateTime, while a padded name
    // gives nothing.
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0)
            return FieldType(i);
    }
    return std::nullopt;
}

// Text here does not mean written back: FmtMemo and HugeClob count as text, yet
// TZUVADeltaHandler::isSkipped() leaves them out of statements.
bool isTextType(FieldType t)
{
    switch (t) {
    case FieldType::String: case FieldType::Memo: case FieldType::FmtMemo: case FieldType::FixedChar:
    case FieldType::WideString: case FieldType::HugeClob: case FieldType::Guid:
        return true;
    default:
        return false;
    }
}

bool isBinaryType(FieldType t)
{
    switch (t) {
    case FieldType::Bytes: case FieldType::VarBytes: case FieldType::Blob: case FieldType::Graphic:
    case FieldType::ParadoxOle: case FieldType::DBaseOle: case FieldType::HugeBlob:
        return true;
    default:
        return false;
    }
}

bool isDateTimeType(FieldType t)
{
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime || t == FieldType::SQLTimeStamp;
}

StorageKind storageKind(FieldType t)
{
    if (isTextType(t))
        return StorageKind::Text;
    // isBinaryType() leaves TypedBinary out, so it is added here; otherwise it would fall through
    // to Text.
    if (isBinaryType(t) || t == FieldType::TypedBinary)
        return StorageKind::Binary;
    if (isDateTimeType(t))
        return StorageKind::DateTime;
    switch (t) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word: case FieldType::AutoInc:
    case FieldType::LargeInt:
        return StorageKind::Integer;
    case FieldType::Float: case FieldType::Currency: case FieldType::BCD: case FieldType::FMTBcdField:
        return StorageKind::Real;
    case FieldType::Boolean:
        return StorageKind::Boolean;
    // Types without a storage of their own, such as Unknown, Variant or Cursor, are held as text.
    default:
        return StorageKind::Text;
    }
}

} // namespace zuva::data
