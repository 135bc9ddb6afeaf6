/*
 * Supplies the shared tool start with the station tool's parser, usage text and run step, which
 * moves the service factory into a new environment before calling runStanica.
 */
#include "core/monitoring/stanicacli.h"
#include "toolmain.h"

int main(int argc, char *argv[])
{
    return runCliTool<zuva::monitoring::StanicaOptions>(argc, argv, zuva::monitoring::parseStanicaArguments,
        zuva::monitoring::stanicaUsage,
        [](const zuva::monitoring::StanicaOptions &options, zuva::data::RemoteServiceFactory service,
            QTextStream &out, QTextStream &err) {
            zuva::monitoring::StanicaEnvironment env;
            env.session.serviceFactory = std::move(service);
            return zuva::monitoring::runStanica(options, env, out, err);
        });
}
