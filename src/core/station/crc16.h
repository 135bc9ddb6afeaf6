#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace zuva::station {

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, most significant bit first, no reflection, no
// final XOR ("123456789" gives 0x31C3). The checksum of the loggers' parameter block and of their
// flash blocks; both store it little-endian behind the bytes it covers.
quint16 crc16Xmodem(QByteArrayView bytes);

} // namespace zuva::station
