#include "core/app/timebase.h"
#include "core/monitoring/stanicacli.h"

#include <QCoreApplication>
#include <QTextStream>

// Remote mode needs the service client.
#if __has_include("core/service/remoteserviceclient.h")
#include "core/service/remoteserviceclient.h"
#define ZUVA_STANICA_SERVICE 1
#endif

#include <new>

int main(int argc, char *argv[])
{
    zuva::app::fixProcessTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KiRo Software"));
    QCoreApplication::setApplicationName(QStringLiteral("ZUVA Pregled"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    zuva::monitoring::StanicaOptions options;
    QString error;
    if (!zuva::monitoring::parseStanicaArguments(app.arguments().mid(1), &options, &error)) {
        err << error << Qt::endl << Qt::endl << zuva::monitoring::stanicaUsage();
        return zuva::data::CliBadArguments;
    }
    if (options.help) {
        out << zuva::monitoring::stanicaUsage();
        return zuva::data::CliOk;
    }

    zuva::monitoring::StanicaEnvironment env;
#ifdef ZUVA_STANICA_SERVICE
    env.session.serviceFactory = zuva::service::remoteServiceFactory();
#endif
    try {
        return zuva::monitoring::runStanica(options, env, out, err);
    } catch (const std::bad_alloc &) {
        err << QStringLiteral("Nema dovoljno memorije.") << Qt::endl;
        return zuva::data::CliFailed;
    }
}
