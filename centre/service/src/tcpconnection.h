#pragma once

#include "connection.h"

#include "core/service/framing.h"

#include <QFile>
#include <memory>

namespace zuva::centre {

// The TCP link (plain or TLS): lines for "AT", the handshake and "_FILE:<", and for every other
// request a "_TCP:" header line followed by the request as one length-prefixed block; replies are
// blocks. Requests are handled one at a time in the order they came.
class TcpConnection final : public Connection
{
    Q_OBJECT
public:
    TcpConnection(const ConnectionContext &context, qintptr descriptor, bool useTls);

protected:
    void received(const QByteArray &bytes) override;
    void writable() override;
    void ended() override;
    void deadlinePassed() override;

private:
    void process();
    void handleLine(const QByteArray &line);
    void handleLogin(const QByteArray &credentials);
    void loggedIn(const QString &name);
    void answer(const QByteArray &request);
    void refuseBlock();
    void startFile(const QByteArray &name);
    void sendFileChunks();
    void push(const QByteArray &message);

    service::FrameReader m_reader;
    bool m_loggedIn = false;
    bool m_rejected = false;     // a failed login: nothing more is read
    bool m_expectBlock = false;  // a header line came; its block is next
    qint64 m_discard = 0;        // bytes of a refused block still to drop
    bool m_flowPaused = false;   // paused until the peer reads what waits for it
    std::unique_ptr<QFile> m_file; // a file being sent
    qint64 m_fileLeft = 0;
    QList<QByteArray> m_heldPushes; // unsolicited messages held back while a file goes out
};

} // namespace zuva::centre
