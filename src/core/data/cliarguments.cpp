/*
 * Sorts command-line words in one pass and converts date and number values. Each word is tried as
 * program argument, help request, switch and last as option with value; the first refusal ends the
 * walk with its text in *error.
 */
#include "core/data/cliarguments.h"

namespace zuva::data {

bool walkCliArguments(const QStringList &arguments, const QHash<QString, CliSwitch> &switches,
    const CliValueOption &valueOption, CliWords *words, QString *error)
{
    *words = CliWords{};
    const auto refused = [error](const QString &why) {
        if (why.isEmpty())
            return false;
        *error = why;
        return true;
    };
    // An option consumes the next word unseen, so a value may itself start with '-'.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (!a.startsWith(u'-')) {
            words->programArguments << a;
        } else if (a == u"--pomoc" || a == u"-h" || a == u"--help") {
            // The walk goes on, so a bad option after the help request still fails.
            words->help = true;
        } else if (const auto s = switches.constFind(a); s != switches.constEnd()) {
            if (refused((*s)()))
                return false;
        } else if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("Nedostaje vrijednost za ") + a;
            return false;
        } else if (refused(valueOption(a, arguments[++i]))) {
            return false;
        }
    }
    return true;
}

QString cliUnknownOption(const QString &name)
{
    return QStringLiteral("Nepoznata opcija: ") + name;
}

std::optional<QDate> cliDate(const QString &text)
{
    for (const char *format : {"d.M.yyyy", "d.M.yyyy.", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<int> cliNumber(const QString &text, int min, int max)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // ok is needed beside the range: toInt() gives 0 for "abc", which 0..10 would accept.
    return ok && v >= min && v <= max ? std::optional<int>(v) : std::nullopt;
}

} // namespace zuva::data
