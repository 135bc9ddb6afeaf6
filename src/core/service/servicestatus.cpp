/*
 * Holds the link's flags, texts and two line queues behind one mutex, so the service thread can
 * write while another thread polls. Each method locks for its whole body and hands out values
 * rather than references, so a result is a snapshot that may be outdated on return. The mutex is
 * not recursive: a method that called another one here while holding it would deadlock.
 */
#include "core/service/servicestatus.h"

#include <QMutexLocker>

namespace zuva::service {

bool ServiceStatus::connected() const
{
    QMutexLocker lock(&m_lock);
    return m_connected;
}

void ServiceStatus::setConnected(bool on)
{
    QMutexLocker lock(&m_lock);
    m_connected = on;
}

bool ServiceStatus::loopRuns() const
{
    QMutexLocker lock(&m_lock);
    return m_loopRuns;
}

void ServiceStatus::setLoopRuns(bool on)
{
    QMutexLocker lock(&m_lock);
    m_loopRuns = on;
}

QString ServiceStatus::lastStatus() const
{
    QMutexLocker lock(&m_lock);
    return m_lastStatus;
}

void ServiceStatus::setLastStatus(const QString &text)
{
    QMutexLocker lock(&m_lock);
    m_lastStatus = text;
}

void ServiceStatus::setConnectedAndStatus(bool on, const QString &text)
{
    QMutexLocker lock(&m_lock);
    m_connected = on;
    m_lastStatus = text;
}

QString ServiceStatus::transferPercentText() const
{
    QMutexLocker lock(&m_lock);
    return m_percent;
}

QString ServiceStatus::transferSpeedText() const
{
    QMutexLocker lock(&m_lock);
    return m_speed;
}

void ServiceStatus::setTransferTexts(const QString &percent, const QString &speed)
{
    QMutexLocker lock(&m_lock);
    m_percent = percent;
    m_speed = speed;
}

void ServiceStatus::appendLog(const QString &line)
{
    QMutexLocker lock(&m_lock);
    m_log.append(line);
    // At 2000 lines, one more makes 2001 and the single oldest line is removed.
    if (m_log.size() > kMaxLogLines)
        m_log.remove(0, m_log.size() - kMaxLogLines);
    m_logFlag = true;
}

bool ServiceStatus::hasNewLog() const
{
    QMutexLocker lock(&m_lock);
    return m_logFlag;
}

QStringList ServiceStatus::takeLog()
{
    QMutexLocker lock(&m_lock);
    m_logFlag = false;
    // Emptying the list under the same lock as the flag means a line appended meanwhile lands in
    // the next take, neither lost nor returned twice.
    return std::exchange(m_log, {});
}

void ServiceStatus::clearLog()
{
    QMutexLocker lock(&m_lock);
    m_log.clear();
    m_logFlag = false;
}

void ServiceStatus::appendMessage(const QString &header, const QString &text)
{
    QMutexLocker lock(&m_lock);
    // Kept rather than replaced: a second message before the clock takes the first must not be lost.
    m_messages.append(header);
    m_messages.append(text);
    // Lines come in pairs and the limit is even, so trimming never separates a header from its
    // text: 2000 + 2 drops the oldest two.
    if (m_messages.size() > kMaxMessageLines)
        m_messages.remove(0, m_messages.size() - kMaxMessageLines);
    m_messageFlag = true;
}

bool ServiceStatus::hasNewMessages() const
{
    QMutexLocker lock(&m_lock);
    return m_messageFlag;
}

QStringList ServiceStatus::takeMessages()
{
    QMutexLocker lock(&m_lock);
    m_messageFlag = false;
    return std::exchange(m_messages, {});
}

// Discards messages not yet taken; the flag falls with them, so it never announces an empty list.
void ServiceStatus::clearMessages()
{
    QMutexLocker lock(&m_lock);
    m_messages.clear();
    m_messageFlag = false;
}

} // namespace zuva::service
