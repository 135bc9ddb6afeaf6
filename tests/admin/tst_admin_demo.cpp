// The administration core on the demo database, locally and through the real zuva_servis on the
// same file: station notification rows, giving and taking stations, new stations and groups. Each
// case checks the rows that land in PRAVA, STANICE and GRUPE_STANICA.
#include "tests/support/demofixture.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"

#include "core/admin/hourmask.h"
#include "core/presentation/memberlist.h"
#include "core/admin/notification.h"
#include "core/admin/stationadmin.h"
#include "core/admin/stationgroups.h"
#include "core/admin/stationlists.h"
#include "core/admin/users.h"
#include "core/data/login.h"
#include "core/presentation/configsql.h"
#include "core/service/remoteserviceclient.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::admin;
using namespace Qt::StringLiterals;

namespace {
// The value of "korisnik" for this user. The SQL texts below also write it as a plain 2, so
// changing it here alone would break the checks.
constexpr int Operator = 2; // the demo's "operater"
} // namespace

// The data-driven cases run twice on one database file, first through m_local and then through
// m_remote, which talks to the started service. What the first pass stores is still there for the
// second, so a case uses a different station for each mode, deletes what it added, or both. The
// checks read the file through db() and not through the connection being tested.
class TestAdminDemo : public QObject
{
    Q_OBJECT

    QString m_fdb;
    QTemporaryDir m_dir;
    // Declared after m_dir and before m_remote: members are destroyed in reverse order, so the
    // remote connection closes before the service object goes, and the service's folder goes after
    // both.
    testsupport::ServisRunner m_servis;
    std::unique_ptr<data::TZUVA_DM> m_local;
    std::unique_ptr<data::TZUVA_DM> m_remote;

    // Lower-case column names need the double quotes seen in these statements, since Firebird
    // folds unquoted names to upper case.
    QVariant db(const QString &sql) const { return testsupport::scalar(m_fdb, sql); }
    // Any mode other than "servis" selects the local connection, so a misspelt mode would run the
    // local pass twice without failing.
    data::TZUVA_DM &dm(const QString &mode) { return mode == u"servis"_s ? *m_remote : *m_local; }
    // Shared body of the _data slots. Qt Test calls such a slot before the test of the same name
    // and then runs the test once for each row, here two.
    void modes()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("lokalno") << u"lokalno"_s;
        QTest::newRow("servis") << u"servis"_s;
    }
    // Returns the first row whose column holds value, or -1. With channel 0 the "kanal" column is
    // not read at all, so the function also works on tables without it, such as the list of
    // available stations.
    int rowOf(const data::MemTable &t, const char *column, qint64 value, int channel = 0)
    {
        const int c = t.fieldIndex(QString::fromLatin1(column));
        const int k = t.fieldIndex(u"kanal");
        for (int r = 0; r < t.rowCount(); ++r)
            if (t.integer(r, c) == value && (channel == 0 || t.integer(r, k) == channel))
                return r;
        return -1;
    }
    // Queries the groups again on each call, so the result shows what the last statement stored.
    // The cases fetch the group anew before each member change, so that the change starts from the
    // stored list and not from an older copy.
    std::optional<StationGroup> group(data::TZUVA_DM &d, int user, qint64 key)
    {
        if (!d.OpenQuery(d.grupe, presentation::groupListStatement(user)))
            return std::nullopt;
        return stationGroupAt(d.grupe.table(), stationGroupRow(d.grupe.table(), key));
    }

private slots:
    // Qt Test runs this slot first, and a failed check here keeps the test slots from running. The
    // copy of the database must exist before the local connection and the service open it, and the
    // service must listen before m_remote connects to its port.
    void initTestCase()
    {
        QString error;
        m_fdb = testsupport::demo::copy(u"admin"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_local = testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_local);
        testsupport::ServisSettings settings;
        settings.database = m_fdb;
        // The same account must be passed to serviceParams below, because m_remote logs in to the
        // service with it.
        settings.users = { { u"zuvakorisnik"_s, u"bramblewick"_s } };
        // start() reports success with an empty text; otherwise the text says what went wrong and
        // becomes the failure message.
        const QString started = m_servis.start(m_dir.path(), settings);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        m_remote = std::make_unique<data::TZUVA_DM>(
            testsupport::serviceParams(m_servis.tcpPort(), u"zuvakorisnik"_s, u"bramblewick"_s),
            service::remoteServiceFactory());
        QVERIFY2(m_remote->Connect(), qPrintable(m_remote->connectionErrors()));
        // Without this check a connection that fell back to local mode would let the "servis" rows
        // pass without using the service.
        QVERIFY(!m_remote->isLocalMode());
        m_remote->setEditEventsGuard(false);
    }

    void stationNotification_data() { modes(); }
    void stationNotification()
    {
        QFETCH(QString, mode);
        data::TZUVA_DM &d = dm(mode);
        // Each mode has its own station, so the "servis" pass does not meet values the "lokalno"
        // pass stored.
        const int station = mode == u"servis"_s ? 3003 : 2002;
        const QString cond = u" where \"korisnik\" = 2 and \"stanica\" = %1 and \"kanal\" = 1"_s.arg(station);
        const QString where = u" from PRAVA"_s + cond;
        data::Dataset list(u"dojava"_s);
        QVERIFY(loadStationNotifications(d, list, Operator));
        // The list has one row for each PRAVA row of the user, that is one for each station and
        // channel, not one for each station.
        QCOMPARE(list.table().rowCount(), db(u"select count(*) from PRAVA where \"korisnik\" = 2"_s).toInt());
        int row = rowOf(list.table(), "stanica", station, 1);
        QVERIFY(row >= 0);
        QVERIFY(!list.table().text(row, list.table().fieldIndex(u"puno_ime")).isEmpty());

        // A click: the eight boxes and the e-mail type go to the row at once.
        FlagBoxes boxes{};
        boxes[0] = boxes[1] = boxes[6] = true;
        QList<data::Result> results = saveRow(d, list, row, flagValues(boxes, 2));
        QCOMPARE(results.size(), 1);
        QVERIFY2(results.first().ok(), qPrintable(results.first().text()));
        // Boxes 0, 1 and 6 are bits 1, 2 and 64, so the stored word is 67.
        QCOMPARE(db(u"select \"dojava\""_s + where).toInt(), 1 | 2 | 64);
        QCOMPARE(db(u"select \"email_tip\""_s + where).toInt(), 2);

        // An e-mail type of 5 shows none and is stored as 0 with the next click; no box is 0.
        QVERIFY(d.ExecSQL(u"update PRAVA set \"email_tip\" = 5"_s + cond).ok());
        // The update above went past list, which still holds the old e-mail type. It has to be
        // loaded again, and the row is looked up anew instead of trusting the earlier index.
        QVERIFY(loadStationNotifications(d, list, Operator));
        row = rowOf(list.table(), "stanica", station, 1);
        QCOMPARE(emailTypeShown(list.table().value(row, list.table().fieldIndex(u"email_tip"))), -1);
        results = saveRow(d, list, row, flagValues(FlagBoxes{}, -1));
        QVERIFY(!results.isEmpty() && results.constLast().ok());
        QCOMPARE(db(u"select \"dojava\""_s + where).toInt(), 0);
        QCOMPARE(db(u"select \"email_tip\""_s + where).toInt(), 0);

        // Hours and thresholds; the other channel's row is left alone.
        const QVariant otherChannel = db(u"select \"dojava\" from PRAVA where \"korisnik\" = 1 and \"stanica\" = %1 and \"kanal\" = 1"_s.arg(station));
        // Bit h stands for hour h: 1 + 64 + 4096 + 262144 = 266305, which hourMaskText reads back
        // as "0, 6, 12, 18".
        const quint32 mask = (1u << 0) | (1u << 6) | (1u << 12) | (1u << 18);
        results = saveRow(d, list, row,
            { { u"sati_dojave"_s, hourMaskValue(mask) }, { u"red_prirast"_s, 2.5 }, { u"poc_sat"_s, 5 } });
        QVERIFY(!results.isEmpty() && results.constLast().ok());
        QCOMPARE(hourMaskText(db(u"select \"sati_dojave\""_s + where)), u"0, 6, 12, 18"_s);
        QCOMPARE(db(u"select \"red_prirast\""_s + where).toDouble(), 2.5);
        QCOMPARE(db(u"select \"poc_sat\""_s + where).toInt(), 5);
        QCOMPARE(db(u"select \"dojava\" from PRAVA where \"korisnik\" = 1 and \"stanica\" = %1 and \"kanal\" = 1"_s.arg(station)),
            otherChannel);
        // Nothing changed: nothing is sent.
        QVERIFY(saveRow(d, list, row, { { u"poc_sat"_s, 5 } }).isEmpty());
    }

    void giveAndTakeTwoChannelStation_data() { modes(); }
    // Gives the operator a station he does not have, checks the rows for both channels and takes
    // it away again, so the copy ends as it began.
    void giveAndTakeTwoChannelStation()
    {
        QFETCH(QString, mode);
        data::TZUVA_DM &d = dm(mode);
        // With a station for each mode, a "lokalno" pass that stops before its delete does not
        // spoil the starting count of the "servis" pass.
        const qint64 station = mode == u"servis"_s ? 1009 : 1002;
        const QString rows = u"select count(*) from PRAVA where \"korisnik\" = 2 and \"stanica\" = %1"_s.arg(station);
        QCOMPARE(db(rows).toInt(), 0);
        const StationCodes codes = loadUserStationCodes(d, Operator);
        QVERIFY(codes.ok);
        QVERIFY(!codes.codes.contains(station));
        data::Dataset available(u"raspolozive"_s);
        QVERIFY(d.OpenQuery(available, availableStationsStatement(codes.codes)));
        QCOMPARE(rowOf(available.table(), "qtmm_sifra", 2001), -1); // the operator has it
        // rowOf is called without a channel here because this list has one row for each station
        // and gives the number of channels in a column.
        const auto choice = availableStationAt(available.table(), rowOf(available.table(), "qtmm_sifra", station));
        QVERIFY(choice);
        QCOMPARE(choice->channels, 2);
        const QList<data::Result> results = giveStation(d, Operator, *choice);
        // giveStation returns one result for each channel's row, so a two-channel station must
        // give two, and each is checked on its own.
        QCOMPARE(results.size(), 2);
        for (const data::Result &r : results)
            QVERIFY2(r.ok(), qPrintable(r.text()));
        QCOMPARE(db(rows).toInt(), 2);
        QCOMPARE(db(rows + u" and \"kanal\" = 2 and \"prikaz\" = 'N' and \"graf\" = -1"_s).toInt(), 1);
        // The row of channel 2 takes its sensor text from the station's second sensor column.
        // Reading the expected text from STANICE keeps the check independent of the demo's
        // wording.
        QCOMPARE(db(u"select \"senzor\" from PRAVA where \"korisnik\" = 2 and \"stanica\" = %1 and \"kanal\" = 2"_s.arg(station)),
            db(u"select \"opis_senzora2\" from STANICE where \"qtmm_sifra\" = %1"_s.arg(station)));

        // One DELETE by user and station, without a channel, removes both rows: the count goes
        // from 2 to 0.
        const data::Result taken = d.ExecSQL(takeStationStatement(Operator, station));
        QVERIFY2(taken.ok(), qPrintable(taken.text()));
        QCOMPARE(db(rows).toInt(), 0);
    }

    void newStation_data() { modes(); }
    void newStation()
    {
        QFETCH(QString, mode);
        data::TZUVA_DM &d = dm(mode);
        // A fixed time, because addNewStation writes it into the station's description, which is
        // compared literally below.
        const QDateTime now(QDate(2024, 3, 5), QTime(7, 8, 9));
        QCOMPARE(addNewStation(d, u"1000000"_s, u"X"_s, 1, now).text, u"ŠIFRA MORA BITI <= 999999"_s);
        QCOMPARE(addNewStation(d, u"12a"_s, u"X"_s, 1, now).text, u"NEISPRAVNA ŠIFRA STANICE"_s);
        // This pair covers both halves of the duplicate check: 1001 is refused for its code and
        // 777777 for its name, with the same message.
        QCOMPARE(addNewStation(d, u"1001"_s, u"Nova"_s, 1, now).text, u"ŠIFRA ILI IME STANICE VEĆ POSTOJI !!"_s);
        QCOMPARE(addNewStation(d, u"777777"_s, u"JESENICE"_s, 1, now).text, u"ŠIFRA ILI IME STANICE VEĆ POSTOJI !!"_s);

        // Twenty characters with an apostrophe: "ime" gets the first sixteen.
        const int code = mode == u"servis"_s ? 900002 : 900001;
        // The names differ only in the twentieth character, so both modes store the same "ime",
        // "Dobra 'Gornja' -". The duplicate check compares that short name, so the second pass
        // would be refused if the first had not deleted its station.
        const QString name = mode == u"servis"_s ? u"Dobra 'Gornja' - Vv"_s + u"2"_s : u"Dobra 'Gornja' - Vv1"_s;
        QCOMPARE(name.size(), 20);
        const NewStationOutcome added = addNewStation(d, QString::number(code), name, 1, now);
        QCOMPARE(added.text, u"STANICA DODANA"_s);
        QVERIFY(added.added);
        const QString row = u" from STANICE where \"qtmm_sifra\" = %1"_s.arg(code);
        QCOMPARE(db(u"select \"ime\""_s + row).toString(), name.left(16));
        QCOMPARE(db(u"select \"puno_ime\""_s + row).toString(), name);
        QCOMPARE(db(u"select \"sifra\""_s + row).toString(), QString::number(code));
        QCOMPARE(db(u"select \"br_kanala\""_s + row).toInt(), 1);
        QCOMPARE(db(u"select \"pripadnost\""_s + row).toInt(), 1);
        QCOMPARE(db(u"select \"opis\""_s + row).toString(), u"*** Stanica ručno dodana 05.03.2024 07:08:09 ***"_s);
        // The same code under another name is refused too, now against the row just added.
        QCOMPARE(addNewStation(d, QString::number(code), u"Druga"_s, 1, now).text, u"ŠIFRA ILI IME STANICE VEĆ POSTOJI !!"_s);

        // Deleting it again.
        QVERIFY(d.ExecSQL(deleteStationStatement(code)).ok());
        QCOMPARE(db(u"select count(*)"_s + row).toInt(), 0);
    }

    void groups_data() { modes(); }
    // Takes one group through its whole life: add, fill, rename, remove a member, refuse a damaged
    // list, delete. Each step works on the state the step before left in the row.
    void groups()
    {
        QFETCH(QString, mode);
        data::TZUVA_DM &d = dm(mode);
        const QString name = u"Rijeka 'Kupa' "_s + mode;
        QVERIFY(d.ExecSQL(addGroupStatement(Operator, name)).ok());
        // The INSERT passes 0 as the key and the database assigns the real one, so the test finds
        // it as the user's highest. This holds only while nobody else adds groups for that user in
        // between.
        const qint64 key = db(u"select max(\"grupa\") from GRUPE_STANICA where \"korisnik\" = 2"_s).toLongLong();
        QCOMPARE(db(u"select \"naziv\" from GRUPE_STANICA where \"grupa\" = %1"_s.arg(key)).toString(), name);
        const QString stations = u"select \"stanice\" from GRUPE_STANICA where \"grupa\" = %1"_s.arg(key);

        // 3003 comes twice on purpose: the second add must succeed too and leave the list as it
        // is, so four calls give three members.
        for (qint64 code : { 2001, 3003, 3101, 3003 }) {
            const auto g = group(d, Operator, key);
            QVERIFY(g);
            const data::Result r = addGroupMember(d, *g, code);
            QVERIFY2(r.ok(), qPrintable(r.text()));
        }
        QCOMPARE(db(stations).toString(), u"2001,3003,3101"_s);

        // What the group may still take: the operator's stations without the members.
        const StationCodes codes = loadUserStationCodes(d, Operator);
        data::Dataset available(u"raspolozive"_s);
        // parseMemberList gives no value for a damaged list, so the dereference relies on the list
        // just compared.
        QVERIFY(d.OpenQuery(available, groupAvailableStatement(codes.codes, *presentation::parseMemberList(db(stations).toString()))));
        // Subtracting 3 is right only because all three members are among the operator's own
        // stations.
        QCOMPARE(available.table().rowCount(), codes.codes.size() - 3);

        QVERIFY(d.ExecSQL(renameGroupStatement(key, u"Korana i Mrežnica 'Gornja'"_s)).ok());
        QCOMPARE(group(d, Operator, key)->name, u"Korana i Mrežnica 'Gornja'"_s);
        QVERIFY(removeGroupMember(d, *group(d, Operator, key), 3003).ok());
        QCOMPARE(db(stations).toString(), u"2001,3101"_s);

        // A damaged list written by another program is refused and left as it is.
        QVERIFY(d.ExecSQL(u"update GRUPE_STANICA set \"stanice\" = '2001,,3101' where \"grupa\" = %1"_s.arg(key)).ok());
        const data::Result refused = addGroupMember(d, *group(d, Operator, key), 3001);
        QVERIFY(!refused.ok());
        // The message names the group by its new name, as the group was read again after the
        // rename.
        QCOMPARE(refused.text(), presentation::memberListError(u"Korana i Mrežnica 'Gornja'"_s));
        QCOMPARE(db(stations).toString(), u"2001,,3101"_s);

        QVERIFY(d.ExecSQL(deleteGroupStatement(key)).ok());
        QCOMPARE(db(u"select count(*) from GRUPE_STANICA where \"grupa\" = %1"_s.arg(key)).toInt(), 0);
    }

    // Runs on the local connection only and leaves its user in the copy, so a case added after it
    // would find one more row in KORISNICI.
    void userList()
    {
        // A new user gets the placeholder key and the database's next key.
        data::TZUVA_DM &d = *m_local;
        QVERIFY(reloadUserList(d, true, Operator) >= 0);
        const int before = d.Korisnik.table().rowCount();
        const int row = d.Korisnik.table().insertRow(newUserValues(d.Korisnik.table()));
        // The placeholder key exists only in the loaded table. After post() the row read from the
        // database must have a positive "kod", and the list has to be reloaded to see it.
        QCOMPARE(d.Korisnik.table().integer(row, d.Korisnik.table().fieldIndex(u"kod")), qint64(data::kNewUserKod));
        d.Korisnik.post(row);
        QCOMPARE(db(u"select count(*) from KORISNICI where \"naziv\" = 'Novi korisnik' and \"kod\" > 0"_s).toInt(), 1);
        const int again = reloadUserList(d, true, Operator);
        QCOMPARE(d.Korisnik.table().rowCount(), before + 1);
        // reloadUserList returns the row of the user asked for, so the operator is found again
        // although the list has grown by one.
        QCOMPARE(d.Korisnik.table().integer(again, d.Korisnik.table().fieldIndex(u"kod")), qint64(Operator));
    }
};

QTEST_MAIN(TestAdminDemo)
#include "tst_admin_demo.moc"
