#pragma once

#include <QString>

namespace zuva::presentation {

// Texts of the overview's detail panel.

// "Interval dojave:" from "sms_interval" n: over 200 loses 200; up to 12 is hours, 101 to 130
// minutes (n - 100), anything else " ?".
QString reportIntervalText(int smsInterval);

// SEBA stations (link type 7) have no measuring or reporting interval of their own.
bool showsIntervals(int linkType);

// The GPRS label: "Stanica na GPRS vezi" when the reply of "##AktivneGPRSStanice**" is a
// successful one and names the station; otherwise empty.
QString gprsLabelText(const QString &reply, qint64 stationCode);

// The fields of the station record that describe a channel.
struct ChannelFields
{
    QString description; // opis_senzora1 / opis_senzora2
    QString unit;        // jedinica1 / jedinica2
    QString sensor;      // senzor / senzor2
    QString decimals;    // br_dec1 / br_dec2
};
ChannelFields channelFields(int channel);

} // namespace zuva::presentation
