/*
 * Writes one access record through the caller's session, ignoring a failed insert.
 */
#include "accesslog.h"

#include "sqlsession.h"

#include "core/app/timebase.h"

#include <QVariant>

namespace zuva::centre {

void logAccess(SqlSession &db, const QString &user, const QString &kind, const QString &peer, qint64 bytes,
               const QString &link)
{
    static const QString sql = QStringLiteral(
        "INSERT INTO EVIDENCIJA_PRISTUPA (TERMIN, KOD_KORISNIKA, KORISNIK, TIP_PRISTUPA, IP_ADRESA, PRENESENO, SERVIS) "
        "VALUES (?, (SELECT FIRST 1 \"kod\" FROM KORISNICI WHERE \"naziv\" = ?), ?, ?, ?, ?, ?)");
    // The same cut name goes into the row and into the lookup of the user's code; a name not in
    // KORISNICI leaves the code null.
    const QString name = user.left(40);
    QString error;
    db.execBound(sql,
                 {app::localNow(), name, name, kind.left(30), peer.left(46), bytes, link.left(40)},
                 &error);
}

} // namespace zuva::centre
