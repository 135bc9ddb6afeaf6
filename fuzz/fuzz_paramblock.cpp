// The logger parameter block on any bytes: the check, the decoder, and encoding what was decoded.
// A block that passes the check must come back from the encoder 768 bytes long with a sound CRC.
#include "core/station/paramblock.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const QString check = zuva::station::paramBlockCheck(bytes);
    const zuva::station::ParamBlock block = zuva::station::decodeParamBlock(bytes);
    (void)zuva::station::restartStatusText(block.restartStatus);
    const QByteArray encoded = zuva::station::encodeParamBlock(block, QStringLiteral("38598000000"));
    if (encoded.size() != 768 || !zuva::station::paramBlockCheck(encoded).isEmpty())
        std::abort();
    if (check.isEmpty() && size != 768)
        std::abort();
    return 0;
}
