#pragma once

#include <QString>

#include <ibase.h>

namespace zuva::centre {

// A database attachment through the Firebird client library's embedded engine (empty host:
// the file is opened in this process, no server). Used where Qt's driver is too slow or cannot
// help: creating a database file and loading large amounts of rows. Text travels as WIN1250.
class FbConnection final
{
public:
    FbConnection() = default;
    ~FbConnection();
    Q_DISABLE_COPY_MOVE(FbConnection)

    // Creates a new database file (fails when the file exists) and leaves it attached.
    // Forced writes are off while the file is being filled; see setForcedWrites().
    bool create(const QString &path, int pageSize = 16384);
    bool attach(const QString &path);
    void detach();
    bool isAttached() const { return m_db != 0; }

    // Runs one statement in its own transaction (DDL needs a commit before the next uses it);
    // inside an open transaction it runs there and commits nothing.
    bool executeImmediate(const QString &sql);
    // Runs one statement inside the open transaction.
    bool executeInTransaction(const QString &sql);

    bool begin();
    bool commit();
    bool rollback();
    bool inTransaction() const { return m_tr != 0; }

    // Turns synchronous writes of the attached database on or off (needs a fresh attachment).
    bool setForcedWrites(const QString &path, bool on);

    // The last failure as text (empty after success).
    QString errorText() const { return m_error; }

    // Handles for FbStatement.
    isc_db_handle *dbHandle() { return &m_db; }
    isc_tr_handle *trHandle() { return &m_tr; }
    void setError(const QString &context, const ISC_STATUS *status);
    void clearError() { m_error.clear(); }

private:
    bool attachWith(const QString &path, int forcedWrites);

    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
    QString m_error;
};

// Firebird's message for a status vector.
QString fbStatusText(const ISC_STATUS *status);

} // namespace zuva::centre
