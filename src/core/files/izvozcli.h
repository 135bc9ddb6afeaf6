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
    QString folder; // empty: the program's "Datoteke"
    bool help = false;
};

QString izvozUsage();
// false with *error when the arguments cannot be used.
bool parseIzvozArguments(const QStringList &arguments, IzvozOptions *options, QString *error);

// Where the command finds its settings (the command-line session's environment).
struct IzvozEnvironment
{
    data::CliEnvironment session;
};

// Runs the command: result texts to out, problems to err. Returns a data::CliExit code
// (CliFailed when at least one export gave an error text).
int runIzvoz(const IzvozOptions &options, const IzvozEnvironment &env, QTextStream &out, QTextStream &err);

} // namespace zuva::files
