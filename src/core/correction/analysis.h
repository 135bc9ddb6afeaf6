#pragma once

#include "core/correction/editstep.h"
#include "core/correction/rows.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zuva::correction {

// Data analysis and repair: checks the editor's rows of one channel against the rules of an
// hourly series and, when asked, repairs what it finds. The rules: every full hour has a row; a
// full-hour row is marked regular ("D") and the midnight that ends a day is stamped 23:59:59
// (never 00:00); a row off the full hour is marked extraordinary ("N") and lies at least 5
// minutes from a full hour (the shortest measuring interval).
//
// analyse() walks a copy of the rows once and returns the report (the text area's lines) and the
// repairs as one edit step; it never changes its input. Without a repair option the step is empty.
// A window binds: the scope choice and the five options to AnalysisOptions, "Analiza podataka"
// to StationDataEditor::analyse(), the text area to the report lines; it asks
// texts::analyseWithRepairs() first when any repair option is ticked, and unticks the repair
// options after every run and whenever the editor (re)loads.

enum class AnalysisScope : quint8 {
    All,         // "sve"
    MissingOnly, // "samo nedostajuće podatke"
    TimesOnly    // "samo probleme u terminima"
};

struct AnalysisOptions
{
    AnalysisScope scope = AnalysisScope::All;
    bool fixRegularMarks = false;      // "Ispravi greške u redovnim podacima"
    bool fixMidnight = false;          // "Ispravi krivo zapisan podatak u ponoć"
    bool fixNearFullHour = false;      // "Ispravi termine +- 5 min oko punog sata"
    bool fillFromMinuteRow = false;    // "Dodaj podatak u puni sat ako postoji minutni"
    bool fillFromPreviousHour = false; // "Dodaj podatak u puni sat ako postoji podatak prethodnog sata"

    bool anyRepair() const
    {
        return fixRegularMarks || fixMidnight || fixNearFullHour || fillFromMinuteRow || fillFromPreviousHour;
    }
    static AnalysisOptions allRepairs()
    {
        return {AnalysisScope::All, true, true, true, true, true};
    }
};

struct AnalysisCounters
{
    int total = 0;
    int regular = 0;
    int extraordinary = 0;
    int wrongRegular = 0;       // full-hour rows written wrongly
    int wrongExtraordinary = 0; // off-hour rows written wrongly
    int missing = 0;            // full hours without a row
    int errors = 0;
    int repaired = 0;
};

struct AnalysisResult
{
    QStringList report;
    AnalysisCounters counters;
    EditStep repairs;
    QString reportText() const { return report.join(u'\n'); }
};

// first, last: the editor's period (whole days). nextUid: the uid of the first row a repair adds.
AnalysisResult analyse(const DataRows &rows, const AnalysisOptions &options, const QDate &first, const QDate &last,
                       quint32 nextUid);

// A time in the report: "05.03.2024. 14:00"; exactly 00:00:00 and 23:59:59 are "24:00" of the day
// that ends.
QString analysisTimeText(WallMsecs t);

// The fixed explanation the text area shows whenever the editor opens.
QStringList analysisExplanation();

// Saves a report as a text file (Windows-1250, CR LF). Empty text on success, else the error.
QString saveAnalysisReport(const QString &path, const QStringList &report);

} // namespace zuva::correction
