#pragma once

#include <QProcess>
#include <QString>

// Starts the real zuva_servis with a given ini file and waits for its ready line.
class ServisRunner final
{
public:
    ~ServisRunner() { stop(); }

    // Returns an empty text on success, else what went wrong (with the program's output).
    QString start(const QString &iniPath);
    // Ends the program with SIGTERM; its exit code (-1 when it had to be killed or was not running).
    int stop();
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 processId() const { return m_process.processId(); }
    QString output();

    // Free loopback ports for the configuration (taken and released at once).
    static int freePort();

private:
    QProcess m_process;
    QByteArray m_out;
};
