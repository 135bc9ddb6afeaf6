/*
 * Drives one blocking connection to the service, plain or TLS, for a test. Received bytes collect
 * in m_buffer, and the read methods take finished pieces off its front and leave the rest, so
 * lines and blocks may arrive split or joined. A connect call comes first, and reads must follow
 * the order in which the service sends.
 */
#include "rawlink.h"

#include "core/service/compression.h"
#include "core/service/framing.h"

#include <QDeadlineTimer>
#include <QSslConfiguration>

bool RawLink::connectTo(int port, const QList<QSslCertificate> &ca)
{
    if (ca.isEmpty()) {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        return m_socket.waitForConnected(5000);
    }
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setCaCertificates(ca);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket.setSslConfiguration(conf);
    // The name, not the address, is given here because TLS checks it against the certificate.
    m_socket.connectToHostEncrypted(QStringLiteral("localhost"), quint16(port));
    return m_socket.waitForEncrypted(10000);
}

bool RawLink::connectFrom(const QString &localAddress, int port)
{
    // Port 0 lets the system choose a free local port; just the address matters.
    if (!m_socket.bind(QHostAddress(localAddress), 0))
        return false;
    m_socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return m_socket.waitForConnected(5000);
}

void RawLink::sendRaw(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

void RawLink::sendLine(const QByteArray &text)
{
    sendRaw(zuva::service::makeLine(text));
}

void RawLink::sendRequest(const QByteArray &request)
{
    // The keyword runs up to and including the first "**": "abc**x" gives "abc**". Without one it
    // is empty.
    const qsizetype end = request.indexOf("**");
    const QByteArray keyword = end < 0 ? QByteArray() : request.left(end + 2);
    sendRaw(zuva::service::makeHeaderLine(request.size(), keyword) + zuva::service::makeBlock(request));
}

// Waits until at least n bytes are buffered and removes none, so after a timeout the bytes
// received stay for the next read.
bool RawLink::fill(qint64 n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_buffer.size() < n) {
        m_buffer += m_socket.readAll();
        if (m_buffer.size() >= n)
            break;
        if (deadline.hasExpired() || m_socket.state() != QAbstractSocket::ConnectedState)
            return false;
        // Short waits of 1 to 200 ms let the loop notice a closed connection.
        m_socket.waitForReadyRead(int(qMax<qint64>(1, qMin<qint64>(200, deadline.remainingTime()))));
    }
    return true;
}

QByteArray RawLink::readLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        m_buffer += m_socket.readAll();
        const qsizetype end = m_buffer.indexOf("\r\n");
        if (end >= 0) {
            QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            // An empty line must not look like a timeout, which is reported as a null array.
            return line.isNull() ? QByteArray("") : line;
        }
        if (m_socket.state() != QAbstractSocket::ConnectedState && m_socket.bytesAvailable() == 0)
            break;
        m_socket.waitForReadyRead(100);
    }
    return {};
}

QByteArray RawLink::readExactly(qint64 n, int timeoutMs)
{
    if (!fill(n, timeoutMs))
        return {};
    QByteArray out = m_buffer.left(n);
    m_buffer.remove(0, n);
    return out.isNull() ? QByteArray("") : out;
}

QByteArray RawLink::readBlock(int timeoutMs)
{
    if (!fill(4, timeoutMs))
        return {};
    const quint32 length = zuva::service::blockLengthOf(m_buffer);
    // The four length bytes stay in the buffer until the whole block is there.
    if (!fill(4 + qint64(length), timeoutMs))
        return {};
    QByteArray out = m_buffer.mid(4, length);
    m_buffer.remove(0, 4 + qsizetype(length));
    return out.isNull() ? QByteArray("") : out;
}

QByteArray RawLink::request(const QByteArray &request, bool *wasCompressed)
{
    sendRequest(request);
    QByteArray reply = readBlock();
    const bool compressed = reply.startsWith("_compress:");
    if (wasCompressed)
        *wasCompressed = compressed;
    if (compressed) {
        // Skips the ten characters of "_compress:".
        const auto inflated = zuva::service::inflateZlib(QByteArrayView(reply).sliced(10));
        return inflated ? *inflated : QByteArray("<inflate failed>");
    }
    return reply;
}

bool RawLink::login(const QByteArray &user, const QByteArray &password)
{
    sendLine("_connECT_:" + user + ':' + password);
    return readLine() == "_connectOK!";
}

bool RawLink::waitClosed(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Keeps what arrives before the close, so it can still be read afterwards.
        m_buffer += m_socket.readAll();
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            return true;
        m_socket.waitForReadyRead(100);
    }
    return m_socket.state() != QAbstractSocket::ConnectedState;
}
