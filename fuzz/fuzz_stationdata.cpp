// What a station sends in binary form on any bytes: the 128-byte GPRS data message, a list of
// 268-byte flash blocks, or anything else, chosen by size as for a file; and a GPRS_PORUKE row of
// each TIP the detail pane decodes, with the bytes as its stored payload.
#include "core/monitoring/gprsmessage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    zuva::monitoring::StationScope station;
    station.stationCode = 205;
    station.channels = 1 + (data[0] & 1);
    zuva::monitoring::DecodeContext context;
    context.now = QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    (void)zuva::monitoring::ShowStationData(bytes, station, context);
    const QString stored = QString::fromLatin1(bytes.toBase64());
    for (int tip : {1, 10, 20, 200, 41})
        (void)zuva::monitoring::ShowGprsMessage(tip, stored, station, context);
    (void)zuva::monitoring::ShowGprsMessage(1, QString::fromLatin1(bytes), station, context); // not Base64
    return 0;
}
