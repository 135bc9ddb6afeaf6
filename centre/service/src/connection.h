#pragma once

#include "requesthandler.h"
#include "servisconfig.h"
#include "servisstate.h"
#include "sqlsession.h"

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>

class QTcpSocket;
class QTimer;

namespace zuva::centre {

class Authenticator;

// What every connection shares with the server (all of it outlives the connections).
struct ConnectionContext
{
    const ServisConfig *config = nullptr;
    Authenticator *auth = nullptr;
    ServisState *state = nullptr;
    QSslConfiguration tls; // used when the listener is a TLS one
    std::shared_ptr<ConnectionTicket> ticket;
};

// One client's connection, living in a thread of its own from accept to close: the socket, its
// idle timer, its own database attachment and the request handler. Subclasses speak the framing
// of the TCP link or of HTTP over the received bytes.
class Connection : public QObject
{
    Q_OBJECT
public:
    Connection(const ConnectionContext &context, qintptr descriptor, bool useTls, QString link);
    ~Connection() override;

public slots:
    void start();   // in the connection's own thread
    void shutdown(); // closes at once (service stopping)

signals:
    void finished();

protected:
    // New bytes from the peer (empty after resume()); called only while the connection is not paused.
    virtual void received(const QByteArray &bytes) = 0;
    // Called when the socket may take more (a file being sent, a paused reader).
    virtual void writable() {}
    // Called once when the connection ends, before finished().
    virtual void ended() {}

    void send(const QByteArray &bytes);
    // Stops reading the peer until resume(); what arrives meanwhile stays in the socket.
    void pause() { m_paused = true; }
    void resume();
    bool paused() const { return m_paused; }
    // Closes once everything written has gone out.
    void closeAfterWrite();
    qint64 pendingWrite() const;
    // The reply as sent: "_compress:" + zlib when longer than the threshold.
    QByteArray compressed(const QByteArray &text) const;
    void logAccess(const QString &kind, qint64 bytes);

    // A deadline of the peer (a login, an HTTP request): deadlinePassed() when it runs out.
    void armDeadline(qint64 ms);
    void stopDeadline();
    virtual void deadlinePassed() = 0;
    // Marks the connection logged in for the server; false when the server closed it first.
    bool logIn() { return m_context.ticket->logIn(); }
    // Credentials of a login or of an HTTP request. A pair that passed before is accepted at once;
    // any other waits for its turn in the brake on guessing with reading paused, is checked, and
    // then either accepted(name) runs or, once the refusal is due, refused() (recorded as
    // refusalKind in the access records).
    void authenticate(const QByteArray &pair, const QString &refusalKind,
                      std::function<void(const QString &name)> accepted, std::function<void()> refused);
    // The attachment the logged-in user's SQL runs through: the user's role, or the service's
    // account for a user without one. The service's own records always use the service's account.
    SqlSession &userSession();

    const ServisConfig &config() const { return *m_context.config; }
    Authenticator &auth() { return *m_context.auth; }
    ServisState &state() { return *m_context.state; }
    RequestHandler &handler() { return m_handler; }
    QTcpSocket *socket() const { return m_socket; }
    QString peer() const { return m_peer; }
    bool closing() const { return m_closing; }

    QString m_user;        // after a successful login or credentials check
    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;

private slots:
    void onReadyRead();
    void onBytesWritten();
    void onIdle();
    void onDisconnected();

private:
    void finish();

    ConnectionContext m_context;
    qintptr m_descriptor;
    bool m_useTls;
    QString m_link;
    QString m_peer;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_idle = nullptr;
    QTimer *m_deadline = nullptr;
    SqlSession m_db;
    std::unique_ptr<SqlSession> m_roleDb;
    RequestHandler m_handler;
    bool m_paused = false;
    bool m_closing = false;
    bool m_finished = false;
};

} // namespace zuva::centre
