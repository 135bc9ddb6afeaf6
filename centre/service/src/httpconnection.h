#pragma once

#include "connection.h"
#include "httphead.h"

#include <QHash>

namespace zuva::centre {

// The HTTP link (plain or TLS). Every request carries its own credentials and options:
//   X-kiroServer: keyword          X-kiro_korisnik: name:password
//   X-kiro_base64: on|off          the body is Base64 both ways (the web variant)
//   X-kiro_block: on|off           the reply body starts with the 4-byte block length
//   X-kiro_compress: on|off        a long reply may go out as "_compress:" + zlib
// Any method is accepted (the clients send CONNECT or GET with a body). Bodies need a
// Content-Length; replies always have one and are never given a content encoding.
//
// The credentials are checked as soon as the head is in, before any of the body is read; a
// refusal closes the connection. The first head must come within the login deadline of the
// accept, later ones within it of their first byte, and a body within that plus the time a slow
// link needs for its length.
class HttpConnection final : public Connection
{
    Q_OBJECT
public:
    HttpConnection(const ConnectionContext &context, qintptr descriptor, bool useTls);

protected:
    void received(const QByteArray &bytes) override;
    void writable() override;
    void deadlinePassed() override;

private:
    struct Request : HttpHead
    {
        QByteArray body;
    };
    enum class Stage { Head, Body };

    void process();
    bool parseHead(const QByteArray &head);
    void authorize();
    bool accepted(const QString &name);
    void handle();
    // shape: compress text when asked and long (false: it comes shaped from the request handler).
    void reply(int status, const QByteArray &text, bool close = false, bool shape = true);
    void plainError(int status, const QString &text);
    qint64 bodyDeadlineMs(qint64 length) const;

    QByteArray m_buffer;
    Request m_request;
    Stage m_stage = Stage::Head;
    bool m_headStarted = true;   // the first head's deadline runs from the accept
    qint64 m_bodyLength = 0;
    qint64 m_discard = 0;
    bool m_flowPaused = false;   // paused until the peer reads what waits for it
    bool m_keepAlive = true;
};

} // namespace zuva::centre
