/*
 * Runs the service program as a child process: start polls its standard output until the ready
 * line shows, stop ends it and gives the exit code, and start and output collect into the same
 * m_out, so text read while waiting is still there for later messages.
 */
#include "servisrunner.h"

#include <QDeadlineTimer>
#include <QTcpServer>

QString ServisRunner::start(const QString &iniPath)
{
    m_process.setProgram(QStringLiteral(ZUVA_SERVIS_EXE));
    m_process.setArguments({QStringLiteral("--config"), iniPath});
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("not started: ") + m_process.errorString();
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        m_process.waitForReadyRead(200);
        m_out += m_process.readAllStandardOutput();
        // The whole collected text is searched, because the line can arrive split over two reads.
        if (m_out.contains("ZUVA servis spreman:"))
            return {};
        if (m_process.state() != QProcess::Running)
            break;
    }
    return QStringLiteral("no ready line; output: ") + output();
}

QString ServisRunner::output()
{
    m_out += m_process.readAllStandardOutput();
    return QString::fromUtf8(m_out) + QStringLiteral(" / stderr: ") + QString::fromUtf8(m_process.readAllStandardError());
}

int ServisRunner::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return -1;
    m_process.terminate();
    // terminate only asks; after 15 s the process is killed and -1 returned, as for a crash.
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
        return -1;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int ServisRunner::freePort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}
