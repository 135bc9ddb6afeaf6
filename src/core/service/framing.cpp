/*
 * Builds the lines, headers and length-prefixed blocks that go out on the service link, and cuts
 * the received byte stream back into them. FrameReader gathers bytes in one buffer and marks the
 * consumed part with an offset; taking a line or block moves the offset, and compact() drops the
 * consumed bytes later. Nothing in the stream tells a line from a block, so the caller must know
 * which comes next and call takeLine or takeBlock accordingly.
 */
#include "core/service/framing.h"

#include <charconv>
#include <cstring>

namespace zuva::service {

// The text must not hold a CR LF of its own, or the receiver would end the line there.
QByteArray makeLine(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out.append(text);
    out.append("\r\n", 2);
    return out;
}

// Least significant byte first: 300 (0x012C) becomes 2C 01 00 00.
QByteArray makeBlockPrefix(quint32 length)
{
    const char p[4] = {char(length & 0xFF), char((length >> 8) & 0xFF), char((length >> 16) & 0xFF),
                       char((length >> 24) & 0xFF)};
    return QByteArray(p, 4);
}

QByteArray makeBlock(QByteArrayView payload)
{
    QByteArray out;
    out.reserve(payload.size() + 4);
    out.append(makeBlockPrefix(quint32(payload.size())));
    out.append(payload);
    return out;
}

QByteArray makeHeaderLine(qsizetype requestLength, QByteArrayView keyword)
{
    QByteArray out("_TCP:");
    out.append(QByteArray::number(qint64(requestLength)));
    out.append(':');
    out.append(keyword);
    out.append(";\r\n", 3);
    return out;
}

// The bytes are read as unsigned; a signed char of 0x80 or more would spread its sign into the
// higher bytes.
quint32 blockLengthOf(QByteArrayView prefix)
{
    const auto *p = reinterpret_cast<const unsigned char *>(prefix.data());
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

std::optional<HeaderLine> parseHeaderLine(QByteArrayView line)
{
    if (!line.startsWith("_TCP:"))
        return std::nullopt;
    QByteArrayView rest = line.sliced(5);
    // Zero means an empty length, -1 no colon at all. A further colon stays part of the keyword.
    const qsizetype colon = rest.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    qint64 length = -1;
    const char *first = rest.data();
    const char *last = first + colon;
    const auto [ptr, ec] = std::from_chars(first, last, length);
    // The number must reach right up to the colon: "12x" stops early and is refused, as is one too
    // large for qint64.
    if (ec != std::errc() || ptr != last || length < 0 || length > kMaxBlockLength)
        return std::nullopt;
    QByteArrayView keyword = rest.sliced(colon + 1);
    if (keyword.endsWith(';'))
        keyword.chop(1);
    else
        return std::nullopt;
    return HeaderLine{length, keyword.toByteArray()};
}

void FrameReader::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    compact();
    m_buffer.append(bytes);
}

void FrameReader::clear()
{
    m_buffer.clear();
    m_pos = 0;
}

void FrameReader::compact()
{
    // Drop consumed bytes only when they are the larger part, so the cost stays linear.
    if (m_pos == 0)
        return;
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        // Moves no more bytes than it drops: with 600 of 1000 consumed, 400 are moved.
        m_pos = 0;
    } else if (m_pos >= m_buffer.size() - m_pos) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
}

FrameReader::Status FrameReader::takeLine(QByteArray *line, qsizetype maxLength)
{
    const QByteArrayView rest = QByteArrayView(m_buffer).sliced(m_pos);
    const qsizetype end = rest.indexOf("\r\n");
    // One byte over the limit is still allowed, as it may be the CR whose LF has not arrived: with
    // a limit of 10, 11 bytes are incomplete and 12 too long.
    if (end < 0)
        return rest.size() > maxLength + 1 ? Status::LineTooLong : Status::Incomplete;
    if (end > maxLength)
        return Status::LineTooLong;
    *line = rest.first(end).toByteArray();
    m_pos += end + 2;
    return Status::Complete;
}

qint64 FrameReader::blockLength() const
{
    if (buffered() < 4)
        return -1;
    return blockLengthOf(QByteArrayView(m_buffer).sliced(m_pos, 4));
}

FrameReader::Status FrameReader::takeBlock(QByteArray *payload, qint64 maxLength)
{
    const qint64 length = blockLength();
    if (length < 0)
        return Status::Incomplete;
    // The prefix stays in the buffer, so blockLength() can still tell the caller what was
    // announced.
    if (length > kMaxBlockLength || length > maxLength)
        return Status::TooLarge;
    if (buffered() - 4 < length) {
        // Make room for the rest once instead of growing with every packet, but never on the word
        // of the peer alone beyond a modest size: a 4-byte prefix must not cost gigabytes.
        constexpr qsizetype kMaxReserveAhead = 64 * 1024 * 1024;
        const qsizetype need = m_pos + 4 + qsizetype(length);
        if (m_pos == 0 && m_buffer.capacity() < need && need - m_buffer.size() <= kMaxReserveAhead)
            m_buffer.reserve(need);
        return Status::Incomplete;
    }
    if (m_pos == 0 && length == m_buffer.size() - 4) {
        // The common case of one whole block in the buffer: hand it over without a copy.
        m_buffer.remove(0, 4);
        *payload = std::move(m_buffer);
        // Brings the moved-from buffer and the offset back to a known empty state.
        clear();
        return Status::Complete;
    }
    *payload = QByteArray(m_buffer.constData() + m_pos + 4, qsizetype(length));
    m_pos += 4 + qsizetype(length);
    compact();
    return Status::Complete;
}

QByteArray FrameReader::takeAll()
{
    QByteArray out = m_pos == 0 ? std::move(m_buffer) : m_buffer.mid(m_pos);
    clear();
    return out;
}

} // namespace zuva::service
