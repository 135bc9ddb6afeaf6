/*
 * Forwards each request unchanged to the data module's service call and hands its reply, or its
 * absence, straight back.
 */
#include "core/files/exportlink.h"

#include "core/data/zuvadm.h"

namespace zuva::files {

ExportLink::~ExportLink() = default;

std::optional<QByteArray> DataModuleExportLink::request(const QByteArray &request, const QByteArray &headerKeyword,
                                                        QString *error)
{
    return m_dm.ServiceRequestBytes(request, headerKeyword, error);
}

} // namespace zuva::files
