#pragma once

#include "core/app/prijemparam.h"

#include <QString>

#include <utility>
#include <vector>

namespace zuva::app {

// Values that belong to an installation rather than to a user's profile: the default addresses, the
// placeholder passwords a new profile starts with, the maker's service credential pair used with
// "KiRoPass", and the station link values (access codes of station commands, operator APNs). They are kept in ONE place: the section "Instalacija" of the file
// "zuva_instalacija.ini" beside the program, with built-in fallbacks (installation.cpp) for every key
// the file does not name. Nothing else in the program spells these values.
struct InstallationSettings
{
    QString serviceHost; // "servis_host"
    QString databaseHost; // "baza_host"
    QString databasePassword; // "baza_lozinka"
    QString userPassword; // "korisnik_lozinka"
    QString makerServiceUser; // "kiro_korisnik", 40 hexadecimal digits
    QString makerServicePassword; // "kiro_lozinka", 40 hexadecimal digits
    // "najveci_odgovor_mb": the largest reply of the centre's service the program accepts, in MiB,
    // as it comes and once inflated. A hostile or broken service cannot make the program take
    // more memory than this (and a bounded multiple for the loaded rows).
    int maxReplyMb = kDefaultMaxReplyMb;
    static constexpr int kDefaultMaxReplyMb = 128; // about 2.5 million rows of a typical series
    static constexpr int kLargestMaxReplyMb = 2047; // a block length cannot say more
    // "kod_pl", "kod_pq", "apn_tmobile", "apn_vip_poslovni", "apn_vip_internet", "apn_eronet",
    // "apn_tele2", "vip_korisnik", "sms_broj_centra"
    StationLinkSettings stationLink;

    static InstallationSettings builtIn();
    // Reads the installation file when it exists; any key it lacks keeps its built-in value.
    static InstallationSettings load(const QString &iniPath);
    static QString fileNameIn(const QString &programFolder);
};

// The key of each station link value, in the installation file and in the settings profile (the
// same names). The two access codes are secrets: the profile holds them protected like passwords.
const std::vector<std::pair<const char *, QString StationLinkSettings::*>> &stationLinkKeys();
bool isSecretStationLinkKey(QStringView key);

} // namespace zuva::app
