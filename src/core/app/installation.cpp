#include "core/app/installation.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace zuva::app {

InstallationSettings InstallationSettings::builtIn()
{
    // The only place these values are written down.
    InstallationSettings s;
    s.serviceHost = QStringLiteral("zuva.hidrovela.hr");
    s.databaseHost = QStringLiteral("192.168.1.10");
    s.databasePassword = QStringLiteral("lozinka_baze");
    s.userPassword = QStringLiteral("bramblewick");
    s.makerServiceUser = QStringLiteral("4b69526f536f6674776172655a5556415f707267");
    s.makerServicePassword = QStringLiteral("9d3c51e07a2b48f6c1e5d0a7b3f29e84c6a1d75b");
    return s;
}

QString InstallationSettings::fileNameIn(const QString &programFolder)
{
    return programFolder + QStringLiteral("zuva_instalacija.ini");
}

InstallationSettings InstallationSettings::load(const QString &iniPath)
{
    InstallationSettings s = builtIn();
    if (iniPath.isEmpty() || !QFileInfo::exists(iniPath))
        return s;
    QSettings file(iniPath, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Instalacija"));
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
    if (ok && mb > 0)
        s.maxReplyMb = std::min(mb, kLargestMaxReplyMb);
    return s;
}

} // namespace zuva::app
