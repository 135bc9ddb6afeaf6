#include "authenticator.h"

#include "passwordhash.h"

#include "core/service/wiretext.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace zuva::centre {

Authenticator::Authenticator(const ServisConfig &config)
    : m_config(config)
    , m_pepper(32, Qt::Uninitialized)
{
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(m_pepper.data()), m_pepper.size() / 4);
}

QByteArray Authenticator::cacheKey(const QByteArray &name, const QByteArray &password) const
{
    QByteArray msg = name;
    msg.append('\0');
    msg.append(password);
    return QMessageAuthenticationCode::hash(msg, m_pepper, QCryptographicHash::Sha256);
}

bool Authenticator::check(const QByteArray &name, const QByteArray &password)
{
    if (name.isEmpty())
        return false;
    const QByteArray key = cacheKey(name, password);
    {
        QMutexLocker lock(&m_mutex);
        if (m_passed.contains(key))
            return true;
    }
    // Hashes are made from UTF-8 text; the link carries Windows-1250 bytes.
    const QByteArray utf8Password = service::fromWire(password).toUtf8();
    bool ok = false;
    if (!m_config.makerToken1.isEmpty() && name.compare(m_config.makerToken1.toLatin1(), Qt::CaseInsensitive) == 0)
        ok = verifyPassword(utf8Password, m_config.makerToken2Hash);
    if (!ok) {
        const auto it = m_config.users.constFind(service::fromWire(name));
        ok = it != m_config.users.constEnd() && verifyPassword(utf8Password, it.value());
    }
    if (ok) {
        QMutexLocker lock(&m_mutex);
        if (m_passed.size() < 10000) // bounded: a few users, a few passwords each
            m_passed.insert(key);
    }
    return ok;
}

bool Authenticator::checkPair(const QByteArray &pair, QString *name)
{
    const qsizetype colon = pair.indexOf(':');
    const QByteArray user = colon < 0 ? pair : pair.left(colon);
    *name = service::fromWire(user);
    if (colon < 0)
        return false;
    return check(user, pair.mid(colon + 1));
}

} // namespace zuva::centre
