/*
 * Makes a small set of test certificates by running openssl once or twice for each. The authority
 * comes first, because signedCertificate() signs with the ca.crt and ca.key it leaves in the
 * folder; the self-signed one needs neither. Every step returns an empty text or an error, and the
 * first error ends the sequence.
 */
#include "testcerts.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace zuva::testsupport {

namespace {

// The working directory is dir, so the arguments can use bare file names.
QString run(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    // There is no separate wait for the start: when openssl cannot be launched, waitForFinished()
    // returns false and the failure is reported here too.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("openssl %1: %2").arg(args.join(u' '), QString::fromLocal8Bit(p.readAllStandardError()));
    return {};
}

// The name gives all the file names: "good" leads to good.ext, good.key, good.csr and good.crt.
QString signedCertificate(const QString &dir, const QString &name, const QString &altNames)
{
    QFile ext(QDir(dir).filePath(name + QStringLiteral(".ext")));
    if (!ext.open(QIODevice::WriteOnly))
        return ext.errorString();
    ext.write("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n"
              "subjectAltName=" + altNames.toLatin1() + "\n");
    ext.close();
    // Makes the key and the signing request. Without -nodes openssl would ask for a passphrase,
    // which no one could type here.
    QString e = run(dir, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                          name + QStringLiteral(".key"), QStringLiteral("-out"), name + QStringLiteral(".csr"),
                          QStringLiteral("-subj"), QStringLiteral("/CN=ZUVA test ") + name});
    if (!e.isEmpty())
        return e;
    // The extensions come from the .ext file because x509 -req does not take them from the request
    // by default. -CAcreateserial makes the authority's serial number file when there is none yet.
    return run(dir, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), name + QStringLiteral(".csr"),
                     QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                     QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                     QStringLiteral("-extfile"), name + QStringLiteral(".ext"), QStringLiteral("-out"), name + QStringLiteral(".crt")});
}

} // namespace

QString makeTestCertificates(const QString &dir)
{
    const QString ecKey = QStringLiteral("ec_paramgen_curve:prime256v1");
    QString e = run(dir, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"), ecKey, QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                          QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.crt"), QStringLiteral("-days"),
                          QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=ZUVA test CA"),
                          QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                          QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    if (!e.isEmpty())
        return e;
    e = signedCertificate(dir, QStringLiteral("good"), QStringLiteral("IP:127.0.0.1,DNS:localhost"));
    if (!e.isEmpty())
        return e;
    // Its chain is as valid as that of "good", so a client that trusts the authority can reject it
    // only for the host name.
    e = signedCertificate(dir, QStringLiteral("wrong"), QStringLiteral("DNS:wrong.example"));
    if (!e.isEmpty())
        return e;
    // The reverse case: the address matches, but no authority vouches for it.
    return run(dir, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                     QStringLiteral("-pkeyopt"), ecKey, QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                     QStringLiteral("self.key"), QStringLiteral("-out"), QStringLiteral("self.crt"), QStringLiteral("-days"),
                     QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                     QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
}

} // namespace zuva::testsupport
