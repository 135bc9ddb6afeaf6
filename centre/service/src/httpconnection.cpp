#include "httpconnection.h"

#include "authenticator.h"

#include "core/service/framing.h"
#include "core/service/wiretext.h"

#include <QTimer>

namespace zuva::centre {

namespace {
using service::toWire;

constexpr qsizetype kMaxHead = 64 * 1024;
constexpr qint64 kMaxQueuedWrite = 8 << 20;
constexpr int kFailedLoginDelayMs = 1000;

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    default: return "Error";
    }
}
} // namespace

bool HttpConnection::Request::on(const char *name) const
{
    return headers.value(QByteArray(name)).trimmed().compare("on", Qt::CaseInsensitive) == 0;
}

HttpConnection::HttpConnection(const ConnectionContext &context, qintptr descriptor, bool useTls)
    : Connection(context, descriptor, useTls, useTls ? QStringLiteral("ZUVA servis HTTPS")
                                                     : QStringLiteral("ZUVA servis HTTP"))
{
}

void HttpConnection::received(const QByteArray &bytes)
{
    QByteArrayView rest(bytes);
    if (m_discard > 0) {
        const qint64 n = qMin<qint64>(m_discard, rest.size());
        m_discard -= n;
        rest = rest.sliced(n);
    }
    m_buffer.append(rest);
    process();
}

void HttpConnection::process()
{
    while (!closing() && !paused() && m_discard == 0) {
        if (pendingWrite() > kMaxQueuedWrite) {
            m_flowPaused = true;
            pause();
            return;
        }
        if (!m_inBody) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_buffer.size() > kMaxHead)
                    plainError(431, QStringLiteral("GRESKA: zaglavlje zahtjeva je predugačko."));
                return;
            }
            const QByteArray head = m_buffer.left(end);
            m_buffer.remove(0, end + 4);
            if (!parseHead(head))
                return;
            continue;
        }
        if (m_buffer.size() < m_bodyLength)
            return;
        m_request.body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
        m_inBody = false;
        handle();
    }
}

bool HttpConnection::parseHead(const QByteArray &head)
{
    m_request = Request{};
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1.")) {
        plainError(400, QStringLiteral("GRESKA: neispravan HTTP zahtjev."));
        return false;
    }
    m_request.method = first[0];
    m_request.target = first[1];
    m_request.version = first[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            plainError(400, QStringLiteral("GRESKA: neispravno HTTP zaglavlje."));
            return false;
        }
        m_request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const QByteArray connection = m_request.headers.value("connection").toLower();
    m_keepAlive = m_request.version == "HTTP/1.1" ? !connection.contains("close") : connection.contains("keep-alive");

    if (m_request.headers.contains("transfer-encoding")) {
        plainError(411, QStringLiteral("GRESKA: tijelo zahtjeva mora imati Content-Length."));
        return false;
    }
    qint64 length = 0;
    if (m_request.headers.contains("content-length")) {
        bool ok = false;
        length = m_request.headers.value("content-length").toLongLong(&ok);
        if (!ok || length < 0) {
            plainError(400, QStringLiteral("GRESKA: neispravan Content-Length."));
            return false;
        }
    }
    // Base64 makes a body a third longer than the request it carries.
    const qint64 limit = m_request.on("x-kiro_base64") ? config().maxRequestBytes / 3 * 4 + 4 : config().maxRequestBytes;
    if (length > limit) {
        const qint64 buffered = qMin<qint64>(length, m_buffer.size());
        m_buffer.remove(0, buffered);
        m_discard = length - buffered;
        logAccess(QStringLiteral("prevelik zahtjev"), length);
        reply(413, toWire(QStringLiteral("GRESKA: zahtjev je prevelik (%1 bajta, najviše %2).")
                              .arg(length)
                              .arg(config().maxRequestBytes)));
        return false;
    }
    if (m_request.headers.value("expect").compare("100-continue", Qt::CaseInsensitive) == 0)
        send("HTTP/1.1 100 Continue\r\n\r\n");
    m_bodyLength = length;
    m_inBody = true;
    return true;
}

void HttpConnection::handle()
{
    QString name;
    if (!auth().checkPair(m_request.headers.value("x-kiro_korisnik"), &name)) {
        m_user = name;
        logAccess(QStringLiteral("odbijen pristup"), 0);
        m_user.clear();
        pause();
        QTimer::singleShot(kFailedLoginDelayMs, this, [this] {
            reply(403, toWire(QStringLiteral("GRESKA: neispravan korisnik ili lozinka.")));
            resume();
        });
        return;
    }
    m_user = name;

    QByteArray request = m_request.body;
    if (m_request.on("x-kiro_base64")) {
        auto decoded = QByteArray::fromBase64Encoding(request, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            reply(400, toWire(QStringLiteral("GRESKA: tijelo zahtjeva nije ispravan Base64.")));
            return;
        }
        request = *decoded;
    }
    if (request.startsWith("_FILE:<")) {
        reply(200, toWire(QStringLiteral("GRESKA: prijenos datoteka moguć je samo preko TCP veze.")));
        return;
    }
    const ServisReply r = handler().handle(request);
    // No connection stays open for a later message: the simulated station answer is only recorded.
    reply(200, r.text);
    logAccess(r.kind, m_request.body.size() + r.text.size());
}

void HttpConnection::reply(int status, const QByteArray &text, bool close)
{
    QByteArray body = m_request.on("x-kiro_compress") ? compressed(text) : text;
    if (m_request.on("x-kiro_block"))
        body.prepend(service::makeBlockPrefix(quint32(body.size())));
    const bool base64 = m_request.on("x-kiro_base64");
    if (base64)
        body = body.toBase64();
    const bool keep = m_keepAlive && !close;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n";
    head += "Server: ZUVA servis\r\n";
    head += base64 ? "Content-Type: text/plain; charset=us-ascii\r\n" : "Content-Type: application/octet-stream\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\n";
    head += keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    send(head + body);
    if (!keep)
        closeAfterWrite();
}

void HttpConnection::plainError(int status, const QString &text)
{
    // The stream cannot be followed after a malformed head: answer and close.
    reply(status, toWire(text), true);
}

void HttpConnection::writable()
{
    if (m_flowPaused && pendingWrite() <= kMaxQueuedWrite / 2 && !closing()) {
        m_flowPaused = false;
        resume();
    }
}

} // namespace zuva::centre
