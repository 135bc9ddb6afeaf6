#include "core/service/tablestream.h"

#include "core/service/tablestreamscanner.h"
#include "core/service/wiretext.h"

#include <charconv>
#include <cstring>
#include <optional>

namespace zuva::service {

using data::FieldType;
using data::MemTable;
using data::StorageKind;

namespace {

const QByteArrayView kVersionMark("@@FILE VERSION");

// Days from 1970-01-01 to a civil date (proleptic Gregorian); exact for every year.
constexpr qint64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = int(y - era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int daysInMonth(int y, int m)
{
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Reads 1 to maxDigits digits; advances p.
bool readNumber(const char *&p, const char *end, int maxDigits, int *out)
{
    int v = 0;
    int n = 0;
    while (p < end && n < maxDigits && *p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        ++p;
        ++n;
    }
    *out = v;
    return n > 0;
}

bool readTimeOfDay(const char *&p, const char *end, qint64 *msecs)
{
    int h = 0, mi = 0, s = 0, ms = 0;
    if (!readNumber(p, end, 2, &h) || p >= end || *p++ != ':' || !readNumber(p, end, 2, &mi))
        return false;
    if (p < end && *p == ':') {
        ++p;
        if (!readNumber(p, end, 2, &s))
            return false;
        if (p < end && *p == '.') {
            ++p;
            const char *start = p;
            if (!readNumber(p, end, 3, &ms))
                return false;
            for (qsizetype digits = p - start; digits < 3; ++digits)
                ms *= 10;
        }
    }
    if (h > 23 || mi > 59 || s > 59)
        return false;
    *msecs = ((qint64(h) * 60 + mi) * 60 + s) * 1000 + ms;
    return true;
}

// "dd/mm/yyyy", "dd/mm/yyyy hh:mm:ss" or, for time-only values, "hh:mm:ss", as naive wall-clock
// milliseconds since 1970-01-01 00:00 (time of day alone for Time columns).
bool parseDateTime(QByteArrayView text, FieldType type, qint64 *msecs)
{
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end && *p == ' ')
        ++p;
    while (end > p && end[-1] == ' ')
        --end;
    const char *probe = p;
    int first = 0;
    if (!readNumber(probe, end, 4, &first))
        return false;
    if (probe < end && *probe == ':') {
        // A time with no date part.
        qint64 t = 0;
        if (!readTimeOfDay(p, end, &t) || p != end)
            return false;
        *msecs = type == FieldType::Time ? t : daysFromCivil(1899, 12, 30) * 86400000 + t;
        return true;
    }
    int d = 0, m = 0, y = 0;
    if (!readNumber(p, end, 2, &d) || p >= end || *p++ != '/' || !readNumber(p, end, 2, &m) || p >= end
        || *p++ != '/' || !readNumber(p, end, 4, &y))
        return false;
    if (m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return false;
    qint64 t = 0;
    if (p < end) {
        if (*p != ' ')
            return false;
        while (p < end && *p == ' ')
            ++p;
        if (!readTimeOfDay(p, end, &t) || p != end)
            return false;
    }
    *msecs = type == FieldType::Time ? t : daysFromCivil(y, m, d) * 86400000 + t;
    return true;
}

// A text value: doubled quotes undone, "%" escapes undone (unless plain), Windows-1250 decoded.
QString decodeText(const Span &s, bool escapes = true)
{
    const char *p = s.begin;
    const qsizetype n = s.end - s.begin;
    if (!s.doubledQuotes) {
        bool plain = true;
        for (qsizetype i = 0; i < n; ++i) {
            const auto c = quint8(p[i]);
            if (c >= 0x80 || (c == '%' && escapes)) {
                plain = false;
                break;
            }
        }
        if (plain)
            return QString::fromLatin1(p, n);
    }
    const char16_t *table = wireToUnicodeTable();
    QString out(n, Qt::Uninitialized);
    auto *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char c = p[i];
        if (c == '"' && s.doubledQuotes && i + 1 < n && p[i + 1] == '"') {
            ++i;
        } else if (c == '%' && escapes && i + 1 < n) {
            const char e = p[i + 1];
            if (e == '0' || e == 'n' || e == 'c' || e == '%') {
                ++i;
                dst[k++] = e == '0' ? u'\0' : e == 'n' ? u'\n' : e == 'c' ? u'\r' : u'%';
                continue;
            }
        }
        dst[k++] = table[quint8(c)];
    }
    out.truncate(k);
    return out;
}

// The raw bytes of a value with doubled quotes undone (numbers, dates, binary text).
QByteArrayView rawValue(const Span &s, QByteArray *scratch)
{
    if (!s.doubledQuotes)
        return QByteArrayView(s.begin, s.end - s.begin);
    scratch->clear();
    for (const char *p = s.begin; p < s.end; ++p) {
        scratch->append(*p);
        if (*p == '"' && p + 1 < s.end && p[1] == '"')
            ++p;
    }
    return *scratch;
}

// 6-bit text: each group of 6 bits, least significant first, as the character 32 + value.
std::optional<QByteArray> decodeSixBit(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() * 6 / 8);
    quint32 acc = 0;
    int bits = 0;
    for (const char ch : text) {
        const int v = quint8(ch) - 32;
        if (v < 0 || v > 63)
            return std::nullopt;
        acc |= quint32(v) << bits;
        bits += 6;
        if (bits >= 8) {
            out.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    return out;
}

QByteArray encodeSixBit(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve((bytes.size() * 8 + 5) / 6);
    quint32 acc = 0;
    int bits = 0;
    for (const char b : bytes) {
        acc |= quint32(quint8(b)) << bits;
        bits += 8;
        while (bits >= 6) {
            out.append(char(32 + (acc & 0x3F)));
            acc >>= 6;
            bits -= 6;
        }
    }
    if (bits > 0)
        out.append(char(32 + (acc & 0x3F)));
    return out;
}

struct ColumnDef
{
    MemTable::Field field;
    QString kind = QStringLiteral("Data");
};

QString valueText(const Span &s)
{
    return s.quoted ? decodeText(s, false) : fromWire({s.begin, s.end - s.begin});
}

// One definition: name=Type,size,"label","mask",width[,REQ][,RO][,INV],kind,"default".
bool parseDefinition(const QString &line, const QByteArray &content, ColumnDef *def, QString *error)
{
    std::vector<Span> items;
    LineScanner scanner(content);
    if (scanner.next(&items) != LineScanner::Result::Line || items.empty()) {
        *error = QStringLiteral("Neispravna definicija stupca: %1").arg(line);
        return false;
    }
    const QString head = valueText(items[0]);
    const qsizetype eq = head.lastIndexOf(u'=');
    if (eq <= 0) {
        *error = QStringLiteral("Neispravna definicija stupca: %1").arg(line);
        return false;
    }
    const QString typeName = head.mid(eq + 1).trimmed();
    def->field.name = head.left(eq);
    std::optional<FieldType> type;
    if (typeName.compare(u"TypedBinary", Qt::CaseInsensitive) == 0)
        type = FieldType::String;
    else
        type = data::fieldTypeFromName(typeName);
    if (!type) {
        *error = QStringLiteral("Unknown field type (%1) in CSV file. (%2)").arg(typeName, line);
        return false;
    }
    def->field.type = *type;
    if (items.size() > 1)
        def->field.size = valueText(items[1]).trimmed().toInt();
    if (items.size() > 2)
        def->field.label = valueText(items[2]);
    // items[3] edit mask and items[4] display width have no use in the program.
    if (items.size() >= 6) {
        bool kindSeen = false;
        for (size_t i = 5; i < items.size(); ++i) {
            const QString item = valueText(items[i]);
            if (!kindSeen && item.compare(u"REQ", Qt::CaseInsensitive) == 0)
                def->field.required = true;
            else if (!kindSeen && item.compare(u"RO", Qt::CaseInsensitive) == 0)
                def->field.readOnly = true;
            else if (!kindSeen && item.compare(u"INV", Qt::CaseInsensitive) == 0)
                continue;
            else if (!kindSeen) {
                def->kind = item;
                kindSeen = true;
            }
            // What follows the kind is the default expression, which the program does not use.
        }
    }
    return true;
}

QString markerOf(const std::vector<Span> &items)
{
    if (items.empty())
        return {};
    return valueText(items[0]);
}

// Converts one value into its cell; false when it does not fit the column.
bool storeValue(MemTable &table, int row, int col, StorageKind kind, FieldType type, const Span &s,
                QByteArray *scratch)
{
    if (s.begin == s.end) {
        // Empty and unquoted is null; a quoted empty value is an empty text.
        if (s.quoted && kind == StorageKind::Text)
            table.setText(row, col, QString());
        return true;
    }
    switch (kind) {
    case StorageKind::Text:
        table.setText(row, col, s.quoted ? decodeText(s) : fromWire({s.begin, s.end - s.begin}));
        return true;
    case StorageKind::Integer: {
        const QByteArrayView v = rawValue(s, scratch);
        qint64 n = 0;
        const char *b = v.data();
        const char *e = b + v.size();
        if (b < e && *b == '+')
            ++b;
        const auto [ptr, ec] = std::from_chars(b, e, n);
        if (ec != std::errc() || ptr != e) {
            // Some writers put a decimal point into whole numbers ("12.0").
            double d = 0;
            const auto [ptr2, ec2] = std::from_chars(b, e, d);
            if (ec2 != std::errc() || ptr2 != e || d != double(qint64(d)))
                return false;
            n = qint64(d);
        }
        table.setInteger(row, col, n);
        return true;
    }
    case StorageKind::Real: {
        const QByteArrayView v = rawValue(s, scratch);
        double d = 0;
        const char *b = v.data();
        const char *e = b + v.size();
        if (b < e && *b == '+')
            ++b;
        const auto [ptr, ec] = std::from_chars(b, e, d);
        if (ec != std::errc() || ptr != e)
            return false;
        table.setReal(row, col, d);
        return true;
    }
    case StorageKind::Boolean: {
        const QByteArrayView v = rawValue(s, scratch);
        table.setBoolean(row, col, v.compare("True", Qt::CaseInsensitive) == 0);
        return true;
    }
    case StorageKind::DateTime: {
        qint64 msecs = 0;
        if (!parseDateTime(rawValue(s, scratch), type, &msecs))
            return false;
        table.setWallMsecs(row, col, msecs);
        return true;
    }
    case StorageKind::Binary: {
        auto bytes = decodeSixBit(rawValue(s, scratch));
        if (!bytes)
            return false;
        table.setBytes(row, col, *bytes);
        return true;
    }
    }
    return false;
}

QString lineError(int lineNo, const QString &what)
{
    return QStringLiteral("Tablica, redak %1: %2").arg(lineNo).arg(what);
}

} // namespace

bool readTableStream(QByteArrayView text, MemTable &table, QString *error)
{
    QString dummy;
    QString &err = error ? *error : dummy;
    if (text.indexOf(kVersionMark) < 0) {
        err = QStringLiteral("Nedostaje oznaka @@FILE VERSION.");
        return false;
    }

    LineScanner scanner(text);
    std::vector<Span> items;
    items.reserve(32);
    auto nextLine = [&](bool skipEmpty) -> LineScanner::Result {
        for (;;) {
            const auto r = scanner.next(&items);
            if (r != LineScanner::Result::Line || !skipEmpty || !items.empty())
                return r;
        }
    };
    auto scanError = [&](LineScanner::Result r) {
        if (r == LineScanner::Result::UnbalancedQuotes)
            err = lineError(scanner.lineNumber(), QStringLiteral("navodnici nisu zatvoreni."));
        else if (r == LineScanner::Result::BadQuoting)
            err = lineError(scanner.lineNumber(), QStringLiteral("neispravni navodnici."));
        else
            err = QStringLiteral("Tablica je nepotpuna (redak %1).").arg(scanner.lineNumber());
        return false;
    };

    // Format marker; anything before it is not part of the table.
    for (;;) {
        const auto r = nextLine(true);
        if (r != LineScanner::Result::Line)
            return scanError(r);
        if (markerOf(items).startsWith(u"@@FILE VERSION"))
            break;
    }

    // Optional table name, then the definitions.
    std::vector<ColumnDef> defs;
    bool inDefs = false;
    bool inIndex = false;
    for (;;) {
        const auto r = nextLine(true);
        if (r != LineScanner::Result::Line)
            return scanError(r);
        const QString mark = markerOf(items);
        if (inIndex) {
            if (mark == u"@@INDEXDEF END@@")
                inIndex = false;
            continue;
        }
        if (!inDefs) {
            if (mark == u"@@TABLE NAME@@") {
                // The name line follows unless the definitions start at once.
                const auto r2 = nextLine(true);
                if (r2 != LineScanner::Result::Line)
                    return scanError(r2);
                if (markerOf(items) == u"@@TABLEDEF START@@")
                    inDefs = true;
                continue;
            }
            if (mark == u"@@TABLEDEF START@@") {
                inDefs = true;
                continue;
            }
            err = lineError(scanner.lineNumber(), QStringLiteral("očekivan je početak definicija (@@TABLEDEF START@@)."));
            return false;
        }
        if (mark == u"@@TABLEDEF END@@")
            break;
        if (mark == u"@@INDEXDEF START@@") {
            inIndex = true;
            continue;
        }
        if (items.empty() || !items[0].quoted) {
            err = lineError(scanner.lineNumber(), QStringLiteral("neispravna definicija stupca."));
            return false;
        }
        QByteArray scratch;
        const QByteArray content = rawValue(items[0], &scratch).toByteArray();
        ColumnDef def;
        if (!parseDefinition(fromWire(content), content, &def, &err))
            return false;
        defs.push_back(std::move(def));
    }
    if (defs.empty()) {
        err = QStringLiteral("Tablica nema nijedan stupac.");
        return false;
    }

    QList<MemTable::Field> fields;
    fields.reserve(qsizetype(defs.size()));
    for (const ColumnDef &d : defs)
        fields.append(d.field);
    MemTable loaded(fields);

    // Header: display names; columns that match no definition are skipped.
    const auto rh = nextLine(true);
    if (rh == LineScanner::Result::End) {
        err = QStringLiteral("Tablica nema zaglavlje.");
        return false;
    }
    if (rh != LineScanner::Result::Line)
        return scanError(rh);
    struct Target
    {
        int col;
        StorageKind kind;
        FieldType type;
    };
    std::vector<Target> targets;
    targets.reserve(items.size());
    for (const Span &s : items) {
        const QString name = valueText(s);
        int col = -1;
        for (int c = 0; c < loaded.columnCount() && col < 0; ++c) {
            const MemTable::Field &f = loaded.field(c);
            const QString &label = f.label.isEmpty() ? f.name : f.label;
            if (name.compare(label, Qt::CaseInsensitive) == 0)
                col = c;
        }
        for (int c = 0; c < loaded.columnCount() && col < 0; ++c) {
            if (name.compare(loaded.field(c).name, Qt::CaseInsensitive) == 0)
                col = c;
        }
        for (const Target &t : targets) {
            if (t.col == col)
                col = -1; // a name given twice fills its column once
        }
        targets.push_back(col < 0 ? Target{-1, StorageKind::Text, FieldType::String}
                                  : Target{col, data::storageKind(loaded.field(col).type), loaded.field(col).type});
    }

    // Rows. The first row's length gives an estimate of the row count for one reservation.
    QByteArray scratch;
    bool reserved = false;
    for (;;) {
        const char *lineStart = scanner.position();
        const auto r = nextLine(true);
        if (r == LineScanner::Result::End)
            break;
        if (r != LineScanner::Result::Line)
            return scanError(r);
        if (!reserved) {
            reserved = true;
            const qsizetype lineLength = std::max<qsizetype>(scanner.position() - lineStart, 1);
            const qsizetype estimate = scanner.remaining() / lineLength + 2;
            loaded.reserve(int(std::min<qsizetype>(estimate, 50'000'000)));
        }
        if (items.size() < targets.size()) {
            err = lineError(scanner.lineNumber(),
                            QStringLiteral("%1 vrijednosti, a zaglavlje ima %2 stupaca.").arg(items.size()).arg(targets.size()));
            return false;
        }
        const int row = loaded.appendRow();
        for (size_t i = 0; i < targets.size(); ++i) {
            const Target &t = targets[i];
            if (t.col < 0)
                continue;
            if (!storeValue(loaded, row, t.col, t.kind, t.type, items[i], &scratch)) {
                err = lineError(scanner.lineNumber(),
                                QStringLiteral("vrijednost \"%1\" ne odgovara stupcu %2 (%3).")
                                    .arg(fromWire(QByteArrayView(items[i].begin, std::min<qsizetype>(items[i].end - items[i].begin, 60))),
                                         loaded.field(t.col).name, data::fieldTypeName(t.type)));
                return false;
            }
        }
    }
    loaded.markUnchanged();
    table = std::move(loaded);
    return true;
}

namespace {

void appendQuoted(QByteArray &out, QByteArrayView bytes)
{
    out.append('"');
    for (const char c : bytes) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

// A text value with "%" escapes, in Windows-1250, quoted.
void appendTextValue(QByteArray &out, const QString &text)
{
    const QByteArray wire = toWire(text);
    out.append('"');
    for (const char c : wire) {
        switch (c) {
        case '\0': out.append("%0", 2); break;
        case '\n': out.append("%n", 2); break;
        case '\r': out.append("%c", 2); break;
        case '%': out.append("%%", 2); break;
        case '"': out.append("\"\"", 2); break;
        default: out.append(c); break;
        }
    }
    out.append('"');
}

void append2(QByteArray &out, int v)
{
    out.append(char('0' + v / 10 % 10));
    out.append(char('0' + v % 10));
}

void appendDateTime(QByteArray &out, qint64 msecs, FieldType type)
{
    qint64 days = msecs / 86400000;
    qint64 rest = msecs % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    const int secs = int(rest / 1000);
    out.append('"');
    if (type != FieldType::Time) {
        const QDate d = QDate(1970, 1, 1).addDays(days);
        append2(out, d.day());
        out.append('/');
        append2(out, d.month());
        out.append('/');
        out.append(QByteArray::number(d.year()).rightJustified(4, '0'));
    }
    if (type != FieldType::Date) {
        if (type != FieldType::Time)
            out.append(' ');
        append2(out, secs / 3600);
        out.append(':');
        append2(out, secs / 60 % 60);
        out.append(':');
        append2(out, secs % 60);
    }
    out.append('"');
}

} // namespace

QByteArray writeTableStream(const MemTable &table, const QString &tableName)
{
    QByteArray out;
    out.reserve(256 + qsizetype(table.rowCount()) * table.columnCount() * 12);
    out.append("\"@@FILE VERSION@@\",\"251\"\r\n");
    if (!tableName.isEmpty()) {
        out.append("\"@@TABLE NAME@@\"\r\n");
        appendQuoted(out, toWire(tableName));
        out.append("\r\n");
    }
    out.append("\"@@TABLEDEF START@@\"\r\n");
    for (const MemTable::Field &f : table.fields()) {
        // The definition is itself a list of values, written as one quoted value.
        QByteArray def = toWire(f.name);
        def.append('=');
        def.append(data::fieldTypeName(f.type).toLatin1());
        def.append(',');
        def.append(QByteArray::number(f.size));
        def.append(',');
        appendQuoted(def, toWire(f.label.isEmpty() ? f.name : f.label));
        def.append(",\"\",");
        def.append(QByteArray::number(f.size > 0 && f.size < 80 ? f.size : 20));
        if (f.required)
            def.append(",REQ");
        if (f.readOnly)
            def.append(",RO");
        def.append(",Data,\"\"");
        appendQuoted(out, def);
        out.append("\r\n");
    }
    out.append("\"@@TABLEDEF END@@\"\r\n");
    for (const MemTable::Field &f : table.fields()) {
        appendQuoted(out, toWire(f.label.isEmpty() ? f.name : f.label));
        out.append(',');
    }
    out.append("\r\n");

    char num[64];
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.columnCount(); ++col) {
            if (table.isNull(row, col)) {
                out.append(',');
                continue;
            }
            const FieldType type = table.field(col).type;
            switch (data::storageKind(type)) {
            case StorageKind::Text:
                appendTextValue(out, table.text(row, col));
                break;
            case StorageKind::Integer: {
                const auto r = std::to_chars(num, num + sizeof num, table.integer(row, col));
                out.append('"');
                out.append(num, r.ptr - num);
                out.append('"');
                break;
            }
            case StorageKind::Real: {
                const auto r = std::to_chars(num, num + sizeof num, table.real(row, col));
                out.append('"');
                out.append(num, r.ptr - num);
                out.append('"');
                break;
            }
            case StorageKind::Boolean:
                out.append(table.boolean(row, col) ? "\"True\"" : "\"False\"");
                break;
            case StorageKind::DateTime:
                appendDateTime(out, table.wallMsecs(row, col), type);
                break;
            case StorageKind::Binary:
                appendQuoted(out, encodeSixBit(table.bytes(row, col)));
                break;
            }
            out.append(',');
        }
        out.append("\r\n");
    }
    return out;
}

} // namespace zuva::service
