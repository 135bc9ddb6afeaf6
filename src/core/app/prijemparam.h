#pragma once

#include <QString>

namespace zuva::app {

// What the station command language and the loggers' parameter block leave to the installation:
// the same for every station of a centre.
struct StationLinkSettings
{
    QString accessCode1;     // "PL=" of every command frame, 6 characters; a secret like a password
    QString accessCode2;     // "Pq=", 6 characters; a secret
    QString apnTMobile;      // APNs of the GPRS operator presets
    QString apnVipBusiness;  // "VIP (poslovni)", also the parameter editor's "VIP"
    QString apnVipInternet;  // "VIP (Internet)"
    QString apnEronet;
    QString apnTele2;
    QString vipCredential;   // user name and password of the VIP presets, 5 digits
    QString smsHeaderNumber; // 11 digits: destination of the SMS header written into parameter blocks

    friend bool operator==(const StationLinkSettings &, const StationLinkSettings &) = default;
};

// The connection settings record: one per process, filled from the settings profile when the data
// module is created and again whenever the configuration dialog closes. The service thread works on
// its own copy taken when it starts, so a change reaches it only through the next connect.
struct TPrijemParam
{
    bool ssl = true;
    bool http = false;
    bool web = false;
    QString serviceHost;          // installation setting
    QString servicePort = QStringLiteral("9099");
    QString databaseHost;         // installation setting; empty with Firebird = embedded engine on the file
    QString databasePort = QStringLiteral("3050");
    QString databaseName = QStringLiteral("ZUVA");
    QString databaseUser = QStringLiteral("korisnik_baze");
    QString databasePassword;     // installation setting (placeholder)
    QString characterSet = QStringLiteral("WIN1250");
    bool sqlServer = true;        // true: MS SQL Server; false: Firebird
    QString userName = QStringLiteral("zuvakorisnik");
    QString userPassword;         // installation setting ("bramblewick")
    bool makerCredentials = false; // "KiRoPass" on the command line
    QString programFolder;        // with trailing separator
    bool localDatabase = false;
    bool alwaysService = false;
    int timeoutMs = 5000;         // always within 1000 to 60000
    bool noSsl = false;           // "BezSSL" on the command line

    // Not part of the profile: the maker's service credential pair sent instead of the user's name and
    // password when makerCredentials is set (installation setting, see installation.h).
    QString makerServiceUser;
    QString makerServicePassword;

    // Station commands and parameter blocks (profile keys with the installation's values as defaults).
    StationLinkSettings stationLink;

    // Not part of the profile: the largest service reply accepted, as it comes and once inflated
    // (installation setting "najveci_odgovor_mb").
    qint64 maxReplyBytes = qint64(128) << 20;

    // Profile key "ssl_certifikat": a file (PEM or DER) with the service's own certificate or the
    // authority that signed it, trusted beside the system's roots (empty: the system's roots only).
    QString serviceCaCertificate;
};

} // namespace zuva::app
