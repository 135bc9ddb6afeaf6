#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

namespace zuva::centre {

// The brake on password guessing, shared by every connection. Each failed login of an address or
// of a user name doubles that address's and that name's delay (from the base up to the cap). An
// attempt is checked only when the delays of both allow it, and every attempt takes its turn, so
// parallel connections from one address, or from many against one name, are checked one after
// another with growing gaps. Unknown names count like known ones. A success forgets the name's
// failures; failures long quiet are forgotten too. The tables are bounded.
class LoginThrottle final
{
public:
    using Clock = std::function<qint64()>; // monotonic milliseconds

    LoginThrottle(int baseDelayMs, int maxDelayMs, Clock clock = {});
    Q_DISABLE_COPY_MOVE(LoginThrottle)

    // Milliseconds this attempt must wait before it is checked (0 for a clean address and name).
    qint64 admit(const QString &address, const QString &user);
    // A checked attempt failed: the milliseconds after the check at which to answer it.
    qint64 failed(const QString &address, const QString &user);
    void succeeded(const QString &user);

    qint64 delayFor(int failures) const;

    static constexpr qint64 kForgetAfterMs = 15 * 60 * 1000;
    static constexpr int kMaxEntries = 10000;

private:
    struct Entry
    {
        int failures = 0;
        qint64 nextAt = 0;  // no attempt of this key is checked earlier
        qint64 lastAt = 0;  // last failure
    };

    Entry &entry(QHash<QString, Entry> &table, const QString &key, qint64 now);

    const int m_baseMs;
    const int m_maxMs;
    Clock m_clock;
    QMutex m_mutex;
    QHash<QString, Entry> m_addresses;
    QHash<QString, Entry> m_users;
};

} // namespace zuva::centre
