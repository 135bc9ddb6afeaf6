#pragma once

#include "servisconfig.h"

#include <QString>
#include <QVariantList>

namespace zuva::data {
class MemTable;
}

namespace zuva::centre {

// One database attachment of one connection's thread. Opened on first use, so a client that only
// asks for the server time or a file never costs an attachment; closed with the connection.
class SqlSession final
{
public:
    explicit SqlSession(const ServisConfig &config);
    ~SqlSession();
    Q_DISABLE_COPY_MOVE(SqlSession)

    bool open(QString *error);
    QString databaseName() const { return m_config.dbPath; }

    // Runs a query and loads every row into table (its columns replace the previous ones).
    bool select(const QString &sql, data::MemTable &table, QString *error);
    // Runs a statement in its own transaction, committed only when it succeeds.
    bool exec(const QString &sql, QString *error);
    // The same with bound values (for the service's own rows: nothing from outside reaches the text).
    bool execBound(const QString &sql, const QVariantList &values, QString *error);

private:
    const ServisConfig &m_config;
    QString m_name;
    bool m_open = false;
};

} // namespace zuva::centre
