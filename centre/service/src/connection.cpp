/*
 * Runs one client's socket from accept to close, leaving the meaning of the bytes to subclasses.
 * Incoming bytes go from onReadyRead() to received(), replies go out through send(), and an idle
 * timer and a deadline limit how long a silent or unfinished peer may stay. Three flags steer it:
 * m_paused holds back reading, m_closing stops both reading and sending, m_finished makes the end
 * happen once. Each way of ending leads to finish().
 */
#include "connection.h"

#include "accesslog.h"
#include "authenticator.h"
#include "replybuilder.h"

#include <QElapsedTimer>
#include <QSslSocket>
#include <QTimer>

#include <limits>

namespace zuva::centre {

namespace {
constexpr int kForcedCloseMs = 10000; // a peer that does not take our last bytes is cut off then
constexpr qint64 kReadChunk = 1 << 20;
} // namespace

Connection::Connection(const ConnectionContext &context, qintptr descriptor, bool useTls, QString link)
    : m_context(context)
    , m_descriptor(descriptor)
    , m_useTls(useTls)
    , m_link(std::move(link))
    , m_db(*context.config)
    , m_handler(*context.config, *context.state)
{
    // Counted from construction to destruction, so a connection that has not started yet is
    // already in the number.
    m_context.state->connections.ref();
}

Connection::~Connection()
{
    if (m_socket)
        m_socket->abort();
    m_context.state->connections.deref();
}

// Has to run in the connection's own thread, because the socket and timers created here belong to
// the thread that creates them.
void Connection::start()
{
    if (m_useTls) {
        auto *ssl = new QSslSocket(this);
        ssl->setSslConfiguration(m_context.tls);
        m_socket = ssl;
    } else {
        m_socket = new QTcpSocket(this);
    }
    // Failure ends the connection before the timers exist, which is why finish() and
    // stopDeadline() test their pointers.
    if (!m_socket->setSocketDescriptor(m_descriptor)) {
        finish();
        return;
    }
    // Kept as text now, since the socket forgets the address once disconnected and later log lines
    // still need it.
    m_peer = m_socket->peerAddress().toString();
    // Caps what Qt buffers at 1 MiB. While reading is paused the buffer fills up and TCP then
    // holds the sender back.
    m_socket->setReadBufferSize(kReadChunk);
    connect(m_socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &Connection::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &Connection::onDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // A failed TLS negotiation leaves the TCP connection standing: nothing more can come of it.
        const bool tlsFailed = e == QAbstractSocket::SslHandshakeFailedError || e == QAbstractSocket::SslInternalError
            || e == QAbstractSocket::SslInvalidUserDataError;
        if (tlsFailed)
            m_socket->abort();
        // Other errors matter only once the socket is no longer connected. abort() may already
        // have reported the disconnection; the second call does no harm because finish() runs
        // once.
        if (tlsFailed || m_socket->state() != QAbstractSocket::ConnectedState)
            onDisconnected();
    });
    if (auto *ssl = qobject_cast<QSslSocket *>(m_socket)) {
        connect(ssl, &QSslSocket::encryptedBytesWritten, this, &Connection::onBytesWritten);
        // A TLS client that never finishes its handshake is cut off by the idle timer.
        ssl->startServerEncryption();
    }

    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    // Traffic in either direction restarts this timer; the deadline below is not moved by traffic.
    m_idle->setInterval(config().idleTimeoutSec * 1000);
    connect(m_idle, &QTimer::timeout, this, &Connection::onIdle);
    m_idle->start();

    // From the accept on, TLS handshake included: a peer that does not get as far as a login
    // (or, over HTTP, a whole request) in time gives its slot back.
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (!m_closing)
            deadlinePassed();
    });
    // Widened before multiplying, so a large number of seconds does not overflow int.
    armDeadline(qint64(config().loginDeadlineSec) * 1000);
}

void Connection::armDeadline(qint64 ms)
{
    // Starting a running timer replaces its old deadline. Longer times are cut to the int limit:
    // 3000000000 ms becomes 2147483647, about 24.8 days.
    if (m_deadline)
        m_deadline->start(int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
}

void Connection::stopDeadline()
{
    if (m_deadline)
        m_deadline->stop();
}

// A remembered pair runs accepted() before this returns, with reading not paused. Otherwise the
// callbacks run later from the event loop with reading still paused, so they must call resume() to
// go on; resume() does nothing when not paused, so accepted() can call it in both cases.
void Connection::authenticate(const QByteArray &pair, const QString &refusalKind,
                              std::function<void(const QString &)> accepted, std::function<void()> refused)
{
    if (auth().remembered(pair)) {
        accepted(Authenticator::nameOf(pair));
        return;
    }
    pause();
    QTimer::singleShot(auth().admit(m_peer, pair), this, [=, this] {
        // The connection may have begun to close during the wait; the hash is then not worth its
        // time.
        if (m_closing)
            return;
        QElapsedTimer checking;
        checking.start();
        QString name;
        qint64 answerDelay = 0;
        if (auth().verify(m_peer, pair, &name, &answerDelay)) {
            accepted(name);
            return;
        }
        qInfo("Odbijena prijava korisnika %s s %s.", qPrintable(name), qPrintable(m_peer));
        // Set just for the access record. It is cleared again because a name in m_user means a
        // user who has passed the check, and userSession() picks the role by it.
        m_user = name;
        logAccess(refusalKind, 0);
        m_user.clear();
        // Counted from the start of the check, so the answer comes as late for any name.
        QTimer::singleShot(qMax<qint64>(0, answerDelay - checking.elapsed()), this, refused);
    });
}

SqlSession &Connection::userSession()
{
    const QString role = config().roles.value(m_user);
    if (role.isEmpty())
        return m_db;
    // The session is reused while the user stays the same and replaced when the name changes, so a
    // reference returned earlier must not be kept across a change of user.
    if (!m_roleDb || m_roleDb->user() != m_user)
        m_roleDb = std::make_unique<SqlSession>(config(), role, m_user);
    return *m_roleDb;
}

// The socket is still null when start() has not run; finish() then still tells the server that the
// connection is over.
void Connection::shutdown()
{
    m_closing = true;
    if (m_socket)
        m_socket->abort();
    finish();
}

void Connection::onReadyRead()
{
    m_idle->start();
    // The conditions are tested again after each chunk, because received() may pause or close the
    // connection. What is left stays in the socket until resume().
    while (!m_paused && !m_closing && m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(kReadChunk);
        if (bytes.isEmpty())
            break;
        m_bytesIn += bytes.size();
        received(bytes);
    }
}

// Queued rather than called directly, so a subclass that resumes from inside received() is not
// entered a second time. The empty received() lets it go on with bytes it already holds;
// onReadyRead() then fetches those in the socket, for which no new signal may come.
void Connection::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    // What waited meanwhile (already taken from the socket, or still in it): from the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The state may have changed between the request and this call.
            if (m_paused || m_closing)
                return;
            received(QByteArray());
            onReadyRead();
        },
        Qt::QueuedConnection);
}

void Connection::onBytesWritten()
{
    m_idle->start();
    writable();
}

void Connection::send(const QByteArray &bytes)
{
    if (!m_socket || m_closing || bytes.isEmpty())
        return;
    // Counts the bytes before TLS encryption, so the total is the same on both kinds of link.
    m_bytesOut += bytes.size();
    m_socket->write(bytes);
}

qint64 Connection::pendingWrite() const
{
    if (!m_socket)
        return 0;
    qint64 n = m_socket->bytesToWrite();
    // On TLS, bytes wait in two places: 1000 still plain and 500 already encrypted count as 1500.
    if (auto *ssl = qobject_cast<QSslSocket *>(m_socket))
        n += ssl->encryptedBytesToWrite();
    return n;
}

void Connection::closeAfterWrite()
{
    if (m_closing || !m_socket)
        return;
    // Set before disconnecting, since the disconnected signal can come from within that call. From
    // here on send() drops its bytes, so the last reply must be written before closeAfterWrite().
    m_closing = true;
    m_socket->disconnectFromHost(); // sends what is buffered first
    // When the connection has ended by then, finish() returns at once.
    QTimer::singleShot(kForcedCloseMs, this, [this] {
        if (m_socket)
            m_socket->abort();
        finish();
    });
}

QByteArray Connection::compressed(const QByteArray &text) const
{
    return ReplyBuilder::wireForm(text, config().compressThreshold);
}

void Connection::logAccess(const QString &kind, qint64 bytes)
{
    // The namespace is needed because the member function hides the free one of the same name.
    if (config().accessLog)
        centre::logAccess(m_db, m_user, kind, m_peer, bytes, m_link);
}

void Connection::onIdle()
{
    if (m_closing)
        return;
    qInfo("Veza s %s zatvorena zbog neaktivnosti.", qPrintable(m_peer));
    closeAfterWrite();
}

void Connection::onDisconnected()
{
    m_closing = true;
    finish();
}

void Connection::finish()
{
    if (m_finished)
        return;
    // Set before ended() and finished(), so a call back into finish() from either returns at once.
    // The timers stop first, so neither fires on an ended connection.
    m_finished = true;
    if (m_idle)
        m_idle->stop();
    stopDeadline();
    ended();
    emit finished();
}

} // namespace zuva::centre
