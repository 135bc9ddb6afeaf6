#pragma once

#include <QHash>
#include <QString>

namespace zuva::centre {

// Settings of the service program, read from the ini file named on its command line.
// Relative paths are taken from the folder of that file.
struct ServisConfig
{
    // [Servis]
    QString bindAddress = QStringLiteral("0.0.0.0");
    // Ports: 0 = off; kAnyPort ("auto" in the file) = a free port the system picks, reported in the
    // program's ready line (so that several services on one machine never race for a port).
    static constexpr int kAnyPort = -1;
    int tcpPort = 9099;   // plain TCP framing; 0 = off
    int tcpsPort = 0;     // TCP framing over TLS; 0 = off
    int httpPort = 0;     // HTTP; 0 = off
    int httpsPort = 0;    // HTTPS; 0 = off
    QString certificateFile; // PEM, needed when tcpsPort or httpsPort is on
    QString keyFile;         // PEM, unencrypted private key
    QString datotekeDir;     // the only folder "_FILE:<" and the listing may see
    int compressThreshold = 4096;       // replies longer than this many bytes go out as "_compress:"
    int idleTimeoutSec = 600;           // a connection with no request for this long is closed
    qint64 maxRequestBytes = 16 << 20;  // larger requests are refused
    int maxConnections = 64;            // more at once are turned away
    int forwardAnswerDelayMs = 1500;    // the simulated station answer comes this much later
    bool accessLog = true;              // one row per access in the access records table
    int loginDeadlineSec = 30;          // from connecting to a login (TCP) or a request head (HTTP)
    qint64 maxReplyBytes = qint64(128) << 20; // largest reply before compression (the client takes as much)
    int failedLoginDelayMs = 1000;      // answer delay of a failed login; doubles per further failure
    int maxFailedLoginDelayMs = 30000;  // ... up to this

    // [Baza]
    QString dbHost;     // empty: the embedded engine opens the file itself
    int dbPort = 3050;
    QString dbPath;
    QString dbUser = QStringLiteral("SYSDBA");
    QString dbPassword;
    QString roleAccountPassword; // of the role accounts (<role>_SERVIS) when a server is used


    // [Korisnici]: user name -> password hash (see passwordhash.h)
    QHash<QString, QString> users;
    // [Uloge]: user name -> Firebird role; such a user's SQL runs through that role only
    QHash<QString, QString> roles;

    // [Proizvodjac]: the maker's credential pair: the first token as it is sent, the second as a hash
    QString makerToken1;
    QString makerToken2Hash;

    QString configFile; // the file this came from

    // Reads and checks the file; on failure returns false with a Croatian error text.
    static bool load(const QString &path, ServisConfig &out, QString &error);

    // The database account that holds a role (one account per role, see zuva_uloge.sql).
    static QString roleAccount(const QString &role) { return role + QStringLiteral("_SERVIS"); }
};

} // namespace zuva::centre
