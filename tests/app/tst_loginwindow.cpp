// The login as the user sees it, against a real embedded database made from the centre's schema:
// the failure box, the window title, what an administrator sees and an ordinary user does not,
// the rights boxes and moving between users.
#include "shellfixture.h"

#include "core/data/zuvadm.h"
#include "tests/support/testsupport.h"
#include "ui/app/loginflow.h"
#include "ui/app/splashpanel.h"
#include "ui/app/statuspanels.h"
#include "ui/app/tform_konfiguracija.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/userpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

using namespace zuva::app;
using namespace zuva::app::test;
using namespace Qt::StringLiterals;

namespace {
// A fresh database with four users: the administrator, an ordinary user with every right bit set,
// a user whose name holds a quote, and one without the right to use the program.
QString makeDatabase(const QTemporaryDir &dir)
{
    const QString fdb = dir.filePath(u"zuva.fdb"_s);
    // An empty string means success, here and in the result of this function; otherwise it is the
    // error text.
    const QString error = zuva::testsupport::createSchemaDatabase(fdb);
    if (!error.isEmpty())
        return error;
    {
        // The inner block ends the life of the database handle and the query before the connection
        // is removed below. Qt warns that a connection is still in use if handles to it remain.
        QSqlDatabase db = zuva::testsupport::openEmbedded(fdb, u"priprema"_s);
        if (!db.isOpen())
            return db.lastError().text();
        QSqlQuery q(db);
        // Column names are quoted because they are in lower case, which Firebird would otherwise
        // fold to upper case. Doubled quotes in the values stand for one, so the third user is
        // O'Neil with the password x'y. The rights word 129 is 128 + 1, and 255 has all eight low
        // bits set although ivo's admin column is 'N'.
        const char *rows[] = {
            "insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\", "
            "\"pripadnost\", \"komentar\") values (1, 'zuvakorisnik', 'bramblewick', 'D', 'D', 129, 'Hidrovela', "
            "'Administrator')",
            "insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\") "
            "values (2, 'ivo', 'tajna', 'D', 'N', 255)",
            "insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\") "
            "values (3, 'O''Neil', 'x''y', 'D', 'N', 1)",
            "insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\") "
            "values (4, 'nina', 'nina', 'N', 'N', 1)",
        };
        for (const char *sql : rows)
            if (!q.exec(QString::fromLatin1(sql)))
                return q.lastError().text();
        // The preparing connection is closed before the program opens the same file with its own.
        db.close();
    }
    QSqlDatabase::removeDatabase(u"priprema"_s);
    return {};
}

// Adds a prepared database and two recording hooks to the program fixture. The lists keep every
// call in order, so a test can tell one reload from two, and which user each was for.
struct LoginFixture : ProgramFixture
{
    QList<int> reloadedFor;
    QList<bool> adminChanges;
    QString error;

    // The database and the local profile are written before the program is created, and the hooks
    // are set before any login. A database error does not stop this method; it stays in the error
    // member, which each test checks before it starts the connection.
    ZuvaProgram &open(const QString &user, const QString &password)
    {
        error = makeDatabase(dir);
        writeLocalProfile(dir.filePath(u"zuva.fdb"_s), user, password);
        ZuvaProgram &p = create();
        ShellHooks &h = p.mainWindow().hooks();
        // Takes the place of the real reload: it notes the user code and reports success without
        // reading data. Both hooks capture the fixture, so it must live as long as they can be
        // called.
        h.reloadLatestData = [this](int code) {
            reloadedFor << code;
            return true;
        };
        h.administratorChanged = [this](bool admin) { adminChanges << admin; };
        p.mainWindow().show();
        return p;
    }
};

// Returns null when no child has this type and name. The tests use the result directly, so a
// renamed widget ends in a crash and not in a failed comparison.
template <typename W> W *child(QWidget *w, const char *name)
{
    return w->findChild<W *>(QString::fromLatin1(name));
}

// Clicks the mark at the left edge, since the centre of a wide check box may lie on the empty part
// of its row.
void clickBox(QCheckBox *b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}
} // namespace

// Each test builds its own database and program, then calls connectTick and clockTick itself
// instead of waiting for the timers. One connectTick covers both connecting and logging in, so
// results are compared straight after it.
class TestLoginWindow : public QObject
{
    Q_OBJECT

private slots:
    void administratorLogsIn();
    void ordinaryUserSeesLess();
    void nameWithQuoteLogsIn();
    void refused_data();
    void refused();
    void rightsBoxesRecomputeAnotherUsersWord();
    void messageStaysElevenTicks();
    void configurationChangeLogsInAgain();
    void restartLogsInAgain();
    void wrongPasswordAfterLoginLogsOut();
};

void TestLoginWindow::administratorLogsIn()
{
    LoginFixture f;
    ZuvaProgram &p = f.open(u"zuvakorisnik"_s, u"bramblewick"_s);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    TForm_pregled &w = p.mainWindow();
    p.shell().connectTick();

    // The whole flag word is compared, so any further flag set beside LocalConnected would fail
    // the test.
    QCOMPARE(p.dm().connectionFlags(), int(zuva::data::TZUVA_DM::LocalConnected));
    QVERIFY2(f.prompter.messages.isEmpty(), qPrintable(f.prompter.messages.value(0).text));
    QCOMPARE(w.windowTitle(), u"ZUVA Pregled v. 6.7.0 -  [zuvakorisnik] [LAN]"_s);
    QCOMPARE(w.splash()->progress(), u"Na vezi."_s);
    QCOMPARE(w.splash()->kindLine(), u"Z U V A [Lokal]"_s);
    QCOMPARE(w.message(), QString());
    for (int t = 0; t < 5; ++t)
        QVERIFY(w.isTabShown(TForm_pregled::Tab(t)));
    QCOMPARE(p.shell().login().currentUserCode(), 1);
    QVERIFY(p.shell().login().isAdministrator());
    // One entry in each list shows that a login reports the administrator state once and reloads
    // once, for user code 1.
    QCOMPARE(f.adminChanges, QList<bool> { true });
    QCOMPARE(f.reloadedFor, QList<int> { 1 });

    // Administrator's menus and controls.
    QVERIFY(w.adminMenuAction()->isVisible());
    QVERIFY(w.adminMenuAction()->isEnabled());
    for (QAction *a : { w.actionKontrola(), w.actionKrivulje(), w.actionSviKorisnici(), w.actionDodajStanicu(),
             w.actionPodaciStanice(), w.actionNeaktivne() })
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    // isVisible is true only when all parents are shown too, so the user tab must be in front
    // before its controls are checked.
    w.tabs()->setCurrentIndex(TForm_pregled::TabKorisnik);
    UserPanel *u = w.userPanel();
    QTableView *grid = child<QTableView>(u, "gridKorisnici");
    QVERIFY(grid->isVisible());
    // Passwords never show in clear in the users grid.
    const int sifra = p.dm().Korisnik.table().fieldIndex(u"sifra"_s);
    // A column that is not found gives -1, so the index is checked first; a renamed column must
    // not pass as hidden.
    QVERIFY(sifra >= 0 && grid->isColumnHidden(sifra));
    QVERIFY(!grid->isColumnHidden(p.dm().Korisnik.table().fieldIndex(u"naziv"_s)));
    QVERIFY(child<QGroupBox>(u, "gbPravaKorisnika")->isVisible());
    QVERIFY(!child<QToolBar>(u, "navKorisnik")->isVisible());
    QVERIFY(!child<QLineEdit>(u, "edNazivKorisnika")->isReadOnly());
    QVERIFY(child<QLineEdit>(u, "edPripadnost")->isVisible());
    QVERIFY(child<QLineEdit>(u, "edSifra")->isVisible());
    // The comment box is 92 high while the administrator's extra fields are shown. For an ordinary
    // user, who does not see them, it is 180.
    QCOMPARE(child<QTextEdit>(u, "edKomentar")->height(), 92);
    QCOMPARE(child<QLineEdit>(u, "edNazivKorisnika")->text(), u"zuvakorisnik"_s);
    QCOMPARE(child<QLineEdit>(u, "edPripadnost")->text(), u"Hidrovela"_s);
    QVERIFY(child<QCheckBox>(u, "cbAdministrator")->isChecked());
    // 129: database access and database administrator.
    const zuva::data::RightsBoxes expected { true, false, false, false, true };
    // 129 has bits 0 and 7 set, which tick the first and the last of the five boxes.
    QCOMPARE(u->rightsBoxes(), expected);

    // The clock runs in the normal colour (local: the program's own clock).
    QVERIFY(p.shell().clockTimer().isActive());
    QVERIFY(!p.shell().connectTimer().isActive());
    QVERIFY(!p.shell().sessionClock().fromService);
    // One tick by hand moves the session time from zero to 0:00:01, the ending expected below.
    p.shell().clockTick();
    QVERIFY(w.connectionPanel().startsWith(u"NA VEZI  "_s));
    QVERIFY(w.connectionPanel().endsWith(u"  [0:00:01]"_s));
}

// The user ivo has all rights bits set, including bit 7, but 'N' in the admin column. Hidden menus
// and disabled actions here show that the column decides who is an administrator, not the rights
// word.
void TestLoginWindow::ordinaryUserSeesLess()
{
    LoginFixture f;
    ZuvaProgram &p = f.open(u"ivo"_s, u"tajna"_s);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    TForm_pregled &w = p.mainWindow();
    p.shell().connectTick();
    QCOMPARE(w.windowTitle(), u"ZUVA Pregled v. 6.7.0 -  [ivo] [LAN]"_s);
    QCOMPARE(p.shell().login().currentUserCode(), 2);
    QCOMPARE(f.adminChanges, QList<bool> { false });
    QVERIFY(!w.adminMenuAction()->isVisible());
    QVERIFY(!w.adminMenuAction()->isEnabled());
    for (QAction *a : { w.actionKontrola(), w.actionKrivulje(), w.actionSviKorisnici(), w.actionDodajStanicu(),
             w.actionPodaciStanice(), w.actionNeaktivne() })
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    w.tabs()->setCurrentIndex(TForm_pregled::TabKorisnik);
    UserPanel *u = w.userPanel();
    QVERIFY(!child<QTableView>(u, "gridKorisnici")->isVisible());
    QVERIFY(!child<QGroupBox>(u, "gbPravaKorisnika")->isVisible());
    // The navigation bar takes the place of the grid: the administrator sees the grid without the
    // bar, the ordinary user the bar without the grid.
    QVERIFY(child<QToolBar>(u, "navKorisnik")->isVisible());
    QVERIFY(child<QLineEdit>(u, "edNazivKorisnika")->isReadOnly());
    QVERIFY(!child<QLineEdit>(u, "edPripadnost")->isVisible());
    QVERIFY(!child<QLineEdit>(u, "edSifra")->isVisible());
    QCOMPARE(child<QTextEdit>(u, "edKomentar")->height(), 180);
}

// Both the name and the password hold a quote. They must reach the user lookup unchanged, so the
// login succeeds without a message and the title shows the name as it is.
void TestLoginWindow::nameWithQuoteLogsIn()
{
    LoginFixture f;
    ZuvaProgram &p = f.open(u"O'Neil"_s, u"x'y"_s);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    p.shell().connectTick();
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(p.mainWindow().windowTitle(), u"ZUVA Pregled v. 6.7.0 -  [O'Neil] [LAN]"_s);
}

// Four ways to be refused, all expected to end in the same state and the same text. nina's
// password is right, but her program column is 'N'. The last password would make a condition true
// if it were pasted into SQL text, so it must count as nothing but a wrong password.
void TestLoginWindow::refused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << u"zuvakorisnik"_s << u"krivo"_s;
    QTest::newRow("unknown user") << u"netko"_s << u"bramblewick"_s;
    QTest::newRow("program N") << u"nina"_s << u"nina"_s;
    QTest::newRow("quote in password") << u"zuvakorisnik"_s << u"' or '1'='1"_s;
}

void TestLoginWindow::refused()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    LoginFixture f;
    ZuvaProgram &p = f.open(user, password);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    TForm_pregled &w = p.mainWindow();
    p.shell().connectTick();
    // Exactly one box is expected for one failed attempt. The prompter records it instead of
    // opening it, so the test does not block.
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.prompter.messages.at(0).title, u"Identifikacija korisnika"_s);
    // The box says where the name and password are fixed.
    QCOMPARE(f.prompter.messages.at(0).text,
        u"Naziv korisnika ili lozinka nisu poznati\r\n\r\nNaziv i lozinku korisnika ispravite u izborniku "
        "\"Konfiguracija\", u okviru \"Identifikacija korisnika\"."_s);
    QCOMPARE(f.prompter.messages.at(0).icon, QMessageBox::Critical);
    QCOMPARE(w.message(), u"KORISNIK NEPOZNAT ILI NEMA PRAVO PRISTUPA !"_s);
    QCOMPARE(w.windowTitle(), u"ZUVA - Pregled"_s);
    // -1 is the code for no user.
    QCOMPARE(p.shell().login().currentUserCode(), -1);
    // Counting starts at 1, so only the four tabs after the first are required to be hidden; after
    // a good login all five are checked.
    for (int t = 1; t < 5; ++t)
        QVERIFY(!w.isTabShown(TForm_pregled::Tab(t)));
    QVERIFY(w.splash()->isVisible());
    QVERIFY(!w.adminMenuAction()->isVisible());
    QVERIFY(f.reloadedFor.isEmpty());
    QVERIFY(w.userPanel()->isEnabled());
}

// Follows one rights word from the grid through the check boxes to the database. Moving to another
// user makes that user current, a click recalculates the word in memory, and leaving the row
// writes it.
void TestLoginWindow::rightsBoxesRecomputeAnotherUsersWord()
{
    LoginFixture f;
    ZuvaProgram &p = f.open(u"zuvakorisnik"_s, u"bramblewick"_s);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    TForm_pregled &w = p.mainWindow();
    w.actionSviKorisnici()->setChecked(true); // "Vidi sve korisnike" before the connect
    p.shell().connectTick();
    zuva::data::MemTable &users = p.dm().Korisnik.table();
    // All four users are loaded, including nina, who may not use the program.
    QCOMPARE(users.rowCount(), 4);

    // The administrator moves to ivo (rights word 255, not an administrator) in the users grid.
    int ivo = -1;
    // The row is found by name, so the test does not depend on the order in which the users were
    // loaded.
    for (int r = 0; r < users.rowCount(); ++r)
        if (users.text(r, users.fieldIndex(u"naziv"_s)) == u"ivo"_s)
            ivo = r;
    QVERIFY(ivo >= 0);
    // Drops the entry from the administrator's own login, so the list below holds only what the
    // move caused.
    f.reloadedFor.clear();
    auto *grid = child<QTableView>(w.userPanel(), "gridKorisnici");
    grid->setCurrentIndex(grid->model()->index(ivo, 0));
    QCOMPARE(w.userPanel()->currentRow(), ivo);
    QCOMPARE(p.shell().login().currentUserCode(), 2);
    QCOMPARE(f.reloadedFor, QList<int> { 2 }); // local mode, not on the user tab: the overview follows
    const zuva::data::RightsBoxes all { true, true, true, true, true };
    QCOMPARE(w.userPanel()->rightsBoxes(), all);

    // The tab is changed only after the move, because the reload checked above is expected while
    // another tab is in front. The boxes also have to be visible before they can be clicked.
    w.tabs()->setCurrentIndex(TForm_pregled::TabKorisnik);
    const int word = users.fieldIndex(u"prava_pristupa"_s);
    // All five boxes are ticked for 255, so this click clears one, worth 8. The new word is built
    // from the boxes: 1 + 2 + 4 = 7. Bits 4 to 6 have no box and are lost, and bit 7 is not taken
    // from its box.
    clickBox(child<QCheckBox>(w.userPanel(), "cbPravoDojava"));
    QCOMPARE(users.integer(ivo, word), 7); // bits 4-6 dropped, bit 7 follows admin = 'N'
    QVERIFY(!child<QCheckBox>(w.userPanel(), "cbPravoAdministrator")->isChecked());
    QCOMPARE(users.rowState(ivo), zuva::data::MemTable::RowState::Modified); // not posted yet
    clickBox(child<QCheckBox>(w.userPanel(), "cbPravoAdministrator")); // display only
    QVERIFY(!child<QCheckBox>(w.userPanel(), "cbPravoAdministrator")->isChecked());
    QCOMPARE(users.integer(ivo, word), 7);

    // Leaving the record posts it; the database then holds the new word.
    grid->setCurrentIndex(grid->model()->index(ivo == 0 ? 1 : 0, 0));
    // The query reads the table itself and not the grid's copy in memory, so it shows whether the
    // row was really written.
    QSqlQuery q(p.dm().database());
    QVERIFY(q.exec(u"select \"prava_pristupa\" from KORISNICI where \"kod\" = 2"_s));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 7);
}

// A message survives eleven clock ticks and the twelfth clears it. The second round repeats this
// with a new text, to show that the count goes back to zero after clearing and does not carry on.
void TestLoginWindow::messageStaysElevenTicks()
{
    LoginFixture f;
    ZuvaProgram &p = f.open(u"zuvakorisnik"_s, u"bramblewick"_s);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    p.shell().connectTick();
    TForm_pregled &w = p.mainWindow();
    w.setMessage(u"OK."_s);
    for (int tick = 1; tick <= 11; ++tick) {
        p.shell().clockTick();
        QCOMPARE(w.message(), u"OK."_s);
    }
    p.shell().clockTick();
    QCOMPARE(w.message(), QString());
    // The count starts again only after the panel was cleared.
    w.setMessage(u"drugi"_s);
    for (int tick = 1; tick <= 11; ++tick)
        p.shell().clockTick();
    QCOMPARE(w.message(), u"drugi"_s);
    p.shell().clockTick();
    QCOMPARE(w.message(), QString());
}

// Opening and closing the configuration without any change, then answering Yes, must lead to a
// complete new login for the same user.
void TestLoginWindow::configurationChangeLogsInAgain()
{
    LoginFixture f;
    ZuvaProgram &p = f.open(u"zuvakorisnik"_s, u"bramblewick"_s);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    p.shell().connectTick();
    // Set in advance, because the question comes while the trigger below is still running and the
    // test has no other chance to answer.
    f.prompter.answer = QMessageBox::Yes;
    bool dialogClosed = false;
    QTimer user;
    user.setInterval(50);
    // The action opens a modal dialog and does not return until it is closed, so the closing has
    // to come from a timer that runs inside the dialog's own event loop. It looks every 50 ms
    // until the dialog is the active modal widget. The flag is set before the close, so it acts
    // once.
    connect(&user, &QTimer::timeout, &p.configDialog(), [&] {
        if (QApplication::activeModalWidget() == &p.configDialog() && !dialogClosed) {
            dialogClosed = true;
            p.configDialog().close();
        }
    });
    user.start();
    p.mainWindow().actionKonfiguracija()->trigger();
    user.stop();
    // Without this check the test could pass although the dialog never appeared.
    QVERIFY(dialogClosed);
    QCOMPARE(f.prompter.questions.size(), 1);
    QCOMPARE(p.mainWindow().windowTitle(), u"ZUVA Pregled v. 6.7.0 -  [zuvakorisnik] [LAN]"_s);
    QVERIFY(p.mainWindow().isTabShown(TForm_pregled::TabKorisnik));
    // The new login is already finished when the trigger returns, so no connection attempt may
    // still be pending.
    QVERIFY(!p.shell().connectTimer().isActive());
    // User 1 appears twice, once for the first login and once for the new one. The outer brackets
    // keep the comma in the list from splitting the macro's arguments.
    QCOMPARE(f.reloadedFor, (QList<int> { 1, 1 }));
}

// A restart after an error must log the same user in again within the call. The connect timer is
// idle and the clock runs afterwards, the same state as after a normal login.
void TestLoginWindow::restartLogsInAgain()
{
    LoginFixture f;
    ZuvaProgram &p = f.open(u"zuvakorisnik"_s, u"bramblewick"_s);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    p.shell().connectTick();
    p.shell().restartCommunication(u"Neočekivana greška"_s);
    QCOMPARE(p.mainWindow().splash()->progress(), u"Na vezi."_s);
    QCOMPARE(p.mainWindow().windowTitle(), u"ZUVA Pregled v. 6.7.0 -  [zuvakorisnik] [LAN]"_s);
    QVERIFY(p.shell().clockTimer().isActive());
    QVERIFY(!p.shell().connectTimer().isActive());
}

// The user logs in, then changes the password in "Konfiguracija" to a wrong one: the new login is
// refused and nothing may still claim the previous user or a working session.
void TestLoginWindow::wrongPasswordAfterLoginLogsOut()
{
    LoginFixture f;
    ZuvaProgram &p = f.open(u"zuvakorisnik"_s, u"bramblewick"_s);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    TForm_pregled &w = p.mainWindow();
    p.shell().connectTick();
    QCOMPARE(w.windowTitle(), u"ZUVA Pregled v. 6.7.0 -  [zuvakorisnik] [LAN]"_s);
    // This tick lets the panel claim a session first, so the check at the end can show that the
    // claim is gone.
    p.shell().clockTick();
    QVERIFY(w.connectionPanel().startsWith(u"NA VEZI  "_s));

    f.prompter.answer = QMessageBox::Yes;
    bool typed = false;
    QTimer user;
    user.setInterval(50);
    connect(&user, &QTimer::timeout, &p.configDialog(), [&] {
        if (QApplication::activeModalWidget() == &p.configDialog() && !typed) {
            typed = true;
            // The text is set directly because only the saved value matters here, and OK then
            // closes the dialog so that the trigger can return.
            child<QLineEdit>(&p.configDialog(), "edLozinka")->setText(u"krivo"_s);
            child<QPushButton>(&p.configDialog(), "btnOK")->click();
        }
    });
    user.start();
    w.actionKonfiguracija()->trigger();
    user.stop();
    QVERIFY(typed);

    // The first login raised no message, so this single one belongs to the refused second attempt.
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY(f.prompter.messages.at(0).text.contains(u"izborniku \"Konfiguracija\""_s));
    QCOMPARE(p.shell().login().currentUserCode(), -1);
    QVERIFY(!p.shell().login().isLoggedIn());
    QCOMPARE(w.windowTitle(), u"ZUVA - Pregled"_s);
    // The title returns to its form from before any login, and the earlier user's name must not
    // remain in it.
    QVERIFY(!w.windowTitle().contains(u"zuvakorisnik"_s));
    QCOMPARE(w.message(), u"KORISNIK NEPOZNAT ILI NEMA PRAVO PRISTUPA !"_s);
    QVERIFY(w.splash()->isVisible());
    for (int t = 1; t < 5; ++t)
        QVERIFY(!w.isTabShown(TForm_pregled::Tab(t)));
    QVERIFY(!w.adminMenuAction()->isVisible());
    // The clock still watches the connection, without claiming a session.
    QVERIFY(p.shell().clockTimer().isActive());
    // The panel is compared after a fresh tick, since its earlier text was written while the user
    // was still logged in.
    p.shell().clockTick();
    QCOMPARE(w.connectionPanel(), u"KORISNIK NIJE PRIJAVLJEN"_s);
}

// Creates the QApplication these widgets need and runs the private slots in the order of their
// declaration, refused once for each data row.
QTEST_MAIN(TestLoginWindow)
#include "tst_loginwindow.moc"
