#include "sqlsession.h"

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
} // namespace

SqlSession::SqlSession(const ServisConfig &config)
    : m_config(config)
{
    static QAtomicInt next;
    m_name = QStringLiteral("zuva_servis_%1").arg(next.fetchAndAddRelaxed(1));
}

SqlSession::~SqlSession()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool SqlSession::open(QString *error)
{
    if (m_open)
        return true;
    if (!QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        db.setHostName(m_config.dbHost); // empty: the embedded engine
        if (!m_config.dbHost.isEmpty())
            db.setPort(m_config.dbPort);
        db.setDatabaseName(m_config.dbPath);
        db.setUserName(m_config.dbUser);
        db.setPassword(m_config.dbPassword);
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
    m_open = true;
    return true;
}

bool SqlSession::select(const QString &sql, data::MemTable &table, QString *error)
{
    if (!open(error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        *error = errorText(q.lastError());
        return false;
    }
    if (!q.isSelect()) {
        *error = QStringLiteral("Naredba ne vraća zapise.");
        return false;
    }
    return data::LoadSqlRows(q, table, error);
}

bool SqlSession::exec(const QString &sql, QString *error)
{
    return execBound(sql, {}, error);
}

bool SqlSession::execBound(const QString &sql, const QVariantList &values, QString *error)
{
    if (!open(error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction()) {
        *error = errorText(db.lastError());
        return false;
    }
    bool ok = false;
    {
        QSqlQuery q(db);
        if (values.isEmpty()) {
            ok = q.exec(sql);
        } else if (q.prepare(sql)) {
            for (const QVariant &v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok)
            *error = errorText(q.lastError());
    }
    if (ok && !db.commit()) {
        *error = errorText(db.lastError());
        ok = false;
    }
    if (!ok)
        db.rollback();
    return ok;
}

} // namespace zuva::centre
