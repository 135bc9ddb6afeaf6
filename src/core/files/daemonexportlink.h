#pragma once

// The exports' link straight through the service client, replies byte for byte. Header-only so
// that this library does not depend on the service client's; include it where both are linked.

#include "core/files/exportlink.h"
#include "core/files/svformat.h"
#include "core/service/tcpprijemdaemon.h"

namespace zuva::files {

class DaemonExportLink final : public ExportLink
{
public:
    explicit DaemonExportLink(service::TTCPprijemDaemon &daemon) : m_daemon(daemon) {}

    std::optional<QByteArray> request(const QByteArray &request, const QByteArray &headerKeyword,
                                      QString *error) override
    {
        QByteArray reply;
        if (!m_daemon.Request(request, headerKeyword, 0, m_daemon.settings().timeoutMs, &reply)) {
            if (error) // a failed request leaves its error text in the reply
                *error = reply.isEmpty() ? m_daemon.lastStatus() : fromWindows1250(reply);
            return std::nullopt;
        }
        return reply;
    }

private:
    service::TTCPprijemDaemon &m_daemon;
};

} // namespace zuva::files
