#pragma once

#include "core/app/prijemparam.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::monitoring {

// The service console of the monitoring window (remote mode only): diagnostic requests to the
// centre's service, each appending lines to the console's message area. Replies are shown as the
// service sent them.

enum class DirectCommand { Status = 0, Measurement = 1, FlashBlock = 2 }; // " Direktna komanda "

// "##Proslijedi_ZUVA_stanici**[" + code + "]" + the chosen command.
QString directCommandRequest(qint64 station, DirectCommand command, const app::StationLinkSettings &link);

// The lines each button appends.
QStringList serverInfoLines(data::TZUVA_DM &dm);        // "Info"
QStringList connectedStationsLines(data::TZUVA_DM &dm); // "Priključene stanice"
QStringList fileListLines(data::TZUVA_DM &dm);          // "Lista datoteka"
// "Test direktne veze" for the station of code K (XVD_SIFRA). The station counts as connected only
// when its code stands as a whole number in the reply (station 12 is not on line because 123 is).
QStringList directTestLines(data::TZUVA_DM &dm, qint64 station, DirectCommand command);

// "Primi datoteku": the name the service is asked for ("Datoteke\" + the entered name) and the
// local file it goes to: only the file-name part of it, inside folder; empty when the entered name
// has no file-name part (".", "..", a folder).
QString remoteFileName(const QString &entered);
QString localDownloadPath(const QString &folder, const QString &entered);

} // namespace zuva::monitoring

namespace zuva::monitoring {

// "Primi datoteku": the file "Datoteke\" + entered from the service into folder, under its base
// name. The local file appears only whole: a transfer that fails or is cancelled leaves nothing
// under that name (and an existing file as it was). The lines for the message area: the service's
// last status text and "Kraj.", or why nothing was written.
struct DownloadOutcome
{
    QString localPath; // empty when the name has no file-name part
    bool saved = false; // the file is at localPath
    QStringList lines;
};
// progress: bytes received of the announced size (-1 while unknown); false cancels. Called on this
// thread while the transfer runs; see TTCPprijemDaemon::ReceiveFileBytes for what the caller shows.
using DownloadProgress = std::function<bool(qint64 received, qint64 size)>;
DownloadOutcome downloadServiceFile(data::TZUVA_DM &dm, const QString &entered, const QString &folder,
                                    const DownloadProgress &progress = {});

} // namespace zuva::monitoring
