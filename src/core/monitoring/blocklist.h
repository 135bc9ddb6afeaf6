#pragma once

#include "core/monitoring/dayrecord.h"

#include <QByteArrayView>
#include <QString>

namespace zuva::monitoring {

// Binary forms of day records.
//
// GPRS data message (GPRS_PORUKE TIP 1): 128 bytes, the channel 1 record and the channel 2 record,
// 64 bytes each in the single-channel layout.
//
// Flash block list (TIP 20 and 200): whole 268-byte blocks read out of the logger's memory, the
// two-day blocks numbered by FlashBlockIndex:
//   0 128 first day (channel 1 record, channel 2 record)   128 128 second day
// 256   2 CRC-16/XMODEM of bytes 0..255, low byte first     264 1 block type   267 1 sequence number

inline constexpr int GprsDataMessageSize = 128;
inline constexpr int FlashBlockSize = 268;

// The station the report is for: its code (qtmm_sifra) and number of channels (br_kanala).
struct StationScope
{
    int stationCode = 0;
    int channels = 1;
};

// TIP 1: the channel 1 record, and the channel 2 record when the station has more than one channel,
// each through its text form. A message that is not 128 bytes says so first and shows what it holds.
QString ShowGprsDataMessage(QByteArrayView message, const StationScope &station, const DecodeContext &context);

// The block-list report: "Broj blokova: " N, "   Broj dana: " 2N, then per block its header line with
// ", CRC OK" or ", CRC GREŠKA" and each day decoded when its first two bytes are the station's code
// ("Nije blok podataka." otherwise). Empty for fewer than 268 bytes; bytes after the last whole
// block are left out.
QString ShowBlockList(QByteArrayView bytes, const StationScope &station, const DecodeContext &context);

} // namespace zuva::monitoring
