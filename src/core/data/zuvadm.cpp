/*
 * Owns the data links, a local database connection, a RemoteService or both, and runs the
 * datasets' SQL over the one the mode calls for. Connect() tries the local database first when it
 * is set and falls back to the service; OpenQuery() fills a dataset, and a posted row comes back
 * through onPosted() to ApplyDeltas(), which turns logged edits into statements for ExecSQL().
 * Waiting for the service can let other events run, so ServiceUse counts the calls in progress and
 * Disconnect() is put off until the last one ends. m_guard keeps posts made during an apply from
 * starting another.
 */
#include "core/data/zuvadm.h"

#include "core/data/sqlload.h"
#include "core/data/sqltext.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

#include <exception>
#include <new>

namespace zuva::data {

namespace {

// Makes each object's connection name unique, as QSqlDatabase keeps connections in one
// program-wide list by name: the first object gets zuva_dm_1.
QAtomicInt g_instances;

const QString kNoLink = QStringLiteral("Veza na server nije uspostavljena.");
const QString kNoDatabase = QStringLiteral("Veza s bazom podataka nije uspostavljena.");

QString errorText(const std::exception &e)
{
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("Nema dovoljno memorije.");
    return QString::fromLocal8Bit(e.what());
}

// ODBC attribute value: braces when it could end or extend the attribute list.
QString odbcValue(const QString &v)
{
    const bool plain = !v.contains(u';') && !v.contains(u'{') && !v.contains(u'}') && !v.contains(u'=')
        && v.trimmed() == v;
    if (plain)
        return v;
    QString inner = v;
    // A closing brace inside the braces is doubled, so a;b}c becomes {a;b}}c}.
    inner.replace(u'}', QStringLiteral("}}"));
    return u'{' + inner + u'}';
}

} // namespace

// Busy mark around a service request: the shell shows the mark and disables the active window.
class TZUVA_DM::BusyScope
{
public:
    explicit BusyScope(TZUVA_DM &dm) : m_dm(dm)
    {
        // Requests can nest, so the depth is counted and the signal goes out for the outermost one
        // alone: on 0 to 1 here, on 1 to 0 in the destructor.
        if (m_dm.m_busyDepth++ == 0)
            emit m_dm.busyChanged(true);
    }
    ~BusyScope()
    {
        if (--m_dm.m_busyDepth == 0)
            emit m_dm.busyChanged(false);
    }
    Q_DISABLE_COPY_MOVE(BusyScope)

private:
    TZUVA_DM &m_dm;
};

TZUVA_DM::ServiceUse::ServiceUse(TZUVA_DM &dm) : m_dm(dm)
{
    ++m_dm.m_inUse;
}

TZUVA_DM::ServiceUse::~ServiceUse()
{
    // The last user to leave carries out a Disconnect() that was put off. Methods declare their
    // ServiceUse before the BusyScope, so the busy mark is cleared before the link goes.
    if (--m_dm.m_inUse == 0 && m_dm.m_disconnectPending)
        m_dm.Disconnect();
}

TZUVA_DM::TZUVA_DM(const app::TPrijemParam &params, RemoteServiceFactory serviceFactory, QObject *parent)
    : QObject(parent)
    , m_params(params)
    , m_serviceFactory(std::move(serviceFactory))
    , m_connectionName(QStringLiteral("zuva_dm_%1").arg(g_instances.fetchAndAddRelaxed(1) + 1))
{
    for (Dataset *ds : datasets()) {
        connect(ds, &Dataset::posted, this, [this, ds](int row) {
            // Set first, because ApplyDeltas() takes the key by which it restores the position
            // from the current row.
            ds->setCurrentRow(row);
            onPosted(*ds);
        });
    }
}

TZUVA_DM::~TZUVA_DM()
{
    // Keeps disconnected() from reaching listeners out of a half-destroyed object; the zeroed
    // count below makes Disconnect() run now instead of being put off.
    const QSignalBlocker quiet(this);
    m_inUse = 0;
    Disconnect();
}

void TZUVA_DM::setParams(const app::TPrijemParam &params)
{
    // An open link is left as it is; the connection settings are read at the next Connect(), while
    // RowLimitKeyword() follows at once.
    m_params = params;
}

void TZUVA_DM::setServiceFactory(RemoteServiceFactory factory)
{
    m_serviceFactory = std::move(factory);
}

QList<Dataset *> TZUVA_DM::datasets()
{
    return {&Korisnik, &ZadnjiPodaci, &zagraf, &Stanice, &prikaz, &p1, &pkt, &info, &grupe,
            &kriv, &seba, &help, &shelp, &paramstan, &senzorstan, &emsmsstan, &upit};
}

Dataset *TZUVA_DM::dataset(QStringView name)
{
    for (Dataset *ds : datasets()) {
        if (ds->name().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    }
    return nullptr;
}

int TZUVA_DM::firebirdPort(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Empty, non-numeric or out-of-range text falls back to 3050, Firebird's usual port: 3051
    // stays 3051, 70000 gives 3050.
    return ok && port > 0 && port < 65536 ? port : 3050;
}

QString TZUVA_DM::odbcConnectionString(const app::TPrijemParam &p)
{
#ifdef Q_OS_WIN
    const QString driver = QStringLiteral("SQL Server");
#else
    const QString driver = QStringLiteral("FreeTDS");
#endif
    QString s = QStringLiteral("DRIVER={") + driver + QStringLiteral("};SERVER=") + odbcValue(p.databaseHost)
        + QStringLiteral(";DATABASE=") + odbcValue(p.databaseName) + u';';
    // A database login needs both the name and the password; with either one empty a trusted
    // connection is asked for instead.
    if (!p.databaseUser.isEmpty() && !p.databasePassword.isEmpty())
        s += QStringLiteral("UID=") + odbcValue(p.databaseUser) + QStringLiteral(";PWD=") + odbcValue(p.databasePassword) + u';';
    else
        s += QStringLiteral("Trusted_Connection=Yes;");
    return s;
}

QSqlDatabase TZUVA_DM::database() const
{
    // With false the connection is handed over without being opened here, so callers test isOpen()
    // themselves.
    return QSqlDatabase::database(m_connectionName, false);
}

bool TZUVA_DM::Connect()
{
    if (m_inUse > 0) {
        // Called from the event loop of a waiting request (a retry timer): the link in use stays.
        m_errors = QStringLiteral("[Zahtjev prema bazi je u tijeku; povezivanje kasnije.] ");
        return false;
    }
    // Also brings m_flags to 0, on which the test after connectLocal() relies.
    Disconnect();
    m_errors.clear();
    if (m_params.localDatabase) {
        connectLocal();
        if (m_flags == 0)
            m_params.localDatabase = false; // remote mode for the rest of the session
    }
    // With alwaysService a failed service beside a working local database still lets Connect()
    // return true; the reason stays in m_errors.
    if (!m_params.localDatabase || m_params.alwaysService)
        connectService();
    if (m_flags != 0) {
        createDeltaHandlers();
        emit connected(m_flags);
    }
    return m_flags != 0;
}

void TZUVA_DM::connectLocal()
{
    try {
        {
            // The inner block ends this handle's life before removeDatabase(), which needs that no
            // QSqlDatabase object still refers to the connection.
            QSqlDatabase old = QSqlDatabase::database(m_connectionName, false);
            if (old.isValid())
                old.close();
        }
        if (QSqlDatabase::contains(m_connectionName))
            QSqlDatabase::removeDatabase(m_connectionName);
        QSqlDatabase db;
        if (m_params.sqlServer) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
            db.setDatabaseName(odbcConnectionString(m_params));
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
            // An empty host opens the file with the embedded engine, no server needed.
            db.setHostName(m_params.databaseHost.trimmed());
            if (!m_params.databaseHost.trimmed().isEmpty())
                db.setPort(firebirdPort(m_params.databasePort));
            db.setDatabaseName(m_params.databaseName);
            db.setUserName(m_params.databaseUser);
            db.setPassword(m_params.databasePassword);
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + m_params.characterSet);
        }
        // Not valid means that Qt could not load the driver; a failed login or an unreachable
        // server shows at open().
        if (!db.isValid()) {
            m_flags &= ~LocalConnected;
            m_errors += u'[' + SqlErrorText(db.lastError()) + QStringLiteral("] ");
            return;
        }
        if (!db.open()) {
            m_flags &= ~LocalConnected;
            m_errors += u'[' + SqlErrorText(db.lastError()) + QStringLiteral("] ");
            return;
        }
        m_flags |= LocalConnected;
    } catch (const std::exception &e) {
        m_flags &= ~LocalConnected;
        m_errors += u'[' + errorText(e) + QStringLiteral("] ");
    }
}

void TZUVA_DM::connectService()
{
    try {
        std::unique_ptr<RemoteService> service;
        if (m_serviceFactory)
            service = m_serviceFactory(m_params);
        if (!service) {
            m_flags &= ~ServiceConnected;
            m_errors += u'[' + kNoLink + QStringLiteral("] ");
            return;
        }
        QString status;
        if (!service->openLink(&status)) {
            if (status.isEmpty())
                status = service->lastStatus();
            service->closeLink();
            m_flags &= ~ServiceConnected;
            m_errors += u'[' + status + QStringLiteral("] ");
            return;
        }
        // Stored only once the link is open, so a non-null m_service elsewhere means that
        // openLink() succeeded.
        m_service = std::move(service);
        m_flags |= ServiceConnected;
    } catch (const std::exception &e) {
        m_service.reset();
        m_flags &= ~ServiceConnected;
        m_errors += u'[' + errorText(e) + QStringLiteral("] ");
    }
}

void TZUVA_DM::createDeltaHandlers()
{
    // Key positions follow the column order of the tables (select *).
    auto make = [](Dataset &ds, const QString &table, const QList<int> &keys, bool flushAfterPost) {
        ds.setDeltaHandler(std::make_unique<TZUVADeltaHandler>(table, keys), flushAfterPost);
    };
    // The numbers are column positions counted from 0: for KRIVULJE the first four columns
    // together make the key. help and shelp write to the same table.
    make(Korisnik, QStringLiteral("KORISNICI"), {0}, true);
    make(prikaz, QStringLiteral("PRAVA"), {0, 1, 2}, true);
    make(Stanice, QStringLiteral("STANICE"), {0}, true);
    make(kriv, QStringLiteral("KRIVULJE"), {0, 1, 2, 3}, true);
    make(seba, QStringLiteral("SEBA"), {0, 1, 2, 3}, true);
    make(help, QStringLiteral("DOKUMENTACIJA"), {0, 1, 2}, true);
    make(shelp, QStringLiteral("DOKUMENTACIJA"), {0, 1, 2}, true);
    make(paramstan, QStringLiteral("PARAMETRI_STANICE"), {0}, true);
    make(senzorstan, QStringLiteral("SENZORI_STANICE"), {0, 1}, true);
    make(emsmsstan, QStringLiteral("DOJAVA_EMAILSMS"), {0, 1, 2}, true);
    // The station data editor applies these when it closes (ApplyDeltas), not after each post.
    make(p1, QStringLiteral("PODACI"), {0, 1, 2}, false);
    make(pkt, QStringLiteral("KONTROLNE_TOCKE"), {0, 1}, false);
}

void TZUVA_DM::removeDeltaHandlers()
{
    for (Dataset *ds : datasets())
        ds->removeDeltaHandler();
}

void TZUVA_DM::Disconnect()
{
    // A call is still working with the link or a dataset; ~ServiceUse() runs this again when the
    // count is back at 0.
    if (m_inUse > 0) {
        m_disconnectPending = true;
        return;
    }
    m_disconnectPending = false;
    // The steps are guarded one by one, so an exception in one does not keep the later ones from
    // running.
    try {
        Korisnik.close();
    } catch (...) {
    }
    try {
        removeDeltaHandlers();
        if (m_service) {
            m_service->closeLink();
            m_service.reset();
        }
    } catch (...) {
        m_service.reset();
    }
    m_flags &= ~ServiceConnected;
    try {
        if (m_flags & LocalConnected) {
            // Closing the connection closes every query opened on it.
            for (Dataset *ds : datasets())
                ds->close();
        }
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isValid())
                db.close();
        }
        if (QSqlDatabase::contains(m_connectionName))
            QSqlDatabase::removeDatabase(m_connectionName);
    } catch (...) {
    }
    m_flags = 0;
    prikaz.detach();
    Stanice.detach();
    ZadnjiPodaci.detach();
    Korisnik.detach();
    // Sent even when nothing was open, so a Connect() that goes ahead is preceded by it.
    emit disconnected();
}

bool TZUVA_DM::loadLocal(Dataset &ds, const QString &sqlText, QString *error)
{
    QSqlDatabase db = database();
    if (!db.isValid() || !db.isOpen() || !(m_flags & LocalConnected)) {
        if (error)
            *error = kNoDatabase;
        // Emptied rather than left, so rows of an earlier query do not pass for the result of this
        // one.
        ds.reload([](MemTable &t) { t.clear(); });
        return false;
    }
    return ds.reload([&](MemTable &t) {
        QSqlQuery q(db);
        // Must be set before exec(); the driver then need not cache rows already read, to which
        // the load does not return.
        q.setForwardOnly(true);
        if (!q.exec(sqlText)) {
            if (error)
                *error = SqlErrorText(q.lastError());
            t.clear();
            return false;
        }
        if (!LoadSqlRows(q, t, error)) {
            t.clear();
            return false;
        }
        return true;
    });
}

bool TZUVA_DM::OpenQuery(Dataset &ds, const QString &sqlText, QString *error)
{
    const ServiceUse use(*this);
    // Detached until the load has succeeded, so a failure leaves the dataset without visible rows
    // and with current row -1.
    ds.detach();
    ds.setCurrentRow(-1);
    bool ok = false;
    QString err;
    try {
        if (isLocalMode()) {
            ok = loadLocal(ds, sqlText, &err);
        } else {
            const Result result = ds.reload([&](MemTable &t) {
                t.clear();
                return RemoteQuery(t, sqlText);
            });
            ok = result.ok();
            if (!ok)
                err = result.text();
        }
    } catch (const std::exception &e) {
        ok = false;
        err = QStringLiteral("GRESKA: ") + errorText(e);
    }
    if (!ok) {
        if (error)
            *error = err;
        return false;
    }
    // Only edits made after the load reach the delta handler.
    ds.table().markUnchanged();
    ds.setSql(sqlText);
    ds.setCurrentRow(ds.table().rowCount() > 0 ? 0 : -1);
    ds.attach();
    return true;
}

Result TZUVA_DM::RemoteQuery(MemTable &table, const QString &sqlText)
{
    const ServiceUse use(*this);
    // Once a Disconnect() is waiting, new requests are turned away so that the count can fall to
    // 0.
    if (!m_service || m_disconnectPending)
        return Result::failure(QStringLiteral("GRESKA: ") + kNoLink);
    BusyScope busy(*this);
    try {
        return m_service->tableQuery(table, sqlText);
    } catch (const std::exception &e) {
        return Result::failure(QStringLiteral("GREŠKA: ") + errorText(e));
    }
}

Result TZUVA_DM::execLocal(const QString &sqlText)
{
    QSqlDatabase db = database();
    if (!db.isValid() || !db.isOpen() || !(m_flags & LocalConnected))
        return Result::failure(QStringLiteral("GRESKA: ") + kNoDatabase);
    QSqlQuery q(db);
    if (!q.exec(sqlText))
        return Result::failure(QStringLiteral("GRESKA: ") + SqlErrorText(q.lastError()));
    return Result::success();
}

Result TZUVA_DM::ExecSQL(const QString &sqlText)
{
    const ServiceUse use(*this);
    try {
        if (isLocalMode())
            return execLocal(sqlText);
        // A missing link is no reply rather than a failure: ApplyDeltas() then keeps the edit in
        // the log, whereas it counts a failure as dealt with.
        if (!m_service || m_disconnectPending)
            return Result::noReply(QStringLiteral("GRESKA: ") + kNoLink);
        BusyScope busy(*this);
        try {
            return m_service->execStatement(sqlText);
        } catch (...) {
            return Result::failure(QStringLiteral(">>SQLexec:0;0;NOK."));
        }
    } catch (const std::exception &e) {
        return Result::failure(QStringLiteral("GRESKA: ") + errorText(e));
    }
}

// Runs console text into upit, which gets no handler from createDeltaHandlers(), so edits of its
// rows are not turned into statements there. Unlike OpenQuery() it does not set the current row.
Result TZUVA_DM::ConsoleQuery(const QString &sqlText)
{
    const ServiceUse use(*this);
    try {
        upit.detach();
        if (isLocalMode()) {
            QString err;
            if (!loadLocal(upit, sqlText, &err))
                return Result::failure(QStringLiteral("GRESKA: ") + err);
            upit.table().markUnchanged();
            upit.setSql(sqlText);
            upit.attach();
            return Result::success();
        }
        const Result result = upit.reload([&](MemTable &t) {
            t.clear();
            return RemoteQuery(t, sqlText);
        });
        if (result.ok()) {
            upit.table().markUnchanged();
            upit.setSql(sqlText);
            upit.attach();
        }
        return result;
    } catch (const std::exception &e) {
        return Result::failure(QStringLiteral("GRESKA: ") + errorText(e));
    }
}

std::optional<QString> TZUVA_DM::ServiceRequest(const QString &text, const QString &headerKeyword)
{
    const ServiceUse use(*this);
    // Needs the service even in local mode, where Connect() opens it only when alwaysService is
    // set. No link, no reply and an exception all give nullopt.
    if (!m_service || m_disconnectPending)
        return std::nullopt;
    BusyScope busy(*this);
    try {
        return m_service->request(text, headerKeyword);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QByteArray> TZUVA_DM::ServiceRequestBytes(const QByteArray &text, const QByteArray &headerKeyword,
                                                       QString *error)
{
    const ServiceUse use(*this);
    if (!m_service || m_disconnectPending) {
        if (error)
            *error = kNoLink;
        return std::nullopt;
    }
    BusyScope busy(*this);
    try {
        return m_service->requestBytes(text, headerKeyword, error);
    } catch (const std::exception &e) {
        if (error)
            *error = errorText(e);
        return std::nullopt;
    }
}

QString TZUVA_DM::RowLimitKeyword() const
{
    // The data:: prefix is needed, since the unqualified name would find this member function
    // itself.
    return data::RowLimitKeyword(m_params.sqlServer);
}

void TZUVA_DM::onPosted(Dataset &ds)
{
    // p1 and pkt are set up without this flag and keep their edits logged until ApplyDeltas() is
    // called.
    if (ds.flushAfterPost())
        FlushDeltas(ds);
}

QList<Result> TZUVA_DM::FlushDeltas(Dataset &ds)
{
    // A post made while edits are being applied, say by a slot of message(), would otherwise start
    // a second run over the same log. Its edit waits for a later call.
    if (m_guard)
        return {};
    return ApplyDeltas(ds);
}

QList<Result> TZUVA_DM::ApplyDeltas(Dataset &ds)
{
    // Held for the whole run, because Disconnect() removes the handlers and would leave the
    // pointer below dangling. If one is asked for midway, remote statements after it get no reply
    // and stay in the log.
    const ServiceUse use(*this);
    TZUVADeltaHandler *handler = ds.deltaHandler();
    if (!handler)
        return {};
    const bool guardBefore = m_guard;
    m_guard = true;
    // Rows may move while statements run, so the position is kept by key and looked up again at
    // the end.
    const QVariantList key = ds.keyOf(ds.currentRow());
    ds.setRememberedKey(key);
    QList<Result> results;
    try {
        handler->clearStatements();
        // A copy, since a reply is awaited inside the loop and edits made meanwhile can add to the
        // table's log.
        const std::vector<MemTable::Delta> deltas = ds.table().deltas();
        qsizetype done = 0; // log entries that reached the database (or give no statement)
        QString lastFailure;
        for (const MemTable::Delta &delta : deltas) {
            const QString statement = handler->statementFor(ds.table(), delta);
            if (statement.isEmpty()) {
                ++done;
                continue;
            }
            const Result result = ExecSQL(statement);
            results.append(result);
            emit statementExecuted(statement, result.text());
            emit message(result.text());
            if (result.isNoReply()) {
                // Not sent: nothing after it is sent either, so the log keeps its order.
                lastFailure = result.text();
                break;
            }
            // Counts a refused statement too, so it is not sent again. With 5 entries and no reply
            // to the third, done is 2 and pending 3.
            ++done;
            if (!result.ok())
                lastFailure = result.text();
        }
        ds.table().markUnchanged(done);
        const qsizetype pending = qsizetype(deltas.size()) - done;
        if (pending > 0) {
            emit message(QStringLiteral("GREŠKA: izmjena nije poslana u bazu (%1); ostaje zapamćena i šalje se "
                                        "sa sljedećim spremanjem.")
                             .arg(lastFailure));
        } else if (!lastFailure.isEmpty() && !results.isEmpty() && results.constLast().ok()) {
            // A later success must not hide that an edit did not reach the database.
            emit message(lastFailure);
        }
    } catch (const std::exception &e) {
        const Result failed = Result::failure(QStringLiteral("GRESKA: ") + errorText(e));
        results.append(failed);
        emit message(failed.text());
    }
    handler->clearStatements();
    const int row = key.isEmpty() ? ds.currentRow() : ds.findRow(key);
    ds.setCurrentRow(row);
    emit ds.flushed(row);
    // Put back to its earlier value, not to false, so an apply nested in another leaves the outer
    // guard standing.
    m_guard = guardBefore;
    return results;
}

} // namespace zuva::data
