// The demo database generator: runs the real command into a temporary file and checks what
// the client relies on.
#include "centre/demodb/binaryformats.h"
#include "core/station/crc16.h"
#include "tests/support/testsupport.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace zuva;
using namespace Qt::Literals::StringLiterals;

using zuva::testsupport::columnNames;
using zuva::testsupport::names;

namespace {

// Both full databases end at this moment, so the statements below can name fixed times. With
// --days 4 the generated days reach back past 18 March, and the literals for 17 to 20 March must
// move along if this value changes.
const QString until = u"2024-03-20 12:00"_s;

// Outcome of one generator run. exitCode stays -1 for a run that did not end normally, so a test
// for 0 covers crashes and timeouts as well.
struct Run
{
    int exitCode = -1;
    QString output;
};

// Starts the generator as a separate process and blocks until it ends, for at most two minutes.
// Standard output and standard error come back joined, so a test can look for a message without
// knowing which stream carried it.
Run runGenerator(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZUVA_DEMODB_PATH), args);
    Run r;
    // False also comes back when the program could not be started. In both cases exitCode keeps
    // its -1 and the test fails with this text instead of hanging.
    if (!p.waitForFinished(120000)) {
        p.kill();
        r.output = u"timeout"_s;
        return r;
    }
    // After a crash the exit code has no meaning, so it is replaced by -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return r;
}

} // namespace

// Qt Test runs the private slots in the order declared, between initTestCase and cleanupTestCase.
// The tests share the one database built at the start and read it through m_db, so none of them
// may change its rows.
class TstDemoDb final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void checksumAndValueEncoding();
    void refusesToOverwrite();
    void countsAndCredentials();
    void croatianNamesRoundTrip();
    void parameterBlocksCarryChecksums();
    void displayBlocksDecode();
    void flashBlockListsAreWhole();
    void proceduresGiveDocumentedColumns_data();
    void proceduresGiveDocumentedColumns();
    void latestDataCoversEveryVisibleChannel();
    void dischargeProceduresAgreeWithTheCurveFunction();
    void analysisFaultsAreInPlace();
    void sameSeedSameData();

private:
    QSqlQuery select(const QString &sql);
    static QString fingerprint(QSqlDatabase db);

    // Declared before m_db and therefore destroyed after it: the folder is deleted once the
    // database handle is gone.
    QTemporaryDir m_dir;
    QString m_path;
    QSqlDatabase m_db;
};

// Builds the shared database with the real command and opens it. If a check fails here, Qt Test
// runs none of the test functions, so they need not test for an open database.
void TstDemoDb::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(u"demo.fdb"_s);
    const Run r = runGenerator({u"--out"_s, m_path, u"--days"_s, u"4"_s, u"--until"_s, until});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    // Without --quiet the run has to print the administrator's login name, the same one
    // countsAndCredentials looks up in KORISNICI.
    QVERIFY(r.output.contains(u"zuvakorisnik"_s));
    m_db = testsupport::openEmbedded(m_path, u"demo"_s);
    QVERIFY2(m_db.isOpen(), qPrintable(m_db.lastError().text()));
}

// The order matters: the connection is closed, then the member gives up its handle, and then the
// name is removed. Qt warns that the connection is still in use if a handle is alive at
// removeDatabase.
void TstDemoDb::cleanupTestCase()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"demo"_s);
}

// Runs a statement on the shared database. After an error the query is returned inactive, so the
// caller's next() gives false and its check fails, with the statement and the server's message
// already in the log.
QSqlQuery TstDemoDb::select(const QString &sql)
{
    QSqlQuery q(m_db);
    // Has to be set before exec. Rows are read once from first to last, so the driver need not
    // keep them.
    q.setForwardOnly(true);
    if (!q.exec(sql))
        qWarning() << sql << q.lastError().text();
    return q;
}

// Pins the byte-level encodings with known results, without the database. 0x31C3 is the published
// check value of CRC-16/XMODEM for these nine digits.
void TstDemoDb::checksumAndValueEncoding()
{
    QCOMPARE(station::crc16Xmodem("123456789"), quint16(0x31C3));
    QCOMPARE(centre::demo::encodeMeasured(16), quint16(0x0010));
    // Negative values are not stored as plain two's complement: -1 becomes 0xFFFD, not 0xFFFF.
    QCOMPARE(centre::demo::encodeMeasured(-1), quint16(0xFFFD));
    QCOMPARE(centre::demo::encodeMeasured(10000), quint16(0x2710));
    centre::demo::DayRecord r;
    r.stationCode = 0x1234;
    r.time = QDateTime(QDate(2024, 3, 5), QTime(13, 5, 7), Qt::UTC);
    r.day = QDate(2024, 3, 5);
    // Hours without a reading must hold NoValue rather than 0, which would be a real measurement.
    r.hourly.fill(centre::demo::NoValue);
    r.hourly[0] = 100;
    const QString text = centre::demo::dayRecordText(centre::demo::singleChannelRecord(r), '6', '1');
    // The two characters passed in follow "(QTM-". Then come hex digits, low byte first: 0x1234
    // gives 3412, and 13:05:07 gives 07 05 0D, which is seconds, minutes and hours.
    QVERIFY(text.startsWith(u"(QTM-61\n341207050D"_s));
    // Eight characters for "(QTM-61" with its line feed, then 128 for the record itself.
    QCOMPARE(text.size(), 8 + 128);
}

// Three runs that must be refused: the target exists already, its folder does not exist, and the
// number of days is not a number.
void TstDemoDb::refusesToOverwrite()
{
    const Run again = runGenerator({u"--out"_s, m_path, u"--days"_s, u"1"_s, u"--until"_s, until});
    // A crash or a timeout would also give a code other than 0, so the message is checked too: it
    // has to name the option that allows overwriting.
    QVERIFY(again.exitCode != 0);
    QVERIFY2(again.output.contains(u"--force"_s), qPrintable(again.output));
    // The size of a missing file is 0, so this shows that the refused run neither deleted nor
    // emptied the database the other tests use.
    QVERIFY(QFileInfo(m_path).size() > 0);

    const Run bad = runGenerator({u"--out"_s, m_dir.filePath(u"nema/mape/x.fdb"_s), u"--days"_s, u"1"_s});
    QVERIFY(bad.exitCode != 0);
    QVERIFY2(bad.output.contains(u"GREŠKA"_s), qPrintable(bad.output));

    const Run days = runGenerator({u"--out"_s, m_dir.filePath(u"y.fdb"_s), u"--days"_s, u"nula"_s});
    QVERIFY(days.exitCode != 0);
    // The bad argument must leave no file behind.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(u"y.fdb"_s)));
}

// Checks that the demo data holds at least one example of each case listed here. Most limits are
// minimums, so stations can be added without touching the test.
void TstDemoDb::countsAndCredentials()
{
    // One pass over STANICE counts several kinds of station at once. The value(n) checks below
    // follow the order of the select list, so a new sum belongs at the end.
    QSqlQuery q = select(u"select count(*), sum(case when \"aktivna\" = 'N' then 1 else 0 end), "
                         "sum(case when \"tip_veze\" = 7 then 1 else 0 end), sum(case when \"qtmm_tip\" >= 100 then 1 else 0 end), "
                         "sum(case when \"apsolutno\" = 'D' then 1 else 0 end), sum(case when \"br_kanala\" = 2 then 1 else 0 end), "
                         "sum(case when \"ls_protok\" = 'D' then 1 else 0 end) from STANICE"_s);
    QVERIFY(q.next());
    QVERIFY(q.value(0).toInt() >= 35);
    QVERIFY(q.value(1).toInt() >= 1);
    QVERIFY(q.value(2).toInt() >= 1);
    QVERIFY(q.value(3).toInt() >= 1);
    QVERIFY(q.value(4).toInt() >= 1);
    QVERIFY(q.value(5).toInt() >= 5);
    QVERIFY(q.value(6).toInt() >= 2);

    QSqlQuery types = select(u"select count(distinct \"tip\") from KRIVULJE"_s);
    QVERIFY(types.next());
    // An exact number, unlike the minimums above: a further curve type in the demo data has to be
    // entered here.
    QCOMPARE(types.value(0).toInt(), 4);

    // The program's default settings log in as the administrator; the login statement's form.
    QSqlQuery admin = select(u"select \"kod\", \"admin\", \"prava_pristupa\" from KORISNICI where \"naziv\" = 'zuvakorisnik' "
                             "and \"sifra\" = 'bramblewick' and \"program\" = 'D'"_s);
    QVERIFY(admin.next());
    QCOMPARE(admin.value(1).toString(), u"D"_s);
    // Bit 128 must be set in the rights; the mask leaves the other bits free.
    QVERIFY(admin.value(2).toInt() & 128);
    QSqlQuery op = select(u"select \"admin\" from KORISNICI where \"naziv\" = 'operater' and \"sifra\" = 'vodostaj'"_s);
    QVERIFY(op.next());
    QCOMPARE(op.value(0).toString(), u"N"_s);

    // A reading every hour of four days for an active one-channel station, up to the given hour.
    QSqlQuery last = select(u"select max(\"termin\"), count(*) from podaci where \"kod_stanice\" = 1001 and \"tip\" = 2"_s);
    QVERIFY(last.next());
    QCOMPARE(last.value(0).toDateTime().toString(u"yyyy-MM-dd HH:mm"_s), u"2024-03-20 12:00"_s);
    // More than 90 of the 96 hourly readings must be there, which leaves room for a few gaps.
    QVERIFY(last.value(1).toInt() > 4 * 24 - 6);

    // Firebird turns unquoted names into upper case but keeps quoted ones as written, so the
    // quotes round lower-case columns such as "qtmm_sifra" cannot be dropped.
    QSqlQuery seba = select(u"select count(*) from SEBA where ZUVA_SIFRA in (select \"qtmm_sifra\" from STANICE where \"tip_veze\" = 7)"_s);
    QVERIFY(seba.next());
    QVERIFY(seba.value(0).toInt() >= 3);
    QSqlQuery params = select(u"select count(*) from PARAMETRI_STANICE p join STANICE s on s.\"qtmm_sifra\" = p.\"stanica\" "
                              "where s.\"qtmm_tip\" >= 100"_s);
    QVERIFY(params.next());
    QVERIFY(params.value(0).toInt() >= 1);

    // One row in each of these tables is enough. The name is also the failure message, so the log
    // shows which table was empty.
    const char *const nonEmpty[] = {"KONTROLNE_TOCKE", "GRUPE_STANICA", "zuva_smslog", "sms_primljene", "GPRS_PORUKE",
                                    "prikljucene_stanice", "POSLATI_STANICI", "DOKUMENTACIJA", "V_NOVAEVIDENCIJA"};
    for (const char *table : nonEmpty) {
        QSqlQuery c = select(u"select count(*) from "_s + QString::fromLatin1(table));
        QVERIFY(c.next());
        QVERIFY2(c.value(0).toInt() > 0, table);
    }
    // Every kind the monitoring window lists has rows.
    const char *const kinds[] = {"SMS<<", "SMS_PODACI", ">>SMS", ">>blokSMS", "SMS PRIJEM", "SMS SLANJE", "%GPRS%", "%ALARM%",
                                 "%SEBA%", "%DRUGABAZA%"};
    for (const char *kind : kinds) {
        // The entries are LIKE patterns: those without a percent sign must match the whole value,
        // while %GPRS% is found anywhere in it. The underscore in SMS_PODACI matches any one
        // character. Rows with a null "Info" do not count.
        QSqlQuery c = select(u"select count(*) from zuva_smslog where \"Tip\" like '"_s + QString::fromLatin1(kind)
                             + u"' and \"Info\" is not null"_s);
        QVERIFY(c.next());
        QVERIFY2(c.value(0).toInt() > 0, kind);
    }
    for (const char *kind : {"QTMM", "QTMMSMS", "MXVD_KB"}) {
        QSqlQuery c = select(u"select count(*) from sms_primljene where \"tip\" = '"_s + QString::fromLatin1(kind) + u"'"_s);
        QVERIFY(c.next());
        QVERIFY2(c.value(0).toInt() > 0, kind);
    }
    for (int kind : {1, 10, 20, 41, 43}) {
        QSqlQuery c = select(u"select count(*) from GPRS_PORUKE where TIP = %1"_s.arg(kind));
        QVERIFY(c.next());
        QVERIFY2(c.value(0).toInt() > 0, qPrintable(QString::number(kind)));
    }
}

// Follows Croatian letters from the generator into the database and back through the driver, in
// results as well as in search patterns.
void TstDemoDb::croatianNamesRoundTrip()
{
    QSqlQuery q = select(u"select \"puno_ime\", \"vodotok\", char_length(\"puno_ime\"), octet_length(\"puno_ime\") "
                         "from STANICE where \"qtmm_sifra\" = 3101"_s);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), u"Mrežnica - Mostanje"_s);
    QCOMPARE(q.value(1).toString(), u"Mrežnica"_s);
    // In UTF-8 the name would take 20 bytes for its 19 letters, because ž needs two, and the
    // lengths would differ.
    QCOMPARE(q.value(2).toInt(), q.value(3).toInt()); // one byte per letter: WIN1250
    QSqlQuery unit = select(u"select \"jedinica2\" from STANICE where \"qtmm_sifra\" = 1002"_s);
    QVERIFY(unit.next());
    QCOMPARE(unit.value(0).toString(), u"°C"_s);
    // The pattern letters are converted on their way to the server too. A station matching both
    // conditions counts once, and exactly two must be found.
    QSqlQuery like = select(u"select count(*) from STANICE where \"puno_ime\" like '%Čr%' or \"ime\" like 'ŽUP%'"_s);
    QVERIFY(like.next());
    QCOMPARE(like.value(0).toInt(), 2);
}

// Decodes the parameter block of each station that has one. A whole block is 768 bytes: 766 of
// content, then their CRC with the low byte first.
void TstDemoDb::parameterBlocksCarryChecksums()
{
    QSqlQuery q = select(u"select \"qtmm_sifra\", \"eparam\", \"ime\" from STANICE where \"eparam\" is not null"_s);
    int n = 0;
    int wrongCrc = 0;
    while (q.next()) {
        const QByteArray block = QByteArray::fromBase64(q.value(1).toString().toLatin1());
        // Planted: a block cut short (1008) and two whose checksum does not match (1004, 1101).
        if (q.value(0).toInt() == 1008) {
            // The short block ends before the checksum position, so it has to be skipped before
            // bytes 766 and 767 are read.
            QCOMPARE(block.size(), 640);
            continue;
        }
        QCOMPARE(block.size(), 768);
        // Low byte first: C3 followed by 31 reads as 0x31C3. The casts to quint8 keep a byte above
        // 0x7F from being sign-extended into the high half.
        const quint16 stored = quint16(quint8(block[766]) | (quint8(block[767]) << 8));
        const bool planted = q.value(0).toInt() == 1004 || q.value(0).toInt() == 1101;
        // Compares two truth values: the checksum must match on an ordinary block and must not
        // match on a planted one. A planted fault that went missing therefore fails as well.
        QCOMPARE(station::crc16Xmodem(QByteArrayView(block).first(766)) == stored, !planted);
        wrongCrc += planted ? 1 : 0;
        // Bytes 15 and 16 repeat the station's code. There is room for 16 bits, hence the mask;
        // 1002 is stored as EA 03.
        QCOMPARE(int(quint8(block[15]) | (quint8(block[16]) << 8)), q.value(0).toInt() & 0xFFFF);
        QCOMPARE(block[0], block[1]);
        QCOMPARE(quint8(block[65]), quint8(0x2F));
        // Counts the whole blocks, the two with a wrong checksum included, so that a query with no
        // rows cannot pass.
        ++n;
    }
    QVERIFY(n >= 30);
    QCOMPARE(wrongCrc, 2);
    // SEBA stations and those from another server have no block: the editor says so.
    QSqlQuery none = select(u"select count(*) from STANICE where \"eparam\" is null"_s);
    QVERIFY(none.next());
    QVERIFY(none.value(0).toInt() >= 1);
}

// The blocks are kept as Base64 text. 105 bytes make 35 groups of three and so exactly 140
// characters, without padding.
void TstDemoDb::displayBlocksDecode()
{
    // With union all, equal blocks from the two tables remain separate rows and are each counted.
    QSqlQuery q = select(u"select \"konfig\" from KORISNICI where \"konfig\" is not null union all "
                         "select \"konfig_prik\" from GRUPE_STANICA where \"konfig_prik\" is not null"_s);
    int n = 0;
    while (q.next()) {
        const QString text = q.value(0).toString();
        QCOMPARE(text.size(), 140);
        QCOMPARE(QByteArray::fromBase64(text.toLatin1()).size(), 105);
        ++n;
    }
    QVERIFY(n >= 2);
}

// A message of these types is a run of 268-byte entries. The CRC of the first 256 bytes follows
// them, low byte first, and the first two bytes hold the code that must equal SIFRA. Planted
// faults are counted and compared with exact numbers at the end.
void TstDemoDb::flashBlockListsAreWhole()
{
    QSqlQuery q = select(u"select PORUKA, SIFRA from GPRS_PORUKE where TIP in (20, 200)"_s);
    int n = 0;
    int wrongCrc = 0;
    int erased = 0;
    int notBase64 = 0;
    while (q.next()) {
        const QString text = q.value(0).toString();
        // With this option any invalid character gives an empty result. The default would skip
        // such characters and return bytes that look like data.
        const QByteArray data = QByteArray::fromBase64(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Planted for the monitoring window: one payload that is not Base64 at all.
        if (data.isEmpty() && !text.isEmpty()) {
            ++notBase64;
            continue;
        }
        // Needed beside the remainder check, because an empty payload also leaves remainder 0.
        QVERIFY(data.size() >= 268);
        QCOMPARE(data.size() % 268, 0);
        // A message of 536 bytes, for example, is checked at offsets 0 and 268.
        for (qsizetype off = 0; off < data.size(); off += 268) {
            const quint16 stored = quint16(quint8(data[off + 256]) | (quint8(data[off + 257]) << 8));
            const bool crcOk = station::crc16Xmodem(QByteArrayView(data).sliced(off, 256)) == stored;
            const int code = int(quint8(data[off]) | (quint8(data[off + 1]) << 8));
            // Planted: a block whose CRC went wrong, and a list read from erased flash.
            if (code == 0xFFFF) {
                // The erased entry has a matching CRC, so its code 0xFFFF is what tells it apart.
                // It is left out of the comparison with SIFRA below.
                QVERIFY(crcOk);
                ++erased;
                continue;
            }
            QCOMPARE(code, q.value(1).toInt());
            // Counted rather than failed at once, since one bad CRC is expected.
            wrongCrc += crcOk ? 0 : 1;
        }
        // Counts messages, not the entries inside them.
        ++n;
    }
    QVERIFY(n > 0);
    QCOMPARE(wrongCrc, 1);
    QCOMPARE(erased, 1);
    QCOMPARE(notBase64, 1);
    // Data messages are whole, but for the one planted that was cut short.
    QSqlQuery one = select(u"select PORUKA from GPRS_PORUKE where TIP = 1"_s);
    // A message is whole at exactly 128 decoded bytes; any other size goes to short_.
    int whole = 0;
    int short_ = 0;
    while (one.next()) {
        const qsizetype size = QByteArray::fromBase64(one.value(0).toString().toLatin1()).size();
        (size == 128 ? whole : short_) += 1;
    }
    QVERIFY(whole > 0);
    QCOMPARE(short_, 1);
}

// Supplies the rows for the test of the same name: a statement and the column names it must
// return, in order. The row's name appears in the log when it fails.
void TstDemoDb::proceduresGiveDocumentedColumns_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("ZADNJI_PODACI_STANICA") << u"select * from ZADNJI_PODACI_STANICA(1)"_s
                                           << names({"SIFRA", "XVD_SIFRA", "IME_STANICE", "KANAL", "TERMIN", "TIP", "PODATAK",
                                                     "APSOLUTNI_PODATAK", "PROTOK", "NAPON", "TEMPERATURA", "PRIRAST", "ALARM",
                                                     "OPIS_ALARMA", "AKTIVNA", "FKOTA_NULE", "Z_NAPON", "Z_PROTOK"});
    // The dates lie within the generated days, because each statement must also return a row.
    QTest::newRow("PROTOCI") << u"select * from PROTOCI(1002, '2024/3/18','2024/3/20')"_s
                             << names({"TERMIN", "PODATAK", "PROTOK", "REDOVAN"});
    QTest::newRow("PODATAK_PROTOKA") << u"select * from PODATAK_PROTOKA(1002, '2024/3/19 10:00', 150)"_s << names({"PROTOK"});
    QTest::newRow("STAT2") << u"select * from STAT2('2024/3/18','2024/3/20',1001)"_s
                           << names({"DATUM", "BR_POD1", "BR_RPOD1", "BR_POD2", "BR_RPOD2", "BR_SMS", "BR_SMSPOD", "BR_SMSPOSL",
                                     "BR_SMSBLOK", "BR_KASNJENJA", "BR_GPRSPRIJ"});
    QTest::newRow("STAT4") << u"select * from STAT4('2024/3/19',1) order by SIFRA"_s
                           << names({"IDX", "SIFRA", "IME", "DATUM", "BR_POD1", "BR_RPOD1", "BR_POD2", "BR_RPOD2", "BR_SMS",
                                     "BR_SMSPOD", "BR_SMSPOSL", "BR_SMSBLOK", "BR_KASNJENJA", "BR_GPRSPRIJ"});
    QTest::newRow("V_NOVAEVIDENCIJA") << u"select * from V_NOVAEVIDENCIJA where (TERMIN > '2024/3/17') order by TERMIN desc"_s
                                      << names({"TERMIN", "KORISNIK", "TIP_PRISTUPA", "IP_ADRESA", "PRENESENO_BAJTA", "SERVIS"});
}

// Runs once per row of the data function. The whole list is compared, so a column added, renamed
// or moved fails as much as a missing one.
void TstDemoDb::proceduresGiveDocumentedColumns()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, columns);
    QSqlQuery q = select(statement);
    // Checked first so that a failed statement shows the server's message instead of a difference
    // in column names.
    QVERIFY2(q.isActive(), qPrintable(q.lastError().text()));
    QCOMPARE(columnNames(q.record()), columns);
    QVERIFY(q.next()); // the demo data answers every one of them
}

// Compares ZADNJI_PODACI_STANICA for user 1 with that user's active rows in PRAVA: the procedure
// must give one row for each, including channels of an inactive station.
void TstDemoDb::latestDataCoversEveryVisibleChannel()
{
    QSqlQuery rights = select(u"select count(*) from PRAVA where \"korisnik\" = 1 and \"aktivna\" = 'D'"_s);
    QVERIFY(rights.next());
    QSqlQuery rows = select(u"select count(*), sum(case when \"TERMIN\" is null then 1 else 0 end), "
                            "sum(case when \"PROTOK\" is not null then 1 else 0 end), "
                            "sum(case when \"TIP\" starting with 'K' then 1 else 0 end), "
                            "sum(case when \"AKTIVNA\" = 'N' then 1 else 0 end) from ZADNJI_PODACI_STANICA(1)"_s);
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toInt(), rights.value(0).toInt());
    QCOMPARE(rows.value(1).toInt(), 0);  // every channel has data
    QVERIFY(rows.value(2).toInt() >= 5); // stations with curves show discharge
    QVERIFY(rows.value(3).toInt() >= 1); // a hand-corrected latest value
    QVERIFY(rows.value(4).toInt() >= 1); // the inactive station
    QSqlQuery weak = select(u"select min(\"Z_NAPON\") from ZADNJI_PODACI_STANICA(1) where \"Z_NAPON\" > 8"_s);
    QVERIFY(weak.next());
    // The smallest voltage above 8 must be under 12.1, so 11.9 would pass and 12.4 would fail.
    QVERIFY(weak.value(0).toDouble() < 12.1); // a weak battery for the red voltage
}

// PODATAK_PROTOKA and PROTOCI look the scale and the curve up themselves (for speed); every demo
// reading must get from them what the reference functions give.
void TstDemoDb::dischargeProceduresAgreeWithTheCurveFunction()
{
    // %1 is the level to convert and %2 the raw reading that decides whether there is one. A null
    // level, or 32639 and above in either, gives -1; otherwise the level is divided by the
    // station's divisor and passed to the curve function.
    const QString reference = u"case when %1 is null or %2 >= 32639 or %1 >= 32639 then -1 else "
                              "ZUVA_PROTOK_KRIVULJE(p.\"kod_stanice\", p.\"termin\", %1 / ZUVA_DJELITELJ_RAZINE(p.\"kod_stanice\")) end"_s;
    // Calls PODATAK_PROTOKA for each reading with "tip" 1. The comparison uses "is distinct from"
    // because a plain <> yields null when one side is null, and such a difference would not be
    // counted.
    QSqlQuery rows = select(u"select count(*), sum(case when q.PROTOK >= 0 then 1 else 0 end), "
                            "sum(case when q.PROTOK is distinct from ("_s
                            + reference.arg(u"p.\"podatak\""_s, u"p.\"podatak\""_s)
                            + u") then 1 else 0 end) from podaci p, PODATAK_PROTOKA(p.\"kod_stanice\", p.\"termin\", p.\"podatak\") q "
                              "where p.\"tip\" = 1"_s);
    QVERIFY(rows.next());
    // The minimums keep the zero below from being reached with no readings, or with hardly any
    // that have a discharge.
    QVERIFY(rows.value(0).toInt() > 1000);
    QVERIFY(rows.value(1).toInt() > 100); // readings with a discharge
    QCOMPARE(rows.value(2).toInt(), 0);

    // PROTOCI lists whole stations, so the range from 2000 to 2100 takes in all their readings.
    // Each row is matched back to its reading by time, and here the level comes from
    // "pravi_podatak" while "podatak" still decides whether it is a value.
    QSqlQuery listed = select(u"select count(*), sum(case when r.PROTOK >= 0 then 1 else 0 end), "
                              "sum(case when r.PROTOK is distinct from (select "_s
                              + reference.arg(u"p.\"pravi_podatak\""_s, u"p.\"podatak\""_s)
                              + u" from podaci p where p.\"kod_stanice\" = s.\"qtmm_sifra\" and p.\"tip\" = 1 "
                                "and p.\"termin\" = r.TERMIN) then 1 else 0 end) "
                                "from STANICE s, PROTOCI(s.\"qtmm_sifra\", '2000/1/1', '2100/1/1') r"_s);
    QVERIFY(listed.next());
    // The same total as in the first query shows that PROTOCI leaves no reading out of its list.
    QCOMPARE(listed.value(0).toInt(), rows.value(0).toInt());
    QVERIFY(listed.value(1).toInt() > 100);
    QCOMPARE(listed.value(2).toInt(), 0);
    // Stations with one curve and with several are both among them.
    QSqlQuery curves = select(u"select min(n), max(n) from (select count(*) n from KRIVULJE group by \"stanica\")"_s);
    QVERIFY(curves.next());
    QCOMPARE(curves.value(0).toInt(), 1);
    QVERIFY(curves.value(1).toInt() > 1);
}

void TstDemoDb::analysisFaultsAreInPlace()
{
    // Two days before the last one, the marked stations carry every fault the analysis looks for.
    QSqlQuery q = select(u"select \"termin\", \"redovan\" from podaci where \"kod_stanice\" = 1002 and \"tip\" = 1 "
                         "and \"termin\" > '2024/3/18' and \"termin\" <= '2024/3/19 00:00:00' order by \"termin\""_s);
    // Each reading becomes its time and its "redovan" mark, such as "14:03:00 D", so one search
    // checks both. The range excludes midnight at its start and includes the one at its end.
    QStringList seen;
    while (q.next())
        seen << q.value(0).toDateTime().toString(u"HH:mm:ss"_s) + QLatin1Char(' ') + q.value(1).toString();
    // The 14:00 reading is three minutes late: it must be found at 14:03 and not at 14:00.
    QVERIFY2(seen.contains(u"14:03:00 D"_s), qPrintable(seen.join(u", "_s)));
    QVERIFY(!seen.contains(u"14:00:00 D"_s));
    // An extra reading marked N stands three minutes before the regular one at 10:00.
    QVERIFY(seen.contains(u"09:57:00 N"_s));
    QVERIFY(seen.contains(u"10:00:00 D"_s));
    // On the hour but marked N, while the next one is marked D at twenty past.
    QVERIFY(seen.contains(u"16:00:00 N"_s));
    QVERIFY(seen.contains(u"17:20:00 D"_s));
    QVERIFY(seen.contains(u"00:00:00 D"_s)); // 19 March 00:00 instead of 18 March 23:59:59
    QVERIFY(!seen.contains(u"23:59:59 D"_s));
    // The same limit as in the discharge reference: from 32639 upwards a reading holds no level.
    QSqlQuery nonValues = select(u"select count(*) from podaci where \"podatak\" >= 32639"_s);
    QVERIFY(nonValues.next());
    QVERIFY(nonValues.value(0).toInt() > 0);
}

// Sums up a database in one line of text: row counts, totals and the latest time from podaci and
// zuva_smslog. The queries end with the function, so the caller can remove the connection
// afterwards.
QString TstDemoDb::fingerprint(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(u"select count(*), sum(\"pravi_podatak\"), max(\"termin\") from podaci"_s);
    q.next();
    QSqlQuery l(db);
    l.exec(u"select count(*), sum(octet_length(\"Info\")) from zuva_smslog"_s);
    l.next();
    // The total is written with three decimals, which keeps the last digits of a floating-point
    // sum out of the comparison.
    return q.value(0).toString() + QLatin1Char('/') + QString::number(q.value(1).toDouble(), 'f', 3) + QLatin1Char('/')
        + q.value(2).toDateTime().toString(Qt::ISODate) + QLatin1Char('/') + l.value(0).toString() + QLatin1Char('/')
        + l.value(1).toString();
}

// A second run with the same days and end time must give the same figures as the first. --quiet
// may change what is printed but not the data.
void TstDemoDb::sameSeedSameData()
{
    const QString other = m_dir.filePath(u"demo2.fdb"_s);
    const Run r = runGenerator({u"--out"_s, other, u"--days"_s, u"4"_s, u"--until"_s, until, u"--quiet"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    // The connection needs its own name, because adding one under "demo" would replace the
    // connection still in use by m_db.
    QSqlDatabase second = testsupport::openEmbedded(other, u"demo2"_s);
    QVERIFY(second.isOpen());
    QCOMPARE(fingerprint(second), fingerprint(m_db));
    second.close();
    second = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"demo2"_s);
}

// Runs with a QCoreApplication, which is enough for processes and SQL drivers and needs no
// display.
QTEST_GUILESS_MAIN(TstDemoDb)
#include "tst_demodb.moc"
