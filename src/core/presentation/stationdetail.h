#pragma once

#include <QString>

#include <optional>

namespace zuva::data {
class MemTable;
}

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
// The rule behind it: the reply holds ">>AktivneGPRSStanice:" and the code as a whole number.
bool activeStationsReplyNames(const QString &reply, qint64 stationCode);

// The fields of the station record that describe a channel.
struct ChannelFields
{
    QString description; // opis_senzora1 / opis_senzora2
    QString unit;        // jedinica1 / jedinica2
    QString sensor;      // senzor / senzor2
    QString decimals;    // br_dec1 / br_dec2
};
ChannelFields channelFields(int channel);

// What the detail panel shows of a station record for one of its channels.
struct StationDetail
{
    QString name;            // "Ime:" puno_ime
    QString shortName;       // "Kratko ime:" ime
    QString code;            // "Šifra:" sifra
    QString river;           // "Vodotok:" vodotok
    QString owner;           // "Vlasnik:" vlasnik
    QString sensorType;      // "Tip mjernog uređaja:" the channel's sensor
    QString valueCaption;    // the channel's sensor description + ":", "Podatak:" without one
    QString unit;            // the channel's unit
    QString measureInterval; // "Interval mjerenja:" interval_mjerenja
    QString reportInterval;  // "Interval dojave:" from sms_interval
    QString zeroElevation;   // "Kota "0":" kota_nule as "#0.000"
    bool absolute = false;      // "Mjeri apsolutne vrijednosti" apsolutno
    bool curves = false;        // "Ima krivulje protoka" protok
    bool levelAbsolute = false; // "Prikaz razine u m n/m" prik_apsolut
    bool intervalsShown = true; // not for a SEBA station
};
// The first row of a STANICE result; nullopt when there is none.
std::optional<StationDetail> stationDetail(const data::MemTable &station, int channel);

} // namespace zuva::presentation
