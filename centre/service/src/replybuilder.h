#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace zuva::centre {

// A reply made piece by piece as the rows of a query come. While it is short it is kept as it is;
// once it outgrows the compression threshold it is deflated as it comes, so a long result is held
// only in its compressed form ("_compress:" + one zlib stream, level 1). It refuses to grow beyond
// the reply limit (counted before compression: what a client must hold after inflating).
class ReplyBuilder final
{
public:
    // compressAbove < 0: never compressed (the peer did not ask for it).
    ReplyBuilder(qint64 compressAbove, qint64 maxBytes);
    ~ReplyBuilder();
    Q_DISABLE_COPY_MOVE(ReplyBuilder)

    // False once the reply would grow beyond the limit (nothing more is taken then).
    bool append(QByteArrayView piece);
    qint64 size() const { return m_size; } // bytes appended, before compression
    bool overLimit() const { return m_overLimit; }
    // The reply as it goes on the wire; the builder is spent afterwards.
    QByteArray finish();

    // The whole text at once, shaped the same way (short replies and error texts).
    static QByteArray wireForm(const QByteArray &text, qint64 compressAbove);

private:
    struct Deflater;
    bool deflatePiece(QByteArrayView piece, bool last);

    const qint64 m_compressAbove;
    const qint64 m_maxBytes;
    qint64 m_size = 0;
    bool m_overLimit = false;
    QByteArray m_out; // the text itself, or "_compress:" + what the deflater produced so far
    std::unique_ptr<Deflater> m_deflater;
};

} // namespace zuva::centre
