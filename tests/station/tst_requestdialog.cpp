// The dialog "Slanje zahtjeva stanici" driven as a user would, in remote mode against the real
// zuva_servis on a copy of the demo database: the inputs each kind shows, an online station's
// request forwarded, an offline station's request queued in POSLATI_STANICI (read back and
// Base64-decoded), and a declined confirmation that sends nothing.
#include "core/data/sqltext.h"
#include "core/service/remoteserviceclient.h"
#include "core/station/commandtext.h"
#include "core/station/gprscommand.h"
#include "core/station/stationrecord.h"
#include "tests/support/demofixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"
#include "ui/station/requestdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace zuva;
using namespace zuva::station;
using namespace Qt::StringLiterals;

namespace {

// Fixed time of the demo data. The sending tests add 101, 202 and 303 seconds to it, so each has
// its own TERMIN and queued() sees only the rows of that test.
const QDateTime Now = testsupport::demo::clock();

// One row of POSLATI_STANICI with the message already decoded. In type, 1 marks a GPRS message and
// 2 an SMS.
struct QueueRow
{
    qint64 code = 0;
    QString message;
    QString title;
    int type = 0;
};

} // namespace

// Drives one dialog over a remote connection to a running service, so an accepted request passes
// from the dialog through the service to the database file. The checks read that file directly
// with db() and queued(), and not through the connection under test. Test functions run in the
// order they are declared, and the dialog remembers its send channel between openings. Later tests
// therefore choose the channel themselves, and only the first one can look at the initial choice.
class TestRequestDialog : public QObject
{
    Q_OBJECT

    QString m_fdb;
    testsupport::ServisRunner m_servis;
    std::unique_ptr<data::TZUVA_DM> m_dm;
    testsupport::FakePrompter m_prompter;
    std::unique_ptr<RequestDialog> m_dialog;
    // Opening part of the station commands, computed by the library from the connected settings,
    // so expected texts do not repeat the access codes.
    QString m_prefix;

    // Reads one value straight from the database file, past the service.
    QVariant db(const QString &sql) const { return testsupport::scalar(m_fdb, sql); }

    QList<QueueRow> queued(const QDateTime &at) const
    {
        QList<QueueRow> rows;
        {
            // The inner block matters: connection and query must be destroyed before
            // removeDatabase(), or Qt warns that the connection is still in use and the queries on
            // it stop working.
            QSqlDatabase conn = testsupport::openEmbedded(m_fdb, u"queue"_s);
            QSqlQuery q(conn);
            // Selecting by TERMIN separates the tests from one another, and ordering by ID gives
            // the rows in the order they were queued.
            q.exec(u"select SIFRA, PORUKA, OPIS, TIP from POSLATI_STANICI where TERMIN = '"_s
                + data::SqlDateTimeText(at) + u"' order by ID"_s);
            while (q.next()) {
                // PORUKA holds Base64 and is turned back into text here, so the tests compare
                // plain commands.
                rows.append({ q.value(0).toLongLong(), QString::fromLatin1(data::FromBase64(q.value(1).toString())),
                    q.value(2).toString(), q.value(3).toInt() });
            }
        }
        QSqlDatabase::removeDatabase(u"queue"_s);
        return rows;
    }

    // The station's record as the station dialog hands it over, and the dialog opened on it.
    StationCommandRecord open(qint64 code, const QDateTime &at)
    {
        StationCommandRecord rec;
        QString error;
        // Only warns, because QVERIFY returns without a value and cannot be used in a function
        // that returns the record. The later checks of the calling test then fail.
        if (!loadStationRecord(*m_dm, m_dm->Stanice, code, &rec, &error))
            qWarning("%s", qPrintable(error));
        // Set before openFor(), because the opening dates are worked out from this clock and the
        // queue rows carry its time.
        m_dialog->setClock([at] { return at; });
        // The last argument is left empty: no contact times are handed over, which is why the
        // automatic channel finds no route in these tests.
        m_dialog->openFor(m_dm->Stanice, 0, rec, {});
        m_dialog->show();
        if (!QTest::qWaitForWindowExposed(m_dialog.get()))
            qWarning("the dialog did not show");
        return rec;
    }

    // The radio buttons are found by object name, "kind" followed by the number of the kind, for
    // example kind0 for DataRequest. The name must exist, since the pointer is used at once.
    void clickKind(RequestKind kind)
    {
        m_dialog->findChild<QRadioButton *>(u"kind%1"_s.arg(int(kind)))->click();
    }
    void clickSend(SendChannelMode mode)
    {
        m_dialog->sendChannelGroup()->button(int(mode))->click();
    }
    // Uses key events and not setText(), because only typing emits textEdited. Selecting the old
    // text first makes the first key replace it.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    void initTestCase()
    {
        QString error;
        // The service writes to this copy, so the demo database itself stays as it was.
        m_fdb = testsupport::demo::copy(u"zahtjev"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        testsupport::ServisSettings servis;
        servis.database = m_fdb;
        // The same user and password must be given to serviceParams() below, or the login fails.
        servis.users = { { u"zuvakorisnik"_s, u"bramblewick"_s } };
        servis.extra = { u"evidencija=0"_s };
        // start() returns the reason for a failure, so an empty text means that the service is up.
        // It has to run before the connection is made, because its port is known only then.
        const QString started = m_servis.start(testsupport::demo::folder().path(), servis);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        m_dm = std::make_unique<data::TZUVA_DM>(
            testsupport::serviceParams(m_servis.tcpPort(), u"zuvakorisnik"_s, u"bramblewick"_s),
            service::remoteServiceFactory());
        QVERIFY2(m_dm->Connect(), qPrintable(m_dm->connectionErrors()));
        // Guards the purpose of the class: with a local connection the tests could pass without
        // the service taking part.
        QVERIFY(!m_dm->isLocalMode());
        QVERIFY(m_dm->OpenQuery(m_dm->Korisnik, u"select * from KORISNICI order by \"kod\""_s));
        m_dm->setEditEventsGuard(false);
        m_dialog = std::make_unique<RequestDialog>(*m_dm, m_prompter);
        m_prefix = framePrefix(m_dm->params().stationLink);
    }

    void cleanupTestCase()
    {
        // Taken down in the reverse order of building: the dialog works on the data module, and
        // the data module is connected to the service.
        m_dialog.reset();
        m_dm.reset();
        m_servis.stop();
    }

    void showingHidesEveryInput()
    {
        open(1003, Now);
        QCOMPARE(m_dialog->windowTitle(), u"Slanje zahtjeva stanici"_s);
        // No kind has been chosen yet, so there is no command and its inputs stay hidden.
        QVERIFY(m_dialog->commandText().isEmpty());
        QVERIFY(!m_dialog->dateField()->isVisible());
        QVERIFY(!m_dialog->dayCountField()->isVisible());
        QVERIFY(!m_dialog->channelGroup()->button(0)->isVisible());
        QVERIFY(!m_dialog->gprsPanel()->isVisible());
        // Holds only for the first opening. Once onlineStationIsForwarded() has run, the
        // remembered channel is GPRS.
        QCOMPARE(m_dialog->sendChannelGroup()->checkedId(), int(SendChannelMode::Automatic));
        QVERIFY(m_dialog->findChild<QRadioButton *>(u"kind0"_s)->toolTip().startsWith(u"Generira zahtjev XVD stanici."));
        // OK with no command sends nothing and closes.
        QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_prompter.questions.isEmpty());
    }

    void eachKindShowsItsCommand()
    {
        // The record is kept so that the expected commands can be built from the same station data
        // the dialog received.
        const StationCommandRecord rec = open(1003, Now);
        const QDate today = Now.date();

        clickKind(RequestKind::DataRequest);
        QVERIFY(m_dialog->dateField()->isVisible());
        QVERIFY(m_dialog->channelGroup()->button(0)->isVisible());
        QCOMPARE(m_dialog->commandText(), dataRequest(m_prefix, today, today, ChannelChoice::Both, rec.channels));
        m_dialog->dateField()->setDate(today.addDays(-2));
        // Button ids follow ChannelChoice, so 1 asks for the first channel only. The command must
        // be rebuilt at once after each change of an input.
        m_dialog->channelGroup()->button(1)->click();
        QCOMPARE(m_dialog->commandText(),
            dataRequest(m_prefix, today.addDays(-2), today, ChannelChoice::First, rec.channels));

        clickKind(RequestKind::Configuration);
        QVERIFY(!m_dialog->dateField()->isVisible());
        QCOMPARE(m_dialog->commandText(), configurationCommand(m_prefix, rec));

        clickKind(RequestKind::DaysFromDate);
        QVERIFY(m_dialog->fromDateField()->isVisible());
        const auto labels = m_dialog->findChildren<QLabel *>();
        // The label is searched by its text among the visible ones, since a hidden label with the
        // same text would prove nothing.
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
            [](const QLabel *l) { return l->isVisible() && l->text() == u"Od datuma"_s; }));
        QCOMPARE(m_dialog->dayCountField()->text(), u"7"_s);
        // The default start is one calendar month back, not a fixed number of days.
        QCOMPARE(m_dialog->fromDateField()->date(), today.addMonths(-1));
        QCOMPARE(m_dialog->commandText(), dayCountRequest(m_prefix, today.addMonths(-1), u"7"_s));
        retype(m_dialog->dayCountField(), u"400"_s); // cut to three characters, then to 256 days
        QCOMPARE(m_dialog->dayCountField()->text(), u"400"_s);
        // The field still reads 400, but the command carries the upper limit of 256.
        QVERIFY(m_dialog->commandText().endsWith(u",256;"_s));
        retype(m_dialog->dayCountField(), u"x"_s); // not a number: 7 days
        QVERIFY(m_dialog->commandText().endsWith(u",7;"_s));

        clickKind(RequestKind::GprsParameters);
        QVERIFY(m_dialog->gprsPanel()->isVisible());
        QVERIFY(m_dialog->presetGroup()->button(int(OperatorPreset::TMobile))->isChecked());
        QCOMPARE(m_dialog->portField()->text(), validatedGprsPort(m_dm->params().servicePort));
        retype(m_dialog->portField(), u"80"_s);
        // Return ends the editing. Port 80 lies below the accepted range that starts at 1024, so
        // the field itself is changed to the default.
        QTest::keyClick(m_dialog->portField(), Qt::Key_Return);
        QCOMPARE(m_dialog->portField()->text(), u"9099"_s);
        m_dialog->presetGroup()->button(int(OperatorPreset::VipBusiness))->click();
        const QString vip = m_dm->params().stationLink.vipCredential;
        QCOMPARE(m_dialog->findChild<QLineEdit *>(u"user"_s)->text(), vip);
        QCOMPARE(m_dialog->findChild<QLineEdit *>(u"apn"_s)->text(), m_dm->params().stationLink.apnVipBusiness);
        // Compares two truth values so that it holds for either electronics: the new form contains
        // P*=15 with the credential, and the old form must not.
        QVERIFY(m_dialog->commandText().contains(u";P*=15,"_s + vip + u';') == isNewTypeElectronics(rec.electronics));
        // The forcing boxes exclude each other and choose the form.
        QCheckBox *forceOld = m_dialog->checkBox(u"Forsiraj slanje starog tipa konfiguracije"_s);
        QCheckBox *forceNew = m_dialog->checkBox(u"Forsiraj slanje novog tipa konfiguracije"_s);
        forceNew->click();
        QVERIFY(m_dialog->commandText().contains(u"P*=18,9099;"_s));
        // Clicking the old form has to clear the box for the new one, and the command changes from
        // the P*= assignments to the AT form.
        forceOld->click();
        QVERIFY(!forceNew->isChecked());
        QVERIFY(m_dialog->commandText().contains(u"P)=AT#SKTSET=0,9099,\""_s));

        clickKind(RequestKind::TimeSync);
        QVERIFY(!m_dialog->gprsPanel()->isVisible());
        QCOMPARE(m_dialog->commandText(), timeSyncCommand(m_prefix));
        clickKind(RequestKind::ManualCommand);
        // A manual command starts as the bare prefix for the user to continue, while the Telit
        // command below starts empty because it takes no prefix.
        QCOMPARE(m_dialog->commandText(), m_prefix);
        clickKind(RequestKind::NameAndOwner);
        QCOMPARE(m_dialog->commandText(), nameOwnerCommand(m_prefix, rec.name, rec.owner));
        clickKind(RequestKind::TelitCommand);
        QVERIFY(m_dialog->commandText().isEmpty());
        m_dialog->reject();
    }

    void onlineStationIsForwarded()
    {
        // 1002 holds a permanent GPRS link: the service lists it as connected.
        const QDateTime at = Now.addSecs(101);
        open(1002, at);
        clickKind(RequestKind::TimeSync);
        clickSend(SendChannelMode::Gprs);
        // Both spies must exist before OK is clicked, since they record only signals emitted after
        // their creation.
        QSignalSpy armed(m_dialog.get(), &RequestDialog::serviceMessageArmed);
        QSignalSpy logged(m_dialog.get(), &RequestDialog::logged);
        m_prompter.answer = QMessageBox::Yes;
        QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
        // Over GPRS the command is wrapped in this tag; by SMS it goes out bare, as the next test
        // shows.
        const QString payload = u"_ZUVAkmd:gprsSMS:"_s + timeSyncCommand(m_prefix);
        QCOMPARE(m_prompter.questions.last().title, u"Zahtjeva za sinhronizaciju vremena"_s);
        // The words in brackets appear only for a station the service lists as connected; the
        // offline test expects the same question without them.
        QCOMPARE(m_prompter.questions.last().text, u"Poslati GPRS poruku stanici ? (stanica na vezi) \n"_s + payload);
        QVERIFY(m_dialog->lastOutcome().forwarded);
        QVERIFY(!m_dialog->lastOutcome().queued);
        QCOMPARE(armed.count(), 1);
        QCOMPARE(logged.count(), 1);
        // The first argument of the signal is a list of lines. value(1) gives an empty text when
        // the list is too short, so the comparison fails and does not crash.
        QCOMPARE(logged.at(0).at(0).toStringList().value(1), payload);
        // The service recorded the forward; nothing was queued.
        QCOMPARE(db(u"select count(*) from ZUVA_SMSLOG where \"Stanica\" = 1002 and \"Tip\" = '>>GPRS' and "
                    "\"Info\" = '"_s + payload + u"'"_s)
                     .toInt(),
            1);
        QVERIFY(queued(at).isEmpty());
        // The choice of channel is kept for the next opening.
        open(1002, at);
        QCOMPARE(m_dialog->sendChannel(), SendChannelMode::Gprs);
        m_dialog->reject();
    }

    void offlineStationIsQueued()
    {
        // 1006 reports over GPRS every few hours and is not connected now: the payload waits in
        // POSLATI_STANICI.
        const QDateTime at = Now.addSecs(202);
        const StationCommandRecord rec = open(1006, at);
        clickKind(RequestKind::DataRequest);
        clickSend(SendChannelMode::Gprs);
        // Read before OK, while the dialog still shows the command that is about to be sent.
        const QString command = m_dialog->commandText();
        m_prompter.answer = QMessageBox::Yes;
        QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
        QCOMPARE(m_prompter.questions.last().text, u"Poslati GPRS poruku stanici ?\n_ZUVAkmd:gprsSMS:"_s + command);
        QVERIFY(!m_dialog->lastOutcome().forwarded);
        QVERIFY(m_dialog->lastOutcome().queued);
        QCOMPARE(m_dialog->lastOutcome().log.last(), u"OK."_s);
        // By SMS the command itself, typed over by the user.
        open(1006, at);
        clickKind(RequestKind::ManualCommand);
        retype(m_dialog->commandField(), m_prefix + u"P1=10;"_s);
        // Has to be chosen again, because the GPRS choice of the first sending is remembered. The
        // prompter still answers Yes.
        clickSend(SendChannelMode::Sms);
        QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
        QVERIFY(m_dialog->lastOutcome().queued);

        const QList<QueueRow> rows = queued(at);
        QCOMPARE(rows.size(), 2);
        // The row is addressed by xvdCode and not by the station code.
        QCOMPARE(rows[0].code, rec.xvdCode);
        // Two sendings, two forms: the GPRS row keeps the wrapped payload with type 1, and the SMS
        // row holds exactly the typed command with type 2.
        QCOMPARE(rows[0].message, u"_ZUVAkmd:gprsSMS:"_s + command);
        QCOMPARE(rows[0].title, u"Zahtjev za dojavu podataka"_s);
        QCOMPARE(rows[0].type, 1);
        QCOMPARE(rows[1].message, m_prefix + u"P1=10;"_s);
        QCOMPARE(rows[1].title, u"SMS komanda"_s);
        QCOMPARE(rows[1].type, 2);
    }

    void declinedOrAutomaticWithoutContactsSendsNothing()
    {
        const QDateTime at = Now.addSecs(303);
        open(1003, at);
        clickKind(RequestKind::TimeSync);
        clickSend(SendChannelMode::Sms);
        m_prompter.answer = QMessageBox::No;
        QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
        // The declined sending is checked here on the outcome and at the end on the queue, which
        // must stay empty for both halves of the test.
        QVERIFY(!m_dialog->lastOutcome().confirmed);
        // Automatic with no contacts looked up: no question, nothing sent.
        const int asked = m_prompter.questions.size();
        open(1003, at);
        clickKind(RequestKind::TimeSync);
        // Set explicitly, as the dialog would otherwise come back with the SMS choice made above.
        clickSend(SendChannelMode::Automatic);
        QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
        QCOMPARE(m_prompter.questions.size(), asked);
        QCOMPARE(m_dialog->lastOutcome().route, Route::None);
        QVERIFY(queued(at).isEmpty());
    }
};

// A main function with an application object for widgets. The include after it is needed because
// the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestRequestDialog)
#include "tst_requestdialog.moc"
