#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

class QTcpSocket;

// The socket of one accepted connection, driven with blocking calls from the peer's thread.
class PeerLink final
{
public:
    explicit PeerLink(QTcpSocket *socket) : m_socket(socket) {}

    QByteArray readLine(int ms = 5000);                 // without CR LF; empty when none came
    bool readRequest(QByteArray *header, QByteArray *body, int ms = 5000); // header line + block
    bool readHttp(QByteArray *head, QByteArray *body, int ms = 5000);      // request head + body
    void write(const QByteArray &bytes);
    void writeBlock(const QByteArray &payload);
    void writeLine(const QByteArray &line) { write(line + "\r\n"); }
    // Answers the handshake line with answer; returns the line that came.
    QByteArray handshake(const QByteArray &answer = "_connectOK!");
    void resetConnection(); // RST instead of an orderly close
    void close();
    bool waitClosed(int ms); // true when the client closed its side

private:
    bool fill(int ms);
    QTcpSocket *m_socket;
    QByteArray m_buffer;
};

// A scripted peer on 127.0.0.1: each accepted connection runs the script in the peer's thread.
// What the script wants to report goes to note() and is read with notes().
class FakePeer final : public QThread
{
public:
    using Script = std::function<void(PeerLink &, FakePeer &)>;
    explicit FakePeer(Script script);
    ~FakePeer() override;

    quint16 port() const { return m_port; }
    void note(const QString &text);
    QStringList notes() const;
    // Blocks until the script noted something containing text, or ms passed.
    bool waitForNote(const QString &text, int ms);

protected:
    void run() override;

private:
    Script m_script;
    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_stop{false};
    QSemaphore m_ready;
    mutable QMutex m_lock;
    QStringList m_notes;
};

// A zlib stream (RFC 1950) that inflates to inflatedBytes zeros (a whole number of MiB), made in
// milliseconds from one compressed MiB repeated: what a hostile service sends to exhaust memory.
QByteArray zlibZeros(qint64 inflatedBytes);
