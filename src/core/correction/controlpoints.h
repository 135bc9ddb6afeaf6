#pragma once

#include "core/correction/editorsource.h"
#include "core/correction/editstep.h"
#include "core/correction/rows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zuva::correction {

// Control points: readings of a station taken apart from its logger (a staff gauge read by
// hand), the reference against which the series is corrected. The editor loads them with its
// rows, the window shows them as a table on "Podaci" ("Termin (CET)", "Podatak", the field
// "Opis:") and as points on the graph; they are edited, imported from control-point files and
// saved or discarded with the rows (the same undo history and save).

struct ControlPointImportOptions
{
    bool onlyInPeriod = false;       // "Učitaj KT samo za zadani vremenski raspon"
    bool allowOtherStations = false; // "Dopusti učitavanje kontrolnih točaka drugih stanica"
};

struct ImportMessage
{
    QString text;
    QString caption;
};

struct ControlPointImport
{
    EditStep step;                // the points added, one undo step for all files
    QList<ImportMessage> messages; // in order; the window shows each in a box
    int files = 0;                // files read (completely or up to a stop)
};

// "Učitaj KT": the files one after the other. A file of another station (with the check on) or
// one with a broken header adds its message and imports nothing from it; a file that cannot be
// read at all stops the import of the remaining files ("Greška u učitavanju kontrolnih točaka").
// Every point becomes a new row with "opis" "Dodano iz datoteke"; a point at a time that already
// has one becomes a second point there. With onlyInPeriod only points the editor's period would
// load are taken (after 00:00 of the first day, before 00:00 of the day after the last).
ControlPointImport importControlPoints(const QStringList &paths, const ControlPointImportOptions &options,
                                       const StationFacts &station, const QDate &first, const QDate &last,
                                       quint32 nextUid);

// Tooltip over a point at time t: "Kontrolna točka:", "Termin: ", "Podatak: ", the description;
// without a point at t only "Kontrolna točka:" and the time. 23:59 is shown as 24:00.
QString controlPointTooltip(const ControlPoints &points, WallMsecs t);

} // namespace zuva::correction
