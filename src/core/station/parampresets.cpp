/*
 * Turns a chosen GPRS operator into the three texts for the editor's fields, and gives the length
 * limit of a text field for a block. Both depend on the same version threshold, so the longer
 * command form below it meets the longer limit of the APN field.
 */
#include "core/station/parampresets.h"

namespace zuva::station {

namespace {

constexpr int kPlainGprsVersion = 80;
constexpr int kOldGprsTextChars = 60;

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

QString editorPresetText(EditorPreset preset)
{
    switch (preset) {
    case EditorPreset::Automatic:
        return QStringLiteral("Automatski");
    case EditorPreset::TMobile:
        return QStringLiteral("T-Mobile");
    case EditorPreset::Vip:
        return QStringLiteral("VIP");
    case EditorPreset::Eronet:
        return QStringLiteral("ERONET");
    case EditorPreset::Tele2:
        return QStringLiteral("Tele 2");
    }
    return QString();
}

EditorGprsValues editorPresetValues(EditorPreset preset, int version, const app::StationLinkSettings &link)
{
    QString apn;
    switch (preset) {
    case EditorPreset::Automatic:
        apn = QStringLiteral("Auto");
        break;
    case EditorPreset::TMobile:
        apn = link.apnTMobile;
        break;
    case EditorPreset::Vip:
        apn = link.apnVipBusiness;
        break;
    case EditorPreset::Eronet:
        apn = link.apnEronet;
        break;
    case EditorPreset::Tele2:
        apn = link.apnTele2;
        break;
    }
    // Only the VIP preset has a credential, and it serves as both user and password; the other
    // presets leave both empty.
    const QString credential = preset == EditorPreset::Vip ? link.vipCredential : QString();
    if (version >= kPlainGprsVersion)
        return { apn, credential, credential };
    return { QStringLiteral("AT+CGDCONT=1,\"IP\",\"") + apn + QStringLiteral("\",\"0.0.0.0\",0,0"), quoted(credential),
        quoted(credential) };
}

int paramFieldMaxChars(const ParamFieldSpec &field, const ParamBlock &block)
{
    if (block.version < kPlainGprsVersion && (field.key == u"gprs_apn" || field.key == u"gprs_server"))
        return kOldGprsTextChars;
    return field.maxChars;
}

} // namespace zuva::station
