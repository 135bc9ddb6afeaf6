/*
 * Builds the SQL and dialog texts for editing station groups, and carries out membership changes
 * itself. A table row becomes a StationGroup snapshot; adding or removing a member derives a new
 * list from the snapshot's stations text and passes it to storeList, which decides whether an
 * UPDATE is sent. The other statement builders only return text for the caller to run. Since the
 * new list starts from the snapshot and not from the database, the group must be read again after
 * each stored change, or the next change would overwrite it.
 */
#include "core/admin/stationgroups.h"

#include "core/presentation/memberlist.h"
#include "core/data/memtable.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"

namespace zuva::admin {

namespace {

data::Result storeList(data::TZUVA_DM &dm, const StationGroup &group, const std::optional<QString> &list)
{
    // Has to come before the comparison and the UPDATE, because both dereference list.
    if (!list)
        return data::Result::failure(presentation::memberListError(group.name));
    if (*list == group.stations)
        return data::Result::success();
    return dm.ExecSQL(storeMembersStatement(group.key, *list));
}

} // namespace

std::optional<StationGroup> stationGroupAt(const data::MemTable &groups, int row)
{
    const int key = groups.fieldIndex(u"grupa");
    // The order of these tests matters: isNull is reached only with a row and a column that exist.
    if (row < 0 || row >= groups.rowCount() || key < 0 || groups.isNull(row, key))
        return std::nullopt;
    StationGroup g;
    g.key = groups.integer(row, key);
    const int name = groups.fieldIndex(u"naziv");
    const int stations = groups.fieldIndex(u"stanice");
    // A missing name or stations column gives an empty string, while a missing key column rejects
    // the row above.
    g.name = name >= 0 ? groups.text(row, name) : QString();
    g.stations = stations >= 0 ? groups.text(row, stations) : QString();
    return g;
}

int stationGroupRow(const data::MemTable &groups, qint64 key)
{
    // A missing column makes c negative, which ends the loop before its first pass and gives -1.
    const int c = groups.fieldIndex(u"grupa");
    for (int r = 0; c >= 0 && r < groups.rowCount(); ++r)
        if (!groups.isNull(r, c) && groups.integer(r, c) == key)
            return r;
    return -1;
}

QString newGroupCaption()
{
    return QStringLiteral("Nova grupa stanica");
}

QString newGroupPrompt()
{
    return QStringLiteral("Naziv grupe");
}

QString newGroupPresetName()
{
    return QStringLiteral("Nova grupa");
}

QString addGroupStatement(int userCode, const QString &name)
{
    // The name is free text and goes through SqlString; the user code is an int and is appended
    // directly.
    return QStringLiteral("INSERT INTO GRUPE_STANICA (\"grupa\", \"korisnik\", \"naziv\") VALUES (0, ")
        + QString::number(userCode) + QStringLiteral(", ") + data::SqlString(name) + u')';
}

QString renameGroupStatement(qint64 key, const QString &name)
{
    return QStringLiteral("UPDATE GRUPE_STANICA set \"naziv\" = ") + data::SqlString(name)
        + QStringLiteral(" where \"grupa\" = ") + QString::number(key);
}

QString deleteGroupCaption()
{
    return QStringLiteral("BRISANJE GRUPE");
}

QString deleteGroupQuestion(const QString &name)
{
    return QStringLiteral("Obrisati grupu stanica \"") + name + QStringLiteral("\" ?");
}

QString deleteGroupStatement(qint64 key)
{
    return QStringLiteral("DELETE FROM GRUPE_STANICA where \"grupa\" = ") + QString::number(key);
}

QString storeMembersStatement(qint64 key, const QString &list)
{
    // The list is made of digits and commas only (memberlist.h); quoted all the same.
    return QStringLiteral("UPDATE GRUPE_STANICA set \"stanice\" = ") + data::SqlString(list)
        + QStringLiteral(" where \"grupa\" = ") + QString::number(key);
}

data::Result addGroupMember(data::TZUVA_DM &dm, const StationGroup &group, qint64 code)
{
    return storeList(dm, group, presentation::memberListWith(group.stations, code));
}

data::Result removeGroupMember(data::TZUVA_DM &dm, const StationGroup &group, qint64 code)
{
    return storeList(dm, group, presentation::memberListWithout(group.stations, code));
}

} // namespace zuva::admin
