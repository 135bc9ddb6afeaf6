#pragma once

#include <QString>
#include <QStringList>

namespace zuva::app {

// What the shell's clock takes from the running service client: the connection-log lines and the
// unsolicited service messages gathered since the last tick (taken under the client's lock and
// cleared), and the two transfer texts it shows while a file moves. The service client implements
// this next to data::RemoteService; the shell finds it with dynamic_cast.
class ServiceFeed
{
public:
    virtual ~ServiceFeed();

    virtual QStringList takeLogLines() = 0;
    virtual QStringList takeMessages() = 0;
    // "Preneseno: " + percent + "%" and "Brzina: " + speed + " KB/sek"
    virtual void setTransferTexts(const QString &transferred, const QString &speed) = 0;
};

} // namespace zuva::app
