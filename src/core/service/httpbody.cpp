/*
 * Strips the transport form from an HTTP reply body.
 */
#include "core/service/httpbody.h"

#include "core/service/framing.h"

namespace zuva::service {

QByteArray unwrapHttpBody(QByteArray body, bool base64, QString *note)
{
    if (base64) {
        QByteArray compact = body;
        compact.replace("\r", "").replace("\n", "").replace(" ", "");
        // Decoding stops at the first invalid character, so an error page falls through to the
        // untouched body instead of becoming garbage.
        if (auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors))
            return std::move(*decoded);
        if (note)
            *note = QStringLiteral("nije Base64, uzima se kakav je");
        return body;
    }
    // "AB" behind the prefix 02 00 00 00 is 6 bytes and matches 6 - 4.
    if (body.size() >= 4 && blockLengthOf(body) == quint32(body.size() - 4))
        return body.remove(0, 4);
    if (!body.isEmpty() && note)
        *note = QStringLiteral("nije blok, uzima se kakav je");
    return body;
}

} // namespace zuva::service
