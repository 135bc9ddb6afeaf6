/*
 * Decides whether a "name:password" pair is valid. A caller asks remembered() first; for an
 * unknown pair it takes a waiting time from admit(), waits, and calls verify(), which hashes,
 * tells the throttle the outcome and remembers a pass. The set of passed pairs is shared by the
 * connection threads and guarded by the mutex.
 */
#include "authenticator.h"

#include "passwordhash.h"

#include "core/service/wiretext.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace zuva::centre {

// Keeps a reference to config, which must outlive this object. Without a verifier given,
// verifyPassword is used.
Authenticator::Authenticator(const ServisConfig &config, Verifier verifier, LoginThrottle::Clock clock)
    : m_config(config)
    , m_verify(verifier ? std::move(verifier) : Verifier(&verifyPassword))
    , m_throttle(config.failedLoginDelayMs, config.maxFailedLoginDelayMs, std::move(clock))
    , m_pepper(32, Qt::Uninitialized)
{
    // The 32 bytes are filled as 8 words of 4 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(m_pepper.data()), m_pepper.size() / 4);
    // Any stored hash costs what a real check costs; the result of a decoy check is never used.
    m_decoyHash = m_config.users.isEmpty() ? m_config.makerToken2Hash : m_config.users.constBegin().value();
}

QByteArray Authenticator::cacheKey(const QByteArray &pair) const
{
    return QMessageAuthenticationCode::hash(pair, m_pepper, QCryptographicHash::Sha256);
}

// Splits at the first colon, as verify() does, so a password may contain colons: "ana:a:b" is the
// name "ana" with the password "a:b".
QString Authenticator::nameOf(const QByteArray &pair)
{
    const qsizetype colon = pair.indexOf(':');
    return service::fromWire(colon < 0 ? pair : pair.left(colon));
}

bool Authenticator::remembered(const QByteArray &pair) const
{
    if (pair.indexOf(':') <= 0)
        return false;
    // The digest is computed before locking, so other connections wait only for the lookup.
    const QByteArray key = cacheKey(pair);
    QMutexLocker lock(&m_mutex);
    return m_passed.contains(key);
}

qint64 Authenticator::admit(const QString &address, const QByteArray &pair)
{
    return m_throttle.admit(address, nameOf(pair));
}

bool Authenticator::verify(const QString &address, const QByteArray &pair, QString *name, qint64 *answerDelayMs)
{
    *name = nameOf(pair);
    *answerDelayMs = 0;
    const qsizetype colon = pair.indexOf(':');
    // Hashing first: a pair without a password costs the same as any other.
    const bool ok = check(colon < 0 ? pair : pair.left(colon), colon < 0 ? QByteArray() : pair.mid(colon + 1))
        && colon >= 0;
    if (!ok) {
        *answerDelayMs = m_throttle.failed(address, *name);
        return false;
    }
    m_throttle.succeeded(*name);
    const QByteArray key = cacheKey(pair);
    QMutexLocker lock(&m_mutex);
    // Once the set is full a new pair is still accepted, but pays for the hash on every request.
    if (m_passed.size() < 10000) // bounded: a few users, a few passwords each
        m_passed.insert(key);
    return true;
}

bool Authenticator::check(const QByteArray &name, const QByteArray &password)
{
    // Hashes are made from UTF-8 text; the link carries Windows-1250 bytes.
    const QByteArray utf8Password = service::fromWire(password).toUtf8();
    const QString *stored = nullptr;
    // The maker's name is compared without regard to case and wins over a configured user of the
    // same name; users are looked up exactly as written in the configuration.
    if (!m_config.makerToken1.isEmpty() && name.compare(m_config.makerToken1.toLatin1(), Qt::CaseInsensitive) == 0) {
        stored = &m_config.makerToken2Hash;
    } else if (!name.isEmpty()) {
        const auto it = m_config.users.constFind(service::fromWire(name));
        if (it != m_config.users.constEnd())
            stored = &it.value();
    }
    if (!stored) {
        // One hash is spent here just as on the path below, and the result is thrown away.
        m_verify(utf8Password, m_decoyHash);
        return false;
    }
    return m_verify(utf8Password, *stored);
}

} // namespace zuva::centre
