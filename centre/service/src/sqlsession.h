#pragma once

#include "servisconfig.h"

#include <QString>
#include <QVariantList>

#include <functional>

class QSqlQuery;

namespace zuva::data {
class MemTable;
}

namespace zuva::centre {

// One database attachment of one connection's thread. Opened on first use, so a client that only
// asks for the server time or a file never costs an attachment; closed with the connection.
//
// Without a role it attaches with the configured account ([Baza] korisnik). With a role it attaches
// as that role's own account, checks that the engine really granted the role (an ungranted role
// is silently dropped) and names its user once, so that the database knows whose rows are whose.
class SqlSession final
{
public:
    explicit SqlSession(const ServisConfig &config, QString role = {}, QString user = {});
    ~SqlSession();
    Q_DISABLE_COPY_MOVE(SqlSession)

    bool open(QString *error);
    QString databaseName() const { return m_config.dbPath; }
    QString role() const { return m_role; }
    QString user() const { return m_user; }

    // Runs a query and loads every row into table (its columns replace the previous ones).
    bool select(const QString &sql, data::MemTable &table, QString *error);
    // Runs a query and hands its rows over in batches of at most batchRows (> 0), each one
    // replacing the previous in the table passed to sink; the first call comes also for an empty
    // result, so the columns are always known. Fetching stops when sink returns false (a sink that
    // takes the rows away must return false).
    using BatchSink = std::function<bool(data::MemTable &batch)>;
    bool selectBatches(const QString &sql, int batchRows, const BatchSink &sink, QString *error);
    // Runs a statement in its own transaction, committed only when it succeeds.
    bool exec(const QString &sql, QString *error);
    // The same with bound values (for the service's own rows: nothing from outside reaches the text).
    bool execBound(const QString &sql, const QVariantList &values, QString *error);

private:
    bool enterRole(QString *error);
    bool runQuery(QSqlQuery &q, const QString &sql, QString *error);
    bool execute(const QString &sql, const QVariantList &values, QString *error);

    const ServisConfig &m_config;
    QString m_role;
    QString m_user;
    QString m_name;
    bool m_open = false;
};

} // namespace zuva::centre
