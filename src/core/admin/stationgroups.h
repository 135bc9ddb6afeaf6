#pragma once

#include "core/data/result.h"

#include <QList>
#include <QString>

#include <optional>

namespace zuva::data {
class MemTable;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::admin {

// The window "Grupe stanica korisnika" without widgets: the user's groups (the data module's grupe,
// "select * from GRUPE_STANICA where "korisnik" = " + user code), and the statements of every change.
// Each change goes through ExecSQL, locally or through the service, and its result is shown.

struct StationGroup
{
    qint64 key = -1; // "grupa"
    QString name;    // "naziv"
    QString stations; // "stanice" as stored
};
std::optional<StationGroup> stationGroupAt(const data::MemTable &groups, int row);
// The row of the group with key (-1 when gone).
int stationGroupRow(const data::MemTable &groups, qint64 key);

// "Dodaj grupu": the input box and its preset name (kept when the box is cancelled).
QString newGroupCaption();
QString newGroupPrompt();
QString newGroupPresetName();
QString addGroupStatement(int userCode, const QString &name);
QString renameGroupStatement(qint64 key, const QString &name);
QString deleteGroupCaption();
QString deleteGroupQuestion(const QString &name);
QString deleteGroupStatement(qint64 key);
QString storeMembersStatement(qint64 key, const QString &list);

// "Dodaj" and "Izbaci" of a member: the new list stored for the group, or a failure (a refused
// stored list never reaches SQL). Nothing is sent when the list stays the same.
data::Result addGroupMember(data::TZUVA_DM &dm, const StationGroup &group, qint64 code);
data::Result removeGroupMember(data::TZUVA_DM &dm, const StationGroup &group, qint64 code);

} // namespace zuva::admin
