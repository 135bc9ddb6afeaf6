/*
 * Builds logger day records as raw bytes: fields are appended in wire order to a QByteArray, so
 * the order of the append calls is the layout. Both record builders fill exactly 64 bytes. Their
 * results can then be turned into hex text or packed four at a time into a checksummed flash
 * block. The functions share no state.
 */
#include "binaryformats.h"

#include "core/station/crc16.h"

namespace zuva::centre::demo {

namespace {

// Low byte first: 0x1234 goes out as 34 12.
void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

void putMeasured(QByteArray &b, int v)
{
    // NoValue must bypass encodeMeasured, which would clamp it to 0x7FFE and turn a gap into a
    // reading.
    put16(b, v == NoValue ? quint16(NoValue) : encodeMeasured(v));
}

QByteArray padded(QByteArray b, qsizetype size)
{
    b.resize(size, '\0');
    return b;
}

} // namespace

quint16 encodeMeasured(int value)
{
    if (value >= 0)
        return quint16(qMin(value, 0x7FFE));
    // -1 becomes -3, sent as 0xFFFD.
    return quint16((value - 2) & 0xFFFF);
}

QByteArray singleChannelRecord(const DayRecord &r)
{
    QByteArray b;
    b.reserve(64);
    put16(b, quint16(r.stationCode & 0xFFFF));
    b.append(char(r.time.time().second()));
    b.append(char(r.time.time().minute()));
    b.append(char(r.time.time().hour()));
    putMeasured(b, r.currentValue);
    b.append(char(r.day.day()));
    b.append(char(r.day.month()));
    b.append(char(r.day.year() - 2000));
    for (int v : r.hourly)
        putMeasured(b, v);
    // Clamped because the field is one byte: 300 would otherwise wrap to 44.
    b.append(char(qBound(0, r.voltageTenths, 255)));
    b.append(char(qBound(0, r.voltageTenths, 255)));
    putMeasured(b, r.temperatureTenths);
    b.append(char(r.status));
    b.append('\0');
    return padded(b, 64);
}

QByteArray twoChannelRecord(const DayRecord &c1, const std::array<int, 24> &slots1, const std::array<int, 24> &slots2,
                            int currentValue2)
{
    QByteArray b;
    b.reserve(64);
    put16(b, quint16(c1.stationCode & 0xFFFF));
    b.append(char(c1.time.time().second()));
    b.append(char(c1.time.time().minute()));
    b.append(char(c1.time.time().hour()));
    b.append(char(c1.day.day()));
    b.append(char(c1.day.month()));
    b.append(char(c1.day.year() - 2000));
    putMeasured(b, c1.currentValue);
    putMeasured(b, currentValue2);
    // Midnight counts as hour 24, so k = 1..12 then picks slots 13..24.
    const int h = c1.time.time().hour() == 0 ? 24 : c1.time.time().hour();
    // Value k (1..12) belongs to slot k or k + 12, whichever lies in the 12 hours up to h.
    const auto slotOf = [h](int k) {
        // With h = 9, k = 1..9 take slots 1..9 and k = 10..12 take 22..24.
        if (h <= 12)
            return h >= k ? k : k + 12;
        // With h = 15, k = 1..3 take slots 13..15 and k = 4..12 keep slots 4..12.
        return h - 12 >= k ? k + 12 : k;
    };
    for (int k = 1; k <= 12; ++k)
        putMeasured(b, slots1[std::size_t(slotOf(k) - 1)]);
    for (int k = 1; k <= 12; ++k)
        putMeasured(b, slots2[std::size_t(slotOf(k) - 1)]);
    b.append(char(qBound(0, c1.voltageTenths, 255)));
    putMeasured(b, c1.temperatureTenths);
    b.append('\0');
    return padded(b, 64);
}

QString dayRecordText(const QByteArray &record, char type, char channel)
{
    return QStringLiteral("(QTM-") + QLatin1Char(type) + QLatin1Char(channel) + QLatin1Char('\n')
        + QString::fromLatin1(record.toHex().toUpper());
}

QByteArray flashBlock(const QByteArray &day1ch1, const QByteArray &day1ch2, const QByteArray &day2ch1,
                      const QByteArray &day2ch2, int blockType, int sequence)
{
    QByteArray b = padded(day1ch1, 64) + padded(day1ch2, 64) + padded(day2ch1, 64) + padded(day2ch2, 64);
    // The checksum covers only the 256 record bytes, not the trailer appended below.
    const quint16 crc = station::crc16Xmodem(QByteArrayView(b).first(256));
    put16(b, crc);
    b.append(QByteArray(6, '\0'));
    b.append(char(blockType));
    b.append(QByteArray(2, '\0'));
    // Only the low byte is kept, so the sequence wraps after 255.
    b.append(char(sequence & 0xff));
    return b;
}

} // namespace zuva::centre::demo
