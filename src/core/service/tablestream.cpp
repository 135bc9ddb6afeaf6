#include "core/service/tablestream.h"

namespace zuva::service {

bool readTableStream(QByteArrayView, data::MemTable &, QString *error)
{
    if (error)
        *error = QStringLiteral("Nije još ugrađeno.");
    return false;
}

QByteArray writeTableStream(const data::MemTable &, const QString &)
{
    return {};
}

} // namespace zuva::service
