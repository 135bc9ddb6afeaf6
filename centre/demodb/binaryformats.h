#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>

namespace zuva::centre::demo {

// A measured 16-bit value as loggers send it: 0x7FFF is "no value"; negative values are stored
// two below their two's complement (the receiver adds 2 back).
quint16 encodeMeasured(int value);
constexpr int NoValue = 0x7FFF;

// One channel's day record, 64 bytes in the single-channel layout. hourly[k] is hour k + 1
// (hour 24 is the midnight that ends the day); NoValue where there is none.
struct DayRecord
{
    int stationCode = 0;
    QDateTime time;      // time of the record (its hour decides nothing in this layout)
    QDate day;           // the day the hourly values belong to
    int currentValue = NoValue;
    std::array<int, 24> hourly{};
    int voltageTenths = 0;
    int temperatureTenths = 0;
    int status = 0;
};
QByteArray singleChannelRecord(const DayRecord &r);

// Two channels in the two-channel layout: 12 values of each channel for the last 12 hours up to
// the record's hour. values1/values2 are all 24 slots of the record's day (slot k = hour k).
QByteArray twoChannelRecord(const DayRecord &channel1, const std::array<int, 24> &slots1,
                            const std::array<int, 24> &slots2, int currentValue2);

// The text form: "(QTM-" + type + channel + line feed + two upper-case hex digits per byte.
QString dayRecordText(const QByteArray &record, char type, char channel);

// One 268-byte flash block of two days, each day a channel 1 and a channel 2 record of 64 bytes.
QByteArray flashBlock(const QByteArray &day1ch1, const QByteArray &day1ch2, const QByteArray &day2ch1,
                      const QByteArray &day2ch2, int blockType, int sequence);

} // namespace zuva::centre::demo
