#pragma once

#include "core/data/remoteservice.h"
#include "core/files/exportcommands.h"

#include <QDate>
#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTextStream;

namespace zuva::files {

class ExportLink;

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

// Exit codes.
enum IzvozExit : int {
    IzvozOk = 0,
    IzvozExportFailed = 1, // at least one export gave an error text
    IzvozBadArguments = 2,
    IzvozNoConnection = 3,
    IzvozNoLogin = 4,      // unknown user, or no right to export
};

QString izvozUsage();
// false with *error when the arguments cannot be used.
bool parseIzvozArguments(const QStringList &arguments, IzvozOptions *options, QString *error);

// Where the command finds its settings; tests replace the user's store and folders.
struct IzvozEnvironment
{
    QString programFolder;      // empty: the executable's folder
    QSettings *store = nullptr; // null: the user's store
    QString keyFilePath;        // empty: beside the store
    QString installationFile;   // empty: beside the program
    data::RemoteServiceFactory serviceFactory;
    // The byte link for remote mode (null result: through the data module's request).
    std::function<std::unique_ptr<ExportLink>(data::TZUVA_DM &)> linkFactory;
};

// Runs the command: result texts to out, problems to err. Returns an IzvozExit code.
int runIzvoz(const IzvozOptions &options, const IzvozEnvironment &env, QTextStream &out, QTextStream &err);

} // namespace zuva::files
