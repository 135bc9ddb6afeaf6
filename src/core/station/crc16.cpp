/*
 * Computes the loggers' checksum one byte at a time from a table built at compile time.
 */
#include "core/station/crc16.h"

#include <array>

namespace zuva::station {

namespace {

constexpr std::array<quint16, 256> makeTable()
{
    std::array<quint16, 256> t {};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000u) ? ((crc << 1) ^ 0x1021u) : (crc << 1);
        // Bits shifted past the sixteenth stay in crc until this cast drops them; entry 1 is
        // 0x1021.
        t[i] = quint16(crc);
    }
    return t;
}

constexpr std::array<quint16, 256> kTable = makeTable();

} // namespace

quint16 crc16Xmodem(QByteArrayView bytes)
{
    quint16 crc = 0;
    for (const char c : bytes)
        crc = quint16((crc << 8) ^ kTable[((crc >> 8) ^ quint8(c)) & 0xFFu]);
    return crc;
}

} // namespace zuva::station
