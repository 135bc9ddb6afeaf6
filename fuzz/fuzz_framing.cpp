// The link's framing on any bytes: the stream is cut into pieces as the network might deliver it and
// read as lines and blocks in the order the input's first bytes choose, under small limits, the way
// the client and the service read a connection.
#include "core/service/framing.h"

#include <cstdint>
#include <cstdlib>

using zuva::service::FrameReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t plan = data[0];
    const qsizetype piece = 1 + data[1] % 64;
    const QByteArrayView bytes(data + 2, qsizetype(size - 2));

    FrameReader reader;
    qsizetype given = 0;
    int step = 0;
    while (given < bytes.size() || reader.buffered() > 0) {
        if (given < bytes.size()) {
            const qsizetype n = qMin(piece, bytes.size() - given);
            reader.append(bytes.sliced(given, n));
            given += n;
        }
        const bool wantLine = (plan >> (step++ % 8)) & 1;
        QByteArray out;
        FrameReader::Status s;
        if (wantLine) {
            s = reader.takeLine(&out, 256);
            if (s == FrameReader::Status::Complete) {
                if (out.size() > 256 || out.contains("\r\n"))
                    std::abort();
                if (const auto header = zuva::service::parseHeaderLine(out))
                    if (header->length < 0 || header->length > zuva::service::kMaxBlockLength)
                        std::abort();
            }
        } else {
            s = reader.takeBlock(&out, 4096);
            if (s == FrameReader::Status::Complete && out.size() > 4096)
                std::abort();
        }
        if (s == FrameReader::Status::TooLarge || s == FrameReader::Status::LineTooLong)
            break; // the connection would be closed here
        if (s == FrameReader::Status::Incomplete && given >= bytes.size())
            break;
    }
    return 0;
}
