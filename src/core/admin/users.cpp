/*
 * Reloads the data module's user list, finds the row to select afterwards and prepares defaults
 * for a new user. The reload replaces the contents of dm.Korisnik, so the wanted user is searched
 * again by code: an earlier row number could now belong to someone else.
 */
#include "core/admin/users.h"

#include "core/data/login.h"
#include "core/data/zuvadm.h"

namespace zuva::admin {

QString allUsersStatement()
{
    return QStringLiteral("select * from KORISNICI");
}

int userRow(const data::MemTable &users, qint64 kod)
{
    const int c = users.fieldIndex(u"kod");
    for (int r = 0; c >= 0 && r < users.rowCount(); ++r)
        if (!users.isNull(r, c) && users.integer(r, c) == kod)
            return r;
    return -1;
}

int reloadUserList(data::TZUVA_DM &dm, bool allUsers, int keepCode, QString *error)
{
    const QString statement = allUsers ? allUsersStatement()
                                       : data::UserStatement(dm.params().userName, dm.params().userPassword);
    if (!dm.OpenQuery(dm.Korisnik, statement, error))
        return -1;
    dm.Korisnik.attach();
    const data::MemTable &t = dm.Korisnik.table();
    if (t.rowCount() == 0)
        return -1;
    const int row = userRow(t, keepCode);
    // Row 0 exists here because an empty table has already returned -1.
    return row >= 0 ? row : 0;
}

QVariantList newUserValues(const data::MemTable &users)
{
    // One value per column, in the table's column order. Columns not named below stay invalid
    // QVariants, and a name the table lacks is skipped.
    QVariantList values(users.columnCount());
    auto set = [&](const char *name, const QVariant &v) {
        const int c = users.fieldIndex(QString::fromLatin1(name));
        if (c >= 0)
            values[c] = v;
    };
    set("kod", data::kNewUserKod);
    set("naziv", QStringLiteral("Novi korisnik"));
    set("program", QStringLiteral("D"));
    set("admin", QStringLiteral("N"));
    set("prava_pristupa", 0);
    set("zbir_doj", 0);
    set("poslano_sms", 0);
    set("poslano_email", 0);
    return values;
}

} // namespace zuva::admin
