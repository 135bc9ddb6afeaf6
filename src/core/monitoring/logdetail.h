#pragma once

#include "core/monitoring/blocklist.h"

#include <QString>

namespace zuva::data {
class MemTable;
}

namespace zuva::monitoring {

// What the monitoring window's detail pane shows for a row of a log kind.
enum class DetailDecoding {
    None,         // the users' access log: nothing
    Info,         // the row's "Info" as stored
    Text,         // the raw SMS text as stored
    DayRecord,    // a day record in text form
    SmsStatus,    // the one-line status of an SMS status message
    ControlBlock, // the one-line text of a control block
    GprsMessage,  // a GPRS message by its TIP (ShowGprsMessage)
};

// The choice by kind and the row's type column ("Tip" of the SMS rows and log rows; kinds 4 and 9
// choose by TIP inside ShowGprsMessage).
DetailDecoding detailDecoding(int kind, const QString &rowType);

// The pane's text for a row of a kind's result (empty for a row out of range).
QString detailText(int kind, const data::MemTable &rows, int row, const StationScope &station,
                   const DecodeContext &context);

} // namespace zuva::monitoring
