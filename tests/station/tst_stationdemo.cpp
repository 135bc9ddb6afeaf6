// Station communication against the demo database in local mode: every stored parameter block
// through the codec (the planted faulty ones flagged), the last contacts that the automatic channel
// chooses by, and sending: the queue rows in POSLATI_STANICI read back and Base64-decoded, the
// pending-SMS fields cleared by a configuration command.
#include "core/app/installation.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "core/station/paramblock.h"
#include "core/station/paramfile.h"
#include "core/station/request.h"
#include "core/station/requestsend.h"
#include "core/station/stationcontacts.h"
#include "tests/support/demofixture.h"
#include "tests/support/fakeservice.h"
#include "tests/support/testsupport.h"

#include <QSqlQuery>
#include <QTest>

using namespace zuva;
using namespace zuva::station;
using namespace Qt::StringLiterals;

namespace {

// All tests take the current time from this one value instead of the system clock, so the age of a
// contact comes out the same on any day. Send times are derived from it too, each test with its
// own offset in seconds.
const QDateTime Now = zuva::testsupport::demo::clock();

// Only the two access codes are set; the rest keeps its defaults. Expected texts are built through
// the same function as the commands that are sent, so a change of code here cannot make the two
// disagree.
app::StationLinkSettings link()
{
    app::StationLinkSettings l;
    l.accessCode1 = u"AB12cd"_s;
    l.accessCode2 = u"xY9z0Q"_s;
    return l;
}

// The station's STANICE row in dm.Stanice (which carries the delta handler), as the station dialog
// leaves it.
bool loadStation(data::TZUVA_DM &dm, qint64 code, StationCommandRecord *record)
{
    // The row goes into dm.Stanice itself because the tests then hand that dataset and row 0 to
    // sendRequest or clearPendingSms. Exactly one row is required: for a missing or duplicate code
    // the result is false and *record stays untouched.
    if (!dm.OpenQuery(dm.Stanice, u"select * from STANICE where \"qtmm_sifra\" = "_s + QString::number(code))
        || dm.Stanice.table().rowCount() != 1)
        return false;
    *record = StationCommandRecord::fromRow(dm.Stanice.table(), 0);
    return true;
}

// The members stand in the column order of the select in queueRows, which fills the struct by
// position; moving one means moving the other. The message is held already decoded, the other
// columns as stored.
struct QueueRow
{
    int code = 0;
    QString poslana, b64, message, title;
    int type = 0;
};

// Reads the queue over a connection of its own to the database file, not through the data module,
// so it shows what was really written. Rows are found by TERMIN, so the moment must be the one
// given to sendRequest. The tests share one file and use different offsets (17 and 29 seconds) so
// that neither counts the other's rows.
QList<QueueRow> queueRows(const QString &fdb, const QDateTime &at)
{
    QList<QueueRow> rows;
    {
        // The inner block destroys the query and the connection object before removeDatabase
        // below; Qt warns and leaves queries unusable if a connection is removed while still in
        // use.
        QSqlDatabase db = testsupport::openEmbedded(fdb, u"queue"_s);
        QSqlQuery q(db);
        q.exec(u"select SIFRA, POSLANA, B64, PORUKA, OPIS, TIP from POSLATI_STANICI where TERMIN = '"_s
            + data::SqlDateTimeText(at) + u"' order by ID"_s);
        while (q.next()) {
            rows.append({ q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                QString::fromLatin1(data::FromBase64(q.value(3).toString())), q.value(4).toString(),
                q.value(5).toInt() });
        }
    }
    QSqlDatabase::removeDatabase(u"queue"_s);
    return rows;
}

} // namespace

// The tests run in the order of the slots and share one copy of the database, while each opens a
// data module of its own. What one test queues or clears therefore stays there for those after it.
class TestStationDemo : public QObject
{
    Q_OBJECT

    QString m_fdb;

private slots:
    void initTestCase();
    void storedBlocksThroughTheCodec();
    void lastContactsChooseTheChannel_data();
    void lastContactsChooseTheChannel();
    void sendingQueuesInLocalMode();
    void configurationClearsPendingSms();
    void forwardReplies_data();
    void forwardReplies();
};

void TestStationDemo::initTestCase()
{
    QString error;
    // The tests write to the database, so they work on a copy. An empty path means the copy
    // failed; a failure in initTestCase keeps Qt Test from running the rest.
    m_fdb = zuva::testsupport::demo::copy(u"stanica"_s, &error);
    QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
}

// A stored block takes one of three ways: a null column gives the text for a missing block, a
// failed check goes into the faulty list, and a sound block is decoded, encoded again and compared
// with what was stored.
void TestStationDemo::storedBlocksThroughTheCodec()
{
    auto dm = zuva::testsupport::demo::connectLocal(m_fdb);
    QVERIFY(dm);
    data::Dataset ds(u"blokovi"_s);
    QVERIFY(dm->OpenQuery(ds, u"select \"qtmm_sifra\", \"eparam\" from STANICE order by \"qtmm_sifra\""_s));
    int sound = 0;
    QStringList faulty;
    for (int row = 0; row < ds.table().rowCount(); ++row) {
        const qint64 code = ds.table().integer(row, 0);
        const StoredParamBlock stored = paramBlockFromStored(ds.table().text(row, 1), ds.table().isNull(row, 1));
        if (ds.table().isNull(row, 1)) {
            QCOMPARE(stored.error, noStoredParamBlockText());
            continue;
        }
        if (!stored.check.isEmpty()) {
            // Eleven characters are just enough for "CRC greska:" and cut off the details after
            // it. A shorter text such as "NOK: 640" stays whole.
            faulty << QString::number(code) + u' ' + stored.check.left(11);
            continue;
        }
        // Saving a sound block unchanged gives it back, byte for byte (from version 84 the hour
        // mask is not kept and is written as zeros).
        const ParamBlock p = decodeParamBlock(stored.bytes);
        // The block holds just the low 16 bits of the station code, so a code above 65535 would
        // come back reduced: 70000 would be 4464.
        QCOMPARE(p.stationCode, int(code & 0xFFFF));
        QByteArray again = encodeParamBlock(p, app::InstallationSettings::builtIn().stationLink.smsHeaderNumber);
        QByteArray expected = stored.bytes;
        // The mask takes bytes 68 to 91 and is written as 24 characters '0', not zero bytes. After
        // that is checked, both sides get the same filler there and lose their last two bytes, so
        // that the rest can still be compared exactly.
        if (p.version >= 84) {
            QCOMPARE(again.mid(68, 24), QByteArray(24, '0'));
            again.replace(68, 24, QByteArray(24, 'x'));
            expected.replace(68, 24, QByteArray(24, 'x'));
            again.chop(2);
            expected.chop(2);
        }
        QCOMPARE(again, expected);
        ++sound;
    }
    // Guards against a run that passes because the query gave no rows or the loop skipped them.
    // The faulty list can be compared in a fixed order because the query sorts by station code.
    QVERIFY(sound >= 30);
    QCOMPARE(faulty, QStringList({ u"1004 CRC greska:"_s, u"1008 NOK: 640"_s, u"1101 CRC greska:"_s }));
}

void TestStationDemo::lastContactsChooseTheChannel_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("gprsLine");
    QTest::addColumn<int>("route");
    // The line is given only as far as its fixed beginning, as the text after it varies with the
    // contact. The last three rows share the same GPRS line and still differ in route, so the
    // route cannot be read from that text.
    QTest::newRow("permanent GPRS, connected now") << 1002 << u"Stanica je na GPRS vezi od "_s << int(Route::Gprs);
    QTest::newRow("GPRS every 3 hours") << 1006 << u"Zadnja GPRS veza "_s << int(Route::Gprs);
    QTest::newRow("SMS station") << 1001 << u"Nema informacije o GPRS vezi"_s << int(Route::Sms);
    QTest::newRow("silent for 30 hours") << 4102 << u"Nema informacije o GPRS vezi"_s << int(Route::None);
    QTest::newRow("SEBA station, never in touch") << 6001 << u"Nema informacije o GPRS vezi"_s << int(Route::None);
}

void TestStationDemo::lastContactsChooseTheChannel()
{
    QFETCH(int, code);
    QFETCH(QString, gprsLine);
    QFETCH(int, route);
    auto dm = zuva::testsupport::demo::connectLocal(m_fdb);
    QVERIFY(dm);
    const ContactSummary s = loadStationContacts(*dm, code, code, Now);
    QVERIFY(s.complete);
    QCOMPARE(s.lines.size(), 2);
    QVERIFY2(s.lines[0].startsWith(gprsLine), qPrintable(s.lines[0]));
    // The contacts are loaded and judged against the same moment. Automatic is the mode in which
    // they decide the channel; the sending tests name the channel and pass empty contacts.
    QCOMPARE(int(chooseRoute(SendChannelMode::Automatic, s.contacts, Now)), route);
}

// Three of these calls may leave a queue row: the time sync by SMS, the data request and the block
// request by GPRS. All are sent with the same moment, so the row count at the end also proves that
// the declined, unnecessary and empty ones wrote nothing.
void TestStationDemo::sendingQueuesInLocalMode()
{
    auto dm = zuva::testsupport::demo::connectLocal(m_fdb);
    QVERIFY(dm);
    const QDateTime at = Now.addSecs(17);
    StationCommandRecord rec;
    QVERIFY(loadStation(*dm, 1003, &rec));
    QStringList questions;
    bool answer = true;
    // The answer is captured by reference, so changing the variable changes the reply for the
    // calls that follow. Caption and question are kept joined by '|' to be checked as one text.
    const ConfirmFn confirm = [&](const QString &caption, const QString &question) {
        questions << caption + u'|' + question;
        return answer;
    };

    // By SMS: the command itself, TIP 2.
    SendRequest sms;
    sms.kind = RequestKind::TimeSync;
    sms.command = timeSyncCommand(framePrefix(link()));
    sms.mode = SendChannelMode::Sms;
    SendOutcome out = sendRequest(*dm, dm->Stanice, 0, rec, sms, {}, at, confirm);
    QVERIFY(out.queued);
    QCOMPARE(out.result, u"OK."_s);
    QCOMPARE(questions.last(), u"Zahtjeva za sinhronizaciju vremena|Poslati SMS poruku stanici ?\r\n"_s + sms.command);
    QCOMPARE(out.log, QStringList({ u"Zahtjeva za sinhronizaciju vremena"_s, sms.command, u"OK."_s }));

    // Declined: nothing.
    answer = false;
    out = sendRequest(*dm, dm->Stanice, 0, rec, sms, {}, at, confirm);
    QVERIFY(!out.confirmed && !out.queued && out.log.isEmpty());
    answer = true;

    // By GPRS in local mode the station never counts as online: queued with the payload, TIP 1.
    SendRequest gprs;
    gprs.kind = RequestKind::DataRequest;
    gprs.command = dataRequest(framePrefix(link()), Now.date(), Now.date(), ChannelChoice::Both, rec.channels);
    gprs.mode = SendChannelMode::Gprs;
    out = sendRequest(*dm, dm->Stanice, 0, rec, gprs, {}, at, confirm);
    QVERIFY(out.queued);
    QVERIFY(!out.forwarded);
    QVERIFY(questions.last().endsWith(u"Poslati GPRS poruku stanici ?\r\n_ZUVAkmd:gprsSMS:"_s + gprs.command));

    // GPRS parameters and time sync over GPRS are not queued.
    gprs.kind = RequestKind::GprsParameters;
    out = sendRequest(*dm, dm->Stanice, 0, rec, gprs, {}, at, confirm);
    QCOMPARE(out.log, QStringList { u"Stanica je na GPRS vezi, konfiguracija nepotrebna."_s });
    gprs.kind = RequestKind::TimeSync;
    out = sendRequest(*dm, dm->Stanice, 0, rec, gprs, {}, at, confirm);
    QCOMPARE(out.log, QStringList { u"Na GPRS vezi sinhronizacija vremena obavlja se automatski."_s });

    // Kind 4 over GPRS: the block request.
    gprs.kind = RequestKind::DaysFromDate;
    gprs.fromDate = QDate(2024, 2, 5);
    gprs.dayCount = u"7"_s;
    // A command is set here as well, yet the queued payload checked below is a PrimiBLOKpod
    // request that does not contain it.
    gprs.command = dayCountRequest(framePrefix(link()), gprs.fromDate, gprs.dayCount);
    QVERIFY(sendRequest(*dm, dm->Stanice, 0, rec, gprs, {}, at, confirm).queued);

    // Automatic with nothing recent, and an empty command: nothing at all.
    SendRequest automatic = sms;
    automatic.mode = SendChannelMode::Automatic;
    StationContacts old { Now.addDays(-100), Now.addDays(-100) };
    QCOMPARE(sendRequest(*dm, dm->Stanice, 0, rec, automatic, old, at, confirm).route, Route::None);
    // The mode goes back to SMS and the answer is still yes, so the empty command is the one thing
    // left that can stop this request.
    automatic.command.clear();
    automatic.mode = SendChannelMode::Sms;
    QVERIFY(!sendRequest(*dm, dm->Stanice, 0, rec, automatic, {}, at, confirm).confirmed);

    const QList<QueueRow> rows = queueRows(m_fdb, at);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].code, 1003);
    QCOMPARE(rows[0].poslana, u"N"_s);
    QCOMPARE(rows[0].b64, u"D"_s);
    QCOMPARE(rows[0].message, sms.command);
    QCOMPARE(rows[0].title, u"Zahtjeva za sinhronizaciju vremena"_s);
    QCOMPARE(rows[0].type, 2);
    // The expected text is built with the literal channel count 1 where the sent one used
    // rec.channels, so this also checks the count read from the record of station 1003.
    QCOMPARE(rows[1].message,
        u"_ZUVAkmd:gprsSMS:"_s + dataRequest(framePrefix(link()), Now.date(), Now.date(), ChannelChoice::Both, 1));
    QCOMPARE(rows[1].title, u"Zahtjev za dojavu podataka"_s);
    QCOMPARE(rows[1].type, 1);
    QCOMPARE(rows[2].message, u"_ZUVAkmd:PrimiBLOKpod:18:4"_s);
    QCOMPARE(rows[2].title, u"Prijem podataka od datuma"_s);
}

void TestStationDemo::configurationClearsPendingSms()
{
    auto dm = zuva::testsupport::demo::connectLocal(m_fdb);
    QVERIFY(dm);
    StationCommandRecord rec;
    QVERIFY(loadStation(*dm, 1005, &rec));
    QVERIFY(hasPendingSms(rec)); // the demo's station with messages waiting
    SendRequest config;
    config.kind = RequestKind::Configuration;
    config.command = configurationCommand(framePrefix(link()), rec);
    config.mode = SendChannelMode::Sms;
    const QDateTime at = Now.addSecs(29);
    const SendOutcome out = sendRequest(*dm, dm->Stanice, 0, rec, config, {}, at, [](auto &, auto &) { return true; });
    QVERIFY(out.queued);
    // Reads the column from the database file, so the checks below see the clearing as written and
    // not just as changed in dm.Stanice.
    const auto value = [&](const char *column) {
        return zuva::testsupport::scalar(
            m_fdb, u"select \""_s + QLatin1String(column) + u"\" from STANICE where \"qtmm_sifra\" = 1005"_s);
    };
    QVERIFY(value("sms_poruka").toString().isEmpty());
    QVERIFY(value("poruke_za_poslati").toString().isEmpty());
    QCOMPARE(value("poslati_konfig").toString(), u"N"_s);
    const QList<QueueRow> rows = queueRows(m_fdb, at);
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].message.endsWith(u"Pk=1;PS=;"));
    // Nothing pending any more: a second configuration leaves the record alone.
    QVERIFY(loadStation(*dm, 1005, &rec));
    QVERIFY(!hasPendingSms(rec));
    QVERIFY(!clearPendingSms(dm->Stanice, 0));
}

void TestStationDemo::forwardReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("forwarded");
    QTest::addColumn<bool>("armed");
    QTest::newRow("forwarded") << u"Zahtjev [Zahtjev] proslijeđen stanici 1003."_s << true << true;
    // The service's own error is shown, but nothing reached the station and no answer is awaited.
    QTest::newRow("service error") << u"GRESKA: zahtjev nije zapisan u dnevnik centra: disk"_s << false << false;
}

// Runs without the local database, against a fake service that names 1003 among the active GPRS
// stations. The request is therefore forwarded at once instead of queued, and the service's reply
// decides the outcome.
void TestStationDemo::forwardReplies()
{
    QFETCH(QString, reply);
    QFETCH(bool, forwarded);
    QFETCH(bool, armed);
    // The state is shared with the service made by the factory, so the requests it received can be
    // read here afterwards.
    auto state = std::make_shared<zuva::testsupport::FakeServiceState>();
    state->onRequest = [reply](const QString &request) -> std::optional<QString> {
        if (request.startsWith(u"##AktivneGPRSStanice**"))
            return u">>AktivneGPRSStanice:1003;"_s;
        // Whatever else is asked gets the reply under test.
        return reply;
    };
    app::TPrijemParam p;
    p.localDatabase = false;
    data::TZUVA_DM dm(p, zuva::testsupport::fakeServiceFactory(state));
    QVERIFY(dm.Connect());
    StationCommandRecord rec;
    rec.stationCode = rec.xvdCode = 1003;
    SendRequest request;
    request.kind = RequestKind::DataRequest;
    request.command = u"#AB12cd*P0;"_s;
    request.mode = SendChannelMode::Gprs;
    const ConfirmFn yes = [](const QString &, const QString &) { return true; };
    const SendOutcome out = sendRequest(dm, dm.Stanice, 0, rec, request, {}, Now, yes);
    QCOMPARE(out.forwarded, forwarded);
    QCOMPARE(out.refused, !forwarded);
    QCOMPARE(out.armServiceMessage, armed);
    // A refused request is not put in the queue as a substitute; the user sees the service's reply
    // as result and last log line.
    QVERIFY(!out.queued);
    QCOMPARE(out.result, reply);
    QCOMPARE(out.log.last(), reply);
    QVERIFY(state->requests.last().startsWith(u"##Proslijedi_ZUVA_stanici**[1003]"_s));
}

// No widgets are used, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestStationDemo)
#include "tst_stationdemo.moc"
