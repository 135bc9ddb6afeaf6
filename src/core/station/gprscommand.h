#pragma once

#include "core/app/prijemparam.h"

#include <QString>

namespace zuva::station {

// Kind 2, the GPRS parameters of a station, in the two forms the loggers understand:
//   new-type electronics: "P*=17,<APN>;P*=15,<user>;P*=16,<password>;P*=14,<server>;P*=18,<port>;"
//                         [+ "P*=<port>,<server>;" to report over GPRS after configuration]
//   old-type electronics: "PH=\"<user>\";Ph=\"<password>\";P(=AT+CGDCONT=1,\"IP\",\"<APN>\",\"0.0.0.0\",0,0;"
//                         "P)=AT#SKTSET=0,<port>,\"<server>\";" [+ "P&=;"]
struct GprsInputs
{
    QString apn;
    QString server;
    QString user;
    QString password;
    QString port;
    bool reportAfterConfiguration = false; // "GPRS dojava nakon prijema konfiguracije"
    bool forceOldType = false; // "Forsiraj slanje starog tipa konfiguracije"
    bool forceNewType = false; // "Forsiraj slanje novog tipa konfiguracije"
};

// The port field as sent: a whole number from 1024 to 32000, otherwise "9099".
inline constexpr int DefaultGprsPort = 9099;
QString validatedGprsPort(const QString &port);

// New-type electronics: "qtmm_tip" from 7 to 40, or 70 and above.
bool isNewTypeElectronics(int electronics);
// Which form is built: new for new-type electronics unless the old form is forced, new for any
// other electronics when the new form is forced. (The dialog keeps the two forcing boxes exclusive.)
bool buildsNewTypeCommand(int electronics, bool forceOldType, bool forceNewType);

// The command; the port is validated first (the dialog shows the validated port in its field).
QString gprsCommand(const QString &prefix, const GprsInputs &in, int electronics);

// Operator presets of the request dialog ("  GPRS operateri  ").
enum class OperatorPreset : int { TMobile = 0, VipBusiness, VipInternet, Eronet, Tele2 };
inline constexpr int OperatorPresetCount = 5;
QString operatorPresetText(OperatorPreset preset); // "T-Mobile", "VIP (poslovni)", ...
// Sets the APN; the VIP presets set user and password to the operator-given value, the others
// clear them.
void applyOperatorPreset(OperatorPreset preset, const app::StationLinkSettings &link, GprsInputs &in);

} // namespace zuva::station
