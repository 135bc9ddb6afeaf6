#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <array>

namespace zuva::monitoring {

// Day records: what a station reports about one day of one channel (or of both): its current value,
// the 24 hourly values, supply voltage, temperature and status bytes.
//
// Text form: a header and then the record's bytes as pairs of hexadecimal digits (either case):
//   "(QTM-" + type digit + channel character + line feed, bytes from the 9th character
//   (any text that does not begin with "DPD9"; a type that is not a digit is 1), or
//   "DPD9" + channel character, type 9, bytes from the 6th character.
// 16-bit fields are four digits, low byte first ("3412" is 0x1234). A measured value r: above 0x7FFF
// it gets 2 added (mod 65536), then reads as signed 16-bit; 0x7FFF is "no value" ("??").
//
// Single-channel record (any record but type >= 5 with channel 'D'): code(2) second minute hour
// value(2) day month year-2000, 24 hourly values (hours 1..24), voltage/10 V, second voltage byte,
// temperature/10 degC(2), then optional status, spare, status 2, GSM signal, report second and minute,
// system status, switch states ("DPD9": GSM signal right after the spare byte, then switches).
// The value belongs to channel 2 for type >= 5 with channel '2', else to channel 1.
//
// Two-channel record: code(2) second minute hour day month year, value 1(2), value 2(2), 12 hourly
// values of each channel for the 12 hours up to the record's hour, voltage, temperature(2), then the
// optional fields from the spare byte on.

inline constexpr int NoValue = 0x7FFF;
inline constexpr int AbsentByte = 99; // GSM signal and report time when the record does not hold them

struct DecodedDayRecord
{
    int type = 1;
    QChar channel; // '1', '2' or 'D' as sent
    int stationCode = 0;
    QDateTime time; // date and time of the record (wall clock, Qt::UTC spec)
    int value1 = NoValue;
    int value2 = NoValue;
    std::array<int, 24> hourly1 {}; // slot k-1 = hour k; NoValue where empty
    std::array<int, 24> hourly2 {};
    int voltage = 0; // tenths of a volt
    int voltage2 = 0; // second voltage byte (not shown)
    int temperature = 0; // tenths of a degree Celsius
    int status = 0;
    int status2 = 0;
    int spare = 0;
    int gsmSignal = AbsentByte;
    int reportMinute = AbsentByte;
    int reportSecond = AbsentByte;
    int systemStatus = 0;
    int switches = 0;
    QString error; // error markers, at most 80 characters; empty when sound

    bool isTwoChannel() const { return type >= 5 && channel == u'D'; }
};

// What decoding compares the record's time with: the local time now and the summer-time flag of the
// process (a station keeps standard time all year, so in summer its newest record lies an hour back).
struct DecodeContext
{
    QDateTime now; // wall clock, Qt::UTC spec like every time of this system
    bool summerTime = false;
};
// The user's clock now and whether summer time is in effect.
DecodeContext decodeContextNow();

// The measured-value rule on a raw 16-bit field.
constexpr int measuredValue(int raw)
{
    int r = raw & 0xFFFF;
    if (r > 0x7FFF)
        r = (r + 2) & 0xFFFF;
    return r > 0x7FFF ? r - 0x10000 : r;
}

// The byte written as the two hexadecimal digits at index `at` (either case); -1 when the text
// does not hold two hexadecimal digits there.
int hexByteAt(QStringView text, qsizetype at);

// The parser: every malformed field appends its marker ("[KRIVA ŠIFRA] ", "[KRIVO VRIJEME] ",
// "[KRIVI DATUM] ", "[KRIVI PODATAK #1] ", "[KRIVI TERMIN ...]", "[KRIVI PODATAK (n] ",
// "[KRIVI NAPON1] ", ...). Any text, of any length, is safe.
DecodedDayRecord DecodeDayRecord(QStringView text, const DecodeContext &context);

// The detail pane's text of a record: "** Greška u bloku podataka: " + markers when it is not sound,
// otherwise the header, value, voltage/status lines and the hourly values ("\r\n" between lines).
QString ShowDayRecord(const DecodedDayRecord &record);
inline QString ShowDayRecord(QStringView text, const DecodeContext &context)
{
    return ShowDayRecord(DecodeDayRecord(text, context));
}

// "(QTM-6" + channel + line feed + the bytes as uppercase hexadecimal digits: how a binary channel
// record is decoded.
QString binaryRecordText(QByteArrayView record, char channel);

} // namespace zuva::monitoring
