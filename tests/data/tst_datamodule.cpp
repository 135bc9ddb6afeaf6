/*
 * Exercises TZUVA_DM against a new Firebird database for every test and, for the remote paths,
 * against a scripted service. The module does the work, while a separate connection named "check"
 * prepares rows and reads the results back, so the checks see committed data and not the module's
 * own view. Edits go from a MemTable through post or a flush to SQL text and then to ExecSQL or
 * the service. A trigger logs the changes to KORISNICI, which reveals their order and any
 * repetition.
 */
#include "core/data/memtablemodel.h"
#include "core/data/zuvadm.h"
#include "tests/support/fakeservice.h"
#include "tests/support/testsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::data;
using zuva::app::TPrijemParam;
using zuva::testsupport::FakeServiceState;
using zuva::testsupport::localParams;

namespace {

// An unreadable path, such as a missing file or a folder, gives an empty hash. Comparing before
// and after therefore works for those cases too, but cannot show that a missing file was created.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// The temporary folder holds all databases of the run and is removed with the test object.
class TstDataModule : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;
    // Numbers the files t1.fdb, t2.fdb and so on, so no test meets the data of an earlier one.
    int m_case = 0;

    // Looks the connection up by name on each use. It exists between init and cleanup.
    QSqlDatabase check() { return QSqlDatabase::database(QStringLiteral("check")); }

    // A failed check in a helper marks the test as failed but leaves only this function; the
    // calling test goes on.
    void run(const QString &sql)
    {
        QSqlQuery q(check());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + u' ' + sql));
    }

    // Gives one text per row with the cells joined by a bar, for example "U|7|Ana O'Brien". Null
    // becomes the word NULL, and padding of fixed-width columns is trimmed. A failing query
    // returns its error text as the single row, so the comparison in the test prints the reason.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(check());
        if (!q.exec(sql))
            return {q.lastError().text()};
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells.append(q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString().trimmed());
            out.append(cells.join(u'|'));
        }
        return out;
    }

private slots:
    void init()
    {
        m_fdb = m_dir.filePath(QStringLiteral("t%1.fdb").arg(++m_case));
        // An empty text means success; anything else would be the reason for the failure.
        QCOMPARE(zuva::testsupport::createSchemaDatabase(m_fdb), QString());
        QSqlDatabase db = zuva::testsupport::openEmbedded(m_fdb, QStringLiteral("check"));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        run(QStringLiteral("insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\") "
                           "values (7, 'Ana', 'a', 'D', 'N', 1)"));
        run(QStringLiteral("insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\") "
                           "values (8, 'Branko', 'b', 'D', 'D', 129)"));
        // Every change reaching KORISNICI, in the order the database saw it.
        run(QStringLiteral("create table EDIT_LOG (N integer, OP char(1), KOD integer, NAZIV varchar(40))"));
        run(QStringLiteral("create sequence SEQ_EDIT_LOG"));
        // The trigger comes after the two inserts above, so EDIT_LOG starts empty and a count of 1
        // means one change made by the test. The sequence number keeps the order in which the rows
        // were logged.
        run(QStringLiteral(
            "create trigger KORISNICI_LOG for KORISNICI after insert or update or delete as begin "
            "if (inserting) then insert into EDIT_LOG values (next value for SEQ_EDIT_LOG, 'I', new.\"kod\", new.\"naziv\"); "
            "if (updating) then insert into EDIT_LOG values (next value for SEQ_EDIT_LOG, 'U', new.\"kod\", new.\"naziv\"); "
            "if (deleting) then insert into EDIT_LOG values (next value for SEQ_EDIT_LOG, 'D', old.\"kod\", old.\"naziv\"); end"));
    }

    void cleanup()
    {
        // The false keeps the lookup from reopening a closed connection. No handle outlives this
        // statement, which matters because Qt warns when a connection is removed while still in
        // use.
        QSqlDatabase::database(QStringLiteral("check"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    // The port setting is free text: blanks around a number are dropped, while a word, an empty
    // text or a number above 65535 falls back to 3050, Firebird's usual port.
    void settingsApplied()
    {
        QCOMPARE(TZUVA_DM::firebirdPort(QStringLiteral("3051")), 3051);
        QCOMPARE(TZUVA_DM::firebirdPort(QStringLiteral(" 3052 ")), 3052);
        QCOMPARE(TZUVA_DM::firebirdPort(QStringLiteral("port")), 3050);
        QCOMPARE(TZUVA_DM::firebirdPort(QString()), 3050);
        QCOMPARE(TZUVA_DM::firebirdPort(QStringLiteral("70000")), 3050);
    }

    void odbcConnectionString_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("tail");
        QTest::newRow("server authentication") << "sa" << "tajna" << "10.0.0.5"
                                               << "SERVER=10.0.0.5;DATABASE=ZUVA;UID=sa;PWD=tajna;";
        // A login needs both a user and a password; when one of them is missing the string asks
        // for Windows authentication and leaves out UID and PWD.
        QTest::newRow("no password: integrated") << "sa" << "" << "srv" << "SERVER=srv;DATABASE=ZUVA;Trusted_Connection=Yes;";
        QTest::newRow("no user: integrated") << "" << "x" << "srv" << "SERVER=srv;DATABASE=ZUVA;Trusted_Connection=Yes;";
        // A semicolon ends an attribute in an ODBC string, so a value that contains one is put in
        // braces. Without them the rest of this password would be read as a setting of its own.
        QTest::newRow("password cannot add attributes") << "sa" << "a;Trusted_Connection=Yes" << "srv"
                                                        << "SERVER=srv;DATABASE=ZUVA;UID=sa;PWD={a;Trusted_Connection=Yes};";
        // Inside braces a closing brace would end the value, so it is doubled: x}y; becomes
        // {x}}y;}. The backslash in the host needs no quoting.
        QTest::newRow("closing brace doubled") << "sa" << "x}y;" << "srv\\SQLEXPRESS"
                                               << "SERVER=srv\\SQLEXPRESS;DATABASE=ZUVA;UID=sa;PWD={x}}y;};";
    }
    void odbcConnectionString()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, host);
        QFETCH(QString, tail);
        TPrijemParam p;
        p.sqlServer = true;
        p.databaseHost = host;
        p.databaseName = QStringLiteral("ZUVA");
        p.databaseUser = user;
        p.databasePassword = password;
        const QString s = TZUVA_DM::odbcConnectionString(p);
        // The driver name is not fixed by the test; only the start of the string and the part
        // after the driver are compared.
        QVERIFY2(s.startsWith(QStringLiteral("DRIVER={")), qPrintable(s));
        QVERIFY2(s.endsWith(tail), qPrintable(s));
    }

    void connectEmbedded()
    {
        TZUVA_DM a(localParams(m_fdb));
        TZUVA_DM b(localParams(m_fdb));
        // Qt keeps SQL connections in a list by name, and a second one under the same name would
        // replace the first. Two modules in one program therefore need different names.
        QVERIFY(a.connectionName() != b.connectionName());
        QSignalSpy connected(&a, &TZUVA_DM::connected);
        QVERIFY2(a.Connect(), qPrintable(a.connectionErrors()));
        QVERIFY2(b.Connect(), qPrintable(b.connectionErrors()));
        QCOMPARE(a.connectionFlags(), int(TZUVA_DM::LocalConnected));
        QCOMPARE(a.connectionErrors(), QString());
        QVERIFY(a.isLocalMode());
        QVERIFY(!a.service());
        QCOMPARE(connected.count(), 1);
        // The keyword that limits rows differs between servers; Firebird writes it as FIRST.
        QCOMPARE(a.RowLimitKeyword(), QStringLiteral("FIRST"));
        // A second Connect starts from a clean disconnect.
        QSignalSpy disconnected(&a, &TZUVA_DM::disconnected);
        QVERIFY(a.Connect());
        QCOMPARE(disconnected.count(), 1);
        a.Disconnect();
        QCOMPARE(a.connectionFlags(), 0);
        QVERIFY(!a.database().isOpen());
        // The other module still works after this one has disconnected, so each owns its
        // connection.
        QCOMPARE(b.ExecSQL(QStringLiteral("update KORISNICI set \"email\" = 'x' where \"kod\" = 7")).text(), QStringLiteral("OK."));
    }

    // Four ways a local path can be wrong. The expected text is a part of the driver's message and
    // is compared without regard to case.
    void connectFailure_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << "missing" << "No such file or directory";
        QTest::newRow("not a database") << "garbage" << "not a valid database";
        QTest::newRow("a folder") << "folder" << "I/O error";
        QTest::newRow("missing folder") << "nofolder" << "No such file or directory";
    }
    void connectFailure()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QString path = m_dir.filePath(QStringLiteral("bad-") + kind + QStringLiteral(".fdb"));
        if (kind == QLatin1String("garbage")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Has the size of a small database but no valid header, so the file opens and is then
            // rejected by its content.
            f.write(QByteArray(64 * 1024, 'x'));
        } else if (kind == QLatin1String("folder")) {
            // Creates a folder under the very name the database file would have; it has to match
            // the path built above.
            QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("bad-folder.fdb")));
        } else if (kind == QLatin1String("nofolder")) {
            path = m_dir.filePath(QStringLiteral("nema/baza.fdb"));
        }
        const QByteArray before = fileHash(path);
        TZUVA_DM dm(localParams(path));
        // Connect tries the local database and then the service. Each failure is added in square
        // brackets followed by a space, so the text reads "[local reason] [service reason] ".
        QVERIFY(!dm.Connect());
        QCOMPARE(dm.connectionFlags(), 0);
        const QString errors = dm.connectionErrors();
        QVERIFY2(errors.startsWith(u'['), qPrintable(errors));
        QVERIFY2(errors.contains(expected, Qt::CaseInsensitive), qPrintable(errors));
        // The local failure is followed by the service attempt, which has no service here.
        QVERIFY2(errors.endsWith(QStringLiteral("] [Veza na server nije uspostavljena.] ")), qPrintable(errors));
        QVERIFY(!dm.isLocalMode());
        // Nothing was created or written.
        QCOMPARE(fileHash(path), before);
        // The hash of a path that does not exist is empty, so the absence of the file is checked
        // separately.
        if (kind == QLatin1String("missing") || kind == QLatin1String("nofolder"))
            QVERIFY(!QFile::exists(path));
        QString error;
        // After a failed Connect the module stays usable: a query reports its reason and a
        // statement answers with an error text.
        QVERIFY(!dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(dm.ExecSQL(QStringLiteral("delete from KORISNICI")).text().startsWith(QStringLiteral("GRESKA: ")));
    }

    void fallBackToService()
    {
        auto state = std::make_shared<FakeServiceState>();
        // The file does not exist, so the local attempt fails and the module turns to the factory
        // it was given.
        TZUVA_DM dm(localParams(m_dir.filePath(QStringLiteral("nema.fdb"))), zuva::testsupport::fakeServiceFactory(state));
        QVERIFY(dm.Connect());
        QCOMPARE(dm.connectionFlags(), int(TZUVA_DM::ServiceConnected));
        QVERIFY(!dm.isLocalMode());
        // Connect succeeded, yet the reason for the local failure is kept, so the caller can see
        // why the service is in use.
        QVERIFY(dm.connectionErrors().startsWith(u'['));
        QVERIFY(!state->paramsSeen.localDatabase); // the service got the session's copy
        // The service refusing as well: both errors, no flags.
        state->openOk = false;
        dm.setParams(localParams(m_dir.filePath(QStringLiteral("nema.fdb"))));
        QVERIFY(!dm.Connect());
        QVERIFY2(dm.connectionErrors().endsWith(QStringLiteral("] [Veza odbijena] ")), qPrintable(dm.connectionErrors()));
        QCOMPARE(dm.connectionFlags(), 0);
    }

    void alwaysService()
    {
        auto state = std::make_shared<FakeServiceState>();
        TPrijemParam p = localParams(m_fdb);
        // Asks for the service in addition to a local database that works.
        p.alwaysService = true;
        TZUVA_DM dm(p, zuva::testsupport::fakeServiceFactory(state));
        QVERIFY(dm.Connect());
        // The flags are combined bit by bit, so both connections show at once. The module still
        // counts as local, and the query below is answered from the file.
        QCOMPARE(dm.connectionFlags(), int(TZUVA_DM::LocalConnected | TZUVA_DM::ServiceConnected));
        QVERIFY(dm.isLocalMode());
        QVERIFY(dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI")));
        QCOMPARE(dm.Korisnik.table().rowCount(), 2);
        QVERIFY(state->queries.isEmpty()); // data still comes from the local database
        QVERIFY(dm.service());
        dm.Disconnect();
        // Disconnecting closes the link once and gives the service up, so service() is null
        // afterwards.
        QCOMPARE(state->closed, 1);
        QVERIFY(!dm.service());
    }

    void openQueryLocal()
    {
        TZUVA_DM dm(localParams(m_fdb));
        QVERIFY(dm.Connect());
        // Croatian letters and an apostrophe, doubled here as SQL requires, must come back
        // unchanged. The null comment checks that null survives loading.
        run(QStringLiteral("update KORISNICI set \"konfig\" = 'Šđčćž''x', \"komentar\" = NULL where \"kod\" = 7"));
        QSignalSpy attached(&dm.Korisnik, &Dataset::attachedChanged);
        QVERIFY(dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\"")));
        QVERIFY(dm.Korisnik.isAttached());
        QCOMPARE(attached.count(), 1);
        const MemTable &t = dm.Korisnik.table();
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.field(0).name, QStringLiteral("kod"));
        QCOMPARE(t.field(0).type, FieldType::Integer);
        const int admin = t.fieldIndex(u"admin");
        // Row 1 is the user with code 8, because the query sorts by code.
        QCOMPARE(t.text(1, admin), QStringLiteral("D"));
        QCOMPARE(t.field(t.fieldIndex(u"zbir_doj")).type, FieldType::SmallInt);
        QCOMPARE(t.text(0, t.fieldIndex(u"konfig")), QStringLiteral("Šđčćž'x"));
        QCOMPARE(t.field(t.fieldIndex(u"naziv")).size, 40);
        QVERIFY(t.isNull(0, t.fieldIndex(u"komentar")));
        // Loaded rows must not count as edits, or the first flush would write them all back.
        QVERIFY(!t.hasChanges());
        QCOMPARE(dm.Korisnik.sql(), QStringLiteral("select * from KORISNICI order by \"kod\""));

        // A failing statement: reason given, dataset left detached.
        QString error;
        // The dataset was attached before this call. A failing query does not leave the old rows
        // in place as if they were the answer.
        QVERIFY(!dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from NEMA_TABLICE"), &error));
        QVERIFY2(error.contains(QStringLiteral("NEMA_TABLICE")), qPrintable(error));
        QVERIFY(!dm.Korisnik.isAttached());
    }

    void loadTypes()
    {
        run(QStringLiteral("insert into STANICE (\"qtmm_sifra\", \"ime\") values (101, 'Sava')"));
        // Central European clocks skip from 02:00 to 03:00 on this day. Read as local time 02:30
        // would be invalid or moved by an hour, so the value is compared as UTC.
        run(QStringLiteral("insert into PODACI values (101, '2024-03-31 02:30:00', 1, 123.5, -0.5, 123, 'N')"));
        run(QStringLiteral("insert into PARAMETRI_STANICE values (101, 'p', NULL, 'višeredni\ntekst')"));
        run(QStringLiteral("insert into DOKUMENTACIJA values (-999, 1, -999, 'Naslov', 'QUJD')"));
        TZUVA_DM dm(localParams(m_fdb));
        QVERIFY(dm.Connect());
        QVERIFY(dm.OpenQuery(dm.p1, QStringLiteral("select * from PODACI")));
        const MemTable &p = dm.p1.table();
        QCOMPARE(p.field(1).type, FieldType::DateTime);
        // The stored wall clock, even in the hour that does not exist in spring.
        QCOMPARE(p.dateTime(0, 1), QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC));
        QCOMPARE(p.field(3).type, FieldType::Float);
        QCOMPARE(p.real(0, 3), 123.5);
        QCOMPARE(p.text(0, 6), QStringLiteral("N"));
        QVERIFY(dm.OpenQuery(dm.paramstan, QStringLiteral("select * from PARAMETRI_STANICE")));
        QCOMPARE(dm.paramstan.table().field(3).type, FieldType::Memo);
        QCOMPARE(dm.paramstan.table().text(0, 3), QStringLiteral("višeredni\ntekst"));
        Dataset scratch(QStringLiteral("scratch")); // a one-off query needs no dataset of the module
        // rdb$database is Firebird's table with exactly one row, which makes it a convenient
        // source for one value of each type.
        QVERIFY(dm.OpenQuery(scratch, QStringLiteral("select cast(1.25 as numeric(10,2)), current_date, cast('07:08:09' as time), "
                                                     "cast(x'0001ff' as blob sub_type 0), cast('D' as char(3)), cast('Č' as char(1)) from rdb$database")));
        const MemTable &s = scratch.table();
        QCOMPARE(s.field(0).type, FieldType::BCD);
        QCOMPARE(s.real(0, 0), 1.25);
        QCOMPARE(s.field(1).type, FieldType::Date);
        QCOMPARE(s.field(2).type, FieldType::Time);
        QCOMPARE(s.value(0, 2).toTime(), QTime(7, 8, 9));
        QCOMPARE(s.field(3).type, FieldType::Blob);
        // The length is given explicitly because the literal starts with a zero byte; without it
        // the text would end there and the array would be empty.
        QCOMPARE(s.bytes(0, 3), QByteArray("\x00\x01\xff", 3));
        // Fixed chars come without their padding.
        QCOMPARE(s.field(4).type, FieldType::FixedChar);
        QCOMPARE(s.text(0, 4), QStringLiteral("D"));
        // The field keeps its declared width of 3 although the value has lost its padding.
        QCOMPARE(s.field(4).size, 3);
        // This letter takes two bytes in UTF-8 but fills a single character column, so padding and
        // width must be counted in characters.
        QCOMPARE(s.text(0, 5), QStringLiteral("Č"));
    }

    void execSql()
    {
        TZUVA_DM dm(localParams(m_fdb));
        // Without a connection the answer is an error text. The first 8 characters are the prefix
        // "GRESKA: ", including its space.
        QCOMPARE(dm.ExecSQL(QStringLiteral("delete from KORISNICI")).text().left(8), QStringLiteral("GRESKA: ")); // not connected
        QVERIFY(dm.Connect());
        QCOMPARE(dm.ExecSQL(QStringLiteral("update KORISNICI set \"naziv\" = 'Ana Š' where \"kod\" = 7")).text(), QStringLiteral("OK."));
        // Read through the other connection, so it shows that the statement was committed.
        QCOMPARE(rows(QStringLiteral("select \"naziv\" from KORISNICI where \"kod\" = 7")), QStringList{QStringLiteral("Ana Š")});
        const QString dup = dm.ExecSQL(QStringLiteral("insert into KORISNICI (\"kod\") values (7)")).text();
        QVERIFY2(dup.startsWith(QStringLiteral("GRESKA: violation of PRIMARY or UNIQUE KEY constraint")), qPrintable(dup));
        const QString syntax = dm.ExecSQL(QStringLiteral("updte KORISNICI")).text();
        QVERIFY2(syntax.startsWith(QStringLiteral("GRESKA: ")) && syntax.size() > 10, qPrintable(syntax));
        // One entry: the valid update. The duplicate key and the misspelled statement left no
        // trace.
        QCOMPARE(rows(QStringLiteral("select count(*) from EDIT_LOG")), QStringList{QStringLiteral("1")});
        // Blocks and procedures are committed like any other statement.
        QCOMPARE(dm.ExecSQL(QStringLiteral("execute block as begin update KORISNICI set \"email\" = 'blok' where \"kod\" = 8; end")).text(),
                 QStringLiteral("OK."));
        QCOMPARE(rows(QStringLiteral("select \"email\" from KORISNICI where \"kod\" = 8")), QStringList{QStringLiteral("blok")});
    }

    // The whole road of an edit in local mode: grid edit -> post -> delta handler -> ExecSQL.
    void editsReachDatabaseOnce()
    {
        TZUVA_DM dm(localParams(m_fdb));
        QVERIFY(dm.Connect());
        QVERIFY(dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\"")));
        // Must come before the edits. While the guard is set a post sends nothing, and the counts
        // below would stay at zero.
        dm.setEditEventsGuard(false);
        MemTableModel model(&dm.Korisnik);
        model.setEditable(true);
        QSignalSpy executed(&dm, &TZUVA_DM::statementExecuted);
        QSignalSpy messages(&dm, &TZUVA_DM::message);
        QSignalSpy flushed(&dm.Korisnik, &Dataset::flushed);

        const int naziv = dm.Korisnik.table().fieldIndex(u"naziv");
        QVERIFY(model.setData(model.index(0, naziv), QStringLiteral("Ana O'Brien")));
        // Four values for a table of sixteen columns; the others stay null.
        QVERIFY(model.insertRecord({9, QStringLiteral("Novi"), QStringLiteral("s"), QStringLiteral("D")}) >= 0);
        // Row 1 is still the second loaded user, so the new record was not placed before it.
        QVERIFY(model.removeRows(1, 1)); // Branko
        QCOMPARE(executed.count(), 3);
        // The UPDATE names only the changed column and the key, with the apostrophe doubled. The
        // INSERT lists all sixteen columns: the four given values and twelve times NULL. The
        // DELETE needs the key alone.
        const QStringList expected{
            QStringLiteral("UPDATE KORISNICI set \"naziv\" = 'Ana O''Brien' where \"kod\" = 7"),
            QStringLiteral("INSERT INTO KORISNICI (\"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\", "
                           "\"konfig\", \"sati_dojave\", \"adresa\", \"email\", \"telefon\", \"komentar\", \"pripadnost\", "
                           "\"poslano_email\", \"poslano_sms\", \"zbir_doj\")  VALUES (9, 'Novi', 's', 'D', NULL, NULL, NULL, "
                           "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
            QStringLiteral("DELETE FROM KORISNICI where \"kod\" = 8")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(executed.at(i).at(0).toString(), expected[i]);
            QCOMPARE(executed.at(i).at(1).toString(), QStringLiteral("OK."));
        }
        QCOMPARE(messages.count(), 3);
        QVERIFY(!dm.Korisnik.table().hasChanges());
        // Each edit was posted and flushed by itself, hence three signals. Edits that wait and go
        // out together give one, as returnToRememberedRow shows.
        QCOMPARE(flushed.count(), 3);
        QCOMPARE(rows(QStringLiteral("select OP, KOD, NAZIV from EDIT_LOG order by N")),
                 (QStringList{QStringLiteral("U|7|Ana O'Brien"), QStringLiteral("I|9|Novi"), QStringLiteral("D|8|Branko")}));
        // Nothing further: every edit went exactly once.
        model.postRow(0);
        QCOMPARE(executed.count(), 3);
        QCOMPARE(rows(QStringLiteral("select count(*) from EDIT_LOG")), QStringList{QStringLiteral("3")});
    }

    void guardHoldsBackFlush()
    {
        TZUVA_DM dm(localParams(m_fdb));
        QVERIFY(dm.Connect());
        QVERIFY(dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\"")));
        QVERIFY(dm.editEventsGuard()); // set until the login clears it
        MemTable &t = dm.Korisnik.table();
        t.setValue(0, t.fieldIndex(u"email"), QStringLiteral("a@b.hr"));
        dm.Korisnik.post(0);
        QCOMPARE(rows(QStringLiteral("select count(*) from EDIT_LOG")), QStringList{QStringLiteral("0")});
        // An explicit flush is held back by the guard as well and returns no results.
        QVERIFY(dm.FlushDeltas(dm.Korisnik).isEmpty());
        dm.setEditEventsGuard(false);
        t.setValue(1, t.fieldIndex(u"email"), QStringLiteral("c@d.hr"));
        // Posting row 1 sends everything that is waiting, so the earlier edit of row 0 goes out
        // first: U|7, then U|8.
        dm.Korisnik.post(1);
        QCOMPARE(rows(QStringLiteral("select OP, KOD from EDIT_LOG order by N")),
                 (QStringList{QStringLiteral("U|7"), QStringLiteral("U|8")}));
        QVERIFY(!dm.editEventsGuard());
    }

    void failedStatementIsReportedLast()
    {
        TZUVA_DM dm(localParams(m_fdb));
        QVERIFY(dm.Connect());
        QVERIFY(dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\"")));
        MemTable &t = dm.Korisnik.table();
        // The failing edit comes first on purpose, so that a success follows it and could cover it
        // up.
        t.insertRow({8, QStringLiteral("dvojnik")}); // key taken: refused
        t.setValue(0, t.fieldIndex(u"email"), QStringLiteral("x@y.hr"));
        QSignalSpy messages(&dm, &TZUVA_DM::message);
        // The guard is still set here: ApplyDeltas sends the changes regardless, unlike
        // FlushDeltas.
        const QList<Result> results = dm.ApplyDeltas(dm.Korisnik);
        QCOMPARE(results.size(), 2);
        QVERIFY(!results[0].ok());
        QVERIFY(results[0].text().startsWith(QStringLiteral("GRESKA: ")));
        QVERIFY(results[1].ok());
        QCOMPARE(results[1].text(), QStringLiteral("OK."));
        // Two statements give three messages: one for each result, then the failure once more, so
        // that the last thing shown is the error and not "OK.".
        QCOMPARE(messages.count(), 3);
        QCOMPARE(messages.last().at(0).toString(), results[0].text());
        QVERIFY(!t.hasChanges()); // not retried
    }

    void returnToRememberedRow()
    {
        TZUVA_DM dm(localParams(m_fdb));
        QVERIFY(dm.Connect());
        QVERIFY(dm.OpenQuery(dm.prikaz, QStringLiteral("select * from PRAVA")));
        dm.setEditEventsGuard(false);
        MemTable &t = dm.prikaz.table();
        // Rows are added to the table without a post, so the three wait and leave in a single
        // flush.
        for (int i = 0; i < 3; ++i)
            t.insertRow({7, 100 + i, 1, QStringLiteral("D")});
        // Row 2 is the third inserted row, with 100 + 2 in its second column. Its key (7, 102, 1)
        // is remembered, and the flushed signal gives row 2 as the place to return to.
        dm.prikaz.setCurrentRow(2);
        QSignalSpy flushed(&dm.prikaz, &Dataset::flushed);
        QCOMPARE(dm.FlushDeltas(dm.prikaz).size(), 3);
        QCOMPARE(dm.prikaz.rememberedKey(), (QVariantList{7, 102, 1}));
        QCOMPARE(flushed.count(), 1);
        QCOMPARE(flushed.at(0).at(0).toInt(), 2);
        QCOMPARE(rows(QStringLiteral("select count(*) from PRAVA")), QStringList{QStringLiteral("3")});
    }

    void stationTablesFlushAfterPost()
    {
        run(QStringLiteral("insert into STANICE (\"qtmm_sifra\", \"ime\") values (101, 'Sava')"));
        TZUVA_DM dm(localParams(m_fdb));
        QVERIFY(dm.Connect());
        dm.setEditEventsGuard(false);
        QVERIFY(dm.OpenQuery(dm.paramstan, QStringLiteral("select * from PARAMETRI_STANICE")));
        QVERIFY(dm.OpenQuery(dm.senzorstan, QStringLiteral("select * from SENZORI_STANICE")));
        QVERIFY(dm.OpenQuery(dm.emsmsstan, QStringLiteral("select * from DOJAVA_EMAILSMS")));
        // insertRow returns the index of the new row, which post needs. The text has a line break
        // and apostrophes, so it also checks the quoting in the generated statement.
        dm.paramstan.post(dm.paramstan.table().insertRow({101, QStringLiteral("p"), QVariant(), QStringLiteral("A=1\nB='2'")}));
        dm.senzorstan.post(dm.senzorstan.table().insertRow({101, 1, QStringLiteral("razina")}));
        dm.emsmsstan.post(dm.emsmsstan.table().insertRow({101, 7, 1, QStringLiteral("a@b.hr")}));
        QCOMPARE(rows(QStringLiteral("select \"parametri\" from PARAMETRI_STANICE")), QStringList{QStringLiteral("A=1\nB='2'")});
        QCOMPARE(rows(QStringLiteral("select \"naziv\" from SENZORI_STANICE")), QStringList{QStringLiteral("razina")});
        QCOMPARE(rows(QStringLiteral("select \"email\" from DOJAVA_EMAILSMS")), QStringList{QStringLiteral("a@b.hr")});
        // The station data editor's tables wait for the editor.
        QVERIFY(dm.p1.deltaHandler());
        QVERIFY(!dm.p1.flushAfterPost());
    }

    void consoleQueryLocal()
    {
        TZUVA_DM dm(localParams(m_fdb));
        QVERIFY(dm.Connect());
        // The rows go to the dataset upit, and the returned text is what the console shows.
        QCOMPARE(dm.ConsoleQuery(QStringLiteral("select \"kod\", \"naziv\" from KORISNICI")).text(), QStringLiteral("OK."));
        QVERIFY(dm.upit.isAttached());
        QCOMPARE(dm.upit.table().rowCount(), 2);
        const QString bad = dm.ConsoleQuery(QStringLiteral("select nista from")).text();
        QVERIFY2(bad.startsWith(QStringLiteral("GRESKA: ")), qPrintable(bad));
        // The rows of the previous query are not left behind after an error.
        QVERIFY(!dm.upit.isAttached());
        // A statement without rows runs too.
        QCOMPARE(dm.ConsoleQuery(QStringLiteral("update KORISNICI set \"email\" = 'q' where \"kod\" = 8")).text(), QStringLiteral("OK."));
        QCOMPARE(rows(QStringLiteral("select \"email\" from KORISNICI where \"kod\" = 8")), QStringList{QStringLiteral("q")});
    }

    void disconnectDetaches()
    {
        TZUVA_DM dm(localParams(m_fdb));
        QVERIFY(dm.Connect());
        QVERIFY(dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI")));
        QVERIFY(dm.OpenQuery(dm.grupe, QStringLiteral("select * from GRUPE_STANICA")));
        QSignalSpy disconnected(&dm, &TZUVA_DM::disconnected);
        dm.Disconnect();
        QCOMPARE(disconnected.count(), 1);
        QVERIFY(!dm.Korisnik.isAttached());
        QVERIFY(!dm.grupe.isAttached());
        // Without its handler a dataset has no way to send edits after the connection is gone.
        QVERIFY(!dm.Korisnik.deltaHandler());
        dm.Disconnect(); // twice is harmless
        QCOMPARE(dm.connectionFlags(), 0);
    }

    void remoteMode()
    {
        auto state = std::make_shared<FakeServiceState>();
        // Plays the service's reply: a query naming NEMA fails, any other gets two columns and one
        // row. The row is filled in by code, yet it must not count as an edit, which is checked
        // after the query.
        state->onTable = [](MemTable &t, const QString &sql) {
            if (sql.contains(QLatin1String("NEMA")))
                return Result::failure(QStringLiteral("GRESKA: tablica ne postoji"));
            t.reset({{QStringLiteral("kod"), FieldType::Integer}, {QStringLiteral("naziv"), FieldType::String}});
            const int r = t.appendRow();
            t.setInteger(r, 0, 7);
            t.setText(r, 1, QStringLiteral("Ana"));
            return Result::success();
        };
        // Three outcomes by the start of the statement: no reply, a refusal with a reason, and
        // success. The first two differ for the edit log: a refused change is dropped, as
        // failedStatementIsReportedLast shows, while an unanswered one is kept.
        state->onExec = [](const QString &sql) {
            if (sql.startsWith(QLatin1String("DELETE")))
                return Result::noReply();
            if (sql.startsWith(QLatin1String("bad")))
                return Result::failure(QStringLiteral(">>SQLexec:0;0;Token unknown"));
            return Result::success();
        };
        TPrijemParam p;
        // Skips the local attempt, so the service is the only connection.
        p.localDatabase = false;
        TZUVA_DM dm(p, zuva::testsupport::fakeServiceFactory(state));
        QSignalSpy busy(&dm, &TZUVA_DM::busyChanged);
        QVERIFY(dm.Connect());
        QCOMPARE(dm.connectionFlags(), int(TZUVA_DM::ServiceConnected));

        QVERIFY(dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI")));
        QCOMPARE(state->queries, QStringList{QStringLiteral("select * from KORISNICI")});
        // One query gives one pair of signals: busy on, then off.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(busy.at(0).at(0).toBool(), true);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
        QVERIFY(dm.Korisnik.isAttached());
        QVERIFY(!dm.Korisnik.table().hasChanges());

        // Same edits, same statements, sent to the service.
        dm.setEditEventsGuard(false);
        MemTable &t = dm.Korisnik.table();
        t.setValue(0, 1, QStringLiteral("Ana B"));
        dm.Korisnik.post(0);
        QCOMPARE(state->statements, QStringList{QStringLiteral("UPDATE KORISNICI set \"naziv\" = 'Ana B' where \"kod\" = 7")});
        t.deleteRow(0);
        // Created after the update was sent, so the first message it records belongs to the
        // deletion.
        QSignalSpy messages(&dm, &TZUVA_DM::message);
        dm.Korisnik.post(0);
        // No reply: the deletion did not reach the database, stays in the edit log and is reported.
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("?"));
        QVERIFY(messages.last().at(0).toString().contains(QStringLiteral("nije poslana")));
        QVERIFY(t.hasChanges());

        QVERIFY(dm.ExecSQL(QStringLiteral("update X set a = 1")).ok());
        QCOMPARE(dm.ExecSQL(QStringLiteral("update X set a = 1")).text(), QStringLiteral("OK."));
        const Result bad = dm.ExecSQL(QStringLiteral("bad statement"));
        QVERIFY(!bad.ok());
        // The service's own text is passed on as it came, without the local "GRESKA: " prefix.
        QCOMPARE(bad.text(), QStringLiteral(">>SQLexec:0;0;Token unknown"));

        QString error;
        QVERIFY(!dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from NEMA"), &error));
        QCOMPARE(error, QStringLiteral("GRESKA: tablica ne postoji"));
        QVERIFY(!dm.Korisnik.isAttached());

        QCOMPARE(dm.ConsoleQuery(QStringLiteral("select 1 from NEMA")).text(), QStringLiteral("GRESKA: tablica ne postoji"));
        QVERIFY(!dm.upit.isAttached());
        QVERIFY(dm.ConsoleQuery(QStringLiteral("select * from X")).ok());
        QVERIFY(dm.upit.isAttached());

        // The answer can be exchanged while the module is connected, because the fake looks it up
        // in the shared state on each request.
        state->onRequest = [](const QString &) { return std::optional<QString>(QStringLiteral(">>info")); };
        QCOMPARE(dm.ServiceRequest(QStringLiteral("##info**"), QString()), std::optional<QString>(QStringLiteral(">>info")));

        dm.Disconnect();
        // The module itself answers once it is disconnected. A request then has no value at all,
        // which keeps "no answer" apart from an empty answer.
        QCOMPARE(dm.ExecSQL(QStringLiteral("delete from X")).text(), QStringLiteral("GRESKA: Veza na server nije uspostavljena."));
        QVERIFY(!dm.ServiceRequest(QStringLiteral("##info**"), QString()));
    }
};

// No widgets are used, so an application object without a display is enough.
QTEST_GUILESS_MAIN(TstDataModule)
#include "tst_datamodule.moc"
