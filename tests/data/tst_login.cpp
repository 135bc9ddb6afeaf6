/*
 * Runs the login code against a real database file that is built once and shared by the tests, and
 * against a fake remote service. A typical test gives the user's name and password to a TZUVA_DM,
 * connects, calls RunLogin and then works on the Korisnik dataset that the login filled. RunLogin
 * leaves the edit events guard set, and it has to be cleared before scrolling or posting counts. A
 * second connection named "check" writes the test users and reads stored values back without going
 * through the tested code. The later part tests functions that need no database: rights words,
 * display blocks, server times and the window title.
 */
#include "core/data/login.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "tests/support/fakeservice.h"
#include "tests/support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::data;
using zuva::app::TPrijemParam;

namespace {

// Sets the login pair on top of what the one-argument helper of the same name in testsupport
// returns, so callers vary just the user.
TPrijemParam localParams(const QString &fdb, const QString &user, const QString &password)
{
    TPrijemParam p = zuva::testsupport::localParams(fdb);
    p.userName = user;
    p.userPassword = password;
    return p;
}

// Gives a block of one repeated byte. Tests use different fill bytes for the stored and the
// current block, so a comparison tells which of the two came back. A size other than the default
// makes a block that must be refused.
QByteArray block(char fill, int size = kDisplayBlockSize)
{
    return QByteArray(size, fill);
}

} // namespace

// QtTest runs the slots in the order they are declared, and changes to the users stay in the
// shared file. displayBlock() replaces `konfig` of users 6, 8, 9 and 10, and rightsBoxes() lowers
// the rights of user 6 from 255 to 7, so a test added after them can't count on the values from
// initTestCase().
class TstLogin : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;

    // Looked up by name on each use instead of being kept in a member, because a handle still
    // alive in cleanupTestCase() would be in the way of removeDatabase().
    QSqlDatabase check() { return QSqlDatabase::database(QStringLiteral("check")); }
    // QVERIFY2 returns from run() alone. The caller goes on with its next statement, but the
    // failure is already recorded for the test.
    void run(const QString &sql)
    {
        QSqlQuery q(check());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + u' ' + sql));
    }
    // Returns the first column of the first row. A failed query or an empty result gives a text
    // starting with "error: ", which then shows up in the failed comparison; a null column comes
    // back as a null value.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(check());
        if (!q.exec(sql) || !q.next())
            return QString(QStringLiteral("error: ") + q.lastError().text());
        return q.value(0);
    }
    // `program` and `admin` are one-letter flags, 'D' or 'N'. Name and password go through
    // SqlString because one test user has an apostrophe in both.
    void addUser(int kod, const QString &name, const QString &password, const char *program, const char *admin,
                 int rights, const QVariant &konfig = {})
    {
        // Without a konfig argument the variant is null and the bare word NULL goes into the
        // statement; in quotes it would be stored as a text of four letters.
        const QString k = konfig.isNull() ? QStringLiteral("NULL") : SqlString(konfig.toString());
        // `kod` fills %1, the four texts fill %2 to %5 in one pass, then come %6 and %7. A name or
        // password containing a percent sign and a digit would be taken for a placeholder by the
        // later arg() calls.
        run(QStringLiteral("insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\", "
                           "\"konfig\") values (%1, %2, %3, '%4', '%5', %6, %7)")
                .arg(kod).arg(SqlString(name), SqlString(password), QLatin1String(program), QLatin1String(admin))
                .arg(rights).arg(k));
    }

private slots:
    void initTestCase()
    {
        m_fdb = m_dir.filePath(QStringLiteral("login.fdb"));
        QCOMPARE(zuva::testsupport::createSchemaDatabase(m_fdb), QString());
        QVERIFY(zuva::testsupport::openEmbedded(m_fdb, QStringLiteral("check")).isOpen());
        // Room for a block of the wrong length (106 bytes are 144 characters).
        run(QStringLiteral("alter table KORISNICI alter \"konfig\" type varchar(200)"));
        // Users are listed by `kod`: 1 comes first among all users.
        addUser(1, QStringLiteral("Prvi"), QStringLiteral("p"), "D", "N", 1);
        // The one user with a block of the right length; displayBlock() expects the fill byte 5
        // back. The rights 129 are 128 + 1, bits 7 and 0.
        addUser(5, QStringLiteral("admin"), QStringLiteral("tajna"), "D", "D", 129, ToBase64(block('\x05')));
        // 104 bytes also encode to 140 characters, the last being '=', so the text length alone
        // can't tell this block from one of 105 bytes. The rights word has all eight bits set
        // while `admin` is 'N', which keeps the two sources of administrator status apart.
        addUser(6, QStringLiteral("O'Brien"), QStringLiteral("x'y"), "D", "N", 255, ToBase64(block('\x01', 104)));
        // Name and password are valid; just the `program` flag keeps this user out.
        addUser(7, QStringLiteral("blokiran"), QStringLiteral("b"), "N", "N", 1);
        addUser(8, QStringLiteral("dugi"), QStringLiteral("d"), "D", "N", 3, ToBase64(block('\x02', 106)));
        // The right number of characters, but none of them belongs to the Base64 alphabet.
        addUser(10, QStringLiteral("kriva"), QStringLiteral("k"), "D", "N", 3, QString(140, u'*'));
        // Inserted after user 10 so that insertion order differs from the order by `kod`. Has no
        // block and a rights word of 0.
        addUser(9, QStringLiteral("bez"), QStringLiteral("n"), "D", "N", 0);
        run(QStringLiteral("create view KORISNICI_PO_KODU as select * from KORISNICI"));
    }

    // Closing comes first so that the file is no longer open when m_dir deletes its directory. The
    // `false` fetches the connection without opening it again, and the temporary handle is gone by
    // the end of that statement, as removeDatabase() requires.
    void cleanupTestCase()
    {
        QSqlDatabase::database(QStringLiteral("check"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    // Apostrophes are doubled in both values, and the `program` condition is part of the query, so
    // a barred user simply finds no row.
    void statement()
    {
        QCOMPARE(UserStatement(QStringLiteral("O'Brien"), QStringLiteral("a'b")),
                 QStringLiteral("select * from KORISNICI where \"naziv\" = 'O''Brien' and \"sifra\" = 'a''b' and \"program\" = 'D'"));
    }

    // `code` is the user's `kod` on success and a negative constant on refusal. The refused rows
    // share the same two texts, so the message does not tell whether the name, the password or the
    // `program` flag was the reason.
    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");
        const QString unknown = QStringLiteral("KORISNIK NEPOZNAT ILI NEMA PRAVO PRISTUPA !");
        const QString wrong = QStringLiteral("Naziv korisnika ili lozinka nisu poznati");
        QTest::newRow("administrator") << "admin" << "tajna" << 5 << true << "" << "";
        // Not an administrator in spite of the rights word 255: the result follows the `admin`
        // column, not bit 7.
        QTest::newRow("user with quotes") << "O'Brien" << "x'y" << 6 << false << "" << "";
        // Differs from the stored password in the case of one letter.
        QTest::newRow("wrong password") << "admin" << "Tajna" << kUserUnknown << false << unknown << wrong;
        QTest::newRow("unknown user") << "nitko" << "tajna" << kUserUnknown << false << unknown << wrong;
        QTest::newRow("program N") << "blokiran" << "b" << kUserUnknown << false << unknown << wrong;
        // With the apostrophes doubled this is one literal that matches no password. Undoubled,
        // the `or` would make the condition true for each user whose `program` is 'D'.
        QTest::newRow("injection") << "admin" << "' or '1'='1" << kUserUnknown << false << unknown << wrong;
    }
    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(bool, admin);
        QFETCH(QString, panel);
        QFETCH(QString, box);
        TZUVA_DM dm(localParams(m_fdb, user, password));
        QVERIFY(dm.Connect());
        // With `false` the dataset keeps just the row that matched, hence the row count of 1
        // further down.
        const LoginOutcome out = RunLogin(dm, false);
        QCOMPARE(out.userCode, code);
        QCOMPARE(out.admin, admin);
        QCOMPARE(out.panelMessage, panel);
        QCOMPARE(out.boxText, box);
        QCOMPARE(out.ok(), code >= 0);
        QCOMPARE(out.boxTitle, box.isEmpty() ? QString() : QStringLiteral("Identifikacija korisnika"));
        if (code >= 0) {
            QCOMPARE(out.userName, user);
            QVERIFY(dm.Korisnik.isAttached());
            QCOMPARE(dm.Korisnik.table().rowCount(), 1);
        }
        // Checked outside the `if` because a refused login leaves the guard set as well.
        QVERIFY(dm.editEventsGuard()); // the caller clears it when its controls are ready
    }

    // A query that fails must be told apart from one that finds no user. The two modes end with
    // different codes and texts, and the remote one leaves the dataset detached.
    void loginErrors()
    {
        // Local query error (no connection): -2 and the name/password text.
        TZUVA_DM local(localParams(m_fdb, QStringLiteral("admin"), QStringLiteral("tajna")));
        // Connect() is left out on purpose, so the query has no open connection to run on.
        LoginOutcome out = RunLogin(local, false);
        QCOMPARE(out.userCode, kUserError);
        QCOMPARE(out.boxText, QStringLiteral("Naziv korisnika ili lozinka nisu poznati"));

        // Remote request failing: the code stays -9.
        auto state = std::make_shared<zuva::testsupport::FakeServiceState>();
        // Answers each table request with a failure. The state is shared with the service made by
        // the factory, so the test can look at the recorded queries afterwards.
        state->onTable = [](MemTable &, const QString &) { return Result::failure(QStringLiteral("GRESKA: nema odgovora")); };
        TPrijemParam p;
        TZUVA_DM remote(p, zuva::testsupport::fakeServiceFactory(state));
        QVERIFY(remote.Connect());
        out = RunLogin(remote, false);
        QCOMPARE(out.userCode, kUserLoginRunning);
        QCOMPARE(out.boxText, QStringLiteral("GREŠKA PRI POVEZIVANJU"));
        QCOMPARE(out.boxTitle, QStringLiteral("Identifikacija korisnika"));
        QVERIFY(!remote.Korisnik.isAttached());
        // One query means that the failed login is not tried again; it carries the same `program`
        // condition as in local mode.
        QCOMPARE(state->queries.size(), 1);
        QVERIFY(state->queries[0].contains(QLatin1String("\"program\" = 'D'")));
    }

    // With the second argument of RunLogin true, an administrator gets the whole user table after
    // the password check.
    void seeAllUsers()
    {
        TZUVA_DM dm(localParams(m_fdb, QStringLiteral("admin"), QStringLiteral("tajna")));
        QVERIFY(dm.Connect());
        LoginOutcome out = RunLogin(dm, true);
        QVERIFY(out.admin);
        // Counts the barred user and the one without rights too, since the full list has no
        // `program` condition.
        QCOMPARE(dm.Korisnik.table().rowCount(), 7);
        // The code comes from the first row of the list, here user 1, and no longer from the
        // admin's own row, 5. `out.admin` still describes the user who logged in, as user 1 is no
        // administrator.
        QCOMPARE(out.userCode, int(dm.Korisnik.table().integer(0, 0)));

        // Without the right to browse, the list stays the user's own row.
        dm.setParams(localParams(m_fdb, QStringLiteral("O'Brien"), QStringLiteral("x'y")));
        QVERIFY(dm.Connect());
        out = RunLogin(dm, true);
        // This user's rights word is 255, so no bit of it opens the full list.
        QCOMPARE(out.userCode, 6);
        QVERIFY(!out.admin);
        QCOMPARE(dm.Korisnik.table().rowCount(), 1);
        // Wrong password with the option on: still refused.
        dm.setParams(localParams(m_fdb, QStringLiteral("admin"), QStringLiteral("x")));
        QVERIFY(dm.Connect());
        QCOMPARE(RunLogin(dm, true).userCode, kUserUnknown);
    }

    // The one reading of the rights word: the browsed user's row, 0 for anything missing.
    void currentUserRights()
    {
        TZUVA_DM dm(localParams(m_fdb, QStringLiteral("admin"), QStringLiteral("tajna")));
        QCOMPARE(CurrentUserRights(dm.Korisnik), 0); // nothing loaded
        QVERIFY(dm.Connect());
        QVERIFY(RunLogin(dm, true).ok());
        MemTable &t = dm.Korisnik.table();
        const int kod = t.fieldIndex(u"kod");
        // Reads each user in two ways, by row number and through the current row, and compares
        // both with the stored column. The values run from 0 for user 9 to 255 for user 6.
        for (int row = 0; row < t.rowCount(); ++row) {
            dm.Korisnik.setCurrentRow(row);
            const int stored
                = scalar(QStringLiteral("select \"prava_pristupa\" from KORISNICI where \"kod\" = %1").arg(t.integer(row, kod))).toInt();
            QCOMPARE(RightsWord(t, row), stored);
            QCOMPARE(CurrentUserRights(dm.Korisnik), stored);
        }
        dm.Korisnik.setCurrentRow(-1);
        QCOMPARE(CurrentUserRights(dm.Korisnik), RightsWord(t, 0)); // no current row: the first
        // The row number equal to the count is one past the last row and reads as 0 instead of
        // failing.
        QCOMPARE(RightsWord(t, t.rowCount()), 0);
        // Changes the table in memory without a post, so the stored rights of the first user stay
        // as they are for the later tests.
        t.setValue(0, t.fieldIndex(u"prava_pristupa"), QVariant());
        QCOMPARE(RightsWord(t, 0), 0);
        dm.Korisnik.detach();
        QCOMPARE(CurrentUserRights(dm.Korisnik), 0);
        // A table that has a row but no `prava_pristupa` column also reads as 0.
        MemTable noRights;
        noRights.reset({{QStringLiteral("kod"), FieldType::Integer}});
        noRights.setInteger(noRights.appendRow(), 0, 1);
        QCOMPARE(RightsWord(noRights, 0), 0);
        QVERIFY(HasRight(255, kRightTransfer));
        // A word that is not zero is not enough: the bit asked for has to be set in it.
        QVERIFY(!HasRight(kRightTransfer - 1 + 8, kRightTransfer));
    }

    // Each row logs in as the user whose `konfig` initTestCase() prepared for that case. The cases
    // work once per database, because a rewrite leaves a valid block behind.
    void displayBlock_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("kod");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("105 bytes kept") << "admin" << "tajna" << 5 << false;
        QTest::newRow("104 bytes rewritten") << "O'Brien" << "x'y" << 6 << true;
        QTest::newRow("106 bytes rewritten") << "dugi" << "d" << 8 << true;
        QTest::newRow("not Base64 rewritten") << "kriva" << "k" << 10 << true;
        QTest::newRow("null rewritten") << "bez" << "n" << 9 << true;
    }
    void displayBlock()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, kod);
        QFETCH(bool, rewritten);
        // Read before the login, so that the "kept" case can show that the column was not touched.
        const QVariant before = scalar(QStringLiteral("select \"konfig\" from KORISNICI where \"kod\" = %1").arg(kod));
        TZUVA_DM dm(localParams(m_fdb, user, password));
        QVERIFY(dm.Connect());
        QVERIFY(RunLogin(dm, false).ok());
        // Done here in place of the caller, whose controls would now be ready. The check after
        // LoadUserSettings shows that it leaves the guard clear, whether or not it rewrote the
        // block.
        dm.setEditEventsGuard(false);
        // The fill byte 7 occurs in none of the stored blocks, so finding it in the result or in
        // the column proves that a rewrite took place.
        const QByteArray current = block('\x07');
        const UserSettingsResult r = LoadUserSettings(dm, 0, current);
        QVERIFY(r.ok);
        QCOMPARE(r.rewritten, rewritten);
        QVERIFY(!dm.editEventsGuard());
        const QString stored = scalar(QStringLiteral("select \"konfig\" from KORISNICI where \"kod\" = %1").arg(kod)).toString();
        if (rewritten) {
            QCOMPARE(r.block, current);
            QCOMPARE(stored, ToBase64(current));
            // 105 bytes are 35 groups of three, each giving four characters: 140, without padding.
            QCOMPARE(stored.size(), 140);
        } else {
            QCOMPARE(r.block, block('\x05'));
            QCOMPARE(stored, before.toString());
        }
        // The rewrite is already in the database, so the edit log must not hold it for a second
        // write.
        QVERIFY(!dm.Korisnik.table().hasChanges());
    }

    // Needs user 6 with the rights word 255 from initTestCase() and leaves 7 behind.
    void rightsBoxes()
    {
        TZUVA_DM dm(localParams(m_fdb, QStringLiteral("O'Brien"), QStringLiteral("x'y")));
        QVERIFY(dm.Connect());
        QVERIFY(RunLogin(dm, false).ok());
        const UserSettingsResult r = LoadUserSettings(dm, 0, block('\0'));
        // 255 shows every box, also "Administrator baze" of a non-administrator ...
        QCOMPARE(r.boxes, (RightsBoxes{true, true, true, true, true}));
        // ... but any click recomputes the word from the record: bit 7 from `admin`, bits 4-6 gone.
        RightsBoxes clicked = r.boxes;
        clicked.notify = false;
        // All four low boxes would give 15. Without `notify`, bit 3 worth 8, it is 7, and the bit
        // for the administrator stays off because the first argument is false.
        const int word = RecomputeRights(false, true, clicked);
        QCOMPARE(word, 7);
        QVERIFY(word <= 15);
        // Stored with the next post of the user record.
        MemTable &t = dm.Korisnik.table();
        t.setValue(0, t.fieldIndex(u"prava_pristupa"), word);
        // RunLogin left the guard set and this test doesn't clear it; LoadUserSettings has to, or
        // the post would not get through to the column read next.
        dm.Korisnik.post(0);
        QCOMPARE(scalar(QStringLiteral("select \"prava_pristupa\" from KORISNICI where \"kod\" = 6")).toInt(), 7);
    }

    void userSettingsWithoutAUserRowClearTheGuard()
    {
        // No record to read (a new user being inserted, a row index gone stale): nothing to show,
        // but later posts must still reach the database.
        TZUVA_DM dm(localParams(m_fdb, QStringLiteral("admin"), QStringLiteral("tajna")));
        QVERIFY(dm.Connect());
        QVERIFY(RunLogin(dm, false).ok());
        dm.setEditEventsGuard(false);
        // The table holds one row, so index 7 stands for the stale one.
        QVERIFY(!LoadUserSettings(dm, 7, block('\0')).ok);
        QVERIFY(!dm.editEventsGuard());
        MemTable &t = dm.Korisnik.table();
        const QString before = t.text(0, t.fieldIndex(u"komentar"));
        t.setValue(0, t.fieldIndex(u"komentar"), QStringLiteral("Nakon čuvara"));
        dm.Korisnik.post(0);
        QCOMPARE(scalar(QStringLiteral("select \"komentar\" from KORISNICI where \"kod\" = 5")).toString(),
                 QStringLiteral("Nakon čuvara"));
        // Puts the old comment back, as the tests share the database.
        t.setValue(0, t.fieldIndex(u"komentar"), before);
        dm.Korisnik.post(0);
    }

    // UserRecordChanged reacts to moving through the list: it takes the code of the new row and
    // loads that user's settings, unless the guard is set.
    void userScroll()
    {
        TZUVA_DM dm(localParams(m_fdb, QStringLiteral("admin"), QStringLiteral("tajna")));
        QVERIFY(dm.Connect());
        QVERIFY(RunLogin(dm, true).ok());
        // Guard set (the login has not finished): ignored.
        QVERIFY(!UserRecordChanged(dm, 1, false, block('\0')).handled);
        dm.setEditEventsGuard(false);
        const MemTable &t = dm.Korisnik.table();
        // Row 1 of the list ordered by `kod` is user 5, whose block is valid, so nothing is
        // rewritten here.
        UserScrollResult r = UserRecordChanged(dm, 1, false, block('\0'));
        QVERIFY(r.handled);
        QCOMPARE(r.userCode, int(t.integer(1, 0)));
        QVERIFY(r.settings.ok);
        QVERIFY(!dm.editEventsGuard());
        // With the third argument true the row is not used for the code, although row 1 exists;
        // the result is kUserUnknown.
        r = UserRecordChanged(dm, 1, true, block('\0'));
        QCOMPARE(r.userCode, kUserUnknown);

        // The second argument decides first: false gives LatestData whatever the first one is. The
        // first one matters when the second is true.
        QCOMPARE(ReloadAfterUserChange(true, true), UserReload::Nothing);
        QCOMPARE(ReloadAfterUserChange(true, false), UserReload::LatestData);
        QCOMPARE(ReloadAfterUserChange(false, true), UserReload::StationList);
        QCOMPARE(ReloadAfterUserChange(false, false), UserReload::LatestData);
    }

    void recompute_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("program");
        QTest::addColumn<int>("boxes"); // bits 0-3 of the four boxes, 7 for the display-only box
        QTest::addColumn<int>("word");
        // 0x8f is 128 + 15. Bit 7 is dropped because it follows the admin flag and not its box,
        // which leaves 15.
        QTest::newRow("all boxes, not admin") << false << true << 0x8f << 15;
        QTest::newRow("admin") << true << true << 0x01 << 129;
        // This row and the next show that bit 0 follows its box: the program flag doesn't set it
        // alone, and its absence doesn't clear it.
        QTest::newRow("program without box") << false << true << 0x00 << 0;
        QTest::newRow("box without program") << false << false << 0x01 << 1;
        QTest::newRow("web and notify") << false << false << 0x0a << 10;
        // The 128 comes from the admin flag; the box in bit 7 is ignored, as the first row shows
        // with the flag off.
        QTest::newRow("admin box ignored") << true << false << 0x80 << 128;
    }
    void recompute()
    {
        QFETCH(bool, admin);
        QFETCH(bool, program);
        QFETCH(int, boxes);
        QFETCH(int, word);
        QCOMPARE(RecomputeRights(admin, program, RightsBoxesOf(boxes)), word);
    }

    // Covers the decision without a database. A typed null and a variant without a type are
    // separate rows because both must count as "no block".
    void decideBlock_data()
    {
        QTest::addColumn<QVariant>("konfig");
        QTest::addColumn<bool>("rewrite");
        QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << true;
        QTest::newRow("invalid") << QVariant() << true;
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << true;
        QTest::newRow("not Base64") << QVariant(QStringLiteral("***")) << true;
        QTest::newRow("105 bytes") << QVariant(ToBase64(block('a'))) << false;
        // The break sits in the middle of the 140 characters. Decoding skips white space, so the
        // block is still 105 bytes long and is kept with its line break.
        QTest::newRow("105 bytes with line breaks") << QVariant(ToBase64(block('a')).insert(70, QStringLiteral("\r\n"))) << false;
        QTest::newRow("104 bytes") << QVariant(ToBase64(block('a', 104))) << true;
        QTest::newRow("106 bytes") << QVariant(ToBase64(block('a', 106))) << true;
    }
    void decideBlock()
    {
        QFETCH(QVariant, konfig);
        QFETCH(bool, rewrite);
        const QByteArray current = block('c');
        const DisplayBlockDecision d = DecideDisplayBlock(konfig, current);
        QCOMPARE(d.rewrite, rewrite);
        QCOMPARE(d.block, rewrite ? current : block('a'));
        // The new column text is filled in for a rewrite and left empty when the stored block
        // stays.
        QCOMPARE(d.newKonfig, rewrite ? ToBase64(current) : QString());
    }

    // An invalid QDateTime in the second column stands for "must be refused". The sample hour,
    // 02:30 on 31 March 2024, is skipped by daylight saving in much of Europe; in UTC it exists
    // and must come through unchanged.
    void serverTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("time");
        const QDateTime t(QDate(2024, 3, 31), QTime(2, 30, 5), Qt::UTC);
        QTest::newRow("dashes") << "2024-03-31 02:30:05" << t;
        // The separators may differ from place to place; the digits have to stand at the right
        // positions.
        QTest::newRow("points and slashes") << "2024.03/31 02.30:05" << t;
        // A leading blank, the fraction and the line end are ignored, so the milliseconds are
        // lost.
        QTest::newRow("trailing text") << " 2024-03-31 02:30:05.123\r\n" << t;
        QTest::newRow("T") << "2024-03-31T02:30:05" << t;
        // Seconds are required; they are not filled up with 0.
        QTest::newRow("short") << "2024-03-31 02:30" << QDateTime();
        QTest::newRow("letters") << "2024-0a-31 02:30:05" << QDateTime();
        QTest::newRow("no such day") << "2024-02-30 02:30:05" << QDateTime();
        QTest::newRow("hour 24") << "2024-03-31 24:00:00" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void serverTime()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, time);
        const auto parsed = ParseServerTime(text);
        QCOMPARE(parsed.has_value(), time.isValid());
        if (parsed)
            QCOMPARE(*parsed, time);
    }

    // The reply has to carry a readable time after its prefix. An unreadable one and a missing one
    // both end as an empty optional.
    void serverTimeRequest()
    {
        auto state = std::make_shared<zuva::testsupport::FakeServiceState>();
        TPrijemParam p;
        TZUVA_DM dm(p, zuva::testsupport::fakeServiceFactory(state));
        QVERIFY(dm.Connect());
        state->onRequest = [](const QString &) { return std::optional<QString>(QStringLiteral(">>VrijemeServera:2024-01-05 10:11:12")); };
        QCOMPARE(QueryServerTime(dm), std::optional<QDateTime>(QDateTime(QDate(2024, 1, 5), QTime(10, 11, 12), Qt::UTC)));
        // Compared as a whole list, so it also shows that one query sends one request.
        QCOMPARE(state->requests, QStringList{QStringLiteral("##VrijemeServera**")});
        state->onRequest = [](const QString &) { return std::optional<QString>(QStringLiteral(">>VrijemeServera:sutra")); };
        QVERIFY(!QueryServerTime(dm));
        state->onRequest = [](const QString &) { return std::optional<QString>(); };
        QVERIFY(!QueryServerTime(dm));
        // Local mode never asks.
        TZUVA_DM local(localParams(m_fdb, QString(), QString()));
        QVERIFY(!QueryServerTime(local));
    }

    // Pins the exact text, including the two blanks after the dash.
    void windowTitle()
    {
        QCOMPARE(WindowTitle(QStringLiteral("admin"), QStringLiteral("Firebird")),
                 QStringLiteral("ZUVA Pregled v. 6.7.0 -  [admin] [Firebird]"));
    }
};

// Starts a QCoreApplication, so the tests run without a display. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstLogin)
#include "tst_login.moc"
