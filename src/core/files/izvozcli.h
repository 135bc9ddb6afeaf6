#pragma once

#include "core/data/clisession.h"
#include "core/files/exportcommands.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

namespace zuva::files {

// The exports from the command line (program "zuva_izvoz"): the same settings profile as the
// program, login as the profile's user, the export right checked, one or more exports of one
// station channel for a year or a period, the result texts printed. No window.
struct IzvozOptions
{
    QStringList programArguments; // profile name and switches, as the program takes them
    int station = -1;
    int channel = 1;
    QDate first;
    QDate last;
    QList<ExportKind> kinds{ExportKind::SvData};
    bool sevenDigit = false;
    bool regularOnly = false; // "dnevni": only the rows on the full hour
    bool analysis = false;    // "--analiza": the data analysis instead of the exports
    QString folder; // empty: the program's "Datoteke"
    bool help = false;
};

// The exit code of "--analiza" when the analysis found an error (0 when it found none).
inline constexpr int IzvozAnalysisFoundErrors = 5;

QString izvozUsage();
// false with *error when the arguments cannot be used.
bool parseIzvozArguments(const QStringList &arguments, IzvozOptions *options, QString *error);

// Where the command finds its settings (the command-line session's environment).
struct IzvozEnvironment
{
    data::CliEnvironment session;
};

// Opens the command's session (profile, connection, login) and checks the export right, printing
// the profile's warnings and any reason to stop to err. data::CliOk or the exit code.
int openIzvozSession(data::CliSession &session, const IzvozOptions &options, QTextStream &err);

// Runs the exports: result texts to out, problems to err. Returns a data::CliExit code
// (CliFailed when at least one export gave an error text). "--analiza" is run by the data
// correction core (correction/izvozanalysis.h), which the program calls instead.
int runIzvoz(const IzvozOptions &options, const IzvozEnvironment &env, QTextStream &out, QTextStream &err);

} // namespace zuva::files
