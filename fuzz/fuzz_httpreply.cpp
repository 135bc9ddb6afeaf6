// The client's handling of an HTTP reply body on any bytes, in both variants (block and web
// Base64), followed by the reply post-processing every reply gets. Unwrapping never makes a body
// longer, and a body kept as it came is said to be so.
#include "core/service/compression.h"
#include "core/service/httpbody.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool base64 = data[0] & 1;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString note;
    const QByteArray unwrapped = zuva::service::unwrapHttpBody(body, base64, &note);
    if (unwrapped.size() > body.size() || (!note.isEmpty() && unwrapped != body))
        std::abort();
    if (!base64 && note.isEmpty() && !body.isEmpty() && unwrapped.size() != body.size() - 4)
        std::abort();
    QString status;
    zuva::service::postProcessReply(unwrapped, &status, 16 << 20);
    if (status.isEmpty())
        std::abort();
    return 0;
}
