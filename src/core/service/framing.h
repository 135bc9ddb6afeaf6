#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace zuva::service {

// Framing of the service link, shared by the client and the service program:
//   line   - the text followed by CR LF; a received line ends at the first CR LF (not included)
//   block  - 4-byte length, least significant byte first, then that many bytes
//   header - "_TCP:" + request length in decimal + ":" + keyword + ";\r\n", sent before a block
//            request
// A length prefix of 2 GiB or more is refused before anything is allocated for it.

inline constexpr qint64 kMaxBlockLength = 0x7FFFFFFF; // largest length a block may announce
inline constexpr qsizetype kMaxLineLength = 64 * 1024;

QByteArray makeLine(QByteArrayView text);
QByteArray makeBlock(QByteArrayView payload);
QByteArray makeBlockPrefix(quint32 length);
QByteArray makeHeaderLine(qsizetype requestLength, QByteArrayView keyword);

// Reads the 4-byte little-endian length at the start of bytes (which must hold at least 4).
quint32 blockLengthOf(QByteArrayView prefix);

struct HeaderLine
{
    qint64 length = 0;
    QByteArray keyword;
};
// Parses a received header line (without its CR LF). nullopt when it is not a header line or the
// length is not a number from 0 to kMaxBlockLength.
std::optional<HeaderLine> parseHeaderLine(QByteArrayView line);

// Incremental reader of a received byte stream: append what the socket delivered, then take whole
// lines or blocks as they become complete. Consumed bytes are dropped cheaply (an offset, with
// occasional compaction), so a large block is not copied once per network packet.
class FrameReader final
{
public:
    enum class Status { Incomplete, Complete, TooLarge, LineTooLong };

    void append(QByteArrayView bytes);
    void clear();
    qsizetype buffered() const { return m_buffer.size() - m_pos; }

    // One line without its CR LF. Incomplete until a CR LF arrives; LineTooLong when more than
    // maxLength bytes arrived without one (the buffer is left as it is).
    Status takeLine(QByteArray *line, qsizetype maxLength = kMaxLineLength);

    // One block's payload. TooLarge when the announced length exceeds maxLength (at most
    // kMaxBlockLength); nothing is allocated for such a length. While a block is incomplete,
    // blockLength() tells the announced length (-1 before the 4 prefix bytes arrived).
    Status takeBlock(QByteArray *payload, qint64 maxLength = kMaxBlockLength);
    qint64 blockLength() const;

    // Everything buffered, consumed.
    QByteArray takeAll();

private:
    void compact();

    QByteArray m_buffer;
    qsizetype m_pos = 0;
};

} // namespace zuva::service
