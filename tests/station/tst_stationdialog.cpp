// The station parameters dialog "Podaci stanice" driven as a user would on copies of the demo
// database, directly and through the real zuva_servis: the record on its tabs, the status summary,
// the SEBA mapping, the parameters row of other electronics, saving, the hour dialogs, the request
// dialog and the parameter editor opened from it. Also the dialog's texts without widgets.
#include "core/data/memtable.h"
#include "core/data/zuvadm.h"
#include "core/service/remoteserviceclient.h"
#include "core/station/stationparams.h"
#include "tests/support/demofixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"
#include "ui/station/parameditor.h"
#include "ui/station/requestdialog.h"
#include "ui/station/stationdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zuva;
using namespace zuva::station;
using namespace Qt::StringLiterals;

namespace {

// Handed to the dialogs through setClock, so that contact ages and the status text are worked out
// against the demo data's time and not the system's.
const QDateTime Now = testsupport::demo::clock();

// The main window's list as the dialog sees it: a few stations, one current.
struct FakeList
{
    QList<qint64> codes;
    int row = 0;
    int reloads = 0;
    // The callbacks hold a pointer to this list and read it at the moment of the call, so a test
    // may change the row directly. The list has to stay in place for as long as the cursor is
    // used.
    StationCursor cursor()
    {
        StationCursor c;
        c.rowCount = [this] { return int(codes.size()); };
        c.currentRow = [this] { return row; };
        c.selectRow = [this](int r) { row = r; };
        // An index outside the list gives -1 instead of failing. The XVD code and the station code
        // are the same number here.
        c.xvdCode = [this] { return codes.value(row, -1); };
        c.stationCode = [this] { return codes.value(row, -1); };
        // The count is how the tests see whether closing the dialog refreshed the main list.
        c.reloadList = [this] { ++reloads; };
        return c;
    }
};

// A dialog with its request dialog and editor over a data module.
struct Windows
{
    // The order matters: members are destroyed from the last to the first, so the station dialog
    // goes before the request dialog, editor, list and prompter it was built with.
    testsupport::FakePrompter prompter;
    FakeList list;
    std::unique_ptr<RequestDialog> request;
    std::unique_ptr<ParamEditor> editor;
    std::unique_ptr<StationDialog> dialog;

    // The request dialog and the editor are made first because the station dialog takes them by
    // reference. Both dialogs that depend on time get the same clock.
    explicit Windows(data::TZUVA_DM &dm, QList<qint64> codes)
    {
        list.codes = std::move(codes);
        request = std::make_unique<RequestDialog>(dm, prompter);
        request->setClock([] { return Now; });
        editor = std::make_unique<ParamEditor>(dm.params().stationLink, prompter);
        dialog = std::make_unique<StationDialog>(dm, prompter, list.cursor(), *request, *editor);
        dialog->setClock([] { return Now; });
        dialog->setAdministrator(true);
    }
    // Fields are looked up by their database column name. The result is null when the field is not
    // a single-line edit, as with "konfiguracija".
    QLineEdit *edit(const char *column) const
    {
        return qobject_cast<QLineEdit *>(dialog->field(QString::fromLatin1(column)));
    }
    // Typing into a field and leaving it.
    void type(const char *column, const QString &text) const
    {
        // Selecting the old text first makes the typed one replace it. The Tab moves the focus
        // away, which is when the dialog takes the value or complains about it, so the window
        // should be shown first.
        QLineEdit *e = edit(column);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
};

} // namespace

// The tests run in order on one copy of the database and what they save stays in it. Most share
// the local data module; throughTheService makes its own over a running service, on the same file.
class TestStationDialog : public QObject
{
    Q_OBJECT

    QString m_fdb;
    std::unique_ptr<data::TZUVA_DM> m_dm;

    // Reads one value straight from the file. It supplies expected values without fixing the demo
    // data in the test, and after a save it shows what was really stored.
    QVariant db(const QString &sql) const { return testsupport::scalar(m_fdb, sql); }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = testsupport::demo::copy(u"podaci_stanice"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
    }
    void cleanupTestCase() { m_dm.reset(); }

    void texts()
    {
        // Messages are separated by a line break and listed by number and length, here 12 and 30
        // characters. With no text just the heading remains, without a first message of length 0.
        QCOMPARE(pendingSmsHint(QString(12, u'a') + u"\r\n"_s + QString(30, u'b')),
            u"SMS poruke koje će biti poslane stanici.\r\nPoruka #1: 12\r\nPoruka #2: 30\r\n"_s);
        QCOMPARE(pendingSmsHint(QString()), u"SMS poruke koje će biti poslane stanici.\r\n"_s);
        // Summer time: stored 10:00 shows 11:00 in the plain field.
        const QDateTime july(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC);
        QVERIFY(lastTermStored(july).endsWith(u"10:00:00"_s));
        QVERIFY(lastTermShown(july).endsWith(u"11:00:00"_s));
        const QDateTime january(QDate(2024, 1, 10), QTime(10, 0), Qt::UTC);
        QCOMPARE(lastTermShown(january), lastTermStored(january));
        // The dates go into the query without leading zeros, 6 March 2009 as 2009/3/6.
        QCOMPARE(stationStatisticsQuery(QDate(2009, 3, 6), QDate(2009, 3, 7), 1001),
            u"select * from STAT2('2009/3/6','2009/3/7',1001) order by \"DATUM\" desc"_s);
        // The quote in the name is doubled, so that it does not end the SQL text.
        QCOMPARE(sebaFileQuery(u"O'Brien.dat"_s), u"SELECT * FROM SEBA where \"IME\" = 'O''Brien.dat' order by \"KANAL\""_s);
    }

    void showsTheRecordAndItsStatus()
    {
        // The list starts at row 0, so prepare() loads 1002, and 1001 serves for the comparison of
        // channels further down.
        Windows w(*m_dm, { 1002, 1001 });
        QVERIFY(w.dialog->prepare());
        w.dialog->show();
        const QString name = db(u"select \"puno_ime\" from STANICE where \"qtmm_sifra\" = 1002"_s).toString();
        QCOMPARE(w.dialog->windowTitle(), u"Podaci stanice  \""_s + name + u"\""_s);
        QCOMPARE(w.edit("puno_ime")->text(), name);
        // Permanent GPRS: "GSM stalno uključen" is checked and the status says it is connected.
        QVERIFY(w.dialog->gsmAlwaysOn()->isChecked());
        const QString status = w.dialog->statistics()->toPlainText();
        QVERIFY2(status.startsWith(u"Stanica je na GPRS vezi od "_s), qPrintable(status));
        QVERIFY2(status.contains(u"Današnja statistika\n-------------------\nSMS: primljeno: "_s), qPrintable(status));
        QVERIFY(w.dialog->contacts().lastGprs.has_value());
        QVERIFY(w.dialog->tabs()->isTabVisible(StationDialog::TabXvd));
        QVERIFY(!w.dialog->tabs()->isTabVisible(StationDialog::TabSeba));
        QVERIFY(!w.dialog->tabs()->isTabVisible(StationDialog::TabXvdOther));

        // Channel 2 fields follow "br_kanala".
        for (qint64 code : { 1002, 1001 }) {
            // Moves the list's row directly and then reloads, as when the selection has changed
            // outside the dialog; the other tests use moveTo.
            w.list.row = int(w.list.codes.indexOf(code));
            w.dialog->loadCurrent();
            const bool two = db(u"select \"br_kanala\" from STANICE where \"qtmm_sifra\" = "_s + QString::number(code))
                                 .toInt()
                > 1;
            // isHidden tells whether the field itself was hidden. isVisible would also be false
            // for a field on a tab that is not in front.
            QCOMPARE(!w.edit("prirast2")->isHidden(), two);
            QCOMPARE(!w.edit("z_razina2")->isHidden(), two);
        }
        w.dialog->reject();
        QCOMPARE(w.list.reloads, 0); // nothing saved
    }

    void sebaMappingAndOtherElectronics()
    {
        Windows w(*m_dm, { 6001, 1001, 9001 });
        QVERIFY(w.dialog->prepare());
        QVERIFY(w.dialog->tabs()->isTabVisible(StationDialog::TabSeba));
        // Counts the rows of the whole file that station 6001 is mapped in, not just the station's
        // own rows, because that is what the view lists until all are asked for. Requiring more
        // than one keeps the comparison from passing on an empty mapping.
        const int ownFile = db(u"select count(*) from SEBA where IME = (select first 1 IME from SEBA where "
                                "ZUVA_SIFRA = 6001)"_s)
                                .toInt();
        QVERIFY(ownFile > 1);
        QCOMPARE(w.dialog->sebaView()->model()->rowCount(), ownFile);
        // The click ticks the box, and the view goes from the one file to the complete SEBA table.
        w.dialog->showAllSeba()->click();
        QCOMPARE(w.dialog->sebaView()->model()->rowCount(), db(u"select count(*) from SEBA"_s).toInt());
        // A station without a mapping shows none; the box is unticked on the change.
        w.dialog->moveTo(1);
        QVERIFY(!w.dialog->showAllSeba()->isChecked());
        QCOMPARE(w.dialog->sebaView()->model()->rowCount(), 0);
        QVERIFY(!w.dialog->tabs()->isTabVisible(StationDialog::TabSeba));
        // Electronics 105: the other parameters tab instead of the XVD one.
        w.dialog->moveTo(2);
        QVERIFY(!w.dialog->tabs()->isTabVisible(StationDialog::TabXvd));
        QVERIFY(w.dialog->tabs()->isTabVisible(StationDialog::TabXvdOther));
    }

    void savingWritesTheRecord()
    {
        Windows w(*m_dm, { 1003 });
        QVERIFY(w.dialog->prepare());
        w.dialog->show();
        // The fields are typed into through the keyboard focus, so the window has to be on screen
        // before the first key.
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.type("vodotok", u"Sava (ispravljeno)"_s);
        w.type("k_razine", u"x"_s); // not a number: told, not taken
        // Exactly one message also shows that the valid text typed just before raised none.
        QCOMPARE(w.prompter.messages.size(), 1);
        QVERIFY2(w.prompter.messages[0].text.startsWith(u"\"x\" nije"_s), qPrintable(w.prompter.messages[0].text));
        // Stands in for the hour dialog and returns a different 24-character string for each
        // caller. The notification string is given just for the right title and kind together, so
        // a wrong one of either, or swapped columns, shows in the checks below.
        w.dialog->setHourChooser([](const QString &title, admin::HourStringKind kind, const QString &) {
            return std::optional<QString>(title == u"Sati automatske dojave"_s
                        && kind == admin::HourStringKind::Notification
                    ? u"100000200000300000000001"_s
                    : u"000001000001000001000001"_s);
        });
        w.dialog->chooseNotifyHours();
        w.dialog->chooseRequestHours();
        QCOMPARE(w.edit("sati_dojave")->text(), u"100000200000300000000001"_s);
        // The chosen hours have so far gone only into the dialog's fields; the values are read
        // from the database after this call.
        QVERIFY(w.dialog->save());
        QCOMPARE(db(u"select \"vodotok\" from STANICE where \"qtmm_sifra\" = 1003"_s).toString(), u"Sava (ispravljeno)"_s);
        QCOMPARE(db(u"select \"sati_dojave\" from STANICE where \"qtmm_sifra\" = 1003"_s).toString(),
            u"100000200000300000000001"_s);
        QCOMPARE(db(u"select \"sati_zahtjeva_dojave\" from STANICE where \"qtmm_sifra\" = 1003"_s).toString(),
            u"000001000001000001000001"_s);
        QVERIFY(w.dialog->recordChanged());
        // "Poništi promjene" brings back what is stored.
        w.type("vlasnik", u"Netko drugi"_s);
        w.dialog->cancelChanges();
        QCOMPARE(w.edit("vlasnik")->text(),
            db(u"select \"vlasnik\" from STANICE where \"qtmm_sifra\" = 1003"_s).toString());
        w.dialog->reject();
        // The reload comes on closing, once, although the last edit was cancelled: the earlier
        // save is what counts.
        QCOMPARE(w.list.reloads, 1); // the latest-data list shows the saved record
    }

    void opensTheRequestDialogAndTheEditor()
    {
        Windows w(*m_dm, { 1002 });
        QVERIFY(w.dialog->prepare());
        w.dialog->show();
        // A time sync by SMS from the request dialog lands in the send log.
        w.prompter.answer = QMessageBox::Yes;
        // openRequest() does not return until the request dialog closes, so the steps are
        // scheduled beforehand and run inside that dialog's own event loop. Without the timer the
        // test would wait there for a user.
        QTimer::singleShot(0, w.request.get(), [&w] {
            w.request->chooseKind(RequestKind::TimeSync);
            // The buttons of the group are numbered by the value of SendChannelMode.
            w.request->sendChannelGroup()->button(int(SendChannelMode::Sms))->click();
            w.request->accept();
        });
        w.dialog->openRequest();
        QVERIFY(w.request->lastOutcome().queued);
        QCOMPARE(w.dialog->sendLog()->toPlainText().split(u'\n').value(0), u"Zahtjeva za sinhronizaciju vremena"_s);
        // The configuration command carries the "GSM stalno uključen" box.
        QTimer::singleShot(0, w.request.get(), [&w] {
            // Choosing the kind is enough to compose the command. The dialog is then rejected, so
            // nothing is sent, and its text can still be read after closing.
            w.request->chooseKind(RequestKind::Configuration);
            w.request->reject();
        });
        w.dialog->openRequest();
        QVERIFY(w.request->commandText().contains(u"Pg=1;"_s));
        // The editor on the stored block.
        QTimer::singleShot(0, w.editor.get(), [&w] { w.editor->reject(); });
        w.dialog->openParamEditor();
        QCOMPARE(w.editor->windowTitle(),
            u"Parametri stanice "_s + db(u"select \"puno_ime\" from STANICE where \"qtmm_sifra\" = 1002"_s).toString());
        w.dialog->reject();
    }

    // The path here is dialog, data module, service, database: edits are made through the running
    // service, while db() reads the file directly to see that they arrived.
    void throughTheService()
    {
        testsupport::ServisSettings servis;
        servis.database = m_fdb;
        servis.users = { { u"zuvakorisnik"_s, u"bramblewick"_s } };
        servis.extra = { u"evidencija=0"_s };
        testsupport::ServisRunner runner;
        // The runner returns the reason for a failed start, so an empty text means that the
        // service is running.
        const QString started = runner.start(testsupport::demo::folder().path(), servis);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        data::TZUVA_DM dm(testsupport::serviceParams(runner.tcpPort(), u"zuvakorisnik"_s, u"bramblewick"_s),
            service::remoteServiceFactory());
        QVERIFY2(dm.Connect(), qPrintable(dm.connectionErrors()));
        QVERIFY(dm.OpenQuery(dm.Korisnik, u"select * from KORISNICI order by \"kod\""_s));
        dm.setEditEventsGuard(false);

        // Other electronics get their parameters row the first time.
        {
            // Removes the row that the demo data may already have, so that the first opening can
            // be tested. The block ends the connection object's life before removeDatabase.
            QSqlDatabase conn = testsupport::openEmbedded(m_fdb, u"brisanje"_s);
            QVERIFY(QSqlQuery(conn).exec(u"delete from PARAMETRI_STANICE where \"stanica\" = 9001"_s));
        }
        QSqlDatabase::removeDatabase(u"brisanje"_s);
        QCOMPARE(db(u"select count(*) from PARAMETRI_STANICE where \"stanica\" = 9001"_s).toInt(), 0);
        Windows w(dm, { 9001, 1001 });
        QVERIFY(w.dialog->prepare());
        // The row is already there after prepare(), before anything is saved. The name set next is
        // then written into it by save().
        QCOMPARE(db(u"select count(*) from PARAMETRI_STANICE where \"stanica\" = 9001"_s).toInt(), 1);
        w.dialog->parametersName()->setText(u"LONJA-105"_s);
        QVERIFY(w.dialog->statistics()->toPlainText().contains(u"Današnja statistika"_s));
        QVERIFY(w.dialog->save());
        QCOMPARE(db(u"select \"ime\" from PARAMETRI_STANICE where \"stanica\" = 9001"_s).toString(), u"LONJA-105"_s);

        // A record edit goes through the service too.
        w.dialog->moveTo(1);
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        // This field is a multi-line edit, for which edit() would give null, so it is cast here
        // and its text set directly.
        qobject_cast<QPlainTextEdit *>(w.dialog->field(u"konfiguracija"_s))->setPlainText(u"Preko servisa"_s);
        QVERIFY(w.dialog->save());
        QCOMPARE(db(u"select \"konfiguracija\" from STANICE where \"qtmm_sifra\" = 1001"_s).toString(), u"Preko servisa"_s);
        w.dialog->reject();
    }
};

// Real widgets are shown, so this needs the full application object and a display platform.
QTEST_MAIN(TestStationDialog)
#include "tst_stationdialog.moc"
