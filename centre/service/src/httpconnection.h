#pragma once

#include "connection.h"

#include <QHash>

namespace zuva::centre {

// The HTTP link (plain or TLS). Every request carries its own credentials and options:
//   X-kiroServer: keyword          X-kiro_korisnik: name:password
//   X-kiro_base64: on|off          the body is Base64 both ways (the web variant)
//   X-kiro_block: on|off           the reply body starts with the 4-byte block length
//   X-kiro_compress: on|off        a long reply may go out as "_compress:" + zlib
// Any method is accepted (the clients send CONNECT or GET with a body). Bodies need a
// Content-Length; replies always have one and are never given a content encoding.
class HttpConnection final : public Connection
{
    Q_OBJECT
public:
    HttpConnection(const ConnectionContext &context, qintptr descriptor, bool useTls);

protected:
    void received(const QByteArray &bytes) override;
    void writable() override;

private:
    struct Request
    {
        QByteArray method;
        QByteArray target;
        QByteArray version;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        bool on(const char *name) const;
    };

    void process();
    bool parseHead(const QByteArray &head);
    void handle();
    void reply(int status, const QByteArray &text, bool close = false);
    void plainError(int status, const QString &text);

    QByteArray m_buffer;
    Request m_request;
    bool m_inBody = false;
    qint64 m_bodyLength = 0;
    qint64 m_discard = 0;
    bool m_flowPaused = false;   // paused until the peer reads what waits for it
    bool m_keepAlive = true;
};

} // namespace zuva::centre
