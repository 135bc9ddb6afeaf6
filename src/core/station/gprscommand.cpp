/*
 * Builds the GPRS configuration command in one of two forms and fills its inputs from operator
 * presets. A preset changes a GprsInputs, which gprsCommand then turns into text: it checks the
 * port, strips separators from the values and picks the form by electronics number and forcing
 * flags. Nothing is kept between calls.
 */
#include "core/station/gprscommand.h"

#include "core/station/commandtext.h"

namespace zuva::station {

QString validatedGprsPort(const QString &port)
{
    bool ok = false;
    const int n = port.trimmed().toInt(&ok);
    // An empty field, 1023 and 32001 all fall back to the default; 1024 and 32000 are accepted.
    if (!ok || n < 1024 || n > 32000)
        return QString::number(DefaultGprsPort);
    return port;
}

bool isNewTypeElectronics(int electronics)
{
    // Numbers 41 to 69 and those below 7 count as old-type.
    return electronics >= 7 && (electronics <= 40 || electronics >= 70);
}

bool buildsNewTypeCommand(int electronics, bool forceOldType, bool forceNewType)
{
    // Each flag matters on one side only: type 10 ignores forceNewType and type 50 ignores
    // forceOldType. With both set, a station gets the opposite of its usual form.
    return isNewTypeElectronics(electronics) ? !forceOldType : forceNewType;
}

QString gprsCommand(const QString &prefix, const GprsInputs &in, int electronics)
{
    const QString apn = assignmentValue(in.apn);
    const QString server = assignmentValue(in.server);
    const QString user = assignmentValue(in.user);
    const QString password = assignmentValue(in.password);
    const QString port = assignmentValue(validatedGprsPort(in.port));
    QString c = prefix;
    if (buildsNewTypeCommand(electronics, in.forceOldType, in.forceNewType)) {
        c += QStringLiteral("P*=17,") + apn + u';';
        c += QStringLiteral("P*=15,") + user + u';';
        c += QStringLiteral("P*=16,") + password + u';';
        c += QStringLiteral("P*=14,") + server + u';';
        c += QStringLiteral("P*=18,") + port + u';';
        if (in.reportAfterConfiguration)
            c += QStringLiteral("P*=") + port + u',' + server + u';';
        return c;
    }
    // In the old form the texts stand in double quotes, and the closing report assignment carries
    // no port or server, unlike in the new form.
    c += QStringLiteral("PH=\"") + user + QStringLiteral("\";");
    c += QStringLiteral("Ph=\"") + password + QStringLiteral("\";");
    c += QStringLiteral("P(=AT+CGDCONT=1,\"IP\",\"") + apn + QStringLiteral("\",\"0.0.0.0\",0,0;");
    c += QStringLiteral("P)=AT#SKTSET=0,") + port + QStringLiteral(",\"") + server + QStringLiteral("\";");
    if (in.reportAfterConfiguration)
        c += QStringLiteral("P&=;");
    return c;
}

QString operatorPresetText(OperatorPreset preset)
{
    switch (preset) {
    case OperatorPreset::TMobile:
        return QStringLiteral("T-Mobile");
    case OperatorPreset::VipBusiness:
        return QStringLiteral("VIP (poslovni)");
    case OperatorPreset::VipInternet:
        return QStringLiteral("VIP (Internet)");
    case OperatorPreset::Eronet:
        return QStringLiteral("ERONET");
    case OperatorPreset::Tele2:
        return QStringLiteral("Tele2");
    }
    return QString();
}

void applyOperatorPreset(OperatorPreset preset, const app::StationLinkSettings &link, GprsInputs &in)
{
    bool vip = false;
    switch (preset) {
    case OperatorPreset::TMobile:
        in.apn = link.apnTMobile;
        break;
    case OperatorPreset::VipBusiness:
        in.apn = link.apnVipBusiness;
        vip = true;
        break;
    case OperatorPreset::VipInternet:
        in.apn = link.apnVipInternet;
        vip = true;
        break;
    case OperatorPreset::Eronet:
        in.apn = link.apnEronet;
        break;
    case OperatorPreset::Tele2:
        in.apn = link.apnTele2;
        break;
    }
    // Runs for every preset, so credentials from an earlier one do not stay behind; server, port
    // and flags are left as they were.
    in.user = vip ? link.vipCredential : QString();
    in.password = in.user;
}

} // namespace zuva::station
