/*
 * Packs replies with zlib behind a marker prefix and unpacks them again, holding the result within
 * a size limit. postProcessReply is the receiving end: it looks for the prefix, hands the rest to
 * inflateZlib and words the status. inflateZlib owns the zlib stream, while inflateInto runs the
 * loop that grows the output. A refusal, for size or lack of memory, is reported apart from a
 * damaged stream.
 */
#include "core/service/compression.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace zuva::service {

// Returns an empty array on failure. Success is never empty, since even empty input yields a zlib
// header and checksum.
QByteArray deflateZlib(QByteArrayView data, int level)
{
    z_stream zs{};
    if (deflateInit(&zs, std::clamp(level, 0, 9)) != Z_OK)
        return {};
    // deflateBound gives the worst-case size, which lets one Z_FINISH call complete the stream
    // without a growing loop.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const qsizetype produced = qsizetype(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return {};
    // The buffer was sized for the worst case and left uninitialised, so the unused tail has to be
    // cut off.
    out.truncate(produced);
    return out;
}

QByteArray compressReply(QByteArrayView data, int level)
{
    QByteArray out(kCompressPrefix, kCompressPrefixLength);
    out.append(deflateZlib(data, level));
    return out;
}

namespace {

// The body of inflateZlib on an initialised stream; zs is ended by the caller.
std::optional<QByteArray> inflateInto(z_stream &zs, QByteArrayView stream, qsizetype maxSize, QString *error,
                                      bool *tooLarge)
{
    auto fail = [error](const QString &text) -> std::optional<QByteArray> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // Growing the output a little at a time is what makes naive inflating slow (the allocator
    // moves the buffer on every growth): start from a generous guess and double.
    qsizetype capacity = std::clamp<qsizetype>(stream.size() * 8, 64 * 1024, std::max<qsizetype>(maxSize, 1));
    // With enough room under the limit, 1,000 packed bytes start at 65,536 and 100,000 start at
    // 800,000.
    QByteArray out(capacity, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    zs.avail_in = uInt(stream.size());
    qsizetype produced = 0;
    for (;;) {
        // Tested before each call, so inflate has room to write. A buffer that is full at the
        // limit with the stream still unfinished is refused.
        if (produced == capacity) {
            if (capacity >= maxSize) {
                if (tooLarge)
                    *tooLarge = true;
                return fail(QStringLiteral("Raspakirani odgovor je veći od %1 bajtova.").arg(maxSize));
            }
            capacity = std::min<qsizetype>(capacity * 2, maxSize);
            out.resize(capacity);
        }
        // Worked out anew on each pass because resize may have moved the buffer.
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        // zlib counts the room in a uInt, so one call is offered at most 1 GiB and a larger buffer
        // is filled over several passes.
        const qsizetype room = std::min<qsizetype>(capacity - produced, 1 << 30);
        zs.avail_out = uInt(room);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        produced += room - qsizetype(zs.avail_out);
        if (rc == Z_STREAM_END)
            break;
        // No progress was possible and the input is used up, so the stream was cut short.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            return fail(QStringLiteral("Komprimirani odgovor je nepotpun."));
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            const QString msg = zs.msg ? QString::fromLatin1(zs.msg) : QString::number(rc);
            return fail(QStringLiteral("Komprimirani odgovor je oštećen (%1).").arg(msg));
        }
        // Input gone with output room to spare means zlib has nothing more to give. If the room is
        // used up instead, output may still be pending, so the loop goes on with a larger buffer.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            return fail(QStringLiteral("Komprimirani odgovor je nepotpun."));
    }
    out.truncate(produced);
    return out;
}

} // namespace

// error is written only on failure. refused becomes true only for a result that is too large or
// cannot be allocated; a damaged or incomplete stream leaves it false.
std::optional<QByteArray> inflateZlib(QByteArrayView stream, qsizetype maxSize, QString *error, bool *refused)
{
    if (refused)
        *refused = false;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        if (error)
            *error = QStringLiteral("zlib se ne može pokrenuti.");
        return std::nullopt;
    }
    std::optional<QByteArray> out;
    // Catching here lets control reach inflateEnd, so zlib's own memory is released after a failed
    // allocation too.
    try {
        out = inflateInto(zs, stream, maxSize, error, refused);
    } catch (const std::bad_alloc &) {
        // A size within the limit that this machine cannot give: an error, not the end of the program.
        if (error)
            *error = QStringLiteral("Nema dovoljno memorije za raspakirani odgovor.");
        if (refused)
            *refused = true;
        out.reset();
    }
    inflateEnd(&zs);
    return out;
}

QString inflatedStatus(qsizetype packed, qsizetype plain)
{
    return QStringLiteral("Dekompresija: %1-->%2").arg(packed).arg(plain);
}

// A reply without the prefix passes through unchanged with status "OK.".
QByteArray postProcessReply(QByteArray reply, QString *status, qsizetype maxInflated, bool *refused)
{
    if (refused)
        *refused = false;
    if (!reply.startsWith(kCompressPrefix)) {
        if (status)
            *status = QStringLiteral("OK.");
        return reply;
    }
    // The view points into reply, which must stay alive and unchanged while packed is used.
    const QByteArrayView packed = QByteArrayView(reply).sliced(kCompressPrefixLength);
    QString error;
    bool givenUp = false;
    std::optional<QByteArray> inflated = inflateZlib(packed, maxInflated, &error, &givenUp);
    // A refusal puts the error text in the status. A damaged stream takes the path below instead:
    // it gives an empty reply and a status such as "Dekompresija: 500-->0".
    if (givenUp) {
        if (refused)
            *refused = true;
        if (status)
            *status = error;
        return {};
    }
    QByteArray plain = inflated ? std::move(*inflated) : QByteArray();
    if (status)
        *status = inflatedStatus(packed.size(), plain.size());
    return plain;
}

} // namespace zuva::service
