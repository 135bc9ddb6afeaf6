/*
 * Turns the byte stream of one HTTP connection into requests and answers them in order. Incoming
 * bytes gather in m_buffer, and process() moves between two stages: a complete head is parsed and
 * its credentials checked, then the body is awaited and given to the request handler. An oversized
 * body is counted down in m_discard instead of being buffered. Reading stops while too many reply
 * bytes wait to be sent, and writable() starts it again. Answers leave through reply(), which
 * applies the options of the current request.
 */
#include "httpconnection.h"

#include "core/service/framing.h"
#include "core/service/wiretext.h"


namespace zuva::centre {

namespace {
using service::toWire;

constexpr qsizetype kMaxHead = 64 * 1024;
constexpr qint64 kMaxQueuedWrite = 8 << 20;
constexpr qint64 kSlowLinkBytesPerSec = 64 * 1024; // a body may take as long as this rate needs

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    default: return "Error";
    }
}
} // namespace

HttpConnection::HttpConnection(const ConnectionContext &context, qintptr descriptor, bool useTls)
    : Connection(context, descriptor, useTls, useTls ? QStringLiteral("ZUVA servis HTTPS")
                                                     : QStringLiteral("ZUVA servis HTTP"))
{
}

// The login deadline plus transfer time at the slow-link rate: a 10 MiB body adds 10485760 * 1000
// / 65536 = 160000 ms.
qint64 HttpConnection::bodyDeadlineMs(qint64 length) const
{
    return qint64(config().loginDeadlineSec) * 1000 + length * 1000 / kSlowLinkBytesPerSec;
}

void HttpConnection::received(const QByteArray &bytes)
{
    QByteArrayView rest(bytes);
    // The rest of a refused body comes first. With 100 bytes to skip and 150 arriving, 100 are
    // dropped and the last 50 start the next head.
    if (m_discard > 0) {
        const qint64 n = qMin<qint64>(m_discard, rest.size());
        m_discard -= n;
        rest = rest.sliced(n);
        if (m_discard == 0)
            stopDeadline();
    }
    m_buffer.append(rest);
    process();
}

void HttpConnection::deadlinePassed()
{
    plainError(408, QStringLiteral("GRESKA: zahtjev nije stigao na vrijeme."));
}

void HttpConnection::process()
{
    // One call may serve several requests already in the buffer. The conditions are tested again
    // on each pass because handling a request can close, pause or start a skip.
    while (!closing() && !paused() && m_discard == 0) {
        // A peer that keeps sending requests without reading the answers would otherwise make the
        // write queue grow without limit.
        if (pendingWrite() > kMaxQueuedWrite) {
            m_flowPaused = true;
            pause();
            return;
        }
        if (m_stage == Stage::Head) {
            if (m_buffer.isEmpty())
                return; // between requests only the idle timer runs
            // The flag is cleared after a request is handled or skipped, so the first byte of the
            // next head arms a new deadline, and later pieces of the same head do not extend it.
            if (!m_headStarted) {
                m_headStarted = true;
                armDeadline(qint64(config().loginDeadlineSec) * 1000);
            }
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_buffer.size() > kMaxHead)
                    plainError(431, QStringLiteral("GRESKA: zaglavlje zahtjeva je predugačko."));
                return;
            }
            // The stage stays Head until accepted() runs. Body bytes must not come through this
            // branch while a login check is pending, and the loop's paused() test is what holds
            // them back.
            const QByteArray head = m_buffer.left(end);
            m_buffer.remove(0, end + 4);
            // A refused head has been answered; otherwise the credentials come before the body.
            if (parseHead(head))
                authorize();
            continue;
        }
        // A request without a body has length 0, passes this test at once and is handled with an
        // empty body.
        if (m_buffer.size() < m_bodyLength)
            return;
        m_request.body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
        // The state for the next head is set before handle(), since m_buffer may already hold
        // another request.
        m_stage = Stage::Head;
        m_headStarted = false;
        stopDeadline();
        handle();
    }
}

bool HttpConnection::parseHead(const QByteArray &head)
{
    m_request = Request{};
    int status = 0;
    QString error;
    if (!parseHttpHead(head, &m_request, &status, &error)) {
        plainError(status, error);
        return false;
    }
    m_keepAlive = m_request.keepAlive;
    const qint64 length = m_request.contentLength;
    // Base64 makes a body a third longer than the request it carries.
    const qint64 limit = m_request.on("x-kiro_base64") ? config().maxRequestBytes / 3 * 4 + 4 : config().maxRequestBytes;
    // With a maximum of 3001 bytes the Base64 limit is 3001 / 3 * 4 + 4 = 4004, just what 3001
    // bytes encode to; the added 4 covers the last, padded group.
    if (length > limit) {
        logAccess(QStringLiteral("prevelik zahtjev"), length);
        const QByteArray text = toWire(QStringLiteral("GRESKA: zahtjev je prevelik (%1 bajta, najviše %2).")
                                           .arg(length)
                                           .arg(config().maxRequestBytes));
        // A body a little too long is skipped; reading gigabytes only to drop them is not worth the slot.
        if (length > 2 * limit) {
            reply(413, text, true);
            return false;
        }
        // Part of the body may have come with the head. It is dropped here and received() skips
        // the remainder, so the connection can carry on at the next request.
        const qint64 buffered = qMin<qint64>(length, m_buffer.size());
        m_buffer.remove(0, buffered);
        m_discard = length - buffered;
        m_headStarted = false;
        if (m_discard > 0)
            armDeadline(bodyDeadlineMs(m_discard));
        else
            stopDeadline();
        reply(413, text);
        return false;
    }
    m_bodyLength = length;
    return true;
}

void HttpConnection::authorize()
{
    // The body is never read after a refusal, so the connection cannot go on.
    authenticate(
        m_request.headers.value("x-kiro_korisnik"), QStringLiteral("odbijen pristup"),
        [this](const QString &name) {
            // accepted() must come first: it sets the stage to Body, which process() needs when
            // reading goes on.
            if (accepted(name))
                resume();
        },
        [this] { reply(403, toWire(QStringLiteral("GRESKA: neispravan korisnik ili lozinka.")), true); });
}

bool HttpConnection::accepted(const QString &name)
{
    if (!logIn()) {
        closeAfterWrite(); // the server needed the slot of this waiting connection
        return false;
    }
    m_user = name;
    m_stage = Stage::Body;
    armDeadline(bodyDeadlineMs(m_bodyLength));
    // Such a client holds its body back until it gets this interim answer, which is sent only once
    // the login has passed.
    if (m_request.headers.value("expect").compare("100-continue", Qt::CaseInsensitive) == 0)
        send("HTTP/1.1 100 Continue\r\n\r\n");
    return true;
}

void HttpConnection::handle()
{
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
    // The handler gets the threshold and does the compression itself, so the reply below is sent
    // with shape off and is not compressed twice.
    const qint64 compressAbove = m_request.on("x-kiro_compress") ? config().compressThreshold : -1;
    const ServisReply r = handler().handle(request, userSession(), compressAbove);
    // No connection stays open for a later message: the simulated station answer is only recorded.
    reply(200, r.text, false, false);
    // Counts the body as it arrived, still in Base64 if so sent, and the reply text before the
    // block prefix and Base64 are added.
    logAccess(r.kind, m_request.body.size() + r.text.size());
}

void HttpConnection::reply(int status, const QByteArray &text, bool close, bool shape)
{
    // The order matters: the prefix counts the bytes after compression, Base64 then covers prefix
    // and text, and Content-Length is taken last. A 100-byte text with its 4-byte prefix makes 104
    // bytes, or 140 in Base64.
    QByteArray body = shape && m_request.on("x-kiro_compress") ? compressed(text) : text;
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
    // Resuming only at half the limit avoids switching on and off around it. m_flowPaused marks
    // the pause made in process(), so one made for another reason is not lifted here.
    if (m_flowPaused && pendingWrite() <= kMaxQueuedWrite / 2 && !closing()) {
        m_flowPaused = false;
        resume();
    }
}

} // namespace zuva::centre
