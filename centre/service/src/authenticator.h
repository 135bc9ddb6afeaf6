#pragma once

#include "loginthrottle.h"
#include "servisconfig.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>

#include <functional>

namespace zuva::centre {

// Checks the credentials of a handshake or of an HTTP request ("name:password") against the
// configured service users and the maker's credential pair. Shared by every connection.
//
// Every check that is not a remembered pass costs exactly one password hash, also for a name that
// is no user, so the time of an answer does not tell which names exist. Failures brake further
// attempts of the same address and name (LoginThrottle).
//
// HTTP clients send their credentials with every request, and PBKDF2 is deliberately slow, so
// a pair that passed once is remembered for the life of the process as a keyed digest (never the
// password itself).
class Authenticator final
{
public:
    using Verifier = std::function<bool(const QByteArray &password, const QString &storedHash)>;

    explicit Authenticator(const ServisConfig &config, Verifier verifier = {}, LoginThrottle::Clock clock = {});
    Q_DISABLE_COPY_MOVE(Authenticator)

    // True when the pair passed before: it needs neither waiting nor hashing.
    bool remembered(const QByteArray &pair) const;
    // Milliseconds the attempt must wait before verify().
    qint64 admit(const QString &address, const QByteArray &pair);
    // Checks the pair and records the outcome. *name is set either way; on failure *answerDelayMs
    // says how long after the start of the check the refusal should be answered.
    bool verify(const QString &address, const QByteArray &pair, QString *name, qint64 *answerDelayMs);

    // The name part of "name:password" (everything when there is no colon).
    static QString nameOf(const QByteArray &pair);

private:
    bool check(const QByteArray &name, const QByteArray &password);
    QByteArray cacheKey(const QByteArray &pair) const;

    const ServisConfig &m_config;
    Verifier m_verify;
    LoginThrottle m_throttle;
    QString m_decoyHash; // hashed against for names that are no user, for equal work
    QByteArray m_pepper; // random per process, so the remembered digests mean nothing elsewhere
    mutable QMutex m_mutex;
    QSet<QByteArray> m_passed;
};

} // namespace zuva::centre
