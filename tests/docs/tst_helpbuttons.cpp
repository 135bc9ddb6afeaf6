// Every "Pomoć" opens the documentation window on its topic: help document 0 after the login, the
// main menu's "Pomoć" on each tab, and the help buttons of the windows, each closing the window
// first when it is open.
#include "tests/support/demofixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/testsupport.h"

#include "core/docs/helptopics.h"
#include "core/presentation/displayperiod.h"
#include "ui/app/loginflow.h"
#include "ui/app/shellcontroller.h"
#include "ui/app/shellhooks.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaprogram.h"
#include "ui/docs/documentationhooks.h"
#include "ui/docs/documentationwindow.h"
#include "ui/correction/stationdatadialog.h"
#include "ui/files/dailyreportwindow.h"
#include "ui/graphs/graphwindow.h"
#include "ui/presentation/curvedialog.h"
#include "ui/presentation/presentationwindows.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace zuva;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives one running program over a copy of the demo database and checks the single documentation
// window after each help request. initTestCase builds the program and installs the window. Qt Test
// then runs the slots in declaration order, and they share that state: the first needs the program
// logged out, helpZeroAfterLogin logs it in for the later ones, and the last case closes the main
// window. Requests arrive through the main menu action, through a window's button and forward(),
// or straight through hooks().showHelp().
void clickHelp(QWidget &window)
{
    const QList<QPushButton *> buttons = window.findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == u"Pomoć"_s) {
            // isVisibleTo asks whether the button would show if the window did, because most
            // windows here are clicked without being shown. A failed check returns from this
            // helper only, so the caller carries on.
            QVERIFY(b->isVisibleTo(&window));
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    QFAIL("no button \"Pomoć\"");
}

} // namespace

class TstHelpButtons : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;
    // The program receives raw pointers to this and to m_prompter. Both are declared before
    // m_program so that they outlive it.
    std::unique_ptr<QSettings> m_ini;
    testsupport::FakePrompter m_prompter;
    std::unique_ptr<app::ZuvaProgram> m_program;
    docs::DocumentationWindow *m_docs = nullptr;

    app::ShellHooks &hooks() { return m_program->mainWindow().hooks(); }
    // The window is open on topic with the demo's title for it.
    void expectTopic(int topic, const QString &title)
    {
        QVERIFY(m_docs->isVisible());
        QCOMPARE(m_docs->topic(), topic);
        // A topic opened after switchAction was used must be back on the System document.
        QCOMPARE(m_docs->shownKind(), docs::DocumentKind::System);
        QCOMPARE(m_docs->windowTitle(), title);
        // The length tells a real document from an empty or token one; on failure the text itself
        // is printed.
        QVERIFY2(m_docs->editor()->toPlainText().size() > 100, qPrintable(m_docs->editor()->toPlainText()));
    }
    // As the program wires them: a window's help request goes to the shell's hook.
    template<typename Window, typename Signal>
    void forward(Window *window, Signal signal)
    {
        // The signal must carry the topic as an int. The hook is looked up at the time of the
        // request, not when connecting.
        connect(window, signal, this, [this](int topic) { hooks().showHelp(topic); });
    }

private slots:
    void initTestCase()
    {
        QString error;
        // Working on a copy lets the last case store a note without changing the demo database. An
        // empty path means the copy failed, with the reason in error.
        m_fdb = testsupport::demo::copy(u"helpbuttons"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_ini = std::make_unique<QSettings>(m_dir.filePath(u"ZUVA_prog.ini"_s), QSettings::IniFormat);
        m_ini->beginGroup(u"Pregled"_s);
        const QVariantMap profile = {{u"fb_tip"_s, 1}, {u"fb_host"_s, QString()}, {u"fb_baza"_s, m_fdb},
                                     {u"fb_user"_s, u"SYSDBA"_s}, {u"baza_lokal"_s, 1}, {u"uvijek_tcps"_s, 0},
                                     {u"zuva_user"_s, u"zuvakorisnik"_s}, {u"zuva_pass"_s, u"bramblewick"_s}};
        for (auto it = profile.begin(); it != profile.end(); ++it)
            m_ini->setValue(it.key(), it.value());
        // The same QSettings object becomes the program's store below, so the group must be
        // closed; left open, it would prefix every key used later with "Pregled/".
        m_ini->endGroup();
        m_ini->sync();

        app::ProgramOptions o;
        o.programFolder = m_dir.path();
        o.userDataFolder = m_dir.filePath(u"korisnik"_s);
        o.store = m_ini.get();
        o.keyFilePath = m_dir.filePath(u"ZUVA_prog.key"_s);
        o.installationFile = m_dir.filePath(u"nema_instalacije.ini"_s);
        o.prompter = &m_prompter;
        // Moving the options hands over the pointers inside them, not the objects, which remain
        // owned by this test.
        m_program = std::make_unique<app::ZuvaProgram>(std::move(o));
        // Any wait the shell asks for returns at once, so the login costs no real time.
        m_program->shell().setWait([](int) {});
        m_docs = docs::installDocumentation(*m_program);
        QVERIFY(m_docs);
        // The overview is not part of this test; its reload is what the help after login waits for.
        hooks().reloadLatestData = [](int) { return true; };
    }

    // Must stay ahead of helpZeroAfterLogin, since no case logs out again.
    void beforeLoginNothingOpens()
    {
        m_program->mainWindow().actionPomoc()->trigger();
        QVERIFY(!m_docs->isVisible());
    }

    void helpZeroAfterLogin()
    {
        m_program->mainWindow().show();
        // Runs the connection step directly instead of waiting for a timer; the login has to be
        // complete when the call returns.
        m_program->shell().connectTick();
        QVERIFY(m_program->shell().login().isLoggedIn());
        QCOMPARE(m_docs->topic(), 0);
        // Topic 0 is loaded with its title, but the window stays hidden until help is asked for.
        QVERIFY(!m_docs->isVisible());
        QCOMPARE(m_docs->windowTitle(), u"ZUVA Pregled"_s);
        QVERIFY(m_program->dm().shelp.isAttached()); // the user's note on it too
    }

    // The topic is not in the table: the test derives it as tab + 1, so tab 2 expects topic 3.
    // Topic 0 is the one used after the login.
    void mainMenuByTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("title");
        QTest::newRow("Pregled podataka") << 0 << u"Pregled podataka"_s;
        QTest::newRow("Tabela podataka") << 1 << u"Tabela podataka"_s;
        QTest::newRow("Graf podataka") << 2 << u"Graf podataka"_s;
        QTest::newRow("Konfiguracija prikaza") << 3 << u"Konfiguracija prikaza"_s;
        QTest::newRow("Korisnik/Dojava") << 4 << u"Korisnik i dojava"_s;
    }
    void mainMenuByTab()
    {
        QFETCH(int, tab);
        QFETCH(QString, title);
        m_program->mainWindow().tabs()->setCurrentIndex(tab);
        m_program->mainWindow().actionPomoc()->trigger();
        expectTopic(tab + 1, title);
    }

    void windowsButtons()
    {
        data::TZUVA_DM &dm = m_program->dm();
        // Declared before graph, which takes a reference to its overview and so must be destroyed
        // first.
        presentation::PresentationWindows presentation(dm, &m_program->mainWindow());
        presentation::CurveDialog curves(dm);
        forward(&curves, &presentation::CurveDialog::helpRequested);
        clickHelp(curves);
        expectTopic(110, u"Krivulje protoka"_s);

        graphs::GraphWindow graph(dm, *presentation.overview(), m_prompter);
        forward(&graph, &graphs::GraphWindow::helpRequested);
        // The tab is chosen before the click because the topic depends on it: tab 0 gives 10, tab
        // 1 gives 11.
        graph.tabs()->setCurrentIndex(0);
        clickHelp(graph);
        expectTopic(10, u"Prozor grafova"_s);
        graph.tabs()->setCurrentIndex(1);
        clickHelp(graph);
        expectTopic(11, u"Prozor grafova – tablica"_s);

        // The station data editor: topic 20 + its tab. It is modal, so the help window must be too.
        correction::StationDataDialog editor(dm, m_prompter, &m_program->mainWindow());
        // The period follows the demo's last hour instead of fixed dates: if that falls on the
        // 10th, it runs from the 8th to the 10th.
        QVERIFY(editor.loadPeriod(1001, 1, testsupport::demo::lastHour().date().addDays(-2), testsupport::demo::lastHour().date()));
        forward(&editor, &correction::StationDataDialog::helpRequested);
        const QStringList editorTitles = {u"Podaci stanice – podaci"_s, u"Podaci stanice – grafička obrada"_s,
                                          u"Podaci stanice – analiza"_s};
        for (int tab = 0; tab < 3; ++tab) {
            editor.tabs()->setCurrentIndex(tab);
            clickHelp(editor);
            expectTopic(20 + tab, editorTitles.at(tab));
        }
        // The clicks above reached an editor that was never shown and so blocked nothing. Modality
        // is set before show() because Qt does not apply a change to a window already visible.
        editor.setWindowModality(Qt::ApplicationModal);
        editor.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &editor);
        QTest::mouseClick(editor.helpButton(), Qt::LeftButton);
        QCOMPARE(m_docs->windowModality(), Qt::ApplicationModal);
        editor.reject();
        // Closed so that the daily report's click opens it afresh; the NonModal check below then
        // proves that the editor's modality does not stick.
        m_docs->close();

        files::DailyReportWindow daily(dm, m_dir.path());
        // clickHelp insists on a visible button, so help is made available first.
        daily.setHelpAvailable(true);
        forward(&daily, &files::DailyReportWindow::helpRequested);
        clickHelp(daily);
        expectTopic(100, u"Dnevni podaci stanice"_s);
        QCOMPARE(m_docs->windowModality(), Qt::NonModal);
    }

    void openWindowIsClosedFirst()
    {
        hooks().showHelp(1);
        m_docs->switchAction()->trigger();
        // Typing at the end adds to the note and leaves its present text intact.
        m_docs->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_docs->editor(), u"nespremljeno"_s);
        // Questions from earlier steps would spoil the exact count below.
        m_prompter.questions.clear();
        m_prompter.answer = QMessageBox::No;
        hooks().showHelp(3);
        // Answering No to "Zatvaranje" brings no second question, and the window still moves on to
        // topic 3. With Yes, as in the next case, "Spremanje promjena" follows.
        QCOMPARE(m_prompter.questions.size(), 1);
        QCOMPARE(m_prompter.questions.first().title, u"Zatvaranje"_s);
        expectTopic(3, u"Graf podataka"_s);
    }

    // Ending the program offers an unsaved note for saving before the database closes.
    void endingTheProgramAsksForTheNote()
    {
        hooks().showHelp(4);
        m_docs->switchAction()->trigger();
        m_docs->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_docs->editor(), u"na kraju"_s);
        m_prompter.questions.clear();
        m_prompter.answer = QMessageBox::Yes; // end, close, save
        QVERIFY(m_program->shell().closeMainWindow());
        QCOMPARE(m_prompter.questions.size(), 3);
        QCOMPARE(m_prompter.questions.at(1).title, u"Zatvaranje"_s);
        QCOMPARE(m_prompter.questions.at(2).title, u"Spremanje promjena"_s);
        QString html;
        // Reads the row through the database file's path instead of the program's data module, so
        // the note must really have been stored. ID 4 is the topic opened above; the stored text
        // has to be decoded before it can be searched.
        QVERIFY(docs::documentFromStoredText(
            testsupport::scalar(m_fdb, u"select TEKST from DOKUMENTACIJA where VLASNIK = 1 and ID = 4"_s).toString(), &html));
        QVERIFY(html.contains(u"na kraju"_s));
    }

    void cleanupTestCase()
    {
        // Ends the program while the settings, the prompter and the temporary folder still exist.
        m_program.reset();
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TstHelpButtons)
#include "tst_helpbuttons.moc"
