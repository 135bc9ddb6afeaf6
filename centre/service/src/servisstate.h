#pragma once

#include <QAtomicInt>
#include <QDateTime>

#include <atomic>

namespace zuva::centre {

// What "??Info1**" tells about the running service, shared by every connection's thread.
struct ServisState
{
    QDateTime startedAt;     // wall clock
    QAtomicInt connections;  // open connections now
    QAtomicInt served;       // requests answered since the start
};

// How far one connection got, shared by its thread and the listening side. To make room the
// server may close a connection that has not logged in yet, but never one that has; the two
// transitions exclude each other.
class ConnectionTicket
{
public:
    enum State { Waiting, LoggedIn, Closed };

    // In the connection's thread after a successful login; false when the server closed it first.
    bool logIn()
    {
        int expected = Waiting;
        return m_state.compare_exchange_strong(expected, LoggedIn) || expected == LoggedIn;
    }
    // By the server; false when the connection has logged in meanwhile.
    bool close()
    {
        int expected = Waiting;
        return m_state.compare_exchange_strong(expected, Closed);
    }
    bool waiting() const { return m_state.load() == Waiting; }

private:
    std::atomic<int> m_state{Waiting};
};

} // namespace zuva::centre
