#pragma once

#include "core/app/prijemparam.h"
#include "core/station/commandtext.h"
#include "core/station/gprscommand.h"
#include "core/station/stationrecord.h"

#include <QDate>
#include <QString>

namespace zuva::station {

// The inputs of the request dialog "Slanje zahtjeva stanici" that a command is built from, and the
// one function that builds the command of any kind from them. The dialog keeps a RequestInputs
// behind its fields and rebuilds the command whenever one changes; zuva_stanica starts from the
// same defaults and overrides what its options name.
struct RequestInputs
{
    RequestKind kind = RequestKind::DataRequest;
    QDate date; // "Datum" (kind 0): today at first
    QDate fromDate; // "Od datuma" (kind 4): today minus one calendar month at first
    QString dayCount; // "Broj dana": "30", and "7" once kind 4 is chosen
    ChannelChoice channel = ChannelChoice::Both;
    OperatorPreset preset = OperatorPreset::TMobile;
    GprsInputs gprs; // preset applied; server and port from the connection settings
};

// The inputs right after a kind is chosen in the dialog.
RequestInputs requestDefaults(RequestKind kind, const QDate &today, const app::TPrijemParam &settings);

// The command text of inputs.kind as the dialog's command field shows it. Kinds 7 and 9 give what
// the user starts from: the frame prefix alone (7) and an empty text (9).
QString composeRequest(const RequestInputs &inputs, const StationCommandRecord &station,
    const app::StationLinkSettings &link, const QDate &today);

} // namespace zuva::station
