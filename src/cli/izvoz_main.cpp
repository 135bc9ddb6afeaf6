/*
 * Gives the shared tool start an argument parser, a usage text and a run step; that step puts the
 * service factory into a fresh environment and lets options.analysis choose between
 * runIzvozAnalysis and runIzvoz.
 */
#include "core/correction/izvozanalysis.h"
#include "core/files/izvozcli.h"
#include "toolmain.h"

int main(int argc, char *argv[])
{
    return runCliTool<zuva::files::IzvozOptions>(argc, argv, zuva::files::parseIzvozArguments,
        zuva::files::izvozUsage,
        [](const zuva::files::IzvozOptions &options, zuva::data::RemoteServiceFactory service, QTextStream &out,
            QTextStream &err) {
            zuva::files::IzvozEnvironment env;
            env.session.serviceFactory = std::move(service);
            return options.analysis ? zuva::correction::runIzvozAnalysis(options, env, out, err)
                                    : zuva::files::runIzvoz(options, env, out, err);
        });
}
