/*
 * Carries out the exchanges with the service over one TCP or SSL socket, or over HTTP: logging in,
 * one request with its reply, and receiving a file. Socket bytes gather in m_in, from which lines
 * and blocks are taken; blocks that come between exchanges are filed as messages. m_busy admits
 * one exchange at a time, and a close asked for meanwhile is carried out when a request or file
 * transfer ends. Replies carry nothing that ties them to a request, so a failure that leaves the
 * stream out of step closes the link.
 */
#include "core/service/servicelink.h"

#include "core/service/httpbody.h"

#include "core/app/timebase.h"
#include "core/service/compression.h"
#include "core/service/servicestatus.h"
#include "core/service/tablereply.h"
#include "core/service/wiretext.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslCipher>
#include <QSslSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace zuva::service {

namespace {

const QString kNotConnected = QStringLiteral("Veza na server nije uspostavljena.");
const QString kTimeout = QStringLiteral("Timeout.");
const QString kBusy = QStringLiteral("Zahtjev je već u tijeku.");
const QString kCancelled = QStringLiteral("Prijem datoteke je prekinut na zahtjev korisnika.");
constexpr qint64 kCancelStepMs = 50;

QString messageTime()
{
    return app::localNow().toString(QStringLiteral("dd.MM.yy HH:mm:ss"));
}

} // namespace

// Whatever the setting says, the block limit stays between 64 KiB and kMaxBlockLength: a setting
// of 0 gives 65536.
ServiceLink::ServiceLink(const app::TPrijemParam &settings, ServiceStatus *status, std::atomic<int> *state)
    : m_settings(settings)
    , m_status(status)
    , m_state(state)
    , m_maxBlock(std::clamp<qint64>(settings.maxReplyBytes, 64 * 1024, kMaxBlockLength))
{
}

QString ServiceLink::outOfMemoryText()
{
    return QStringLiteral("Nema dovoljno memorije za odgovor servisa.");
}

ServiceLink::~ServiceLink()
{
    // Children (socket, HTTP client) go with this object.
}

// Each event goes both to the stored log, which is collected later, and out as a signal.
void ServiceLink::log(const QString &event, const QString &value)
{
    const QString line = QStringLiteral("[%1] [%2%3]")
                             .arg(app::localNow().toString(QStringLiteral("HH:mm:ss.zzz")), event,
                                  value.isEmpty() ? QString() : QLatin1Char(' ') + value);
    m_status->appendLog(line);
    emit logLine(line);
}

// Adds the configured certificate to the default authorities rather than replacing them. The file
// is tried as PEM, then as DER; when neither yields a certificate, *error is set and the callers
// give up before connecting. FixedString keeps characters such as * or [ in the path literal.
QSslConfiguration ServiceLink::sslConfiguration(QString *error) const
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString caFile = m_settings.serviceCaCertificate.trimmed();
    if (!caFile.isEmpty()) {
        QList<QSslCertificate> certs = QSslCertificate::fromPath(caFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        if (certs.isEmpty())
            certs = QSslCertificate::fromPath(caFile, QSsl::Der, QSslCertificate::PatternSyntax::FixedString);
        if (certs.isEmpty() && error)
            *error = QStringLiteral("Certifikat servisa se ne može pročitati: %1").arg(caFile);
        conf.addCaCertificates(certs);
    }
    return conf;
}

// Both accounts use the same line form; makerCredentials only chooses which pair of settings fills
// it.
QString ServiceLink::credentialsLine() const
{
    if (m_settings.makerCredentials)
        return QStringLiteral("_connECT_:") + m_settings.makerServiceUser + QLatin1Char(':') + m_settings.makerServicePassword;
    return QStringLiteral("_connECT_:") + m_settings.userName + QLatin1Char(':') + m_settings.userPassword;
}

// Closes at once when idle. During an exchange the socket or HTTP client is still in use further
// up the call stack, so the wish is only noted.
void ServiceLink::close()
{
    if (m_busy) {
        // A request of this thread waits in a nested loop; it closes when it returns.
        m_closeRequested = true;
        // Aborting makes the reply finish, which ends the nested event loop in requestHttp without
        // waiting for its timeout.
        if (m_reply)
            m_reply->abort();
        return;
    }
    closeNow();
}

// Does not wait for an exchange as close() does: both flags are reset first, so the link is closed
// at once and no old close request is left for the next exchange.
void ServiceLink::closeAfterFailure()
{
    m_busy = false;
    m_closeRequested = false;
    closeNow();
}

void ServiceLink::closeNow()
{
    if (m_socket) {
        // Disconnected first, because abort() can emit disconnected and would enter onDisconnected
        // in the middle of closing. Deletion is deferred since this may run inside one of the
        // socket's own signals.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
        log(QStringLiteral("Zatvoreno"));
    }
    if (m_nam) {
        m_nam->deleteLater();
        m_nam = nullptr;
    }
    // Leftover bytes of this connection must not be read as the start of the next one.
    m_in.clear();
    m_partialUnsolicited = false;
    setState(StateClosed);
    m_status->setConnected(false);
}

void ServiceLink::dropConnection(const QString &reason)
{
    log(QStringLiteral("Prekid veze"), reason);
    closeNow();
    // Has to follow closeNow(), which sets StateClosed; StateReset marks a link that was lost
    // rather than closed.
    setState(StateReset);
}

// Replaces any earlier link with a new one. Host, port and the HTTP choice are kept, as
// requestHttp builds its address from them for each request.
void ServiceLink::open(LinkCall &call, const QString &host, const QString &port, bool http)
{
    if (m_busy) {
        call.status = kBusy;
        return;
    }
    close();
    m_host = host;
    m_port = port;
    m_http = http;
    bool portOk = false;
    const uint portNumber = port.trimmed().toUInt(&portOk);
    if (!portOk || portNumber == 0 || portNumber > 65535) {
        call.status = QStringLiteral("Neispravan port servisa: %1").arg(port);
        m_status->setConnectedAndStatus(false, call.status);
        return;
    }
    if (http) {
        // No handshake over HTTP: every request carries the credentials instead.
        m_nam = new QNetworkAccessManager(this);
        log(QStringLiteral("HTTP veza"), host + QLatin1Char(':') + port);
        setState(StateIdle);
        // Nothing has been sent yet, so a wrong host or password shows only in the first request.
        call.ok = true;
        call.status = QStringLiteral("http veza");
        m_status->setConnectedAndStatus(true, call.status);
        return;
    }
    // While busy, onReadyRead and onDisconnected leave the socket to the handshake, which reads
    // its answer itself.
    m_busy = true;
    openTcp(call, host, quint16(portNumber));
    m_busy = false;
    m_status->setConnectedAndStatus(call.ok, call.status);
    if (!call.ok) {
        closeNow();
        m_status->setLastStatus(call.status);
        return;
    }
    // The state must be idle before takeUnsolicited(), which does nothing in StateClosed. Bytes
    // that arrived right behind the handshake answer already lie in m_in and would raise no
    // further readyRead.
    setState(StateIdle);
    takeUnsolicited();
}

// Connects, logs in and leaves the outcome in call. On failure it just returns with a status text;
// open() then discards the socket.
void ServiceLink::openTcp(LinkCall &call, const QString &host, quint16 port)
{
    const int timeout = m_settings.timeoutMs;
    // noSsl wins when both settings are on.
    const bool useSsl = m_settings.ssl && !m_settings.noSsl;
    m_socket = new QSslSocket(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_sslErrors.clear();
    connect(m_socket, &QSslSocket::readyRead, this, &ServiceLink::onReadyRead);
    connect(m_socket, &QSslSocket::disconnected, this, &ServiceLink::onDisconnected);
    connect(m_socket, &QSslSocket::connected, this, [this] { log(QStringLiteral("Spojeno")); });
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        log(QStringLiteral("SSL"), m_socket->sessionCipher().name());
    });
    // The errors are only collected for the status text, not ignored, so a certificate that fails
    // verification ends the connection attempt.
    connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        for (const QSslError &e : errors) {
            m_sslErrors.append(e.errorString());
            log(QStringLiteral("SSL greška"), e.errorString());
        }
    });
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        log(QStringLiteral("Greška"), m_socket->errorString());
    });

    log(QStringLiteral("Spajanje"), host + QLatin1Char(':') + QString::number(port) + (useSsl ? QStringLiteral(" (SSL)") : QString()));
    bool connectedOk = false;
    if (useSsl) {
        QString caError;
        const QSslConfiguration conf = sslConfiguration(&caError);
        if (!caError.isEmpty()) {
            call.status = caError;
            return;
        }
        m_socket->setSslConfiguration(conf);
        m_socket->setPeerVerifyName(host);
        m_socket->connectToHostEncrypted(host, port);
        connectedOk = m_socket->waitForEncrypted(timeout);
    } else {
        m_socket->connectToHost(host, port);
        connectedOk = m_socket->waitForConnected(timeout);
    }
    if (!connectedOk) {
        // The system's text is replaced by "Timeout." when the wait simply ran out or there is no
        // text. With SSL the status also names the backend and lists the certificate errors.
        QString socketError = m_socket->errorString();
        if (m_socket->error() == QAbstractSocket::SocketTimeoutError || socketError.isEmpty())
            socketError = kTimeout;
        if (useSsl) {
            const QString sslText = m_sslErrors.isEmpty() ? QStringLiteral("SSL veza nije uspostavljena") : m_sslErrors.join(QStringLiteral("; "));
            call.status = QStringLiteral("[%1] %2 - %3").arg(QSslSocket::activeBackend(), sslText, socketError);
        } else {
            call.status = socketError;
        }
        return;
    }

    setState(StateClosed);
    m_status->setLastStatus(QStringLiteral("Povezivanje..."));
    QString error;
    bool timedOut = false;
    QByteArray answer;
    if (m_settings.noSsl) {
        // Some relays of the centre want to see a modem-like greeting first; its answer is not needed.
        if (writeAll(makeLine("AT"), 500, &error))
            readLine(&answer, 500, &error, &timedOut);
        // A greeting that failed or went unanswered must not show up as the error of the login
        // that follows.
        error.clear();
    }
    // The handshake carries the password: it is written to the socket only, never to the log.
    if (!writeAll(makeLine(toWire(credentialsLine())), timeout, &error) || !readLine(&answer, timeout, &error, &timedOut)) {
        call.status = error;
        return;
    }
    call.status = fromWire(answer);
    // Only this exact line counts as accepted. Any other answer is already in call.status, and
    // call.ok stays false.
    if (answer != "_connectOK!")
        return;
    QThread::msleep(500);
    call.ok = true;
}

// Queues the bytes and waits until the socket has handed them all to the system. The timeout
// covers the whole of it, not each partial write.
bool ServiceLink::writeAll(const QByteArray &bytes, int timeoutMs, QString *error)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        *error = kNotConnected;
        return false;
    }
    if (m_socket->write(bytes) != bytes.size()) {
        *error = m_socket->errorString();
        return false;
    }
    log(QStringLiteral("Poslano"), QString::number(bytes.size()));
    const QDeadlineTimer deadline(timeoutMs);
    while (m_socket && m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
            *error = deadline.hasExpired() ? kTimeout : m_socket->errorString();
            return false;
        }
    }
    return true;
}

// Moves whatever the socket holds into m_in without waiting. m_received keeps growing over all
// exchanges; updateProgress works with the difference from the start of the file.
bool ServiceLink::pull()
{
    if (!m_socket)
        return false;
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return false;
    m_received += bytes.size();
    m_in.append(bytes);
    if (state() == StateFileReceiving)
        updateProgress();
    return true;
}

// Waits for new bytes but does not read them; the caller's next pull() does. On failure *timedOut
// tells a silent but live connection from a broken one, which decides how the link is closed
// afterwards.
bool ServiceLink::waitForData(const QDeadlineTimer &deadline, QString *error, bool *timedOut)
{
    *timedOut = false;
    if (!m_socket) {
        *error = kNotConnected;
        return false;
    }
    // Checked before the connection state, so that data delivered just before the service hung up
    // is still read.
    if (m_socket->bytesAvailable() > 0)
        return true;
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        *error = m_socket->errorString().isEmpty() ? kNotConnected : m_socket->errorString();
        return false;
    }
    const qint64 left = deadline.remainingTime();
    if (left == 0 || !m_socket->waitForReadyRead(int(std::max<qint64>(left, 0)))) {
        // Bytes may have arrived although the wait reported failure; they count as success.
        if (m_socket->bytesAvailable() > 0)
            return true;
        if (m_socket->state() == QAbstractSocket::ConnectedState
            && (deadline.hasExpired() || m_socket->error() == QAbstractSocket::SocketTimeoutError)) {
            *timedOut = true;
            *error = kTimeout;
        } else {
            *error = m_socket->errorString();
        }
        return false;
    }
    return true;
}

// Tries the buffer before waiting, so a line that came together with earlier data returns at once.
// Bytes behind the line stay in m_in for the next read.
bool ServiceLink::readLine(QByteArray *line, int timeoutMs, QString *error, bool *timedOut)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        pull();
        switch (m_in.takeLine(line)) {
        case FrameReader::Status::Complete:
            log(QStringLiteral("Primljen redak"), QString::number(line->size()));
            return true;
        case FrameReader::Status::LineTooLong:
            *error = QStringLiteral("Odgovor servisa nije redak teksta.");
            return false;
        default:
            break;
        }
        if (!waitForData(deadline, error, timedOut))
            return false;
    }
}

// Reads one block under a single deadline for all of it, not one per packet. A non-null file marks
// a file transfer: its received count is kept up to date and its cancel flag is looked at.
bool ServiceLink::readBlock(QByteArray *block, int timeoutMs, QString *error, bool *timedOut, LinkCall *file)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        pull();
        if (file) {
            // The 4 prefix bytes are not the file; never above what was announced.
            const qint64 length = m_in.blockLength();
            // With 1004 bytes buffered of a 5000-byte block, 1000 are reported; bytes behind the
            // block are clamped away.
            if (length >= 0)
                file->fileReceived.store(std::clamp<qint64>(m_in.buffered() - 4, 0, length));
        }
        switch (m_in.takeBlock(block, m_maxBlock)) {
        case FrameReader::Status::Complete:
            log(QStringLiteral("Primljen blok"), QString::number(block->size()));
            if (file)
                file->fileReceived.store(block->size());
            return true;
        case FrameReader::Status::TooLarge:
            *error = refusedReplyText(
                QStringLiteral("servis najavljuje blok od %1 bajtova.").arg(m_in.blockLength()));
            return false;
        default:
            break;
        }
        if (file && file->cancel.load()) {
            *timedOut = false;
            *error = kCancelled;
            return false;
        }
        // A transfer waits in short steps, so that a cancel is seen soon.
        const QDeadlineTimer step = file ? QDeadlineTimer(std::min<qint64>(deadline.remainingTime(), kCancelStepMs)) : deadline;
        if (!waitForData(step, error, timedOut)) {
            // An expired step only gives a chance to look at the cancel flag; it is a timeout only
            // once the overall deadline has passed too.
            if (file && *timedOut && !deadline.hasExpired())
                continue;
            // The block had begun when the connection broke, so the error says how far it got, for
            // example 1000 of 5000 bytes.
            if (m_in.blockLength() >= 0 && !*timedOut)
                *error = QStringLiteral("Blok je prekinut nakon %1 od %2 bajtova (%3)")
                             .arg(m_in.buffered() - 4).arg(m_in.blockLength()).arg(*error);
            return false;
        }
    }
}

void ServiceLink::finishPendingUnsolicited(const QDeadlineTimer &deadline)
{
    // Bytes that came before the request was sent cannot belong to its reply: a block the service
    // had begun on its own is completed and filed as a message first.
    if (!m_partialUnsolicited)
        return;
    // Cleared before reading, so the attempt is made once per request whether it succeeds or not.
    m_partialUnsolicited = false;
    QByteArray block;
    QString error;
    bool timedOut = false;
    // Spends the time of the request's own deadline. A failure is not reported here: the read of
    // the reply that follows runs into the state of the link itself.
    if (readBlock(&block, int(std::max<qint64>(deadline.remainingTime(), 0)), &error, &timedOut)) {
        m_status->appendMessage(QStringLiteral("==== %1 ========").arg(messageTime()), fromWire(block));
        emit messageArrived();
    }
}

// Runs one exchange from the checks to the final status. After the transport has delivered the raw
// reply, a compressed table is read straight into call.table, and any other reply goes through
// postProcessReply. On failure call.reply holds the encoded error text, so callers that see only
// bytes can still show it.
void ServiceLink::request(LinkCall &call, const QByteArray &text, const QByteArray &keyword, int mode, int timeoutMs)
{
    if (m_busy) {
        call.status = kBusy;
        call.reply = toWire(kBusy);
        return;
    }
    if (!m_status->connected() || (!m_http && !m_socket)) {
        call.status = kNotConnected;
        call.reply = toWire(kNotConnected);
        m_status->setLastStatus(kNotConnected);
        return;
    }
    m_busy = true;
    setState(StateRequest);
    try {
        if (m_http)
            requestHttp(call, text, keyword, timeoutMs);
        else
            requestTcp(call, text, keyword, mode, timeoutMs);
        qsizetype inflated = 0;
        if (call.ok && call.wantTable && readCompressedTable(call.reply, kTableReplyPrefix, call.table, m_maxBlock, &inflated)) {
            call.tableLoaded = true;
            // The packed length leaves out the "_compress:" prefix: a reply of 1010 bytes is shown
            // as 1000.
            call.status = inflatedStatus(call.reply.size() - kCompressPrefixLength, inflated);
            // The rows are already in call.table; the bare prefix replaces the compressed bytes.
            call.reply = QByteArray(kTableReplyPrefix);
        } else if (call.ok) {
            bool refused = false;
            call.reply = postProcessReply(std::move(call.reply), &call.status, m_maxBlock, &refused);
            // The block itself was read in full and only its inflated form is too large, so the
            // request fails but the link stays open.
            if (refused) {
                call.ok = false;
                call.status = refusedReplyText(call.status);
            }
        }
    } catch (const std::bad_alloc &) {
        // A reply this machine cannot hold: the request fails, the program goes on. Whatever of it
        // is still on the way would be taken for the next reply, so the link is dropped.
        call.ok = false;
        call.reply.clear();
        call.status = outOfMemoryText();
        m_busy = false;
        dropConnection(call.status);
    }
    // Must come before close(), which would otherwise only note the wish again.
    m_busy = false;
    if (m_closeRequested) {
        m_closeRequested = false;
        close();
    }
    if (!call.ok)
        call.reply = toWire(call.status);
    m_status->setLastStatus(call.status);
    // Only an exchange that kept its link returns to idle; a state of closed or reset set on the
    // way must survive.
    if (state() == StateRequest)
        setState(StateIdle);
    takeUnsolicited();
}

// The limit is shown in whole MiB: 134217728 >> 20 gives 128.
QString ServiceLink::refusedReplyText(const QString &detail) const
{
    return QStringLiteral("Odgovor servisa nije prihvaćen: %1 (najveći odgovor je %2 MiB, postavka "
                          "najveci_odgovor_mb u zuva_instalacija.ini)")
        .arg(detail)
        .arg(m_maxBlock >> 20);
}

// Mode 0 sends a header line plus a block and expects a block; any other mode sends a line and
// expects a line. Before sending, complete blocks already received are filed as messages, so that
// none of them is taken for the reply.
void ServiceLink::requestTcp(LinkCall &call, const QByteArray &text, const QByteArray &keyword, int mode, int timeoutMs)
{
    // Whatever arrived before the request is the service's own message.
    pull();
    takeUnsolicited();
    // What is left after takeUnsolicited() is a block still on its way, to be completed after the
    // request has been sent.
    m_partialUnsolicited = m_in.buffered() > 0;

    QString error;
    bool timedOut = false;
    const QByteArray wire = mode == 0 ? makeHeaderLine(text.size(), keyword) + makeBlock(text) : makeLine(text);
    bool ok = writeAll(wire, timeoutMs, &error);
    if (ok) {
        const QDeadlineTimer deadline(timeoutMs);
        finishPendingUnsolicited(deadline);
        // Finishing the earlier block has used part of the time; the reply gets the rest.
        const int left = int(std::max<qint64>(deadline.remainingTime(), 0));
        ok = mode == 0 ? readBlock(&call.reply, left, &error, &timedOut) : readLine(&call.reply, left, &error, &timedOut);
    }
    if (ok) {
        call.ok = true;
        return;
    }
    call.status = error;
    if (timedOut) {
        // The reply may still come, and nothing in the framing would tell it from the reply to the
        // next request: the link is out of step, so it is closed and the shell reconnects.
        log(QStringLiteral("Timeout"), QStringLiteral("veza se zatvara"));
        closeNow();
    } else {
        // A dropped socket, or a refused block after which the rest of the stream cannot be trusted.
        dropConnection(error);
    }
}

// Sends one request over HTTP in one of two forms: the web variant puts Base64 into a GET to
// httpkmd.html, the other puts the plain bytes into a CONNECT. The headers tell the service which
// form is used, and they carry the user name and password each time because there was no login.
// Failures leave a text in call.status and call.ok false.
void ServiceLink::requestHttp(LinkCall &call, const QByteArray &text, const QByteArray &keyword, int timeoutMs)
{
    if (!m_nam)
        m_nam = new QNetworkAccessManager(this);
    const bool web = m_settings.web;
    const QString scheme = m_settings.ssl ? QStringLiteral("https") : QStringLiteral("http");
    const QUrl url(QStringLiteral("%1://%2:%3/%4").arg(scheme, m_host, m_port.trimmed(),
                                                       web ? QStringLiteral("httpkmd.html") : QString()));
    QNetworkRequest req(url);
    req.setRawHeader("X-kiroServer", keyword.isEmpty() ? QByteArray("zahtjev") : keyword);
    req.setRawHeader("X-kiro_base64", web ? "on" : "off");
    req.setRawHeader("X-kiro_block", web ? "off" : "on");
    req.setRawHeader("X-kiro_compress", "on");
    req.setRawHeader("X-kiro_korisnik", toWire(m_settings.userName) + ':' + toWire(m_settings.userPassword));
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A redirect is not followed; its response is treated like any other reply.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (m_settings.ssl) {
        QString caError;
        req.setSslConfiguration(sslConfiguration(&caError));
        if (!caError.isEmpty()) {
            call.status = caError;
            return;
        }
    }
    const QByteArray body = web ? text.toBase64() : text;
    log(QStringLiteral("HTTP zahtjev"), QString::number(body.size()));
    QNetworkReply *reply = m_nam->sendCustomRequest(req, web ? "GET" : "CONNECT", body);
    // Published so that close() can abort the reply while the loop below runs.
    m_reply = reply;
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            log(QStringLiteral("SSL greška"), e.errorString());
    });
    // The HTTP client would keep any body in memory: one larger than a reply may be is cut off as
    // soon as it is announced or has grown past the limit (Base64 of the web variant is 4/3 larger).
    const qint64 bodyLimit = (web ? m_maxBlock / 3 * 4 : m_maxBlock) + 4096;
    // The handler below writes this local by reference, so the reply must be disconnected from
    // this object before the function returns; both ways out after the loop do so. For the limit,
    // a block of 3145728 bytes on the web variant allows 4194304 + 4096 = 4198400.
    bool tooLarge = false;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, bodyLimit, &tooLarge](qint64 received, qint64 total) {
        if (!tooLarge && (received > bodyLimit || total > bodyLimit)) {
            tooLarge = true;
            reply->abort();
        }
    });
    // Waits in a nested loop until the reply finishes or the guard fires. User input is held back,
    // but other events still run, so close() can be called in between; m_busy turns away a second
    // request.
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(timeoutMs);
    // A reply that has already finished would not signal again, and the loop would sit until the
    // guard fired.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_reply = nullptr;
    if (!reply->isFinished()) {
        // Disconnected before abort(), whose signals would otherwise still reach the handlers
        // above.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        log(QStringLiteral("HTTP greška"), kTimeout);
        call.status = kTimeout;
        return;
    }
    reply->disconnect(this);
    reply->deleteLater();
    if (tooLarge) {
        call.status = refusedReplyText(QStringLiteral("HTTP odgovor je prekinut."));
        log(QStringLiteral("HTTP greška"), call.status);
        return;
    }
    const QVariant httpCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An error that came with an HTTP status, such as 500, still has a body and goes on as a
    // reply. Only a failure without any status, such as a refused connection, ends here.
    if (reply->error() != QNetworkReply::NoError && !httpCode.isValid()) {
        call.status = reply->errorString();
        log(QStringLiteral("HTTP greška"), call.status);
        return;
    }
    QByteArray data = reply->readAll();
    log(QStringLiteral("HTTP odgovor"), httpCode.toString() + QLatin1Char(' ') + QString::number(data.size()));
    QString note;
    data = unwrapHttpBody(std::move(data), web, &note);
    if (!note.isEmpty()) // an error page of a proxy, or the like: shown as it came
        log(QStringLiteral("HTTP odgovor"), note);
    call.reply = std::move(data);
    call.ok = true;
}

// Fetches one file over TCP: sends "_FILE:<" and the name, reads a start line with the size, then
// the file as a block, then a closing line. It fails over HTTP, where there is no socket.
void ServiceLink::receiveFile(LinkCall &call, const QString &name)
{
    if (m_busy) {
        call.status = kBusy;
        return;
    }
    if (!m_status->connected() || !m_socket) {
        call.status = m_http ? QStringLiteral("Prijem datoteke moguć je samo preko TCP veze.") : kNotConnected;
        m_status->setLastStatus(call.status);
        return;
    }
    m_busy = true;
    setState(StateFileStart);
    pull();
    takeUnsolicited();
    m_partialUnsolicited = m_in.buffered() > 0;

    QString error;
    bool timedOut = false;
    QByteArray answer;
    bool ok = writeAll(makeLine(toWire(QStringLiteral("_FILE:<") + name.trimmed())), 1000, &error);
    if (ok) {
        const QDeadlineTimer deadline(1000);
        finishPendingUnsolicited(deadline);
        ok = readLine(&answer, int(std::max<qint64>(deadline.remainingTime(), 0)), &error, &timedOut);
    }
    QString status;
    // Set when the position in the stream is no longer known. A service that refuses with a line
    // of its own leaves the stream in step, so the link then stays open.
    bool outOfStep = false;
    if (!ok) {
        status = error;
        outOfStep = true;
    } else if (!answer.startsWith("_FILE:>:start:")) {
        status = QStringLiteral("Greska: ") + fromWire(answer);
    } else {
        bool sizeOk = false;
        // Skips the 14 characters of the start mark: "_FILE:>:start:2048" gives 2048.
        const qint64 size = answer.mid(14).trimmed().toLongLong(&sizeOk);
        // What came with the start line already belongs to the file.
        m_transferStartBytes = m_received - m_in.buffered();
        // With an unreadable size, 0 switches the progress texts off and call.fileSize becomes -1.
        m_transferSize = sizeOk ? size : 0;
        m_transferStart = QDateTime::currentDateTimeUtc();
        call.fileSize.store(sizeOk ? size : -1);
        // From here on pull() updates the progress, and takeUnsolicited() keeps away from m_in,
        // where it would take the file block for a message.
        setState(StateFileReceiving);
        QByteArray file;
        // The 30 seconds cover the whole file.
        const bool got = readBlock(&file, 30000, &error, &timedOut, &call);
        updateProgress();
        if (got) {
            status = QStringLiteral("Datoteka primljena.");
        } else {
            status = QStringLiteral("Greska u prijemu: ") + error;
            outOfStep = true;
        }
        status += QStringLiteral("\r\nPreneseno: %1 od %2").arg(got ? file.size() : call.fileReceived.load()).arg(size);
        call.file = std::move(file);
        // The closing line only adds to the status text: when it is missing, the file still counts
        // as received.
        if (got) {
            QByteArray closing;
            if (readLine(&closing, 1000, &error, &timedOut))
                status += QStringLiteral("\r\n") + fromWire(closing);
            else
                status += QStringLiteral("\r\nGreska: ") + error;
        }
        call.ok = got;
    }
    m_busy = false;
    call.status = status;
    m_status->setLastStatus(status);
    // Both branches close the link; they differ in the state left behind, closed after a timeout
    // and reset after a break or a cancel.
    if (outOfStep) {
        // A file block cut short leaves the stream out of step.
        if (timedOut)
            closeNow();
        else
            dropConnection(error);
    } else {
        setState(StateIdle);
    }
    if (m_closeRequested) {
        m_closeRequested = false;
        close();
    }
    takeUnsolicited();
}

// Works from byte counts since the start line: 512000 of 2048000 bytes after 2000 ms give 25 % and
// 250 KB/sek.
void ServiceLink::updateProgress()
{
    // A small file on a fast link may arrive within the same millisecond.
    const qint64 elapsed = std::max<qint64>(m_transferStart.msecsTo(QDateTime::currentDateTimeUtc()), 1);
    if (m_transferSize <= 0)
        return;
    // The block's length prefix and the closing line are not the file: never above 100 %.
    const qint64 bytes = std::min(m_received - m_transferStartBytes, m_transferSize);
    const qint64 percent = qRound64(double(bytes) * 100.0 / double(m_transferSize));
    const qint64 speed = qRound64(double(bytes) * 1000.0 / double(elapsed) / 1024.0);
    m_status->setTransferTexts(QStringLiteral("Preneseno: %1%").arg(percent), QStringLiteral("Brzina: %1 KB/sek").arg(speed));
}

void ServiceLink::onReadyRead()
{
    // During a request the exchange itself reads the socket.
    if (m_busy || state() != StateIdle)
        return;
    pull();
    takeUnsolicited();
}

// Files the complete blocks in m_in as messages; a partial one stays there until more arrives. It
// acts only in states where a block cannot belong to a file or to the login.
void ServiceLink::takeUnsolicited()
{
    const int s = state();
    if (!m_socket || (s != StateIdle && s != StateRequest && s != StateFileStart))
        return;
    for (;;) {
        QByteArray block;
        const FrameReader::Status st = m_in.takeBlock(&block, m_maxBlock);
        if (st == FrameReader::Status::Complete) {
            log(QStringLiteral("Poruka servisa"), QString::number(block.size()));
            // An empty block is consumed and logged but makes no message.
            if (!block.isEmpty()) {
                m_status->appendMessage(QStringLiteral("==== %1 ========").arg(messageTime()), fromWire(block));
                emit messageArrived();
            }
            continue;
        }
        // During an exchange the oversized prefix stays in the buffer and the link is not dropped
        // under it; a block read of that exchange meets the same prefix.
        if (st == FrameReader::Status::TooLarge && !m_busy)
            dropConnection(QStringLiteral("Servis najavljuje blok od %1 bajtova, što se ne prihvaća.").arg(m_in.blockLength()));
        return;
    }
}

void ServiceLink::onDisconnected()
{
    if (m_busy)
        return; // the running exchange reports it
    // Read what the service sent before it closed, then mark the link dropped.
    pull();
    takeUnsolicited();
    // Taken before dropConnection(), which gives the socket up. takeUnsolicited() may have dropped
    // the link already, hence the check for null.
    const QString reason = m_socket && !m_socket->errorString().isEmpty() ? m_socket->errorString()
                                                                          : QStringLiteral("Connection reset by peer");
    dropConnection(reason);
}

} // namespace zuva::service
