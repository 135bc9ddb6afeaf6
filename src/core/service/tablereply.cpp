#include "core/service/tablereply.h"

#include "core/service/compression.h"
#include "core/service/tablestream.h"

#include <zlib.h>

#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace zuva::service {

namespace {

// Small enough to stay in the cache between inflating and reading (and below the size from which
// the allocator maps fresh pages), large enough that the rows of one piece estimate the rest well.
constexpr qsizetype kPiece = 64 * 1024;

} // namespace

bool readCompressedTable(QByteArrayView reply, QByteArrayView tablePrefix, data::MemTable &table,
                         qsizetype maxInflated, qsizetype *inflatedSize)
{
    if (!reply.startsWith(QByteArrayView(kCompressPrefix, kCompressPrefixLength)))
        return false;
    const QByteArrayView packed = reply.sliced(kCompressPrefixLength);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    const auto end = qScopeGuard([&zs] { inflateEnd(&zs); });
    try {
        QByteArray buffer(std::min(kPiece, std::max<qsizetype>(maxInflated, 1)), Qt::Uninitialized);
        TableStreamReader reader;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
        qsizetype inputLeft = packed.size();
        qsizetype filled = 0;   // bytes in the buffer
        qsizetype produced = 0; // inflated in all
        bool prefixSeen = false;
        // After a call that could use nothing (a head or a line longer than what the buffer held),
        // the reader is called again only once the buffer is full: it has then doubled, so a long
        // head is read again a bounded number of times, not once per piece.
        bool waitForFull = false;
        for (;;) {
            if (filled == buffer.size()) {
                // A line longer than the buffer.
                if (buffer.size() >= maxInflated)
                    return false;
                buffer.resize(std::min<qsizetype>(buffer.size() * 2, maxInflated));
            }
            if (zs.avail_in == 0 && inputLeft > 0) {
                zs.avail_in = uInt(std::min<qsizetype>(inputLeft, std::numeric_limits<uInt>::max()));
                inputLeft -= qsizetype(zs.avail_in);
            }
            const qsizetype room = buffer.size() - filled;
            zs.next_out = reinterpret_cast<Bytef *>(buffer.data() + filled);
            zs.avail_out = uInt(room);
            const int rc = inflate(&zs, Z_NO_FLUSH);
            const qsizetype got = room - qsizetype(zs.avail_out);
            filled += got;
            produced += got;
            if (produced > maxInflated)
                return false;
            const bool last = rc == Z_STREAM_END;
            if (!last && rc != Z_OK && rc != Z_BUF_ERROR)
                return false; // damaged
            if (!last && zs.avail_in == 0 && inputLeft == 0 && got == 0)
                return false; // incomplete
            qsizetype start = 0;
            if (!prefixSeen) {
                if (filled < tablePrefix.size() && !last)
                    continue;
                if (!QByteArrayView(buffer.data(), filled).startsWith(tablePrefix))
                    return false;
                prefixSeen = true;
                start = tablePrefix.size();
            }
            if (waitForFull && !last && filled < buffer.size())
                continue;
            // The rest, estimated by the ratio so far.
            const qsizetype packedLeft = qsizetype(zs.avail_in) + inputLeft;
            const qsizetype packedRead = packed.size() - packedLeft;
            const qsizetype moreBytes =
                last || packedRead <= 0 ? 0 : qsizetype(double(packedLeft) * double(produced) / double(packedRead));
            qsizetype consumed = 0;
            const auto status =
                reader.read(QByteArrayView(buffer.data() + start, filled - start), last, &consumed, moreBytes);
            if (status == TableStreamReader::Status::Failed)
                return false;
            if (status == TableStreamReader::Status::Done) {
                if (!last)
                    return false;
                table = reader.takeTable();
                *inflatedSize = produced;
                return true;
            }
            if (last)
                return false;
            waitForFull = consumed == 0;
            const qsizetype keep = filled - start - consumed;
            std::memmove(buffer.data(), buffer.data() + start + consumed, size_t(keep));
            filled = keep;
        }
    } catch (const std::bad_alloc &) {
        return false; // the general path reports it
    }
}

} // namespace zuva::service
