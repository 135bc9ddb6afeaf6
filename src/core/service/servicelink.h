#pragma once

#include "core/app/prijemparam.h"
#include "core/data/memtable.h"
#include "core/service/framing.h"

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <atomic>

class QSslSocket;
class QNetworkAccessManager;
class QNetworkReply;

namespace zuva::service {

class ServiceStatus;

// Values of the link state shared with the user-interface thread.
enum LinkState : int {
    StateClosed = -9,      // socket closed or fresh
    StateReset = -2,       // closed because the service dropped the connection
    StateIdle = -1,        // unsolicited messages are read
    StateFileStart = 0,    // file transfer starting
    StateFileReceiving = 1,// file transfer receiving (progress is computed)
    StateRequest = 3       // a request is in progress
};

// The outcome of one operation the link performs on behalf of the user-interface thread. The link
// fills it and sets done under the lock; the waiting side reads it under the same lock, so a call
// the waiting side gave up on can never be half read.
struct LinkCall
{
    QMutex lock;
    bool done = false;
    bool ok = false;
    QByteArray reply;   // wire bytes (Windows-1250)
    QString status;
    QByteArray file;    // ReceiveFile: the received bytes
    QObject *waiter = nullptr; // the waiting side's event loop, told to quit when done
    // ReceiveFile only, outside the lock: the link stores how much of the file has come and the
    // size the service announced (-1 until then); the waiting side sets cancel to give it up.
    std::atomic<qint64> fileReceived{0};
    std::atomic<qint64> fileSize{-1};
    std::atomic<bool> cancel{false};
    // A table query sets wantTable: a compressed table reply is then read straight into table
    // (tableLoaded) and reply holds only its prefix; any other reply is handled as usual.
    bool wantTable = false;
    bool tableLoaded = false;
    data::MemTable table;
};

// The socket side of the service client. It lives in the service thread: it owns the TCP/TLS socket
// and the HTTP client, performs the blocking exchanges of a request there (the user-interface
// thread waits for the outcome with its windows still repainting), and while no request runs reads
// the blocks the service sends on its own into the message list.
//
// Threading: every member runs in the service thread (the daemon queues them there).
class ServiceLink final : public QObject
{
    Q_OBJECT

public:
    ServiceLink(const app::TPrijemParam &settings, ServiceStatus *status, std::atomic<int> *state);
    ~ServiceLink() override;
    Q_DISABLE_COPY_MOVE(ServiceLink)

    void open(LinkCall &call, const QString &host, const QString &port, bool http);
    // mode 0: header line and block; mode 1: line.
    void request(LinkCall &call, const QByteArray &text, const QByteArray &keyword, int mode, int timeoutMs);
    void receiveFile(LinkCall &call, const QString &name);
    // Frees the socket and the HTTP client; state closed, not connected.
    void close();
    // After an operation ended by an exception: whatever it was in the middle of is given up.
    void closeAfterFailure();
    // The largest block accepted from the service (the file block and replies), and the largest
    // reply once inflated: the settings' maxReplyBytes.
    qint64 maxBlockLength() const { return m_maxBlock; }

signals:
    // One line per socket event, as it is appended to the connection log.
    void logLine(const QString &line);
    void messageArrived();

private:
    void log(const QString &event, const QString &value = {});
    void setState(int s) { m_state->store(s); }
    int state() const { return m_state->load(); }
    QSslConfiguration sslConfiguration(QString *error) const;
    static QString outOfMemoryText();
    QString refusedReplyText(const QString &detail) const;
    QString credentialsLine() const;

    void openTcp(LinkCall &call, const QString &host, quint16 port);
    void requestTcp(LinkCall &call, const QByteArray &text, const QByteArray &keyword, int mode, int timeoutMs);
    void requestHttp(LinkCall &call, const QByteArray &text, const QByteArray &keyword, int timeoutMs);

    // Blocking exchanges on the socket, in this thread. false with *error on failure; *timedOut
    // tells a timeout apart from a failed socket.
    bool writeAll(const QByteArray &bytes, int timeoutMs, QString *error);
    bool readLine(QByteArray *line, int timeoutMs, QString *error, bool *timedOut);
    // With file set (a file transfer), its progress is stored as the block arrives and its cancel
    // is looked at between short waits.
    bool readBlock(QByteArray *block, int timeoutMs, QString *error, bool *timedOut, LinkCall *file = nullptr);
    bool pull(); // moves what the socket holds into m_in; false when nothing came
    bool waitForData(const QDeadlineTimer &deadline, QString *error, bool *timedOut);
    void finishPendingUnsolicited(const QDeadlineTimer &deadline);

    void onReadyRead();
    void onDisconnected();
    void takeUnsolicited();
    void dropConnection(const QString &reason);
    void closeNow(); // also while an exchange of this thread runs (its own failure path)
    void updateProgress();

    app::TPrijemParam m_settings;
    ServiceStatus *m_status;
    std::atomic<int> *m_state;

    QSslSocket *m_socket = nullptr;
    QNetworkAccessManager *m_nam = nullptr;
    QPointer<QNetworkReply> m_reply;
    bool m_http = false;
    QString m_host;
    QString m_port;
    FrameReader m_in;
    qint64 m_maxBlock;
    bool m_busy = false;
    bool m_closeRequested = false;
    bool m_partialUnsolicited = false;
    QStringList m_sslErrors;

    // File transfer progress.
    qint64 m_received = 0;
    qint64 m_transferStartBytes = 0;
    qint64 m_transferSize = 0;
    QDateTime m_transferStart;
};

} // namespace zuva::service
