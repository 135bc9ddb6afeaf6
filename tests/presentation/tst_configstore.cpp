// Where display configurations are loaded from and saved to, without widgets, against the demo
// database: the user's record or the group's, and nothing while the group's configuration is in
// force without a group.
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include "core/presentation/configsql.h"
#include "core/presentation/configstore.h"

#include <QTest>

using namespace zuva;
using namespace zuva::presentation;

// Saves and loads configurations through one data module and reads the results back from the
// database file with SQL. The minimum of the third axis marks each configuration, so a test can
// tell which one was stored. The tests share the database and m_dm and run in the order of
// declaration: groupConfiguration needs the user record written by userConfiguration, and the last
// test detaches the group list that the earlier ones use.
class TestConfigStore : public QObject
{
    Q_OBJECT

    QString m_fdb;
    std::unique_ptr<data::TZUVA_DM> m_dm;
    // Row of the test group in m_dm->grupe, not a key of the database; -1 means no group.
    int m_kupa = -1;

    // Goes by the file path and not through m_dm, so the checks see what reached the database
    // rather than rows held in memory.
    QVariant db(const QString &sql) const { return zuva::testsupport::scalar(m_fdb, sql); }
    std::optional<DisplayConfig> storedUser() const
    {
        return DisplayConfig::fromBase64(db(QStringLiteral("select \"konfig\" from KORISNICI where \"kod\" = 1")).toString());
    }
    std::optional<DisplayConfig> storedGroup() const
    {
        return DisplayConfig::fromBase64(
            db(QStringLiteral("select \"konfig_prik\" from GRUPE_STANICA where \"naziv\" = 'Kupa i pritoci'")).toString());
    }
    // The third axis carries the mark. A maximum of 100 on each axis stays above the marks used
    // here, the highest being 99.
    static DisplayConfig configWithMinimum(float minimum)
    {
        DisplayConfig c;
        for (AxisConfig &a : c.axes)
            a.maximum = 100;
        c.axes[2].minimum = minimum;
        return c;
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = zuva::testsupport::demo::copy(QStringLiteral("configstore"), &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = zuva::testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
        QVERIFY(m_dm->OpenQuery(m_dm->grupe, groupListStatement(1)));
        for (int r = 0; r < m_dm->grupe.table().rowCount(); ++r) {
            if (groupNameAt(m_dm->grupe.table(), r) == u"Kupa i pritoci")
                m_kupa = r;
        }
        QVERIFY(m_kupa >= 0);
    }

    void cleanupTestCase() { m_dm.reset(); }

    // User and group row stay the same; switching groupFilter on is what moves the caption and the
    // stations over to the group. Row -1 gives an empty station text.
    void whichConfigurationIsInForce()
    {
        ConfigContext ctx{1, false, m_kupa};
        QVERIFY(!groupConfigInForce(ctx, m_dm->grupe));
        QCOMPARE(configCaptionFor(ctx, m_dm->grupe), QStringLiteral("Konfiguracija prikaza svih stanica"));
        QCOMPARE(displayListStations(ctx, m_dm->grupe), QString());
        ctx.groupFilter = true;
        QVERIFY(groupConfigInForce(ctx, m_dm->grupe));
        QCOMPARE(configCaptionFor(ctx, m_dm->grupe), QStringLiteral("Konfiguracija prikaza grupe \"Kupa i pritoci\""));
        QCOMPARE(displayListStations(ctx, m_dm->grupe),
                 db(QStringLiteral("select \"stanice\" from GRUPE_STANICA where \"naziv\" = 'Kupa i pritoci'")).toString());
        QCOMPARE(groupStationsAt(m_dm->grupe.table(), -1), QString());
        QCOMPARE(userRowOf(m_dm->Korisnik.table(), 1), 0);
        QCOMPARE(userRowOf(m_dm->Korisnik.table(), 424242), -1);
    }

    void userConfiguration()
    {
        const ConfigContext ctx{1, false, -1};
        ConfigSave s = saveConfig(*m_dm, ctx, configWithMinimum(-30));
        QCOMPARE(s.target, ConfigSave::Target::User);
        QVERIFY(s.stored);
        QVERIFY(s.statusText.isEmpty());
        QCOMPARE(storedUser()->axes[2].minimum, -30.f);
        // The same again is not stored.
        QVERIFY(!saveConfig(*m_dm, ctx, configWithMinimum(-30)).stored);
        // A user row with edits of its own is left alone.
        data::MemTable &t = m_dm->Korisnik.table();
        // While the email edit is pending the save is refused, so the database keeps -30 and does
        // not get 5.
        t.setValue(0, t.fieldIndex(u"email"), QStringLiteral("uredjuje@hidrovela.hr"));
        QVERIFY(!saveConfig(*m_dm, ctx, configWithMinimum(5)).stored);
        QCOMPARE(storedUser()->axes[2].minimum, -30.f);
        // Reopening the query reads the rows afresh, so the email edit is gone before loading is
        // tested.
        QVERIFY(m_dm->OpenQuery(m_dm->Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\"")));
        // Loading gives the stored one back.
        const auto loaded = loadUserConfig(*m_dm, 1, configWithMinimum(99));
        QVERIFY(loaded);
        QCOMPARE(loaded->axes[2].minimum, -30.f);
        QVERIFY(!loadUserConfig(*m_dm, 424242, configWithMinimum(99)));
    }

    void groupConfiguration()
    {
        // An empty stored configuration is replaced by the current one.
        QVERIFY(!storedGroup());
        // load.stored is empty after this first call because there was nothing to load, although
        // 33 has been written by the time it returns. The second call finds 33 and ignores the 1
        // passed in.
        GroupConfigLoad load = loadGroupConfig(*m_dm, m_kupa, configWithMinimum(33));
        QVERIFY(!load.stored);
        QVERIFY(load.statusText.isEmpty()); // local mode: nothing for the status panel
        QCOMPARE(storedGroup()->axes[2].minimum, 33.f);
        load = loadGroupConfig(*m_dm, m_kupa, configWithMinimum(1));
        QVERIFY(load.stored);
        QCOMPARE(load.stored->axes[2].minimum, 33.f);

        // Saving with the group's configuration in force stores with the group only.
        const auto userBefore = storedUser();
        const ConfigSave s = saveConfig(*m_dm, ConfigContext{1, true, m_kupa}, configWithMinimum(44));
        QCOMPARE(s.target, ConfigSave::Target::Group);
        QVERIFY(s.stored);
        QCOMPARE(storedGroup()->axes[2].minimum, 44.f);
        QVERIFY(*storedUser() == *userBefore);
        QVERIFY(storeGroupConfig(*m_dm, m_kupa, configWithMinimum(45)).ok());
        QVERIFY(!storeGroupConfig(*m_dm, -1, configWithMinimum(45)).ok());
    }

    // The filter without a group row must not fall back to the user's record, so the raw column is
    // compared before and after.
    void groupFilterWithoutAGroupSavesNothing()
    {
        const QVariant user = db(QStringLiteral("select \"konfig\" from KORISNICI where \"kod\" = 1"));
        const ConfigSave s = saveConfig(*m_dm, ConfigContext{1, true, -1}, configWithMinimum(55));
        QCOMPARE(s.target, ConfigSave::Target::Nothing);
        QVERIFY(!s.stored);
        QCOMPARE(s.statusText, QStringLiteral("Konfiguracija nije spremljena: nije izabrana grupa stanica."));
        QCOMPARE(db(QStringLiteral("select \"konfig\" from KORISNICI where \"kod\" = 1")), user);
        // Without the group list the user's configuration is the one in force.
        m_dm->grupe.detach();
        // With the list detached, the same context {1, true, -1} leads to the user. Tests that
        // need the group list belong above this one.
        QCOMPARE(saveConfig(*m_dm, ConfigContext{1, true, -1}, configWithMinimum(55)).target, ConfigSave::Target::User);
    }
};

QTEST_GUILESS_MAIN(TestConfigStore)
#include "tst_configstore.moc"
