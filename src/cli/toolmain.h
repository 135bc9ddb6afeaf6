#pragma once

#include "core/app/timebase.h"
#include "core/data/clisession.h"
#include "core/service/remoteserviceclient.h"

#include <QCoreApplication>
#include <QTextStream>

#include <new>

// The start every command-line tool shares: the process time zone, the application names under
// which the program's settings are found, the usage on --pomoc or after bad arguments (exit code 2),
// the service client for remote mode, and a message instead of an abort when memory runs out.
template <typename Options, typename Parse, typename Usage, typename Run>
int runCliTool(int argc, char *argv[], Parse parse, Usage usage, Run run)
{
    zuva::app::fixProcessTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KiRo Software"));
    QCoreApplication::setApplicationName(QStringLiteral("ZUVA Pregled"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    Options options;
    QString error;
    if (!parse(app.arguments().mid(1), &options, &error)) {
        err << error << Qt::endl << Qt::endl << usage();
        return zuva::data::CliBadArguments;
    }
    if (options.help) {
        out << usage();
        return zuva::data::CliOk;
    }
    try {
        return run(options, zuva::service::remoteServiceFactory(), out, err);
    } catch (const std::bad_alloc &) {
        err << QStringLiteral("Nema dovoljno memorije.") << Qt::endl;
        return zuva::data::CliFailed;
    }
}
