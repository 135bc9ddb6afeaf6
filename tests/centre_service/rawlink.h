#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslSocket>

// A bare client of the TCP link, speaking the bytes by hand so the tests see exactly what the
// service sends.
class RawLink final
{
public:
    // Connects to 127.0.0.1:port; with a CA certificate the link is TLS, verified against it.
    bool connectTo(int port, const QList<QSslCertificate> &ca = {});
    // A plain link from another loopback address (127.0.0.2, ...): a peer the service sees apart.
    bool connectFrom(const QString &localAddress, int port);
    void sendLine(const QByteArray &text);
    void sendRaw(const QByteArray &bytes);
    // Header line and block of one request.
    void sendRequest(const QByteArray &request);

    // nullptr results (isNull) when nothing complete came within the time.
    QByteArray readLine(int timeoutMs = 5000);
    QByteArray readBlock(int timeoutMs = 10000);
    QByteArray readExactly(qint64 n, int timeoutMs = 10000);
    // Sends a request and returns its reply block, inflated when it came compressed;
    // *wasCompressed tells which.
    QByteArray request(const QByteArray &request, bool *wasCompressed = nullptr);

    bool login(const QByteArray &user, const QByteArray &password);
    // True when the service closed the connection within the time.
    bool waitClosed(int timeoutMs);
    QSslSocket &socket() { return m_socket; }
    QString error() const { return m_socket.errorString(); }

private:
    bool fill(qint64 n, int timeoutMs);

    QSslSocket m_socket;
    QByteArray m_buffer;
};
