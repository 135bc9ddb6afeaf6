// The zlib wrapper on any bytes, as a reply arrives: "_compress:" + stream is inflated within a
// bound, anything else is kept as it came. An inflated result never exceeds the bound. A table
// reply read in one pass gives the table that inflating it whole and reading it gives.
#include "core/service/compression.h"
#include "core/service/tablereply.h"
#include "core/service/tablestream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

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

    // A table reply: the input inflated is taken as the reply text after the compression prefix.
    QByteArray whole(zuva::service::kCompressPrefix);
    whole += stream;
    zuva::data::MemTable table;
    qsizetype size1 = 0;
    if (zuva::service::readCompressedTable(whole, zuva::service::kTableReplyPrefix, table, kBound, &size1)) {
        const qsizetype prefix = qsizetype(std::strlen(zuva::service::kTableReplyPrefix));
        zuva::data::MemTable expected;
        if (!inflated || inflated->size() != size1 || !inflated->startsWith(zuva::service::kTableReplyPrefix)
            || !zuva::service::readTableStream(QByteArrayView(*inflated).sliced(prefix), expected, &error)
            || zuva::service::writeTableStream(expected) != zuva::service::writeTableStream(table))
            std::abort();
    }
    return 0;
}
