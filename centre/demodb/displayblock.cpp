/*
 * Builds the display configuration by writing each field at a fixed byte offset into a zero-filled
 * array. The helpers write in place and never grow the array, so it must have its full length
 * before the first call. Three 23-byte axis records fill bytes 0 to 68, four 5-byte slots fill 69
 * to 88, and single-byte flags and two 16-bit numbers follow up to byte 104.
 */
#include "displayblock.h"

#include <cstring>

namespace zuva::centre::demo {

namespace {

void putFloat(QByteArray &b, int off, float v)
{
    std::memcpy(b.data() + off, &v, 4);
}

void put16(QByteArray &b, int off, int v)
{
    b[off] = char(v & 0xff);
    b[off + 1] = char((v >> 8) & 0xff);
}

void put32(QByteArray &b, int off, qint32 v)
{
    // The unsigned cast keeps the bit pattern, so -1 is stored as four FF bytes.
    for (int i = 0; i < 4; ++i)
        b[off + i] = char((quint32(v) >> (8 * i)) & 0xff);
}

void axis(QByteArray &b, int off, bool visible, bool discharge, bool graphs, float maximum)
{
    b[off + 0] = char(visible ? 1 : 0);
    b[off + 1] = char(discharge ? 1 : 0);
    b[off + 2] = 0; // "Auto"
    for (int g = 0; g < 4; ++g)
        b[off + 3 + g] = char(graphs ? 1 : 0);
    putFloat(b, off + 8, 0.0f);
    putFloat(b, off + 12, maximum);
    put16(b, off + 16, 10);
    putFloat(b, off + 18, 0.0f);
    b[off + 22] = 0;
}

} // namespace

QByteArray defaultDisplayBlock(int slotStation, int slotChannel)
{
    QByteArray b(105, '\0');
    axis(b, 0, true, false, true, 500.0f);
    axis(b, 23, false, true, false, 100.0f);
    axis(b, 46, false, false, false, 100.0f);
    for (int slot = 0; slot < 4; ++slot) {
        const int off = 69 + slot * 5;
        // A negative station leaves all four slots at station -1 and channel 0.
        const bool used = slot == 0 && slotStation >= 0;
        put32(b, off, used ? slotStation : -1);
        b[off + 4] = char(used ? slotChannel : 0);
    }
    b[89] = 0;  // SV filling
    b[90] = 1;  // discharge
    b[91] = 0;
    b[92] = 0;
    b[93] = 1;  // limits
    b[94] = 0;
    b[95] = 1;  // graph title
    b[97] = 0;
    b[98] = 1;  // extraordinary readings
    b[99] = 0;
    b[100] = 0;
    put16(b, 101, 100);
    put16(b, 103, 0);
    return b;
}

} // namespace zuva::centre::demo
