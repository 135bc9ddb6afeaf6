/*
 * Runs SQL over one named Qt connection to Firebird and turns failures into text for the caller.
 * The calls that take SQL go through open(), which opens the connection on first use and, with a
 * role, has enterRole() check it before m_open is set. Queries pass through runQuery() and are
 * loaded into a MemTable; other statements pass through execute(), which wraps each in a
 * transaction. The destructor closes the connection and removes its registration.
 */
#include "sqlsession.h"

#include "core/data/errorposition.h"
#include "core/data/sqlload.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zuva::centre {

namespace {
QString errorText(const QSqlError &e)
{
    const QString t = data::SqlErrorText(e);
    return t.isEmpty() ? QStringLiteral("nepoznata greška baze podataka") : t;
}

// An error of sql itself, placed where the client sees it in his Windows-1250 text.
QString errorText(const QSqlError &e, const QString &sql)
{
    return data::ErrorPositionsInCharacters(errorText(e), sql);
}

// The driver hands a statement to the engine as a C string: the engine would see only the part
// before a NUL and run another statement than the one sent (and report its errors against that).
bool wholeText(const QString &sql, QString *error)
{
    if (!sql.contains(QChar(0)))
        return true;
    *error = QStringLiteral("SQL naredba sadrži znak NUL (kod 0); nije izvršena.");
    return false;
}
} // namespace

// Nothing is opened here. The configuration is kept by reference, so it must outlive the session.
SqlSession::SqlSession(const ServisConfig &config, QString role, QString user)
    : m_config(config)
    , m_role(std::move(role))
    , m_user(std::move(user))
{
    static QAtomicInt next;
    // Qt finds connections by name across the process, so each session takes its own number,
    // starting with zuva_servis_0. Only uniqueness counts, which a relaxed atomic increment
    // already gives.
    m_name = QStringLiteral("zuva_servis_%1").arg(next.fetchAndAddRelaxed(1));
}

SqlSession::~SqlSession()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // The handle has its own block because it must be gone before removeDatabase() runs; false
        // keeps the lookup from opening the connection.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool SqlSession::open(QString *error)
{
    if (m_open)
        return true;
    // A failed attempt leaves the name registered, so a retry reuses these settings instead of
    // adding the connection twice.
    if (!QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        db.setHostName(m_config.dbHost); // empty: the embedded engine
        if (!m_config.dbHost.isEmpty())
            db.setPort(m_config.dbPort);
        db.setDatabaseName(m_config.dbPath);
        if (m_role.isEmpty()) {
            db.setUserName(m_config.dbUser);
            db.setPassword(m_config.dbPassword);
        } else {
            db.setUserName(ServisConfig::roleAccount(m_role));
            db.setPassword(m_config.roleAccountPassword);
            db.setConnectOptions(QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + m_role);
        }
    }
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isValid()) {
        *error = QStringLiteral("Upravljački program za Firebird (QIBASE) nije dostupan.");
        return false;
    }
    if (!db.open()) {
        *error = QStringLiteral("Baza podataka se ne može otvoriti: ") + errorText(db.lastError());
        return false;
    }
    // Closing on failure leaves m_open false, so the next call attaches and checks the role again.
    if (!m_role.isEmpty() && !enterRole(error)) {
        db.close();
        return false;
    }
    m_open = true;
    return true;
}

bool SqlSession::enterRole(QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    {
        // The block ends this query before execute() starts a transaction on the same connection.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT CURRENT_ROLE FROM RDB$DATABASE")) || !q.next()
            || q.value(0).toString().trimmed() != m_role) {
            *error = QStringLiteral("Baza nije dodijelila ulogu %1 računu %2; korisnik servisa %3 ne može raditi.")
                         .arg(m_role, ServisConfig::roleAccount(m_role), m_user);
            return false;
        }
    }
    // Until the user is named, the role may change no one's rows.
    QString named;
    // execute() is called directly: execBound() would enter open() again, as m_open is still false
    // here.
    if (!execute(QStringLiteral("EXECUTE PROCEDURE ZUVA_PRIJAVA_SESIJE(?)"), {m_user}, &named)) {
        *error = QStringLiteral("Korisnik %1 nije prijavljen bazi: %2").arg(m_user, named);
        return false;
    }
    return true;
}

bool SqlSession::runQuery(QSqlQuery &q, const QString &sql, QString *error)
{
    if (!wholeText(sql, error))
        return false;
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        *error = errorText(q.lastError(), sql);
        return false;
    }
    if (!q.isSelect()) {
        *error = QStringLiteral("Naredba ne vraća zapise.");
        return false;
    }
    return true;
}

bool SqlSession::select(const QString &sql, data::MemTable &table, QString *error)
{
    if (!open(error))
        return false;
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    return runQuery(q, sql, error) && data::LoadSqlRows(q, table, error);
}

// With batchRows 100, a result of 250 rows arrives as 100, 100 and 50; one of 200 rows arrives as
// 100, 100 and an empty batch, because only a short batch shows the end.
bool SqlSession::selectBatches(const QString &sql, int batchRows, const BatchSink &sink, QString *error)
{
    if (!open(error))
        return false;
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!runQuery(q, sql, error))
        return false;
    data::MemTable batch;
    do {
        if (!data::LoadSqlRows(q, batch, error, batchRows))
            return false;
        // Stopping early counts as success. The loop condition reads the batch after the sink
        // returns, so a sink that goes on must leave the row count alone.
        if (!sink(batch))
            return true;
    } while (batch.rowCount() == batchRows);
    return true;
}

bool SqlSession::exec(const QString &sql, QString *error)
{
    return execBound(sql, {}, error);
}

bool SqlSession::execBound(const QString &sql, const QVariantList &values, QString *error)
{
    return open(error) && execute(sql, values, error);
}

bool SqlSession::execute(const QString &sql, const QVariantList &values, QString *error)
{
    if (!wholeText(sql, error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction()) {
        *error = errorText(db.lastError());
        return false;
    }
    bool ok = false;
    {
        // The query is destroyed before commit or rollback, so it holds no active statement when
        // the transaction ends.
        QSqlQuery q(db);
        if (values.isEmpty()) {
            ok = q.exec(sql);
        } else if (q.prepare(sql)) {
            for (const QVariant &v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok)
            *error = errorText(q.lastError(), sql);
    }
    // A failed commit counts as a failed statement and falls through to the rollback, which keeps
    // the error text already set.
    if (ok && !db.commit()) {
        *error = errorText(db.lastError());
        ok = false;
    }
    if (!ok)
        db.rollback();
    return ok;
}

} // namespace zuva::centre
