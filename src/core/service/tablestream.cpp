#include "core/service/tablestream.h"

#include "core/service/tablestreamscanner.h"
#include "core/service/wiretext.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>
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

// Up to 18 digits with an optional minus: cannot overflow, and needs no library call.
std::from_chars_result parseWhole(const char *p, const char *end, qint64 *out)
{
    const bool negative = *p == '-';
    if (negative)
        ++p;
    if (p >= end)
        return {p, std::errc::invalid_argument};
    qint64 v = 0;
    for (; p < end; ++p) {
        const unsigned d = unsigned(*p) - '0';
        if (d > 9)
            return {p, std::errc::invalid_argument};
        v = v * 10 + qint64(d);
    }
    *out = negative ? -v : v;
    return {p, std::errc()};
}

// The common short decimals ("-12", "12.5", "0.125") exactly and quickly: an integer mantissa
// below 2^53 divided by an exact power of ten is correctly rounded. Anything else (exponents, long
// mantissas) is left to from_chars.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool fastDecimal(const char *p, const char *end, double *out)
{
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    if (p >= end || end - p > 17)
        return false;
    quint64 mantissa = 0;
    int digits = 0;
    int fraction = -1;
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + quint64(c - '0');
            ++digits;
            if (fraction >= 0)
                ++fraction;
        } else if (c == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || mantissa >= (quint64(1) << 53))
        return false;
    double v = double(mantissa);
    if (fraction > 0)
        v /= kPow10[fraction];
    *out = negative ? -v : v;
    return true;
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

inline unsigned digitAt(const char *c, int i)
{
    return unsigned(static_cast<unsigned char>(c[i])) - '0';
}

// "dd/mm/yyyy" at c: milliseconds of that midnight.
inline bool fixedDate(const char *c, qint64 *msecs)
{
    const unsigned d1 = digitAt(c, 0), d2 = digitAt(c, 1), m1 = digitAt(c, 3), m2 = digitAt(c, 4);
    const unsigned y1 = digitAt(c, 6), y2 = digitAt(c, 7), y3 = digitAt(c, 8), y4 = digitAt(c, 9);
    if ((d1 > 9) | (d2 > 9) | (m1 > 9) | (m2 > 9) | (y1 > 9) | (y2 > 9) | (y3 > 9) | (y4 > 9) || c[2] != '/' || c[5] != '/')
        return false;
    const int d = int(d1 * 10 + d2);
    const int m = int(m1 * 10 + m2);
    const int y = int(y1 * 1000 + y2 * 100 + y3 * 10 + y4);
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return false;
    *msecs = daysFromCivil(y, m, d) * 86400000;
    return true;
}

// "hh:mm:ss" at c: milliseconds since midnight.
inline bool fixedTime(const char *c, qint64 *msecs)
{
    const unsigned h1 = digitAt(c, 0), h2 = digitAt(c, 1), n1 = digitAt(c, 3), n2 = digitAt(c, 4);
    const unsigned s1 = digitAt(c, 6), s2 = digitAt(c, 7);
    if ((h1 > 9) | (h2 > 9) | (n1 > 9) | (n2 > 9) | (s1 > 9) | (s2 > 9) || c[2] != ':' || c[5] != ':')
        return false;
    const unsigned h = h1 * 10 + h2, mi = n1 * 10 + n2, sec = s1 * 10 + s2;
    if (h > 23 || mi > 59 || sec > 59)
        return false;
    *msecs = qint64((h * 60 + mi) * 60 + sec) * 1000;
    return true;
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
    // The form every row of a date-time column has.
    if (text.size() == 19 && type != FieldType::Time) {
        qint64 day = 0;
        qint64 time = 0;
        if (fixedDate(text.data(), &day) && fixedTime(text.data() + 11, &time) && text[10] == ' ') {
            *msecs = day + time;
            return true;
        }
    }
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
    // There is no year 0 in the calendar the program's dates use (nor in QDate).
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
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
    const char16_t *table = app::windows1250Table();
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
inline QByteArrayView rawValue(const Span &s, QByteArray *scratch)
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

// A one-character text as a string over static data: no allocation, and copies of it share
// nothing that needs counting.
QString asciiCharacter(unsigned char c)
{
    static constexpr auto kAscii = [] {
        std::array<char16_t, 128> a{};
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = char16_t(i);
        return a;
    }();
    return QString::fromRawData(reinterpret_cast<const QChar *>(&kAscii[c]), 1);
}

// Short texts that repeat (flags such as 'D'/'N', units, names) share one string per column instead
// of one allocation per cell: a table of flags then costs little more than its text.
class TextCache final
{
    static bool sameBytes(const char *a, const char *b, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }

public:
    const QString *find(const Span &s)
    {
        const qsizetype n = s.end - s.begin;
        if (n > kMaxLength)
            return nullptr;
        for (int k = 0; k < m_count; ++k) {
            const int i = (m_last + k) % m_count; // the last hit first: runs of one value are common
            const Entry &e = m_entries[size_t(i)];
            if (e.raw.size() == n && e.quoted == s.quoted && sameBytes(e.raw.constData(), s.begin, n)) {
                m_last = i;
                return &e.value;
            }
        }
        return nullptr;
    }
    void add(const Span &s, const QString &value)
    {
        if (m_count < kEntries && s.end - s.begin <= kMaxLength)
            m_entries[size_t(m_count++)] = Entry{QByteArray(s.begin, s.end - s.begin), s.quoted, value};
    }

private:
    static constexpr int kEntries = 8;
    static constexpr qsizetype kMaxLength = 24;
    struct Entry
    {
        QByteArray raw;
        bool quoted = false;
        QString value;
    };
    std::array<Entry, kEntries> m_entries;
    int m_count = 0;
    int m_last = 0;
};

// Where the values of one header column go, with what the column remembers between rows.
struct ColumnLoader
{
    int col = -1; // -1: skipped
    StorageKind kind = StorageKind::Text;
    FieldType type = FieldType::String;
    TextCache cache;
    // Rows of a series share their date: the last one is kept with its midnight.
    char lastDate[10] = {};
    qint64 lastDay = 0;
    bool haveDate = false;

    // Converts one value into its cell; false when it does not fit the column.
    bool store(MemTable &table, int row, const Span &s, QByteArray *scratch);
    // The common case read in the same pass as it is found: p is just past a value's opening
    // quote. Returns the position after the closing quote, or nullptr to leave the value to the
    // general path (anything unusual, errors included).
    const char *readQuickly(MemTable &table, int row, const char *p, const char *end);
};

inline const char *ColumnLoader::readQuickly(MemTable &table, int row, const char *p, const char *end)
{
    switch (kind) {
    case StorageKind::Integer: {
        const char *q = p;
        const bool negative = q < end && *q == '-';
        if (negative)
            ++q;
        const char *digits = q;
        qint64 v = 0;
        while (q < end && unsigned(*q) - '0' <= 9u && q - digits < 18) {
            v = v * 10 + (*q - '0');
            ++q;
        }
        if (q == digits || q >= end || *q != '"' || (q + 1 < end && q[1] == '"'))
            return nullptr;
        table.setInteger(row, col, negative ? -v : v);
        return q + 1;
    }
    case StorageKind::Real: {
        // As fastDecimal, in the same pass that finds the closing quote.
        const char *q = p;
        const bool negative = q < end && *q == '-';
        if (negative)
            ++q;
        quint64 mantissa = 0;
        int digits = 0;
        int fraction = -1;
        for (; q < end; ++q) {
            const unsigned d = unsigned(*q) - '0';
            if (d <= 9u) {
                mantissa = mantissa * 10 + d;
                ++digits;
                fraction += fraction >= 0;
            } else if (*q == '.' && fraction < 0) {
                fraction = 0;
            } else {
                break;
            }
        }
        if (q >= end || *q != '"' || (q + 1 < end && q[1] == '"') || digits == 0 || digits > 17
            || mantissa >= (quint64(1) << 53) || fraction > 22)
            return nullptr;
        double v = double(mantissa);
        if (fraction > 0)
            v /= kPow10[fraction];
        table.setReal(row, col, negative ? -v : v);
        return q + 1;
    }
    case StorageKind::DateTime: {
        if (type == FieldType::Time || end - p < 20 || p[19] != '"' || p[10] != ' ')
            return nullptr;
        if (!haveDate || std::memcmp(lastDate, p, 10) != 0) {
            haveDate = fixedDate(p, &lastDay);
            if (!haveDate)
                return nullptr;
            std::memcpy(lastDate, p, 10);
        }
        qint64 time = 0;
        if (!fixedTime(p + 11, &time))
            return nullptr;
        table.setWallMsecs(row, col, lastDay + time);
        return p + 20;
    }
    case StorageKind::Text: {
        // One plain character, the flags ('D', 'N') of most tables.
        if (end - p < 2)
            return nullptr; // the stream ends inside the value
        const auto c = static_cast<unsigned char>(*p);
        if (p[1] != '"' || c == '"' || c == '%' || c >= 0x80 || (end - p > 2 && p[2] == '"'))
            return nullptr;
        table.setText(row, col, asciiCharacter(c));
        return p + 2;
    }
    default:
        return nullptr;
    }
}

inline bool ColumnLoader::store(MemTable &table, int row, const Span &s, QByteArray *scratch)
{
    if (s.begin == s.end) {
        // Empty and unquoted is null; a quoted empty value is an empty text.
        if (s.quoted && kind == StorageKind::Text)
            table.setText(row, col, QString());
        return true;
    }
    switch (kind) {
    case StorageKind::Text: {
        if (const QString *shared = cache.find(s)) {
            table.setText(row, col, *shared);
            return true;
        }
        const QString text = s.quoted ? decodeText(s) : fromWire({s.begin, s.end - s.begin});
        cache.add(s, text);
        table.setText(row, col, text);
        return true;
    }
    case StorageKind::Integer: {
        const QByteArrayView v = rawValue(s, scratch);
        qint64 n = 0;
        const char *b = v.data();
        const char *e = b + v.size();
        if (b < e && *b == '+')
            ++b;
        const auto [ptr, ec] = b < e && e - b <= 18 ? parseWhole(b, e, &n) : std::from_chars(b, e, n);
        if (ec != std::errc() || ptr != e) {
            // Some writers put a decimal point into whole numbers ("12.0").
            double d = 0;
            const auto [ptr2, ec2] = std::from_chars(b, e, d);
            // 2^63 is exact as a double; anything outside [-2^63, 2^63) cannot become a qint64.
            constexpr double limit = 9223372036854775808.0;
            if (ec2 != std::errc() || ptr2 != e || !(d >= -limit && d < limit) || d != double(qint64(d)))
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
        if (!fastDecimal(b, e, &d)) {
            const auto [ptr, ec] = std::from_chars(b, e, d);
            if (ec != std::errc() || ptr != e)
                return false;
        }
        table.setReal(row, col, d);
        return true;
    }
    case StorageKind::Boolean: {
        const QByteArrayView v = rawValue(s, scratch);
        table.setBoolean(row, col, v.compare("True", Qt::CaseInsensitive) == 0);
        return true;
    }
    case StorageKind::DateTime: {
        const QByteArrayView v = rawValue(s, scratch);
        qint64 msecs = 0;
        if (v.size() == 19 && type != FieldType::Time && v[10] == ' ') {
            qint64 time = 0;
            if (!haveDate || std::memcmp(lastDate, v.data(), 10) != 0) {
                haveDate = fixedDate(v.data(), &lastDay);
                if (haveDate)
                    std::memcpy(lastDate, v.data(), 10);
            }
            if (haveDate && fixedTime(v.data() + 11, &time)) {
                table.setWallMsecs(row, col, lastDay + time);
                return true;
            }
        }
        if (!parseDateTime(v, type, &msecs))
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

// A row holds one value per column, each followed by ",", and ends with a line end: the rows
// that the text can hold, counting only lines that are not empty. The rows are made at once, so
// the count is bounded by the data, not by the line ends (a stream of empty lines holds none).
qsizetype rowsTheDataCanHold(const char *p, const char *end, size_t columns)
{
    const qsizetype byBytes = (end - p) / qsizetype(columns + 1) + 1;
    qsizetype lines = 1;
    const char *lineStart = p;
    while (p < end && lines < byBytes) {
        p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!p)
            break;
        if (p - lineStart > 1 || (p - lineStart == 1 && *lineStart != '\r'))
            ++lines;
        lineStart = ++p;
    }
    return std::min(lines, byBytes);
}

} // namespace

// What the reader keeps between pieces of the stream.
struct TableStreamReader::State
{
    enum class Phase { Head, Rows, Finished };
    Phase phase = Phase::Head;
    QString error;
    int line = 0; // lines read up to the last piece's end
    MemTable table;
    std::vector<ColumnLoader> targets;
    int rows = 0; // rows filled; the table may hold spare ones after them
    QByteArray scratch;

    Status fail(QString message)
    {
        error = std::move(message);
        phase = Phase::Finished;
        table = MemTable();
        return Status::Failed;
    }
    Status scanError(LineScanner::Result r, int lineNo)
    {
        if (r == LineScanner::Result::UnbalancedQuotes)
            return fail(lineError(lineNo, QStringLiteral("navodnici nisu zatvoreni.")));
        if (r == LineScanner::Result::BadQuoting)
            return fail(lineError(lineNo, QStringLiteral("neispravni navodnici.")));
        return fail(QStringLiteral("Tablica je nepotpuna (redak %1).").arg(lineNo));
    }
    Status readHead(LineScanner &scanner, bool last);
    Status readRows(LineScanner &scanner, bool last, qsizetype moreBytes);
};

// The marker, the definitions and the header. Read again from the start until the piece holds
// all of it (it is short).
TableStreamReader::Status TableStreamReader::State::readHead(LineScanner &scanner, bool last)
{
    std::vector<Span> items;
    items.reserve(32);
    // A line that runs to the end of a piece that is not the last may go on in the next one.
    auto cut = [&] { return !last && scanner.atEnd(); };
    auto nextLine = [&](bool skipEmpty) -> LineScanner::Result {
        for (;;) {
            const auto r = scanner.next(&items);
            if (r != LineScanner::Result::Line || !skipEmpty || !items.empty())
                return r;
        }
    };

    // Format marker; anything before it is not part of the table.
    for (;;) {
        const auto r = nextLine(true);
        if (cut())
            return Status::NeedMore;
        if (r != LineScanner::Result::Line)
            return scanError(r, scanner.lineNumber());
        if (markerOf(items).startsWith(u"@@FILE VERSION"))
            break;
    }

    // Optional table name, then the definitions.
    std::vector<ColumnDef> defs;
    bool inDefs = false;
    bool inIndex = false;
    for (;;) {
        const auto r = nextLine(true);
        if (cut())
            return Status::NeedMore;
        if (r != LineScanner::Result::Line)
            return scanError(r, scanner.lineNumber());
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
                if (cut())
                    return Status::NeedMore;
                if (r2 != LineScanner::Result::Line)
                    return scanError(r2, scanner.lineNumber());
                if (markerOf(items) == u"@@TABLEDEF START@@")
                    inDefs = true;
                continue;
            }
            if (mark == u"@@TABLEDEF START@@") {
                inDefs = true;
                continue;
            }
            return fail(lineError(scanner.lineNumber(), QStringLiteral("očekivan je početak definicija (@@TABLEDEF START@@).")));
        }
        if (mark == u"@@TABLEDEF END@@")
            break;
        if (mark == u"@@INDEXDEF START@@") {
            inIndex = true;
            continue;
        }
        if (items.empty() || !items[0].quoted)
            return fail(lineError(scanner.lineNumber(), QStringLiteral("neispravna definicija stupca.")));
        QByteArray raw;
        const QByteArray content = rawValue(items[0], &raw).toByteArray();
        ColumnDef def;
        QString err;
        if (!parseDefinition(fromWire(content), content, &def, &err))
            return fail(err);
        defs.push_back(std::move(def));
    }
    if (defs.empty())
        return fail(QStringLiteral("Tablica nema nijedan stupac."));

    // Header: display names; columns that match no definition are skipped.
    const auto rh = nextLine(true);
    if (cut())
        return Status::NeedMore;
    if (rh == LineScanner::Result::End)
        return fail(QStringLiteral("Tablica nema zaglavlje."));
    if (rh != LineScanner::Result::Line)
        return scanError(rh, scanner.lineNumber());

    QList<MemTable::Field> fields;
    fields.reserve(qsizetype(defs.size()));
    for (const ColumnDef &d : defs)
        fields.append(d.field);
    MemTable loaded(fields);
    std::vector<ColumnLoader> loaders(items.size());
    size_t headerIndex = 0;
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
        for (size_t k = 0; k < headerIndex; ++k) {
            if (loaders[k].col == col)
                col = -1; // a name given twice fills its column once
        }
        ColumnLoader &target = loaders[headerIndex++];
        if (col >= 0) {
            target.col = col;
            target.type = loaded.field(col).type;
            target.kind = data::storageKind(target.type);
        }
    }
    table = std::move(loaded);
    targets = std::move(loaders);
    phase = Phase::Rows;
    return Status::Done;
}

// Rows, value by value straight into their columns. Rows are made ahead in one step per piece, as
// many as its lines (and moreBytes more of the same kind) can hold.
TableStreamReader::Status TableStreamReader::State::readRows(LineScanner &scanner, bool last, qsizetype moreBytes)
{
    auto stepError = [&](LineScanner::Step st) {
        return scanError(st == LineScanner::Step::UnbalancedQuotes ? LineScanner::Result::UnbalancedQuotes
                                                                   : LineScanner::Result::BadQuoting,
                         scanner.lineNumber());
    };
    const char *const end = scanner.end();
    const size_t columns = targets.size();
    {
        const qsizetype here = rowsTheDataCanHold(scanner.position(), end, std::max<size_t>(columns, 1));
        const qsizetype spare = table.rowCount() - rows;
        if (here > spare) {
            qsizetype add = here - spare;
            // Not from the first piece: the stream's ratio at its start is no guide to the rest.
            if (moreBytes > 0 && rows > 0 && scanner.remaining() > 0) {
                // What is still to come, estimated from this piece with a margin (a second growth
                // would copy every column), but never more than a bounded multiple of the rows
                // really read.
                const double share = 1.06 * double(moreBytes) / double(scanner.remaining());
                add += qsizetype(std::min(double(here) * share, double(rows + here) * 64));
            }
            const qsizetype room = qsizetype(std::numeric_limits<int>::max() - 1) - table.rowCount();
            table.appendRows(int(std::min(add, room)));
        }
    }
    for (;;) {
        if (scanner.atEnd())
            break;
        const char *lineStart = scanner.position();
        const int lineBefore = scanner.lineNumber();
        if (*lineStart == '\r' || *lineStart == '\n') {
            // A CR that ends the piece may be the first half of a CR LF: the next piece decides.
            if (*lineStart == '\r' && lineStart + 1 == end && !last)
                break;
            Span ignored;
            scanner.nextValue(&ignored); // an empty line
            continue;
        }
        scanner.beginLine();
        const int row = rows < table.rowCount() ? rows++ : (rows++, table.appendRow());
        // A row that runs to the end of a piece that is not the last is read again, whole, with
        // the next piece: whatever it wrote is overwritten then.
        auto cut = [&] {
            if (last || !scanner.atEnd())
                return false;
            --rows;
            scanner.setPosition(lineStart);
            scanner.setLineNumber(lineBefore);
            return true;
        };
        size_t i = 0;
        for (;;) {
            const char *p = scanner.position();
            if (i < columns && p < end && *p == '"' && targets[i].col >= 0) {
                if (const char *after = targets[i].readQuickly(table, row, p + 1, end)) {
                    if (after == end || *after == '\r' || *after == '\n') {
                        scanner.setPosition(after);
                        ++i;
                        continue;
                    }
                    if (*after == ',') {
                        scanner.setPosition(after + 1);
                        ++i;
                        continue;
                    }
                    // Something after the closing quote: the general path reports it.
                }
            }
            Span s;
            const LineScanner::Step st = scanner.nextValue(&s);
            if (st == LineScanner::Step::LineEnd)
                break;
            if (st != LineScanner::Step::Value)
                return cut() ? Status::NeedMore : stepError(st);
            if (i < columns) {
                ColumnLoader &t = targets[i];
                if (t.col >= 0 && !t.store(table, row, s, &scratch)) {
                    if (cut())
                        return Status::NeedMore;
                    return fail(lineError(scanner.lineNumber(),
                                          QStringLiteral("vrijednost \"%1\" ne odgovara stupcu %2 (%3).")
                                              .arg(fromWire(QByteArrayView(s.begin, std::min<qsizetype>(s.end - s.begin, 60))),
                                                   table.field(t.col).name, data::fieldTypeName(t.type))));
                }
            }
            ++i;
        }
        if (cut())
            return Status::NeedMore;
        if (i < columns)
            return fail(lineError(scanner.lineNumber(),
                                  QStringLiteral("%1 vrijednosti, a zaglavlje ima %2 stupaca.").arg(i).arg(columns)));
    }
    if (!last)
        return Status::NeedMore;
    // Line ends inside values leave a few spare rows.
    table.truncateRows(rows);
    table.markUnchanged();
    phase = Phase::Finished;
    return Status::Done;
}

TableStreamReader::TableStreamReader()
    : d(std::make_unique<State>())
{
}

TableStreamReader::~TableStreamReader() = default;

TableStreamReader::Status TableStreamReader::read(QByteArrayView text, bool last, qsizetype *consumed, qsizetype moreBytes)
{
    *consumed = 0;
    if (d->phase == State::Phase::Finished)
        return d->error.isEmpty() ? Status::Done : Status::Failed;
    try {
        if (d->phase == State::Phase::Head && text.indexOf(kVersionMark) < 0) {
            if (!last)
                return Status::NeedMore;
            return d->fail(QStringLiteral("Nedostaje oznaka @@FILE VERSION."));
        }
        LineScanner scanner(text);
        scanner.setLineNumber(d->line);
        if (d->phase == State::Phase::Head) {
            const Status s = d->readHead(scanner, last);
            if (s != Status::Done)
                return s; // NeedMore: the head is read again from the start of the next piece
        }
        const Status s = d->readRows(scanner, last, moreBytes);
        if (s == Status::NeedMore) {
            *consumed = scanner.position() - text.data();
            d->line = scanner.lineNumber();
        }
        return s;
    } catch (const std::bad_alloc &) {
        // More rows than this machine can hold: the program goes on.
        return d->fail(QStringLiteral("Nema dovoljno memorije za tablicu odgovora (%1 bajtova).").arg(text.size()));
    }
}

const QString &TableStreamReader::error() const
{
    return d->error;
}

MemTable TableStreamReader::takeTable()
{
    return std::move(d->table);
}

bool readTableStream(QByteArrayView text, MemTable &table, QString *error)
{
    TableStreamReader reader;
    qsizetype consumed = 0;
    if (reader.read(text, true, &consumed) != TableStreamReader::Status::Done) {
        if (error)
            *error = reader.error();
        return false;
    }
    table = reader.takeTable();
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

QByteArray writeTableStreamHead(const QList<MemTable::Field> &fields, const QString &tableName)
{
    QByteArray out;
    out.append("\"@@FILE VERSION@@\",\"251\"\r\n");
    if (!tableName.isEmpty()) {
        out.append("\"@@TABLE NAME@@\"\r\n");
        appendQuoted(out, toWire(tableName));
        out.append("\r\n");
    }
    out.append("\"@@TABLEDEF START@@\"\r\n");
    for (const MemTable::Field &f : fields) {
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
    for (const MemTable::Field &f : fields) {
        appendQuoted(out, toWire(f.label.isEmpty() ? f.name : f.label));
        out.append(',');
    }
    out.append("\r\n");
    return out;
}

void appendTableStreamRows(QByteArray &out, const MemTable &table)
{
    // Grown geometrically: a caller that appends batch after batch must not copy the text each time.
    const qsizetype need = out.size() + qsizetype(table.rowCount()) * table.columnCount() * 12;
    if (need > out.capacity())
        out.reserve(qMax(need, out.capacity() * 2));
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
}

QByteArray writeTableStream(const MemTable &table, const QString &tableName)
{
    QByteArray out = writeTableStreamHead(table.fields(), tableName);
    appendTableStreamRows(out, table);
    return out;
}

} // namespace zuva::service
