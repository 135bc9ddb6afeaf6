// The service's reading of an HTTP request head on any bytes: it is accepted with a length that is
// never negative, or refused with a status and a text to answer.
#include "httphead.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray head(reinterpret_cast<const char *>(data), qsizetype(size));
    zuva::centre::HttpHead parsed;
    int status = 0;
    QString error;
    if (zuva::centre::parseHttpHead(head, &parsed, &status, &error)) {
        if (parsed.contentLength < 0 || !parsed.version.startsWith("HTTP/1.") || parsed.headers.contains("transfer-encoding"))
            std::abort();
    } else if (status < 400 || status > 499 || error.isEmpty()) {
        std::abort();
    }
    return 0;
}
