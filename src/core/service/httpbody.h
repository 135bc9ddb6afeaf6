#pragma once

#include <QByteArray>
#include <QString>

namespace zuva::service {

// The body of a reply that came over HTTP, made into what the TCP link would have delivered: the
// web variant's Base64 (line breaks and spaces allowed) is decoded, a block's 4-byte length prefix
// is removed when it matches the body. Anything else (an error page of a proxy) is kept as it came
// and *note (when given) says so; *note stays empty when the body had the expected form.
QByteArray unwrapHttpBody(QByteArray body, bool base64, QString *note = nullptr);

} // namespace zuva::service
