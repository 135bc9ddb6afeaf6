/*
 * Composes the SELECT statements for station lists and loads the distinct station codes recorded
 * for a user. Each builder tests for empty code lists before calling codeListSql, because "()" is
 * not a valid in-list in standard SQL. What an empty list means differs: no user codes gives all
 * stations in availableStationsStatement but none in groupAvailableStatement.
 */
#include "core/admin/stationlists.h"

#include "core/data/dataset.h"
#include "core/data/zuvadm.h"

namespace zuva::admin {

namespace {
const QString kStationColumns = QStringLiteral(
    "select \"qtmm_sifra\", \"puno_ime\", \"br_kanala\", \"aktivna\",\"opis_senzora1\",\"opis_senzora2\", "
    "\"jedinica1\", \"jedinica2\", \"br_dec1\", \"br_dec2\", \"z_termin\" from stanice");
const QString kNameColumns = QStringLiteral("select \"qtmm_sifra\", \"puno_ime\" from stanice where ");
const QString kByCode = QStringLiteral(" order by \"qtmm_sifra\"");
// A comparison with NULL is never true in SQL, so this condition yields no rows but keeps the
// result's columns.
const QString kNone = QStringLiteral("\"qtmm_sifra\" = NULL");
} // namespace

QString userStationCodesStatement(int userCode)
{
    return QStringLiteral("select distinct \"stanica\" from PRAVA where \"korisnik\" = ") + QString::number(userCode);
}

StationCodes loadUserStationCodes(data::TZUVA_DM &dm, int userCode)
{
    StationCodes out;
    data::Dataset ds(QStringLiteral("korisnickeSifre"));
    // On failure ok stays false and codes stays empty. Callers must test ok first, since an empty
    // list would otherwise read as a user without stations.
    if (!dm.OpenQuery(ds, userStationCodesStatement(userCode), &out.error))
        return out;
    const data::MemTable &t = ds.table();
    for (int r = 0; r < t.rowCount(); ++r)
        if (!t.isNull(r, 0))
            out.codes << t.integer(r, 0);
    out.ok = true;
    return out;
}

QString codeListSql(const QList<qint64> &codes)
{
    QString text = QStringLiteral("(");
    for (int i = 0; i < codes.size(); ++i) {
        if (i > 0)
            text += u',';
        text += QString::number(codes.at(i));
    }
    return text + u')';
}

QString availableStationsStatement(const QList<qint64> &userCodes)
{
    if (userCodes.isEmpty())
        return kStationColumns + kByCode;
    // Codes 101 and 205 give: where not ("qtmm_sifra" in (101,205)).
    return kStationColumns + QStringLiteral(" where not (\"qtmm_sifra\" in ") + codeListSql(userCodes) + u')' + kByCode;
}

QString groupMembersStatement(const QList<qint64> &members)
{
    if (members.isEmpty())
        return kNameColumns + kNone + kByCode;
    return kNameColumns + QStringLiteral("\"qtmm_sifra\" in ") + codeListSql(members) + kByCode;
}

QString groupAvailableStatement(const QList<qint64> &userCodes, const QList<qint64> &members)
{
    if (userCodes.isEmpty())
        return kNameColumns + kNone + kByCode;
    if (members.isEmpty())
        return kNameColumns + QStringLiteral("\"qtmm_sifra\" in ") + codeListSql(userCodes) + kByCode;
    // User codes 101, 205, 310 with member 205 leave stations 101 and 310.
    return kNameColumns + QStringLiteral("(\"qtmm_sifra\" in ") + codeListSql(userCodes)
        + QStringLiteral(") and (not (\"qtmm_sifra\" in ") + codeListSql(members) + QStringLiteral("))") + kByCode;
}

} // namespace zuva::admin
