#pragma once

#include "core/correction/analysis.h"

#include <QDate>
#include <QString>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::correction {

// The analysis of one station channel without the editor, for a nightly quality check from the
// command line: the rows the editor would load for first .. last, analysed in the scope asked,
// never repaired.
struct StationAnalysis
{
    bool loaded = false; // false: *error says why nothing was analysed
    QString error;
    AnalysisResult result;
    bool foundErrors() const { return loaded && result.counters.errors > 0; }
};

StationAnalysis analyseStation(data::TZUVA_DM &dm, qint64 station, int channel, const QDate &first, const QDate &last,
                               AnalysisScope scope = AnalysisScope::All);

// "Analiza_<station>_<channel>_<first yyyyMMdd>_<last yyyyMMdd>.txt": the report's file in the
// data folder.
QString analysisReportFileName(qint64 station, int channel, const QDate &first, const QDate &last);

} // namespace zuva::correction
