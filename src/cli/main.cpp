/*
 * Runs the export tool with its own start-up sequence: time zone, application names, argument
 * parsing, then the analysis or the plain run. Bad arguments and a help request return before an
 * environment is built. The run's own return value becomes the exit code.
 */
#include "core/app/timebase.h"
#include "core/correction/izvozanalysis.h"
#include "core/data/zuvadm.h"
#include "core/files/izvozcli.h"

#include <QCoreApplication>
#include <QTextStream>

// Remote mode needs the service client.
#if __has_include("core/service/remoteserviceclient.h")
#include "core/service/remoteserviceclient.h"
#define ZUVA_IZVOZ_SERVICE 1
#endif

#include <new>

int main(int argc, char *argv[])
{
    // Comes first so that everything after it, the application object included, sees the fixed
    // zone.
    zuva::app::fixProcessTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KiRo Software"));
    QCoreApplication::setApplicationName(QStringLiteral("ZUVA Pregled"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    zuva::files::IzvozOptions options;
    QString error;
    if (!zuva::files::parseIzvozArguments(app.arguments().mid(1), &options, &error)) {
        err << error << Qt::endl << Qt::endl << zuva::files::izvozUsage();
        return zuva::data::CliBadArguments;
    }
    if (options.help) {
        out << zuva::files::izvozUsage();
        return zuva::data::CliOk;
    }

    zuva::files::IzvozEnvironment env;
#ifdef ZUVA_IZVOZ_SERVICE
    // In a build without the client header this assignment is absent and serviceFactory keeps its
    // default.
    env.session.serviceFactory = zuva::service::remoteServiceFactory();
#endif
    try {
        return options.analysis ? zuva::correction::runIzvozAnalysis(options, env, out, err)
                                : zuva::files::runIzvoz(options, env, out, err);
    } catch (const std::bad_alloc &) {
        // Whatever asked for more memory than there is: a message and an exit code, not an abort.
        err << QStringLiteral("Nema dovoljno memorije.") << Qt::endl;
        return zuva::data::CliFailed;
    }
}
