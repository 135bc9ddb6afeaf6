#pragma once

#include "core/app/commandline.h"
#include "core/app/installation.h"
#include "core/app/passwordcipher.h"
#include "core/app/prijemparam.h"

#include <QDateTime>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace zuva::app {

// Timeout of the configuration dialog: shown in seconds; entered seconds become milliseconds, and
// anything that is not a number or falls outside 1000 to 60000 ms becomes 5000 ms.
QString timeoutFieldText(int timeoutMs);
int timeoutFromFieldText(const QString &seconds);
int clampTimeout(int timeoutMs);

// SetDefaults: the record as it stands before anything is read.
void setDefaults(
    TPrijemParam &p, const InstallationSettings &install, const CommandLine &cmd, const QString &programFolder);

// The settings profile in the per-user store: section "Pregled" + profile name, one key per setting.
// The store is any QSettings (the user's registry key or ini file in the program, a temporary file in
// tests); it is not owned. Passwords go through PasswordCipher, never in clear.
// The station link values (access codes of station commands, operator APNs) are kept under their
// installation keys (installation.h) and default to the installation's values; the access codes go
// through PasswordCipher like the passwords.
// Problems met while reading or writing (corrupt values, an unreadable key file, a store that cannot
// be written) are collected as texts for the message panel; they never stop the load.
class SettingsStore final
{
public:
    SettingsStore(QSettings &store, const QString &keyFilePath, const CommandLine &cmd);

    // Windows: HKCU\Software\KiRo Software\ZUVA_prog; elsewhere <config>/KiRo Software/ZUVA_prog.ini.
    static std::unique_ptr<QSettings> openUserStore();
    // The password key file beside the store's file (for the registry: the user's config folder).
    static QString keyFilePathFor(const QSettings &store);

    QString section() const { return m_section; }

    // LoadSettings: -1 when the profile did not exist and was created with the defaults, 0 otherwise.
    int loadSettings(TPrijemParam &p);
    // For the command-line tools, which read settings and never write them: false (p untouched) when
    // the profile does not exist. Nothing is written: no profile is created, and passwords an
    // earlier installation left in clear are read as they are instead of being stored protected.
    bool loadExisting(TPrijemParam &p);
    // SaveSettings: writes the dialog's values (fields) into the profile, then reads the profile back
    // into p exactly as loadSettings does.
    void saveSettings(TPrijemParam &p, const TPrijemParam &fields);

    const QStringList &problems() const { return m_problems; }

private:
    void createSection(const TPrijemParam &p);
    void readSection(TPrijemParam &p, bool protectLegacyPasswords = true);
    QString readText(const QString &key, const QString &fallback);
    int readInt(const QString &key, int fallback);
    QString readSecret(const QString &key, const QString &fallback, bool *legacyPlain);
    bool writeSecret(const QString &key, const QString &plain);
    // The station link values; the access codes through the cipher. false when a code could not be
    // stored protected (it is then left out of the store).
    void readStationLink(StationLinkSettings &link, bool *legacyPlain);
    bool writeStationLink(const StationLinkSettings &link);
    void syncAndCheck();

    QSettings &m_store;
    PasswordCipher m_cipher;
    CommandLine m_cmd;
    QString m_section;
    QStringList m_problems;
};

} // namespace zuva::app
