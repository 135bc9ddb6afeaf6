// The zlib wrapper on any bytes, as a reply arrives: "_compress:" + stream is inflated within a
// bound, anything else is kept as it came. An inflated result never exceeds the bound.
#include "core/service/compression.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView stream(data, qsizetype(size));
    constexpr qsizetype kBound = 16 << 20;
    QString error;
    const auto inflated = zuva::service::inflateZlib(stream, kBound, &error);
    if (inflated ? inflated->size() > kBound : error.isEmpty())
        std::abort();
    if (inflated && zuva::service::deflateZlib(*inflated).isEmpty())
        std::abort();

    QString status;
    QByteArray reply(zuva::service::kCompressPrefix);
    reply += stream.first(qMin<qsizetype>(stream.size(), 4096));
    zuva::service::postProcessReply(reply, &status);
    if (status.isEmpty())
        std::abort();
    return 0;
}
