/*
 * Supplies the installation's settings in two layers: built-in values first, then whatever the ini
 * file's group "Instalacija" names. Station link values go through one table that pairs each key
 * with a pointer to its field, so load reads an entry added there without further code.
 */
#include "core/app/installation.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace zuva::app {

const std::vector<std::pair<const char *, QString StationLinkSettings::*>> &stationLinkKeys()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<const char *, QString StationLinkSettings::*>> keys = {
        {"kod_pl", &StationLinkSettings::accessCode1},
        {"kod_pq", &StationLinkSettings::accessCode2},
        {"apn_tmobile", &StationLinkSettings::apnTMobile},
        {"apn_vip_poslovni", &StationLinkSettings::apnVipBusiness},
        {"apn_vip_internet", &StationLinkSettings::apnVipInternet},
        {"apn_eronet", &StationLinkSettings::apnEronet},
        {"apn_tele2", &StationLinkSettings::apnTele2},
        {"vip_korisnik", &StationLinkSettings::vipCredential},
        {"sms_broj_centra", &StationLinkSettings::smsHeaderNumber},
    };
    return keys;
}

bool isSecretStationLinkKey(QStringView key)
{
    // These names repeat two entries of stationLinkKeys; a key renamed there must be renamed here
    // too, or it stops counting as secret.
    return key == u"kod_pl" || key == u"kod_pq";
}

InstallationSettings InstallationSettings::builtIn()
{
    // The only place these values are written down.
    InstallationSettings s;
    // maxReplyMb is not assigned in this function and keeps its in-class default of 128.
    s.serviceHost = QStringLiteral("zuva.hidrovela.hr");
    s.databaseHost = QStringLiteral("192.168.1.10");
    s.databasePassword = QStringLiteral("lozinka_baze");
    s.userPassword = QStringLiteral("bramblewick");
    s.makerServiceUser = QStringLiteral("4b69526f536f6674776172655a5556415f707267");
    s.makerServicePassword = QStringLiteral("9d6f0a3a3a6394b09e28ee5e5dd88daef055d2e0");
    StationLinkSettings &l = s.stationLink;
    l.accessCode1 = QStringLiteral("ZV4k9Q");
    l.accessCode2 = QStringLiteral("h7Rw2M");
    l.apnTMobile = QStringLiteral("internet.ht.hr");
    l.apnVipBusiness = QStringLiteral("data.vip.hr");
    l.apnVipInternet = QStringLiteral("mobile.vip.hr");
    l.apnEronet = QStringLiteral("gprs.eronet.ba");
    l.apnTele2 = QStringLiteral("internet.tele2.hr");
    l.vipCredential = QStringLiteral("38591");
    l.smsHeaderNumber = QStringLiteral("38598765432");
    return s;
}

QString InstallationSettings::fileNameIn(const QString &programFolder)
{
    // programFolder must already end with a separator, because the name is appended directly.
    return programFolder + QStringLiteral("zuva_instalacija.ini");
}

InstallationSettings InstallationSettings::load(const QString &iniPath)
{
    InstallationSettings s = builtIn();
    if (iniPath.isEmpty() || !QFileInfo::exists(iniPath))
        return s;
    QSettings file(iniPath, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Instalacija"));
    // Presence decides, not content: a key written with an empty value replaces the built-in one
    // with an empty string.
    auto take = [&file](const char *key, QString &target) {
        const QString k = QString::fromLatin1(key);
        if (file.contains(k))
            target = file.value(k).toString();
    };
    take("servis_host", s.serviceHost);
    take("baza_host", s.databaseHost);
    take("baza_lozinka", s.databasePassword);
    take("korisnik_lozinka", s.userPassword);
    take("kiro_korisnik", s.makerServiceUser);
    take("kiro_lozinka", s.makerServicePassword);
    bool ok = false;
    const int mb = file.value(QStringLiteral("najveci_odgovor_mb")).toInt(&ok);
    // Missing, non-numeric, zero and negative values keep the default, as does a number too large
    // for an int. 4096 is cut to 2047.
    if (ok && mb > 0)
        s.maxReplyMb = std::min(mb, kLargestMaxReplyMb);
    // field is a pointer to member, so .* picks the matching string inside s.stationLink.
    for (const auto &[key, field] : stationLinkKeys())
        take(key, s.stationLink.*field);
    return s;
}

} // namespace zuva::app
