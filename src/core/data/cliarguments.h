#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zuva::data {

// How the command-line tools read their arguments, so that they all take them alike: a word
// without a leading '-' is a program argument (the settings profile and the program's switches),
// "--pomoc", "-h" and "--help" ask for the usage, a switch of the tool stands alone, and every other
// option takes the next argument as its value.
struct CliWords
{
    QStringList programArguments;
    bool help = false;
};

// Each returns the error text, empty when accepted.
using CliSwitch = std::function<QString()>;
using CliValueOption = std::function<QString(const QString &name, const QString &value)>;

// A switch that only sets its flag.
inline CliSwitch cliFlag(bool &flag)
{
    return [&flag] {
        flag = true;
        return QString();
    };
}

// Walks the arguments: switches by name, other options through valueOption (which answers
// cliUnknownOption(name) for a name it does not know). False with *error at the first refusal.
bool walkCliArguments(const QStringList &arguments, const QHash<QString, CliSwitch> &switches,
    const CliValueOption &valueOption, CliWords *words, QString *error);

// The same, with the program's words and the help request put into the tool's options.
template <typename ToolOptions>
bool walkCliArgumentsInto(const QStringList &arguments, const QHash<QString, CliSwitch> &switches,
    const CliValueOption &valueOption, ToolOptions *options, QString *error)
{
    CliWords words;
    if (!walkCliArguments(arguments, switches, valueOption, &words, error))
        return false;
    options->programArguments = words.programArguments;
    options->help = words.help;
    return true;
}

QString cliUnknownOption(const QString &name);

// A date as the tools take it: d.M.yyyy (with or without the closing dot) or yyyy-MM-dd.
std::optional<QDate> cliDate(const QString &text);
// A whole number within min..max.
std::optional<int> cliNumber(const QString &text, int min, int max);

} // namespace zuva::data
