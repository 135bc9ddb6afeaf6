/*
 * Plays the server side of a TCP connection from a script, so that a client can be tested against
 * exact replies, resets and silence. FakePeer listens in its own thread on a free local port and
 * runs the script for one connection at a time. The script drives its PeerLink with blocking
 * calls, and the read methods share one buffer, so bytes beyond one message wait for the next
 * read. Notes pass between the threads under a mutex.
 */
#include "fakepeer.h"

#include "core/service/framing.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>
#include <zlib.h>

bool PeerLink::fill(int ms)
{
    // Bytes that already arrived are taken first, because waitForReadyRead() waits for new data
    // and could time out with them still unread.
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(ms))
        return false;
    m_buffer += m_socket->readAll();
    return true;
}

// An empty line from the client also returns an empty array, so callers can't tell it from a
// timeout.
QByteArray PeerLink::readLine(int ms)
{
    const QDeadlineTimer deadline(ms);
    for (;;) {
        const qsizetype end = m_buffer.indexOf("\r\n");
        if (end >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            return line;
        }
        if (deadline.hasExpired() || !fill(int(deadline.remainingTime())))
            return {};
    }
}

bool PeerLink::readRequest(QByteArray *header, QByteArray *body, int ms)
{
    // One deadline covers both parts: if the header takes 1200 of 5000 ms, the block has 3800
    // left.
    const QDeadlineTimer deadline(ms);
    *header = readLine(ms);
    if (header->isEmpty())
        return false;
    for (;;) {
        // The block starts with four length bytes. Nothing is removed until it is complete: a
        // length of 10 needs 14 bytes in the buffer.
        if (m_buffer.size() >= 4) {
            const quint32 length = zuva::service::blockLengthOf(m_buffer);
            if (m_buffer.size() - 4 >= qsizetype(length)) {
                *body = m_buffer.mid(4, length);
                m_buffer.remove(0, 4 + length);
                return true;
            }
        }
        if (deadline.hasExpired() || !fill(int(deadline.remainingTime())))
            return false;
    }
}

bool PeerLink::readHttp(QByteArray *head, QByteArray *body, int ms)
{
    const QDeadlineTimer deadline(ms);
    for (;;) {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end >= 0) {
            *head = m_buffer.left(end);
            qsizetype length = 0;
            // Splitting at the line feed leaves a carriage return on the line, which trimmed()
            // removes: "Content-Length: 12" gives 12. Without that header the length stays 0 and
            // the body is empty.
            for (const QByteArray &line : head->split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            while (m_buffer.size() < end + 4 + length) {
                if (deadline.hasExpired() || !fill(int(deadline.remainingTime())))
                    return false;
            }
            *body = m_buffer.mid(end + 4, length);
            m_buffer.remove(0, end + 4 + length);
            return true;
        }
        if (deadline.hasExpired() || !fill(int(deadline.remainingTime())))
            return false;
    }
}

void PeerLink::write(const QByteArray &bytes)
{
    m_socket->write(bytes);
    // The thread runs no event loop, so the bytes must be pushed out here. A failed wait ends the
    // loop, and a vanished client can't hang the script.
    while (m_socket->bytesToWrite() > 0 && m_socket->waitForBytesWritten(5000)) {
    }
}

void PeerLink::writeBlock(const QByteArray &payload)
{
    write(zuva::service::makeBlock(payload));
}

QByteArray PeerLink::handshake(const QByteArray &answer)
{
    const QByteArray line = readLine();
    writeLine(answer);
    return line;
}

void PeerLink::resetConnection()
{
    // SO_LINGER with a zero time makes the close send RST.
    struct linger l{1, 0};
    ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    // The abort closes the descriptor, so the linger option has to be set before it.
    m_socket->abort();
}

void PeerLink::close()
{
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(2000);
}

bool PeerLink::waitClosed(int ms)
{
    const QDeadlineTimer deadline(ms);
    // The socket notices the client's close only while waiting, hence the slices of at most 100
    // ms. Data arriving meanwhile stays unread in the socket.
    while (m_socket->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired())
        m_socket->waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 100)));
    return m_socket->state() != QAbstractSocket::ConnectedState;
}

FakePeer::FakePeer(Script script)
    : m_script(std::move(script))
{
    start();
    // Waits until run() has stored the port, so port() is usable as soon as the constructor
    // returns.
    m_ready.acquire();
}

FakePeer::~FakePeer()
{
    // The flag is read only outside the script. A script still running is not interrupted, and the
    // destructor blocks until it returns.
    m_stop = true;
    wait();
}

void FakePeer::note(const QString &text)
{
    QMutexLocker lock(&m_lock);
    m_notes.append(text);
}

QStringList FakePeer::notes() const
{
    QMutexLocker lock(&m_lock);
    return m_notes;
}

bool FakePeer::waitForNote(const QString &text, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        // Works on a copy, so the script can add notes during the search. Notes are not consumed:
        // an earlier one matches too.
        for (const QString &n : notes()) {
            if (n.contains(text))
                return true;
        }
        QThread::msleep(10);
    }
    return false;
}

void FakePeer::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    m_port = server.serverPort();
    m_ready.release();
    while (!m_stop) {
        if (!server.waitForNewConnection(50))
            continue;
        QTcpSocket *socket = server.nextPendingConnection();
        PeerLink link(socket);
        m_script(link, *this);
        // Keep the connection until the client goes or the peer ends.
        while (!m_stop && socket->state() == QAbstractSocket::ConnectedState)
            socket->waitForReadyRead(50);
        delete socket;
    }
}

QByteArray zlibZeros(qint64 inflatedBytes)
{
    // One MiB of zeros as raw deflate blocks ended by a full flush: they refer to nothing before
    // them, so copies of them in a row inflate to copies of the MiB.
    const QByteArray zeros(1 << 20, '\0');
    z_stream zs{};
    // Negative window bits give raw deflate without header or checksum; both are written once by
    // hand around the repeated chunk.
    deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray chunk(int(deflateBound(&zs, uLong(zeros.size()))) + 64, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.data()));
    zs.avail_in = uInt(zeros.size());
    zs.next_out = reinterpret_cast<Bytef *>(chunk.data());
    zs.avail_out = uInt(chunk.size());
    deflate(&zs, Z_FULL_FLUSH);
    chunk.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);

    // The shift drops any part of a MiB: 2.5 MiB gives 2 copies.
    const qint64 copies = inflatedBytes >> 20;
    QByteArray out("\x78\xda", 2);
    out.reserve(qsizetype(copies) * chunk.size() + 8);
    for (qint64 i = 0; i < copies; ++i)
        out.append(chunk);
    out.append("\x03\x00", 2); // an empty last block
    // Adler-32 of n zeros: a stays 1, b adds 1 per byte.
    const quint32 adler = (quint32((copies << 20) % 65521) << 16) | 1u;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((adler >> shift) & 0xFF));
    return out;
}
