#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

namespace zuva::service {

// The state the service thread shares with the user-interface thread, all under ONE lock: the
// flags, the status texts, and the two text lists (connection log, unsolicited messages) with
// their "new lines present" flags. Any thread may call any member.
class ServiceStatus final
{
public:
    ServiceStatus() = default;
    Q_DISABLE_COPY_MOVE(ServiceStatus)

    bool connected() const;
    void setConnected(bool on);
    bool loopRuns() const;
    void setLoopRuns(bool on);

    QString lastStatus() const;
    void setLastStatus(const QString &text);
    // Both at once, so that a reader never sees a connected flag with the previous status.
    void setConnectedAndStatus(bool on, const QString &text);

    QString transferPercentText() const;
    QString transferSpeedText() const;
    void setTransferTexts(const QString &percent, const QString &speed);

    // Connection log: one line per socket event. Bounded: the oldest lines go first when nobody
    // takes them.
    void appendLog(const QString &line);
    bool hasNewLog() const;
    QStringList takeLog(); // the lines, cleared
    void clearLog();

    // Unsolicited messages: each arrives as two lines, "==== " + time + " ========" and the text.
    void appendMessage(const QString &header, const QString &text);
    bool hasNewMessages() const;
    QStringList takeMessages();
    void clearMessages();

    static constexpr int kMaxLogLines = 2000;
    static constexpr int kMaxMessageLines = 2000;

private:
    mutable QMutex m_lock;
    bool m_connected = false;
    bool m_loopRuns = false;
    QString m_lastStatus;
    QString m_percent;
    QString m_speed;
    QStringList m_log;
    bool m_logFlag = false;
    QStringList m_messages;
    bool m_messageFlag = false;
};

} // namespace zuva::service
