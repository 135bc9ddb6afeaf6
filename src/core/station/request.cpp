/*
 * Fills the request dialog's inputs with starting values and turns such inputs into command text.
 * composeRequest only picks the builder for the kind and passes it the inputs it needs, so it can
 * be called again after every change without side effects. Its result is what sendRequest later
 * takes as the command.
 */
#include "core/station/request.h"

namespace zuva::station {

RequestInputs requestDefaults(RequestKind kind, const QDate &today, const app::TPrijemParam &settings)
{
    RequestInputs in;
    in.kind = kind;
    in.date = today;
    // addMonths keeps to valid dates: from 31 March it goes back to the last day of February.
    in.fromDate = today.addMonths(-1);
    in.dayCount = kind == RequestKind::DaysFromDate ? QStringLiteral("7") : QStringLiteral("30");
    in.channel = ChannelChoice::Both;
    in.preset = OperatorPreset::TMobile;
    in.gprs.server = settings.serviceHost;
    in.gprs.port = validatedGprsPort(settings.servicePort);
    applyOperatorPreset(in.preset, settings.stationLink, in.gprs);
    return in;
}

QString composeRequest(const RequestInputs &in, const StationCommandRecord &station,
    const app::StationLinkSettings &link, const QDate &today)
{
    const QString prefix = framePrefix(link);
    switch (in.kind) {
    case RequestKind::DataRequest:
        return dataRequest(prefix, in.date, today, in.channel, station.channels);
    case RequestKind::Configuration:
        return configurationCommand(prefix, station);
    case RequestKind::GprsParameters:
        return gprsCommand(prefix, in.gprs, station.electronics);
    case RequestKind::TimeSync:
        return timeSyncCommand(prefix);
    case RequestKind::DaysFromDate:
        return dayCountRequest(prefix, in.fromDate, in.dayCount);
    case RequestKind::NewProgram:
        return newProgramCommand(prefix);
    case RequestKind::Reprogramming:
        return reprogrammingCommand(prefix);
    case RequestKind::ManualCommand:
        return prefix;
    case RequestKind::NameAndOwner:
        return nameOwnerCommand(prefix, station.name, station.owner);
    case RequestKind::TelitCommand:
        // The user types this command in full, so there is no frame prefix; sendRequest does
        // nothing while the text is empty.
        return QString();
    }
    return QString();
}

} // namespace zuva::station
