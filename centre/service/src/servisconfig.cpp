/*
 * Reads the ini file group by group into a fresh ServisConfig, checking values as it goes, and
 * then checks how the settings fit together. Small helpers read one key each: a missing key keeps
 * the default already in the struct, while a present but bad number stops the load with an error
 * text. Users are read before roles, because a role may be given only to a known user. The
 * caller's object is assigned at the very end, so a failed load leaves it as it was.
 */
#include "servisconfig.h"

#include "passwordhash.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace zuva::centre {

namespace {
// With the file in /etc/zuva, "../data/b.fdb" becomes /etc/data/b.fdb, and an absolute path keeps
// its place. An empty path must stay empty: otherwise it would turn into the folder itself and the
// later checks for missing settings would pass.
QString resolved(const QDir &base, const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(base.absoluteFilePath(path));
}

// A missing key succeeds and leaves value alone. A key that is there has to hold a whole number
// within the range, so a blank entry fails as well; the error names group and key, such as
// Servis/tcp_port.
bool readInt(QSettings &s, const char *key, qint64 min, qint64 max, qint64 &value, QString &error)
{
    const QString k = QLatin1String(key);
    if (!s.contains(k))
        return true;
    bool ok = false;
    const qint64 v = s.value(k).toString().trimmed().toLongLong(&ok);
    if (!ok || v < min || v > max) {
        error = QStringLiteral("Neispravna vrijednost ključa %1/%2 (dozvoljeno %3 do %4).")
                    .arg(s.group(), k).arg(min).arg(max);
        return false;
    }
    value = v;
    return true;
}

// Passes the current value through a qint64, so an absent key returns the default. The cast can't
// lose anything as long as the caller's max fits T, which every new call has to respect.
template<typename T>
bool readNumber(QSettings &s, const char *key, qint64 min, qint64 max, T &value, QString &error)
{
    qint64 v = value;
    if (!readInt(s, key, min, max, v, error))
        return false;
    value = T(v);
    return true;
}

// "auto" in any letter case becomes kAnyPort, which is -1. A typed -1 is refused, since numbers
// must lie between 0 and 65535.
bool readPort(QSettings &s, const char *key, int &value, QString &error)
{
    if (s.value(QLatin1String(key)).toString().trimmed().compare(u"auto", Qt::CaseInsensitive) == 0) {
        value = ServisConfig::kAnyPort;
        return true;
    }
    return readNumber(s, key, 0, 65535, value, error);
}

// Any text other than the listed words counts as false, including a blank or misspelt one; there
// is no error for it.
bool readBool(QSettings &s, const char *key, bool &value)
{
    const QString k = QLatin1String(key);
    if (s.contains(k)) {
        const QString v = s.value(k).toString().trimmed().toLower();
        value = v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("da")
            || v == QLatin1String("yes") || v == QLatin1String("on");
    }
    return true;
}

// A role's account is the role's name with "_SERVIS", and Firebird 3 names have 31 characters.
bool isRoleName(const QString &t)
{
    // One letter plus up to 23 more characters makes 24, and the 7 of "_SERVIS" bring the account
    // name to exactly 31.
    static const QRegularExpression form(QStringLiteral("^[A-Z][A-Z0-9_]{0,23}$"));
    return form.match(t).hasMatch();
}

bool isHex40(const QString &t)
{
    if (t.size() != 40)
        return false;
    for (QChar c : t) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    return true;
}
} // namespace

bool ServisConfig::load(const QString &path, ServisConfig &out, QString &error)
{
    // Checked by hand because QSettings treats a missing file as an empty one and reports no
    // error, which would start the service on defaults.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        error = QStringLiteral("Konfiguracijska datoteka %1 ne postoji ili se ne može čitati.").arg(path);
        return false;
    }
    QSettings s(info.absoluteFilePath(), QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
        error = QStringLiteral("Konfiguracijska datoteka %1 nije ispravna.").arg(path);
        return false;
    }
    const QDir base = info.absoluteDir();
    ServisConfig c;
    c.configFile = info.absoluteFilePath();

    s.beginGroup(QStringLiteral("Servis"));
    c.bindAddress = s.value(QStringLiteral("adresa"), c.bindAddress).toString().trimmed();
    // The chain stops at the first bad key, so error describes that one. The int fields all have
    // upper bounds of 2^30 or less; max_odgovor may reach 2^31 and therefore needs its qint64.
    if (!readPort(s, "tcp_port", c.tcpPort, error) || !readPort(s, "tcps_port", c.tcpsPort, error)
        || !readPort(s, "http_port", c.httpPort, error) || !readPort(s, "https_port", c.httpsPort, error)
        || !readNumber(s, "kompresija_od", 0, 1 << 30, c.compressThreshold, error)
        || !readNumber(s, "neaktivnost_sek", 1, 7 * 24 * 3600, c.idleTimeoutSec, error)
        || !readNumber(s, "max_zahtjev", 64, qint64(1) << 30, c.maxRequestBytes, error)
        || !readNumber(s, "max_veza", 1, 4096, c.maxConnections, error)
        || !readNumber(s, "odgovor_stanice_ms", 0, 600000, c.forwardAnswerDelayMs, error)
        || !readNumber(s, "prijava_sek", 1, 3600, c.loginDeadlineSec, error)
        || !readNumber(s, "max_odgovor", 4096, qint64(2) << 30, c.maxReplyBytes, error)
        || !readNumber(s, "odgoda_prijave_ms", 0, 600000, c.failedLoginDelayMs, error)
        || !readNumber(s, "odgoda_prijave_max_ms", 0, 3600000, c.maxFailedLoginDelayMs, error))
        return false;
    // Keeps the ceiling from falling below the first delay: with 5000 and 1000 in the file, both
    // become 5000.
    c.maxFailedLoginDelayMs = qMax(c.maxFailedLoginDelayMs, c.failedLoginDelayMs);
    readBool(s, "evidencija", c.accessLog);
    c.certificateFile = resolved(base, s.value(QStringLiteral("certifikat")).toString().trimmed());
    c.keyFile = resolved(base, s.value(QStringLiteral("kljuc")).toString().trimmed());
    c.datotekeDir = resolved(base, s.value(QStringLiteral("datoteke"), QStringLiteral("Datoteke")).toString().trimmed());
    s.endGroup();

    s.beginGroup(QStringLiteral("Baza"));
    // An empty host selects the embedded engine, which also decides below whether the database
    // path is resolved against the configuration's folder.
    c.dbHost = s.value(QStringLiteral("host")).toString().trimmed();
    if (!readNumber(s, "port", 1, 65535, c.dbPort, error))
        return false;
    c.dbPath = s.value(QStringLiteral("baza")).toString().trimmed();
    // The embedded engine opens a file beside the configuration; a server takes the path as it is.
    if (c.dbHost.isEmpty())
        c.dbPath = resolved(base, c.dbPath);
    c.dbUser = s.value(QStringLiteral("korisnik"), c.dbUser).toString();
    // Passwords aren't trimmed, unlike most other texts here, because spaces may belong to them.
    c.dbPassword = s.value(QStringLiteral("lozinka")).toString();
    c.roleAccountPassword = s.value(QStringLiteral("lozinka_uloga")).toString();
    s.endGroup();

    s.beginGroup(QStringLiteral("Korisnici"));
    // Each key is a user name and its value the password's hash. One entry that isn't a hash
    // rejects the whole file, so a plain password can't slip in unnoticed.
    for (const QString &name : s.childKeys()) {
        const QString hash = s.value(name).toString();
        if (!isPasswordHash(hash)) {
            error = QStringLiteral("Lozinka korisnika %1 nije zapisana kao sažetak (zuva_servis --hash-password).")
                        .arg(name);
            return false;
        }
        c.users.insert(name, hash);
    }
    s.endGroup();

    s.beginGroup(QStringLiteral("Uloge"));
    for (const QString &name : s.childKeys()) {
        // Upper-cased before the check, so "citac" in the file is accepted and stored as CITAC.
        const QString role = s.value(name).toString().trimmed().toUpper();
        if (!isRoleName(role)) {
            error = QStringLiteral("Uloga korisnika %1 (%2) nije ispravno ime uloge baze "
                                   "(slova A-Z, znamenke i _, najviše 24 znaka).")
                        .arg(name, role);
            return false;
        }
        if (!c.users.contains(name)) {
            error = QStringLiteral("Uloga je zadana za korisnika %1 kojeg nema u [Korisnici].").arg(name);
            return false;
        }
        c.roles.insert(name, role);
    }
    s.endGroup();

    s.beginGroup(QStringLiteral("Proizvodjac"));
    c.makerToken1 = s.value(QStringLiteral("kljuc1")).toString().trimmed();
    c.makerToken2Hash = s.value(QStringLiteral("kljuc2_sazetak")).toString().trimmed();
    s.endGroup();
    // Leaving both out turns the pair off; as soon as one is filled in, both have to pass.
    if (!c.makerToken1.isEmpty() || !c.makerToken2Hash.isEmpty()) {
        if (!isHex40(c.makerToken1) || !isPasswordHash(c.makerToken2Hash)) {
            error = QStringLiteral("Pristupni par proizvođača nije ispravan: kljuc1 mora imati 40 heksadecimalnih "
                                   "znamenki, kljuc2_sazetak mora biti sažetak.");
            return false;
        }
    }

    if (c.tcpPort == 0 && c.tcpsPort == 0 && c.httpPort == 0 && c.httpsPort == 0) {
        error = QStringLiteral("Nijedan port nije uključen (tcp_port, tcps_port, http_port, https_port).");
        return false;
    }
    // Only the presence of the two names is checked here; ServisServer::start() opens and parses
    // the files.
    if ((c.tcpsPort != 0 || c.httpsPort != 0) && (c.certificateFile.isEmpty() || c.keyFile.isEmpty())) {
        error = QStringLiteral("Za SSL veze potrebni su certifikat i kljuc.");
        return false;
    }
    if (c.dbPath.isEmpty()) {
        error = QStringLiteral("Baza podataka nije zadana ([Baza] baza).");
        return false;
    }
    // The maker's pair counts as a login too, so a file without users is accepted when that pair
    // is set.
    if (c.users.isEmpty() && c.makerToken1.isEmpty()) {
        error = QStringLiteral("Nije zadan nijedan korisnik servisa ([Korisnici]).");
        return false;
    }
    out = c;
    return true;
}

} // namespace zuva::centre
