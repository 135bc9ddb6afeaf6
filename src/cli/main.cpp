#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/files/izvozcli.h"

#include <QCoreApplication>
#include <QTextStream>

// Remote mode needs the service client; it reaches the exports byte for byte through its thread.
#if __has_include("core/service/remoteserviceclient.h")
#include "core/files/daemonexportlink.h"
#include "core/service/remoteserviceclient.h"
#define ZUVA_IZVOZ_SERVICE 1
#endif

int main(int argc, char *argv[])
{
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
        return zuva::files::IzvozBadArguments;
    }
    if (options.help) {
        out << zuva::files::izvozUsage();
        return zuva::files::IzvozOk;
    }

    zuva::files::IzvozEnvironment env;
#ifdef ZUVA_IZVOZ_SERVICE
    env.serviceFactory = zuva::service::remoteServiceFactory();
    env.linkFactory = [](zuva::data::TZUVA_DM &dm) -> std::unique_ptr<zuva::files::ExportLink> {
        auto *client = dynamic_cast<zuva::service::RemoteServiceClient *>(dm.service());
        if (!client || !client->daemon())
            return nullptr;
        return std::make_unique<zuva::files::DaemonExportLink>(*client->daemon());
    };
#endif
    return zuva::files::runIzvoz(options, env, out, err);
}
