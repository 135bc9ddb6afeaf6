// The window "Evidencija rada prijemnog centra" driven as a user would, on a copy of the demo
// database: directly and through the real zuva_servis. Each log kind with its detail pane, the
// scopes, the users' log, the station navigator, both statistics with their chart, the help topics,
// and nothing queried while nobody is logged in.

#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "core/monitoring/sqlconsole.h"
#include "core/monitoring/statistics.h"
#include "core/presentation/overviewload.h"
#include "core/service/remoteserviceclient.h"
#include "tests/support/demofixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"
#include "ui/monitoring/logpage.h"
#include "ui/monitoring/monitoringwindow.h"
#include "ui/monitoring/serviceconsolepage.h"
#include "ui/monitoring/sqlconsolepage.h"
#include "ui/monitoring/statisticspage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <qcustomplot.h>

using namespace zuva;
using namespace zuva::monitoring;
using namespace Qt::StringLiterals;

namespace {

// This is only the user's code. Whether the user counts as an administrator is answered
// separately, through m_admin.
constexpr int AdminUser = 1;

// All dates in these tests are counted from this day, so they keep to the period that the demo
// data covers.
QDate lastDay()
{
    return testsupport::demo::lastHour().date();
}

// The row of the grid whose column holds value; -1 when none.
int rowWith(const data::MemTable &t, QStringView column, const QString &value)
{
    const int c = t.fieldIndex(column);
    // Gives the first match from the top. Values are compared as whole texts, so looking for TIP
    // "1" does not stop at "10" or "41".
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.text(r, c) == value)
            return r;
    // Callers must check for -1 before they make a model index of the result.
    return -1;
}

} // namespace

// All tests share one copy of the database and one running service, while each opens its own
// connection and window. init() resets the user, the help topics and the prompter, but not the
// database: what sqlConsole() writes to STANICE stays there for later tests.
class TstMonitoringWindow : public QObject
{
    Q_OBJECT

    QString m_fdb;
    // Declared before m_servis, because members are destroyed in reverse order: the runner goes
    // first, and the folder it was started in is removed after it.
    QTemporaryDir m_dir;
    testsupport::ServisRunner m_servis;
    // Stands in for the message boxes. It gives the answer set beforehand and records questions
    // and messages, so no modal dialog can stop a test.
    testsupport::FakePrompter m_prompter;
    // The window reads this and m_admin through callbacks, so a test changes the user by assigning
    // here, without touching the window.
    int m_user = AdminUser;
    bool m_admin = true;
    QList<int> m_helpTopics;

    // Opens the same database either directly or through the service, and gives a null pointer
    // when the service cannot be reached. Inside this class the name hides QObject::connect, so
    // signal connections have to be written with the QObject:: prefix.
    std::unique_ptr<data::TZUVA_DM> connect(bool remote)
    {
        if (!remote)
            return testsupport::demo::connectLocal(m_fdb);
        // User and password must be the pair that initTestCase() gives to the service.
        auto dm = std::make_unique<data::TZUVA_DM>(
            testsupport::serviceParams(m_servis.tcpPort(), u"zuvakorisnik"_s, u"bramblewick"_s),
            service::remoteServiceFactory());
        if (!dm->Connect())
            return {};
        return dm;
    }

    // The window keeps using dm, so the caller has to declare the connection before the window;
    // locals are then destroyed in the right order. The callbacks hold this, and the test object
    // outlives every window.
    std::unique_ptr<MonitoringWindow> makeWindow(data::TZUVA_DM &dm)
    {
        MonitoringContext c;
        // From lastDay() - 20 to lastDay() is 21 days with both ends counted, which is where the
        // 21 rows in statistics() come from.
        c.fromDate = [] { return lastDay().addDays(-20); };
        c.toDate = [] { return lastDay(); };
        c.userCode = [this] { return m_user; };
        c.administrator = [this] { return m_admin; };
        c.showHelp = [this](int topic) { m_helpTopics << topic; };
        auto w = std::make_unique<MonitoringWindow>(dm, m_prompter, std::move(c));
        return w;
    }

    // Shared by the _data slots of the tests that must behave alike in both modes. Each of those
    // tests runs twice and picks its connection by this column.
    void addModes()
    {
        QTest::addColumn<bool>("remote");
        QTest::newRow("lokalno") << false;
        QTest::newRow("servis") << true;
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = testsupport::demo::copy(u"evidencija_prozor"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        testsupport::ServisSettings s;
        s.database = m_fdb;
        s.users = {{u"zuvakorisnik"_s, u"bramblewick"_s}};
        // start() reports failure by its text: an empty string means that the service is running.
        const QString started = m_servis.start(m_dir.path(), s);
        QVERIFY2(started.isEmpty(), qPrintable(started));
    }

    // Qt Test calls this before every test and every data row. The answer returns to No, so a
    // question that a test did not expect is refused.
    void init()
    {
        m_user = AdminUser;
        m_admin = true;
        m_helpTopics.clear();
        m_prompter.questions.clear();
        m_prompter.messages.clear();
        m_prompter.answer = QMessageBox::No;
    }

    void logKinds_data() { addModes(); }
    // The kinds as the user clicks through them, with the decoded detail of the current row.
    void logKinds()
    {
        QFETCH(bool, remote);
        auto dm = connect(remote);
        QVERIFY(dm);
        // The record is loaded before the window is made, since the window takes the selected
        // station from dm.
        QVERIFY(presentation::loadStationRecord(*dm, 1003).ok);
        auto w = makeWindow(*dm);
        w->openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        LogPage *logs = w->logPage();
        QCOMPARE(w->windowTitle(), u"Evidencija rada prijemnog centra"_s);
        QCOMPARE(w->page(), MonitoringWindow::PageLogs);
        QCOMPARE(logs->kind(), 0);
        // The service page belongs to a connection through the service; on a direct connection its
        // tab must stay hidden.
        QCOMPARE(w->pages()->isTabVisible(MonitoringWindow::PageService), remote);
        QCOMPARE(logs->kindLabel()->text(), u"Originalne SMS poruke koje je poslala stanica"_s);

        // GPRS messages: a binary day record decoded, then the modem's text.
        logs->kindGroup()->button(4)->click();
        QCOMPARE(logs->kindLabel()->text(), u"Detaljna GPRS kominikacija"_s);
        QVERIFY(logs->grid()->model()->rowCount() > 10);
        int row = rowWith(logs->rows(), u"TIP", u"1"_s);
        QVERIFY(row >= 0);
        // A row of rows() is used as a row of the grid's model, so both must keep the same order.
        // Making it current is what fills the detail pane.
        logs->grid()->setCurrentIndex(logs->grid()->model()->index(row, 0));
        QVERIFY2(logs->detailText().startsWith(u"Dnevni podaci stanice \"1003\""_s), qPrintable(logs->detailText()));
        QVERIFY(logs->detailText().contains(u"Podaci senzora #1: "_s));
        row = rowWith(logs->rows(), u"TIP", u"41"_s);
        QVERIFY(row >= 0);
        logs->grid()->setCurrentIndex(logs->grid()->model()->index(row, 0));
        // The decoder separates lines with carriage return and line feed, as the log tests show,
        // but the text read back from the window has line feeds alone.
        QVERIFY(logs->detailText().startsWith(u"Telit:\n\n+CSQ: "_s));

        // Blocks: the block-list report with its CRC verdicts.
        logs->kindGroup()->button(9)->click();
        QVERIFY(logs->grid()->model()->rowCount() > 0);
        // No row is picked after the click on the kind, so this also checks that the first row
        // becomes current and its detail is shown at once.
        QVERIFY2(logs->detailText().contains(u"Broj blokova: 2"_s), qPrintable(logs->detailText()));
        QVERIFY(logs->detailText().contains(u", CRC OK"_s));

        // The centre's own records: scope "Sistem"; the navigator is for "Izabrana" only.
        logs->kindGroup()->button(5)->click();
        // The window started with kind 0, which sets "Izabrana", and changing to kind 5 keeps that
        // scope. That is why the navigator is still on before "Sistem" is clicked.
        QVERIFY(w->navigator()->isEnabled());
        logs->scopeGroup()->button(int(LogScope::System))->click();
        QVERIFY(logs->lastStatement().contains(u"(\"Stanica\" = -99)"_s));
        QVERIFY(logs->grid()->model()->rowCount() > 0);
        QVERIFY(!w->navigator()->isEnabled());
        QVERIFY(!logs->detailText().isEmpty());
        // Kind 0 brings "Izabrana" back.
        logs->kindGroup()->button(0)->click();
        QCOMPARE(logs->scope(), LogScope::Selected);
        QVERIFY(w->navigator()->isEnabled());

        // The users' access log: no scope, no navigator, its own titles.
        logs->kindGroup()->button(UsersAccessLog)->click();
        QVERIFY(!logs->scopeBox()->isEnabled());
        QVERIFY(!w->navigator()->isEnabled());
        QVERIFY(logs->grid()->model()->rowCount() > 0);
        QCOMPARE(logs->grid()->model()->headerData(0, Qt::Horizontal).toString(), u"Termin"_s);
        QCOMPARE(logs->grid()->model()->headerData(4, Qt::Horizontal).toString(), u"Preneseno bajta"_s);
        QCOMPARE(logs->detailText(), QString());

        // Every kind shows rows for the station whose traffic it is.
        const struct
        {
            // Kinds 4, 5, 9 and 12 are missing from this list because they were clicked through
            // above. Kind 0 comes right after the users' log and sets its own scope, so its result
            // does not depend on the scope click before it.
            int kind;
            int scope;
            qint64 station;
        } cases[] = {{0, 1, 1001}, {1, 1, 1001}, {2, 1, 1001}, {3, 1, 1003}, {6, 0, 1001},
                     {7, 1, 6001}, {8, 1, 6003}, {10, 1, 1001}, {11, 1, 1001}};
        for (const auto &c : cases) {
            // Loading a record changes dm but does not tell the window. The clicks that follow run
            // the query again, and only then does the new station reach the log.
            QVERIFY(presentation::loadStationRecord(*dm, c.station).ok);
            logs->scopeGroup()->button(c.scope)->click();
            logs->kindGroup()->button(c.kind)->click();
            QVERIFY2(logs->grid()->model()->rowCount() > 0, qPrintable(logs->lastStatement()));
            QVERIFY2(!logs->detailText().isEmpty(), qPrintable(logs->lastStatement()));
        }
    }

    void navigator()
    {
        auto dm = connect(false);
        QVERIFY(dm);
        // The navigator moves through the rows of dm->ZadnjiPodaci, so the overview has to be
        // loaded before the window can step from station to station.
        QVERIFY(presentation::loadOverview(*dm, AdminUser, {}, 0).ok);
        auto w = makeWindow(*dm);
        w->openWindow();
        // Row -1 means that the navigator has not been moved yet, although the window already
        // shows a log.
        QCOMPARE(w->navigatorRow(), -1);
        QVERIFY(w->navigator()->isEnabled());
        // The argument is a direction and not a row: -2 goes to the first station, 2 to the last,
        // and -1 back by one.
        w->moveNavigator(-2);
        QCOMPARE(w->navigatorRow(), 0);
        const QString first = w->navigatorLabel()->text();
        QVERIFY(!first.isEmpty());
        const QString statement = w->logPage()->lastStatement();
        w->moveNavigator(2);
        QCOMPARE(w->navigatorRow(), dm->ZadnjiPodaci.table().rowCount() - 1);
        QVERIFY(w->navigatorLabel()->text() != first);
        // The station record followed and the log ran again for it.
        QVERIFY(w->logPage()->lastStatement() != statement);
        // Page 1 follows the navigator with the station statistics.
        w->setPage(MonitoringWindow::PageStatistics);
        const QString title = w->windowTitle();
        // Steps back from the last row. The title carries the station's number and name, so it
        // must change, provided the overview holds at least two stations.
        w->moveNavigator(-1);
        QVERIFY(w->windowTitle() != title);
        QVERIFY(w->windowTitle().startsWith(u"Statistika stanice "_s));
    }

    void statistics_data() { addModes(); }
    void statistics()
    {
        QFETCH(bool, remote);
        auto dm = connect(remote);
        QVERIFY(dm);
        QVERIFY(presentation::loadStationRecord(*dm, 1003).ok);
        auto w = makeWindow(*dm);
        w->openWindow();
        w->show();
        StatisticsPage *stats = w->statisticsPage();
        // Changing the tab is what runs the statistics; the title and the statement are checked
        // right after it.
        w->pages()->setCurrentIndex(MonitoringWindow::PageStatistics);
        QCOMPARE(w->windowTitle(), u"Statistika stanice 1003 - Sava - Rugvica"_s);
        QCOMPARE(stats->lastStatement(),
                 u"select * from STAT2('"_s + data::DateLiteral(lastDay().addDays(-20)) + u"','"_s
                     + data::DateLiteral(lastDay()) + u"',1003)"_s);
        QCOMPARE(stats->grid()->model()->rowCount(), 21);
        QCOMPARE(stats->grid()->model()->headerData(10, Qt::Horizontal).toString(), u"GPRS prijave"_s);
        // The statement gives eleven columns. The first is the date, which leaves ten count
        // columns and one series of bars for each.
        QCOMPARE(stats->bars().size(), 10);
        // The data counts use the left axis and the message and login counts the right one. Series
        // 4 is "Primljeno SMS", the first of the second group.
        QCOMPARE(stats->bars().at(0)->valueAxis(), stats->chart()->yAxis);
        QCOMPARE(stats->bars().at(4)->valueAxis(), stats->chart()->yAxis2);
        QCOMPARE(stats->chart()->yAxis->label(), u"Podaci"_s);
        QCOMPARE(stats->chart()->yAxis2->label(), u"SMS/GPRS"_s);
        QVERIFY(stats->bars().at(9)->data()->size() == 21);
        // isHidden() tells whether the box itself was hidden, while isVisible() would also be
        // false because of a hidden parent.
        QVERIFY(stats->connectionsOnlyBox()->isHidden());
        // The bar is found by its key on the axis, taken here from the first point. For a single
        // station the tip is just the day, the first of the range.
        QCOMPARE(stats->barTip(stats->bars().at(0)->data()->at(0)->key),
                 lastDay().addDays(-20).toString(u"dd.MM.yy"_s));

        // All stations for the window's date.
        stats->setWindowDate(lastDay().addDays(-1));
        stats->allStationsBox()->click();
        QCOMPARE(w->windowTitle(), u"Statistika stanica za "_s + lastDay().addDays(-1).toString(u"dd.MM.yy"_s));
        QVERIFY(stats->lastStatement().endsWith(u"order by SIFRA"_s));
        QVERIFY(stats->grid()->model()->rowCount() > 10);
        // Columns 0 and 3 are hidden but stay in the model, so the numbers of the other columns do
        // not shift: 1 is "Šifra", 2 is "Ime" and 3 is "Datum".
        QVERIFY(stats->grid()->isColumnHidden(0));
        QVERIFY(stats->grid()->isColumnHidden(3));
        QCOMPARE(stats->grid()->model()->headerData(1, Qt::Horizontal).toString(), u"Šifra"_s);
        QVERIFY(!w->navigator()->isEnabled());
        QVERIFY(!stats->connectionsOnlyBox()->isHidden());
        QVERIFY(stats->barTip(1).startsWith(u"Stanica:\r\n"_s));
        // Title clicks: "Ime" re-sorts, "Datum" does not.
        stats->grid()->horizontalHeader()->sectionClicked(2);
        QVERIFY(stats->lastStatement().endsWith(u"order by IME"_s));
        stats->grid()->horizontalHeader()->sectionClicked(3);
        QVERIFY(stats->lastStatement().endsWith(u"order by IME"_s));
        // Connections only: "Primljeno SMS" and "GPRS prijave".
        stats->connectionsOnlyBox()->click();
        int shown = 0;
        for (QCPBars *b : stats->bars())
            shown += b->visible() ? 1 : 0;
        // Two of the ten series remain, as in statisticsSeriesShown(). The bars are hidden and not
        // removed, so their indexes still hold for the checks below.
        QCOMPARE(shown, 2);
        QVERIFY(stats->bars().at(ReceivedSmsSeries)->visible() && stats->bars().at(GprsLoginsSeries)->visible());
        // The stacked view stacks each axis's bars.
        stats->stackedBox()->click();
        QCOMPARE(stats->bars().at(1)->barBelow(), stats->bars().at(0));
        // DataCountColumns is the first series of the right axis. It must stand on nothing:
        // stacked on a data series it would mix two scales.
        QCOMPARE(stats->bars().at(DataCountColumns)->barBelow(), nullptr);
        // Another date re-runs the all-stations statistics.
        stats->dateEdit()->setDate(lastDay().addDays(-2));
        QVERIFY(stats->lastStatement().contains(data::DateLiteral(lastDay().addDays(-2))));
        // Closing the window lets go of the rows and the chart.
        w->accept();
        QCOMPARE(stats->grid()->model()->rowCount(), 0);
        QVERIFY(stats->bars().isEmpty());
    }

    void helpTopics()
    {
        auto dm = connect(false);
        auto w = makeWindow(*dm);
        w->openWindow();
        // The window is never shown in this test, so isVisible() would be false; isVisibleTo()
        // asks whether the button would appear once its window does.
        QVERIFY(w->helpButton()->isVisibleTo(w.get()));
        w->helpButton()->click();
        w->setPage(MonitoringWindow::PageStatistics);
        w->helpButton()->click();
        // One button serves every page, and the topic follows the page that is open: 90 for the
        // logs, then 91 for the statistics.
        QCOMPARE(m_helpTopics, (QList<int>{90, 91}));
        w->setPage(MonitoringWindow::PageSql);
        QCOMPARE(w->windowTitle(), u"SQL komande"_s);
    }

    void nothingWhileLoggedOut()
    {
        auto dm = connect(false);
        QVERIFY(presentation::loadStationRecord(*dm, 1003).ok);
        // The user code -1 stands for nobody logged in. It is set before openWindow(), since
        // opening the window is what would run the first query.
        m_user = -1;
        auto w = makeWindow(*dm);
        w->openWindow();
        // An empty statement shows that no query was even built; an empty grid alone could also
        // come from a query without rows.
        QCOMPARE(w->logPage()->lastStatement(), QString());
        QCOMPARE(w->logPage()->grid()->model()->rowCount(), 0);
        w->logPage()->kindGroup()->button(5)->click();
        QCOMPARE(w->logPage()->lastStatement(), QString());
        w->setPage(MonitoringWindow::PageStatistics);
        QCOMPARE(w->statisticsPage()->lastStatement(), QString());
        QCOMPARE(w->statisticsPage()->grid()->model()->rowCount(), 0);
    }

    void sqlConsole_data() { addModes(); }
    // The administrator's console: the query into the grid, the refusals, both questions before a
    // statement, and the result saved as XML that reads back.
    void sqlConsole()
    {
        QFETCH(bool, remote);
        auto dm = connect(remote);
        QVERIFY(dm);
        auto w = makeWindow(*dm);
        w->openWindow();
        w->show();
        QVERIFY(w->pages()->isTabVisible(MonitoringWindow::PageSql));
        w->setPage(MonitoringWindow::PageSql);
        SqlConsolePage *sql = w->sqlPage();
        // isVisible() is true only when all the parents are shown too, so these checks rely on the
        // show() above and on the SQL page being the open one.
        QVERIFY(!sql->saveButton()->isVisible());
        sql->queryButton()->click();
        QVERIFY(sql->grid()->model()->rowCount() > 10);
        QVERIFY(sql->saveButton()->isVisible() && sql->fileTypeBox()->isVisible());
        QCOMPARE(sql->messages()->toPlainText(), QString());
        // The column titles as the statement names them, Croatian letters included.
        QStringList header;
        for (int c = 0; c < sql->grid()->model()->columnCount(); ++c)
            header << sql->grid()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(header, (QStringList{u"Šifra"_s, u"Naziv"_s, u"Vlasnik"_s, u"Osjetnik"_s, u"Info"_s}));
        // The quoted alias must come back letter for letter. In the service mode it also has to
        // survive the way there and back.
        sql->editor()->setPlainText(u"select \"puno_ime\" as \"Čvor Ćž Đš\" from STANICE"_s);
        sql->queryButton()->click();
        QCOMPARE(sql->grid()->model()->headerData(0, Qt::Horizontal).toString(), u"Čvor Ćž Đš"_s);
        sql->editor()->setPlainText(consoleInitialStatement());
        sql->queryButton()->click();

        // Saved as XML.
        const QString path = m_dir.filePath(remote ? u"servis.xml"_s : u"lokalno.xml"_s);
        // Replaces the file dialog. It gives a path only for type 2, so if the page asked for
        // another file type, nothing would be saved and opening the file would fail.
        sql->setSavePathChooser([path](int type) { return type == 2 ? path : QString(); });
        sql->fileTypes()->button(2)->click();
        m_prompter.answer = QMessageBox::No; // do not open the folder
        sql->saveButton()->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), u"ZUVA_Tabela"_s);
        int records = 0;
        // Each pass enters one child of the root, which is one record. Skipping to its end keeps
        // the fields inside it from being counted.
        while (xml.readNextStartElement()) {
            ++records;
            xml.skipCurrentElement();
        }
        // The loop also ends when the XML is broken, so this has to be checked before the count
        // can be believed.
        QVERIFY(!xml.hasError());
        QCOMPARE(records, sql->grid()->model()->rowCount());
        QCOMPARE(m_prompter.questions.size(), 1); // open the folder?
        // Cleared so that the counts below start at zero: one question for the refusal, then two
        // more for the accepted statement, 3 in all.
        m_prompter.questions.clear();

        // A statement is not a query; a query is not a statement.
        sql->editor()->setPlainText(u"update STANICE set \"opis\" = 'konzola' where \"qtmm_sifra\" = 1003"_s);
        sql->queryButton()->click();
        QCOMPARE(m_prompter.messages.last().text, u"VAŠ UPIT NIJE \"SELECT\" TIPA I NE MOŽE SE IZVRŠITI"_s);
        QVERIFY(!sql->saveButton()->isVisible());
        // No to the first question: nothing runs.
        m_prompter.answer = QMessageBox::No;
        sql->execButton()->click();
        QCOMPARE(m_prompter.questions.size(), 1);
        // The message area is still empty, so the statement did not run and did not fail either.
        QCOMPARE(sql->messages()->toPlainText(), QString());
        m_prompter.answer = QMessageBox::Yes;
        sql->execButton()->click();
        QCOMPARE(m_prompter.questions.size(), 3);
        // Index 2 is the second warning of the accepted run; index 0 belongs to the refused one.
        QCOMPARE(m_prompter.questions.at(2).title, u"UPOZORENJE"_s);
        QCOMPARE(sql->messages()->toPlainText(), u"SQL komanda izvršena."_s);
        // An update with a select inside it is refused as well. The number of questions stays at
        // 3, so the refusal comes before the warnings.
        sql->editor()->setPlainText(u"update STANICE set \"opis\" = 'x' where \"qtmm_sifra\" in (select 1 from rdb$database)"_s);
        sql->execButton()->click();
        QCOMPARE(m_prompter.messages.last().text, u"VAŠA SQL KOMANDA JE \"SELECT\" TIPA I NE MOŽE SE IZVRŠITI"_s);
        QCOMPARE(m_prompter.questions.size(), 3);
        // Errors are shown in the message area.
        sql->editor()->setPlainText(u"select * from NEMA_TABLICE"_s);
        sql->queryButton()->click();
        QVERIFY(sql->messages()->toPlainText().startsWith(u"Greška u SQL upitu:\n"_s));
        // Reads back the text "konzola" that the accepted update has stored, so this part depends
        // on the statement run earlier in the test.
        sql->editor()->setPlainText(u"select \"opis\" from STANICE where \"qtmm_sifra\" = 1003"_s);
        sql->queryButton()->click();
        // A memo column shows its marker until "Pokaži memo polja u tabeli" is ticked.
        QCOMPARE(sql->grid()->model()->index(0, 0).data().toString(), u"(MEMO)"_s);
        sql->memoBox()->click();
        // The query is run again after the box is ticked, and the stored text then has to stand
        // where the marker was.
        sql->queryButton()->click();
        QCOMPARE(sql->grid()->model()->index(0, 0).data().toString(), u"konzola"_s);
    }

    // Yes to the first warning and No to the second: nothing runs.
    void sqlConsoleSecondWarning()
    {
        // The shared prompter gives the same answer to every question, so this case needs one of
        // its own.
        struct YesThenNo final : app::Prompter
        {
            QStringList asked;
            QMessageBox::StandardButton ask(QWidget *, const QString &title, const QString &text, QMessageBox::Icon) override
            {
                asked << title + u'|' + text;
                // The question is appended first, so the size is 1 at the first question, which
                // gets Yes, and 2 at the second, which gets No.
                return asked.size() == 1 ? QMessageBox::Yes : QMessageBox::No;
            }
            void tell(QWidget *, const QString &, const QString &, QMessageBox::Icon) override {}
        } prompter;
        auto dm = connect(false);
        QVERIFY(dm);
        MonitoringContext c;
        c.userCode = [] { return AdminUser; };
        c.administrator = [] { return true; };
        MonitoringWindow w(*dm, prompter, std::move(c));
        w.openWindow();
        w.setPage(MonitoringWindow::PageSql);
        SqlConsolePage *sql = w.sqlPage();
        sql->editor()->setPlainText(u"update STANICE set \"opis\" = 'drugo ne' where \"qtmm_sifra\" = 1003"_s);
        sql->execButton()->click();
        QCOMPARE(prompter.asked,
                 (QStringList{u"UPOZORENJE|IZVRŠNA SQL KOMANDA MOŽE UZROKOVATI NEŽELJENE PROMJENE U BAZI !\r\nNASTAVITI ?"_s,
                              u"UPOZORENJE|U BAZI ĆE BITI IZVRŠENE PROMJENE !\r\nNASTAVITI ?"_s}));
        QCOMPARE(sql->messages()->toPlainText(), QString());
        // Asks the database file itself and not the window, which proves that nothing was stored,
        // whatever the page displays.
        QVERIFY(testsupport::scalar(m_fdb, u"select count(*) from STANICE where \"opis\" = 'drugo ne'"_s).toInt() == 0);
    }

    // Someone who is not an administrator has no SQL page, and the console runs nothing for him.
    void sqlConsoleRefused()
    {
        auto dm = connect(false);
        m_admin = false;
        auto w = makeWindow(*dm);
        w->openWindow();
        QVERIFY(!w->pages()->isTabVisible(MonitoringWindow::PageSql));
        // The page exists even though its tab is hidden, so the test can press its buttons. The
        // refusal therefore has to lie in the page and not only in the missing tab.
        SqlConsolePage *sql = w->sqlPage();
        sql->editor()->setPlainText(u"update STANICE set \"opis\" = 'ne' where \"qtmm_sifra\" = 1003"_s);
        // With Yes as the answer, a warning could not be what stops the statement. The empty list
        // of questions shows that the refusal comes earlier.
        m_prompter.answer = QMessageBox::Yes;
        sql->execButton()->click();
        QVERIFY(m_prompter.questions.isEmpty());
        QVERIFY(sql->messages()->toPlainText().contains(u"administrator"_s));
        sql->editor()->setPlainText(u"select \"opis\" from STANICE where \"qtmm_sifra\" = 1003"_s);
        sql->queryButton()->click();
        QCOMPARE(sql->grid()->model()->rowCount(), 0);
        QVERIFY(!sql->saveButton()->isVisibleTo(sql));
    }

    // Through the service: server information, connected stations, the direct test of a station
    // that is not on line, the listing and a download whose local name is only the base name.
    void serviceConsole()
    {
        // The service runs in m_dir and serves downloads from the folder Datoteke inside it.
        QDir(m_dir.path()).mkpath(u"Datoteke"_s);
        QFile remote(m_dir.filePath(u"Datoteke/probni.txt"_s));
        QVERIFY(remote.open(QIODevice::WriteOnly));
        remote.write("ZUVA probna datoteka\r\n");
        // The file is closed so that its content is on disk before the service, another process,
        // reads it.
        remote.close();
        QTemporaryDir target;
        auto dm = connect(true);
        QVERIFY(dm);
        MonitoringContext c;
        c.userCode = [] { return AdminUser; };
        c.administrator = [] { return true; };
        // The callback holds this variable by reference, so assigning 100 further down changes the
        // station for the next click without a new window.
        qint64 station = 1003;
        c.currentStation = [&station] { return station; };
        c.downloadFolder = [&target] { return target.path(); };
        MonitoringWindow w(*dm, m_prompter, std::move(c));
        w.openWindow();
        QVERIFY(w.pages()->isTabVisible(MonitoringWindow::PageService));
        w.setPage(MonitoringWindow::PageService);
        QCOMPARE(w.windowTitle(), u"Info servera"_s);
        ServiceConsolePage *console = w.servicePage();
        console->button(u"Info"_s)->click();
        QVERIFY2(console->messages()->toPlainText().contains(u"=============\nInfo servera:\n"_s), qPrintable(console->messages()->toPlainText()));
        console->button(u"Priključene stanice"_s)->click();
        QVERIFY(console->messages()->toPlainText().contains(u"Priključene stanice:\n"_s));
        // The demo's 1003 is on line; 100 is not, though "1002" and "1003" hold its digits.
        console->button(u"Test direktne veze"_s)->click();
        QVERIFY2(console->messages()->toPlainText().contains(u"Test direktnog zahtjeva stanici:\n"_s),
                 qPrintable(console->messages()->toPlainText()));
        station = 100;
        console->button(u"Test direktne veze"_s)->click();
        QVERIFY2(console->messages()->toPlainText().endsWith(u"\nStanica 100 nije na vezi!"_s),
                 qPrintable(console->messages()->toPlainText()));
        console->button(u"Lista datoteka"_s)->click();
        QVERIFY(console->messages()->toPlainText().contains(u"Lista datoteka:\n"_s));
        // The button clears the message area. The transfer check below uses startsWith(), so it
        // needs an area without the earlier output.
        console->button(u"Obriši"_s)->click();
        QCOMPARE(console->messages()->toPlainText(), QString());

        // While the transfer runs a progress dialog with "Odustani" is shown.
        bool cancel = false;
        QStringList dialogs;
        // The click on "Primi datoteku" returns only when the transfer is over, so the dialog can
        // be seen only from inside that call. A timer with interval 0 fires whenever the event
        // loop runs, and this one records the dialog and, when cancel is set, presses its button.
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto *dialog = console->findChild<QProgressDialog *>();
            // The dialog exists only during a transfer, so most ticks find nothing. One that is
            // already cancelled is passed over, so that "Odustani" is not pressed twice.
            if (!dialog || !dialog->isVisible() || dialog->wasCanceled())
                return;
            auto *odustani = dialog->findChild<QPushButton *>();
            dialogs << dialog->windowTitle() + u'|' + (odustani ? odustani->text() : QString());
            if (cancel && odustani)
                odustani->click();
        });
        watcher.start();
        console->fileName()->setText(u"probni.txt"_s);
        console->button(u"Primi datoteku"_s)->click();
        QVERIFY(console->messages()->toPlainText().startsWith(u"Prijem datoteke\nPreneseno\nBrzina\n"_s));
        QVERIFY(console->messages()->toPlainText().endsWith(u"Kraj."_s));
        QVERIFY(!dialogs.isEmpty());
        QCOMPARE(dialogs.first(), u"Primi datoteku|Odustani"_s);
        // The dialog must be gone after the transfer, not merely hidden.
        QVERIFY(!console->findChild<QProgressDialog *>());
        QFile local(QDir(target.path()).filePath(u"probni.txt"_s));
        QVERIFY(local.open(QIODevice::ReadOnly));
        QCOMPARE(local.readAll(), QByteArray("ZUVA probna datoteka\r\n"));
        // A name with folders: the service serves nothing outside its folder, and nothing is
        // written here or beside the chosen folder (the local name would be the base name only).
        console->fileName()->setText(u"..\\..\\probni2.txt"_s);
        console->button(u"Primi datoteku"_s)->click();
        QVERIFY2(console->messages()->toPlainText().contains(u"Datoteka nije primljena."_s),
                 qPrintable(console->messages()->toPlainText()));
        // The first download is still the only file here, so the failed one left neither a file
        // nor an empty shell of one.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{u"probni.txt"_s});
        QVERIFY(!QFileInfo::exists(QFileInfo(target.path()).dir().filePath(u"probni2.txt"_s)));

        // "Odustani": no file, not even a part of it, and the console goes on working.
        cancel = true;
        console->fileName()->setText(u"probni.txt"_s);
        // The earlier download is moved aside under another name. Any probni.txt found afterwards
        // can then only be a remnant of the cancelled transfer.
        QVERIFY(QFile::rename(QDir(target.path()).filePath(u"probni.txt"_s), QDir(target.path()).filePath(u"stari.txt"_s)));
        console->button(u"Primi datoteku"_s)->click();
        watcher.stop();
        QVERIFY2(console->messages()->toPlainText().contains(u"Prijem datoteke je prekinut"_s),
                 qPrintable(console->messages()->toPlainText()));
        QVERIFY2(console->messages()->toPlainText().contains(u"Datoteka nije spremljena"_s), qPrintable(console->messages()->toPlainText()));
        QVERIFY(console->messages()->toPlainText().endsWith(u"Kraj."_s));
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{u"stari.txt"_s});
        // Cancelling may cost the connection. Each try accepts a live connection or opens a new
        // one, for up to 10 seconds, before "Info" is used to show that the console still works.
        QTRY_VERIFY_WITH_TIMEOUT(dm->service()->isConnected() || dm->Connect(), 10000);
        console->button(u"Info"_s)->click();
        QVERIFY(console->messages()->toPlainText().contains(u"Info servera:\n"_s));
    }
};

// With Qt Widgets in the build the macro creates a QApplication, which the windows in these tests
// need.
QTEST_MAIN(TstMonitoringWindow)
#include "tst_monitoring_window.moc"
