/*
 * Opens up to four listening ports and gives each accepted connection a thread of its own. start()
 * prepares TLS, tries the database and creates the file folder before it listens, so no client is
 * accepted while one of these could still fail. A listener passes the raw socket descriptor to
 * accept(), which makes room if needed and then builds the TCP or HTTP connection. m_open pairs
 * each thread with the connection's ticket; makeRoom() uses it to end waiting clients and stop()
 * to end all of them.
 */
#include "servisserver.h"

#include "httpconnection.h"
#include "sqlsession.h"
#include "tcpconnection.h"

#include "core/app/timebase.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QThread>

namespace zuva::centre {

// Overriding incomingConnection() keeps QTcpServer from creating a socket in this thread; the bare
// descriptor can be handed to the thread that will serve it.
class ServisServer::Listener final : public QTcpServer
{
public:
    Listener(ServisServer *server, Kind kind)
        : QTcpServer(server)
        , m_server(server)
        , m_kind(kind)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override { m_server->accept(m_kind, descriptor); }

private:
    ServisServer *m_server;
    Kind m_kind;
};

ServisServer::ServisServer(ServisConfig config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
{
    m_state.startedAt = app::localNow();
    m_auth = std::make_unique<Authenticator>(m_config);
}

ServisServer::~ServisServer()
{
    stop();
}

bool ServisServer::start(QString *error)
{
    if (m_config.tcpsPort != 0 || m_config.httpsPort != 0) {
        if (!QSslSocket::supportsSsl()) {
            *error = QStringLiteral("SSL nije dostupan (OpenSSL).");
            return false;
        }
        QFile certFile(m_config.certificateFile);
        QFile keyFile(m_config.keyFile);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Certifikat ili ključ se ne mogu čitati.");
            return false;
        }
        const QList<QSslCertificate> chain = QSslCertificate::fromData(certFile.readAll(), QSsl::Pem);
        // Kept in a variable because the bytes may be parsed twice: QSslKey needs the algorithm
        // named, so RSA is tried first and an elliptic curve key second.
        const QByteArray keyPem = keyFile.readAll();
        QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem);
        if (key.isNull())
            key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
        if (chain.isEmpty() || key.isNull()) {
            *error = QStringLiteral("Certifikat ili ključ nije ispravan PEM.");
            return false;
        }
        m_tls = QSslConfiguration::defaultConfiguration();
        // The first certificate in the file has to be the server's own; further ones are sent
        // along as its chain.
        m_tls.setLocalCertificate(chain.first());
        if (chain.size() > 1)
            m_tls.setLocalCertificateChain(chain);
        m_tls.setPrivateKey(key);
        m_tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients prove themselves by the handshake
        m_tls.setProtocol(QSsl::TlsV1_2OrLater);
    }
    {
        // A service without its database is of no use: say so at once rather than to every client.
        SqlSession probe(m_config);
        QString dbError;
        if (!probe.open(&dbError)) {
            *error = dbError;
            return false;
        }
    }
    if (!QDir().mkpath(m_config.datotekeDir)) {
        *error = QStringLiteral("Mapa Datoteke (%1) ne može se napraviti.").arg(m_config.datotekeDir);
        return false;
    }
    // If a later port fails, stop() closes those already opened, so a failed start leaves none
    // listening.
    if (!listen(Kind::Tcp, m_config.tcpPort, error) || !listen(Kind::Tcps, m_config.tcpsPort, error)
        || !listen(Kind::Http, m_config.httpPort, error) || !listen(Kind::Https, m_config.httpsPort, error)) {
        stop();
        return false;
    }
    return true;
}

// A port of 0 means switched off and counts as success. kAnyPort is passed on as 0, which asks the
// system for a free port. The listener joins m_listeners only once it is listening.
bool ServisServer::listen(Kind kind, int port, QString *error)
{
    if (port == 0)
        return true;
    auto *l = new Listener(this, kind);
    QHostAddress address;
    if (!address.setAddress(m_config.bindAddress)) {
        *error = QStringLiteral("Adresa %1 nije ispravna.").arg(m_config.bindAddress);
        delete l;
        return false;
    }
    if (!l->listen(address, quint16(port == ServisConfig::kAnyPort ? 0 : port))) {
        *error = QStringLiteral("Port %1 se ne može otvoriti: %2").arg(port).arg(l->errorString());
        delete l;
        return false;
    }
    m_listeners.emplace_back(kind, l);
    return true;
}

// Asks the sockets rather than the configuration, so an "auto" port shows its real number. A kind
// without a listener shows 0, as in "tcp=9099 tcps=0 http=0 https=0".
QString ServisServer::portsText() const
{
    const auto portOf = [this](Kind k) {
        for (const auto &[kind, l] : m_listeners) {
            if (kind == k)
                return int(l->serverPort());
        }
        return 0;
    };
    return QStringLiteral("tcp=%1 tcps=%2 http=%3 https=%4")
        .arg(portOf(Kind::Tcp))
        .arg(portOf(Kind::Tcps))
        .arg(portOf(Kind::Http))
        .arg(portOf(Kind::Https));
}

// Returns whether one more connection may be taken. With 64 slots up to 32 may be waiting: if 40
// are open and 32 of them haven't logged in, the next client displaces a waiting one although
// slots are free.
bool ServisServer::makeRoom()
{
    std::erase_if(m_open, [](const Open &o) { return !o.thread; });
    // Clients that have not logged in may hold at most half of the slots, so that a crowd of
    // them cannot lock out the rest; a new one then takes the place of the one waiting longest.
    const int maxWaiting = qMax(1, m_config.maxConnections / 2);
    int waiting = 0;
    for (const Open &o : m_open)
        waiting += o.ticket->waiting() ? 1 : 0;
    const bool full = m_state.connections.loadRelaxed() >= m_config.maxConnections;
    if (!full && waiting < maxWaiting)
        return true;
    // accept() appends at the end, so walking from the front meets the longest waiting client
    // first.
    for (Open &o : m_open) {
        if (o.ticket->close()) {
            // Ending its thread's loop deletes the connection there.
            o.thread->quit();
            qWarning("Previše veza bez prijave: zatvorena ona koja najdulje čeka.");
            return true;
        }
    }
    // With no ticket left to close, a newcomer is still taken as long as there is a free slot.
    return !full;
}

void ServisServer::accept(Kind kind, qintptr descriptor)
{
    if (!makeRoom()) {
        // Turned away at once: a socket that takes the descriptor closes it.
        QTcpSocket refused;
        if (refused.setSocketDescriptor(descriptor))
            refused.abort();
        qWarning("Previše veza (%d): nova veza odbijena.", m_config.maxConnections);
        return;
    }
    // Shared between the connection and m_open, so makeRoom() can consult it from this thread
    // whichever side goes first.
    auto ticket = std::make_shared<ConnectionTicket>();
    ConnectionContext context{&m_config, m_auth.get(), &m_state, m_tls, ticket};
    const bool tls = kind == Kind::Tcps || kind == Kind::Https;
    Connection *c = (kind == Kind::Tcp || kind == Kind::Tcps)
        ? static_cast<Connection *>(new TcpConnection(context, descriptor, tls))
        : static_cast<Connection *>(new HttpConnection(context, descriptor, tls));
    auto *thread = new QThread(this);
    // The connection has to live in the new thread before the signals are connected and the thread
    // starts, so that start() and the later deletion run there. Its finished signal ends the
    // thread's loop, and the thread's own finished signal then deletes both objects.
    c->moveToThread(thread);
    connect(thread, &QThread::started, c, &Connection::start);
    connect(c, &Connection::finished, thread, &QThread::quit);
    connect(thread, &QThread::finished, c, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_open.push_back({thread, ticket});
    thread->start();
}

// Called by the destructor and after a failed start. Both lists are emptied, so a repeated call
// finds nothing to do.
void ServisServer::stop()
{
    for (const auto &[kind, l] : m_listeners) {
        l->close();
        l->deleteLater();
    }
    m_listeners.clear();
    const std::vector<Open> open = std::exchange(m_open, {});
    for (const Open &o : open) {
        // Ending the thread's loop deletes its connection there, which closes the socket and
        // the database attachment in the thread that owns them.
        if (o.thread)
            o.thread->quit();
    }
    // A separate loop, after every thread has been told to quit, lets them wind down side by side.
    // One that hasn't ended within 5 seconds of its wait is terminated, so shutdown can't hang on
    // it.
    for (const Open &o : open) {
        if (o.thread && !o.thread->wait(5000))
            o.thread->terminate();
    }
}

} // namespace zuva::centre
