#include "core/service/compression.h"

#include <zlib.h>

#include <algorithm>

namespace zuva::service {

QByteArray deflateZlib(QByteArrayView data, int level)
{
    z_stream zs{};
    if (deflateInit(&zs, std::clamp(level, 0, 9)) != Z_OK)
        return {};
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
    out.truncate(produced);
    return out;
}

QByteArray compressReply(QByteArrayView data, int level)
{
    QByteArray out(kCompressPrefix, kCompressPrefixLength);
    out.append(deflateZlib(data, level));
    return out;
}

std::optional<QByteArray> inflateZlib(QByteArrayView stream, qsizetype maxSize, QString *error)
{
    auto fail = [error](const QString &text) -> std::optional<QByteArray> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return fail(QStringLiteral("zlib se ne može pokrenuti."));

    // Growing the output a little at a time is what makes naive inflating slow (the allocator
    // moves the buffer on every growth): start from a generous guess and double.
    qsizetype capacity = std::clamp<qsizetype>(stream.size() * 8, 64 * 1024, std::max<qsizetype>(maxSize, 1));
    QByteArray out(capacity, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    zs.avail_in = uInt(stream.size());
    qsizetype produced = 0;
    int rc = Z_OK;
    for (;;) {
        if (produced == capacity) {
            if (capacity >= maxSize) {
                inflateEnd(&zs);
                return fail(QStringLiteral("Raspakirani odgovor je veći od %1 bajtova.").arg(maxSize));
            }
            capacity = std::min<qsizetype>(capacity * 2, maxSize);
            out.resize(capacity);
        }
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        const qsizetype room = std::min<qsizetype>(capacity - produced, 1 << 30);
        zs.avail_out = uInt(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        produced += room - qsizetype(zs.avail_out);
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            inflateEnd(&zs);
            return fail(QStringLiteral("Komprimirani odgovor je nepotpun."));
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            const QString msg = zs.msg ? QString::fromLatin1(zs.msg) : QString::number(rc);
            inflateEnd(&zs);
            return fail(QStringLiteral("Komprimirani odgovor je oštećen (%1).").arg(msg));
        }
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            return fail(QStringLiteral("Komprimirani odgovor je nepotpun."));
        }
    }
    inflateEnd(&zs);
    out.truncate(produced);
    return out;
}

QByteArray postProcessReply(QByteArray reply, QString *status)
{
    if (!reply.startsWith(kCompressPrefix)) {
        if (status)
            *status = QStringLiteral("OK.");
        return reply;
    }
    const QByteArrayView packed = QByteArrayView(reply).sliced(kCompressPrefixLength);
    QByteArray plain = inflateZlib(packed).value_or(QByteArray());
    if (status)
        *status = QStringLiteral("Dekompresija: %1-->%2").arg(packed.size()).arg(plain.size());
    return plain;
}

} // namespace zuva::service
