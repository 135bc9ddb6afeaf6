#pragma once

#include <QString>

namespace zuva::centre {

class SqlSession;

// One row per access to the service in EVIDENCIJA_PRISTUPA (shown through V_NOVAEVIDENCIJA):
// the user's name (never a password), what happened, the peer's address, bytes moved and the
// kind of link. A failure to log never stops the service.
void logAccess(SqlSession &db, const QString &user, const QString &kind, const QString &peer, qint64 bytes,
               const QString &link);

} // namespace zuva::centre
