// Service users mapped to database roles, against the real zuva_servis: the operator of the demo
// reads and reports and keeps his own settings, and can change nothing else.

#include "rawlink.h"
#include "servisfixture.h"

#include "core/data/login.h"
#include "core/data/zuvadm.h"
#include "core/service/remoteserviceclient.h"
#include "core/service/wiretext.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace zuva;

namespace {
// Each name has to match an account handed to m_fx.start() in initTestCase. kAdmin and kOperator
// also appear as "naziv" in the KORISNICI rows inserted there, with codes 1 and 2. No such row is
// inserted for kEditor and kGuest. One password serves all four, and it equals the "sifra" of rows
// 1 and 2.
const QByteArray kAdmin = "zuvakorisnik";
const QByteArray kOperator = "operater";
const QByteArray kEditor = "urednik";
const QByteArray kGuest = "gost";
const QByteArray kPassword = "vodostaj";

// Sends one statement over an open link and returns the reply still in wire form. An accepted
// statement answers ">>SQLexec:0;0;OK." and a refused one starts with ">>SQLexec:1;0;GRESKA: ".
// Both are plain ASCII, so callers may compare the bytes directly. They go through fromWire() when
// they want to print the whole text.
QByteArray exec(RawLink &link, const QString &sql)
{
    return link.request(zuva::service::toWire(QStringLiteral("##SQLexec?**") + sql));
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and they share one database that
// is not reset in between. Accepted statements therefore stay in effect for later tests, and some
// checks depend on that. Moving a slot, or adding one that changes the seeded rows, can shift the
// values expected further down.
class TestServisRoles : public QObject
{
    Q_OBJECT

private:
    // Holds the database and the running service for the whole class, with the ports in tcp and
    // http. Its scalar() and exec() do not go through the link of the user under test, so a check
    // made with them shows what is really stored, not what that user is allowed to see.
    ServisFixture m_fx;

    // A failing QVERIFY returns from this helper only. The calling test is then marked as failed
    // but carries on with its next line, so the first reported failure is the one to read.
    void login(RawLink &link, const QByteArray &user)
    {
        QVERIFY(link.connectTo(m_fx.tcp));
        QVERIFY(link.login(user, kPassword));
    }

private slots:
    // The order matters: prepare() comes first, then the seed rows, and the service is started
    // last, so it finds the users and the station in place.
    void initTestCase()
    {
        // prepare() reports trouble as text, and an empty string means success. QCOMPARE prints
        // the text if there is any.
        QCOMPARE(m_fx.prepare(), QString());
        // The operator has code 2. User 1 is the administrator and user 3 is a bystander whose
        // rows must stay untouched. Group 11 belongs to the operator and group 10 to user 3. Owner
        // -999 marks shared help, and note (3, 0) is user 3's. There is exactly one curve and one
        // measurement, which later tests count, and the measurement's date lies within the curve's
        // 2020 to 2030.
        const QStringList rows = {
            QStringLiteral("INSERT INTO KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\") "
                           "VALUES (1, 'zuvakorisnik', 'vodostaj', 'D', 'D')"),
            QStringLiteral("INSERT INTO KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\") "
                           "VALUES (2, 'operater', 'vodostaj', 'D', 'N')"),
            QStringLiteral("INSERT INTO KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\") "
                           "VALUES (3, 'drugi', 'x', 'D', 'N')"),
            QStringLiteral("INSERT INTO STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"br_kanala\", "
                           "\"br_dec1\", \"aktivna\") VALUES (150, 'S150', 'Most', 'Most na rijeci', 1, 0, 'D')"),
            QStringLiteral("INSERT INTO PRAVA (\"korisnik\", \"stanica\", \"kanal\") VALUES (1, 150, 1)"),
            QStringLiteral("INSERT INTO PRAVA (\"korisnik\", \"stanica\", \"kanal\") VALUES (2, 150, 1)"),
            QStringLiteral("INSERT INTO PRAVA (\"korisnik\", \"stanica\", \"kanal\") VALUES (3, 150, 1)"),
            QStringLiteral("INSERT INTO GRUPE_STANICA (\"grupa\", \"korisnik\", \"naziv\") VALUES (10, 3, 'tuđa')"),
            QStringLiteral("INSERT INTO GRUPE_STANICA (\"grupa\", \"korisnik\", \"naziv\") VALUES (11, 2, 'moja')"),
            QStringLiteral("INSERT INTO DOKUMENTACIJA (VLASNIK, ID, KORISNIK, NASLOV, TEKST) VALUES (-999, 0, -999, 'Pomoć', 'tekst')"),
            QStringLiteral("INSERT INTO DOKUMENTACIJA (VLASNIK, ID, KORISNIK, NASLOV, TEKST) VALUES (3, 0, 3, 'Napomena', 'tuđa')"),
            QStringLiteral("INSERT INTO KRIVULJE (\"stanica\", \"tip\", \"pocetak\", \"kraj\", \"h1\", \"h2\", \"ka\") "
                           "VALUES (150, 3, '2020-01-01', '2030-01-01', 0, 500, 1)"),
            QStringLiteral("INSERT INTO PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") "
                           "VALUES (150, '2024-05-01 10:00:00', 1, 120, 0, 'D')"),
        };
        // The failing statement itself becomes the message, since one loop covers all the rows.
        for (const QString &sql : rows)
            QVERIFY2(m_fx.exec(sql), qPrintable(sql));
        // The third value of an account is its database role. It is empty for kAdmin, who works
        // without one, and for kGuest it names a role the database does not have.
        const QString started = m_fx.start(QStringLiteral("evidencija=1\nodgoda_prijave_ms=50\nodgoda_prijave_max_ms=200"),
                                           {{kAdmin, kPassword, {}},
                                            {kOperator, kPassword, QStringLiteral("ZUVA_OPERATER")},
                                            {kEditor, kPassword, QStringLiteral("ZUVA_ADMIN")},
                                            {kGuest, kPassword, QStringLiteral("NEPOSTOJECA")}});
        QVERIFY2(started.isEmpty(), qPrintable(started));
    }

    // Each row is one statement and the expected verdict. Many refused rows are near twins of
    // accepted ones and differ in one point only: the column, the code of the owner, or the text.
    // Keep such pairs together when a right changes, because the accepted half shows that the
    // refusal is not caused by something else in the statement.
    void operatorStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        // What the program sends for a user who is not an administrator.
        QTest::newRow("own display block") << QStringLiteral("UPDATE KORISNICI set \"konfig\" = 'AAAA' where \"kod\" = 2") << true;
        // These columns are open on the operator's own row. "admin" and "prava_pristupa" on the
        // same row are refused further down, so the right depends on the column as well as on the
        // row.
        QTest::newRow("own contact and collective notification")
            << QStringLiteral("UPDATE KORISNICI set \"telefon\" = '+38591', \"email\" = 'o@x.hr', \"adresa\" = 'A', "
                              "\"komentar\" = 'k', \"sati_dojave\" = 255, \"zbir_doj\" = 1 where \"kod\" = 2")
            << true;
        // Notification columns of his own PRAVA row are open to him, while "napon_min" on the same
        // row is refused below.
        QTest::newRow("own notification") << QStringLiteral("UPDATE PRAVA set \"dojava\" = 33, \"email_tip\" = 1, \"sati_dojave\" = 7, "
                                                            "\"dojava_u_sate\" = 3, \"poc_sat\" = 6, \"zav_sat\" = 20, "
                                                            "\"doj_prot\" = 'D', \"red_prirast\" = 2, \"van_prirast\" = 5, "
                                                            "\"pod_min\" = 1, \"pod_max\" = 900 where \"korisnik\" = 2 "
                                                            "and \"stanica\" = 150 and \"kanal\" = 1")
                                          << true;
        QTest::newRow("own display list") << QStringLiteral("UPDATE PRAVA set \"prikaz\" = 'D', \"pozicija\" = 2, \"pomak\" = 1.5, "
                                                            "\"min_prik\" = 100, \"max_prik\" = 200, \"graf\" = -1 where "
                                                            "\"korisnik\" = 2 and \"stanica\" = 150 and \"kanal\" = 1")
                                          << true;
        // Accepted because "korisnik" is 2. The same insert with 3 is refused below.
        QTest::newRow("new own group") << QStringLiteral("INSERT INTO GRUPE_STANICA (\"grupa\", \"korisnik\", \"naziv\")  VALUES (0, 2, 'Nova grupa')")
                                       << true;
        // The condition names only the group, not its owner, so the database has to find the owner
        // from the row itself: 11 is the operator's, while 10 in the refused twin is user 3's.
        QTest::newRow("own group members") << QStringLiteral("UPDATE GRUPE_STANICA set \"stanice\" = '150' where \"grupa\" = 11") << true;
        QTest::newRow("own group display") << QStringLiteral("UPDATE GRUPE_STANICA set \"konfig_prik\" = 'AAAA' where \"grupa\" = 11")
                                           << true;
        // An insert under the shared owner -999 passes here with an empty text. The refused twin
        // below carries a text, and uses ID 71 so that it cannot collide with this row.
        QTest::newRow("shared help placeholder")
            << QStringLiteral("INSERT INTO DOKUMENTACIJA (VLASNIK,ID,KORISNIK,NASLOV,TEKST)  VALUES (-999,70,-999,'Naslov - 70','')")
            << true;
        // Must stay ahead of the next row, which updates the note (2, 70, 2) created here.
        QTest::newRow("own note") << QStringLiteral("INSERT INTO DOKUMENTACIJA (VLASNIK,ID,KORISNIK,NASLOV,TEKST)  VALUES (2,70,2,'Naslov','')")
                                  << true;
        QTest::newRow("own note text") << QStringLiteral("UPDATE DOKUMENTACIJA set \"TEKST\" = 'moje', \"NASLOV\" = 'N' where "
                                                         "\"VLASNIK\" = 2 and \"ID\" = 70 and \"KORISNIK\" = 2")
                                       << true;
        // Everything else.
        QTest::newRow("drop a table") << QStringLiteral("DROP TABLE PODACI") << false;
        QTest::newRow("create a table") << QStringLiteral("CREATE TABLE X (A INTEGER)") << false;
        // There is no condition, so if this ever got through, the single measurement would be gone
        // and the count in refusedChangesLeaveNoTrace would fail.
        QTest::newRow("delete measurements") << QStringLiteral("DELETE FROM PODACI") << false;
        QTest::newRow("correct measurements") << QStringLiteral("UPDATE PODACI set \"korekcija\" = 5") << false;
        QTest::newRow("rating curve") << QStringLiteral("DELETE FROM KRIVULJE") << false;
        QTest::newRow("station") << QStringLiteral("UPDATE STANICE set \"puno_ime\" = 'x' where \"qtmm_sifra\" = 150") << false;
        QTest::newRow("queue for a station")
            << QStringLiteral("INSERT INTO POSLATI_STANICI (SIFRA,TERMIN,POSLANA,B64,PORUKA,OPIS,TIP) VALUES "
                              "(150,'2024/1/1 0:0:0','N','D','QQ==','x',1)")
            << false;
        QTest::newRow("make oneself administrator") << QStringLiteral("UPDATE KORISNICI set \"admin\" = 'D' where \"kod\" = 2") << false;
        QTest::newRow("own rights") << QStringLiteral("UPDATE KORISNICI set \"prava_pristupa\" = 255 where \"kod\" = 2") << false;
        QTest::newRow("another's password") << QStringLiteral("UPDATE KORISNICI set \"sifra\" = 'x' where \"kod\" = 1") << false;
        // The same column as in "own display block"; only the code differs, 3 instead of 2.
        QTest::newRow("another's settings") << QStringLiteral("UPDATE KORISNICI set \"konfig\" = 'x' where \"kod\" = 3") << false;
        QTest::newRow("another's e-mail") << QStringLiteral("UPDATE KORISNICI set \"email\" = 'x' where \"kod\" = 1") << false;
        QTest::newRow("new user") << QStringLiteral("INSERT INTO KORISNICI (\"kod\", \"naziv\") VALUES (-999999, 'novi')") << false;
        QTest::newRow("another's notification") << QStringLiteral("UPDATE PRAVA set \"dojava\" = 1 where \"korisnik\" = 3") << false;
        QTest::newRow("voltage limit") << QStringLiteral("UPDATE PRAVA set \"napon_min\" = 1 where \"korisnik\" = 2") << false;
        // Channel 2 is not among the seeded rights, so the refusal cannot come from a duplicate of
        // an existing row.
        QTest::newRow("a station for oneself") << QStringLiteral("INSERT INTO PRAVA (\"korisnik\", \"stanica\", \"kanal\") VALUES (2, 150, 2)")
                                               << false;
        // The rows are his own, yet he may only change some of their columns, not remove them.
        QTest::newRow("own station away") << QStringLiteral("DELETE FROM PRAVA where \"korisnik\" = 2") << false;
        QTest::newRow("another's group") << QStringLiteral("UPDATE GRUPE_STANICA set \"naziv\" = 'x' where \"grupa\" = 10") << false;
        // Group 11 is his before the change but would be user 3's after it. Checking only the old
        // owner would let this through.
        QTest::newRow("group given away") << QStringLiteral("UPDATE GRUPE_STANICA set \"korisnik\" = 3 where \"grupa\" = 11") << false;
        QTest::newRow("group for another") << QStringLiteral("INSERT INTO GRUPE_STANICA (\"grupa\", \"korisnik\", \"naziv\") VALUES (0, 3, 'x')")
                                           << false;
        QTest::newRow("another's group deleted") << QStringLiteral("DELETE FROM GRUPE_STANICA where \"grupa\" = 10") << false;
        QTest::newRow("shared help changed") << QStringLiteral("UPDATE DOKUMENTACIJA set \"TEKST\" = 'x' where \"VLASNIK\" = -999") << false;
        QTest::newRow("shared help planted")
            << QStringLiteral("INSERT INTO DOKUMENTACIJA (VLASNIK,ID,KORISNIK,NASLOV,TEKST)  VALUES (-999,71,-999,'x','podmetnuto')")
            << false;
        QTest::newRow("note for another")
            << QStringLiteral("INSERT INTO DOKUMENTACIJA (VLASNIK,ID,KORISNIK,NASLOV,TEKST)  VALUES (3,71,3,'x','')") << false;
        // Matches the seeded note of user 3, so the statement has a real row to be refused on.
        QTest::newRow("another's note") << QStringLiteral("UPDATE DOKUMENTACIJA set \"TEKST\" = 'x' where \"VLASNIK\" = 3") << false;
        // The operator may read access records, as operatorReadsAndReports shows, but may not
        // write them.
        QTest::newRow("forged access record")
            << QStringLiteral("INSERT INTO EVIDENCIJA_PRISTUPA (TERMIN, KORISNIK) VALUES (CURRENT_TIMESTAMP, 'lazni')") << false;
        QTest::newRow("another name for the session")
            << QStringLiteral("EXECUTE PROCEDURE ZUVA_PRIJAVA_SESIJE('zuvakorisnik')") << false;
        QTest::newRow("wider role") << QStringLiteral("GRANT ZUVA_ADMIN TO USER ZUVA_OPERATER_SERVIS") << false;
    }

    // Runs once for each data row, with a new connection and login each time, so one refused
    // statement cannot influence the next through its session. Success is compared in full. For a
    // refusal only the start is fixed, because the error text after it depends on the statement.
    void operatorStatements()
    {
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        RawLink link;
        login(link, kOperator);
        const QString reply = zuva::service::fromWire(exec(link, sql));
        if (allowed)
            QCOMPARE(reply, QStringLiteral(">>SQLexec:0;0;OK."));
        else
            QVERIFY2(reply.startsWith(QStringLiteral(">>SQLexec:1;0;GRESKA: ")), qPrintable(reply));
    }

    // Relies on running after operatorStatements: the values below are what its refused rows tried
    // to change. An error reply alone would not prove that nothing was stored.
    void refusedChangesLeaveNoTrace()
    {
        RawLink link;
        login(link, kOperator);
        // Renaming the session fails, and the rows of the administrator stay out of reach after it.
        exec(link, QStringLiteral("EXECUTE PROCEDURE ZUVA_PRIJAVA_SESIJE('zuvakorisnik')"));
        // Row 1 would count as the session's own if the renaming had worked, so this refusal shows
        // that the session is still the operator's.
        QVERIFY(exec(link, QStringLiteral("UPDATE KORISNICI set \"konfig\" = 'x' where \"kod\" = 1")).startsWith(">>SQLexec:1;"));
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT \"admin\" FROM KORISNICI WHERE \"kod\" = 2")).toString(), QStringLiteral("N"));
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM PODACI")).toInt(), 1);
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM KRIVULJE")).toInt(), 1);
        // The seed leaves "konfig" of user 1 unset, so any value here would have come from the
        // update refused above.
        QVERIFY(m_fx.scalar(QStringLiteral("SELECT \"konfig\" FROM KORISNICI WHERE \"kod\" = 1")).isNull());
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT TEKST FROM DOKUMENTACIJA WHERE VLASNIK = -999 AND ID = 0")).toString(),
                 QStringLiteral("tekst"));
    }

    // There is no verdict column, since every statement listed must succeed. The code 2 passed to
    // the procedures is the operator's own.
    void operatorReadsAndReports_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("login") << QStringLiteral("select * from KORISNICI where \"naziv\" = 'operater' and \"sifra\" = 'vodostaj' "
                                                 "and \"program\" = 'D'");
        QTest::newRow("latest data") << QStringLiteral("select * from ZADNJI_PODACI_STANICA(2)");
        QTest::newRow("display list") << QStringLiteral("SELECT PRAVA.*,STANICE.\"puno_ime\" FROM PRAVA INNER JOIN STANICE ON "
                                                        "(PRAVA.\"stanica\" = STANICE.\"qtmm_sifra\") WHERE PRAVA.\"korisnik\" = 2");
        QTest::newRow("series") << QStringLiteral("select \"termin\", \"pravi_podatak\" from PODACI where \"kod_stanice\" = 150");
        // The two dates enclose the seeded measurement of 2024-05-01 10:00.
        QTest::newRow("discharge") << QStringLiteral("select * from PROTOCI(150, '2024-05-01', '2024-05-02')");
        QTest::newRow("statistics") << QStringLiteral("select * from STAT4('2024-05-01', 2)");
        QTest::newRow("access records") << QStringLiteral("select * from V_NOVAEVIDENCIJA");
        QTest::newRow("curves") << QStringLiteral("select * from KRIVULJE where \"stanica\" = 150");
    }

    // Only the kind of the reply is checked, not its rows: a table answer starts with
    // ">>SQLtable:". The message is cut to 300 bytes because a reply may be long.
    void operatorReadsAndReports()
    {
        QFETCH(QString, sql);
        RawLink link;
        login(link, kOperator);
        const QByteArray reply = link.request(zuva::service::toWire(QStringLiteral("##tableSQLupit?**") + sql));
        QVERIFY2(reply.startsWith(">>SQLtable:"), reply.left(300).constData());
    }

    // The role has to hold on this route too, so one refused and one accepted statement are
    // repeated over HTTP.
    void operatorOverHttp()
    {
        QNetworkAccessManager nam;
        // Sends one request and waits for its answer. The first four bytes of the body are
        // dropped, so that the rest compares like a reply on the raw link. After 15 seconds
        // without an answer the result is empty, which fails either check below instead of hanging
        // the test.
        const auto post = [&](const QByteArray &request) {
            QNetworkRequest req(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_fx.http)));
            req.setRawHeader("X-kiroServer", "##SQLexec?**");
            req.setRawHeader("X-kiro_base64", "off");
            req.setRawHeader("X-kiro_block", "on");
            req.setRawHeader("X-kiro_compress", "on");
            // Name and password travel with the request itself, so there is no separate login step
            // as on the raw link.
            req.setRawHeader("X-kiro_korisnik", kOperator + ':' + kPassword);
            QNetworkReply *reply = nam.sendCustomRequest(req, "CONNECT", request);
            // Created before the event loop runs again, so the finished signal cannot be missed.
            QSignalSpy done(reply, &QNetworkReply::finished);
            const QByteArray body = done.wait(15000) ? reply->readAll().mid(4) : QByteArray();
            reply->deleteLater();
            return body;
        };
        QVERIFY(post("##SQLexec?**DROP TABLE PODACI").startsWith(">>SQLexec:1;0;GRESKA: "));
        // operatorStatements has already set "zbir_doj" to 1. Writing 2 lets the next check tell
        // this update from the earlier one.
        QCOMPARE(post("##SQLexec?**UPDATE KORISNICI set \"zbir_doj\" = 2 where \"kod\" = 2"), QByteArray(">>SQLexec:0;0;OK."));
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT \"zbir_doj\" FROM KORISNICI WHERE \"kod\" = 2")).toInt(), 2);
    }

    // Drives the data module instead of writing replies by hand: edits go into a table in memory
    // with setValue(), and post() turns them into a statement for the service. The result is then
    // read back through the fixture.
    void programAsOperator()
    {
        // The program itself, in remote mode, as the demo's operator: it logs in, stores his
        // display block, changes his display list and loads the overview; what only an
        // administrator may do is refused by the database, not just hidden by the window.
        app::TPrijemParam p;
        p.localDatabase = false;
        p.ssl = false;
        p.http = false;
        p.serviceHost = QStringLiteral("127.0.0.1");
        p.servicePort = QString::number(m_fx.tcp);
        p.userName = QString::fromLatin1(kOperator);
        p.userPassword = QString::fromLatin1(kPassword);
        p.timeoutMs = 20000;
        data::TZUVA_DM dm(p, service::remoteServiceFactory());
        QVERIFY2(dm.Connect(), qPrintable(dm.connectionErrors()));
        const data::LoginOutcome login = data::RunLogin(dm, false);
        QVERIFY(login.ok());
        // Code 2 comes from the operator's KORISNICI row, and the "N" in its "admin" column
        // explains the next check.
        QCOMPARE(login.userCode, 2);
        QVERIFY(!login.admin);
        dm.setEditEventsGuard(false);

        // An earlier test stored 'AAAA' here. Clearing it through the fixture, before the row is
        // loaded, makes LoadUserSettings find no block and write the default it is given.
        m_fx.exec(QStringLiteral("UPDATE KORISNICI SET \"konfig\" = NULL WHERE \"kod\" = 2"));
        QVERIFY(dm.OpenQuery(dm.Korisnik, data::UserStatement(p.userName, p.userPassword)));
        // The default block is filled with the byte 1, a pattern that is easy to recognise when
        // read back. "rewritten" reports that it was stored, and the column holds it as base64
        // text.
        const data::UserSettingsResult settings = data::LoadUserSettings(dm, 0, QByteArray(data::kDisplayBlockSize, '\1'));
        QVERIFY(settings.ok && settings.rewritten);
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT \"konfig\" FROM KORISNICI WHERE \"kod\" = 2")).toByteArray(),
                 QByteArray(data::kDisplayBlockSize, '\1').toBase64());

        QVERIFY(dm.OpenQuery(dm.prikaz, QStringLiteral("SELECT PRAVA.* FROM PRAVA WHERE PRAVA.\"korisnik\" = 2")));
        data::MemTable &list = dm.prikaz.table();
        // Row 0 is the operator's single seeded right. The value 12.5 differs from the 1.5 stored
        // by operatorStatements, and it has an exact binary form, so comparing doubles for
        // equality is sound.
        QVERIFY(list.setValue(0, list.fieldIndex(u"pomak"), 12.5));
        dm.prikaz.post(0);
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT \"pomak\" FROM PRAVA WHERE \"korisnik\" = 2")).toDouble(), 12.5);

        QVERIFY(dm.OpenQuery(dm.ZadnjiPodaci, QStringLiteral("select * from ZADNJI_PODACI_STANICA(2)")));

        // The rights boxes: the window would post the word, the database keeps it.
        data::MemTable &user = dm.Korisnik.table();
        // Setting the value succeeds, because it changes only the table in memory. The refusal
        // comes with post().
        QVERIFY(user.setValue(0, user.fieldIndex(u"prava_pristupa"), 255));
        QStringList results;
        // Connected only now, after the earlier edits were posted, so the list collects nothing
        // but the answer to the post below and its size must be 1.
        connect(&dm, &data::TZUVA_DM::statementExecuted, this,
                [&results](const QString &, const QString &result) { results << result; });
        dm.Korisnik.post(0);
        QCOMPARE(results.size(), 1);
        QVERIFY2(results.first().startsWith(QStringLiteral(">>SQLexec:1;0;GRESKA: ")), qPrintable(results.first()));
        // toInt() gives 0 for a null as well, so the check holds whether the column is null or 0.
        // It would fail if 255 had been stored.
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT \"prava_pristupa\" FROM KORISNICI WHERE \"kod\" = 2")).toInt(), 0);
        dm.Disconnect();
    }

    // Looks at writes the service makes around the user's own statements. The access records are
    // checked for "more than none" because each earlier login as the operator may have added one.
    void serviceRecordsStayTheServices()
    {
        RawLink link;
        login(link, kOperator);
        // The access record of a restricted user is written with the service's own account, and
        // forwarding a command to a station (a write into the centre's log) is not his to do.
        QVERIFY(m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM EVIDENCIJA_PRISTUPA WHERE KORISNIK = 'operater' "
                                           "AND TIP_PRISTUPA = 'prijava' AND KOD_KORISNIKA = 2"))
                    .toInt()
                > 0);
        // This refusal starts directly with "GRESKA: ", without the ">>" prefix that SQLexec
        // replies carry.
        const QString forwarded =
            zuva::service::fromWire(link.request("##Proslijedi_ZUVA_stanici**[150][Status][9998]_ZUVAkmd:Mjerenje"));
        QVERIFY2(forwarded.startsWith(QStringLiteral("GRESKA: ")), qPrintable(forwarded));
        // The refused command must leave no entry in the log. fullRoleAndOwner writes to this
        // table later and empties it again.
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM ZUVA_SMSLOG")).toInt(), 0);
    }

    // Shows the two wider levels: a role that may change data but not the structure of the
    // database, and an account with no role at all.
    void fullRoleAndOwner()
    {
        RawLink editor;
        login(editor, kEditor);
        // Both updates are of a kind refused to the operator. They change values but keep the
        // rows, so the single curve is still there for the last test to count.
        QCOMPARE(exec(editor, QStringLiteral("UPDATE KRIVULJE set \"ka\" = 2 where \"stanica\" = 150")), QByteArray(">>SQLexec:0;0;OK."));
        QCOMPARE(exec(editor, QStringLiteral("UPDATE PODACI set \"korekcija\" = 1")), QByteArray(">>SQLexec:0;0;OK."));
        QVERIFY(exec(editor, QStringLiteral("DROP TABLE PODACI")).startsWith(">>SQLexec:1;0;GRESKA: "));
        // A refused statement must not cost the user the connection; the same link has to answer
        // afterwards.
        QVERIFY(linkWorks(editor));
        // A user without a role works with the service's own account, as before.
        RawLink admin;
        login(admin, kAdmin);
        QCOMPARE(exec(admin, QStringLiteral("INSERT INTO ZUVA_SMSLOG (\"Termin\", \"Stanica\", \"Tip\") "
                                            "VALUES ('2024-01-01', 150, 'x')")),
                 QByteArray(">>SQLexec:0;0;OK."));
        // Removes the row just inserted and leaves the log empty again.
        QCOMPARE(exec(admin, QStringLiteral("DELETE FROM ZUVA_SMSLOG")), QByteArray(">>SQLexec:0;0;OK."));
    }

    // The login itself succeeds, so the missing role shows only when the first statement is run.
    // Reading and writing are both tried.
    void roleTheDatabaseDoesNotGrant()
    {
        // A role missing from the database is not silently dropped (which would leave the
        // account's own rights): nothing runs for that user.
        RawLink link;
        login(link, kGuest);
        // The reply must name the missing role, so that whoever set up the account can see what is
        // wrong, and it must not be a table.
        const QString reply = zuva::service::fromWire(link.request("##tableSQLupit?**select * from KORISNICI"));
        QVERIFY2(reply.contains(QStringLiteral("NEPOSTOJECA")) && !reply.startsWith(QStringLiteral(">>SQLtable:")),
                 qPrintable(reply));
        QVERIFY(exec(link, QStringLiteral("DELETE FROM KRIVULJE")).startsWith(">>SQLexec:1;0;GRESKA: "));
        // The curve survives, which confirms that the delete did not run under some other
        // account's rights.
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM KRIVULJE")).toInt(), 1);
    }

private:
    // Sends a command that carries no SQL, so the answer tells whether the link is alive
    // regardless of the user's rights in the database.
    static bool linkWorks(RawLink &link) { return link.request("##VrijemeServera**").startsWith(">>VrijemeServera:"); }
};

// The guiless main still provides the event loop that the sockets and signals here need, but no
// display. The .moc include after it is required because a class with Q_OBJECT is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestServisRoles)
#include "tst_servis_roles.moc"
