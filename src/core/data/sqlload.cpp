#include "core/data/sqlload.h"

#include "core/app/timebase.h"
#include "core/app/windows1250.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringDecoder>

#include <vector>

namespace zuva::data {

namespace {

// Firebird's XSQLVAR type codes (without the nullable bit) as QIBASE reports them in typeID().
constexpr int kFbText = 452;    // CHAR
constexpr int kFbShort = 500;
constexpr int kFbBlob = 520;
// Character set id of a text blob (Firebird reports it in the scale, QIBASE in precision()).
constexpr int kFbCharsetWin1250 = 51;

// How a column's cells are taken out of the QVariant the driver hands over.
enum class Take : quint8 { Integer, Real, Boolean, DateTime, Date, Time, Text, FixedText, Bytes, Utf8Memo, Win1250Memo, Variant };

QString rightTrimmed(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    s.truncate(n);
    return s;
}

bool isFirebird(const QString &driverName)
{
    return driverName.startsWith(QLatin1String("QIBASE"), Qt::CaseInsensitive);
}

// QIBASE talks UTF-8 with the server but hands a column's name over as Latin-1, one character per
// byte, and simplified: the bytes 0xA0 and 0x85 count as blanks there, so the 0xA0 that follows
// 0xC5 in "Š" became a space, or went altogether at the name's end. The name's bytes are taken
// back, a blank where a UTF-8 sequence needs its next byte is read as 0xA0 (a letter of ours; a
// blank of the name itself never stands there), and the whole read as UTF-8. A name that is
// already more than Latin-1, or that still is no UTF-8, is left as it came.
QString firebirdColumnName(const QString &name)
{
    bool wide = false;
    for (const QChar c : name) {
        if (c.unicode() > 0xFF)
            return name;
        wide = wide || c.unicode() > 0x7F;
    }
    if (!wide)
        return name;
    QByteArray bytes = name.toLatin1();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = quint8(bytes.at(i));
        if (b < 0xC2 || b > 0xF4)
            continue;
        const qsizetype follow = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        for (qsizetype k = 1; k <= follow; ++k) {
            if (i + k == bytes.size())
                bytes.append(char(0xA0));
            else if (bytes.at(i + k) == ' ')
                bytes[i + k] = char(0xA0);
        }
        i += follow;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(bytes);
    return utf8.hasError() ? name : decoded;
}

} // namespace

QString SqlErrorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

MemTable::Field FieldFromSql(const QSqlField &f, const QString &driverName)
{
    MemTable::Field out;
    const bool fb = isFirebird(driverName);
    out.name = fb ? firebirdColumnName(f.name()) : f.name();
    out.required = f.requiredStatus() == QSqlField::Required;
    out.readOnly = f.isReadOnly();
    const int typeId = fb ? (f.typeID() & ~1) : f.typeID();
    const int length = f.length() > 0 ? int(f.length()) : 0;
    switch (f.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
        out.type = (fb && typeId == kFbShort) ? FieldType::SmallInt : FieldType::Integer;
        break;
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong:
        out.type = FieldType::LargeInt;
        break;
    case QMetaType::Double: case QMetaType::Float:
        // NUMERIC/DECIMAL with a scale against the floating types.
        out.type = f.precision() > 0 ? FieldType::BCD : FieldType::Float;
        break;
    case QMetaType::Bool:
        out.type = FieldType::Boolean;
        break;
    case QMetaType::QDate:
        out.type = FieldType::Date;
        break;
    case QMetaType::QTime:
        out.type = FieldType::Time;
        break;
    case QMetaType::QDateTime:
        out.type = FieldType::DateTime;
        break;
    case QMetaType::QByteArray:
        if (fb && typeId == kFbBlob && f.precision() > 0)
            out.type = FieldType::Memo; // text blob: the precision holds its character set
        else if (fb && typeId == kFbBlob)
            out.type = FieldType::Blob;
        else
            out.type = length > 0 && length <= 8000 ? FieldType::VarBytes : FieldType::Blob;
        break;
    case QMetaType::QString:
        if (fb) {
            out.type = typeId == kFbText ? FieldType::FixedChar : FieldType::String;
            out.size = length / 4; // the driver always talks UTF8: lengths are in bytes of 4
        } else {
            out.type = length > 0 && length <= 8000 ? FieldType::String : FieldType::Memo;
            out.size = length;
        }
        return out;
    default:
        out.type = FieldType::String;
        break;
    }
    out.size = length;
    return out;
}

bool LoadSqlRows(QSqlQuery &query, MemTable &table, QString *error, int maxRows)
{
    const QSqlRecord record = query.record();
    const bool fb = query.driver() && query.driver()->dbmsType() == QSqlDriver::Interbase;

    QList<MemTable::Field> fields;
    std::vector<Take> takes;
    fields.reserve(record.count());
    takes.reserve(size_t(record.count()));
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField sf = record.field(i);
        MemTable::Field f = FieldFromSql(sf, fb ? QStringLiteral("QIBASE") : QStringLiteral("QODBC"));
        Take take = Take::Variant;
        switch (f.type) {
        case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt: take = Take::Integer; break;
        case FieldType::Float: case FieldType::BCD: take = Take::Real; break;
        case FieldType::Boolean: take = Take::Boolean; break;
        case FieldType::DateTime: take = Take::DateTime; break;
        case FieldType::Date: take = Take::Date; break;
        case FieldType::Time: take = Take::Time; break;
        case FieldType::FixedChar: take = Take::FixedText; break;
        case FieldType::String: take = Take::Text; break;
        case FieldType::Memo:
            if (!fb)
                take = Take::Text;
            else if (sf.precision() == kFbCharsetWin1250)
                take = Take::Win1250Memo;
            else
                take = Take::Utf8Memo; // UTF8, UNICODE_FSS, and the connection's own character set
            break;
        case FieldType::Blob: case FieldType::VarBytes: take = Take::Bytes; break;
        default: break;
        }
        fields.append(std::move(f));
        takes.push_back(take);
    }
    table.reset(std::move(fields));
    const int cols = int(takes.size());
    if (cols == 0)
        return true; // a statement without a result set

    // Repeated texts (flags, names of a sorted result) share one string instead of one each.
    std::vector<QString> previous(static_cast<size_t>(cols));
    auto putText = [&](int row, int c, QString s) {
        QString &prev = previous[size_t(c)];
        if (s == prev)
            table.setText(row, c, prev);
        else {
            prev = std::move(s);
            table.setText(row, c, prev);
        }
    };
    if (query.size() > 0)
        table.reserve(maxRows >= 0 ? qMin(maxRows, query.size()) : query.size());
    while ((maxRows < 0 || table.rowCount() < maxRows) && query.next()) {
        const int row = table.appendRow();
        for (int c = 0; c < cols; ++c) {
            const QVariant v = query.value(c);
            if (v.isNull())
                continue; // appendRow made it null
            switch (takes[size_t(c)]) {
            case Take::Integer: table.setInteger(row, c, v.toLongLong()); break;
            case Take::Real: table.setReal(row, c, v.toDouble()); break;
            case Take::Boolean: table.setBoolean(row, c, v.toBool()); break;
            case Take::DateTime: {
                const QDateTime t = v.toDateTime();
                table.setWallMsecs(row, c, app::wallMsOf(t.date(), t.time()));
                break;
            }
            case Take::Date: table.setWallMsecs(row, c, app::wallMsOf(v.toDate())); break;
            case Take::Time: table.setWallMsecs(row, c, v.toTime().msecsSinceStartOfDay()); break;
            case Take::Text: putText(row, c, v.toString()); break;
            case Take::FixedText: putText(row, c, rightTrimmed(v.toString())); break;
            case Take::Utf8Memo: table.setText(row, c, QString::fromUtf8(v.toByteArray())); break;
            case Take::Win1250Memo: table.setText(row, c, app::fromWindows1250(v.toByteArray())); break;
            case Take::Bytes: table.setBytes(row, c, v.toByteArray()); break;
            case Take::Variant: table.setVariant(row, c, v); break;
            }
        }
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = SqlErrorText(query.lastError());
        return false;
    }
    table.squeeze();
    return true;
}

} // namespace zuva::data
