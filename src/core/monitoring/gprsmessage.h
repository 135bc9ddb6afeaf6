#pragma once

#include "core/monitoring/blocklist.h"

#include <QByteArray>
#include <QString>

namespace zuva::monitoring {

// GPRS messages (table GPRS_PORUKE) as the detail pane shows them, by TIP; PORUKA holds the payload
// in Base64 (except for the kinds not listed, which are shown as stored):
//   1        the 128-byte data message (ShowGprsDataMessage)
//   10       a text: a day record when it begins with "(QTM" or "DPD9", else "gprsSMS:" and the text
//   20, 200  "Blok podataka XVD stanice:" / "Podaci XVD stanice:" and the block-list report
//   41, 43   "Telit:" and the text
// A payload that is not valid Base64 is shown as such rather than as an empty message.
QString ShowGprsMessage(
    int tip, const QString &storedPayload, const StationScope &station, const DecodeContext &context);

// Whatever a file holds: a day record in text form, a 128-byte data message, or a flash block list
// (by its size); an explanation when it is none of these.
QString ShowStationData(const QByteArray &content, const StationScope &station, const DecodeContext &context);

} // namespace zuva::monitoring
