/*
 * Runs one prepared statement with input parameters through Firebird's descriptor interface.
 * prepare() learns the number of parameters, the setters store each value as bytes with a type of
 * their own choosing, and execute() points the descriptors at those bytes. Firebird converts from
 * the supplied types to those of the columns. Values stay in place between executions, so a
 * parameter that is not set again is sent with its previous value. The connection is held by
 * reference and must outlive the statement.
 */
#include "fbstatement.h"

#include "core/app/windows1250.h"

#include <cstring>

namespace zuva::centre {

namespace {

constexpr unsigned short Dialect = 3;
// Firebird counts dates from 17 November 1858.
constexpr qint64 FirebirdEpochJulianDay = 2400001;

} // namespace

// Owns the bytes and the null flag that the descriptors point to during execution. The flag starts
// at -1, so a parameter that was never set goes in as NULL.
struct FbStatement::Param
{
    short type = SQL_LONG;
    short nullFlag = -1;
    QByteArray data;
};

FbStatement::FbStatement(FbConnection &connection)
    : m_connection(connection)
{
}

FbStatement::~FbStatement()
{
    if (m_stmt) {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &m_stmt, DSQL_drop);
    }
}

bool FbStatement::prepare(const QString &sql)
{
    m_error.clear();
    m_sql = sql;
    if (!m_connection.begin()) {
        m_error = m_connection.errorText();
        return false;
    }
    ISC_STATUS_ARRAY status;
    // A second prepare() reuses the handle from the first and allocates nothing.
    if (!m_stmt && isc_dsql_allocate_statement(status, m_connection.dbHandle(), &m_stmt)) {
        m_error = fbStatusText(status);
        return false;
    }
    const QByteArray bytes = app::toWindows1250(sql);
    if (isc_dsql_prepare(status, m_connection.trHandle(), &m_stmt, 0, bytes.constData(), Dialect, nullptr)) {
        m_error = sql.left(200).simplified() + QStringLiteral(": ") + fbStatusText(status);
        return false;
    }
    // Ask how many input parameters there are, then describe them for real.
    m_sqlda.reset(new char[XSQLDA_LENGTH(1)]());
    auto *da = reinterpret_cast<XSQLDA *>(m_sqlda.get());
    // Room for one descriptor is enough for the first call, because sqld reports the real number
    // even when it is larger than sqln.
    da->version = SQLDA_VERSION1;
    da->sqln = 1;
    if (isc_dsql_describe_bind(status, &m_stmt, Dialect, da)) {
        m_error = fbStatusText(status);
        return false;
    }
    m_count = da->sqld;
    // A statement without parameters still gets one slot, so the descriptor area is never smaller
    // than its declared structure.
    const int n = m_count > 0 ? m_count : 1;
    m_sqlda.reset(new char[XSQLDA_LENGTH(n)]());
    da = reinterpret_cast<XSQLDA *>(m_sqlda.get());
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    if (isc_dsql_describe_bind(status, &m_stmt, Dialect, da)) {
        m_error = fbStatusText(status);
        return false;
    }
    m_params.assign(std::size_t(m_count), Param{});
    return true;
}

// The null pointer for an index out of range makes the setters ignore it silently.
FbStatement::Param *FbStatement::param(int index)
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return &m_params[std::size_t(index)];
}

void FbStatement::setNull(int index)
{
    if (Param *p = param(index))
        p->nullFlag = -1;
}

void FbStatement::setInt(int index, qint64 value)
{
    if (Param *p = param(index)) {
        p->type = SQL_INT64;
        p->nullFlag = 0;
        p->data.resize(sizeof(ISC_INT64));
        const ISC_INT64 v = value;
        std::memcpy(p->data.data(), &v, sizeof v);
    }
}

void FbStatement::setDouble(int index, double value)
{
    if (Param *p = param(index)) {
        p->type = SQL_DOUBLE;
        p->nullFlag = 0;
        p->data.resize(sizeof(double));
        std::memcpy(p->data.data(), &value, sizeof value);
    }
}

void FbStatement::setOptionalDouble(int index, bool valid, double value)
{
    if (valid)
        setDouble(index, value);
    else
        setNull(index);
}

// A null QString becomes NULL, while an empty one is stored as empty text.
void FbStatement::setText(int index, const QString &text)
{
    if (text.isNull())
        setNull(index);
    else
        setBytes(index, app::toWindows1250(text));
}

void FbStatement::setBytes(int index, const QByteArray &win1250Text)
{
    if (Param *p = param(index)) {
        p->type = SQL_VARYING;
        p->nullFlag = 0;
        // SQL_VARYING data starts with a two-byte length, so "abc" takes five bytes. Longer input
        // is cut at 32765 bytes, which also keeps the length within the signed short used for
        // sqllen.
        const auto len = quint16(qMin<qsizetype>(win1250Text.size(), 32765));
        p->data.resize(2 + len);
        std::memcpy(p->data.data(), &len, 2);
        std::memcpy(p->data.data() + 2, win1250Text.constData(), len);
    }
}

void FbStatement::setTimestamp(int index, const QDateTime &wallClock)
{
    if (!wallClock.isValid()) {
        setNull(index);
        return;
    }
    if (Param *p = param(index)) {
        p->type = SQL_TIMESTAMP;
        p->nullFlag = 0;
        ISC_TIMESTAMP ts;
        // Both parts are taken as they read on the clock, without time zone conversion. 1 January
        // 1970 is Julian day 2440588 and gives 40587.
        ts.timestamp_date = ISC_DATE(wallClock.date().toJulianDay() - FirebirdEpochJulianDay);
        // Firebird counts in ten-thousandths of a second, so noon is 43200000 ms and becomes
        // 432000000.
        ts.timestamp_time = ISC_TIME(wallClock.time().msecsSinceStartOfDay()) * 10;
        p->data.resize(sizeof ts);
        std::memcpy(p->data.data(), &ts, sizeof ts);
    }
}

// Runs before each execution, because a setter may have resized the bytes and moved them, which
// would leave old pointers in the descriptors.
void FbStatement::bindDescriptors()
{
    auto *da = reinterpret_cast<XSQLDA *>(m_sqlda.get());
    for (int i = 0; i < m_count; ++i) {
        XSQLVAR &v = da->sqlvar[i];
        Param &p = m_params[std::size_t(i)];
        // The lowest bit tells Firebird that the value may be null and that sqlind is to be read.
        v.sqltype = short(p.type | 1);
        v.sqlind = &p.nullFlag;
        // The described scale belongs to the column and not to the value bound here. With a scale
        // of -2 left in place, an integer 12 would be read as 0.12.
        v.sqlscale = 0;
        if (p.nullFlag) {
            v.sqldata = nullptr;
            v.sqllen = 0;
            continue;
        }
        v.sqldata = p.data.data();
        switch (p.type) {
        case SQL_VARYING:
            v.sqlsubtype = 0;
            // The length leaves out the two-byte prefix.
            v.sqllen = short(p.data.size() - 2);
            break;
        case SQL_INT64:
            v.sqlsubtype = 0;
            v.sqllen = sizeof(ISC_INT64);
            break;
        case SQL_DOUBLE:
            v.sqlsubtype = 0;
            v.sqllen = sizeof(double);
            break;
        case SQL_TIMESTAMP:
            v.sqlsubtype = 0;
            v.sqllen = sizeof(ISC_TIMESTAMP);
            break;
        default:
            break;
        }
    }
}

bool FbStatement::execute()
{
    if (!m_stmt) {
        m_error = QStringLiteral("Naredba nije pripremljena.");
        return false;
    }
    // Opens a new transaction when the previous one has been committed or rolled back since
    // prepare().
    if (!m_connection.begin()) {
        m_error = m_connection.errorText();
        return false;
    }
    bindDescriptors();
    ISC_STATUS_ARRAY status;
    auto *da = m_count > 0 ? reinterpret_cast<XSQLDA *>(m_sqlda.get()) : nullptr;
    if (isc_dsql_execute(status, m_connection.trHandle(), &m_stmt, Dialect, da)) {
        m_error = m_sql.left(200).simplified() + QStringLiteral(": ") + fbStatusText(status);
        return false;
    }
    return true;
}

} // namespace zuva::centre
