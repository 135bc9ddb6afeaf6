/*
 * Writes an open table and the query behind it as one XML document, returned as UTF-8 and saved to
 * disk on request. Each column is first reduced to an element name, a type code and a value kind,
 * and the kind then steers how its cells are written. Rows are built in a separate string before
 * the head, because the head states how many were written. A row or time limit can end the rows
 * early, and the result still counts as a success.
 */
#include "core/files/tablexml.h"

#include "core/app/textfile.h"
#include "core/data/memtable.h"

#include <QElapsedTimer>

#include <cmath>
#include <exception>

namespace zuva::files {

using data::FieldType;
using data::MemTable;

namespace {

// Stands in for the table name when tableXmlTableName finds none it can use.
const QString kProc = QStringLiteral("_#PROC#_");

// Characters XML 1.0 cannot carry at all (NUL and the other C0 controls except tab, LF, CR, and
// unpaired surrogates) are dropped, so the document always parses.
bool xmlCharAllowed(char16_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    return c != 0xFFFE && c != 0xFFFF;
}

// Appends text as element content or attribute value. CR and LF are written as references so that
// line-end normalisation (of a parser or of a saver that rewrites line ends) cannot change a value.
void appendEscaped(QString &out, QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        const char16_t c = ch.unicode();
        // A valid surrogate pair is copied as a unit and the index skips its second half;
        // otherwise the low half would be seen alone on the next pass and dropped.
        if (ch.isHighSurrogate()) {
            if (i + 1 < n && text[i + 1].isLowSurrogate()) {
                out += ch;
                out += text[++i];
            }
            continue;
        }
        if (ch.isLowSurrogate() || !xmlCharAllowed(c))
            continue;
        switch (c) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\r': out += QLatin1String("&#13;"); break;
        case u'\n': out += QLatin1String("&#10;"); break;
        default: out += ch;
        }
    }
}

bool nameStartChar(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool nameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
}

// Element name of a column: its name without a double quote at either end. Characters an XML
// name cannot hold (a blank in a quoted identifier, an unaliased expression) become "_".
QString columnElementName(const QString &columnName)
{
    // The quotes are removed independently, one at most from each end. Examples: "Br 1" in quotes
    // gives Br_1, COUNT(*) gives COUNT___, 1a gives _1a and an empty name gives _. Two columns may
    // end up with the same element name; their Idx still tells them apart.
    QStringView v(columnName);
    if (v.startsWith(u'"'))
        v = v.mid(1);
    if (v.endsWith(u'"'))
        v.chop(1);
    QString name;
    name.reserve(v.size() + 1);
    for (QChar c : v)
        name += nameChar(c) ? c : QChar(u'_');
    if (name.isEmpty() || !nameStartChar(name.front()))
        name.prepend(u'_');
    return name;
}

int dataSize(const MemTable::Field &f)
{
    // Text types come first because they add to the declared size: size 10 gives 11 for String and
    // 22 for WideString. The test below would return the bare 10.
    switch (f.type) {
    case FieldType::String:
    case FieldType::FixedChar:
        return f.size + 1;
    case FieldType::WideString:
        return (f.size + 1) * 2;
    case FieldType::Guid:
        return f.size > 0 ? f.size + 1 : 39;
    default:
        break;
    }
    if (f.size > 0)
        return f.size;
    // Reached only without a declared size, so these are fixed sizes per type; a type not listed
    // reports 0.
    switch (f.type) {
    case FieldType::SmallInt: case FieldType::Word: case FieldType::Boolean: return 2;
    case FieldType::Integer: case FieldType::AutoInc: case FieldType::Date: case FieldType::Time: return 4;
    case FieldType::Float: case FieldType::Currency: case FieldType::DateTime: case FieldType::LargeInt: return 8;
    case FieldType::SQLTimeStamp: return 16;
    case FieldType::BCD: case FieldType::FMTBcdField: return 34;
    default: return 0;
    }
}

// How the cells of a column are written. It is worked out once per column, so the type code is not
// compared again for each cell.
enum class ValueKind { Trimmed, Plain, DateTime, Date, Time, Real, Null };

// The two prefix tests cover whole families, such as TIP_CIJELI_DUGI and TIP_CIJELI_KRATKI. A code
// not listed here, for instance a type name that tableXmlTypeCode passed through unchanged, gives
// Null, and the whole column is then written as "null".
ValueKind valueKind(const QString &code)
{
    if (code.startsWith(QLatin1String("TIP_ALFA")) || code == QLatin1String("TIP_DANE")
        || code == QLatin1String("TIP_i_ILI") || code == QLatin1String("TIP_NEGACIJA")
        || code == QLatin1String("TIP_ZNAK"))
        return ValueKind::Trimmed;
    if (code == QLatin1String("TIP_AUTOINC") || code.startsWith(QLatin1String("TIP_CIJELI"))
        || code == QLatin1String("TIP_DECIMALNI") || code == QLatin1String("TIP_KTIP")
        || code == QLatin1String("TIP_KOMENTAR") || code == QLatin1String("TIP_SLIKA"))
        return ValueKind::Plain;
    if (code == QLatin1String("TIP_DATUM_VRIJEME"))
        return ValueKind::DateTime;
    if (code == QLatin1String("TIP_DATUM"))
        return ValueKind::Date;
    if (code == QLatin1String("TIP_VRIJEME"))
        return ValueKind::Time;
    if (code == QLatin1String("TIP_REALAN"))
        return ValueKind::Real;
    return ValueKind::Null;
}

// Writes the last two digits of a non-negative number, zero-padded: 5 gives "05" and 2025 gives
// "25".
void append2(QString &out, int v)
{
    out += QChar(u'0' + v / 10 % 10);
    out += QChar(u'0' + v % 10);
}

// The month comes first, and the year is written as two pairs to get four digits: 5 March 2025
// gives 03/05/2025.
void appendDate(QString &out, const QDate &d)
{
    append2(out, d.month());
    out += u'/';
    append2(out, d.day());
    out += u'/';
    const int y = d.year();
    append2(out, y / 100);
    append2(out, y % 100);
}

void appendTime(QString &out, const QTime &t)
{
    append2(out, t.hour());
    out += u':';
    append2(out, t.minute());
    out += u':';
    append2(out, t.second());
}

// Appends the value of one cell as its `Tip` says; "null" for a null value.
void appendValue(QString &out, const MemTable &table, int row, int col, ValueKind kind)
{
    // The kind is tested first, so a column of an unknown type is not even asked for its cells.
    if (kind == ValueKind::Null || table.isNull(row, col)) {
        out += QLatin1String("null");
        return;
    }
    switch (kind) {
    case ValueKind::Trimmed:
        appendEscaped(out, QStringView(table.text(row, col)).trimmed());
        break;
    case ValueKind::Plain:
        appendEscaped(out, table.text(row, col));
        break;
    case ValueKind::DateTime: {
        const QDateTime t = table.dateTime(row, col);
        appendDate(out, t.date());
        out += u' ';
        appendTime(out, t.time());
        break;
    }
    case ValueKind::Date:
        appendDate(out, table.dateTime(row, col).date());
        break;
    case ValueKind::Time:
        appendTime(out, table.dateTime(row, col).time());
        break;
    case ValueKind::Real:
        // No escaping is needed: the text is either "null" or made of digits, a sign, a point and
        // an exponent.
        out += tableXmlRealText(table.real(row, col));
        break;
    // Already returned above; the case keeps the switch complete for the enum.
    case ValueKind::Null:
        break;
    }
}

// Only the text is escaped, so name must already be a valid XML name.
void appendElement(QString &out, const char *indent, QLatin1String name, QStringView text)
{
    out += QLatin1String(indent);
    out += u'<';
    out += name;
    out += u'>';
    appendEscaped(out, text);
    out += QLatin1String("</");
    out += name;
    out += QLatin1String(">\n");
}

} // namespace

QString tableXmlTableName(QStringView sql)
{
    // The search is case-sensitive and takes the first "FROM " with its blank; a statement without
    // one, such as a procedure call, yields the marker.
    const qsizetype at = sql.indexOf(QLatin1String("FROM "));
    if (at < 0)
        return kProc;
    const QStringView rest = sql.mid(at + 5).trimmed();
    QStringView name;
    // A quoted name may contain blanks, so it runs to the closing quote and keeps both quotes. An
    // unquoted one ends at the first blank or line break: "FROM abc WHERE" gives ABC.
    if (rest.startsWith(u'"')) {
        const qsizetype close = rest.indexOf(u'"', 1);
        if (close < 0)
            return kProc;
        name = rest.left(close + 1);
    } else {
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != u' ' && rest[end] != u'\r' && rest[end] != u'\n')
            ++end;
        name = rest.left(end);
    }
    const QString result = name.trimmed().toString().toUpper();
    // A name with both parentheses, such as GET_X(5), is a call and not a table.
    if (result.contains(u'(') && result.contains(u')'))
        return kProc;
    return result;
}

// Names must match exactly; one without a code of its own is returned as it came and still appears
// in the Tip attribute.
QString tableXmlTypeCode(QStringView typeName)
{
    if (typeName == u"DateTime")
        return QStringLiteral("TIP_DATUM_VRIJEME");
    if (typeName == u"Date")
        return QStringLiteral("TIP_DATUM");
    if (typeName == u"Memo")
        return QStringLiteral("TIP_KOMENTAR");
    if (typeName == u"String" || typeName == u"FixedChar")
        return QStringLiteral("TIP_ALFA");
    if (typeName == u"Integer")
        return QStringLiteral("TIP_CIJELI_DUGI");
    if (typeName == u"SmallInt")
        return QStringLiteral("TIP_CIJELI_KRATKI");
    if (typeName == u"Float")
        return QStringLiteral("TIP_REALAN");
    return typeName.toString();
}

QString tableXmlRealText(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("null");
    // One rounding, to 14 significant digits or 8 decimals, whichever is coarser; then 8 decimals.
    const QString sci = QString::number(v, 'e', 13);
    // The exponent is read from the rounded text, so 99999999999999.9, which rounds up to
    // 1.0000000000000e+14, already counts as 14 and takes the scientific form.
    const int exp = sci.mid(sci.indexOf(u'e') + 1).toInt();
    if (exp >= 14)
        return QString::number(v, 'E', 13);
    // 0.25 has exponent -1 and gets all 8 decimals. 123456789.125 has exponent 8, so 13 - 8 = 5
    // decimals are real and three zeros are appended: 123456789.12500000.
    const int decimals = std::min(8, 13 - exp);
    QString s = QString::number(v, 'f', decimals);
    // With no decimals the number has no point yet, and the padding zeros would otherwise read as
    // further integer digits.
    if (decimals == 0)
        s += u'.';
    s += QString(8 - decimals, u'0');
    // A tiny negative such as -0.000000001 rounds to "-0.00000000" and loses its sign here.
    if (s.startsWith(u'-')) {
        bool zero = true;
        for (QChar c : QStringView(s).mid(1))
            zero = zero && (c == u'0' || c == u'.');
        if (zero)
            s.remove(0, 1);
    }
    return s;
}

TableXmlResult WriteTableXml(const TableXmlInput &in)
{
    TableXmlResult r;
    QElapsedTimer clock;
    clock.start();
    try {
        if (!in.table || !in.table->isOpen()) {
            r.error = QStringLiteral("Upit nije otvoren");
            return r;
        }
        const MemTable &t = *in.table;
        const int cols = t.columnCount();
        // A limit of zero or below means the default of 5000 ms, not unlimited time.
        const qint64 timeLimit = in.timeLimitMs > 0 ? in.timeLimitMs : 5000;

        QList<ValueKind> kinds;
        QList<QString> names;
        QString fields;
        for (int c = 0; c < cols; ++c) {
            const MemTable::Field &f = t.field(c);
            const QString typeName = data::fieldTypeName(f.type);
            const QString code = tableXmlTypeCode(typeName);
            const QString size = QString::number(dataSize(f));
            kinds.append(valueKind(code));
            names.append(columnElementName(f.name));
            // Size and SQLSize carry the same number. Idx counts from 0 and matches the P elements
            // of the rows, so the values of the column with Idx 2 are found in P2.
            fields += QLatin1String("    <") + names.last() + QLatin1String(" Idx=\"") + QString::number(c)
                      + QLatin1String("\" Size=\"") + size + QLatin1String("\" SQLtip=\"") + typeName
                      + QLatin1String("\" SQLSize=\"") + size + QLatin1String("\" Tip=\"") + code
                      + QLatin1String("\"/>\n");
        }

        QString rows;
        int written = 0;
        const int total = t.rowCount();
        for (int row = 0; row < total; ++row) {
            rows += QLatin1String("  <Zapis Rbr=\"") + QString::number(row + 1) + QLatin1String("\">\n");
            for (int c = 0; c < cols; ++c) {
                const QString p = QString::number(c);
                rows += QLatin1String("    <P") + p + u'>';
                appendValue(rows, t, row, c, kinds[c]);
                rows += QLatin1String("</P") + p + QLatin1String(">\n");
            }
            rows += QLatin1String("  </Zapis>\n");
            ++written;
            // Both limits are tested after a row is complete, so a table with rows yields at least
            // one however short the time. A rowLimit of zero or below sets no row limit.
            if (in.rowLimit > 0 && written >= in.rowLimit)
                break;
            if (clock.elapsed() > timeLimit)
                break;
        }

        // The counts are those after the rows: the document is complete before anyone sees it.
        const QString count = QString::number(written);
        QString doc;
        doc.reserve(rows.size() + fields.size() + in.sql.size() + 512);
        doc += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root Br_zapisa=\"") + count
               + QLatin1String("\">\n  <SQL>\n");
        appendElement(doc, "    ", QLatin1String("Tekst"), in.sql);
        appendElement(doc, "    ", QLatin1String("Baza"), in.databaseName);
        appendElement(doc, "    ", QLatin1String("Tabela"), tableXmlTableName(in.sql));
        // This total and PoslanoZapisa below both hold the number of rows written, not the row
        // count of the table, so a cut document does not show here that rows were left out.
        appendElement(doc, "    ", QLatin1String("UkupanBrZapisa"), count);
        appendElement(doc, "    ", QLatin1String("MaksBrZapisa"), QString::number(in.rowLimit));
        appendElement(doc, "    ", QLatin1String("PoslanoZapisa"), count);
        // The time is taken before the UTF-8 conversion and the saving, so neither is included.
        appendElement(doc, "    ", QLatin1String("VrijemeObrade"), QString::number(clock.elapsed()));
        doc += QLatin1String("  </SQL>\n  <Polja BrPolja=\"") + QString::number(cols) + QLatin1String("\">\n");
        doc += fields;
        doc += QLatin1String("  </Polja>\n");
        doc += rows;
        doc += QLatin1String("</root>\n");

        QByteArray bytes = doc.toUtf8();
        // Saving comes before the result is filled in, so a failed save returns only the error,
        // with ok still false and no document.
        if (in.saveToFile) {
            const QString error = app::saveTextFile(in.baseFileName + QLatin1String(".xml"), bytes);
            if (!error.isEmpty()) {
                r.error = error;
                return r;
            }
        }
        r.ok = true;
        r.document = std::move(bytes);
        r.rowsWritten = written;
    } catch (const std::exception &e) {
        // Resets the whole result, so an exception cannot leave a half-filled one behind.
        r = {};
        r.error = QString::fromLocal8Bit(e.what());
    }
    return r;
}

TableXmlResult WriteTableXml(const data::MemTable &table, const QString &sql, const QString &databaseName,
                             int rowLimit, int timeLimitMs, bool saveToFile, const QString &baseFileName)
{
    // The values are matched to the members of TableXmlInput by position, so their order must
    // follow its declaration. The table is passed by address and has to stay alive until the call
    // returns.
    return WriteTableXml(TableXmlInput{&table, sql, databaseName, rowLimit, timeLimitMs, saveToFile, baseFileName});
}

} // namespace zuva::files
