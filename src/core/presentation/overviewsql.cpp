/*
 * Builds the SQL texts of the overview and defines its sort codes and columns. The main and
 * companion statements share one where clause and one order clause, so both lists are filtered and
 * sorted alike. The clauses are joined as plain text and depend on each piece ending in a blank
 * where another follows. A sort code from 0 to 6 links a column's field name to its order clause,
 * so sortCodeForField(), sortFieldForCode() and overviewOrderClause() have to change together.
 */
#include "core/presentation/overviewsql.h"

#include "core/presentation/configsql.h"

namespace zuva::presentation {

namespace {

// Looks for the word "where" in the text so far to choose between opening the clause and extending
// it. The condition must end in a blank, because a following "and " or "order by " brings none of
// its own.
void appendCondition(QString &w, const QString &condition)
{
    if (w.contains(QStringLiteral("where")))
        w += QStringLiteral("and ") + condition;
    else
        w += QStringLiteral(" where ") + condition;
}

} // namespace

QString overviewWhereClause(const OverviewFilter &filter)
{
    // Even without a condition the clause is one blank, which separates the closing bracket of the
    // procedure call from "order by".
    QString w = filter.onlyActive ? QStringLiteral(" where ZADNJI_PODACI_STANICA.\"AKTIVNA\" = 'D' ") : QStringLiteral(" ");
    if (filter.groupFilter) {
        const QString list = stationListSql(filter.groupStations);
        // An empty list adds no condition, since "in ()" is not valid SQL; the rows are then not
        // narrowed by group.
        if (!list.isEmpty())
            appendCondition(w, QStringLiteral("ZADNJI_PODACI_STANICA.\"XVD_SIFRA\" in (") + list + QStringLiteral(") "));
    }
    // Values other than 1 and 2 leave both channels in. With onlyActive and channel 1 the result
    // reads: where "AKTIVNA" = 'D' and "KANAL" = 1, each with its table prefix.
    if (filter.channelOnly == 1)
        appendCondition(w, QStringLiteral("ZADNJI_PODACI_STANICA.\"KANAL\" = 1 "));
    else if (filter.channelOnly == 2)
        appendCondition(w, QStringLiteral("ZADNJI_PODACI_STANICA.\"KANAL\" = 2 "));
    return w;
}

// Each order ends with station code and channel, so rows that tie on the leading field keep a
// predictable order and a station's channels stay together within the tie.
QString overviewOrderClause(int sortCode)
{
    switch (sortCode) {
    case 1:
        return QStringLiteral("ZADNJI_PODACI_STANICA.\"IME_STANICE\", ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", "
                              "ZADNJI_PODACI_STANICA.\"KANAL\"");
    case 2:
        return QStringLiteral("ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", ZADNJI_PODACI_STANICA.\"KANAL\"");
    case 3:
        // Ascending, unlike the other measured values: the lowest voltages come first. It sorts by
        // Z_NAPON, not by the NAPON field that the column shows.
        return QStringLiteral("ZADNJI_PODACI_STANICA.\"Z_NAPON\", ZADNJI_PODACI_STANICA.\"TERMIN\" "
                              "desc,ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", ZADNJI_PODACI_STANICA.\"KANAL\"");
    case 4:
        // The absolute value ranks a large fall beside a large rise: -5 comes before 3.
        return QStringLiteral("ABS(ZADNJI_PODACI_STANICA.\"PRIRAST\") desc, ZADNJI_PODACI_STANICA.\"TERMIN\" "
                              "desc,ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", ZADNJI_PODACI_STANICA.\"KANAL\"");
    case 5:
        return QStringLiteral("ZADNJI_PODACI_STANICA.\"ALARM\" desc, ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", "
                              "ZADNJI_PODACI_STANICA.\"KANAL\"");
    case 6:
        return QStringLiteral("ZADNJI_PODACI_STANICA.\"Z_PROTOK\" desc, ZADNJI_PODACI_STANICA.\"TERMIN\" "
                              "desc,ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", ZADNJI_PODACI_STANICA.\"KANAL\"");
    default:
        return QStringLiteral("ZADNJI_PODACI_STANICA.\"TERMIN\" desc, ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", "
                              "ZADNJI_PODACI_STANICA.\"KANAL\"");
    }
}

QString overviewStatement(int userCode, const OverviewFilter &filter, int sortCode)
{
    // The user code is an argument of the selectable procedure, while the filter is applied to the
    // rows it returns.
    return QStringLiteral("select * from ZADNJI_PODACI_STANICA(") + QString::number(userCode) + u')'
        + overviewWhereClause(filter) + QStringLiteral("order by ") + overviewOrderClause(sortCode);
}

QString companionStatement(int userCode, const OverviewFilter &filter, int sortCode)
{
    // The inner join leaves out rows whose station has no STANICE record, so this list can be
    // shorter than the main one. Lookups therefore go by station and channel, not by row position.
    return QStringLiteral(
               "SELECT ZADNJI_PODACI_STANICA.\"XVD_SIFRA\", ZADNJI_PODACI_STANICA.\"KANAL\", "
               "ZADNJI_PODACI_STANICA.\"FKOTA_NULE\", ZADNJI_PODACI_STANICA.\"IME_STANICE\", STANICE.\"br_dec1\", "
               "STANICE.\"br_dec2\", STANICE.\"jedinica1\", STANICE.\"jedinica2\", STANICE.\"apsolutno\", "
               "STANICE.\"protok\", STANICE.\"ls_protok\" FROM ZADNJI_PODACI_STANICA(")
        + QString::number(userCode) + u')'
        + QStringLiteral("  INNER JOIN STANICE ON (ZADNJI_PODACI_STANICA.\"XVD_SIFRA\" = STANICE.\"qtmm_sifra\")")
        + overviewWhereClause(filter) + QStringLiteral("order by ") + overviewOrderClause(sortCode);
}

QString stationRecordStatement(qint64 stationCode)
{
    // The code is an integer, so its text can be joined in without quoting.
    return QStringLiteral("select * from STANICE where \"qtmm_sifra\" = ") + QString::number(stationCode);
}

int sortCodeForField(const QString &field)
{
    // The position in this array is the sort code: "NAPON" at index 3 leads to case 3 of the order
    // clause. A new field needs its case there and a higher loop bound below.
    static const QString fields[] = {
        QStringLiteral("TERMIN"), QStringLiteral("IME_STANICE"), QStringLiteral("XVD_SIFRA"), QStringLiteral("NAPON"),
        QStringLiteral("PRIRAST"), QStringLiteral("ALARM"), QStringLiteral("PROTOK"),
    };
    for (int i = 0; i < 7; ++i) {
        if (field.compare(fields[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    // Marks a column that has no sort order, such as TIP. Passed on as a sort code, -1 would take
    // the default and sort by TERMIN.
    return -1;
}

QString sortFieldForCode(int sortCode)
{
    switch (sortCode) {
    case 1:
        return QStringLiteral("IME_STANICE");
    case 2:
        return QStringLiteral("XVD_SIFRA");
    case 3:
        return QStringLiteral("NAPON");
    case 4:
        return QStringLiteral("PRIRAST");
    case 5:
        return QStringLiteral("ALARM");
    case 6:
        return QStringLiteral("PROTOK");
    // Code 0 and unknown codes both name TERMIN, matching the default of overviewOrderClause(), so
    // the marked column agrees with the actual order.
    default:
        return QStringLiteral("TERMIN");
    }
}

bool searchByCode(int sortCode)
{
    // Code 2 is the order by XVD_SIFRA.
    return sortCode == 2;
}

QList<OverviewColumn> overviewColumns(bool administrator)
{
    // The field names must stay those that overviewCellColours() and sortCodeForField() compare
    // with, or a column loses its colours or its sorting.
    if (administrator)
        return {
            {QStringLiteral("XVD_SIFRA"), 6, QStringLiteral("Šifra")},
            {QStringLiteral("IME_STANICE"), 20, QStringLiteral("Ime stanice")},
            {QStringLiteral("TERMIN"), 17, QStringLiteral("Termin")},
            {QStringLiteral("TIP"), 1, QStringLiteral("T")},
            {QStringLiteral("KANAL"), 2, QStringLiteral("#")},
            {QStringLiteral("PODATAK"), 12, QStringLiteral("Podatak")},
            {QStringLiteral("APSOLUTNI_PODATAK"), 11, QStringLiteral("Apsolutni")},
            {QStringLiteral("PROTOK"), 12, QStringLiteral("Protok")},
            {QStringLiteral("NAPON"), 7, QStringLiteral("Napon")},
            {QStringLiteral("TEMPERATURA"), 7, QStringLiteral("Temper")},
            {QStringLiteral("PRIRAST"), 4, QStringLiteral("Prir")},
            {QStringLiteral("ALARM"), 17, QStringLiteral("Alarm")},
            {QStringLiteral("OPIS_ALARMA"), 14, QStringLiteral("Opis alarma")},
        };
    // This shorter set has no NAPON, PRIRAST or ALARM column, so sort codes 3, 4 and 5 have no
    // column here, and the red marks for voltage and alarm do not appear.
    return {
        {QStringLiteral("XVD_SIFRA"), 8, QStringLiteral("Šifra")},
        {QStringLiteral("IME_STANICE"), 30, QStringLiteral("Ime stanice")},
        {QStringLiteral("TERMIN"), 18, QStringLiteral("Termin")},
        {QStringLiteral("TIP"), 24, QStringLiteral("Tip")},
        {QStringLiteral("KANAL"), 6, QStringLiteral("Kanal")},
        {QStringLiteral("PODATAK"), 16, QStringLiteral("Podatak")},
        {QStringLiteral("APSOLUTNI_PODATAK"), 16, QStringLiteral("Apsolutni")},
        {QStringLiteral("PROTOK"), 16, QStringLiteral("Protok")},
    };
}

} // namespace zuva::presentation
