#pragma once

#include "core/app/windows1250.h"

namespace zuva::service {

// Every text on the service link (requests, replies, the table stream, messages) is a byte string
// in Windows-1250, the character set of the receiving centre and of its other clients; every
// length on the link counts these bytes. The link's names for the one codec.
inline QString fromWire(QByteArrayView bytes)
{
    return app::fromWindows1250(bytes);
}
inline QByteArray toWire(QStringView text)
{
    return app::toWindows1250(text);
}
inline QByteArray toWire(const QString &text) // also takes concatenations
{
    return app::toWindows1250(QStringView(text));
}

} // namespace zuva::service
