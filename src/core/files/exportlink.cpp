#include "core/files/exportlink.h"

#include "core/data/zuvadm.h"
#include "core/files/svformat.h"

namespace zuva::files {

ExportLink::~ExportLink() = default;

std::optional<QByteArray> DataModuleExportLink::request(const QByteArray &request, const QByteArray &headerKeyword,
                                                        QString *error)
{
    if (!m_dm.service()) {
        if (error)
            *error = QStringLiteral("Veza na server nije uspostavljena.");
        return std::nullopt;
    }
    const std::optional<QString> reply =
        m_dm.ServiceRequest(fromWindows1250(request), QString::fromLatin1(headerKeyword));
    if (!reply)
        return std::nullopt;
    return toWindows1250(*reply);
}

} // namespace zuva::files
