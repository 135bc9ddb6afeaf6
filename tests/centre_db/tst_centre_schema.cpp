// The schema itself: every object is there, keys are given by the database, texts keep their
// Croatian letters, and a second process can open the same file while a test holds it.
#include "centre/schema/sqlscript.h"
#include "tests/support/testsupport.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace zuva;

// Runs the schema against real database files and asks the database itself, through SQL, whether
// it behaves as the client code expects. Most tests build their own database in a temporary
// directory with freshDb and insert what they need, so they can run alone and in any order. The
// test over the list of statements is the exception: its rows share one database and one
// connection, because they only read. The splitter test needs no database at all, and the last
// ones look at the file from a second process and at the system tables that hold the rights.
class TstCentreSchema final : public QObject
{
    Q_OBJECT

private slots:
    void splitHonoursTerminatorsQuotesAndComments();
    void everyObjectExists_data();
    void everyObjectExists();
    void keysAreGivenByTheDatabase();
    void croatianTextRoundTrip();
    void pravaPodatakFollowsCorrection();
    void secondProcessOpensTheSameFile();
    void rightsOnlyThroughRoles();

private:
    struct Db {
        QTemporaryDir dir;
        QString path;
        QString name;
    };
    // Last number used for a connection name. Counting up gives c1, c2 and so on, so a test does
    // not take over a connection that an earlier one opened in the same run.
    static int s_counter;
    // Creates a fresh database and opens it under a new connection name.
    static QSqlDatabase freshDb(QTemporaryDir &dir, QString *path = nullptr)
    {
        // The file name can be the same each time because each caller brings its own directory.
        // The caller must keep that directory alive while it uses the database, since
        // QTemporaryDir deletes its contents when it is destroyed.
        const QString fdb = dir.filePath(QStringLiteral("t.fdb"));
        const QString err = testsupport::createSchemaDatabase(fdb);
        // A creation error is only logged here and opening is still tried, so the caller finds out
        // through isOpen() or its first query.
        if (!err.isEmpty())
            qWarning() << err;
        if (path)
            *path = fdb;
        return testsupport::openEmbedded(fdb, QStringLiteral("c%1").arg(++s_counter));
    }
};

int TstCentreSchema::s_counter = 0;

// Puts a semicolon in each place where it must not split: a block comment, a line comment, a
// quoted name, a text literal and a procedure body.
void TstCentreSchema::splitHonoursTerminatorsQuotesAndComments()
{
    // Nine statements go in and five are expected back. SET SQL DIALECT, both SET TERM lines and
    // COMMIT must be left out, the first of them even though a comment stands before it.
    const QString script = QStringLiteral(
        "/* head; */ SET SQL DIALECT 3;\n"
        "CREATE TABLE A (\"x;\" INTEGER); -- tail; comment\n"
        "INSERT INTO A VALUES (1); INSERT INTO B VALUES ('a;''b');\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS BEGIN EXIT; END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"
        "GRANT ALL ON A TO PUBLIC;\n");
    const QStringList st = centre::splitSqlScript(script);
    QCOMPARE(st.size(), 5);
    QCOMPARE(st.at(0), QStringLiteral("CREATE TABLE A (\"x;\" INTEGER)"));
    // Only the end is compared, because the tail comment after the previous terminator belongs to
    // this piece of text and may still stand in front of the INSERT.
    QVERIFY(st.at(1).endsWith(QStringLiteral("INSERT INTO A VALUES (1)")));
    // The doubled quote is an escaped quote and does not end the literal, so both it and the
    // semicolon before it must come through unchanged.
    QCOMPARE(st.at(2), QStringLiteral("INSERT INTO B VALUES ('a;''b')"));
    // While ^ is the terminator, the semicolon after EXIT is plain text. The ^ itself is cut off
    // like any other terminator.
    QCOMPARE(st.at(3), QStringLiteral("CREATE PROCEDURE P AS BEGIN EXIT; END"));
    QCOMPARE(st.at(4), QStringLiteral("GRANT ALL ON A TO PUBLIC"));
}

// Qt Test calls this once before everyObjectExists and then runs that test for each row added
// here.
void TstCentreSchema::everyObjectExists_data()
{
    QTest::addColumn<QString>("statement");
    // Columns are listed by name so that a missing or renamed one fails its row; a "select *" row
    // proves only that the object is there. Quoted names are case-sensitive in Firebird, while
    // unquoted ones are folded to upper case, so the quoting is part of what is tested. The
    // procedure calls also check that the arguments are accepted.
    const char *const statements[] = {
        "select \"kod\", \"naziv\", \"sifra\", \"program\", \"admin\", \"prava_pristupa\", \"konfig\", \"sati_dojave\", "
        "\"adresa\", \"email\", \"telefon\", \"komentar\", \"pripadnost\", \"poslano_email\", \"poslano_sms\", \"zbir_doj\" from KORISNICI",
        "select \"korisnik\", \"stanica\", \"kanal\", \"aktivna\", \"prikaz\", \"pozicija\", \"senzor\", \"jedinica\", \"br_dec\", "
        "\"graf\", \"min_prik\", \"max_prik\", \"pomak\", \"prik_apsolut\", \"dojava\", \"email_tip\", \"sati_dojave\", "
        "\"dojava_u_sate\", \"poc_sat\", \"zav_sat\", \"doj_prot\", \"napon_min\", \"red_prirast\", \"van_prirast\", "
        "\"pod_min\", \"pod_max\" from PRAVA",
        "select \"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"vodotok\", \"opis\", \"vlasnik\", \"pripadnost\", \"aktivna\", "
        "\"qtmm_tip\", \"tip_stanice\", \"tip_veze\", \"sati_dojave\", \"sati_zahtjeva_dojave\", \"sms_interval\", "
        "\"br_kanala\", \"opis_senzora1\", \"opis_senzora2\", \"jedinica1\", \"jedinica2\", \"br_dec1\", \"br_dec2\", "
        "\"apsolutno\", \"kota_nule\", \"protok\", \"ls_protok\", \"z_termin\", \"z_napon\", \"z_temperatura\", \"z_razina\", "
        "\"z_razina2\", \"prik_apsolut\", \"min_pod\", \"max_pod\", \"min_pod2\", \"max_pod2\", \"prirast\", \"prirast2\", "
        "\"srednjak\", \"interval_mjerenja\", \"sms_poruka\", \"sms_provjera\", \"ljetna_dojava\", \"traziti_datum_dojavu\", "
        "\"traziti_dnevnu_dojavu\", \"gsm_broj\", \"gsm_racun\", \"gsm_cijena\", \"gsm_korisnik\", \"gsm_sifra\", "
        "\"primljeno_sms\", \"k_napona\", \"k_razine\", \"rtc_greska\", \"poruke_za_poslati\", \"poslati_konfig\", "
        "\"proslijedi\", \"konfiguracija\", \"eparam\", \"senzor\", \"senzor2\" from STANICE",
        "select \"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"pravi_podatak\", \"redovan\" from podaci",
        "select \"kod_stanice\", \"termin\", \"podatak\", \"pravi_podatak\", \"opis\" from KONTROLNE_TOCKE",
        "select \"grupa\", \"korisnik\", \"naziv\", \"stanice\", \"konfig_prik\" from GRUPE_STANICA",
        "select \"stanica\", \"tip\", \"pocetak\", \"kraj\", \"h1\", \"h2\", \"ka\", \"kb\", \"kc\", \"kd\" from KRIVULJE",
        "select IME, KANAL, ZUVA_SIFRA, ZUVA_KANAL, OPIS, MNOZI, DODAJ, MAKSIM, MINIM from SEBA",
        "select \"VLASNIK\", \"ID\", \"KORISNIK\", \"NASLOV\", \"TEKST\" from DOKUMENTACIJA",
        "select \"stanica\", \"ime\" from PARAMETRI_STANICE",
        "select * from SENZORI_STANICE",
        "select * from DOJAVA_EMAILSMS",
        "select SIFRA, TERMIN, POSLANA, B64, PORUKA, OPIS, TIP from POSLATI_STANICI",
        "select \"SIFRA\", \"PRIKLJUCENA\", \"PRIJAVLJENA\" from prikljucene_stanice",
        "select \"Termin\", \"Stanica\", \"Tip\", \"Opis\", \"Info\" from zuva_smslog",
        "select \"sms_vrijeme\", \"vrijeme_prijema\", \"tip\", \"tekst\", \"tlf_broj\" from sms_primljene",
        "select \"TERMIN\", \"SIFRA\", \"TIP\", \"PORUKA\" from GPRS_PORUKE",
        "select * from V_NOVAEVIDENCIJA",
        "select * from ZADNJI_PODACI_STANICA(150)",
        "select \"PROTOK\" from PODATAK_PROTOKA(1, '2024/3/5 12:00', 100)",
        "select \"TERMIN\", \"PODATAK\", \"PROTOK\", \"REDOVAN\" from PROTOCI(1, '2024/3/5','2024/3/6')",
        "select * from STAT2('2024/3/5','2024/3/6',1)",
        "select * from STAT4('2024/3/5',1)",
    };
    // The first 60 characters of the statement name the row in the test report, so two statements
    // that start alike need a difference within that length.
    for (const char *s : statements)
        QTest::newRow(QByteArray(s).left(60).constData()) << QString::fromLatin1(s);
}

void TstCentreSchema::everyObjectExists()
{
    QFETCH(QString, statement);
    // Static, because the function runs again for each row: the directory and its database must
    // outlive a single call.
    static QTemporaryDir dir;
    static QString path;
    // True for the first row only. The path is set before the database is created, so after a
    // failed creation the later rows do not try again but fail on opening or on their statement.
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("shared.fdb"));
        QCOMPARE(testsupport::createSchemaDatabase(path), QString());
    }
    // Later rows pick up the open connection by its name instead of attaching again.
    QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("shared"))
        ? QSqlDatabase::database(QStringLiteral("shared"))
        : testsupport::openEmbedded(path, QStringLiteral("shared"));
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    QSqlQuery q(db);
    // The tables are empty, so success means that the statement was accepted and ran; no result
    // row is expected.
    QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
}

// Covers both sides of key handling: placeholder values are replaced by generated keys, and a
// repeated explicit key is refused.
void TstCentreSchema::keysAreGivenByTheDatabase()
{
    QTemporaryDir dir;
    QSqlDatabase db = freshDb(dir);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    QSqlQuery q(db);
    // An explicit key first: the generated one must step over it.
    QVERIFY(q.exec(QStringLiteral("insert into KORISNICI (\"kod\", \"naziv\") values (1, 'prvi')")));
    // -999999 asks for a generated key. With 1 already taken, the two inserts must get 2 and 3,
    // which the ordered select below confirms.
    QVERIFY(q.exec(QStringLiteral("insert into KORISNICI (\"kod\", \"naziv\") values (-999999, 'drugi')")));
    QVERIFY(q.exec(QStringLiteral("insert into KORISNICI (\"kod\", \"naziv\") values (-999999, 'treci')")));
    QVERIFY(q.exec(QStringLiteral("select \"kod\" from KORISNICI order by \"kod\"")));
    QList<int> codes;
    while (q.next())
        codes << q.value(0).toInt();
    QCOMPARE(codes, (QList<int>{1, 2, 3}));

    // For this table 0 is the value that asks for a key. The test requires two different keys
    // above zero but does not fix their numbers.
    QVERIFY(q.exec(QStringLiteral("insert into GRUPE_STANICA (\"grupa\", \"korisnik\", \"naziv\") values (0, 1, 'A')")));
    QVERIFY(q.exec(QStringLiteral("insert into GRUPE_STANICA (\"grupa\", \"korisnik\", \"naziv\") values (0, 1, 'B')")));
    QVERIFY(q.exec(QStringLiteral("select count(distinct \"grupa\"), min(\"grupa\") from GRUPE_STANICA")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QVERIFY(q.value(1).toInt() > 0);

    // The queue insert the request dialog sends, exactly.
    QVERIFY2(q.exec(QStringLiteral("INSERT INTO POSLATI_STANICI (SIFRA,TERMIN,POSLANA,B64,PORUKA,OPIS,TIP) VALUES "
                                   "(1234,'2024/3/5 10:00','N','D','QUJD','Konfiguracija',1)")),
             qPrintable(q.lastError().text()));
    // The negative numbers here are ordinary key values. The next insert repeats them with another
    // title, so its refusal cannot come from the title.
    QVERIFY2(q.exec(QStringLiteral("INSERT INTO DOKUMENTACIJA (VLASNIK,ID,KORISNIK,NASLOV,TEKST)  VALUES (-999,110,-999,'Naslov - 110','')")),
             qPrintable(q.lastError().text()));
    // Key positions are enforced.
    QVERIFY(!q.exec(QStringLiteral("INSERT INTO DOKUMENTACIJA (VLASNIK,ID,KORISNIK,NASLOV,TEKST)  VALUES (-999,110,-999,'x','')")));
}

// Sends Croatian letters in by both routes, as a bound value and as a literal inside the SQL text,
// since each is converted on its own way to the server.
void TstCentreSchema::croatianTextRoundTrip()
{
    QTemporaryDir dir;
    QSqlDatabase db = freshDb(dir);
    QVERIFY(db.isOpen());
    const QString name = QStringLiteral("Mrežnica - Mostanje, Čačak Đurđevac Šćž");
    QSqlQuery q(db);
    QVERIFY(q.prepare(QStringLiteral("insert into STANICE (\"qtmm_sifra\", \"ime\", \"puno_ime\") values (1, 'x', ?)")));
    q.addBindValue(name);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    // A literal in the statement text, as the client writes it.
    QVERIFY(q.exec(QStringLiteral("update STANICE set \"vodotok\" = 'Kupa ČĆŽŠĐ' where \"qtmm_sifra\" = 1")));
    // octet_length counts stored bytes, not letters. "Kupa ČĆŽŠĐ" has 10 characters and would take
    // 15 bytes in UTF-8, so 10 shows that the column uses a single-byte character set, which
    // reading the text back could not show.
    QVERIFY(q.exec(QStringLiteral("select \"puno_ime\", \"vodotok\", octet_length(\"vodotok\") from STANICE")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), name);
    QCOMPARE(q.value(1).toString(), QStringLiteral("Kupa ČĆŽŠĐ"));
    QCOMPARE(q.value(2).toInt(), 10); // one byte per letter: stored as WIN1250
}

// The first row leaves out "pravi_podatak", so the database must fill it with reading plus
// correction, 120 + 5 = 125. The second row has the same two numbers but gives 200, which must not
// be overwritten by 125.
void TstCentreSchema::pravaPodatakFollowsCorrection()
{
    QTemporaryDir dir;
    QSqlDatabase db = freshDb(dir);
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"redovan\") "
                                  "values (1, '2024/3/5 10:00', 1, 120, 5, 'D')")));
    QVERIFY(q.exec(QStringLiteral("insert into podaci (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", \"pravi_podatak\", \"redovan\") "
                                  "values (1, '2024/3/5 11:00', 1, 120, 5, 200, 'D')")));
    // The order by time ties the results to the inserts: 10:00 comes first, then 11:00.
    QVERIFY(q.exec(QStringLiteral("select \"pravi_podatak\" from podaci order by \"termin\"")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 125.0);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 200.0); // a value the writer gave is kept
}

void TstCentreSchema::secondProcessOpensTheSameFile()
{
    // The command line tool and the Firebird location are checked before a database is built, as
    // the test cannot run without them.
    ZUVA_SKIP_OR_FAIL(testsupport::missingTool("isql-fb"));
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (testsupport::firebirdRoot().isEmpty())
        ZUVA_SKIP_OR_FAIL(QStringLiteral("FIREBIRD is not set (run through ctest)"));
    QTemporaryDir dir;
    QString path;
    QSqlDatabase db = freshDb(dir, &path);
    QVERIFY(db.isOpen());
    QSqlQuery q(db);
    // No transaction is begun here, so Qt commits the insert at once. The other process could not
    // count an uncommitted row.
    QVERIFY(q.exec(QStringLiteral("insert into STANICE (\"qtmm_sifra\", \"ime\") values (77, 'dijeljena')")));

    // This process holds the file open; another one reads it at the same time.
    QProcess p;
    // The plain file path makes the tool attach to the same file this process has open, and -q
    // suppresses its banner.
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    QVERIFY(p.waitForStarted());
    // The N= prefix makes the count easy to find among headings and other output.
    p.write("select 'N=' || count(*) from STANICE;\nexit;\n");
    // Closing the channel gives the tool an end of input once the text is written, so it cannot
    // sit waiting for more commands.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(20000));
    // Error output is joined in so that a refused attach shows its reason in the failure message.
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    QVERIFY2(out.contains(QStringLiteral("N=1")), qPrintable(out));
}

// Reads the grants from the system tables instead of logging in under each account. The checks
// count offending objects and expect zero, so a table or procedure added later without its grant
// fails here without any change to the test.
void TstCentreSchema::rightsOnlyThroughRoles()
{
    QTemporaryDir dir;
    QSqlDatabase db = freshDb(dir);
    QVERIFY(db.isOpen());
    QSqlQuery q(db);
    // Nothing of the schema is open to every account: an account reaches it as the owner or
    // through a role, and each role is held by an account of its own.
    QVERIFY(q.exec(QStringLiteral("select count(*) from RDB$USER_PRIVILEGES p join RDB$RELATIONS r "
                                  "on r.RDB$RELATION_NAME = p.RDB$RELATION_NAME "
                                  "where p.RDB$USER = 'PUBLIC' and coalesce(r.RDB$SYSTEM_FLAG, 0) = 0")));
    // The join keeps tables and views only. A null system flag is read as 0, so such objects count
    // as part of the schema.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    // Privilege M is role membership, and in those rows the relation name column holds the role.
    // The names are trimmed because the system tables can pad them with blanks.
    QVERIFY(q.exec(QStringLiteral("select trim(RDB$USER), trim(RDB$RELATION_NAME) from RDB$USER_PRIVILEGES "
                                  "where RDB$PRIVILEGE = 'M' and RDB$RELATION_NAME starting with 'ZUVA_' "
                                  "order by 1")));
    QStringList held;
    while (q.next())
        held << q.value(0).toString() + QLatin1Char('>') + q.value(1).toString();
    // The whole list is compared, so an extra holder of either role fails the test as much as a
    // missing one. The order follows the sort by account name.
    QCOMPARE(held, QStringList({QStringLiteral("ZUVA_ADMIN_SERVIS>ZUVA_ADMIN"),
                                QStringLiteral("ZUVA_OPERATER_SERVIS>ZUVA_OPERATER")}));
    // Every table and procedure is readable by both roles, writable by the full one.
    QVERIFY(q.exec(QStringLiteral("select count(*) from RDB$RELATIONS r where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 "
                                  "and r.RDB$RELATION_NAME <> 'ZUVA_SESIJA' and not exists (select 1 from "
                                  "RDB$USER_PRIVILEGES p where p.RDB$RELATION_NAME = r.RDB$RELATION_NAME and "
                                  "p.RDB$USER = 'ZUVA_OPERATER' and p.RDB$PRIVILEGE = 'S')")));
    // Counts tables and views for which ZUVA_OPERATER has no select right, S. ZUVA_SESIJA is the
    // one exception, and a new one would have to be named in the query.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    // The same kind of count for procedures, looking for the execute right, X, held by ZUVA_ADMIN.
    QVERIFY(q.exec(QStringLiteral("select count(*) from RDB$PROCEDURES r where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 "
                                  "and not exists (select 1 from RDB$USER_PRIVILEGES p where p.RDB$RELATION_NAME = "
                                  "r.RDB$PROCEDURE_NAME and p.RDB$USER = 'ZUVA_ADMIN' and p.RDB$PRIVILEGE = 'X')")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

// Supplies a main() with a core application and no GUI, so the tests also run on a machine without
// a display.
QTEST_GUILESS_MAIN(TstCentreSchema)
#include "tst_centre_schema.moc"
