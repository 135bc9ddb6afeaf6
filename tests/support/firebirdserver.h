#pragma once

// A Firebird server of its own (Debian's /usr/sbin/firebird, package firebird3.0-server) on
// loopback, for measuring the database's own wire protocol against the service. Everything it
// uses lives in one private folder: an engine root copied from the build's (plugins, messages,
// character sets) with its own firebird.conf (Super mode, 127.0.0.1, a free port), its own
// security database with SYSDBA (made with isql-fb on the embedded engine, Srp), lock files and log.
// No system service and no port 3050 are touched.
//
//   zuva::testsupport::FirebirdServer server;
//   QString error = server.start(dir.path(), zuva::testsupport::firebirdRoot(), FirebirdServer::WireCrypt::Disabled);
//   db.setHostName(QStringLiteral("127.0.0.1")); db.setPort(server.port());
//   db.setUserName(QStringLiteral("SYSDBA")); db.setPassword(server.password());
//
// A database the server serves must not be open by an embedded engine at the same time (Super
// mode holds the file exclusively): give it a copy.

#include <QProcess>
#include <QString>

namespace zuva::testsupport {

class FirebirdServer final
{
public:
    enum class WireCrypt { Disabled, Enabled, Required };

    ~FirebirdServer() { stop(); }

    // The server program, empty when the package is not installed.
    static QString program();

    // Prepares folder/fbserver and starts the server there; waits (bounded) until it accepts
    // connections. Returns an empty text on success, else what went wrong (with the server's log).
    QString start(const QString &folder, const QString &engineRoot, WireCrypt crypt);
    // SIGTERM, then SIGKILL if it does not end in time.
    void stop();

    bool running() const { return m_process.state() == QProcess::Running; }
    quint16 port() const { return m_port; }
    QString password() const { return QStringLiteral("wire-bench"); }
    // The setting as firebird.conf spells it.
    static QString cryptName(WireCrypt crypt);

private:
    QString log() const;

    QProcess m_process;
    QString m_root;
    quint16 m_port = 0;
};

} // namespace zuva::testsupport
