#pragma once

#include "servisconfig.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>

namespace zuva::centre {

// Checks the credentials of a handshake or of an HTTP request ("name:password") against the
// configured service users and the maker's credential pair. Shared by every connection.
//
// HTTP clients send their credentials with every request, and PBKDF2 is deliberately slow, so
// a pair that passed once is remembered for the life of the process as a keyed digest (never the
// password itself).
class Authenticator final
{
public:
    explicit Authenticator(const ServisConfig &config);
    Q_DISABLE_COPY_MOVE(Authenticator)

    // True when name and password are a configured user or the maker's pair.
    bool check(const QByteArray &name, const QByteArray &password);
    // Splits "name:password" at the first colon and checks it; *name is set either way.
    bool checkPair(const QByteArray &pair, QString *name);

private:
    QByteArray cacheKey(const QByteArray &name, const QByteArray &password) const;

    const ServisConfig &m_config;
    QByteArray m_pepper; // random per process, so the remembered digests mean nothing elsewhere
    QMutex m_mutex;
    QSet<QByteArray> m_passed;
};

} // namespace zuva::centre
