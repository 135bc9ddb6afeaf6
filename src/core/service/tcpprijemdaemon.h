#pragma once

#include "core/app/prijemparam.h"
#include "core/data/memtable.h"
#include "core/data/result.h"
#include "core/service/servicestatus.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace zuva::data {
class MemTable;
}

namespace zuva::service {

class ServiceLink;
struct LinkCall;

// The service client: the connection to the receiving centre's service over TCP (optionally TLS)
// or HTTP(S), its framing, and the requests of the program.
//
//   user-interface thread                     service thread (this QThread's own loop)
//   ---------------------                     -----------------------------------------
//   OpenLink / Request / ReceiveFile  --->    ServiceLink: socket, HTTP client, blocking exchange
//     waits in a local event loop      <---   outcome (LinkCall)
//     (windows repaint, no user input)        while idle: unsolicited blocks -> message list
//   isConnected / takeMessages / takeLog <--> ServiceStatus (one lock)
//
// Created with a copy of the settings and started by the caller (start()); OpenLink once the loop
// runs (loopRuns()). Requests, OpenLink, CloseLink and ReceiveFile are called from the thread that
// created the object (the user-interface thread) only, and one at a time: a call made while another
// waits fails at once with "Zahtjev je već u tijeku.". Each blocks its caller for at most the
// timeout. The status accessors may be called from any thread.
class TTCPprijemDaemon final : public QThread
{
    Q_OBJECT

public:
    explicit TTCPprijemDaemon(const app::TPrijemParam &settings, QObject *parent = nullptr);
    // Ends the loop (closing the link) when it still runs.
    ~TTCPprijemDaemon() override;
    Q_DISABLE_COPY_MOVE(TTCPprijemDaemon)

    // True between creation and destruction of a daemon object (any instance).
    static bool exists();

    // Link operations (Part of the protocol: handshake, framing, post-processing).
    bool OpenLink(const QString &host, const QString &port, bool useHttp);
    // mode 0: header line + block; mode 1: line. On success *reply is the post-processed reply
    // (inflated when it came compressed); on failure it is the error text. Wire bytes (Windows-1250).
    bool Request(const QByteArray &request, const QByteArray &keyword, int mode, int timeoutMs, QByteArray *reply);
    // The same for a table query: a compressed table reply is read into *table on the way in
    // (*tableLoaded), without holding the inflated reply; any other reply comes as from Request.
    bool RequestTable(const QByteArray &request, const QByteArray &keyword, int timeoutMs, QByteArray *reply,
                      data::MemTable *table, bool *tableLoaded);
    // "_FILE:<" + name: the file block is written to target. Returns the status text.
    QString ReceiveFile(const QString &fileName, QIODevice *target);
    // Progress of a file transfer: the bytes of the file received so far and the size the service
    // announced (-1 until it is known). Called on the calling thread while the transfer runs (and
    // once more at its end); returning false cancels it.
    using FileProgress = std::function<bool(qint64 received, qint64 size)>;
    struct FileReceipt
    {
        bool ok = false;
        bool cancelled = false;
        QString status; // as lastStatus()
        QByteArray bytes; // the whole file, only when ok
        qint64 received = 0; // bytes of the file that came
        qint64 size = -1;    // announced by the service; -1 when it refused or never said
    };
    // The file in memory, nothing of it anywhere else. With a progress function the wait also
    // takes user input, so that the caller's (application-modal) progress dialog can cancel it;
    // other windows must not start requests meanwhile (such a request fails as busy). Cancelling
    // drops the link: the rest of the file is still on its way and would be taken for a reply.
    FileReceipt ReceiveFileBytes(const QString &fileName, const FileProgress &progress = {});
    void CloseLink();
    void ClearMessages() { m_status.clearMessages(); }
    void ClearLog() { m_status.clearLog(); }
    // Ends the loop (the thread closes the link on its way out) and waits for it (at most waitMs).
    void stopLoop(int waitMs = 15000);

    // Requests. None of them throws.
    // "##tableSQLupit?**": loads the rows into table; failures "GRESKA..." (table closed).
    data::Result TableQuery(data::MemTable &table, const QString &sql);
    // "##SQLexec?**": success, a failure with the reply (the service's error text), or noReply().
    data::Result ExecStatement(const QString &sql);
    // "##SQLupit?**" for a station's series, saved as P1_/P2_/Q_ + station + ".xml" in the data folder.
    data::Result FetchXmlSeries(int station, int channel, bool discharge, const QDate &firstDay, const QDate &lastDay);
    // Any block request with the settings' timeout: the reply text, nullopt when the request failed.
    std::optional<QString> TextRequest(const QString &text, const QByteArray &headerKeyword = {});
    // "##VrijemeServera**": the server's clock; nullopt when there is no reply or it cannot be read.
    std::optional<QDateTime> ServerTime();
    // "##AktivneGPRSStanice**": the reply after ">>AktivneGPRSStanice:".
    std::optional<QString> ActiveGprsStations();
    // "##Proslijedi_ZUVA_stanici**[station][label][9998]" + command: the service's answer.
    std::optional<QString> ForwardToStation(int station, const QString &label, const QString &command);
    std::optional<QString> ServerInfo();        // "??Info1**"
    std::optional<QString> ServerProgramPath(); // "##PutanjaPrograma**"
    std::optional<QString> RunServerProcess(const QString &commandLine); // "##PokreniProces**"

    // Where FetchXmlSeries saves (the settings' program folder + "Datoteke/").
    QString dataFolder() const;

    // Shared state.
    bool isConnected() const { return m_status.connected(); }
    bool loopRuns() const { return m_status.loopRuns(); }
    QString lastStatus() const { return m_status.lastStatus(); }
    int state() const { return m_state.load(); }
    bool isHttp() const { return m_http; }
    const app::TPrijemParam &settings() const { return m_settings; }
    ServiceStatus &status() { return m_status; }
    const QDateTime &createdAt() const { return m_createdAt; }

signals:
    // The socket's status callback: one connection-log line per event (also kept in the log list).
    void statusEvent(const QString &line);
    // An unsolicited message was added to the message list.
    void messageArrived();

protected:
    void run() override;

private:
    // Runs job in the service thread and waits (windows repainting, no user input) until it is done
    // or waitMs passed. The outcome is shared with the service thread, so a call given up on stays
    // valid until that thread is done with it; ok is false and status says why when it was not done.
    struct Outcome
    {
        bool ok = false;
        QByteArray reply;
        QString status;
        QByteArray file;
        qint64 fileReceived = 0;
        qint64 fileSize = -1;
        bool tableLoaded = false;
        data::MemTable table;
    };
    // With tick, it is called every short while during the wait, which then takes user input too.
    bool requestOnLink(const QByteArray &request, const QByteArray &keyword, int mode, int timeoutMs, QByteArray *reply,
                       data::MemTable *table, bool *tableLoaded);
    Outcome runOnLink(const std::function<void(ServiceLink &, LinkCall &)> &job, int waitMs,
                      const std::function<void(LinkCall &)> &tick = {});

    app::TPrijemParam m_settings;
    QDateTime m_createdAt;
    ServiceStatus m_status;
    std::atomic<int> m_state;
    std::atomic<ServiceLink *> m_link{nullptr}; // set and cleared by the service thread
    bool m_http = false;
    bool m_waiting = false;
};

} // namespace zuva::service
