#pragma once

#include <QDateTime>

namespace zuva::app {

// The clocks of a connected session, kept by the shell and set by the first login after a connect.
struct SessionClock
{
    QDateTime serverClock; // naive wall clock, advanced by the one-second clock
    qint64 connectedSeconds = 0;
    bool fromService = false; // shown in maroon when taken from the service
    bool firstLoginAfterConnect = true; // set by every disconnect
};

} // namespace zuva::app
