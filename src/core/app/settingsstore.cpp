/*
 * Moves the connection record between memory and one section of a QSettings store. setDefaults
 * must fill the record first, because most reads fall back on the value already in it when a key
 * is missing. Loading and saving both end in readSection, so the record ends up with what the
 * store really holds. The read and write helpers use keys relative to the open group and must run
 * between beginGroup and endGroup. Problems gather in one list, which each public load or save
 * clears first.
 */
#include "core/app/settingsstore.h"


#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zuva::app {

namespace {
const QString kBaza = QStringLiteral("fb_baza");
const QString kUser = QStringLiteral("fb_user");
// The colon is part of the stored key name. Without it readSecret would miss passwords already
// stored and return the fallback.
const QString kPass = QStringLiteral("fb_pass:");
const QString kHost = QStringLiteral("fb_host");
const QString kPort = QStringLiteral("fb_port");
const QString kTip = QStringLiteral("fb_tip");
const QString kIp = QStringLiteral("IP");
const QString kServicePort = QStringLiteral("Port");
const QString kSsl = QStringLiteral("ssl");
const QString kWeb = QStringLiteral("webp");
const QString kHttp = QStringLiteral("http");
const QString kZuvaUser = QStringLiteral("zuva_user");
const QString kZuvaPass = QStringLiteral("zuva_pass");
const QString kLocal = QStringLiteral("baza_lokal");
const QString kAlways = QStringLiteral("uvijek_tcps");
const QString kTimeout = QStringLiteral("timeout");
const QString kCertificate = QStringLiteral("ssl_certifikat");

constexpr int kDefaultTimeout = 5000;

// A section name is one level of the store: separators in a profile name would make sub-levels.
QString sectionFor(const QString &profile)
{
    QString p = profile;
    p.replace(u'/', u'_');
    p.replace(u'\\', u'_');
    // Profile "a/b" gives "Pregleda_b". childGroups lists a single level, so a section name with a
    // separator would not be found by the loading methods.
    return QStringLiteral("Pregled") + p;
}

// An ini file returns numbers as text, while the registry can return integers, so both are
// accepted: " 12 " gives 12, "12a" and empty text give no value.
std::optional<int> toInt(const QVariant &v)
{
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::LongLong)
        return v.toInt();
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}
} // namespace

// Whole seconds only: 5500 ms shows as "5", which reads back as 5000 ms.
QString timeoutFieldText(int timeoutMs)
{
    return QString::number(timeoutMs / 1000);
}

int clampTimeout(int timeoutMs)
{
    return (timeoutMs < 1000 || timeoutMs > 60000) ? kDefaultTimeout : timeoutMs;
}

int timeoutFromFieldText(const QString &seconds)
{
    bool ok = false;
    const int n = seconds.trimmed().toInt(&ok);
    // The range is tested before the multiplication, so a huge entry cannot overflow n * 1000.
    // Zero passes here, becomes 0 ms and is turned into 5000 by clampTimeout.
    if (!ok || n < 0 || n > 60)
        return kDefaultTimeout;
    return clampTimeout(n * 1000);
}

void setDefaults(
    TPrijemParam &p, const InstallationSettings &install, const CommandLine &cmd, const QString &programFolder)
{
    // Starts from the member initialisers, so nothing of an earlier profile survives in a record
    // that is used again.
    p = TPrijemParam {};
    p.serviceHost = install.serviceHost;
    p.databaseHost = install.databaseHost;
    p.databasePassword = install.databasePassword;
    p.userPassword = install.userPassword;
    p.makerServiceUser = install.makerServiceUser;
    p.makerServicePassword = install.makerServicePassword;
    // Megabytes to bytes, widened before the shift: 128 gives 134217728, and 2048 or more does not
    // overflow an int.
    p.maxReplyBytes = qint64(install.maxReplyMb) << 20;
    p.makerCredentials = cmd.makerCredentials;
    p.noSsl = cmd.noSsl;
    p.programFolder = programFolder;
    p.stationLink = install.stationLink;
}

// The store is held by reference and must outlive this object. The section name is worked out
// once, from the profile on the command line.
SettingsStore::SettingsStore(QSettings &store, const QString &keyFilePath, const CommandLine &cmd)
    : m_store(store)
    , m_cipher(keyFilePath)
    , m_cmd(cmd)
    , m_section(sectionFor(cmd.profile))
{
}

std::unique_ptr<QSettings> SettingsStore::openUserStore()
{
#ifdef Q_OS_WIN
    const auto format = QSettings::NativeFormat;
#else
    // Named outright, because the native format is not an ini file on other systems.
    // keyFilePathFor tests for this format to put the key file beside the store.
    const auto format = QSettings::IniFormat;
#endif
    return std::make_unique<QSettings>(
        format, QSettings::UserScope, QStringLiteral("KiRo Software"), QStringLiteral("ZUVA_prog"));
}

QString SettingsStore::keyFilePathFor(const QSettings &store)
{
    if (store.format() == QSettings::IniFormat) {
        // Only the last suffix is replaced: ZUVA_prog.ini gives ZUVA_prog.key in the same folder.
        // A registry store has no folder of its own, hence the fixed path below.
        const QFileInfo fi(store.fileName());
        return fi.absolutePath() + u'/' + fi.completeBaseName() + QStringLiteral(".key");
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/KiRo Software/ZUVA_prog.key");
}

int SettingsStore::loadSettings(TPrijemParam &p)
{
    m_problems.clear();
    int result = 0;
    // A missing section is written from what p holds at this moment, so the defaults must already
    // be in it. It is then read back like an existing one.
    if (!m_store.childGroups().contains(m_section)) {
        createSection(p);
        result = -1;
    }
    readSection(p);
    p.makerCredentials = m_cmd.makerCredentials;
    return result;
}

bool SettingsStore::loadExisting(TPrijemParam &p)
{
    m_problems.clear();
    if (!m_store.childGroups().contains(m_section))
        return false;
    // With false, passwords found in clear are used but not rewritten, which keeps this path free
    // of writes.
    readSection(p, false);
    p.makerCredentials = m_cmd.makerCredentials;
    return true;
}

void SettingsStore::createSection(const TPrijemParam &p)
{
    m_store.beginGroup(m_section);
    m_store.setValue(kBaza, p.databaseName);
    m_store.setValue(kUser, p.databaseUser);
    // If protecting fails, the key stays absent from the new section, and the readSection that
    // follows keeps the password already in p.
    writeSecret(kPass, p.databasePassword);
    m_store.setValue(kHost, p.databaseHost);
    m_store.setValue(kPort, p.databasePort);
    m_store.setValue(kTip, 0);
    m_store.setValue(kIp, p.serviceHost);
    m_store.setValue(kServicePort, p.servicePort);
    m_store.setValue(kSsl, 1);
    // Written outright because readSection takes a missing key as on. The same holds for kAlways
    // below.
    m_store.setValue(kWeb, 0);
    m_store.setValue(kHttp, 0);
    m_store.setValue(kZuvaUser, p.userName);
    writeSecret(kZuvaPass, p.userPassword);
    // A new profile starts with the local database on, although the record's own initial value is
    // false.
    m_store.setValue(kLocal, 1);
    m_store.setValue(kAlways, 0);
    m_store.setValue(kTimeout, kDefaultTimeout);
    writeStationLink(p.stationLink);
    m_store.endGroup();
    syncAndCheck();
}

void SettingsStore::saveSettings(TPrijemParam &p, const TPrijemParam &fields)
{
    m_problems.clear();
    m_store.beginGroup(m_section);
    m_store.setValue(kBaza, fields.databaseName);
    m_store.setValue(kUser, fields.databaseUser);
    // The result is kept until after the read-back, which would otherwise hide that the new
    // password was not stored.
    const bool dbPassSaved = writeSecret(kPass, fields.databasePassword);
    m_store.setValue(kHost, fields.databaseHost);
    m_store.setValue(kPort, fields.databasePort);
    m_store.setValue(kTip, fields.sqlServer ? 0 : 1);
    m_store.setValue(kIp, fields.serviceHost);
    m_store.setValue(kServicePort, fields.servicePort);
    m_store.setValue(kSsl, fields.ssl ? 1 : 0);
    m_store.setValue(kHttp, fields.http ? 1 : 0);
    m_store.setValue(kAlways, fields.alwaysService ? 1 : 0);
    m_store.setValue(kWeb, fields.web ? 1 : 0);
    m_store.setValue(kZuvaUser, fields.userName);
    const bool userPassSaved = writeSecret(kZuvaPass, fields.userPassword);
    m_store.setValue(kLocal, fields.localDatabase ? 1 : 0);
    m_store.setValue(kTimeout, clampTimeout(fields.timeoutMs));
    m_store.setValue(kCertificate, fields.serviceCaCertificate.trimmed());
    const bool linkSaved = writeStationLink(fields.stationLink);
    m_store.endGroup();
    syncAndCheck();

    // Gives p the values as stored, not as typed: a timeout of 70000 comes back as 5000, and the
    // certificate path comes back trimmed.
    readSection(p);
    p.makerCredentials = m_cmd.makerCredentials;
    // A password that could not be stored protected is kept for this session only, never in clear.
    if (!dbPassSaved)
        p.databasePassword = fields.databasePassword;
    // A failed write leaves the previous password in the store, and readSection has just loaded it
    // into p. The typed one must replace it.
    if (!userPassSaved)
        p.userPassword = fields.userPassword;
    if (!linkSaved)
        p.stationLink = fields.stationLink;
}

void SettingsStore::readSection(TPrijemParam &p, bool protectLegacyPasswords)
{
    m_store.beginGroup(m_section);
    bool legacyDb = false;
    bool legacyUser = false;
    p.databaseName = readText(kBaza, p.databaseName);
    p.databaseUser = readText(kUser, p.databaseUser);
    p.databasePassword = readSecret(kPass, p.databasePassword, &legacyDb);
    p.databaseHost = readText(kHost, p.databaseHost);
    p.databasePort = readText(kPort, p.databasePort);
    // Zero means MS SQL Server and any other number Firebird, the reverse of the on/off keys
    // below, where exactly 1 means on. A missing or unreadable value counts as zero.
    p.sqlServer = readInt(kTip, 0) == 0;
    p.serviceHost = readText(kIp, p.serviceHost);
    p.servicePort = readText(kServicePort, p.servicePort);
    p.ssl = readInt(kSsl, 1) == 1;
    p.web = readInt(kWeb, 1) == 1;
    p.http = readInt(kHttp, 0) == 1;
    p.userName = readText(kZuvaUser, p.userName);
    p.userPassword = readSecret(kZuvaPass, p.userPassword, &legacyUser);
    p.localDatabase = readInt(kLocal, 1) == 1;
    {
        // Written only by newer versions: missing means on, but a value that cannot be read means off.
        const QVariant v = m_store.value(kAlways);
        if (!v.isValid())
            p.alwaysService = true;
        else
            p.alwaysService = toInt(v).value_or(0) == 1;
    }
    p.timeoutMs = clampTimeout(readInt(kTimeout, kDefaultTimeout));
    p.serviceCaCertificate = readText(kCertificate, p.serviceCaCertificate).trimmed();
    // Fixed for every profile; no key is read for it.
    p.characterSet = QStringLiteral("WIN1250");
    bool legacyLink = false;
    readStationLink(p.stationLink, &legacyLink);

    // Passwords an earlier installation left in clear are stored protected right away.
    bool rewritten = false;
    // Clearing the flags switches off all three rewrites below, so a read-only load leaves the
    // store as it was.
    if (!protectLegacyPasswords)
        legacyDb = legacyUser = legacyLink = false;
    // An empty password is not written back: readSecret also returns empty text when it cannot
    // reveal a value, and storing that would overwrite the original.
    if (legacyDb && !p.databasePassword.isEmpty())
        rewritten |= writeSecret(kPass, p.databasePassword);
    if (legacyUser && !p.userPassword.isEmpty())
        rewritten |= writeSecret(kZuvaPass, p.userPassword);
    if (legacyLink)
        rewritten |= writeStationLink(p.stationLink);
    m_store.endGroup();
    if (rewritten)
        syncAndCheck();
}

void SettingsStore::readStationLink(StationLinkSettings &link, bool *legacyPlain)
{
    *legacyPlain = false;
    // Each entry pairs a key name with a pointer to a member of the link record. Reading and
    // writing walk the same table, so they cannot disagree about keys.
    for (const auto &[name, field] : stationLinkKeys()) {
        const QString key = QString::fromLatin1(name);
        if (isSecretStationLinkKey(key)) {
            // readSecret resets its flag on each call, so a shared flag would forget a code found
            // in clear earlier in the loop.
            bool legacy = false;
            link.*field = readSecret(key, link.*field, &legacy);
            *legacyPlain |= legacy && !(link.*field).isEmpty();
        } else {
            link.*field = readText(key, link.*field);
        }
    }
}

bool SettingsStore::writeStationLink(const StationLinkSettings &link)
{
    bool secretsSaved = true;
    for (const auto &[name, field] : stationLinkKeys()) {
        const QString key = QString::fromLatin1(name);
        // &= still calls writeSecret after an earlier failure, so one code that cannot be
        // protected does not keep the others from being stored.
        if (isSecretStationLinkKey(key))
            secretsSaved &= writeSecret(key, link.*field);
        else
            m_store.setValue(key, link.*field);
    }
    return secretsSaved;
}

QString SettingsStore::readText(const QString &key, const QString &fallback)
{
    const QVariant v = m_store.value(key);
    // A stored empty text is a value and wins over the fallback, so a host the user blanked stays
    // blank.
    return v.isValid() ? v.toString() : fallback;
}

int SettingsStore::readInt(const QString &key, int fallback)
{
    const QVariant v = m_store.value(key);
    if (!v.isValid())
        return fallback;
    // A missing key is silent, since older profiles may lack it; a value that is present but not a
    // number is reported and replaced by the fallback.
    if (const auto n = toInt(v))
        return *n;
    m_problems << QStringLiteral("Neispravna vrijednost postavke \"%1\" u profilu \"%2\"; uzeta je zadana.")
                      .arg(key, m_section);
    return fallback;
}

QString SettingsStore::readSecret(const QString &key, const QString &fallback, bool *legacyPlain)
{
    *legacyPlain = false;
    const QVariant v = m_store.value(key);
    if (!v.isValid())
        return fallback;
    const QString stored = v.toString();
    *legacyPlain = !PasswordCipher::isProtected(stored);
    if (const auto plain = m_cipher.reveal(stored, key))
        return *plain;
    // Returns empty text instead of the fallback: a default password must not quietly stand in for
    // a stored one that cannot be revealed.
    m_problems << m_cipher.errorText() + QStringLiteral(" Unesite lozinku ponovno u konfiguraciji.");
    return QString();
}

bool SettingsStore::writeSecret(const QString &key, const QString &plain)
{
    // The key name goes to protect here and to reveal in readSecret; the two calls must keep using
    // the same one.
    const auto sealed = m_cipher.protect(plain, key);
    if (!sealed) {
        m_problems << m_cipher.errorText() + QStringLiteral(" Lozinka nije spremljena.");
        // Returns before setValue, so the store keeps whatever it had under this key and plain
        // text never reaches it.
        return false;
    }
    m_store.setValue(key, *sealed);
    return true;
}

void SettingsStore::syncAndCheck()
{
    // setValue reports no errors of its own. Writing is forced here so that a failure shows in
    // status() while the caller can still pass it on.
    m_store.sync();
    if (m_store.status() == QSettings::AccessError)
        m_problems << QStringLiteral("Postavke nisu spremljene: nema pristupa ") + m_store.fileName();
    else if (m_store.status() == QSettings::FormatError)
        m_problems << QStringLiteral("Datoteka postavki je neispravna: ") + m_store.fileName();
}

} // namespace zuva::app
