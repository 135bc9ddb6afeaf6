/*
 * Produces the message lines of the service console. Most requests are plain command strings sent
 * through TZUVA_DM::ServiceRequest, and the reply, or the reason there was none, is put under a
 * heading. directTestLines first asks which stations are connected and sends its command only when
 * the wanted one is among them. downloadServiceFile takes another path, through the daemon of a
 * RemoteServiceClient, and settles the local file name before it starts a transfer.
 */
#include "core/monitoring/serviceconsole.h"

#include "core/data/zuvadm.h"
#include "core/presentation/stationdetail.h"
#include "core/station/commandtext.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace zuva::monitoring {

namespace {

// The reply as the service sent it, or "Greska: " and why there was none.
QStringList replyLines(data::TZUVA_DM &dm, const std::optional<QString> &reply, const QString &failurePrefix = u"Greska: "_s)
{
    // An empty reply is still a reply and is shown as an empty line; only a missing one leads to
    // the failure text.
    if (reply)
        return {*reply};
    // The status is read after the request was made. Without a service, or with an empty status,
    // the fixed text stands in for it.
    const QString why = dm.service() ? dm.service()->lastStatus() : QString();
    return {failurePrefix + (why.isEmpty() ? u"nema odgovora servisa"_s : why)};
}

std::optional<QString> ask(data::TZUVA_DM &dm, const QString &text)
{
    return dm.ServiceRequest(text, QString());
}

} // namespace

QString directCommandRequest(qint64 station, DirectCommand command, const app::StationLinkSettings &link)
{
    // Station 12 with Measurement gives
    // ##Proslijedi_ZUVA_stanici**[12][Mjerenje][9998]_ZUVAkmd:Mjerenje>dojava. Only Status makes
    // use of link.
    QString tail;
    switch (command) {
    case DirectCommand::Status:
        tail = u"[Status][9998]_ZUVAkmd:gprsSMS:"_s + station::framePrefix(link) + u"PS=;"_s;
        break;
    case DirectCommand::Measurement: tail = u"[Mjerenje][9998]_ZUVAkmd:Mjerenje>dojava"_s; break;
    case DirectCommand::FlashBlock: tail = u"[FLASHBlok][9998]_ZUVAkmd:PrimiBLOKpod:384:16"_s; break;
    }
    return u"##Proslijedi_ZUVA_stanici**["_s + QString::number(station) + u']' + tail;
}

QStringList serverInfoLines(data::TZUVA_DM &dm)
{
    return QStringList{QString(), u"============="_s, u"Info servera:"_s} + replyLines(dm, ask(dm, u"??Info1**"_s));
}

QStringList connectedStationsLines(data::TZUVA_DM &dm)
{
    return QStringList{QString(), u"===================="_s, u"Priključene stanice:"_s}
        + replyLines(dm, ask(dm, u"##AktivneGPRSStanice**"_s));
}

QStringList fileListLines(data::TZUVA_DM &dm)
{
    QStringList out{QString(), u"==============="_s, u"Lista datoteka:"_s};
    const auto path = ask(dm, u"##PutanjaPrograma**"_s);
    if (path)
        out << *path;
    // The program path is both shown and used to choose the listing command: [/] in it selects ls.
    // Any other reply, or none at all, selects cmd and dir.
    const bool unixHost = path && path->contains(u"[/]"_s);
    const QString listing = unixHost ? u"##PokreniProces**ls ./Datoteke/*.*"_s : u"##PokreniProces**cmd /C dir .\\Datoteke\\*.*"_s;
    return out + replyLines(dm, ask(dm, listing));
}

QStringList directTestLines(data::TZUVA_DM &dm, qint64 station, DirectCommand command)
{
    const auto active = ask(dm, u"##AktivneGPRSStanice**"_s);
    if (!active)
        return QStringList{QString()} + replyLines(dm, active, u"Greška: "_s);
    // A reply without this marker is not taken as a station list, and the empty result adds
    // nothing to the message area.
    if (!active->contains(u">>AktivneGPRSStanice:"_s))
        return {};
    // The command is not sent to a station that is missing from the list.
    if (!presentation::activeStationsReplyNames(*active, station))
        return {QString(), u"Stanica "_s + QString::number(station) + u" nije na vezi!"_s};
    return QStringList{QString(), QString(32, u'='), u"Test direktnog zahtjeva stanici:"_s}
        + replyLines(dm, ask(dm, directCommandRequest(station, command, dm.params().stationLink)));
}

QString remoteFileName(const QString &entered)
{
    return u"Datoteke\\"_s + entered;
}

QString localDownloadPath(const QString &folder, const QString &entered)
{
    // Either separator ends a folder part; what is left must be a plain name.
    QString name = remoteFileName(entered);
    // The prefix guarantees a backslash at index 8, so a separator is always found. For
    // "a\b/c.bin" the slash is the later one and c.bin remains.
    name = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1).trimmed();
    // "." and ".." would name the folder itself or its parent instead of a file in it.
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return {};
    return QDir(folder).filePath(name);
}

} // namespace zuva::monitoring

#include "core/app/textfile.h"
#include "core/service/remoteserviceclient.h"
#include "core/service/tcpprijemdaemon.h"

namespace zuva::monitoring {

DownloadOutcome downloadServiceFile(data::TZUVA_DM &dm, const QString &entered, const QString &folder,
                                    const DownloadProgress &progress)
{
    DownloadOutcome out;
    out.localPath = localDownloadPath(folder, entered);
    if (out.localPath.isEmpty()) {
        out.lines << u"Ime datoteke nije ispravno: "_s + entered << u"Kraj."_s;
        return out;
    }
    // The cast gives null both when there is no service and when the service is of another type.
    auto *client = dynamic_cast<service::RemoteServiceClient *>(dm.service());
    if (!client || !client->daemon()) {
        out.lines << u"Greska: program ne radi preko ZUVA servisa"_s << u"Kraj."_s;
        return out;
    }
    service::TTCPprijemDaemon::FileReceipt receipt;
    {
        // The inner block ends this object's life with the transfer, before the local file is
        // written.
        const data::TZUVA_DM::ServiceUse use(dm);
        receipt = client->daemon()->ReceiveFileBytes(remoteFileName(entered), progress);
    }
    out.lines << receipt.status;
    // A negative size means none was announced, so the byte counts are left out of the messages.
    const QString got = receipt.size >= 0 ? u" (primljeno %1 od %2 bajtova)"_s.arg(receipt.received).arg(receipt.size) : QString();
    // Cancelling is tested first so that it is not reported as a broken transfer. A failure with a
    // known size counts as broken off midway, one without as nothing received.
    if (receipt.cancelled) {
        out.lines << u"Datoteka nije spremljena"_s + got + u'.';
    } else if (!receipt.ok && receipt.size >= 0) {
        out.lines << u"Prijenos datoteke je prekinut prije kraja"_s + got + u". Datoteka nije spremljena."_s;
    } else if (!receipt.ok) {
        out.lines << u"Datoteka nije primljena."_s;
    } else {
        // An empty text from saveBytesFile means success; otherwise it is the reason shown to the
        // user.
        const QString why = app::saveBytesFile(out.localPath, receipt.bytes);
        if (why.isEmpty())
            out.saved = true;
        else
            out.lines << app::saveFailedText(out.localPath, why);
    }
    out.lines << u"Kraj."_s;
    return out;
}

} // namespace zuva::monitoring
