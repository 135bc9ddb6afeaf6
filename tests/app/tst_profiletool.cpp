// zuva_profil, which the demo script uses to write the "Demo" profile: with --novi every key the
// command does not name returns to the installation's value, so the demo logs in as the demo
// administrator however the user changed the profile in the meantime.
#include "core/app/commandline.h"
#include "core/app/installation.h"
#include "core/app/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::app;

class TestProfileTool : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    int run(const QStringList &arguments)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        env.insert(QStringLiteral("HOME"), m_home.path());
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(ZUVA_PROFIL_EXE), arguments);
        if (!tool.waitForFinished(30000))
            return -1;
        return tool.exitCode();
    }

    // The profile as the program reads it.
    TPrijemParam read(const QString &profile)
    {
        QSettings store(m_home.filePath(QStringLiteral("KiRo Software/ZUVA_prog.ini")), QSettings::IniFormat);
        const CommandLine cmd = CommandLine::parse({profile});
        SettingsStore settings(store, SettingsStore::keyFilePathFor(store), cmd);
        TPrijemParam p;
        setDefaults(p, installation(), cmd, m_home.path());
        settings.loadSettings(p);
        return p;
    }

    static InstallationSettings installation()
    {
        const QString folder = QFileInfo(QStringLiteral(ZUVA_PROFIL_EXE)).absolutePath() + QDir::separator();
        return InstallationSettings::load(InstallationSettings::fileNameIn(folder));
    }

private slots:
    void demoProfileIsWrittenAnew()
    {
        QVERIFY(m_home.isValid());
        const QStringList demo = {QStringLiteral("Demo"), QStringLiteral("fb_tip=1"), QStringLiteral("fb_host="),
                                  QStringLiteral("fb_baza=/tmp/demo.fdb"), QStringLiteral("baza_lokal=1"),
                                  QStringLiteral("uvijek_tcps=0"), QStringLiteral("zuva_user=zuvakorisnik")};
        QCOMPARE(run(QStringList{QStringLiteral("--novi")} + demo), 0);
        TPrijemParam p = read(QStringLiteral("Demo"));
        QCOMPARE(p.userName, QStringLiteral("zuvakorisnik"));
        QCOMPARE(p.userPassword, installation().userPassword);
        QCOMPARE(p.databaseName, QStringLiteral("/tmp/demo.fdb"));

        // The user logs in as someone else, with another password and through the service.
        QCOMPARE(run({QStringLiteral("Demo"), QStringLiteral("zuva_user=operater"), QStringLiteral("zuva_pass=krivo"),
                      QStringLiteral("baza_lokal=0"), QStringLiteral("timeout=30000")}),
                 0);
        p = read(QStringLiteral("Demo"));
        QCOMPARE(p.userName, QStringLiteral("operater"));
        QCOMPARE(p.userPassword, QStringLiteral("krivo"));

        // Without --novi the password the user typed would stay; with it everything is back.
        QCOMPARE(run(demo), 0);
        QCOMPARE(read(QStringLiteral("Demo")).userPassword, QStringLiteral("krivo"));
        QCOMPARE(run(QStringList{QStringLiteral("--novi")} + demo), 0);
        p = read(QStringLiteral("Demo"));
        QCOMPARE(p.userName, QStringLiteral("zuvakorisnik"));
        QCOMPARE(p.userPassword, installation().userPassword);
        QVERIFY(p.localDatabase);
        QCOMPARE(p.timeoutMs, TPrijemParam().timeoutMs);
        QCOMPARE(p.databaseName, QStringLiteral("/tmp/demo.fdb"));
    }

    void refusesUnknownKeys()
    {
        QCOMPARE(run({QStringLiteral("--novi"), QStringLiteral("Demo"), QStringLiteral("lozinka=x")}), 2);
        QCOMPARE(run({QStringLiteral("--novi")}), 2);
    }
};

QTEST_GUILESS_MAIN(TestProfileTool)
#include "tst_profiletool.moc"
