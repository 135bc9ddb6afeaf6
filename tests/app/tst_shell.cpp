// The shell as a user meets it: start-up, first run, failed connects and retries, the message
// panel, the close question, the restart after a stray exception and a dropped service link.
#include "shellfixture.h"

#include "core/data/zuvadm.h"
#include "ui/app/splashpanel.h"
#include "ui/app/statuspanels.h"
#include "ui/app/tform_konfiguracija.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaapplication.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <stdexcept>

using namespace zuva::app;
using namespace zuva::app::test;
using namespace Qt::StringLiterals;

namespace {
// Runs the complete program object in a test process and checks what the window, splash panel,
// status bar and prompter show after each step. All tests but exceptionDuringRestartEndsProgram
// build a fresh ProgramFixture, write the profile they need, and then call create(), because the
// settings are already loaded when it returns. The connection is driven either by start() with
// real timers or by direct calls to connectTick() and clockTick(), which need no waiting.
// Questions and message boxes are collected in f.prompter, and f.service plays the remote side, so
// both can be set or inspected between steps.
const QString kFailed = QStringLiteral("Povezivanje nije uspjelo.\r\nProvjerite konfiguraciju.");
// Differs from kFailed only in its second line, so the text a test expects also tells whether the
// shell will try again by itself. The 5 seconds agree with the 5000 ms interval checked in
// unreachableDatabaseRetriesEvery5s().
const QString kRetry = QStringLiteral("Povezivanje nije uspjelo.\r\nSlijedeće povezivanje za 5 sekundi.");

// Throws from its event handler, like any slot that lets an exception escape.
class Thrower final : public QObject
{
public:
    // The tests post the User event instead of calling a method, so the exception comes out of
    // event delivery while the event loop runs and not out of the test body.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Pokvaren odgovor");
        // Everything else has to reach the base class, which handles timers, deferred deletion and
        // queued calls for a QObject.
        return QObject::event(e);
    }
};
} // namespace

// All tests share the one application object made in main(), so a handler set on it stays in force
// for later tests until it is replaced. A slot ending in _data fills the rows for the test of the
// same name, and Qt Test runs the slots in the order declared here.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void startUpState();
    void commandLineChoosesProfile_data();
    void commandLineChoosesProfile();
    void firstRunOpensDialogWithoutQuestion();
    void unreachableDatabaseRetriesEvery5s();
    void badDatabaseFileGivesMessage_data();
    void badDatabaseFileGivesMessage();
    void corruptSettingShownNothingWritten();
    void longMessageBecomesHint_data();
    void longMessageBecomesHint();
    void closeQuestion_data();
    void closeQuestion();
    void configurationQuestionNoKeepsRetrying();
    void strayExceptionRestartsCommunication();
    void exceptionDuringRestartEndsProgram();
    void remoteLoginTakesServerClock_data();
    void remoteLoginTakesServerClock();
    void droppedServiceReconnects();
    void serviceMessagesReachConsole();
};

// Looks at the program twice: after create(), when nothing is scheduled, and again right after
// start(). The event loop does not get the chance to run the first connect before the test ends.
void TestShell::startUpState()
{
    ProgramFixture f;
    // The profile must exist before create(): with it firstRunMarker() is 0, without it -1, as
    // commandLineChoosesProfile() shows. The database file itself is not created.
    f.writeLocalProfile(f.dir.filePath(QStringLiteral("nema.fdb")));
    ZuvaProgram &p = f.create();
    TForm_pregled &w = p.mainWindow();
    QCOMPARE(p.firstRunMarker(), 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("ZUVA - Pregled"));
    QCOMPARE(w.tabs()->count(), 5);
    const QStringList titles { u"Pregled podataka"_s, u"Tabela podataka"_s, u"Graf podataka"_s,
        u"Konfiguracija prikaza"_s, u"Korisnik/Dojava"_s };
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(w.tabs()->tabText(i), titles.at(i));
        // Before a login only the first tab can be seen. The others exist from the start, so their
        // indexes and titles stay fixed when they are shown later.
        QCOMPARE(w.tabs()->isTabVisible(i), i == 0);
    }
    QCOMPARE(w.tabs()->currentIndex(), 0);
    QCOMPARE(w.splash()->caption(), QStringLiteral(" ZUVA - Hidrovela"));
    QCOMPARE(w.splash()->progress(), QStringLiteral("Povezivanje..."));
    QVERIFY(w.splash()->autoConnectBox()->isChecked());
    QVERIFY(!w.splash()->autoConnectBox()->isEnabled());
    QVERIFY(!w.adminMenuAction()->isVisible());
    QCOMPARE(w.statusPanels()->text(2).isEmpty(), false);

    // Files the program writes go to "Datoteke" beside it (writable here).
    QVERIFY(p.dataFolder().besideProgram);
    QVERIFY(QDir(f.dir.filePath(QStringLiteral("Datoteke"))).exists());
    QCOMPARE(p.params().programFolder, f.dir.path() + u'/');
    // The data-view interval: three days back to the end of today.
    QCOMPARE(p.viewStart().date().daysTo(p.viewEnd().date()), 3);
    // The end is the last millisecond of today, so the dates are 3 days apart. Midnight of the
    // next day would make it 4.
    QCOMPARE(p.viewEnd().time(), QTime(23, 59, 59, 999));

    w.show();
    // The sizes below are meaningful only once the platform has really shown the window.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.width(), 906);
    // 906 is the narrowest; the window may widen and be maximised, never shrink below its start.
    QCOMPARE(w.minimumWidth(), 906);
    QCOMPARE(w.minimumHeight(), w.height());
    QVERIFY(w.maximumWidth() > 906);
    QVERIFY(w.maximumHeight() > w.height());

    QVERIFY(!p.shell().connectTimer().isActive());
    // start() only arms the timer. The first attempt would come from the event loop 500 ms later,
    // so the lines below still see the waiting state.
    p.start();
    QVERIFY(p.shell().connectTimer().isActive());
    QCOMPARE(p.shell().connectTimer().interval(), 500);
    // The clock timer belongs to an established connection; remoteLoginTakesServerClock() finds it
    // running after a login.
    QVERIFY(!p.shell().clockTimer().isActive());
}

void TestShell::commandLineChoosesProfile_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("noSsl");
    QTest::newRow("profile then switch") << QStringList { u"Split"_s, u"BezSSL"_s } << u"PregledSplit"_s << true;
    // A profile name counts only as the first argument, while the switch works in either place:
    // with BezSSL first, "Split" is ignored and the section stays "Pregled".
    QTest::newRow("switch then name") << QStringList { u"BezSSL"_s, u"Split"_s } << u"Pregled"_s << true;
    QTest::newRow("nothing") << QStringList {} << u"Pregled"_s << false;
}

void TestShell::commandLineChoosesProfile()
{
    QFETCH(QStringList, args);
    QFETCH(QString, section);
    QFETCH(bool, noSsl);
    ProgramFixture f;
    ZuvaProgram &p = f.create(args);
    QCOMPARE(p.firstRunMarker(), -1);
    QVERIFY(f.ini->childGroups().contains(section));
    // Creation adds the chosen section even though no profile was written. The size of 1 shows
    // that naming a profile does not create the plain "Pregled" section beside it.
    QCOMPARE(f.ini->childGroups().size(), 1);
    QCOMPARE(p.params().noSsl, noSsl);
}

// The configuration dialog is modal and runs its own event loop, so the test cannot simply act
// after opening it. A timer polls every 50 ms and plays the user from inside that loop, and the
// test then waits for the connect that follows OK.
void TestShell::firstRunOpensDialogWithoutQuestion()
{
    ProgramFixture f;
    ZuvaProgram &p = f.create();
    QCOMPARE(p.firstRunMarker(), -1);
    // Both spies must be in place before start(), or the disconnect that precedes the dialog would
    // be missed.
    QSignalSpy connects(&p.dm(), &zuva::data::TZUVA_DM::connected);
    QSignalSpy disconnects(&p.dm(), &zuva::data::TZUVA_DM::disconnected);

    // The user fills in a database that is not there and closes the dialog with OK.
    bool dialogSeen = false;
    QTimer user;
    user.setInterval(50);
    // With the dialog as context object the lambda is disconnected when the dialog is destroyed,
    // so it cannot fire afterwards.
    connect(&user, &QTimer::timeout, &p.configDialog(), [&] {
        auto *dlg = qobject_cast<TForm_konfiguracija *>(QApplication::activeModalWidget());
        // The timer keeps ticking while the clicks and keys below are handled. Setting the flag
        // before the first of them keeps a second tick from filling in the form again. The cast
        // gives null while no dialog is open or another kind of window is modal.
        if (!dlg || dialogSeen)
            return;
        dialogSeen = true;
        // A radio button reacts only on its indicator and label, and the centre of a wide one may
        // lie beyond both. A point near the left edge hits the indicator.
        QTest::mouseClick(dlg->findChild<QRadioButton *>(u"rbFirebird"_s), Qt::LeftButton, {}, QPoint(8, 8));
        // keyClicks() types into the text already there, so the old value is selected and deleted
        // first. An empty text then just leaves the field cleared.
        auto retype = [dlg](const QString &name, const QString &text) {
            QLineEdit *e = dlg->findChild<QLineEdit *>(name);
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, text);
        };
        retype(u"edServer"_s, QString());
        // The folder "nema" is not expected to exist, so the connect after OK fails and the final
        // text becomes kFailed.
        retype(u"edBaza"_s, QDir::tempPath() + u"/nema/baze.fdb"_s);
        QTest::mouseClick(dlg->findChild<QPushButton *>(u"btnOK"_s), Qt::LeftButton);
    });
    user.start();

    p.mainWindow().show();
    p.start();
    QTRY_VERIFY_WITH_TIMEOUT(dialogSeen, 5000);
    // A longer limit than for the dialog, since it covers saving, one connect attempt and its
    // failure.
    QTRY_COMPARE_WITH_TIMEOUT(p.mainWindow().splash()->progress(), kFailed, 20000);
    user.stop();

    QVERIFY(f.prompter.questions.isEmpty()); // no "VEZA NA BAZU BIĆE PREKINUTA" on a first run
    // Read from the settings, not from the running parameters, so it shows that OK stored the
    // choice.
    QCOMPARE(f.ini->value(u"Pregled/fb_tip"_s).toInt(), 1); // the dialog saved
    QVERIFY(!p.params().sqlServer);
    QCOMPARE(connects.count(), 0);
    // One disconnect before the dialog, one inside the single connect after it.
    QCOMPARE(disconnects.count(), 2);
    QVERIFY(p.mainWindow().message().startsWith(u'['));
    // After a configuration change nothing is retried by itself.
    QVERIFY(!p.shell().connectTimer().isActive());
    QVERIFY(!p.shell().clockTimer().isActive());
}

// Leaves the work to the real timers: the first attempt fails, the connect timer is set to 5000 ms
// and the same failure comes round again.
void TestShell::unreachableDatabaseRetriesEvery5s()
{
    ProgramFixture f;
    f.writeLocalProfile(f.dir.filePath(QStringLiteral("nema/baze.fdb")));
    ZuvaProgram &p = f.create();
    QSignalSpy attempts(&p.dm(), &zuva::data::TZUVA_DM::disconnected); // every Connect starts with one
    p.mainWindow().show();
    p.start();
    QTRY_COMPARE_WITH_TIMEOUT(p.mainWindow().splash()->progress(), kRetry, 10000);
    const QString errors = p.mainWindow().message();
    QVERIFY2(errors.startsWith(u'[') && errors.endsWith(QLatin1String("] ")), qPrintable(errors));
    // The window shows the data module's own error text unchanged, each error in square brackets
    // followed by a space.
    QCOMPARE(errors, p.dm().connectionErrors());
    QCOMPARE(p.shell().connectTimer().interval(), 5000);
    QVERIFY(p.shell().connectTimer().isActive());
    // A repeating timer keeps the attempts coming without being armed again after each failure.
    QVERIFY(p.shell().connectTimer().isSingleShot() == false);
    QVERIFY(f.prompter.messages.isEmpty()); // never a box for connection problems

    // The next attempt really comes about 5 s later, with the same outcome.
    const int before = int(attempts.count());
    // The count is taken after the first failure, so only a new attempt can raise it. The 8
    // seconds leave 3 to spare over the 5 second interval.
    QTRY_VERIFY_WITH_TIMEOUT(attempts.count() > before, 8000);
    // The attempt is counted at its beginning, before its outcome is known, so the failure text is
    // waited for separately.
    QTRY_COMPARE_WITH_TIMEOUT(p.mainWindow().splash()->progress(), kRetry, 5000);
    QVERIFY(p.shell().connectTimer().isActive());
    QCOMPARE(p.shell().connectTimer().interval(), 5000);
}

void TestShell::badDatabaseFileGivesMessage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    // The line is 23 bytes long and repeated 200 times, 4600 bytes in all, so a later write into
    // the file would show in the comparison at the end.
    QTest::newRow("not a database") << QByteArray("ovo nije baza podataka\n").repeated(200) << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("a folder") << QByteArray() << false;
}

// The path exists in every row, unlike in the tests with a missing file, but holds text, nothing
// at all, or is a folder. Calling connectTick() directly runs the attempt to its end, so the
// results are compared at once without waiting.
void TestShell::badDatabaseFileGivesMessage()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    ProgramFixture f;
    const QString path = f.dir.filePath(u"pokvarena.fdb"_s);
    if (readable) {
        // The file object lives only in this block, so its content is flushed and closed before
        // the program opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    f.writeLocalProfile(path);
    ZuvaProgram &p = f.create();
    p.mainWindow().show();
    p.shell().connectTick();
    QCOMPARE(p.mainWindow().splash()->progress(), kRetry);
    QVERIFY(p.mainWindow().message().startsWith(u'['));
    QVERIFY(f.prompter.messages.isEmpty());
    if (readable) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content); // nothing written into it
    }
}

// Two unusable values in an otherwise good profile: each is replaced by a fallback and reported,
// and the settings file keeps the bad text for the user to correct.
void TestShell::corruptSettingShownNothingWritten()
{
    ProgramFixture f;
    f.writeLocalProfile(f.dir.filePath(u"nema.fdb"_s));
    f.writeProfile({ { u"timeout"_s, u"pet sekundi"_s }, { u"zuva_pass"_s, u"enc1:pokvareno"_s } });
    QFile ini(f.ini->fileName());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The raw bytes are kept, not the parsed values, so even a rewrite that changed only order or
    // layout would be noticed.
    const QByteArray before = ini.readAll();
    ini.close();
    ZuvaProgram &p = f.create();
    QCOMPARE(p.firstRunMarker(), 0);
    // "pet sekundi" is no number, so the timeout falls back to 5000 ms, and the password that
    // cannot be read becomes empty. That makes the 2 problems below.
    QCOMPARE(p.params().timeoutMs, 5000);
    QVERIFY(p.params().userPassword.isEmpty());
    QCOMPARE(p.startupProblems().size(), 2);
    QVERIFY(p.mainWindow().message().contains(u"\"timeout\""_s));
    QVERIFY(p.mainWindow().message().contains(u"ponovno u konfiguraciji"_s));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), before);
}

void TestShell::longMessageBecomesHint_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("hint");
    QTest::newRow("80") << 80 << false;
    // 80 characters is the longest text without a hint, 81 the shortest with one.
    QTest::newRow("81") << 81 << true;
    QTest::newRow("empty") << 0 << false;
}

// message() returns the whole text whatever its length. The length decides only whether the status
// bar's tooltip repeats it.
void TestShell::longMessageBecomesHint()
{
    QFETCH(int, length);
    QFETCH(bool, hint);
    ProgramFixture f;
    ZuvaProgram &p = f.create();
    const QString text(length, u'x');
    p.mainWindow().setMessage(text);
    QCOMPARE(p.mainWindow().message(), text);
    QCOMPARE(p.mainWindow().statusBar()->toolTip(), hint ? text : QString());
}

void TestShell::closeQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("No") << int(QMessageBox::No) << false;
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
}

void TestShell::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    ProgramFixture f;
    f.writeLocalProfile(f.dir.filePath(QStringLiteral("nema.fdb")));
    ZuvaProgram &p = f.create();
    p.mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.mainWindow()));
    p.start();
    // The prompter answers at once from this field, so it has to be set before the action is
    // triggered.
    f.prompter.answer = QMessageBox::StandardButton(answer);
    p.mainWindow().actionIzlaz()->trigger();
    QCOMPARE(f.prompter.questions.size(), 1);
    QCOMPARE(f.prompter.questions.at(0).title, QStringLiteral("ZUVA pregled"));
    QCOMPARE(f.prompter.questions.at(0).text, QStringLiteral("Završiti rad s programom ?"));
    QCOMPARE(f.prompter.questions.at(0).icon, QMessageBox::Question);
    // The program's window is both the sign of a refused close and the start of the next check:
    // start() left a connect pending, which only Yes may cancel.
    QCOMPARE(p.mainWindow().isVisible(), !closes);
    // Answering No leaves everything running: the pending connect still comes.
    QCOMPARE(p.shell().connectTimer().isActive(), !closes);
}

// One failed attempt first puts the retry timer in motion. Refusing the question must then leave
// the dialog closed and that timer as it was, still at 5000 ms.
void TestShell::configurationQuestionNoKeepsRetrying()
{
    ProgramFixture f;
    f.writeLocalProfile(f.dir.filePath(QStringLiteral("nema.fdb")));
    ZuvaProgram &p = f.create();
    p.mainWindow().show();
    p.shell().connectTick();
    QVERIFY(p.shell().connectTimer().isActive());
    f.prompter.answer = QMessageBox::No;
    p.mainWindow().actionKonfiguracija()->trigger();
    QCOMPARE(f.prompter.questions.size(), 1);
    QCOMPARE(f.prompter.questions.at(0).title, QStringLiteral("Promjena konfiguracije"));
    QCOMPARE(f.prompter.questions.at(0).text,
        QStringLiteral("VEZA NA BAZU BIĆE PREKINUTA\r\nda bi mogli promijeniti konfiguraciju.\r\nNASTAVITI ?"));
    QCOMPARE(f.prompter.questions.at(0).icon, QMessageBox::Warning);
    QVERIFY(!p.configDialog().isVisible());
    QVERIFY(p.shell().connectTimer().isActive());
    QCOMPARE(p.shell().connectTimer().interval(), 5000);
}

void TestShell::strayExceptionRestartsCommunication()
{
    ProgramFixture f;
    f.writeRemoteProfile();
    // Passes the running application to the program, which no other test does. An exception caught
    // there has to reach this program's restart.
    ZuvaProgram &p = f.create({ u"BezSSL"_s }, qobject_cast<ZuvaApplication *>(qApp));
    p.mainWindow().show();
    // Neither start() nor connectTick() is called here, so a count of 1 can only come from the
    // restart.
    QSignalSpy attempts(&p.dm(), &zuva::data::TZUVA_DM::connected);

    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTRY_COMPARE(attempts.count(), 1);
    // Connected again, shown without the protocol suffixes, no retry timer.
    QCOMPARE(p.mainWindow().splash()->progress(), QStringLiteral("Na vezi."));
    QCOMPARE(p.shell().connectionDescription(),
        QStringLiteral("ZUVA servis na ") + p.params().serviceHost + QStringLiteral(":9099"));
    QVERIFY(!p.shell().connectTimer().isActive());
    QVERIFY(p.mainWindow().windowTitle().endsWith(QLatin1String(":9099]")));

    // The same with a service that does not answer: the failure texts and still no retry.
    f.service->openOk = false;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // The text is kFailed, not kRetry: a restart that fails leaves the next attempt to the user,
    // as after a configuration change.
    QTRY_COMPARE(p.mainWindow().splash()->progress(), kFailed);
    QCOMPARE(p.mainWindow().message(), QStringLiteral("[Servis se ne javlja] "));
    QVERIFY(!p.shell().connectTimer().isActive());
    QVERIFY(!p.shell().clockTimer().isActive());
}

// Plays a restart that itself fails. The handler throws again, which has to end the program
// instead of starting another restart; the terminate handler only sets a flag, so the test process
// lives on.
void TestShell::exceptionDuringRestartEndsProgram()
{
    auto *app = qobject_cast<ZuvaApplication *>(qApp);
    bool ended = false;
    int restarts = 0;
    Thrower thrower;
    app->setExceptionHandler([&](const QString &message) {
        ++restarts;
        QCOMPARE(message, QStringLiteral("Pokvaren odgovor"));
        throw std::runtime_error("još jedna");
    });
    app->setTerminateHandler([&] { ended = true; });
    // Has to be registered before the event is delivered. Qt Test also fails the test if the
    // expected message never comes.
    QTest::ignoreMessage(QtCriticalMsg, "ZUVA Pregled: greška za vrijeme restarta komunikacije, kraj rada.");
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTRY_VERIFY(ended);
    // A second exception must not lead back into the handler, or restarts could follow one another
    // without end.
    QCOMPARE(restarts, 1);
    // Both lambdas hold references to locals of this function, so they are taken off the shared
    // application before those go out of scope.
    app->setExceptionHandler({});
    app->setTerminateHandler({});
}

void TestShell::remoteLoginTakesServerClock_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("maroon");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("service clock") << QStringList {} << u">>VrijemeServera:2031-05-06 07:08:09"_s << true << u"(SSL)"_s;
    // "sutra" is not a time, so the session clock does not count as coming from the service and
    // the panel keeps another colour. The row also drops the (SSL) suffix.
    QTest::newRow("unreadable clock, BezSSL")
        << QStringList { u"BezSSL"_s } << u">>VrijemeServera:sutra"_s << false << QString();
}

void TestShell::remoteLoginTakesServerClock()
{
    QFETCH(QStringList, args);
    QFETCH(QString, reply);
    QFETCH(bool, maroon);
    QFETCH(QString, suffix);
    ProgramFixture f;
    f.writeRemoteProfile();
    // The reply must be ready before connectTick(), because the login inside it asks for the time.
    f.answerServerTime(reply);
    ZuvaProgram &p = f.create(args);
    p.mainWindow().show();
    p.shell().connectTick();
    QCOMPARE(p.mainWindow().splash()->kindLine(), QStringLiteral("Z U V A [Udaljeni]"));
    const QString description
        = QStringLiteral("ZUVA servis na ") + p.params().serviceHost + QStringLiteral(":9099") + suffix;
    QCOMPARE(
        p.mainWindow().windowTitle(), QStringLiteral("ZUVA Pregled v. 6.7.0 -  [zuvakorisnik] [") + description + u']');
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(p.shell().clockTimer().isActive());
    // One column serves two checks: the clock's source and the maroon colour that shows it to the
    // user.
    QCOMPARE(p.shell().sessionClock().fromService, maroon);
    QCOMPARE(p.mainWindow().statusPanels()->clockColor() == QColor(128, 0, 0), maroon);
    // A single tick moves the service's 07:08:09 to 07:08:10 and the connected time to 0:00:01.
    // With the unreadable reply the time is not known beforehand, so only the start of the panel
    // text is compared.
    p.shell().clockTick();
    if (maroon)
        QCOMPARE(p.mainWindow().connectionPanel(), QStringLiteral("NA VEZI  07:08:10  [0:00:01]"));
    else
        QVERIFY(p.mainWindow().connectionPanel().startsWith(QLatin1String("NA VEZI  ")));
}

void TestShell::droppedServiceReconnects()
{
    ProgramFixture f;
    f.writeRemoteProfile();
    ZuvaProgram &p = f.create();
    p.mainWindow().show();
    p.shell().connectTick();
    QVERIFY(p.mainWindow().isTabShown(TForm_pregled::TabKorisnik));
    p.shell().clockTick();
    QVERIFY(p.mainWindow().connectionPanel().startsWith(QLatin1String("NA VEZI")));

    f.service->connected = false;
    // The loss is noticed on the next clock tick, not at the moment the link drops.
    p.shell().clockTick();
    QCOMPARE(p.mainWindow().connectionPanel(), QStringLiteral("PREKID VEZE"));
    QCOMPARE(p.mainWindow().splash()->progress(), QStringLiteral("Prekid veze na udaljeni server."));
    // The two timers change places: the clock stops and the connect timer takes over with the 5
    // second interval.
    QVERIFY(!p.shell().clockTimer().isActive());
    QVERIFY(p.shell().connectTimer().isActive());
    QCOMPARE(p.shell().connectTimer().interval(), 5000);
    QVERIFY(!p.mainWindow().isTabShown(TForm_pregled::TabKorisnik)); // back to the splash state
    QVERIFY(!p.mainWindow().adminMenuAction()->isVisible());

    // The reconnect logs in again by itself.
    p.shell().connectTick();
    QVERIFY(p.mainWindow().isTabShown(TForm_pregled::TabKorisnik));
    QVERIFY(p.shell().clockTimer().isActive());
}

void TestShell::serviceMessagesReachConsole()
{
    ProgramFixture f;
    f.writeRemoteProfile();
    ZuvaProgram &p = f.create();
    QStringList log, messages;
    p.mainWindow().hooks().appendServiceLog = [&](const QStringList &l) { log << l; };
    p.mainWindow().hooks().appendServiceMessages = [&](const QStringList &l) { messages << l; };
    p.mainWindow().hooks().serviceMessageLines = [] {
        return QStringList { u"prijenos"_s, u"Preneseno: 40%"_s, u"Brzina: 12 KB/sek"_s };
    };
    // The hooks are set before the login, and the service's lines only after it, so what arrives
    // below was fetched by the following clockTick().
    p.shell().connectTick();
    f.service->logLines = QStringList { u"spojeno"_s };
    f.service->messages = QStringList { u"Stanica 101 javlja"_s };
    p.shell().setPendingReply(1, 30);
    p.shell().clockTick();
    QCOMPARE(log, QStringList { u"spojeno"_s });
    QCOMPARE(messages, QStringList { u"Stanica 101 javlja"_s });
    // With reply mode 1 the message goes to the console and also into a box, and the mode falls
    // back to 0, so later messages raise no further box.
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.prompter.messages.at(0).title, QStringLiteral("Poruka ZUVA servisa"));
    QCOMPARE(f.prompter.messages.at(0).icon, QMessageBox::Information);
    QCOMPARE(p.shell().pendingReplyMode(), 0);

    p.shell().setPendingReply(2);
    p.shell().clockTick();
    // Mode 2 sends the progress lines to the service instead: the first of the three lines from
    // the hook is left out. The box count stays at 1.
    QCOMPARE(f.service->transferTexts, (QStringList { u"Preneseno: 40%"_s, u"Brzina: 12 KB/sek"_s }));
    QCOMPARE(f.prompter.messages.size(), 1);
}

// Written out because the tests need qApp to be a ZuvaApplication. With the plain application of
// QTEST_MAIN the casts to it would give null.
int main(int argc, char *argv[])
{
    zuva::app::ZuvaApplication app(argc, argv);
    TestShell test;
    return zuva::testsupport::runCheckedTests(&test, argc, argv); // see tests/support/testmain.h
}

#include "tst_shell.moc"
