// zuva_izvoz against a hostile or broken service: replies that would take gigabytes end in an error
// text and an exit code, never in a crash or an abort.
#include "core/app/commandline.h"
#include "core/app/settingsstore.h"
#include "core/data/clisession.h"
#include "core/files/izvozcli.h"
#include "core/service/framing.h"
#include "core/service/remoteserviceclient.h"

#include "tests/support/fakepeer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sys/resource.h>
#include <unistd.h>

using namespace zuva;
using namespace zuva::files;
using namespace Qt::StringLiterals;

namespace {

// A peer that logs the client in, answers the first request with first and every later one with
// a short text.
FakePeer::Script answeringFirstWith(QByteArray first)
{
    return [first](PeerLink &link, FakePeer &peer) {
        link.handshake();
        QByteArray header, body;
        bool firstDone = false;
        while (link.readRequest(&header, &body, 20000)) {
            peer.note(QString::fromLatin1(body.left(40)));
            if (!firstDone) {
                firstDone = true;
                link.write(first);
            } else {
                link.writeBlock(">>VrijemeServera:2024-03-05 07:08:09");
            }
        }
    };
}

struct Run
{
    int exit = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

} // namespace

class TstIzvozHostile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    Run run(quint16 port, const QString &installation)
    {
        QSettings store(m_dir.filePath(u"postavke.ini"_s), QSettings::IniFormat);
        {
            app::SettingsStore s(store, m_dir.filePath(u"kljuc"_s), app::CommandLine::parse({u"Daljinski"_s}));
            app::TPrijemParam p;
            s.loadSettings(p);
            app::TPrijemParam fields = p;
            fields.localDatabase = false;
            fields.ssl = false;
            fields.serviceHost = u"127.0.0.1"_s;
            fields.servicePort = QString::number(port);
            fields.timeoutMs = 20000;
            s.saveSettings(p, fields);
        }
        const QString installFile = m_dir.filePath(u"zuva_instalacija.ini"_s);
        QFile f(installFile);
        if (f.open(QIODevice::WriteOnly))
            f.write(installation.toUtf8());
        f.close();

        IzvozOptions o;
        QString error;
        parseIzvozArguments({u"Daljinski"_s, u"--stanica"_s, u"1"_s, u"--godina"_s, u"2024"_s, u"--mapa"_s,
                             m_dir.filePath(u"izlaz"_s)},
                            &o, &error);
        IzvozEnvironment env;
        env.session.programFolder = m_dir.path();
        env.session.store = &store;
        env.session.keyFilePath = m_dir.filePath(u"kljuc"_s);
        env.session.installationFile = installFile;
        env.session.serviceFactory = service::remoteServiceFactory();
        Run r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        QElapsedTimer t;
        t.start();
        r.exit = runIzvoz(o, env, out, err);
        r.ms = t.elapsed();
        return r;
    }

private slots:
    void absurdBlockRefusedAtOnce()
    {
        // 1.9 GB announced: refused before anything is allocated or waited for.
        FakePeer peer(answeringFirstWith(QByteArray("\x00\x00\x00\x71", 4) + "_compress:"));
        const Run r = run(peer.port(), QString());
        QCOMPARE(r.exit, int(data::CliNoConnection)); // the link is given up after such a block
        QVERIFY2(r.err.contains(u"najveci_odgovor_mb"_s), qPrintable(r.err));
        QVERIFY(r.ms < 10000);
    }

    void memoryThatCannotBeHadIsAnError()
    {
        // The installation allows replies of 2000 MiB, but this process may take only 400 MiB
        // more: inflating a 1.5 GiB reply fails on an allocation, which must end in a message.
        FakePeer peer(answeringFirstWith(zuva::service::makeBlock(QByteArray("_compress:" + zlibZeros(qint64(1536) << 20)))));
        rlimit old{};
        getrlimit(RLIMIT_AS, &old);
        QFile statm(u"/proc/self/statm"_s);
        QVERIFY(statm.open(QIODevice::ReadOnly));
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        rlimit limited = old;
        limited.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + (qint64(400) << 20));
        QCOMPARE(setrlimit(RLIMIT_AS, &limited), 0);
        const Run r = run(peer.port(), u"[Instalacija]\nnajveci_odgovor_mb=2000\n"_s);
        setrlimit(RLIMIT_AS, &old);
        QCOMPARE(r.exit, int(data::CliNoLogin)); // the service answers, the user query failed
        QVERIFY2(r.err.contains(u"Nema dovoljno memorije"_s), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TstIzvozHostile)
#include "tst_izvoz_hostile.moc"
