/*
 * Sorts the arguments into switches and a profile name in one pass, so switches work in any
 * position.
 */
#include "core/app/commandline.h"

namespace zuva::app {

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine c;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // Switches are tested before position: "BezSSL Arhiva" leaves profile empty and ignores
        // "Arhiva".
        if (a == QLatin1String("KiRoPass"))
            c.makerCredentials = true;
        else if (a == QLatin1String("BezSSL"))
            c.noSsl = true;
        else if (a == QLatin1String("UrediHelp"))
            c.editHelp = true;
        else if (i == 0)
            c.profile = a.trimmed();
    }
    return c;
}

} // namespace zuva::app
