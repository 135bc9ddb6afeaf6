#pragma once

#include "core/app/prijemparam.h"
#include "core/data/dataset.h"
#include "core/data/remoteservice.h"
#include "core/data/result.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zuva::data {

// The data module: the one place through which every window reads and changes the database,
// directly (local mode: Firebird or MS SQL Server) or through the receiving centre's service
// (remote mode). Whatever the mode, every dataset holds its rows in its MemTable and every edit
// goes back as INSERT/UPDATE/DELETE text built by the dataset's delta handler and sent by
// ExecSQL, so windows and edits are written once.
//
// The module works on its own copy of the settings record; it never reads the settings store.
// Results are Result values (success, or a failure with its text) or booleans; nothing here shows
// a message box.
class TZUVA_DM final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TZUVA_DM)

public:
    enum ConnectionFlag : int { LocalConnected = 1, ServiceConnected = 2 };

    explicit TZUVA_DM(const app::TPrijemParam &params, RemoteServiceFactory serviceFactory = {},
                      QObject *parent = nullptr);
    ~TZUVA_DM() override;

    // Settings copy; a change takes effect at the next Connect.
    const app::TPrijemParam &params() const { return m_params; }
    void setParams(const app::TPrijemParam &params);
    void setServiceFactory(RemoteServiceFactory factory);

    // Opens what the settings ask for; a failed local connection turns the session into remote
    // mode. Returns true when any connection stands (connectionFlags() != 0). While an operation
    // of this module is in use (see ServiceUse) nothing is opened: false, with the reason in
    // connectionErrors().
    bool Connect();
    // Closes everything; ends with disconnected(). Safe to call at any time. Asked for while an
    // operation is in use (the shell's clock or its restart, run from the event loop inside a
    // waiting service request), it is carried out when the outermost operation returns, so the
    // service client and the delta handlers are never freed under a request or a flush.
    void Disconnect();
    bool isDisconnectPending() const { return m_disconnectPending; }

    // Held by every operation of this module that may reach the service, and by any caller that
    // uses service() directly for longer than one call: while one is held, Disconnect waits.
    class ServiceUse final
    {
    public:
        explicit ServiceUse(TZUVA_DM &dm);
        ~ServiceUse();
        Q_DISABLE_COPY_MOVE(ServiceUse)

    private:
        TZUVA_DM &m_dm;
    };

    // 0 while a disconnect is pending: nothing may be used any more.
    int connectionFlags() const { return m_disconnectPending ? 0 : m_flags; }
    // Accumulated "[" + message + "] " texts of the last Connect.
    const QString &connectionErrors() const { return m_errors; }
    // Session mode: the local database, unless Connect fell back to the service.
    bool isLocalMode() const { return m_params.localDatabase; }
    bool isSqlServer() const { return m_params.sqlServer; }
    const QString &connectionName() const { return m_connectionName; }
    // The local connection (invalid/closed when bit 0 is clear). For transactions of editors.
    QSqlDatabase database() const;
    // The service client while bit 1 is set, otherwise nullptr.
    RemoteService *service() const { return m_service.get(); }

    // Loads sql into ds (local query or service), marks its rows unchanged and attaches it.
    // On failure ds stays detached and *error (when given) holds the reason.
    bool OpenQuery(Dataset &ds, const QString &sql, QString *error = nullptr);
    // Service request "##tableSQLupit?**" into table, inside the busy wrapper.
    Result RemoteQuery(MemTable &table, const QString &sql);
    // One statement without rows. Failure texts: "GRESKA: " + message (local); the service's text,
    // "?" without reply, ">>SQLexec:0;0;NOK." when the request raised an error (remote). Never throws.
    Result ExecSQL(const QString &sql);
    // The SQL console's query into upit; failures "GRESKA: "/"GREŠKA: " + message.
    Result ConsoleQuery(const QString &sql);
    // Any other service request inside the busy wrapper; nullopt without a reply or a service.
    std::optional<QString> ServiceRequest(const QString &text, const QString &headerKeyword);
    // The same, byte for byte (see RemoteService::requestBytes).
    std::optional<QByteArray> ServiceRequestBytes(const QByteArray &text, const QByteArray &headerKeyword,
                                                  QString *error = nullptr);

    // "TOP" or "FIRST" for the connected database kind.
    QString RowLimitKeyword() const;

    // Module-wide guard: while set, posts do not flush and user-scroll handlers do nothing. Starts
    // set; the login clears it.
    bool editEventsGuard() const { return m_guard; }
    void setEditEventsGuard(bool on) { m_guard = on; }

    // Flush after post: ignored (returns {}) while the guard is set. Sends every statement of the
    // dataset's edit log with ExecSQL, each result to message(), marks the rows whose statement
    // was answered unchanged and emits ds.flushed(row of the remembered key). A statement that got
    // no reply (a busy or silent link) did not reach the database: it and the edits after it stay
    // in the edit log for the next flush, and message() says so. Returns the results in order.
    QList<Result> FlushDeltas(Dataset &ds);
    // The same without the guard test, for editors that apply their edits when they close.
    QList<Result> ApplyDeltas(Dataset &ds);

    QList<Dataset *> datasets();
    Dataset *dataset(QStringView name);

    // Connection settings as this module applies them (exposed for tests).
    static int firebirdPort(const QString &text);            // 3050 when not a number
    static QString odbcConnectionString(const app::TPrijemParam &params);

    // The datasets whose current record windows share (the user, the latest-data row, the station)
    // and those the editors bind to. What to load into them, what to save and what a row means is
    // decided by the core of each subsystem; a one-off query uses a Dataset of its own.
    Dataset Korisnik{QStringLiteral("Korisnik")};
    Dataset ZadnjiPodaci{QStringLiteral("ZadnjiPodaci")};
    Dataset zagraf{QStringLiteral("zagraf")};
    Dataset Stanice{QStringLiteral("Stanice")};
    Dataset prikaz{QStringLiteral("prikaz")};
    Dataset p1{QStringLiteral("p1")};
    Dataset pkt{QStringLiteral("pkt")};
    Dataset info{QStringLiteral("info")};
    Dataset grupe{QStringLiteral("grupe")};
    Dataset kriv{QStringLiteral("kriv")};
    Dataset seba{QStringLiteral("seba")};
    Dataset help{QStringLiteral("help")};
    Dataset shelp{QStringLiteral("shelp")};
    Dataset paramstan{QStringLiteral("paramstan")};
    Dataset senzorstan{QStringLiteral("senzorstan")};
    Dataset emsmsstan{QStringLiteral("emsmsstan")};
    Dataset upit{QStringLiteral("upit")};

signals:
    void busyChanged(bool busy);
    void message(const QString &text);
    // Every statement a flush sent, with its result (for logs and tests).
    void statementExecuted(const QString &statement, const QString &result);
    void connected(int flags);
    void disconnected();

private:
    class BusyScope;

    void connectLocal();
    void connectService();
    void createDeltaHandlers();
    void removeDeltaHandlers();
    Result execLocal(const QString &sql);
    bool loadLocal(Dataset &ds, const QString &sql, QString *error);
    void onPosted(Dataset &ds);

    app::TPrijemParam m_params;
    RemoteServiceFactory m_serviceFactory;
    std::unique_ptr<RemoteService> m_service;
    QString m_connectionName;
    int m_flags = 0;
    QString m_errors;
    bool m_guard = true;
    int m_busyDepth = 0;
    int m_inUse = 0;
    bool m_disconnectPending = false;
};

} // namespace zuva::data
