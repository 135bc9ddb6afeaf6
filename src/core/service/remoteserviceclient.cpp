/*
 * Passes the calls of the data module and the shell on to one service thread object, which does
 * the actual exchange. Only openLink creates that object; before it the other calls answer with
 * "no link" results instead of starting anything. An object whose loop has ended is replaced by a
 * new one at the next openLink.
 */
#include "core/service/remoteserviceclient.h"

#include "core/service/wiretext.h"

#include <QDeadlineTimer>
#include <QThread>

namespace zuva::service {

RemoteServiceClient::RemoteServiceClient(const app::TPrijemParam &settings)
    : m_settings(settings)
{
}

RemoteServiceClient::~RemoteServiceClient()
{
    if (m_daemon)
        m_daemon->stopLoop();
}

// Makes sure a thread with a running loop exists: keeps a live one, otherwise stops the old
// object, puts a new one in its place and polls up to 5 seconds for its loop. On failure the
// object stays in m_daemon, so the next call stops and replaces it.
bool RemoteServiceClient::ensureThread(QString *status)
{
    if (m_daemon && m_daemon->loopRuns())
        return true;
    if (m_daemon)
        m_daemon->stopLoop();
    m_daemon = std::make_unique<TTCPprijemDaemon>(m_settings);
    m_daemon->start();
    // The loop reports itself running within milliseconds; a thread that does not is a fault.
    const QDeadlineTimer deadline(5000);
    while (!m_daemon->loopRuns() && !deadline.hasExpired())
        QThread::msleep(1);
    if (m_daemon->loopRuns())
        return true;
    if (status)
        *status = QStringLiteral("Servisna nit se nije pokrenula.");
    return false;
}

// When the thread does not start, status holds ensureThread's text; otherwise it takes the
// daemon's last status, on success and failure alike.
bool RemoteServiceClient::openLink(QString *status)
{
    if (!ensureThread(status))
        return false;
    const bool ok = m_daemon->OpenLink(m_settings.serviceHost, m_settings.servicePort, m_settings.http);
    if (status)
        *status = m_daemon->lastStatus();
    return ok;
}

void RemoteServiceClient::closeLink()
{
    if (m_daemon)
        m_daemon->CloseLink();
}

bool RemoteServiceClient::isConnected() const
{
    return m_daemon && m_daemon->isConnected();
}

bool RemoteServiceClient::isRunning() const
{
    return m_daemon && m_daemon->loopRuns();
}

QString RemoteServiceClient::lastStatus() const
{
    return m_daemon ? m_daemon->lastStatus() : QString();
}

// Without a daemon the table is left as it was, unlike a failed TableQuery, which clears it.
data::Result RemoteServiceClient::tableQuery(data::MemTable &table, const QString &sql)
{
    if (!m_daemon)
        return data::Result::failure(QStringLiteral("GRESKA: nema odgovora."));
    return m_daemon->TableQuery(table, sql);
}

data::Result RemoteServiceClient::execStatement(const QString &sql)
{
    if (!m_daemon)
        return data::Result::noReply();
    return m_daemon->ExecStatement(sql);
}

std::optional<QString> RemoteServiceClient::request(const QString &text, const QString &headerKeyword)
{
    if (!m_daemon)
        return std::nullopt;
    return m_daemon->TextRequest(text, toWire(headerKeyword));
}

// Hands the reply over as raw bytes, without the text conversion that request() goes through. On
// failure the reply bytes are used only for the error text.
std::optional<QByteArray> RemoteServiceClient::requestBytes(const QByteArray &text, const QByteArray &headerKeyword,
                                                            QString *error)
{
    if (!m_daemon) {
        if (error)
            *error = QStringLiteral("Veza na server nije uspostavljena.");
        return std::nullopt;
    }
    QByteArray reply;
    if (!m_daemon->Request(text, headerKeyword, 0, m_settings.timeoutMs, &reply)) {
        if (error) // a failed request leaves its error text in the reply
            *error = reply.isEmpty() ? m_daemon->lastStatus() : fromWire(reply);
        return std::nullopt;
    }
    return reply;
}

QStringList RemoteServiceClient::takeLogLines()
{
    return m_daemon ? m_daemon->status().takeLog() : QStringList();
}

QStringList RemoteServiceClient::takeMessages()
{
    return m_daemon ? m_daemon->status().takeMessages() : QStringList();
}

void RemoteServiceClient::setTransferTexts(const QString &transferred, const QString &speed)
{
    if (m_daemon)
        m_daemon->status().setTransferTexts(transferred, speed);
}

// Each call of the returned function makes a separate client, whose thread starts only at its
// first openLink.
data::RemoteServiceFactory remoteServiceFactory()
{
    return [](const app::TPrijemParam &settings) -> std::unique_ptr<data::RemoteService> {
        return std::make_unique<RemoteServiceClient>(settings);
    };
}

} // namespace zuva::service
