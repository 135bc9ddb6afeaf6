#pragma once

#include <QString>

namespace zuva::data {
class Dataset;
class MemTable;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::station {

// The fields of a station record (table STANICE) that station commands are built from, as text
// forms of the stored values (a configuration command sends them unchanged; a null field is empty).
struct StationCommandRecord
{
    qint64 stationCode = 0; // "qtmm_sifra"
    qint64 xvdCode = 0; // the logger's code ("XVD_SIFRA" of the latest-data row; qtmm_sifra by default)
    QString name; // "ime"
    QString owner; // "vlasnik"
    int channels = 1; // "br_kanala"
    int electronics = 0; // "qtmm_tip"
    int linkType = 0; // "tip_veze"
    QString measureInterval; // "interval_mjerenja"
    QString smsCheck; // "sms_provjera"
    QString reportInterval; // "sms_interval"
    QString notifyHours; // "sati_dojave"
    QString rise1, rise2; // "prirast", "prirast2"
    QString min1, min2; // "min_pod", "min_pod2"
    QString max1, max2; // "max_pod", "max_pod2"
    bool hourlyMeans = false; // "srednjak" = 'D'
    bool summerReport = false; // "ljetna_dojava" = 'D'
    // The station dialog's "GSM stalno uključen": set when the record is loaded from "tip_veze" = 2,
    // then changed only by the dialog's check box.
    bool gsmAlwaysOn = false;
    // Pending-SMS fields of the older way of sending configuration.
    QString pendingSms; // "sms_poruka"
    QString messagesToSend; // "poruke_za_poslati"
    bool sendConfiguration = false; // "poslati_konfig" = 'D'

    // Row `row` of a table holding STANICE columns (missing columns stay empty).
    static StationCommandRecord fromRow(const data::MemTable &table, int row);
};

// Opens the station's row into `stations` (the data module's Stanice, whose delta handler writes the
// cleared pending-SMS fields back) and reads it. false with *error when the query fails or no
// station has the code.
bool loadStationRecord(
    data::TZUVA_DM &dm, data::Dataset &stations, qint64 stationCode, StationCommandRecord *record, QString *error);

// Kind 1: the configuration command of the record:
//   P1 P2 P5 P7 P6 P3 (interval, check, channel 1 threshold, min, max, report interval),
//   P4 hour mask (24 zeros unless the stored mask has at least 24 characters), P8 P9 Pg flags,
//   then channel 2 with "Pk=2;" (32000 / -32000 / 32000 for empty fields), and "Pk=1;PS=;".
QString configurationCommand(const QString &prefix, const StationCommandRecord &station);

// The pending-SMS fields need clearing before a configuration command is sent.
bool hasPendingSms(const StationCommandRecord &station);

} // namespace zuva::station
