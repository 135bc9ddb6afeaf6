#pragma once

#include <QString>
#include <QStringList>

namespace zuva::app {

// The program's command line: three switches compared whole and case-sensitively, and the profile
// name, which only the first argument can give.
struct CommandLine
{
    QString profile; // trimmed; empty = default profile "Pregled"
    bool makerCredentials = false; // "KiRoPass"
    bool noSsl = false; // "BezSSL"
    bool editHelp = false; // "UrediHelp"

    // arguments without the program name
    static CommandLine parse(const QStringList &arguments);
};

} // namespace zuva::app
