#pragma once

// The real service program (zuva_servis) for tests: its ini file written from a few settings,
// started with the ports it picked itself, stopped with SIGTERM.
//
//   zuva::testsupport::ServisSettings s;
//   s.database = fdb;
//   s.users = {{QStringLiteral("zuvakorisnik"), QStringLiteral("bramblewick")}};
//   zuva::testsupport::ServisRunner servis;
//   QCOMPARE(servis.start(dir.path(), s), QString());
//   auto params = zuva::testsupport::serviceParams(servis.tcpPort(), u"zuvakorisnik"_s, u"bramblewick"_s);
//
// Every listener gets "auto": the service binds a free port and names it in its ready line, so that
// tests running at once never race for a port.

#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zuva::testsupport {

struct ServisSettings
{
    QString database;                           // [Baza] baza (absolute, or relative to the folder)
    QList<QPair<QString, QString>> users;       // [Korisnici]: name and password in clear (written hashed)
    QList<QPair<QString, QString>> roles;       // [Uloge]: user and the database role the service uses for it
    bool http = false;                          // an HTTP listener beside TCP
    bool tls = false;                           // TCP and HTTP over TLS too (needs certificate and key)
    QString certificate;                        // [Servis] certifikat / kljuc
    QString key;
    QString makerToken1, makerToken2;           // [Proizvodjac]: the maker's pair (second one in clear)
    QStringList extra;                          // further "key=value" lines of [Servis]
};

// Writes folder/name with the settings; returns its path (empty when it cannot be written).
QString writeServisIni(const QString &folder, const ServisSettings &settings,
                       const QString &name = QStringLiteral("zuva_servis.ini"));

// The built service program.
QString servisProgram();

class ServisRunner final
{
public:
    ~ServisRunner() { stop(); }

    // Starts the program on an ini file and waits for its ready line. Returns an empty text on
    // success, else what went wrong (with the program's output).
    QString start(const QString &iniPath);
    // Writes the ini into folder (see writeServisIni) and starts on it.
    QString start(const QString &folder, const ServisSettings &settings);
    // Ends the program with SIGTERM; its exit code (-1 when it had to be killed or was not running).
    int stop();
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 processId() const { return m_process.processId(); }
    QString output();

    // The ports of the ready line (0: that listener is off).
    quint16 tcpPort() const { return m_tcp; }
    quint16 tcpsPort() const { return m_tcps; }
    quint16 httpPort() const { return m_http; }
    quint16 httpsPort() const { return m_https; }

private:
    QProcess m_process;
    QByteArray m_out;
    quint16 m_tcp = 0, m_tcps = 0, m_http = 0, m_https = 0;
};

} // namespace zuva::testsupport
