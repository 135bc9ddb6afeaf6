#include "core/service/tcpprijemdaemon.h"

#include "core/service/servicelink.h"
#include "core/service/wiretext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace zuva::service {

namespace {

std::atomic<int> g_instances{0};
const QString kBusy = QStringLiteral("Zahtjev je već u tijeku.");
const QString kNotConnected = QStringLiteral("Veza na server nije uspostavljena.");
const QString kCancelled = QStringLiteral("Prijem datoteke je prekinut na zahtjev korisnika.");
// How long the waiting side allows beyond the link's own timeout before it gives up on the thread.
constexpr int kGraceMs = 3000;
// How often a file transfer's progress is reported.
constexpr int kTickMs = 100;

} // namespace

TTCPprijemDaemon::TTCPprijemDaemon(const app::TPrijemParam &settings, QObject *parent)
    : QThread(parent), m_settings(settings), m_createdAt(QDateTime::currentDateTimeUtc()), m_state(StateClosed)
{
    if (m_settings.timeoutMs < 1000 || m_settings.timeoutMs > 60000)
        m_settings.timeoutMs = 5000;
    m_status.setConnected(false);
    m_status.setLastStatus(QString());
    ++g_instances;
}

TTCPprijemDaemon::~TTCPprijemDaemon()
{
    stopLoop();
    --g_instances;
}

bool TTCPprijemDaemon::exists()
{
    return g_instances.load() > 0;
}

void TTCPprijemDaemon::run()
{
    ServiceLink link(m_settings, &m_status, &m_state);
    connect(&link, &ServiceLink::logLine, this, &TTCPprijemDaemon::statusEvent, Qt::DirectConnection);
    connect(&link, &ServiceLink::messageArrived, this, &TTCPprijemDaemon::messageArrived, Qt::DirectConnection);
    m_link = &link;
    m_status.setLoopRuns(true);
    exec();
    link.close();
    m_link = nullptr;
    m_status.setLoopRuns(false);
}

TTCPprijemDaemon::Outcome TTCPprijemDaemon::runOnLink(const std::function<void(ServiceLink &, LinkCall &)> &job, int waitMs,
                                                      const std::function<void(LinkCall &)> &tick)
{
    Outcome out;
    if (m_waiting) {
        out.status = kBusy;
        return out;
    }
    ServiceLink *link = m_link.load();
    if (!m_status.loopRuns() || !link) {
        out.status = QStringLiteral("Servisna nit ne radi.");
        return out;
    }
    auto call = std::make_shared<LinkCall>();
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    call->waiter = &loop;
    // The quit is posted under the call's lock, and the waiting side forgets its loop under the same
    // lock before the loop goes away: a late outcome never touches a destroyed loop.
    QMetaObject::invokeMethod(
        link,
        [link, call, job] {
            // An exception must not end the service thread (and with it the program).
            try {
                job(*link, *call);
            } catch (const std::bad_alloc &) {
                call->ok = false;
                call->status = QStringLiteral("Nema dovoljno memorije za odgovor servisa.");
                link->closeAfterFailure();
            } catch (const std::exception &e) {
                call->ok = false;
                call->status = QString::fromLocal8Bit(e.what());
                link->closeAfterFailure();
            }
            QMutexLocker lock(&call->lock);
            call->done = true;
            if (call->waiter)
                QMetaObject::invokeMethod(call->waiter, [w = call->waiter] { static_cast<QEventLoop *>(w)->quit(); },
                                          Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    m_waiting = true;
    // However this function is left (an exception from an event handler run by the loop below
    // included), the service thread must not be left pointing at the loop about to go away.
    const auto forget = qScopeGuard([this, call] {
        m_waiting = false;
        QMutexLocker lock(&call->lock);
        call->waiter = nullptr;
    });
    guard.start(waitMs);
    QTimer ticker;
    if (tick) {
        connect(&ticker, &QTimer::timeout, &loop, [&tick, &c = *call] { tick(c); });
        ticker.start(kTickMs);
    }
    // Windows repaint and timers run meanwhile; user input waits until the request is over (but
    // for a transfer whose caller shows a modal progress dialog).
    const QEventLoop::ProcessEventsFlags flags = tick ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    for (;;) {
        {
            QMutexLocker lock(&call->lock);
            if (call->done)
                break;
        }
        if (!guard.isActive())
            break;
        loop.exec(flags);
    }
    ticker.stop();
    m_waiting = false;
    QMutexLocker lock(&call->lock);
    call->waiter = nullptr;
    if (!call->done) {
        out.status = QStringLiteral("Timeout.");
        return out;
    }
    out.ok = call->ok;
    out.reply = std::move(call->reply);
    out.status = std::move(call->status);
    out.file = std::move(call->file);
    out.fileReceived = call->fileReceived.load();
    out.fileSize = call->fileSize.load();
    out.tableLoaded = call->tableLoaded;
    if (call->tableLoaded)
        out.table = std::move(call->table);
    return out;
}

bool TTCPprijemDaemon::OpenLink(const QString &host, const QString &port, bool useHttp)
{
    m_http = useHttp;
    // The connect, the TLS negotiation and the handshake each may take the timeout.
    const Outcome o = runOnLink([host, port, useHttp](ServiceLink &l, LinkCall &c) { l.open(c, host, port, useHttp); },
                                3 * m_settings.timeoutMs + 1000 + kGraceMs);
    if (!o.ok)
        m_status.setConnectedAndStatus(false, o.status);
    return o.ok;
}

bool TTCPprijemDaemon::Request(const QByteArray &request, const QByteArray &keyword, int mode, int timeoutMs, QByteArray *reply)
{
    return requestOnLink(request, keyword, mode, timeoutMs, reply, nullptr, nullptr);
}

bool TTCPprijemDaemon::RequestTable(const QByteArray &request, const QByteArray &keyword, int timeoutMs, QByteArray *reply,
                                    data::MemTable *table, bool *tableLoaded)
{
    return requestOnLink(request, keyword, 0, timeoutMs, reply, table, tableLoaded);
}

bool TTCPprijemDaemon::requestOnLink(const QByteArray &request, const QByteArray &keyword, int mode, int timeoutMs,
                                     QByteArray *reply, data::MemTable *table, bool *tableLoaded)
{
    if (tableLoaded)
        *tableLoaded = false;
    if (!m_status.connected()) {
        m_status.setLastStatus(kNotConnected);
        if (reply)
            *reply = toWire(kNotConnected);
        return false;
    }
    const bool wantTable = table != nullptr;
    Outcome o = runOnLink(
        [request, keyword, mode, timeoutMs, wantTable](ServiceLink &l, LinkCall &c) {
            c.wantTable = wantTable;
            l.request(c, request, keyword, mode, timeoutMs);
        },
        timeoutMs + kGraceMs);
    if (o.ok && o.tableLoaded && table) {
        *table = std::move(o.table);
        if (tableLoaded)
            *tableLoaded = true;
    }
    if (reply)
        *reply = o.ok ? o.reply : (o.reply.isEmpty() ? toWire(o.status) : o.reply);
    if (!o.ok && o.status == kBusy)
        return false;
    if (!o.ok)
        m_status.setLastStatus(o.status);
    return o.ok;
}

QString TTCPprijemDaemon::ReceiveFile(const QString &fileName, QIODevice *target)
{
    FileReceipt r = ReceiveFileBytes(fileName);
    if (r.ok && target) {
        if (target->write(r.bytes) != r.bytes.size()) {
            r.status += QStringLiteral("\r\nGreska pri spremanju: ") + target->errorString();
            m_status.setLastStatus(r.status);
        }
    }
    return r.status;
}

TTCPprijemDaemon::FileReceipt TTCPprijemDaemon::ReceiveFileBytes(const QString &fileName, const FileProgress &progress)
{
    FileReceipt r;
    if (!m_status.connected()) {
        m_status.setLastStatus(kNotConnected);
        r.status = kNotConnected;
        return r;
    }
    // The last values reported, so that the caller sees them only growing.
    qint64 reported = -1;
    qint64 size = -1;
    bool cancelled = false;
    const auto report = [&](qint64 received, qint64 announced) {
        if (!progress || cancelled)
            return;
        received = std::max(received, reported);
        if (received == reported && announced == size)
            return;
        reported = received;
        size = announced;
        cancelled = !progress(received, announced);
    };
    report(0, -1);
    if (cancelled) {
        r.cancelled = true;
        r.status = kCancelled;
        m_status.setLastStatus(r.status);
        return r;
    }
    std::function<void(LinkCall &)> tick;
    if (progress)
        tick = [&](LinkCall &c) {
            report(c.fileReceived.load(), c.fileSize.load());
            if (cancelled)
                c.cancel.store(true);
        };
    Outcome o = runOnLink([fileName](ServiceLink &l, LinkCall &c) { l.receiveFile(c, fileName); },
                          1000 + 30000 + 1000 + kGraceMs, tick);
    r.received = o.fileReceived;
    r.size = o.fileSize;
    r.status = o.status;
    if (o.ok)
        report(o.file.size(), o.file.size());
    // A cancel that came too late to stop the transfer still means the file is not wanted.
    r.cancelled = cancelled;
    r.ok = o.ok && !cancelled;
    if (r.ok)
        r.bytes = std::move(o.file);
    else if (o.ok)
        r.status = kCancelled;
    m_status.setLastStatus(r.status);
    return r;
}

void TTCPprijemDaemon::CloseLink()
{
    if (!m_status.loopRuns() || !m_link.load()) {
        m_status.setConnected(false);
        m_state.store(StateClosed);
        return;
    }
    runOnLink([](ServiceLink &l, LinkCall &) { l.close(); }, 5000);
    m_status.setConnected(false);
}

void TTCPprijemDaemon::stopLoop(int waitMs)
{
    // No local event loop here (this runs from destructors): ending the thread's loop also ends an
    // exchange waiting in it, and the thread closes the link itself on its way out.
    if (isRunning()) {
        quit();
        // An exchange blocked in the thread ends by its own timeout before the loop can end.
        wait(QDeadlineTimer(std::max(waitMs, 3 * m_settings.timeoutMs + 5000)));
    }
    m_status.setConnected(false);
}

} // namespace zuva::service
