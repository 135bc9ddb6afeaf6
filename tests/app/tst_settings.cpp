// Settings profile: creation, older profiles, conversions, protected passwords.
#include "core/app/commandline.h"
#include "core/app/installation.h"
#include "core/app/passwordcipher.h"
#include "core/app/settingsstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::app;
using namespace Qt::StringLiterals;

namespace {
// One profile in a temporary ini file, as the program would see it.
struct Fixture
{
    // Removed together with the fixture. The ini file and the key file lie side by side in it, so
    // repeated loads on one fixture use the same key and can open what an earlier load protected.
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("ZUVA_prog.ini")); }
    QString keyFile() const { return dir.filePath(QStringLiteral("ZUVA_prog.key")); }

    // Plays one start of the program: the defaults go in first and the profile is laid over them,
    // so a text the profile lacks keeps its default. Returns what loadSettings returns: -1 when
    // the section did not exist and was created, 0 when it was found. The QSettings object is
    // local, so its changes are in the file by the time the caller looks.
    int load(TPrijemParam &p, const CommandLine &cmd = {}, QStringList *problems = nullptr)
    {
        setDefaults(p, InstallationSettings::builtIn(), cmd, dir.path() + u'/');
        QSettings s(ini(), QSettings::IniFormat);
        SettingsStore store(s, keyFile(), cmd);
        const int r = store.loadSettings(p);
        if (problems)
            *problems = store.problems();
        return r;
    }
    // Puts raw values into the ini file without SettingsStore, which lets a test build an older,
    // hand-edited or damaged profile. The values reach the disk when the local QSettings is
    // destroyed.
    void write(const QString &section, const QVariantMap &values)
    {
        QSettings s(ini(), QSettings::IniFormat);
        s.beginGroup(section);
        for (auto it = values.begin(); it != values.end(); ++it)
            s.setValue(it.key(), it.value());
        s.endGroup();
    }
    // Gives the raw value, before any conversion or unsealing. An invalid QVariant means the key
    // is absent, which is how tests tell a key that was never written from an empty one.
    QVariant stored(const QString &section, const QString &key)
    {
        QSettings s(ini(), QSettings::IniFormat);
        return s.value(section + u'/' + key);
    }
    // The raw bytes let a test look for a clear password anywhere in the file, whatever key it
    // might sit under. A QSettings that wrote the file must be synced or destroyed first; a file
    // that can't be opened gives an empty array.
    QByteArray fileText()
    {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
} // namespace

// The tests share no members, so they can run alone or in any order; those that need files make
// their own temporary directory. A slot ending in _data fills the table for the slot of the same
// name, which then runs once for each row.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void createdProfile();
    void existingProfileLoadsWithoutCreating();
    void olderProfileMissingKeys();
    void unreadableAlwaysServiceMeansOff();
    void storedTimeoutClamped_data();
    void storedTimeoutClamped();
    void timeoutTexts_data();
    void timeoutTexts();
    void databaseKind_data();
    void databaseKind();
    void saveWritesFieldsAndReadsBack();
    void protectedPasswordsRoundTrip_data();
    void protectedPasswordsRoundTrip();
    void plainLegacyPasswordsReadAndProtected();
    void corruptValuesReportedNotFatal();
    void protectedValueBoundToItsKey();
    void keyFileOwnerOnly();
    void noKeyFileNoClearPassword();
    void installationFileOverridesBuiltIns();
    void commandLine_data();
    void commandLine();
    void stationLinkSettings();
};

// A profile without a section is created in full, protected passwords included, and the record is
// filled in the same call. The profile name is appended to the section name: X gives PregledX, and
// no name gives plain Pregled.
void TestSettings::createdProfile()
{
    Fixture f;
    TPrijemParam p;
    CommandLine cmd;
    cmd.profile = QStringLiteral("X");
    QCOMPARE(f.load(p, cmd), -1);

    const QString sec = QStringLiteral("PregledX");
    QCOMPARE(f.stored(sec, QStringLiteral("fb_tip")).toInt(), 0);
    QCOMPARE(f.stored(sec, QStringLiteral("ssl")).toInt(), 1);
    // A new profile gets 0 here and for uvijek_tcps, while an older profile that lacks these two
    // keys is read as having them on. The default for creating and the default for a missing key
    // are therefore two separate values and must not be merged.
    QCOMPARE(f.stored(sec, QStringLiteral("webp")).toInt(), 0);
    QCOMPARE(f.stored(sec, QStringLiteral("http")).toInt(), 0);
    QCOMPARE(f.stored(sec, QStringLiteral("baza_lokal")).toInt(), 1);
    QCOMPARE(f.stored(sec, QStringLiteral("uvijek_tcps")).toInt(), 0);
    QCOMPARE(f.stored(sec, QStringLiteral("timeout")).toInt(), 5000);
    QCOMPARE(f.stored(sec, QStringLiteral("fb_baza")).toString(), QStringLiteral("ZUVA"));
    QCOMPARE(f.stored(sec, QStringLiteral("fb_user")).toString(), QStringLiteral("korisnik_baze"));
    QCOMPARE(f.stored(sec, QStringLiteral("fb_port")).toString(), QStringLiteral("3050"));
    QCOMPARE(f.stored(sec, QStringLiteral("Port")).toString(), QStringLiteral("9099"));
    QCOMPARE(f.stored(sec, QStringLiteral("zuva_user")).toString(), QStringLiteral("zuvakorisnik"));
    QCOMPARE(f.stored(sec, QStringLiteral("IP")).toString(), InstallationSettings::builtIn().serviceHost);
    QCOMPARE(f.stored(sec, QStringLiteral("fb_host")).toString(), InstallationSettings::builtIn().databaseHost);
    // Passwords are there, protected.
    QVERIFY(f.stored(sec, QStringLiteral("zuva_pass")).toString().startsWith(QLatin1String("enc1:")));
    // The colon belongs to the key name; fb_pass without it is a different key.
    QVERIFY(f.stored(sec, QStringLiteral("fb_pass:")).toString().startsWith(QLatin1String("enc1:")));
    QVERIFY(!f.fileText().contains("bramblewick"));
    QVERIFY(!f.fileText().contains(InstallationSettings::builtIn().databasePassword.toUtf8()));
    // The default profile was not touched.
    QVERIFY(!f.stored(QStringLiteral("Pregled"), QStringLiteral("fb_tip")).isValid());

    // The record reads what was written.
    QVERIFY(p.sqlServer);
    QVERIFY(p.ssl);
    QVERIFY(!p.web);
    QVERIFY(!p.http);
    QVERIFY(p.localDatabase);
    QVERIFY(!p.alwaysService);
    QCOMPARE(p.timeoutMs, 5000);
    QCOMPARE(p.userPassword, QStringLiteral("bramblewick"));
    QCOMPARE(p.characterSet, QStringLiteral("WIN1250"));
}

// The section is created once: the first load returns -1, and the second finds the section and
// returns 0.
void TestSettings::existingProfileLoadsWithoutCreating()
{
    Fixture f;
    TPrijemParam p;
    QCOMPARE(f.load(p), -1);
    QCOMPARE(f.load(p), 0);
    QCOMPARE(p.userPassword, QStringLiteral("bramblewick"));
}

void TestSettings::olderProfileMissingKeys()
{
    Fixture f;
    // Two keys are enough for the section to count as existing, so the load returns 0 and does not
    // fill in the rest.
    f.write(QStringLiteral("Pregled"),
        { { QStringLiteral("fb_baza"), QStringLiteral("/data/zuva.fdb") }, { QStringLiteral("ssl"), 0 } });
    TPrijemParam p;
    QCOMPARE(f.load(p), 0);
    QVERIFY(p.web); // "webp" missing: on
    QVERIFY(p.alwaysService); // "uvijek_tcps" missing: on
    // This one comes from the stored 0. The keys for the next three checks are missing and give
    // http off, a local database and SQL Server.
    QVERIFY(!p.ssl);
    QVERIFY(!p.http);
    QVERIFY(p.localDatabase);
    QVERIFY(p.sqlServer);
    QCOMPARE(p.databaseName, QStringLiteral("/data/zuva.fdb"));
    QCOMPARE(p.timeoutMs, 5000);
    // Missing texts keep the defaults.
    QCOMPARE(p.userName, QStringLiteral("zuvakorisnik"));
    QCOMPARE(p.userPassword, QStringLiteral("bramblewick"));
    QCOMPARE(p.serviceHost, InstallationSettings::builtIn().serviceHost);
    // Nothing was added to the older profile.
    QVERIFY(!f.stored(QStringLiteral("Pregled"), QStringLiteral("webp")).isValid());
}

// A value that is present but is not a number differs from a missing one: without the key the
// setting is on, with the text "da" it is off.
void TestSettings::unreadableAlwaysServiceMeansOff()
{
    Fixture f;
    f.write(QStringLiteral("Pregled"), { { QStringLiteral("uvijek_tcps"), QStringLiteral("da") } });
    TPrijemParam p;
    QCOMPARE(f.load(p), 0);
    QVERIFY(!p.alwaysService);
}

// The range is 1000 to 60000 ms, both ends included. A value outside it becomes the default 5000
// and is not moved to the nearest end: 60001 gives 5000, not 60000. Text that is not a number is
// treated the same way.
void TestSettings::storedTimeoutClamped_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("999") << QVariant(999) << 5000;
    QTest::newRow("1000") << QVariant(1000) << 1000;
    QTest::newRow("60000") << QVariant(60000) << 60000;
    QTest::newRow("60001") << QVariant(60001) << 5000;
    QTest::newRow("negative") << QVariant(-3000) << 5000;
    QTest::newRow("text") << QVariant(QStringLiteral("pet")) << 5000;
}

void TestSettings::storedTimeoutClamped()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    Fixture f;
    f.write(QStringLiteral("Pregled"), { { QStringLiteral("timeout"), stored } });
    TPrijemParam p;
    f.load(p);
    QCOMPARE(p.timeoutMs, expected);
}

// The field holds whole seconds and the result is in milliseconds, so "60" gives 60000, the upper
// end, while "61" would be 61000 and falls back to 5000. Blanks around the number are ignored; an
// empty field or letters give the default.
void TestSettings::timeoutTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    QTest::newRow("0") << QStringLiteral("0") << 5000;
    QTest::newRow("99") << QStringLiteral("99") << 5000;
    QTest::newRow("60") << QStringLiteral("60") << 60000;
    QTest::newRow("1") << QStringLiteral("1") << 1000;
    QTest::newRow("61") << QStringLiteral("61") << 5000;
    QTest::newRow("empty") << QString() << 5000;
    QTest::newRow("letters") << QStringLiteral("ab") << 5000;
    QTest::newRow("blank around") << QStringLiteral(" 7") << 7000;
}

void TestSettings::timeoutTexts()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    QCOMPARE(timeoutFromFieldText(text), ms);
    // The way back starts from the accepted value, not from the typed text: "61" was turned into
    // 5000 ms, so the field then shows "5".
    QCOMPARE(timeoutFieldText(ms), QString::number(ms / 1000));
}

// Only 0 selects SQL Server. The other numbers, the negative one included, mean Firebird, so a
// test for fb_tip equal to 1 would not be enough.
void TestSettings::databaseKind_data()
{
    QTest::addColumn<int>("fbTip");
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("0 SQL Server") << 0 << true;
    QTest::newRow("1 Firebird") << 1 << false;
    QTest::newRow("2 Firebird") << 2 << false;
    QTest::newRow("-1 Firebird") << -1 << false;
}

void TestSettings::databaseKind()
{
    QFETCH(int, fbTip);
    QFETCH(bool, sqlServer);
    Fixture f;
    f.write(QStringLiteral("Pregled"), { { QStringLiteral("fb_tip"), fbTip } });
    TPrijemParam p;
    f.load(p);
    QCOMPARE(p.sqlServer, sqlServer);
}

// A save works with two records: p is the one in force and fields holds what the user entered. The
// values of fields go into the profile, and p takes them over, with the same corrections as the
// stored ones.
void TestSettings::saveWritesFieldsAndReadsBack()
{
    Fixture f;
    TPrijemParam p;
    CommandLine cmd;
    // Comes from the command line and not from the profile; the last check shows that a save
    // leaves it set in p.
    cmd.makerCredentials = true;
    f.load(p, cmd);

    TPrijemParam fields = p;
    fields.sqlServer = false;
    fields.databaseHost.clear();
    fields.databaseName = QStringLiteral("/tmp/demo.fdb");
    fields.http = true;
    fields.web = true;
    fields.ssl = false;
    fields.alwaysService = true;
    fields.localDatabase = false;
    fields.timeoutMs = 70000; // not a value the dialog can produce; the store clamps anyway
    // The apostrophe has to pass through the save unchanged, neither doubled nor escaped.
    fields.userName = QStringLiteral("O'Brien");

    QSettings s(f.ini(), QSettings::IniFormat);
    SettingsStore store(s, f.keyFile(), cmd);
    // Changed after fields was copied, so the two records differ here; after the save p must be
    // back at WIN1250.
    p.characterSet = QStringLiteral("UTF8");
    store.saveSettings(p, fields);
    QVERIFY2(store.problems().isEmpty(), qPrintable(store.problems().join(u'\n')));
    // This QSettings stays open until the end of the test, so its changes are pushed to the file
    // before the checks read it.
    s.sync();

    const QString sec = QStringLiteral("Pregled");
    QCOMPARE(f.stored(sec, QStringLiteral("fb_tip")).toInt(), 1);
    QCOMPARE(f.stored(sec, QStringLiteral("baza_lokal")).toInt(), 0);
    QCOMPARE(f.stored(sec, QStringLiteral("http")).toInt(), 1);
    QCOMPARE(f.stored(sec, QStringLiteral("webp")).toInt(), 1);
    QCOMPARE(f.stored(sec, QStringLiteral("ssl")).toInt(), 0);
    QCOMPARE(f.stored(sec, QStringLiteral("uvijek_tcps")).toInt(), 1);
    // 70000 is above the limit and is stored as 5000. The record gets the same number below, so
    // the running program and the profile agree.
    QCOMPARE(f.stored(sec, QStringLiteral("timeout")).toInt(), 5000);
    QCOMPARE(f.stored(sec, QStringLiteral("fb_host")).toString(), QString());

    QVERIFY(!p.sqlServer);
    // An emptied host stays empty and is not replaced by the installation's host.
    QVERIFY(p.databaseHost.isEmpty());
    QCOMPARE(p.databaseName, QStringLiteral("/tmp/demo.fdb"));
    QVERIFY(p.http && p.web && !p.ssl && p.alwaysService && !p.localDatabase);
    QCOMPARE(p.timeoutMs, 5000);
    QCOMPARE(p.userName, QStringLiteral("O'Brien"));
    QCOMPARE(p.characterSet, QStringLiteral("WIN1250"));
    QVERIFY(p.makerCredentials);
}

// The rows hold characters with a meaning in ini files, both kinds of slash, and letters outside
// Latin-1. The empty row checks that an empty password is a value of its own and does not bring
// back the default on the next load.
void TestSettings::protectedPasswordsRoundTrip_data()
{
    QTest::addColumn<QString>("userPassword");
    QTest::addColumn<QString>("databasePassword");
    QTest::newRow("plain words") << QStringLiteral("tajna") << QStringLiteral("masterkey");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("quotes and separators") << QStringLiteral("a'b\";=[x]") << QStringLiteral("p/a\\s s");
    QTest::newRow("croatian letters") << QStringLiteral("čćžšđ ČĆŽŠĐ") << QStringLiteral("€uro");
}

void TestSettings::protectedPasswordsRoundTrip()
{
    QFETCH(QString, userPassword);
    QFETCH(QString, databasePassword);
    Fixture f;
    TPrijemParam p;
    f.load(p);
    TPrijemParam fields = p;
    fields.userPassword = userPassword;
    fields.databasePassword = databasePassword;
    {
        // The block ends the life of this QSettings, which writes the file before fileText reads
        // it.
        QSettings s(f.ini(), QSettings::IniFormat);
        SettingsStore store(s, f.keyFile(), {});
        store.saveSettings(p, fields);
        QVERIFY(store.problems().isEmpty());
    }
    const QByteArray text = f.fileText();
    // Every text contains the empty string, so the search would fail for the empty row.
    if (!userPassword.isEmpty()) {
        QVERIFY(!text.contains(userPassword.toUtf8()));
        // Both encodings are searched, since a clear password with accented letters has different
        // bytes in each.
        QVERIFY(!text.contains(userPassword.toLatin1()));
    }
    // This holds for the empty row too: an empty password is also stored in protected form.
    QVERIFY(f.stored(QStringLiteral("Pregled"), QStringLiteral("zuva_pass")).toString().startsWith(u"enc1:"));

    // A fresh record, so the passwords can come only from the defaults or from the file, and the
    // defaults differ from the rows.
    TPrijemParam again;
    QCOMPARE(f.load(again), 0);
    QCOMPARE(again.userPassword, userPassword);
    QCOMPARE(again.databasePassword, databasePassword);
}

// A value without the enc1: prefix is taken as clear text from an older profile. It is used as it
// stands, and the same load replaces it in the file with its protected form, without reporting a
// problem.
void TestSettings::plainLegacyPasswordsReadAndProtected()
{
    Fixture f;
    f.write(QStringLiteral("Pregled"),
        { { QStringLiteral("zuva_pass"), QStringLiteral("stara_lozinka") },
            { QStringLiteral("fb_pass:"), QStringLiteral("masterkey") } });
    TPrijemParam p;
    QStringList problems;
    QCOMPARE(f.load(p, {}, &problems), 0);
    QVERIFY(problems.isEmpty());
    QCOMPARE(p.userPassword, QStringLiteral("stara_lozinka"));
    QCOMPARE(p.databasePassword, QStringLiteral("masterkey"));
    // The clear values do not stay in the store.
    QVERIFY(!f.fileText().contains("stara_lozinka"));
    QVERIFY(!f.fileText().contains("masterkey"));
    TPrijemParam again;
    // The second load no longer finds clear text, so it shows that the rewritten value can be
    // opened again.
    f.load(again);
    QCOMPARE(again.userPassword, QStringLiteral("stara_lozinka"));
}

void TestSettings::corruptValuesReportedNotFatal()
{
    Fixture f;
    // Three values are bad in different ways: one is not base64 after the prefix, one is base64
    // but decodes to just three bytes, and fb_tip is not a number. Each gives one problem, while
    // the good user name and the missing keys give none.
    f.write(QStringLiteral("Pregled"),
        { { QStringLiteral("zuva_pass"), QStringLiteral("enc1:@@@nije base64@@@") },
            { QStringLiteral("fb_pass:"), QStringLiteral("enc1:AAAA") },
            { QStringLiteral("fb_tip"), QStringLiteral("firebird") },
            { QStringLiteral("zuva_user"), QStringLiteral("ivo") } });
    const QByteArray before = f.fileText();
    TPrijemParam p;
    QStringList problems;
    QCOMPARE(f.load(p, {}, &problems), 0);
    QCOMPARE(problems.size(), 3);
    // A password that can't be opened is left empty. The default is used only when the key is
    // missing, so a damaged value never turns into the built-in password.
    QVERIFY(p.userPassword.isEmpty());
    QVERIFY(p.databasePassword.isEmpty());
    QVERIFY(p.sqlServer); // fallback 0
    QCOMPARE(p.userName, QStringLiteral("ivo"));
    QCOMPARE(f.fileText(), before); // nothing written over the bad values
}

// The name of the settings key takes part in the protection, so a value copied under another key
// in the ini file does not open. Renaming a key would likewise make the values already stored
// under it unreadable.
void TestSettings::protectedValueBoundToItsKey()
{
    QTemporaryDir dir;
    PasswordCipher cipher(dir.filePath(QStringLiteral("k.key")));
    const auto sealed = cipher.protect(QStringLiteral("tajna"), QStringLiteral("zuva_pass"));
    QVERIFY(sealed);
    // With value_or a failed reveal shows up as a failed comparison, instead of reading an empty
    // optional.
    QCOMPARE(cipher.reveal(*sealed, QStringLiteral("zuva_pass")).value_or(QString()), QStringLiteral("tajna"));
    QVERIFY(!cipher.reveal(*sealed, QStringLiteral("fb_pass:")));
    // Another user's key (another key file) does not open it either.
    PasswordCipher other(dir.filePath(QStringLiteral("other.key")));
    // Protecting something first gives the second cipher a key of its own, so the next check fails
    // to open the value because the key is wrong and not because there is none.
    QVERIFY(other.protect(QStringLiteral("x"), QStringLiteral("x")));
    QVERIFY(!other.reveal(*sealed, QStringLiteral("zuva_pass")));
    // Two protections of one password differ (fresh nonce), both open.
    const auto again = cipher.protect(QStringLiteral("tajna"), QStringLiteral("zuva_pass"));
    QVERIFY(again && *again != *sealed);
}

// Creating the profile is enough to create the key file, because the new profile already holds
// protected passwords.
void TestSettings::keyFileOwnerOnly()
{
    Fixture f;
    TPrijemParam p;
    f.load(p);
    QFile key(f.keyFile());
    QVERIFY(key.exists());
    QCOMPARE(key.size(), 32);
    // Qt reports the rights of the current user as separate flags, which may be set beside those
    // of the owner. They are masked out, and what remains must be exactly read and write for the
    // owner, with nothing for the group or others.
    QCOMPARE(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestSettings::noKeyFileNoClearPassword()
{
    Fixture f;
    // An ordinary file stands where the key's directory would have to be. The key file therefore
    // can't be created under any account, even one that ignores permissions.
    QFile blocker(f.dir.filePath(QStringLiteral("datoteka")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString keyFile = blocker.fileName() + QStringLiteral("/ZUVA_prog.key"); // cannot exist
    // The section exists beforehand, so the load only reads it and does not have to create
    // protected passwords.
    f.write(QStringLiteral("Pregled"), { { QStringLiteral("fb_baza"), QStringLiteral("ZUVA") } });
    TPrijemParam p;
    // The steps of the fixture's load are repeated here because that method uses the fixture's own
    // key file, which can be created.
    setDefaults(p, InstallationSettings::builtIn(), {}, QString());
    QSettings s(f.ini(), QSettings::IniFormat);
    SettingsStore store(s, keyFile, {});
    QCOMPARE(store.loadSettings(p), 0);
    TPrijemParam fields = p;
    fields.userPassword = QStringLiteral("tajna_lozinka");
    store.saveSettings(p, fields);
    // The save goes on without a key, but it has to report that the password was not stored.
    QVERIFY(!store.problems().isEmpty());
    s.sync();
    // Kept for this session, never written in clear.
    QCOMPARE(p.userPassword, QStringLiteral("tajna_lozinka"));
    QVERIFY(!f.fileText().contains("tajna_lozinka"));
    // The key is absent altogether; not even an empty value is left, which a later load could take
    // for an empty password.
    QVERIFY(!f.stored(QStringLiteral("Pregled"), QStringLiteral("zuva_pass")).isValid());
}

void TestSettings::installationFileOverridesBuiltIns()
{
    QTemporaryDir dir;
    const QString path = InstallationSettings::fileNameIn(dir.path() + u'/');
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("Instalacija/servis_host"), QStringLiteral("centar.example"));
        // An empty value in the file counts as given: it replaces the built-in host with an empty
        // one, unlike a key that is not there.
        s.setValue(QStringLiteral("Instalacija/baza_host"), QString());
    }
    const auto i = InstallationSettings::load(path);
    QCOMPARE(i.serviceHost, QStringLiteral("centar.example"));
    QCOMPARE(i.databaseHost, QString());
    QCOMPARE(i.userPassword, QStringLiteral("bramblewick"));
    // The file names neither of the two maker values, so both come from the built-in ones; only
    // their length is checked.
    QCOMPARE(i.makerServiceUser.size(), 40);
    QCOMPARE(i.makerServicePassword.size(), 40);
    // A file that does not exist is not an error and gives the built-in values.
    const auto missing = InstallationSettings::load(dir.filePath(QStringLiteral("nema.ini")));
    QCOMPARE(missing.serviceHost, InstallationSettings::builtIn().serviceHost);
}

// Only the first argument can name the profile, and only when it is not a switch; blanks around it
// are cut off. Switches count at any position but must match exactly, so "bezssl" and "KiRoPass2"
// in first place are taken as profile names.
void TestSettings::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("kiro");
    QTest::addColumn<bool>("noSsl");
    QTest::addColumn<bool>("editHelp");
    QTest::newRow("none") << QStringList {} << QString() << false << false << false;
    QTest::newRow("profile first") << QStringList { u"  Split "_s, u"BezSSL"_s } << u"Split"_s << false << true
                                   << false;
    // The first place is taken by the switch, so "Split" after it is ignored and the profile stays
    // empty.
    QTest::newRow("switch first") << QStringList { u"BezSSL"_s, u"Split"_s } << QString() << false << true << false;
    QTest::newRow("all switches") << QStringList { u"UrediHelp"_s, u"KiRoPass"_s, u"BezSSL"_s } << QString() << true
                                  << true << true;
    QTest::newRow("case matters") << QStringList { u"bezssl"_s } << u"bezssl"_s << false << false << false;
    QTest::newRow("whole word") << QStringList { u"KiRoPass2"_s, u"KiRoPass"_s } << u"KiRoPass2"_s << true << false
                                << false;
}

void TestSettings::commandLine()
{
    QFETCH(QStringList, args);
    const CommandLine c = CommandLine::parse(args);
    QTEST(c.profile, "profile");
    // The second argument is the name of the table column, which here differs from the name of the
    // field.
    QTEST(c.makerCredentials, "kiro");
    QTEST(c.noSsl, "noSsl");
    QTEST(c.editHelp, "editHelp");
}

// Follows the station link values along their whole way: from the installation into a new profile,
// through a save and a reload, and finally out of an older profile that holds only part of them.
void TestSettings::stationLinkSettings()
{
    // Installation values: built in, overridden by the installation file.
    QTemporaryDir dir;
    const QString path = InstallationSettings::fileNameIn(dir.path() + u'/');
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("Instalacija/kod_pl"), QStringLiteral("Ab3dE6"));
        s.setValue(QStringLiteral("Instalacija/apn_eronet"), QStringLiteral("apn.eronet.example"));
    }
    const auto install = InstallationSettings::load(path);
    QCOMPARE(install.stationLink.accessCode1, QStringLiteral("Ab3dE6"));
    QCOMPARE(install.stationLink.apnEronet, QStringLiteral("apn.eronet.example"));
    // The file overrides key by key: it names kod_pl but not kod_pq, so the second code stays the
    // built-in one.
    QCOMPARE(install.stationLink.accessCode2, InstallationSettings::builtIn().stationLink.accessCode2);
    const StationLinkSettings builtIn = InstallationSettings::builtIn().stationLink;
    QCOMPARE(builtIn.accessCode1.size(), 6);
    QCOMPARE(builtIn.accessCode2.size(), 6);
    QCOMPARE(builtIn.vipCredential.size(), 5);
    QCOMPARE(builtIn.smsHeaderNumber.size(), 11);

    // A new profile holds them, the access codes protected like the passwords.
    Fixture f;
    TPrijemParam p;
    QCOMPARE(f.load(p), -1);
    QCOMPARE(p.stationLink, builtIn);
    QVERIFY(f.stored(QStringLiteral("Pregled"), QStringLiteral("kod_pl")).toString().startsWith(u"enc1:"));
    QVERIFY(f.stored(QStringLiteral("Pregled"), QStringLiteral("kod_pq")).toString().startsWith(u"enc1:"));
    QVERIFY(!f.fileText().contains(builtIn.accessCode1.toUtf8()));
    QVERIFY(!f.fileText().contains(builtIn.accessCode2.toUtf8()));
    // Only the access codes are protected; the APN is stored as readable text.
    QCOMPARE(f.stored(QStringLiteral("Pregled"), QStringLiteral("apn_tmobile")).toString(), builtIn.apnTMobile);

    // Saved values read back, the new code protected too.
    {
        QSettings s(f.ini(), QSettings::IniFormat);
        SettingsStore store(s, f.keyFile(), {});
        TPrijemParam fields = p;
        // Only the second code and the number are changed, and both must come back from the file
        // in a fresh record.
        fields.stationLink.accessCode2 = QStringLiteral("Zz9Yy8");
        fields.stationLink.smsHeaderNumber = QStringLiteral("38511111111");
        store.saveSettings(p, fields);
        QVERIFY(store.problems().isEmpty());
    }
    TPrijemParam again;
    QCOMPARE(f.load(again), 0);
    QCOMPARE(again.stationLink.accessCode2, QStringLiteral("Zz9Yy8"));
    QCOMPARE(again.stationLink.smsHeaderNumber, QStringLiteral("38511111111"));
    QVERIFY(!f.fileText().contains("Zz9Yy8"));

    // A profile of an older version: missing keys get the installation's values; a code left in
    // clear is read and stored protected at once.
    Fixture older;
    // kod_pl is missing and kod_pq is in clear, so one load goes through both cases: the first
    // code falls back to the built-in one, the second is taken from the profile and rewritten.
    older.write(QStringLiteral("Pregled"), {{QStringLiteral("fb_tip"), 1}, {QStringLiteral("kod_pq"), QStringLiteral("Pl41n0")}});
    TPrijemParam o;
    QCOMPARE(older.load(o), 0);
    QCOMPARE(o.stationLink.accessCode1, builtIn.accessCode1);
    QCOMPARE(o.stationLink.accessCode2, QStringLiteral("Pl41n0"));
    QVERIFY(!older.fileText().contains("Pl41n0"));
}

// Nothing here needs windows, so the tests run with a core application and without a display.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
