#pragma once

#include <QList>
#include <QString>

namespace zuva::presentation {

// Statements of the latest-data overview (identical in both modes).

// The view's filters. channelOnly: 0 none, 1 "Samo kanal #1", 2 "Samo kanal #2".
struct OverviewFilter
{
    bool onlyActive = true;
    bool groupFilter = false;
    QString groupStations; // the current group's "stanice" text
    int channelOnly = 0;
};

// The where clause W (with its leading and trailing blanks, exactly as the list joins it).
QString overviewWhereClause(const OverviewFilter &filter);
// The order clause of a sort code 0 to 6; any other code orders like 0.
QString overviewOrderClause(int sortCode);
QString overviewStatement(int userCode, const OverviewFilter &filter, int sortCode);
QString companionStatement(int userCode, const OverviewFilter &filter, int sortCode);
QString stationRecordStatement(qint64 stationCode);

// Sort codes by the field whose title was clicked; -1 for a title that does not sort.
int sortCodeForField(const QString &field);
QString sortFieldForCode(int sortCode);
// The incremental search looks up codes when the list is sorted by code, names otherwise.
bool searchByCode(int sortCode);

// The grid's columns by the user's kind (administrators see more, in narrower columns).
struct OverviewColumn
{
    QString field;
    int widthChars = 0;
    QString title;
};
QList<OverviewColumn> overviewColumns(bool administrator);

} // namespace zuva::presentation
