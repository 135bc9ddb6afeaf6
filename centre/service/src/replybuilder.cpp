/*
 * Collects a reply's bytes in one buffer and switches that buffer to zlib output once the plain
 * text passes the threshold. append() checks the limit first, then either stores the piece or
 * sends it through deflatePiece(), and finish() closes the stream and hands the buffer over. The
 * size counted is always that of the text before compression, so the limit doesn't depend on how
 * well the data packs.
 */
#include "replybuilder.h"

#include "core/service/compression.h"

#include <zlib.h>

#include <utility>

namespace zuva::centre {

struct ReplyBuilder::Deflater
{
    z_stream zs{};
    bool ok = false;
    // The zeroed zs above gives zlib null allocators, which make it use its own.
    Deflater() { ok = deflateInit(&zs, 1) == Z_OK; }
    ~Deflater()
    {
        if (ok)
            deflateEnd(&zs);
    }
};

ReplyBuilder::ReplyBuilder(qint64 compressAbove, qint64 maxBytes)
    : m_compressAbove(compressAbove)
    , m_maxBytes(maxBytes)
{
}

ReplyBuilder::~ReplyBuilder() = default;

// A limit of 4096 takes 4000 + 96 bytes but refuses 4000 + 97. The refusal lasts: what was
// gathered is dropped, and later pieces fail too, however short.
bool ReplyBuilder::append(QByteArrayView piece)
{
    if (m_overLimit)
        return false;
    if (m_size + piece.size() > m_maxBytes) {
        m_overLimit = true;
        m_out.clear();
        m_deflater.reset();
        return false;
    }
    m_size += piece.size();
    if (m_deflater)
        return deflatePiece(piece, false);
    m_out.append(piece);
    if (m_compressAbove >= 0 && m_size > m_compressAbove) {
        // From here on only the compressed form is kept.
        m_deflater = std::make_unique<Deflater>();
        const QByteArray text = std::exchange(m_out, QByteArray(service::kCompressPrefix, service::kCompressPrefixLength));
        return deflatePiece(text, false);
    }
    return true;
}

bool ReplyBuilder::deflatePiece(QByteArrayView piece, bool last)
{
    z_stream &zs = m_deflater->zs;
    if (!m_deflater->ok)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.data()));
    zs.avail_in = uInt(piece.size());
    for (;;) {
        // At least 64 KiB is free for each turn, and doubling keeps reallocations few on long
        // replies.
        const qsizetype room = qMax<qsizetype>(64 * 1024, qsizetype(deflateBound(&zs, zs.avail_in)));
        if (m_out.capacity() - m_out.size() < room)
            m_out.reserve(qMax(m_out.size() + room, m_out.capacity() * 2));
        const qsizetype before = m_out.size();
        m_out.resize(m_out.capacity());
        zs.next_out = reinterpret_cast<Bytef *>(m_out.data() + before);
        zs.avail_out = uInt(qMin<qsizetype>(m_out.size() - before, 1 << 30));
        const uInt offered = zs.avail_out;
        const int rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        m_out.resize(before + qsizetype(offered - zs.avail_out));
        if (rc == Z_STREAM_ERROR) {
            m_deflater->ok = false;
            return false;
        }
        // Without Z_FINISH, unused output space shows that zlib has nothing pending; a full buffer
        // means another turn.
        if (last ? rc == Z_STREAM_END : (zs.avail_in == 0 && zs.avail_out != 0))
            return true;
    }
}

QByteArray ReplyBuilder::finish()
{
    if (m_overLimit)
        return {};
    if (m_deflater && !deflatePiece({}, true))
        return {};
    m_deflater.reset();
    return std::exchange(m_out, {});
}

QByteArray ReplyBuilder::wireForm(const QByteArray &text, qint64 compressAbove)
{
    if (compressAbove < 0 || text.size() <= compressAbove)
        return text;
    return service::compressReply(text, 1);
}

} // namespace zuva::centre
