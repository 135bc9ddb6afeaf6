#pragma once

#include "fbconnection.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace zuva::centre {

// A prepared statement with input parameters, executed many times inside the connection's
// transaction: the fast way to load many rows through the embedded engine. Parameters are
// numbered from 0 and bound as the type of the setter used; the engine converts to the column
// type (texts also into text blobs). Text goes over as WIN1250.
class FbStatement final
{
public:
    explicit FbStatement(FbConnection &connection);
    ~FbStatement();
    Q_DISABLE_COPY_MOVE(FbStatement)

    bool prepare(const QString &sql);
    int parameterCount() const { return m_count; }

    void setNull(int index);
    void setInt(int index, qint64 value);
    void setDouble(int index, double value);
    void setText(int index, const QString &text);
    void setBytes(int index, const QByteArray &win1250Text);
    void setTimestamp(int index, const QDateTime &wallClock);
    // Null when the value is not valid (null QVariant / invalid date-time).
    void setOptionalDouble(int index, bool valid, double value);

    bool execute();
    QString errorText() const { return m_error; }

private:
    struct Param;
    Param *param(int index);
    void bindDescriptors();

    FbConnection &m_connection;
    isc_stmt_handle m_stmt = 0;
    std::unique_ptr<char[]> m_sqlda;
    std::vector<Param> m_params;
    int m_count = 0;
    QString m_sql;
    QString m_error;
};

} // namespace zuva::centre
