/*
 * Keeps failure counts and earliest check times for addresses and user names, and turns them into
 * waiting times. The caller uses admit() before a check and reports the result with failed() or
 * succeeded(). Nothing sleeps here: the methods return milliseconds, and one mutex guards both
 * tables only briefly.
 */
#include "loginthrottle.h"

#include <QElapsedTimer>

#include <algorithm>

namespace zuva::centre {

LoginThrottle::LoginThrottle(int baseDelayMs, int maxDelayMs, Clock clock)
    : m_baseMs(qMax(0, baseDelayMs))
    , m_maxMs(qMax(m_baseMs, maxDelayMs))
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

qint64 LoginThrottle::delayFor(int failures) const
{
    if (failures <= 0)
        return 0;
    // With base 500 and cap 30000, four failures give 4000 ms. Stopping at the cap also keeps the
    // doubling from overflowing.
    qint64 d = m_baseMs;
    for (int i = 1; i < failures && d < m_maxMs; ++i)
        d *= 2;
    return qMin<qint64>(d, m_maxMs);
}

// The reference holds only until the same table changes; callers keep two at once because they
// come from different tables.
LoginThrottle::Entry &LoginThrottle::entry(QHash<QString, Entry> &table, const QString &key, qint64 now)
{
    const auto forgotten = [now](const Entry &e) { return e.nextAt <= now && now - e.lastAt > kForgetAfterMs; };
    auto it = table.find(key);
    if (it != table.end()) {
        if (forgotten(*it))
            *it = Entry{};
        return *it;
    }
    if (table.size() >= kMaxEntries) {
        table.removeIf([&](const auto &kv) { return forgotten(kv.value()); });
        if (table.size() >= kMaxEntries) {
            // Still full of recent failures (a flood of names or addresses): the oldest one goes.
            const auto oldest = std::min_element(table.begin(), table.end(),
                                                 [](const Entry &a, const Entry &b) { return a.lastAt < b.lastAt; });
            table.erase(oldest);
        }
    }
    return table[key];
}

qint64 LoginThrottle::admit(const QString &address, const QString &user)
{
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock();
    Entry &a = entry(m_addresses, address, now);
    Entry &u = entry(m_users, user, now);
    // With now 1000, an address free at 3000 and a delay of 1000, this attempt waits 2000 ms and
    // the next one 3000.
    const qint64 at = std::max({now, a.nextAt, u.nextAt});
    // The turn is taken now: the next attempt waits behind this one.
    if (a.failures > 0)
        a.nextAt = at + delayFor(a.failures);
    if (u.failures > 0)
        u.nextAt = at + delayFor(u.failures);
    return at - now;
}

qint64 LoginThrottle::failed(const QString &address, const QString &user)
{
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock();
    Entry &a = entry(m_addresses, address, now);
    Entry &u = entry(m_users, user, now);
    for (Entry *e : {&a, &u}) {
        ++e->failures;
        e->lastAt = now;
        // qMax keeps turns already given out by admit() from being moved earlier.
        e->nextAt = qMax(e->nextAt, now + delayFor(e->failures));
    }
    return delayFor(qMax(a.failures, u.failures));
}

void LoginThrottle::succeeded(const QString &user)
{
    QMutexLocker lock(&m_mutex);
    // The address keeps its failures.
    m_users.remove(user);
}

} // namespace zuva::centre
