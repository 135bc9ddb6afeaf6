/*
 * Builds the SQL text and the captions for the display list and for the configurations kept with
 * station groups. The functions only return strings; running a statement is left to the caller.
 * Codes and group numbers enter through QString::number, and a group's station text passes through
 * stationListSql before it reaches the WHERE clause.
 */
#include "core/presentation/configsql.h"

#include "core/presentation/memberlist.h"

#include <QStringList>

namespace zuva::presentation {

QString groupListStatement(int userCode)
{
    return QStringLiteral("select * from GRUPE_STANICA where \"korisnik\" = ") + QString::number(userCode);
}

QString displayListStatement(int userCode, const QString &groupStations)
{
    QString sql = QStringLiteral(
                      "SELECT PRAVA.*,STANICE.\"puno_ime\",STANICE.\"apsolutno\",STANICE.\"protok\",STANICE.\"sifra\","
                      "STANICE.\"vodotok\",STANICE.\"br_kanala\",STANICE.\"kota_nule\",STANICE.\"tip_stanice\","
                      "STANICE.\"ls_protok\" FROM PRAVA INNER JOIN STANICE ON (PRAVA.\"stanica\" = STANICE.\"qtmm_sifra\") "
                      "WHERE PRAVA.\"aktivna\"='D' and PRAVA.\"korisnik\" = ")
        + QString::number(userCode);
    // The list is tested after the filtering, not before: a text without a usable number yields an
    // empty list, and the condition is then left out, since "in ()" is not valid standard SQL.
    const QString list = stationListSql(groupStations);
    if (!list.isEmpty())
        sql += QStringLiteral(" and PRAVA.\"stanica\" in (") + list + u')';
    sql += QStringLiteral(" ORDER BY PRAVA.\"prikaz\", PRAVA.\"pozicija\", STANICE.\"puno_ime\" ,PRAVA.\"kanal\"");
    return sql;
}

QString groupConfigUpdateStatement(const QString &base64, qint64 group)
{
    // The text stands between the quotes unescaped, so it must be Base64, whose alphabet has no
    // apostrophe.
    return QStringLiteral("UPDATE GRUPE_STANICA set \"konfig_prik\" = '") + base64 + u'\''
        + QStringLiteral(" where \"grupa\" = ") + QString::number(group);
}

QString configCaption(bool groupFilterTicked, const QString &groupName)
{
    if (groupFilterTicked)
        return QStringLiteral("Konfiguracija prikaza grupe \"") + groupName + u'"';
    return QStringLiteral("Konfiguracija prikaza svih stanica");
}

QString groupFilterLabel(const QString &groupName)
{
    return QStringLiteral("Prikaz stanica grupe \"") + groupName + u'"';
}

QString stationListSql(const QString &stations)
{
    return memberListForFilter(stations);
}

} // namespace zuva::presentation
