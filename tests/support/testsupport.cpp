/*
 * Shared helpers for tests: quick schema databases, embedded connections, connection parameters,
 * environment checks, a port that refuses connections and a process's peak memory.
 * createSchemaDatabase() copies a template that templatePath() builds once per process, and
 * scalar() opens such a file through openEmbedded() for a single query.
 */
#include "testsupport.h"

#include <QSqlRecord>

#include "centre/schema/schemarunner.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zuva::testsupport {

namespace {

// Creating a Firebird database costs most of a second (the engine fills its system tables);
// copying a closed one costs milliseconds. The first database of a process is created for real
// and kept as a template for the rest.
QString templatePath(QString *error)
{
    // The mutex covers the building as well, so threads that ask at the same time wait for one
    // template instead of each making their own.
    static QMutex mutex;
    static QTemporaryDir dir; // removed with its template when the process ends
    static QString path;
    QMutexLocker lock(&mutex);
    if (!path.isEmpty())
        return path;
    if (!dir.isValid()) {
        *error = QStringLiteral("Privremena mapa nije dostupna.");
        return {};
    }
    const QString candidate = dir.filePath(QStringLiteral("predlozak.fdb"));
    // A failed attempt may leave a partial file. As path stays empty then, the next call comes
    // here again and starts afresh.
    QFile::remove(candidate);
    *error = zuva::centre::createSchemaDatabase(candidate, true);
    if (error->isEmpty())
        path = candidate;
    return path;
}

} // namespace

QString createSchemaDatabase(const QString &fdbPath)
{
    if (QFileInfo::exists(fdbPath))
        return QStringLiteral("Datoteka već postoji: ") + fdbPath;
    QString error;
    const QString source = templatePath(&error);
    if (source.isEmpty())
        return error;
    QFile::remove(fdbPath);
    if (!QFile::copy(source, fdbPath))
        return QStringLiteral("Kopiranje baze nije uspjelo: ") + fdbPath;
    // QFile::copy carries over the template's permissions; these make the copy writable for owner
    // and group whatever the template had.
    QFile::setPermissions(fdbPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return {};
}

QSqlDatabase openEmbedded(const QString &fdbPath, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    db.setHostName(QString());
    db.setDatabaseName(fdbPath);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(QString());
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1250"));
    // The result is not returned separately: a caller learns of a failure from isOpen() or
    // lastError() of the connection.
    db.open();
    return db;
}

QString firebirdRoot()
{
    return qEnvironmentVariable("FIREBIRD");
}

QVariant scalar(const QString &fdbPath, const QString &sql)
{
    const QString name = QStringLiteral("testsupport-scalar");
    // Stays an invalid QVariant when the query fails or gives no row; a NULL field gives a valid
    // QVariant that is null.
    QVariant v;
    {
        // The inner block destroys the query and the connection handle before removeDatabase(),
        // which otherwise warns that the connection is still in use. Under runCheckedTests() such
        // a warning fails the test, as does the one below for a failed query.
        QSqlDatabase db = openEmbedded(fdbPath, name);
        QSqlQuery q(db);
        if (!q.exec(sql))
            qWarning("%s -> %s", qPrintable(sql), qPrintable(q.lastError().text()));
        else if (q.next())
            v = q.value(0);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return v;
}

app::TPrijemParam localParams(const QString &fdbPath)
{
    app::TPrijemParam p;
    p.localDatabase = true;
    p.sqlServer = false;
    p.databaseHost.clear(); // embedded engine
    p.databaseName = fdbPath;
    p.databaseUser = QStringLiteral("SYSDBA");
    p.databasePassword = QStringLiteral("masterkey");
    p.alwaysService = false;
    return p;
}

app::TPrijemParam serviceParams(quint16 port, const QString &user, const QString &password)
{
    // Plain TCP on loopback; a test of TLS or HTTP changes ssl, http and the port afterwards.
    app::TPrijemParam p;
    p.localDatabase = false;
    p.sqlServer = false;
    p.ssl = false;
    p.http = false;
    p.serviceHost = QStringLiteral("127.0.0.1");
    p.servicePort = QString::number(port);
    p.userName = user;
    p.userPassword = password;
    p.timeoutMs = 20000;
    return p;
}

QStringList columnNames(const QSqlRecord &record)
{
    QStringList out;
    for (int i = 0; i < record.count(); ++i)
        out << record.fieldName(i).toUpper();
    return out;
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromLatin1(n);
    return out;
}

bool underCi()
{
    // An unset variable reads as empty and gives false; "TRUE" counts, "1" does not.
    return qEnvironmentVariable("CI").compare(u"true", Qt::CaseInsensitive) == 0;
}

QString missingTool(const char *name)
{
    const QString tool = QString::fromLatin1(name);
    if (!QStandardPaths::findExecutable(tool).isEmpty())
        return {};
    return tool + QStringLiteral(" is not installed");
}

RefusingPort::RefusingPort()
{
    // The socket is bound but never listens: the system refuses connections to the port, and while
    // the descriptor is open no other program is handed it.
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // sin_port is still 0 here, so bind() picks a free port and getsockname() reads back which
    // one, in network byte order.
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        qFatal("RefusingPort: no loopback port could be bound");
    m_port = ntohs(a.sin_port);
}

RefusingPort::~RefusingPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Peak resident memory from Linux's /proc, or -1 when the process is gone or the line is missing.
double processPeakMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel gives the value in kB: "VmHWM: 20480 kB" is cut to "20480 kB", its first word
        // is taken, and 20480 / 1024 gives 20 MB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace zuva::testsupport
