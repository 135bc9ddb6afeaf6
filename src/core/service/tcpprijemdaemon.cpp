#include "core/service/tcpprijemdaemon.h"

#include "core/service/servicelink.h"
#include "core/service/wiretext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QScopeGuard>
#include <QTimer>

namespace zuva::service {

namespace {

std::atomic<int> g_instances{0};
const QString kBusy = QStringLiteral("Zahtjev je već u tijeku.");
const QString kNotConnected = QStringLiteral("Veza na server nije uspostavljena.");
// How long the waiting side allows beyond the link's own timeout before it gives up on the thread.
constexpr int kGraceMs = 3000;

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

TTCPprijemDaemon::Outcome TTCPprijemDaemon::runOnLink(const std::function<void(ServiceLink &, LinkCall &)> &job, int waitMs)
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
    // Windows repaint and timers run meanwhile; user input waits until the request is over.
    for (;;) {
        {
            QMutexLocker lock(&call->lock);
            if (call->done)
                break;
        }
        if (!guard.isActive())
            break;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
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
    if (!m_status.connected()) {
        m_status.setLastStatus(kNotConnected);
        if (reply)
            *reply = toWire(kNotConnected);
        return false;
    }
    const Outcome o = runOnLink(
        [request, keyword, mode, timeoutMs](ServiceLink &l, LinkCall &c) { l.request(c, request, keyword, mode, timeoutMs); },
        timeoutMs + kGraceMs);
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
    if (!m_status.connected()) {
        m_status.setLastStatus(kNotConnected);
        return kNotConnected;
    }
    const Outcome o = runOnLink([fileName](ServiceLink &l, LinkCall &c) { l.receiveFile(c, fileName); },
                                1000 + 100 + 30000 + 100 + 1000 + kGraceMs);
    QString status = o.status;
    if (o.ok && target) {
        if (target->write(o.file) != o.file.size())
            status += QStringLiteral("\r\nGreska pri spremanju: ") + target->errorString();
    }
    m_status.setLastStatus(status);
    return status;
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
