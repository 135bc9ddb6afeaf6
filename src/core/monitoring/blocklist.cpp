/*
 * Writes stored measurement bytes out as readable text with CR LF line ends. Both entry points cut
 * their input into 64-byte records, one per channel, and pass each through appendRecord() to the
 * day decoder. A GPRS message holds one day; a flash block holds two, followed by a checksum and
 * block details. Damaged input is reported in the text and does not stop the listing.
 */
#include "core/monitoring/blocklist.h"

#include "core/station/crc16.h"

namespace zuva::monitoring {

namespace {

const QString kRule = QString(50, u'-');
constexpr qsizetype kRecordSize = 64;

int u16At(QByteArrayView b, qsizetype at)
{
    // Low byte first: 0x34 0x12 reads as 0x1234. The quint8 casts stop bytes from 0x80 up from
    // turning negative. The caller must make sure that both bytes exist.
    return quint8(b[at]) | (quint8(b[at + 1]) << 8);
}

void appendLine(QString &out, const QString &line)
{
    out += line;
    out += QStringLiteral("\r\n");
}

void appendRecord(QString &out, QByteArrayView record, char channel, const DecodeContext &context)
{
    appendLine(out, ShowDayRecord(binaryRecordText(record, channel), context));
}

} // namespace

QString ShowGprsDataMessage(QByteArrayView message, const StationScope &station, const DecodeContext &context)
{
    QString out;
    // A wrong length only adds this line; whatever bytes are there are still shown, with the
    // lengths below cut to fit.
    if (message.size() != GprsDataMessageSize)
        appendLine(out, QStringLiteral("GPRS poruka ima %1 bajta umjesto 128.").arg(message.size()));
    appendRecord(out, message.first(std::min<qsizetype>(message.size(), kRecordSize)), '1', context);
    if (station.channels > 1 && message.size() > kRecordSize)
        appendRecord(out, message.sliced(kRecordSize, std::min<qsizetype>(message.size() - kRecordSize, kRecordSize)),
            '2', context);
    return out;
}

QString ShowBlockList(QByteArrayView bytes, const StationScope &station, const DecodeContext &context)
{
    // Whole blocks only: bytes after the last full block are left out, and input shorter than one
    // block gives an empty text.
    const qsizetype count = bytes.size() / FlashBlockSize;
    if (count == 0)
        return QString();
    QString out;
    out.reserve(count * 1400);
    appendLine(out, QStringLiteral("Broj blokova: ") + QString::number(count));
    appendLine(out, QStringLiteral("   Broj dana: ") + QString::number(2 * count));
    appendLine(out, QString());
    appendLine(out, kRule);
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView block = bytes.sliced(i * FlashBlockSize, FlashBlockSize);
        // The checksum sits right behind the 256 data bytes it covers. A mismatch is only noted in
        // the heading; the block's days are still decoded.
        const bool crcOk = u16At(block, 256) == station::crc16Xmodem(block.first(256));
        appendLine(out,
            QStringLiteral("------ Blok: ") + QString::number(i + 1) + QStringLiteral(", tip: ")
                + QString::number(quint8(block[264])) + QStringLiteral(", rbr: ") + QString::number(quint8(block[267]))
                + (crcOk ? QStringLiteral(", CRC OK") : QStringLiteral(", CRC GREŠKA")));
        for (int day = 0; day < 2; ++day) {
            // Each day takes 128 bytes, channel 1 and then channel 2, so the second day starts at
            // byte 128.
            const QByteArrayView d = block.sliced(day * 2 * kRecordSize, 2 * kRecordSize);
            // Each day is checked by itself against the station code in its first two bytes, so
            // one half of a block can be shown while the other is rejected.
            if (u16At(d, 0) == station.stationCode) {
                appendRecord(out, d.first(kRecordSize), '1', context);
                if (station.channels > 1)
                    appendRecord(out, d.sliced(kRecordSize), '2', context);
            } else {
                appendLine(out, QStringLiteral("Nije blok podataka."));
            }
            appendLine(out, kRule);
        }
    }
    return out;
}

} // namespace zuva::monitoring
