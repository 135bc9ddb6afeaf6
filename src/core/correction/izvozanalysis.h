#pragma once

#include "core/files/izvozcli.h"

class QTextStream;

namespace zuva::correction {

// "zuva_izvoz --analiza": the data analysis of one station channel for a period, for a nightly
// quality check of every station. The same session as the exports (profile, login, export
// right); the report is written, without repairs, to Analiza_<station>_<channel>_<first>_<last>.txt
// in the folder (the program's "Datoteke" unless --mapa), and one summary line goes to out.
// Exit: data::CliOk when the analysis found no error, files::IzvozAnalysisFoundErrors when it found
// one or the period holds no row at all, data::CliFailed when the rows could not be read or the report not written, or the
// session's code.
int runIzvozAnalysis(const files::IzvozOptions &options, const files::IzvozEnvironment &env, QTextStream &out,
                     QTextStream &err);

} // namespace zuva::correction
