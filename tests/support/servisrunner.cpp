/*
 * Writes the service's ini file from test settings, runs the real program on it and learns its
 * ports from the line it prints when ready. The folder form of start() writes the file and hands
 * its path to the other form, which launches the process and waits. Standard output gathers in
 * m_out, shared by that wait and output(), so text read while waiting still appears in an error
 * message.
 */
#include "servisrunner.h"

#include "passwordhash.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace zuva::testsupport {

namespace {

// Few rounds: the tests need a hash of the right form, not a slow one.
constexpr int kHashRounds = 1000;

// portLine("http_port", false) gives "http_port=0", which turns the listener off.
QString portLine(const char *key, bool on)
{
    return QLatin1String(key) + (on ? QStringLiteral("=auto\n") : QStringLiteral("=0\n"));
}

} // namespace

QString servisProgram()
{
    return QStringLiteral(ZUVA_SERVIS_EXE);
}

QString writeServisIni(const QString &folder, const ServisSettings &s, const QString &name)
{
    // HTTPS needs both switches: with tls on and http off, tcp_port and tcps_port are auto while
    // http_port and https_port are 0.
    QString text = QStringLiteral("[Servis]\nadresa=127.0.0.1\n") + portLine("tcp_port", true)
                   + portLine("tcps_port", s.tls) + portLine("http_port", s.http) + portLine("https_port", s.tls && s.http);
    if (!s.certificate.isEmpty())
        text += QStringLiteral("certifikat=%1\nkljuc=%2\n").arg(s.certificate, s.key);
    // The extra lines must come before [Baza], since an ini line belongs to the section header
    // above it.
    for (const QString &line : s.extra)
        text += line + u'\n';
    text += QStringLiteral("[Baza]\nhost=\nbaza=%1\nkorisnik=SYSDBA\nlozinka=masterkey\n[Korisnici]\n").arg(s.database);
    for (const auto &[user, password] : s.users)
        text += user + u'=' + centre::hashPassword(password.toUtf8(), kHashRounds) + u'\n';
    if (!s.roles.isEmpty()) {
        text += QStringLiteral("[Uloge]\n");
        for (const auto &[user, role] : s.roles)
            text += user + u'=' + role + u'\n';
    }
    // The first token is written as it is, the second only as a hash, so a test must keep the
    // clear one itself.
    if (!s.makerToken1.isEmpty())
        text += QStringLiteral("[Proizvodjac]\nkljuc1=%1\nkljuc2_sazetak=%2\n")
                    .arg(s.makerToken1, centre::hashPassword(s.makerToken2.toUtf8(), kHashRounds));

    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        return {};
    return path;
}

QString ServisRunner::start(const QString &folder, const ServisSettings &settings)
{
    const QString ini = writeServisIni(folder, settings);
    if (ini.isEmpty())
        return QStringLiteral("the ini file cannot be written in ") + folder;
    return start(ini);
}

QString ServisRunner::start(const QString &iniPath)
{
    // Output of an earlier run would otherwise match as the ready line and give old ports.
    m_out.clear();
    m_process.setProgram(servisProgram());
    m_process.setArguments({QStringLiteral("--config"), iniPath});
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("not started: ") + m_process.errorString();
    // "ZUVA servis spreman: tcp=P tcps=P http=P https=P", once every listener is open.
    static const QRegularExpression ready(
        QStringLiteral("ZUVA servis spreman: tcp=(\\d+) tcps=(\\d+) http=(\\d+) https=(\\d+)\n"));
    QRegularExpressionMatch m;
    // Output can arrive in pieces, so each pass adds to m_out and matches the whole. The newline
    // in the pattern keeps a port cut in the middle, such as 84 of 8443, from being taken. An
    // early exit ends the wait before the 60 s are over.
    const bool seen = QTest::qWaitFor(
        [&] {
            m_out += m_process.readAllStandardOutput();
            m = ready.match(QString::fromUtf8(m_out));
            return m.hasMatch() || m_process.state() != QProcess::Running;
        },
        60000);
    if (!seen || !m.hasMatch())
        return QStringLiteral("no ready line; output: ") + output();
    m_tcp = m.captured(1).toUShort();
    m_tcps = m.captured(2).toUShort();
    m_http = m.captured(3).toUShort();
    m_https = m.captured(4).toUShort();
    return {};
}

QString ServisRunner::output()
{
    // Standard output accumulates over calls, but standard error is drained: a second call shows
    // only what was written there since the first.
    m_out += m_process.readAllStandardOutput();
    return QString::fromUtf8(m_out) + QStringLiteral(" / stderr: ") + QString::fromUtf8(m_process.readAllStandardError());
}

int ServisRunner::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return -1;
    m_process.terminate();
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
        return -1;
    }
    // A crash also gives -1, as exitCode() means something only after a normal exit.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

} // namespace zuva::testsupport
