#include "stationwindows.h"

#include "core/app/timebase.h"
#include "core/service/remoteserviceclient.h"
#include "ui/admin/adminwindows.h"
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
    // The service client the data module uses in remote mode (and beside the local database).
    options.serviceFactory = zuva::service::remoteServiceFactory();

    zuva::app::ZuvaProgram program(std::move(options));
    StationWindows stationWindows(program);
    zuva::admin::AdminWindows adminWindows(program); // after the overview: it joins "Uredi grupe"
    program.mainWindow().show();
    program.start();
    return app.exec();
}
