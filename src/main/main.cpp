#include "core/app/timebase.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaapplication.h"
#include "ui/app/zuvaprogram.h"

int main(int argc, char *argv[])
{
    zuva::app::fixProcessTimeZone();
    zuva::app::ZuvaApplication app(argc, argv);

    zuva::app::ProgramOptions options;
    options.arguments = app.arguments().mid(1);
    options.application = &app;
    // >>> Service client: install the RemoteService factory of the service subsystem here, e.g.
    // >>> options.serviceFactory = zuva::service::remoteServiceFactory();

    zuva::app::ZuvaProgram program(std::move(options));
    program.mainWindow().show();
    program.start();
    return app.exec();
}
