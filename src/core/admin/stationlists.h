#pragma once

#include <QList>
#include <QString>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::admin {

// Statements of the station lists of the administration windows. Codes come from the database as
// numbers and are written back as numbers, so nothing typed or stored as text reaches an in-clause.

// "select distinct "stanica" from PRAVA where "korisnik" = " + user code.
QString userStationCodesStatement(int userCode);
struct StationCodes
{
    bool ok = false;
    QList<qint64> codes;
    QString error;
};
StationCodes loadUserStationCodes(data::TZUVA_DM &dm, int userCode);

// "(101,205)" — the codes as an in-clause list.
QString codeListSql(const QList<qint64> &codes);

// "Raspoložive stanice" of the window "Dodavanje stanice korisniku": every station the user does not
// have yet (all stations when he has none).
QString availableStationsStatement(const QList<qint64> &userCodes);

// A group's members, and the user's stations that are not members. A user without stations has
// none available.
QString groupMembersStatement(const QList<qint64> &members);
QString groupAvailableStatement(const QList<qint64> &userCodes, const QList<qint64> &members);

} // namespace zuva::admin
