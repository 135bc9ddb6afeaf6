/*
 * Runs a private Firebird server process for a test, from an empty folder to a port that accepts
 * connections. start() looks for the programs and engine files, copies the engine root, then for
 * each attempt picks a port, writes firebird.conf and launches the server; the security database
 * is made once, before the first launch. The configuration must be on disk before isql or the
 * server runs, as both find it through the same environment. m_root, m_port and m_process carry
 * the state between the methods. Failures travel as text, an empty text meaning success.
 */
#include "tests/support/firebirdserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

namespace zuva::testsupport {

namespace {

// A loopback port free at this moment; the server binds it a moment later (a lost race shows as
// the server ending at once, and start() tries another).
quint16 freePort()
{
    // Port 0 lets the system choose; the listener closes when probe goes out of scope, which frees
    // the port for the server. A result of 0 means nothing could be bound.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString runTool(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                const QByteArray &input)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return program + QStringLiteral(" not started: ") + p.errorString();
    p.write(input);
    // A tool that reads standard input, such as isql, needs the end of input to know the script is
    // complete.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return program + QStringLiteral(" did not end in 60 s");
    }
    const QString out = QString::fromLocal8Bit(p.readAll());
    // isql can print an SQL error and still exit with 0, so the merged output is searched for
    // SQLSTATE as well.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || out.contains(QStringLiteral("SQLSTATE")))
        return program + QStringLiteral(" failed: ") + out;
    return {};
}

} // namespace

QString FirebirdServer::program()
{
    // Tried first because /usr/sbin is often not in an ordinary user's PATH.
    const QString sbin = QStringLiteral("/usr/sbin/firebird");
    if (QFileInfo(sbin).isExecutable())
        return sbin;
    return QStandardPaths::findExecutable(QStringLiteral("firebird"));
}

QString FirebirdServer::cryptName(WireCrypt crypt)
{
    switch (crypt) {
    case WireCrypt::Disabled:
        return QStringLiteral("Disabled");
    case WireCrypt::Enabled:
        return QStringLiteral("Enabled");
    case WireCrypt::Required:
        break;
    }
    return QStringLiteral("Required");
}

QString FirebirdServer::log() const
{
    QFile f(m_root + QStringLiteral("/firebird.log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    // The end of the log holds the newest entries; a log shorter than 2000 bytes comes whole.
    return QString::fromLocal8Bit(all.right(2000));
}

QString FirebirdServer::start(const QString &folder, const QString &engineRoot, WireCrypt crypt)
{
    stop();
    const QString server = program();
    if (server.isEmpty())
        return QStringLiteral("no Firebird server program (package firebird3.0-server)");
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        return QStringLiteral("isql-fb is not installed (package firebird3.0-utils)");
    // Checked before anything is created, so a wrong engine root leaves no folder behind.
    for (const char *needed : {"firebird.msg", "plugins.conf", "intl", "plugins/libEngine12.so"})
        if (!QFileInfo::exists(engineRoot + QLatin1Char('/') + QLatin1String(needed)))
            return QStringLiteral("engine root ") + engineRoot + QStringLiteral(" has no ") + QLatin1String(needed);

    const QString base = QDir(folder).filePath(QStringLiteral("fbserver"));
    m_root = base + QStringLiteral("/root");
    const QString lock = base + QStringLiteral("/lock");
    const QString security = base + QStringLiteral("/security3.fdb");
    // An existing folder is refused rather than reused, so each start() needs a folder without
    // fbserver in it, also after a stop().
    if (QFileInfo::exists(base))
        return base + QStringLiteral(" already exists");
    if (!QDir().mkpath(m_root) || !QDir().mkpath(lock))
        return QStringLiteral("cannot create ") + base;

    // The engine's files are copied: through symbolic links the character sets are not found.
    QStringList items = {QStringLiteral("firebird.msg"), QStringLiteral("plugins.conf"), QStringLiteral("intl"),
                         QStringLiteral("plugins")};
    if (QFileInfo::exists(engineRoot + QStringLiteral("/UDF")))
        items << QStringLiteral("UDF");
    QStringList cpArgs = {QStringLiteral("-rL")};
    for (const QString &item : items)
        cpArgs << engineRoot + QLatin1Char('/') + item;
    cpArgs << m_root + QLatin1Char('/');
    QString error = runTool(QStringLiteral("cp"), cpArgs, QProcessEnvironment::systemEnvironment(), {});
    if (!error.isEmpty())
        return error;

    // isql and the server share this environment: FIREBIRD leads both to the copied root and its
    // firebird.conf. ISC_USER and ISC_PASSWORD would give the client library default credentials
    // from the developer's shell, so they are dropped.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lock);
    env.insert(QStringLiteral("FIREBIRD_TMP"), lock);
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));

    // Only a server that ends early leads to another round, with a new port and a rewritten
    // firebird.conf; the other failures return at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freePort();
        if (m_port == 0)
            return QStringLiteral("no free loopback port");
        QFile conf(m_root + QStringLiteral("/firebird.conf"));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write ") + conf.fileName();
        // The first arg() fills %1 with the port, the second call the two places left: port 40001
        // and Disabled give "RemoteServicePort = 40001" and "WireCrypt = Disabled".
        conf.write(QStringLiteral("ServerMode = Super\n"
                                  "RemoteServicePort = %1\n"
                                  "RemoteBindAddress = 127.0.0.1\n"
                                  "WireCrypt = %2\n"
                                  "AuthServer = Srp\n"
                                  "UserManager = Srp\n"
                                  "SecurityDatabase = %3\n"
                                  "UdfAccess = None\n")
                       .arg(m_port)
                       .arg(cryptName(crypt), security)
                       .toUtf8());
        // Closing flushes the settings to disk before isql and the server read them.
        conf.close();

        // The security database and its SYSDBA, through the embedded engine of the private root
        // (its SecurityDatabase is the new file, so the user lands there).
        if (!QFileInfo::exists(security)) {
            const QByteArray script = QStringLiteral("create database '%1';\n"
                                                     "create user SYSDBA password '%2' using plugin Srp;\n"
                                                     "commit;\nquit;\n")
                                          .arg(security, password())
                                          .toUtf8();
            error = runTool(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")}, env, script);
            if (!error.isEmpty())
                return QStringLiteral("security database: ") + error;
        }

        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(base);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(server, {});
        if (!m_process.waitForStarted(10000))
            return QStringLiteral("server not started: ") + m_process.errorString();

        // Ready once it accepts a connection; bounded in time.
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(500)) {
                probe.abort();
                return {};
            }
            // The wait also lets QProcess notice the exit: no event loop runs here, so without it
            // state() could stay Running until the deadline.
            m_process.waitForFinished(100); // a pause that ends early when the server fails
        }
        // Still running but unreachable after the deadline is not a lost port race, so there is no
        // further attempt. The server is stopped first, and the log is read after that.
        if (m_process.state() == QProcess::Running) {
            stop();
            return QStringLiteral("server does not accept connections on 127.0.0.1:%1 after 20 s; log: %2")
                .arg(m_port)
                .arg(log());
        }
        // Kept while the next attempt runs; after the third one it becomes the result.
        error = QStringLiteral("server ended at once (exit %1): %2 %3")
                    .arg(m_process.exitCode())
                    .arg(QString::fromLocal8Bit(m_process.readAll()), log());
    }
    return error;
}

void FirebirdServer::stop()
{
    // Makes stop() harmless before the first start and when repeated, which the destructor and
    // start() rely on.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

} // namespace zuva::testsupport
