/*
 * Loads one station channel for a period and runs the analysis on it without an editor. The rows
 * live only for the duration of the call; the caller gets the result or an error text, and loaded
 * turns true only after the analysis has run.
 */
#include "core/correction/stationanalysis.h"

#include "core/correction/editorsource.h"
#include "core/correction/editortexts.h"
#include "core/data/dataset.h"
#include "core/data/zuvadm.h"

namespace zuva::correction {

StationAnalysis analyseStation(data::TZUVA_DM &dm, qint64 station, int channel, const QDate &first, const QDate &last,
                               AnalysisScope scope)
{
    StationAnalysis out;
    if (!checkedPeriod(first, last, &out.error))
        return out;
    data::Dataset ds(QStringLiteral("p1"));
    DataRows rows;
    QString why;
    // The rows are converted only if the query succeeded, and whichever step fails leaves its
    // reason in why.
    if (!dm.OpenQuery(ds, editorDataStatement(station, channel, first, last), &why) || !dataRowsFrom(ds.table(), &rows, &why)) {
        out.error = texts::loadFailedText() + QStringLiteral(": ") + why;
        return out;
    }
    AnalysisOptions options;
    options.scope = scope;
    // Loaded rows carry uids 0 to n-1, so the row count is the first free uid.
    out.result = analyse(rows, options, first, last, quint32(rows.size()));
    out.loaded = true;
    return out;
}

// The name depends on the arguments alone, so a repeated run for the same period arrives at the
// same file name.
QString analysisReportFileName(qint64 station, int channel, const QDate &first, const QDate &last)
{
    return QStringLiteral("Analiza_%1_%2_%3_%4.txt")
        .arg(station)
        .arg(channel)
        .arg(first.toString(QStringLiteral("yyyyMMdd")), last.toString(QStringLiteral("yyyyMMdd")));
}

} // namespace zuva::correction
