/*
 * Drives one client's TCP dialogue as a state machine fed by the socket. Arriving bytes go through
 * received() into the frame reader, and process() takes lines or blocks from it until data runs
 * out or a state flag stops it. A line can lead to a login, a file transfer or an expected request
 * block, whose answer goes back as a block. Sending a file or a full write queue pauses reading,
 * and writable() carries on from there.
 */
#include "tcpconnection.h"

#include "datoteke.h"

#include "core/service/wiretext.h"

#include <QTimer>

#include <utility>

namespace zuva::centre {

namespace {
using service::FrameReader;
using service::makeBlock;
using service::makeLine;
using service::toWire;

constexpr qint64 kMaxQueuedWrite = 8 << 20;  // stop reading requests while this much waits to go out
constexpr qint64 kFileChunk = 256 * 1024;
const QByteArray kLogin = QByteArrayLiteral("_connECT_:");
const QByteArray kFile = QByteArrayLiteral("_FILE:<");
} // namespace

TcpConnection::TcpConnection(const ConnectionContext &context, qintptr descriptor, bool useTls)
    : Connection(context, descriptor, useTls, useTls ? QStringLiteral("ZUVA servis TCP (SSL)")
                                                     : QStringLiteral("ZUVA servis TCP"))
{
}

void TcpConnection::deadlinePassed()
{
    // "AT" lines keep the idle timer going, so the login has a deadline of its own.
    if (!m_loggedIn)
        closeAfterWrite();
}

void TcpConnection::received(const QByteArray &bytes)
{
    QByteArrayView rest(bytes);
    // Bytes of a refused block never reach the reader. With 100 left to drop and 150 arriving, the
    // last 50 are parsed as what follows the block.
    if (m_discard > 0) {
        const qint64 n = qMin<qint64>(m_discard, rest.size());
        m_discard -= n;
        rest = rest.sliced(n);
    }
    m_reader.append(rest);
    process();
}

void TcpConnection::process()
{
    // Tested anew for each frame, because handling one can close the connection, pause it, start a
    // file or leave bytes to discard.
    while (!closing() && !paused() && !m_rejected && m_discard == 0 && !m_file) {
        if (pendingWrite() > kMaxQueuedWrite) {
            m_flowPaused = true;
            // The peer does not read its replies: wait until it does (writable() resumes).
            pause();
            return;
        }
        if (m_expectBlock) {
            QByteArray request;
            const FrameReader::Status st = m_reader.takeBlock(&request, config().maxRequestBytes);
            if (st == FrameReader::Status::Incomplete)
                return;
            // An incomplete block returns above with the flag still set, so the next bytes are not
            // mistaken for a line.
            m_expectBlock = false;
            if (st == FrameReader::Status::TooLarge)
                refuseBlock();
            else
                answer(request);
            continue;
        }
        QByteArray line;
        const FrameReader::Status st = m_reader.takeLine(&line);
        if (st == FrameReader::Status::Incomplete)
            return;
        if (st == FrameReader::Status::LineTooLong) {
            send(makeLine(toWire(QStringLiteral("GRESKA: red zahtjeva je predugačak."))));
            closeAfterWrite();
            return;
        }
        handleLine(line);
    }
}

void TcpConnection::handleLine(const QByteArray &line)
{
    if (line.trimmed() == "AT") {
        send(makeLine("OK"));
        return;
    }
    if (line.startsWith(kLogin)) {
        handleLogin(line.mid(kLogin.size()));
        return;
    }
    if (!m_loggedIn) {
        send(makeLine(toWire(QStringLiteral("_connectERR: potrebna je prijava."))));
        closeAfterWrite();
        return;
    }
    if (line.startsWith("_TCP:")) {
        // The header is only checked for form; the size of the block comes from its own length
        // prefix.
        if (!service::parseHeaderLine(line)) {
            // Whether a block follows is unknown, so the stream cannot be followed any further.
            send(makeBlock(toWire(QStringLiteral("GRESKA: neispravno zaglavlje zahtjeva."))));
            closeAfterWrite();
            return;
        }
        m_expectBlock = true;
        return;
    }
    if (line.startsWith(kFile)) {
        startFile(line.mid(kFile.size()));
        return;
    }
    send(makeLine(toWire(QStringLiteral("GRESKA: nepoznat zahtjev."))));
}

void TcpConnection::handleLogin(const QByteArray &credentials)
{
    authenticate(
        credentials, QStringLiteral("odbijena prijava"),
        [this](const QString &name) {
            loggedIn(name);
            resume();
        },
        [this] {
            // A logged-in client may send credentials again, and a failed repeat takes the earlier
            // login away.
            m_loggedIn = false;
            m_rejected = true;
            send(makeLine(toWire(QStringLiteral("_connectERR: neispravan korisnik ili lozinka."))));
            closeAfterWrite();
        });
}

void TcpConnection::loggedIn(const QString &name)
{
    // The login is claimed before it is confirmed, so the client is not sent _connectOK! on a
    // connection the server has already chosen to close.
    if (!logIn()) {
        closeAfterWrite(); // the server needed the slot of this waiting connection
        return;
    }
    stopDeadline();
    m_loggedIn = true;
    m_user = name;
    send(makeLine("_connectOK!"));
    qInfo("Prijava korisnika %s s %s.", qPrintable(name), qPrintable(peer()));
    logAccess(QStringLiteral("prijava"), 0);
}

void TcpConnection::answer(const QByteArray &request)
{
    const ServisReply r = handler().handle(request, userSession(), config().compressThreshold);
    send(makeBlock(r.text));
    if (!r.laterMessage.isEmpty()) {
        const QByteArray message = r.laterMessage;
        // The timer's function holds its own copy of the message, as the reply is gone by then;
        // with this as context, it does not run after the connection is destroyed.
        QTimer::singleShot(config().forwardAnswerDelayMs, this, [this, message] { push(message); });
    }
}

void TcpConnection::refuseBlock()
{
    const qint64 length = m_reader.blockLength();
    send(makeBlock(toWire(QStringLiteral("GRESKA: zahtjev je prevelik (%1 bajta, najviše %2).")
                              .arg(length)
                              .arg(config().maxRequestBytes))));
    logAccess(QStringLiteral("prevelik zahtjev"), length);
    // With a limit of 1000 bytes, a block of 2000 is skipped and the connection goes on; one of
    // 2001 ends it.
    if (length > 2 * config().maxRequestBytes) {
        // Not worth skipping: reading gigabytes only to drop them would hold the slot for nothing.
        m_reader.clear();
        closeAfterWrite();
        return;
    }
    const QByteArray buffered = m_reader.takeAll();
    // The 4 bytes of the length prefix are dropped too. A length of 1000 makes 1004: with 300
    // buffered, 704 remain to discard; with 1500 buffered, the last 496 go back to the reader.
    const qint64 total = length + 4;
    if (buffered.size() > total)
        m_reader.append(QByteArrayView(buffered).sliced(total));
    m_discard = qMax<qint64>(0, total - buffered.size());
}

void TcpConnection::startFile(const QByteArray &name)
{
    QString path;
    QString error;
    if (!resolveServedFile(config().datotekeDir, service::fromWire(name), &path, &error)) {
        send(makeLine(toWire(error)));
        return;
    }
    auto file = std::make_unique<QFile>(path);
    // The block prefix holds the length in 32 bits, so 4294967295 bytes is the largest file it can
    // announce.
    if (!file->open(QIODevice::ReadOnly) || file->size() > qint64(0xFFFFFFFF)) {
        send(makeLine(toWire(QStringLiteral("Datoteka se ne može poslati."))));
        return;
    }
    m_fileLeft = file->size();
    // From here m_file marks a transfer under way: process() stops, push() holds messages back and
    // writable() sends chunks.
    m_file = std::move(file);
    // Whatever the peer sends meanwhile stays in the socket until the file is out.
    pause();
    send(makeLine(QByteArray("_FILE:>:start:" + QByteArray::number(m_fileLeft))));
    send(service::makeBlockPrefix(quint32(m_fileLeft)));
    logAccess(QStringLiteral("datoteka"), m_fileLeft);
    sendFileChunks();
}

void TcpConnection::sendFileChunks()
{
    // Queues chunks until at least 1 MiB waits to go out; writable() calls again as the queue
    // drains, so a large file is not held whole in memory.
    while (m_file && pendingWrite() < 4 * kFileChunk) {
        if (m_fileLeft == 0) {
            m_file.reset();
            send(makeLine("_FILE:>:kraj"));
            for (const QByteArray &message : std::exchange(m_heldPushes, {}))
                send(makeBlock(message));
            resume(); // requests that came meanwhile
            return;
        }
        // Capped by what is left, so a file that grew meanwhile still matches the announced
        // length.
        const QByteArray chunk = m_file->read(qMin(kFileChunk, m_fileLeft));
        if (chunk.isEmpty()) {
            // The file shrank while being sent: the announced length can no longer be kept.
            m_file.reset();
            closeAfterWrite();
            return;
        }
        m_fileLeft -= chunk.size();
        send(chunk);
    }
}

void TcpConnection::push(const QByteArray &message)
{
    // Never inside the bytes of a file being sent.
    if (m_file)
        m_heldPushes.append(message);
    else
        send(makeBlock(message));
}

void TcpConnection::writable()
{
    if (m_file) {
        sendFileChunks();
        return;
    }
    // Reading resumes at 4 MiB, half the limit, so it does not flip on and off around one mark.
    // m_flowPaused tells this pause from those made for other reasons.
    if (m_flowPaused && pendingWrite() <= kMaxQueuedWrite / 2 && !closing()) {
        m_flowPaused = false;
        resume();
    }
}

void TcpConnection::ended()
{
    // Only a connection still logged in gets a logout entry, with the bytes of both directions
    // added up.
    if (m_loggedIn)
        logAccess(QStringLiteral("odjava"), m_bytesIn + m_bytesOut);
}

} // namespace zuva::centre
