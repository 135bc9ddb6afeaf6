#include "datoteke.h"
#include "passwordhash.h"
#include "servisconfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::centre;

class TestServisParts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_folder;

    void write(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QString writeIni(const QString &text)
    {
        static int n = 0;
        const QString path = m_tmp.filePath(QStringLiteral("c%1.ini").arg(++n));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_folder = m_tmp.filePath(QStringLiteral("Datoteke"));
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/sub")));
        write(m_folder + QStringLiteral("/a.txt"), "abc");
        write(m_folder + QStringLiteral("/sub/b.txt"), "b");
        write(m_tmp.filePath(QStringLiteral("secret.txt")), "secret");
        write(m_tmp.filePath(QStringLiteral("Datoteke2.txt")), "neighbour");
        QVERIFY(QFile::link(m_tmp.filePath(QStringLiteral("secret.txt")), m_folder + QStringLiteral("/out.txt")));
        QVERIFY(QFile::link(m_folder + QStringLiteral("/a.txt"), m_folder + QStringLiteral("/in.txt")));
        QVERIFY(QFile::link(m_tmp.path(), m_folder + QStringLiteral("/updir")));
    }

    void servedFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // file name inside the folder; empty: refused
        QTest::newRow("client form") << QStringLiteral("Datoteke\\a.txt") << QStringLiteral("a.txt");
        QTest::newRow("slash form") << QStringLiteral("Datoteke/a.txt") << QStringLiteral("a.txt");
        QTest::newRow("bare name") << QStringLiteral("  a.txt ") << QStringLiteral("a.txt");
        QTest::newRow("subfolder") << QStringLiteral("Datoteke\\sub\\b.txt") << QStringLiteral("sub/b.txt");
        QTest::newRow("link inside") << QStringLiteral("in.txt") << QStringLiteral("a.txt");
        QTest::newRow("dot dot") << QStringLiteral("../secret.txt") << QString();
        QTest::newRow("dot dot backslash") << QStringLiteral("Datoteke\\..\\secret.txt") << QString();
        QTest::newRow("dot dot inside") << QStringLiteral("sub/../a.txt") << QString();
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << QString();
        QTest::newRow("drive") << QStringLiteral("C:\\boot.ini") << QString();
        QTest::newRow("symlink out") << QStringLiteral("out.txt") << QString();
        QTest::newRow("symlinked folder out") << QStringLiteral("updir/secret.txt") << QString();
        QTest::newRow("folder itself") << QStringLiteral("Datoteke") << QString();
        QTest::newRow("a folder") << QStringLiteral("sub") << QString();
        QTest::newRow("missing") << QStringLiteral("nema.txt") << QString();
        QTest::newRow("empty") << QStringLiteral("  ") << QString();
        QTest::newRow("control char") << QStringLiteral("a.txt\n") << QStringLiteral("a.txt"); // trimmed
        QTest::newRow("control inside") << QStringLiteral("a\x01.txt") << QString();
    }

    void servedFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QString path;
        QString error;
        const bool ok = resolveServedFile(m_folder, name, &path, &error);
        if (expected.isEmpty()) {
            QVERIFY2(!ok, qPrintable(path));
            QVERIFY(!error.isEmpty());
        } else {
            QVERIFY2(ok, qPrintable(error));
            QCOMPARE(path, QFileInfo(m_folder + QLatin1Char('/') + expected).canonicalFilePath());
        }
    }

    void listing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shows"); // a name the answer must show
        QTest::newRow("client ls") << QStringLiteral("ls ./Datoteke/*.*") << true << QStringLiteral("a.txt");
        QTest::newRow("client dir") << QStringLiteral("cmd /C dir .\\Datoteke\\*.*") << true << QStringLiteral("a.txt");
        QTest::newRow("plain ls") << QStringLiteral("ls") << true << QStringLiteral("sub");
        QTest::newRow("ls -l") << QStringLiteral("ls -l Datoteke") << true << QStringLiteral("a.txt");
        QTest::newRow("pattern") << QStringLiteral("dir Datoteke\\*.txt") << true << QStringLiteral("in.txt");
        QTest::newRow("other program") << QStringLiteral("rm -rf /") << false << QString();
        QTest::newRow("other folder") << QStringLiteral("ls /etc") << false << QString();
        QTest::newRow("parent") << QStringLiteral("ls ../") << false << QString();
        QTest::newRow("parent of folder") << QStringLiteral("ls ./Datoteke/../*") << false << QString();
        QTest::newRow("chained") << QStringLiteral("ls ./Datoteke/*.*; cat /etc/passwd") << false << QString();
        QTest::newRow("pipe") << QStringLiteral("ls | sh") << false << QString();
        QTest::newRow("substitution") << QStringLiteral("ls $(id)") << false << QString();
        QTest::newRow("two paths") << QStringLiteral("ls Datoteke Datoteke") << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("cmd other") << QStringLiteral("cmd /C del .\\Datoteke\\*.*") << false << QString();
    }

    void listing()
    {
        QFETCH(QString, command);
        QFETCH(bool, accepted);
        QFETCH(QString, shows);
        QString out;
        QCOMPARE(listFolderCommand(m_folder, command, &out), accepted);
        if (accepted) {
            QVERIFY2(out.contains(shows), qPrintable(out));
            QVERIFY(!out.contains(QStringLiteral("secret")));
        } else {
            QVERIFY(out.startsWith(QStringLiteral("GRESKA: ")));
        }
    }

    void passwordHash()
    {
        const QString h = hashPassword("bramblewick", 1000);
        QVERIFY(isPasswordHash(h));
        QVERIFY(!h.contains(QStringLiteral("bramblewick")));
        QVERIFY(verifyPassword("bramblewick", h));
        QVERIFY(!verifyPassword("bramblewicK", h));
        QVERIFY(!verifyPassword("", h));
        QVERIFY(hashPassword("x", 1000) != hashPassword("x", 1000)); // salted
        QVERIFY(!verifyPassword("bramblewick", QStringLiteral("bramblewick")));
        QVERIFY(!isPasswordHash(QStringLiteral("pbkdf2-sha256$0$AAAA$AAAA")));
        QVERIFY(!isPasswordHash(QStringLiteral("pbkdf2-sha256$10$%%%$AAAA")));
    }

    void configLoads()
    {
        const QString hash = hashPassword("tajna", 1000);
        const QString ini = writeIni(QStringLiteral("[Servis]\ntcp_port=19099\nhttp_port=19098\nkompresija_od=100\n"
                                                    "datoteke=dat\n[Baza]\nbaza=x.fdb\nlozinka=pw\n"
                                                    "[Korisnici]\npero=%1\n[Proizvodjac]\nkljuc1=%2\nkljuc2_sazetak=%1\n")
                                         .arg(hash, QString(40, QLatin1Char('a'))));
        ServisConfig c;
        QString error;
        QVERIFY2(ServisConfig::load(ini, c, error), qPrintable(error));
        QCOMPARE(c.tcpPort, 19099);
        QCOMPARE(c.httpPort, 19098);
        QCOMPARE(c.compressThreshold, 100);
        QCOMPARE(c.datotekeDir, m_tmp.filePath(QStringLiteral("dat")));
        QCOMPARE(c.dbPath, m_tmp.filePath(QStringLiteral("x.fdb")));
        QCOMPARE(c.users.value(QStringLiteral("pero")), hash);
        QCOMPARE(c.makerToken1, QString(40, QLatin1Char('a')));
    }

    void configRefuses_data()
    {
        const QString hash = hashPassword("tajna", 1000);
        const QString users = QStringLiteral("[Korisnici]\npero=%1\n").arg(hash);
        QTest::addColumn<QString>("text");
        QTest::newRow("plain password") << QStringLiteral("[Baza]\nbaza=x\n[Korisnici]\npero=tajna\n");
        QTest::newRow("no users") << QStringLiteral("[Baza]\nbaza=x\n");
        QTest::newRow("no database") << users;
        QTest::newRow("bad port") << QStringLiteral("[Servis]\ntcp_port=70000\n[Baza]\nbaza=x\n") + users;
        QTest::newRow("no port") << QStringLiteral("[Servis]\ntcp_port=0\n[Baza]\nbaza=x\n") + users;
        QTest::newRow("tls without cert") << QStringLiteral("[Servis]\ntcps_port=9100\n[Baza]\nbaza=x\n") + users;
        QTest::newRow("bad maker token") << QStringLiteral("[Baza]\nbaza=x\n[Proizvodjac]\nkljuc1=12\nkljuc2_sazetak=%1\n").arg(hash) + users;
        QTest::newRow("maker in clear") << QStringLiteral("[Baza]\nbaza=x\n[Proizvodjac]\nkljuc1=%1\nkljuc2_sazetak=%1\n")
                                                   .arg(QString(40, QLatin1Char('b'))) + users;
    }

    void configRefuses()
    {
        QFETCH(QString, text);
        ServisConfig c;
        QString error;
        QVERIFY(!ServisConfig::load(writeIni(text), c, error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestServisParts)
#include "tst_servis_parts.moc"
