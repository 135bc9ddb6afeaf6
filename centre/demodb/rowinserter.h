#pragma once

#include "centre/schema/fbconnection.h"
#include "centre/schema/fbstatement.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace zuva::centre::demo {

// Inserts rows given as column names and values, preparing each distinct statement once.
class RowInserter final
{
public:
    explicit RowInserter(FbConnection &db)
        : m_db(db)
    {
    }
    Q_DISABLE_COPY_MOVE(RowInserter)

    // Values: int/long, double, QString, QDateTime, QByteArray (WIN1250 text) or null.
    bool insert(const QString &table, const QStringList &columns, const QVariantList &values);
    QString errorText() const { return m_error; }
    // Drops the prepared statements (before a commit that ends their transaction).
    void reset() { m_statements.clear(); }

private:
    FbConnection &m_db;
    QHash<QString, std::shared_ptr<FbStatement>> m_statements;
    QString m_error;
};

// Binds one value to a statement parameter by its type.
void bindValue(FbStatement &st, int index, const QVariant &value);

} // namespace zuva::centre::demo
