/*
 * Decodes a station's hexadecimal day record into a DecodedDayRecord and prints that struct as
 * readable text. DecodeDayRecord takes type and channel from the header, which settle the layout,
 * then one Digits cursor walks the fields strictly in order while Parse gathers error markers in
 * the record itself. Decoding stops early when the channel, code, time, current value or date is
 * refused, but runs on through bad hourly values and voltages. ShowDayRecord prints either the
 * markers or the data. Binary records join the same path once binaryRecordText has spelled them
 * out as digits.
 */
#include "core/monitoring/dayrecord.h"

#include "core/app/summertime.h"
#include "core/app/textformats.h"
#include "core/app/timebase.h"
#include "core/station/paramfields.h"

#include <optional>

namespace zuva::monitoring {

namespace {

constexpr qsizetype kMaxError = 80;

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Walks the digit pairs of a record. Every field takes its digits whether or not they are valid.
class Digits
{
public:
    Digits(QStringView text, qsizetype start)
        : m_text(text)
        , m_pos(start)
    {
    }

    // Tells an absent field from a malformed one, which byte() cannot: it returns nothing in both
    // cases.
    bool has(int digits) const { return m_pos + digits <= m_text.size(); }
    std::optional<int> byte()
    {
        const int v = hexByteAt(m_text, m_pos);
        // The cursor moves on even after a bad pair, so one damaged byte does not shift the fields
        // behind it.
        m_pos += 2;
        return v < 0 ? std::nullopt : std::optional<int>(v);
    }
    // Low byte first.
    std::optional<int> word()
    {
        // Both bytes are taken before either is tested; returning after a bad low byte would leave
        // the cursor in the middle of the field.
        const auto lo = byte();
        const auto hi = byte();
        if (!lo || !hi)
            return std::nullopt;
        return *lo | (*hi << 8);
    }
    // Empty only for malformed digits; a well-formed "no value" comes back as NoValue and is not
    // an error. Example: "FDFF" is 0xFFFD, plus 2 is 0xFFFF, which reads as -1.
    std::optional<int> measured()
    {
        const auto w = word();
        return w ? std::optional<int>(measuredValue(*w)) : std::nullopt;
    }

private:
    QStringView m_text;
    qsizetype m_pos;
};

// Writes straight into the record's error text, so failed() stays true after the first marker. It
// does not stop the decoding; the caller decides where to return.
class Parse
{
public:
    explicit Parse(DecodedDayRecord &r)
        : m_r(r)
    {
    }
    void fail(QStringView marker)
    {
        m_r.error += marker;
        // The cut may fall inside a marker. The beginning is kept, so the first error found stays
        // readable.
        if (m_r.error.size() > kMaxError)
            m_r.error.truncate(kMaxError);
    }
    bool failed() const { return !m_r.error.isEmpty(); }

private:
    DecodedDayRecord &m_r;
};

QString timeStampText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString hex2(int v)
{
    return QString::number(v & 0xFF, 16).toUpper().rightJustified(2, u'0');
}

// Slot (1..24) of the k-th (1..12) hourly value of a two-channel record made at hour h (1..24).
int twoChannelSlot(int k, int h)
{
    // The twelve values are stored by clock position, so the slots after the record's hour belong
    // to the other half of the day. At h = 5, k 1..5 fill slots 1..5 and k 6..12 fill 18..24; at h
    // = 15, k 1..3 fill 13..15 and k 4..12 fill 4..12.
    if (h <= 12)
        return h >= k ? k : k + 12;
    return h - 12 >= k ? k + 12 : k;
}

QString valueText(int v)
{
    return v == NoValue ? QStringLiteral("??") : QString::number(v);
}

void appendHourly(QString &out, const std::array<int, 24> &hours)
{
    for (int v : hours) {
        out += valueText(v);
        out += u' ';
    }
    out += QStringLiteral("\r\n");
}

} // namespace

int hexByteAt(QStringView text, qsizetype at)
{
    if (at < 0 || at + 2 > text.size())
        return -1;
    const int hi = hexValue(text[at]);
    const int lo = hexValue(text[at + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

DecodedDayRecord DecodeDayRecord(QStringView text, const DecodeContext &ctx)
{
    DecodedDayRecord r;
    // The arrays start out as zeros, and zero is a valid reading, so every slot is marked empty
    // before anything is read.
    r.hourly1.fill(NoValue);
    r.hourly2.fill(NoValue);
    Parse p(r);
    // Gives a null character past the end, so a text too short for the first header form falls
    // back to type 1.
    const auto at = [&text](qsizetype i) { return i < text.size() ? text[i] : QChar(); };

    qsizetype start;
    if (text.startsWith(u"DPD9")) {
        r.type = 9;
        r.channel = at(4);
        start = 5;
    } else {
        const QChar t = at(5);
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
        // meaningless type; hence the ASCII limit.
        r.type = t.isDigit() && t.unicode() < 128 ? t.unicode() - u'0' : 1;
        r.channel = at(6);
        start = 8;
    }
    if (r.type == 5 && r.channel == u'0') {
        p.fail(u"[KRIVI KANAL] ");
        return r;
    }
    Digits d(text, start);

    if (const auto code = d.word())
        r.stationCode = *code;
    else
        p.fail(u"[KRIVA ŠIFRA] ");

    // The bytes are plain binary numbers, not decimal digits: "1E0F0E" is second 30, minute 15,
    // hour 14.
    const auto sec = d.byte();
    const auto min = d.byte();
    const auto hour = d.byte();
    QTime time;
    if (sec && min && hour)
        time = QTime(*hour, *min, *sec);
    if (!time.isValid()) {
        time = ctx.now.time();
        p.fail(u"[KRIVO VRIJEME] ");
    }
    // Midnight counts as hour 24, the range twoChannelSlot expects: a two-channel record made at
    // 00:10 fills slots 13..24.
    const int h = time.hour() == 0 ? 24 : time.hour();
    r.time = QDateTime(ctx.now.date(), time, Qt::UTC);
    // On return here the date is the context's and all values are still NoValue.
    if (p.failed())
        return r;

    const bool two = r.isTwoChannel();
    const bool secondChannel = !two && r.type >= 5 && r.channel == u'2';
    const auto readDate = [&]() -> bool {
        const auto day = d.byte();
        const auto month = d.byte();
        const auto year = d.byte();
        QDate date;
        // Binary as well: "1F0C18" is 31 December 2024. An impossible date is invalid in QDate and
        // ends in the marker below.
        if (day && month && year)
            date = QDate(2000 + *year, *month, *day);
        if (!date.isValid()) {
            p.fail(u"[KRIVI DATUM] ");
            r.time = QDateTime(ctx.now.date(), time, Qt::UTC);
            return false;
        }
        r.time = QDateTime(date, time, Qt::UTC);
        return true;
    };
    const auto readValue = [&](int &target, QStringView marker) {
        if (const auto v = d.measured()) {
            target = *v;
        } else {
            target = NoValue;
            p.fail(marker);
        }
    };

    bool dateOk;
    // The two layouts hold the date and the current values in opposite order. The cursor only
    // moves forward, so these calls must follow the layout.
    if (two) {
        dateOk = readDate();
        readValue(r.value1, u"[KRIVI PODATAK #1] ");
        readValue(r.value2, u"[KRIVI PODATAK #2] ");
    } else {
        if (secondChannel)
            readValue(r.value2, u"[KRIVI PODATAK #2] ");
        else
            readValue(r.value1, u"[KRIVI PODATAK #1] ");
        dateOk = readDate();
    }
    if (dateOk) {
        // Allows the station's clock to run five minutes ahead. With the user's clock at 14:00 the
        // latest accepted time is 14:05, or 13:05 in summer, when the station is an hour behind.
        // There is no lower limit.
        const QDateTime limit = ctx.summerTime ? ctx.now.addSecs(-55 * 60) : ctx.now.addSecs(5 * 60);
        if (r.time > limit)
            p.fail(QString(QStringLiteral("[KRIVI TERMIN ") + timeStampText(r.time) + u']'));
    }
    if (p.failed())
        return r;

    // A malformed value leaves its slot at NoValue and reading goes on, so several slots can be
    // reported together.
    const auto readSlot = [&](std::array<int, 24> &hours, int slot) {
        if (const auto v = d.measured())
            hours[size_t(slot - 1)] = *v;
        else
            p.fail(QString(QStringLiteral("[KRIVI PODATAK (") + QString::number(slot) + QStringLiteral("] ")));
    };
    if (two) {
        for (int k = 1; k <= 12; ++k)
            readSlot(r.hourly1, twoChannelSlot(k, h));
        for (int k = 1; k <= 12; ++k)
            readSlot(r.hourly2, twoChannelSlot(k, h));
    } else {
        std::array<int, 24> &hours = secondChannel ? r.hourly2 : r.hourly1;
        for (int slot = 1; slot <= 24; ++slot)
            readSlot(hours, slot);
    }

    if (const auto v = d.byte())
        r.voltage = *v;
    else
        p.fail(u"[KRIVI NAPON1] ");
    if (!two) {
        if (const auto v = d.byte())
            r.voltage2 = *v;
        else
            p.fail(u"[KRIVI NAPON2] ");
    }
    if (const auto v = d.measured())
        r.temperature = *v;
    else
        p.fail(u"[KRIVA TEMPERATURA] ");

    // Optional trailing fields: read while the text holds them; a malformed one is ignored.
    const auto optional = [&d](int &target) {
        if (!d.has(2))
            return false;
        // A malformed pair is used up but leaves the default in place, so the next optional field
        // still starts at its own digits.
        if (const auto v = d.byte())
            target = *v;
        return true;
    };
    if (!two)
        optional(r.status);
    optional(r.spare);
    if (text.contains(u"DPD9")) {
        if (d.has(2))
            r.gsmSignal = d.byte().value_or(AbsentByte);
    } else {
        optional(r.status2);
        if (d.has(2))
            r.gsmSignal = d.byte().value_or(AbsentByte);
        // Second and minute are accepted only together; if either is malformed or above 59, both
        // stay at AbsentByte and ShowDayRecord leaves the line out.
        if (d.has(4)) {
            const auto s = d.byte();
            const auto m = d.byte();
            if (s && m && *s <= 59 && *m <= 59) {
                r.reportSecond = *s;
                r.reportMinute = *m;
            }
        }
        optional(r.systemStatus);
    }
    optional(r.switches);
    return r;
}

DecodeContext decodeContextNow()
{
    // The clock is read once, so the time and the summer-time flag belong to the same moment.
    const QDateTime now = app::localNow();
    return { now, app::SummerTime::isSummer(now) };
}

QString ShowDayRecord(const DecodedDayRecord &r)
{
    if (!r.error.isEmpty())
        return QStringLiteral("** Greška u bloku podataka: ") + r.error;
    const QChar ch = r.channel;
    QString out;
    out.reserve(512);
    // A channel 2 record prints only its own value and hours; the heading, voltage and status
    // lines are left out for it.
    if (ch != u'2') {
        out += QStringLiteral("Dnevni podaci stanice \"") + QString::number(r.stationCode) + QStringLiteral("\", za  ")
            + app::shortDateTimeText(r.time) + QStringLiteral("\r\n");
    }
    out += QStringLiteral("Tip dojave: ") + QString::number(r.type) + u'.' + ch;
    if (ch == u'1')
        out += QStringLiteral(" - kanal #1\r\nPodatak, senzor #1: ") + valueText(r.value1);
    else if (ch == u'2')
        out += QStringLiteral(" - kanal #2\r\nPodatak, senzor #2: ") + valueText(r.value2);
    else if (ch == u'D')
        out += QStringLiteral(" - kanali #1&2\r\nPodatak, senzor #1: ") + valueText(r.value1)
            + QStringLiteral("  Senzor #2: ") + valueText(r.value2);
    out += QStringLiteral("\r\n");
    if (ch != u'2') {
        out += QStringLiteral("Napon: ") + station::fixedText(r.voltage / 10.0, 1, 3) + QStringLiteral(" V");
        if (r.temperature != NoValue)
            out += QStringLiteral("  Temperatura: ") + station::fixedText(r.temperature / 10.0, 1)
                + QStringLiteral(" 'C");
        // Hides AbsentByte and anything above it.
        if (r.gsmSignal < AbsentByte)
            out += QStringLiteral("  GSM signal: ") + QString::number(r.gsmSignal);
        out += QStringLiteral("\r\n");
        if (r.status != 0)
            out += QStringLiteral("Status: ") + hex2(r.status) + QStringLiteral("  ");
        if (r.status2 != 0)
            out += QStringLiteral("Status #2: ") + hex2(r.status2);
        // Written even when both status bytes are zero, which then leaves an empty line.
        out += QStringLiteral("\r\n");
        if (r.reportMinute != AbsentByte && r.reportSecond != AbsentByte)
            out += QStringLiteral("Dojava poslana u (min:sek) ") + QString::number(r.reportMinute) + u':'
                + QString::number(r.reportSecond) + QStringLiteral("\r\n");
        if (r.systemStatus != 0)
            out += QStringLiteral("Sistemski status: ") + hex2(r.systemStatus) + QStringLiteral("\r\n");
        if (r.switches != 0)
            out += QStringLiteral("Sklopke: ") + hex2(r.switches) + QStringLiteral("\r\n");
    }
    out += QStringLiteral("\r\n");
    if (ch == u'1' || ch == u'D') {
        out += QStringLiteral("Podaci senzora #1: \r\n");
        appendHourly(out, r.hourly1);
    }
    if (ch == u'2' || ch == u'D') {
        out += QStringLiteral("Podaci senzora #2: \r\n");
        appendHourly(out, r.hourly2);
    }
    return out;
}

QString binaryRecordText(QByteArrayView record, char channel)
{
    QString s;
    // The header is eight characters, matching the start position DecodeDayRecord uses for this
    // form.
    s.reserve(8 + 2 * record.size());
    s += QStringLiteral("(QTM-6");
    s += QLatin1Char(channel);
    s += u'\n';
    static const char16_t digits[] = u"0123456789ABCDEF";
    for (const char c : record) {
        // Without the cast a byte above 0x7F could be negative and index outside the digit table.
        const auto b = quint8(c);
        s += QChar(digits[b >> 4]);
        s += QChar(digits[b & 0xF]);
    }
    return s;
}

} // namespace zuva::monitoring
