/*
 * Gives the service interface its destructor and a default byte request that yields an error text
 * and no reply.
 */
#include "core/data/remoteservice.h"

namespace zuva::data {

RemoteService::~RemoteService() = default;

std::optional<QByteArray> RemoteService::requestBytes(const QByteArray &, const QByteArray &, QString *error)
{
    if (error)
        *error = QStringLiteral("Servis ne prenosi odgovore bajt po bajt.");
    return std::nullopt;
}

} // namespace zuva::data
