/*
 * Wraps one Firebird attachment and at most one open transaction on it. A zero handle means that
 * there is none, and each failure path restores that state where the handle is no longer usable.
 * Every way of opening a database first drops the current attachment, which rolls back uncommitted
 * work. Statements borrow both handles and start the transaction through begin(), so they all
 * share it.
 */
#include "fbconnection.h"

#include "core/app/windows1250.h"

#include <QFileInfo>

namespace zuva::centre {

namespace {

constexpr unsigned short Dialect = 3;

// Each entry is a tag, one length byte and the value: the user name is written as its tag, 6 and
// six characters. The single length byte limits a value to 255 bytes. A negative forcedWrites
// leaves the tag out, so the setting stored in the database stays as it is.
QByteArray dpb(int forcedWrites)
{
    QByteArray b;
    b.append(char(isc_dpb_version1));
    const auto add = [&b](char tag, const QByteArray &value) {
        b.append(tag);
        b.append(char(value.size()));
        b.append(value);
    };
    add(char(isc_dpb_user_name), QByteArrayLiteral("SYSDBA"));
    add(char(isc_dpb_lc_ctype), QByteArrayLiteral("WIN1250"));
    if (forcedWrites >= 0) {
        b.append(char(isc_dpb_force_write));
        b.append(char(1));
        b.append(char(forcedWrites ? 1 : 0));
    }
    return b;
}

} // namespace

QString fbStatusText(const ISC_STATUS *status)
{
    QString text;
    const ISC_STATUS *p = status;
    char buf[1024];
    // Each call writes one message and moves p on through the vector; zero marks its end, so
    // chained messages are joined into one line.
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::fromLocal8Bit(buf);
    }
    return text;
}

FbConnection::~FbConnection()
{
    detach();
}

void FbConnection::setError(const QString &context, const ISC_STATUS *status)
{
    m_error = context + QStringLiteral(": ") + fbStatusText(status);
}

bool FbConnection::create(const QString &path, int pageSize)
{
    detach();
    m_error.clear();
    if (QFileInfo::exists(path)) {
        m_error = QStringLiteral("Datoteka već postoji: ") + path;
        return false;
    }
    // Created without synchronous writes: with them the engine syncs every page of the new
    // system tables and creation takes seconds instead of a fraction.
    ISC_STATUS_ARRAY status;
    QByteArray params = dpb(0);
    params.append(char(isc_dpb_page_size));
    params.append(char(4));
    // Numbers go in low byte first: 16384 is 0x4000 and becomes 00 40 00 00.
    for (int i = 0; i < 4; ++i)
        params.append(char((pageSize >> (8 * i)) & 0xff));
    params.append(char(isc_dpb_set_db_charset));
    // The length byte has to match the seven characters of the name that follows.
    params.append(char(7));
    params.append(QByteArrayLiteral("WIN1250"));
    params.append(char(isc_dpb_sql_dialect));
    params.append(char(4));
    params.append(char(3));
    params.append(char(0));
    params.append(char(0));
    params.append(char(0));
    const QByteArray name = path.toLocal8Bit();
    if (isc_create_database(status, short(name.size()), name.constData(), &m_db, short(params.size()),
                            params.constData(), 0)) {
        setError(QStringLiteral("Stvaranje baze ") + path, status);
        m_db = 0;
        return false;
    }
    return true;
}

bool FbConnection::attach(const QString &path)
{
    detach();
    m_error.clear();
    return attachWith(path, -1);
}

bool FbConnection::attachWith(const QString &path, int forcedWrites)
{
    ISC_STATUS_ARRAY status;
    const QByteArray name = path.toLocal8Bit();
    const QByteArray params = dpb(forcedWrites);
    if (isc_attach_database(status, short(name.size()), name.constData(), &m_db, short(params.size()),
                            params.constData())) {
        setError(QStringLiteral("Otvaranje baze ") + path, status);
        m_db = 0;
        return false;
    }
    return true;
}

// Firebird keeps this setting in the database itself, so attaching once with the tag changes it
// for later attachments too. Commit before calling, because detach() discards an open transaction.
// The database is left attached.
bool FbConnection::setForcedWrites(const QString &path, bool on)
{
    detach();
    m_error.clear();
    return attachWith(path, on ? 1 : 0);
}

// The transaction has to end first, since Firebird refuses to detach while one is active. Errors
// are ignored and the handles are cleared either way, so repeated calls do no harm.
void FbConnection::detach()
{
    ISC_STATUS_ARRAY status;
    if (m_tr)
        isc_rollback_transaction(status, &m_tr);
    m_tr = 0;
    if (m_db)
        isc_detach_database(status, &m_db);
    m_db = 0;
}

// Joins a transaction that is already open. Nothing counts the calls, so one commit() ends it for
// everybody who called begin().
bool FbConnection::begin()
{
    if (m_tr)
        return true;
    ISC_STATUS_ARRAY status;
    // No undo log: a failed load is thrown away as a whole, and bulk loads stay fast.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait,
                               isc_tpb_no_auto_undo};
    if (isc_start_transaction(status, &m_tr, 1, &m_db, short(sizeof tpb), tpb)) {
        setError(QStringLiteral("Početak transakcije"), status);
        m_tr = 0;
        return false;
    }
    return true;
}

bool FbConnection::commit()
{
    if (!m_tr)
        return true;
    ISC_STATUS_ARRAY status;
    if (isc_commit_transaction(status, &m_tr)) {
        setError(QStringLiteral("Potvrda transakcije"), status);
        // A failed commit leaves the transaction open, so it is rolled back here. The error is
        // recorded first, and rollback() does not overwrite it.
        rollback();
        return false;
    }
    m_tr = 0;
    return true;
}

bool FbConnection::rollback()
{
    if (!m_tr)
        return true;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_tr);
    m_tr = 0;
    return true;
}

// Leaves the transaction open on success and on failure alike; the caller decides how it ends.
bool FbConnection::executeInTransaction(const QString &sql)
{
    if (!begin())
        return false;
    ISC_STATUS_ARRAY status;
    const QByteArray bytes = app::toWindows1250(sql);
    if (isc_dsql_execute_immediate(status, &m_db, &m_tr, 0, bytes.constData(), Dialect, nullptr)) {
        setError(sql.left(200).simplified(), status);
        return false;
    }
    return true;
}

bool FbConnection::executeImmediate(const QString &sql)
{
    // Must be read before the call below, which opens a transaction when there is none. A failure
    // inside the caller's transaction is reported without rolling back the caller's work.
    const bool own = !m_tr;
    if (!executeInTransaction(sql)) {
        if (own)
            rollback();
        return false;
    }
    return own ? commit() : true;
}

} // namespace zuva::centre
