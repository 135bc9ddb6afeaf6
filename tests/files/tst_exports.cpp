/*
 * Checks the statements, request texts, files and failure texts of the SV and table XML exports.
 * One Firebird database, built in initTestCase, serves both sides: the local data module reads it
 * directly, and CentreOnFixture reads it over its own named connection to play the service. In
 * remote mode a request goes from ExportCommands through FixtureService or FixtureLink to
 * CentreOnFixture::answer, and the reply bytes come back the same way to be checked and saved. The
 * centre's mode and its list of requests are shared by the tests, so init resets them before a
 * test runs.
 */
#include "core/app/windows1250.h"
#include "core/data/memtable.h"
#include "core/data/remoteservice.h"
#include "core/data/sqlload.h"
#include "core/data/zuvadm.h"
#include "core/files/exportcommands.h"
#include "core/files/exportlink.h"
#include "core/files/svexport.h"
#include "core/files/svformat.h"
#include "core/files/tablexml.h"
#include "exportfixture.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::files;
using zuva::app::fromWindows1250;
using zuva::app::toWindows1250;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// ZUVA_FILES_GOLDEN has to be defined by the build as a quoted string, because it is joined with
// "/" at compile time.
QString golden(const QString &name)
{
    return QStringLiteral(ZUVA_FILES_GOLDEN "/") + name;
}

// Parameters for the Firebird file itself. remoteModule starts from the same set and turns off
// just localDatabase, so the two modules differ in nothing else here.
app::TPrijemParam localParams(const QString &fdb)
{
    app::TPrijemParam p;
    p.localDatabase = true;
    p.sqlServer = false;
    p.databaseHost.clear(); // embedded engine
    p.databaseName = fdb;
    p.databaseUser = QStringLiteral("SYSDBA");
    p.databasePassword = QStringLiteral("masterkey");
    return p;
}

// The processing time is the one part of a table XML document that differs between two runs.
QByteArray withoutTime(QByteArray xml)
{
    // The element stays as an empty tag instead of being cut out, so a document that lacks it
    // still differs from one that has it.
    static const QRegularExpression time(QStringLiteral("<VrijemeObrade>\\d+</VrijemeObrade>"));
    return QString::fromUtf8(xml).replace(time, QStringLiteral("<VrijemeObrade/>")).toUtf8();
}

// The centre's name for its database, as its table XML documents give it: in UTF-8 "Đ" holds the
// byte 0x90, which Windows-1250 leaves undefined.
const QString kCentreDatabase = QStringLiteral("Đurđevac");

// Plays the receiving centre's service on the same database, with the same core code it runs.
struct CentreOnFixture
{
    // The connection is kept by name, not as a QSqlDatabase object: a living copy of the handle
    // would make Qt complain when cleanupTestCase removes the connection. initTestCase must open
    // it before runner is used.
    QString connection;
    QStringList requests;
    // Error replaces the answer to whatever is asked, Silent gives no answer at all, and Truncated
    // does the work normally and then cuts the end off a finished document.
    enum class Mode { Normal, Error, Truncated, Silent } mode = Mode::Normal;

    // The returned function holds a pointer to this object, so it must not outlive it. The
    // connection is looked up when a statement runs, not when the runner is made.
    files::QueryRunner runner()
    {
        return [this](const QString &sql, data::MemTable &rows, QString *error) {
            QSqlQuery q(QSqlDatabase::database(connection));
            // Has to come before exec, since Qt applies it to the next result set. The rows are
            // read once from start to end, so no way back is needed.
            q.setForwardOnly(true);
            if (!q.exec(sql)) {
                *error = q.lastError().text();
                return false;
            }
            return data::LoadSqlRows(q, rows, error); // as the local data module loads rows
        };
    }

    // Takes and returns raw bytes, as they would travel over the link. Silent and Error are
    // decided before the request is looked at, so they hold for both kinds of export.
    std::optional<QByteArray> answer(const QByteArray &request)
    {
        // Recorded before the mode is considered, so a request that gets no answer is still
        // counted. Latin-1 turns one byte into one character, which keeps the ASCII requests
        // readable for comparison.
        requests << QString::fromLatin1(request);
        if (mode == Mode::Silent)
            return std::nullopt;
        if (mode == Mode::Error)
            return QByteArray("GRESKA: baza nije dostupna ovaj trenutak");
        if (request.startsWith("__SVDatoteka:")) {
            // The prefix "__SVDatoteka:" is 13 bytes long; what follows is the argument text, such
            // as "123,2023,2,2,D,N,N;". The centre parses it and builds the file with
            // svServiceReply, so the SV code under test also runs on this side.
            QByteArray file = svServiceReply(fromWindows1250(request.mid(13)), false, runner());
            if (mode == Mode::Truncated)
                file.chop(500);
            return file;
        }
        if (request.startsWith("##SQLupit?**")) {
            // The prefix "##SQLupit?**" is 12 bytes long, and the rest is the SQL statement in
            // Windows-1250.
            const QString sql = fromWindows1250(request.mid(12));
            data::MemTable rows;
            QString error;
            if (!runner()(sql, rows, &error))
                return QByteArray("Greška u SQL upitu");
            // The limits end up in the document, so they have to agree with those of the local
            // export: xmlLocal finds 100000 in MaksBrZapisa, and remoteGivesSameFiles compares the
            // whole document.
            QByteArray doc = WriteTableXml(rows, sql, kCentreDatabase, 100000, 10000).document;
            if (mode == Mode::Truncated)
                doc.chop(100);
            // The mark tells a document from an error text and is not part of the file: the saved
            // XML has to match the local one, which starts with "<?xml". It is added after the
            // cut, so a truncated reply still starts correctly.
            return ">>SQL:" + doc;
        }
        return QByteArray("?");
    }
};

// The service as the data module sees it in remote mode.
class FixtureService final : public data::RemoteService
{
public:
    // lossyText: the text request behaves like a text link on a platform whose converter cannot
    // keep the bytes Windows-1250 leaves undefined (they arrive as "?").
    explicit FixtureService(CentreOnFixture &c, bool lossyText = false) : m_c(c), m_lossyText(lossyText) {}
    bool openLink(QString *) override { return m_open = true; }
    void closeLink() override { m_open = false; }
    bool isConnected() const override { return m_open; }
    bool isRunning() const override { return true; }
    QString lastStatus() const override { return {}; }
    // Goes straight to the runner and not through answer, so table queries are neither recorded in
    // requests nor changed by the mode. Only the export requests are.
    data::Result tableQuery(data::MemTable &table, const QString &sql) override
    {
        QString error;
        return m_c.runner()(sql, table, &error) ? data::Result::success()
                                                : data::Result::failure(QStringLiteral("GRESKA: ") + error);
    }
    data::Result execStatement(const QString &) override { return data::Result::noReply(); }
    // The text way: the request is encoded to Windows-1250, answered, and the reply decoded back.
    // UTF-8 table XML passing here is taken apart as Windows-1250 characters, which is where bytes
    // can be lost.
    std::optional<QString> request(const QString &text, const QString &) override
    {
        std::optional<QByteArray> reply = m_c.answer(toWindows1250(text));
        if (!reply)
            return std::nullopt;
        if (m_lossyText) {
            for (char &c : *reply) {
                // These five bytes have no character in Windows-1250. The literal must not contain
                // a zero byte, because the view's length ends at the first one.
                if (QByteArrayView("\x81\x83\x88\x90\x98").contains(c))
                    c = '?';
            }
        }
        return fromWindows1250(*reply);
    }
    // The byte way: the reply is handed on untouched, and lossyText has no effect here. That
    // difference is what xmlFromTheWindowIsByteExact relies on.
    std::optional<QByteArray> requestBytes(const QByteArray &text, const QByteArray &, QString *) override
    {
        return m_c.answer(text);
    }

private:
    // Not owned. The centre is a member of the test class and so outlives the data modules, which
    // the tests hold as local variables.
    CentreOnFixture &m_c;
    bool m_lossyText;
    bool m_open = false;
};

// A byte link straight to the centre (as the service client's byte request gives it).
class FixtureLink final : public ExportLink
{
public:
    explicit FixtureLink(CentreOnFixture &c) : m_c(c) {}
    std::optional<QByteArray> request(const QByteArray &request, const QByteArray &, QString *) override
    {
        return m_c.answer(request);
    }

private:
    CentreOnFixture &m_c;
};

} // namespace

// The temporary folder holds the database for the whole run, while a test that writes files makes
// its own output folder, so it can check exactly what was written there.
class TstExports : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;
    CentreOnFixture m_centre;

    // QVERIFY expands to a plain return and cannot be used in a function that returns a value. A
    // failed connect is therefore printed with the database's own text, and the module is returned
    // all the same.
    std::unique_ptr<data::TZUVA_DM> localModule()
    {
        auto dm = std::make_unique<data::TZUVA_DM>(localParams(m_fdb));
        if (!dm->Connect())
            qWarning("local connect failed: %s", qPrintable(dm->connectionErrors()));
        return dm;
    }

    std::unique_ptr<data::TZUVA_DM> remoteModule(bool lossyText = false)
    {
        app::TPrijemParam p = localParams(m_fdb);
        p.localDatabase = false;
        // The second argument is a factory with which the module gets its service, so the real
        // link is replaced without touching the module. lossyText is captured by value because the
        // function may run after this one's arguments are gone.
        auto dm = std::make_unique<data::TZUVA_DM>(p, [this, lossyText](const app::TPrijemParam &) {
            return std::unique_ptr<data::RemoteService>(new FixtureService(m_centre, lossyText));
        });
        dm->Connect();
        return dm;
    }

private slots:
    // The order matters: the schema must exist before the centre's connection is opened, and the
    // rows are written through that connection. createSchemaDatabase reports success as an empty
    // string.
    void initTestCase()
    {
        m_fdb = m_dir.filePath(u"izvoz.fdb"_s);
        QCOMPARE(testsupport::createSchemaDatabase(m_fdb), QString());
        m_centre.connection = u"centre"_s;
        QSqlDatabase db = testsupport::openEmbedded(m_fdb, m_centre.connection);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        fillExportFixture(db);
    }

    void cleanupTestCase()
    {
        // Both calls use the connection by name, and the handle made here is gone at the end of
        // the statement. removeDatabase would warn about a connection still in use if one were
        // kept.
        QSqlDatabase::database(m_centre.connection).close();
        QSqlDatabase::removeDatabase(m_centre.connection);
    }

    // Qt Test runs this before each test function and each of its data rows, so a failure mode set
    // in remoteWrongReplies does not reach the next row.
    void init()
    {
        m_centre.mode = CentreOnFixture::Mode::Normal;
        m_centre.requests.clear();
    }

    // The statements are built while the table is filled, and statements() just compares strings,
    // spaces included. Periods are half open: the year 2024 is from '2024/01/01' up to but without
    // '2025/01/01'. Besides rows marked 'D', readings at minute 0 or at 59:59 pass: 12:00:00 and
    // 23:59:59 are taken, 12:30:00 only with the mark.
    void statements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("data Firebird") << svDataSql(123, 2024, 21, false)
            << u"SELECT \"termin\", \"pravi_podatak\" FROM PODACI where ((\"termin\" >= '2024/01/01' and \"termin\" < '2025/01/01')) "
               "and \"kod_stanice\" = 123 and \"tip\" = 21 and ((\"redovan\" = 'D') or (EXTRACT(MINUTE FROM \"termin\") = 0) or "
               "((EXTRACT(MINUTE FROM \"termin\") = 59) and (EXTRACT(SECOND FROM \"termin\") = 59))) order by \"termin\""_s;
        // SQL Server gets the same statement with DATEPART in place of EXTRACT; the row for the
        // other year, station and type also shows that these are put in from the arguments.
        QTest::newRow("data SQL Server") << svDataSql(5, 2009, 1, true)
            << u"SELECT \"termin\", \"pravi_podatak\" FROM PODACI where ((\"termin\" >= '2009/01/01' and \"termin\" < '2010/01/01')) "
               "and \"kod_stanice\" = 5 and \"tip\" = 1 and ((\"redovan\" = 'D') or (DATEPART(mi, \"termin\") = 0) or "
               "((DATEPART(mi, \"termin\") = 59) and (DATEPART(ss, \"termin\") = 59))) order by \"termin\""_s;
        QTest::newRow("discharge SQL Server") << svDischargeSql(77, 2024, true)
            << u"SELECT \"TERMIN\", \"PROTOK\" FROM PROTOCI(77,'2024/01/01','2025/01/01') where (\"REDOVAN\" = 'D') or "
               "(DATEPART(mi, \"TERMIN\") = 0) or ((DATEPART(mi, \"TERMIN\") = 59) and (DATEPART(ss, \"TERMIN\") = 59)) "
               "order by \"TERMIN\""_s;
        QTest::newRow("discharge Firebird") << svDischargeSql(77, 2024, false)
            << u"SELECT \"TERMIN\", \"PROTOK\" FROM PROTOCI(77,'2024/01/01','2025/01/01') where (\"REDOVAN\" = 'D') or "
               "(EXTRACT(MINUTE FROM \"TERMIN\") = 0) or ((EXTRACT(MINUTE FROM \"TERMIN\") = 59) and "
               "(EXTRACT(SECOND FROM \"TERMIN\") = 59)) order by \"TERMIN\""_s;
        QTest::newRow("station") << svStationSql(123)
            << u"SELECT \"ime\", \"vodotok\", \"br_dec1\", \"br_dec2\" FROM STANICE where \"qtmm_sifra\" = 123"_s;
        // The last day is included by asking for less than the day after it: 5 March gives "<
        // '2024/3/6'". Unlike the SV statements, month and day have no leading zero, and the
        // caller passes channel 2, which becomes type 21.
        QTest::newRow("xml data one day") << ExportCommands::xmlDataSql(123, 2, QDate(2024, 3, 5), QDate(2024, 3, 5))
            << u"select \"termin\", \"pravi_podatak\", \"redovan\" FROM PODACI where \"kod_stanice\" = 123 and \"tip\" = 21 "
               "and ((\"termin\" >= '2024/3/5') and (\"termin\" < '2024/3/6')) order by \"termin\""_s;
        // The end of a month must roll over: 31 January gives "< '2012/2/1'".
        QTest::newRow("xml discharge January") << ExportCommands::xmlDischargeSql(7, QDate(2012, 1, 1), QDate(2012, 1, 31))
            << u"select \"termin\", \"pravi_podatak\", (select PROTOK from PODATAK_PROTOKA(\"kod_stanice\",\"termin\","
               "\"pravi_podatak\")) as \"protok\", \"redovan\" from PODACI where \"kod_stanice\" = 7 and \"tip\" = 1 "
               "and ((\"termin\" >= '2012/1/1') and (\"termin\" < '2012/2/1')) order by \"termin\""_s;
        // The argument text starts with station, year and channel. The sixth value is the
        // seven-wide option, as remoteGivesSameFiles shows, and the seventh is D for discharge and
        // N for data. The closing semicolon is required.
        QTest::newRow("request arguments data") << svRequestArguments(svDataRequest(123, 2024, 2, 2, false))
                                                << u"123,2024,2,2,D,N,N;"_s;
        QTest::newRow("request arguments l/s") << svRequestArguments(svDischargeRequest(77, 2024, true, true))
                                               << u"77,2024,3,2,D,D,D;"_s;
        QTest::newRow("request arguments m3/s") << svRequestArguments(svDischargeRequest(77, 2024, false, false))
                                                << u"77,2024,1,3,D,N,D;"_s;
    }
    void statements()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(sql, expected);
    }

    // The wrong rows are variations of the valid ones, mostly with one thing changed, so a failing
    // row points at the check concerned. A station of seven digits is already refused, and text
    // after the station number must not get through to the SQL.
    void requestArguments_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("valid");
        QTest::newRow("data") << u"123,2024,2,2,D,N,N;"_s << true;
        QTest::newRow("discharge") << u"77,2024,3,2,D,D,D;"_s << true;
        QTest::newRow("no semicolon") << u"123,2024,2,2,D,N,N"_s << false;
        QTest::newRow("six values") << u"123,2024,2,2,D,N;"_s << false;
        QTest::newRow("statement in the station") << u"123 or 1=1,2024,2,2,D,N,N;"_s << false;
        QTest::newRow("year not a number") << u"123,20x4,2,2,D,N,N;"_s << false;
        QTest::newRow("channel 9") << u"123,2024,9,2,D,N,N;"_s << false;
        QTest::newRow("flag X") << u"123,2024,1,2,D,X,N;"_s << false;
        QTest::newRow("station too big") << u"1234567,2024,1,2,D,N,N;"_s << false;
    }
    void requestArguments()
    {
        QFETCH(QString, arguments);
        QFETCH(bool, valid);
        QString reason;
        const auto req = parseSvRequestArguments(arguments, &reason);
        QCOMPARE(req.has_value(), valid);
        // The reason must be filled exactly when parsing fails: neither a silent refusal nor a
        // reason beside a valid request is accepted.
        QCOMPARE(reason.isEmpty(), valid);
        // Round trip: the parsed request written out again must give the same text, so no value is
        // dropped or changed on the way.
        if (valid)
            QCOMPARE(svRequestArguments(*req), arguments);
        // The runner returns an empty table, which is enough for a valid request to yield a file
        // with its header. For a wrong request the reply must not look like a file, because the
        // receiver goes by its beginning.
        const QByteArray reply = svServiceReply(arguments, false, [](const QString &, data::MemTable &t, QString *) {
            t.reset({{u"a"_s, data::FieldType::DateTime, 0}, {u"b"_s, data::FieldType::Float, 0}});
            return true;
        });
        QCOMPARE(reply.startsWith(" * GOD."), valid);
    }

    // The number before the text names the step that failed: 1 for the station query, 2 for the
    // query of the year's values. Year 0 lets both queries succeed but gives no file image, which
    // is reported under 1 without a database text. Step 3, the writing, is covered by
    // unwritableFolder.
    void stepMarkers_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("text");
        QTest::newRow("station query") << 1 << 2024 << u"1: greska: boom"_s;
        QTest::newRow("year query") << 2 << 2024 << u"2: greska: boom"_s;
        QTest::newRow("no image") << 0 << 0 << u"1: greska u formiranju SV datoteke"_s;
    }
    void stepMarkers()
    {
        QFETCH(int, failAt);
        QFETCH(int, year);
        QFETCH(QString, text);
        int calls = 0;
        const SvExportBuild b = buildSvExport(svDataRequest(1, year, 1, 2, false), false,
                                              [&](const QString &, data::MemTable &t, QString *error) {
                                                  // Calls are counted from 1, so failAt 1 fails the
                                                  // station query and failAt 2 the next one, while
                                                  // failAt 0 matches no call.
                                                  if (++calls == failAt) {
                                                      *error = u"boom"_s;
                                                      return false;
                                                  }
                                                  t.reset({{u"a"_s, data::FieldType::DateTime, 0}});
                                                  return true;
                                              });
        QVERIFY(!b.ok);
        QCOMPARE(b.failureText(), text);
    }

    // ---- local mode against the database -------------------------------------------------------

    void svDataLocalGivesGoldenFile()
    {
        auto dm = localModule();
        QVERIFY(dm->isLocalMode());
        QTemporaryDir out;
        ExportCommands ex(*dm, out.path());
        QStringList shown;
        // An SV file covers a whole year: from this period in March 2023 just the year is used,
        // giving the extension G23. In the rights value, bit 4 is enough for saving; the other bit
        // does not disturb it.
        const ExportResult r = ex.run(ExportKind::SvData, 4 | 1, ExportTarget{123, 2},
                                      ExportPeriod{QDate(2023, 3, 1), QDate(2023, 3, 31), false},
                                      [&](const QString &s) { shown << s; });
        // The status text is to be shown once, and be the same one that the result carries.
        QCOMPARE(shown, QStringList{u"Spremanje SV datoteke"_s});
        QCOMPARE(r.statusText, u"Spremanje SV datoteke"_s);
        const QString path = out.filePath(u"SV123_2.G23"_s);
        QCOMPARE(r.resultText, u"Zapisano u "_s + QDir::toNativeSeparators(path));
        QVERIFY(r.ok());
        QCOMPARE(readAll(path), readAll(golden(u"SV123_2.G23"_s)));
    }

    void svDischargeLocalGivesGoldenFile()
    {
        auto dm = localModule();
        QTemporaryDir out;
        ExportCommands ex(*dm, out.path());
        const ExportResult r = ex.run(ExportKind::SvDischarge, 4, ExportTarget{77, 1},
                                      ExportPeriod{QDate(2024, 1, 1), QDate(2024, 1, 2), true});
        QCOMPARE(r.statusText, u"Spremanje SV datoteke (protok)"_s);
        QVERIFY2(r.ok(), qPrintable(r.resultText));
        // l/s: "SQ" name without "_7" although the fields are 7 wide, "L" in column 80.
        QCOMPARE(r.filePath, out.filePath(u"SQ77.G24"_s));
        QCOMPARE(readAll(r.filePath), readAll(golden(u"SQ77.G24"_s)));
    }

    // A station without a row in STANICE is not an error. The header is written with empty river
    // and station names, and the file keeps the full size for the year.
    void svUnknownStationStillWritesYear()
    {
        auto dm = localModule();
        QTemporaryDir out;
        ExportCommands ex(*dm, out.path());
        const ExportResult r = ex.svLocal(svDataRequest(999, 2023, 1, 0, false));
        QVERIFY2(r.ok(), qPrintable(r.resultText));
        const QByteArray file = readAll(out.filePath(u"SV999.G23"_s));
        QCOMPARE(file.size(), svFileSize(2023, 4));
        QVERIFY(file.startsWith(" * GOD.2023 SIFRA  999 VODOT.                STANICA    "));
    }

    void xmlLocal()
    {
        auto dm = localModule();
        QTemporaryDir out;
        ExportCommands ex(*dm, out.path());
        const ExportResult r = ex.run(ExportKind::XmlData, 4, ExportTarget{123, 2},
                                      ExportPeriod{QDate(2023, 3, 5), QDate(2023, 3, 5), false});
        QCOMPARE(r.statusText, u"Spremanje XML datoteke"_s);
        const QString path = out.filePath(u"P2_123.xml"_s);
        QCOMPARE(r.resultText, u"Zapisano u "_s + QDir::toNativeSeparators(path));
        const QByteArray xml = readAll(path);
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        // Equal counts mean that each LF belongs to a CR LF pair.
        QVERIFY(!xml.contains("\n<") || xml.count("\r\n") == xml.count("\n"));
        QVERIFY(xml.contains("<root Br_zapisa=\"4\">")); // 00:30, 07:00, 07:30, 08:15 of 5 March
        QVERIFY(xml.contains("<Tabela>PODACI</Tabela>"));
        // Month comes first in the document's dates, so this is 5 March and not 3 May. P0 is the
        // first column, termin.
        QVERIFY(xml.contains("<P0>03/05/2023 00:30:00</P0>"));
        QVERIFY(xml.contains("<MaksBrZapisa>100000</MaksBrZapisa>"));

        // The leap day as a one-day period: the upper bound must become 1 March for the four
        // readings of 29 February to be found.
        const ExportResult q = ex.run(ExportKind::XmlDischarge, 4, ExportTarget{77, 1},
                                      ExportPeriod{QDate(2024, 2, 29), QDate(2024, 2, 29), false});
        QCOMPARE(q.statusText, u"Spremanje XML datoteke (protok)"_s);
        QVERIFY2(q.ok(), qPrintable(q.resultText));
        const QByteArray qx = readAll(out.filePath(u"Q_77.xml"_s));
        QVERIFY(qx.contains("<root Br_zapisa=\"4\">"));
        // The discharge statement calls PODATAK_PROTOKA, and the document then names this mark as
        // its table instead of PODACI.
        QVERIFY(qx.contains("<Tabela>_#PROC#_</Tabela>"));
        // Columns are numbered from 0: termin is 0, pravi_podatak 1 and protok 2.
        QVERIFY(qx.contains("<protok Idx=\"2\""));
    }

    void unwritableFolder()
    {
        auto dm = localModule();
        QTemporaryDir out;
        QFile blocker(out.filePath(u"Datoteke"_s));
        // A plain file in the folder's place makes creating the folder fail whatever rights the
        // user has, which read-only permissions would not do for an administrator.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ExportCommands ex(*dm, blocker.fileName()); // a file where the folder should be
        const ExportResult sv = ex.run(ExportKind::SvData, 4, ExportTarget{123, 2}, ExportPeriod{QDate(2023, 1, 1), QDate(2023, 1, 1)});
        QVERIFY(!sv.ok());
        // SV failures carry the step number, here 3 for writing, whereas the XML export puts its
        // reason in "GREŠKA: [". The reason itself must be the same for both, as compared below.
        QVERIFY2(sv.resultText.startsWith(u"3: greska: "_s), qPrintable(sv.resultText));
        // The box gets the file that was to be written and the reason in words.
        const QString folder = QDir::toNativeSeparators(blocker.fileName());
        QVERIFY2(sv.filePath.startsWith(blocker.fileName() + u'/'), qPrintable(sv.filePath));
        QCOMPARE(sv.resultText, u"3: greska: "_s + sv.reason);
        QVERIFY2(sv.reason.startsWith(u"mapa "_s + folder + u" se ne može napraviti: "_s + folder
                                      + u" nije mapa nego datoteka"_s),
                 qPrintable(sv.reason));
        const ExportResult xml = ex.run(ExportKind::XmlData, 4, ExportTarget{123, 2}, ExportPeriod{QDate(2023, 1, 1), QDate(2023, 1, 1)});
        QVERIFY(!xml.ok());
        QVERIFY2(xml.resultText.startsWith(u"GREŠKA: ["_s), qPrintable(xml.resultText));
        QCOMPARE(xml.filePath, blocker.fileName() + u"/P2_123.xml"_s);
        QCOMPARE(xml.reason, sv.reason);
        // The blocking file must still be the one entry, so no partial or temporary file was left
        // beside it.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"Datoteke"_s});
    }

    // Eight rows, from "local 0" to "remote 3". The number is cast to ExportKind, so the loop
    // covers the four kinds only as long as their values run from 0 to 3.
    void rightsAndSelection_data()
    {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<int>("kind");
        for (bool remote : {false, true}) {
            for (int k = 0; k < 4; ++k)
                QTest::addRow("%s %d", remote ? "remote" : "local", k) << remote << k;
        }
    }
    void rightsAndSelection()
    {
        QFETCH(bool, remote);
        QFETCH(int, kind);
        auto dm = remote ? remoteModule() : localModule();
        QCOMPARE(dm->isLocalMode(), !remote);
        QTemporaryDir out;
        ExportCommands ex(*dm, out.path());
        bool statusShown = false;
        const auto onStatus = [&](const QString &) { statusShown = true; };
        const ExportPeriod period{QDate(2023, 3, 5), QDate(2023, 3, 5)};
        // Several rights are set, but not 4, the one the successful exports pass. The refusal must
        // come from that missing bit, even though a station is selected.
        ExportResult r = ex.run(ExportKind(kind), 1 | 2 | 8 | 128, ExportTarget{123, 1}, period, onStatus);
        QCOMPARE(r.outcome, ExportResult::Outcome::NoRight);
        QCOMPARE(ExportCommands::noRightText(), u"Nemate dozvolu za spremanje podataka !\nObratite se administratoru baze"_s);
        QCOMPARE(ExportCommands::noRightCaption(), u"Upozorenje"_s);
        r = ex.run(ExportKind(kind), 4, std::nullopt, period, onStatus);
        QCOMPARE(r.outcome, ExportResult::Outcome::NothingSelected);
        // Checked after both runs: neither the refusal nor the missing selection may show a
        // status, send a request or create a file.
        QVERIFY(!statusShown);
        QVERIFY(m_centre.requests.isEmpty());
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // ---- remote mode: the same files ------------------------------------------------------------

    void remoteGivesSameFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("seven");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("status");
        QTest::newRow("SV data") << int(ExportKind::SvData) << 123 << 2 << false << QDate(2023, 3, 1) << QDate(2023, 3, 2)
                                 << u"SV123_2.G23"_s << u"Prijem SV datoteke"_s;
        QTest::newRow("SV data 7") << int(ExportKind::SvData) << 123 << 2 << true << QDate(2023, 3, 1) << QDate(2023, 3, 2)
                                   << u"SV123_7_2.G23"_s << u"Prijem SV datoteke"_s;
        QTest::newRow("SV discharge") << int(ExportKind::SvDischarge) << 77 << 1 << true << QDate(2024, 3, 1)
                                      << QDate(2024, 3, 2) << u"SQ77.G24"_s << u"Prijem SV datoteke (protok)"_s;
        QTest::newRow("XML data") << int(ExportKind::XmlData) << 123 << 2 << false << QDate(2023, 1, 1)
                                  << QDate(2023, 12, 31) << u"P2_123.xml"_s << u"Prijem XML datoteke"_s;
        QTest::newRow("XML discharge") << int(ExportKind::XmlDischarge) << 77 << 1 << false << QDate(2024, 2, 29)
                                       << QDate(2024, 2, 29) << u"Q_77.xml"_s << u"Prijem XML datoteke (protok)"_s;
    }
    // Runs the same export three times, locally, through the data module's service and through a
    // byte link, and compares the files. A change on one side alone, in the columns or the limits
    // for example, shows up here.
    void remoteGivesSameFiles()
    {
        QFETCH(int, kind);
        QFETCH(int, station);
        QFETCH(int, channel);
        QFETCH(bool, seven);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, file);
        QFETCH(QString, status);
        const ExportPeriod period{first, last, seven};

        auto local = localModule();
        QTemporaryDir localOut;
        ExportCommands lx(*local, localOut.path());
        const ExportResult lr = lx.run(ExportKind(kind), 4, ExportTarget{station, channel}, period);
        QVERIFY2(lr.ok(), qPrintable(lr.resultText));

        auto remote = remoteModule();
        QVERIFY(!remote->isLocalMode());
        QTemporaryDir remoteOut;
        ExportCommands rx(*remote, remoteOut.path()); // through the data module's request
        const ExportResult rr = rx.run(ExportKind(kind), 4, ExportTarget{station, channel}, period);
        QCOMPARE(rr.statusText, status);
        QCOMPARE(rr.resultText, u"OK."_s);
        QCOMPARE(rr.filePath, remoteOut.filePath(file));

        FixtureLink bytes(m_centre);
        QTemporaryDir byteOut;
        ExportCommands bx(*remote, byteOut.path(), &bytes); // through a byte link
        QCOMPARE(bx.run(ExportKind(kind), 4, ExportTarget{station, channel}, period).resultText, u"OK."_s);

        QByteArray expected = readAll(localOut.filePath(file));
        // Without this, a wrong file name would compare empty with empty and pass.
        QVERIFY(!expected.isEmpty());
        if (file.endsWith(u".xml"_s)) {
            expected = withoutTime(expected);
            // Besides the time, the documents differ in the database name: the local one gives the
            // path of the file, the centre its own name. Anything else that differs is an error.
            expected.replace(QByteArray("<Baza>" + m_fdb.toUtf8() + "</Baza>"), QByteArray("<Baza>" + kCentreDatabase.toUtf8() + "</Baza>"));
            QCOMPARE(withoutTime(readAll(rr.filePath)), expected);
            QCOMPARE(withoutTime(readAll(byteOut.filePath(file))), expected);
        } else {
            QCOMPARE(readAll(rr.filePath), expected);
            QCOMPARE(readAll(byteOut.filePath(file)), expected);
        }
        // The last request is the one sent over the byte link. For 123 in 2023 on channel 2 it
        // reads "123,2023,2,2,D,N,N;", with D in the sixth place for the seven-wide row.
        if (kind == int(ExportKind::SvData))
            QCOMPARE(m_centre.requests.last(), u"__SVDatoteka:123,2023,2,2,D,"_s + (seven ? u"D"_s : u"N"_s) + u",N;"_s);
    }

    // In UTF-8 "Đ" is the bytes C4 90. On the text way of this service 90 would arrive as "?", and
    // the name in <Baza> would no longer match; only the byte way keeps it.
    void xmlFromTheWindowIsByteExact()
    {
        // The window runs the exports through the data module: the table XML must reach the file
        // as the bytes the service sent, never through a text reply.
        auto remote = remoteModule(true);
        QTemporaryDir out;
        ExportCommands ex(*remote, out.path());
        const ExportResult r = ex.run(ExportKind::XmlData, 4, ExportTarget{123, 2},
                                      ExportPeriod{QDate(2023, 1, 1), QDate(2023, 12, 31)});
        QCOMPARE(r.resultText, u"OK."_s);
        const QByteArray xml = readAll(r.filePath);
        // On failure the start of the document is printed, where the damaged name can be seen.
        QVERIFY2(xml.contains(QByteArray("<Baza>" + kCentreDatabase.toUtf8() + "</Baza>")), xml.left(400).constData());
    }

    // The message quotes at most the first 20 characters of the reply: "GRESKA: baza nije dostupna
    // ovaj trenutak" is cut after "GRESKA: baza nije do". SV messages put the file name in front,
    // XML messages do not, and no reply leaves the quote empty.
    void remoteWrongReplies_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using M = CentreOnFixture::Mode;
        QTest::newRow("SV error text") << int(M::Error) << int(ExportKind::SvData)
                                       << u"SV123_2.G23 [Krivi odgovor: GRESKA: baza nije do]"_s;
        // The cut file still begins with a correct header, so looking at the start is not enough;
        // the missing 500 bytes at the end must be noticed.
        QTest::newRow("SV cut short") << int(M::Truncated) << int(ExportKind::SvData)
                                      << u"SV123_2.G23 [Krivi odgovor:  * GOD.2023 SIFRA  1]"_s;
        QTest::newRow("SV no reply") << int(M::Silent) << int(ExportKind::SvData) << u"SV123_2.G23 [Krivi odgovor: ]"_s;
        // The name ends in _1 although the target asks for channel 2: the discharge export does
        // not take over the selected channel.
        QTest::newRow("SV discharge error") << int(M::Error) << int(ExportKind::SvDischarge)
                                            << u"SV123_1.G23 [Krivi odgovor: GRESKA: baza nije do]"_s;
        QTest::newRow("XML error text") << int(M::Error) << int(ExportKind::XmlData)
                                        << u"[Krivi odgovor: GRESKA: baza nije do]"_s;
        // The ">>SQL:" mark and the XML declaration are intact here, and only the end of the
        // document is missing.
        QTest::newRow("XML cut short") << int(M::Truncated) << int(ExportKind::XmlData)
                                       << u"[Krivi odgovor: >>SQL:<?xml version=]"_s;
        QTest::newRow("XML no reply") << int(M::Silent) << int(ExportKind::XmlData) << u"[Krivi odgovor: ]"_s;
    }
    void remoteWrongReplies()
    {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(QString, text);
        // The mode changes only what answer returns. Opening the link does not depend on it, so
        // the module connects normally and the failure falls on the export request.
        m_centre.mode = CentreOnFixture::Mode(mode);
        auto remote = remoteModule();
        QTemporaryDir out;
        ExportCommands ex(*remote, out.path());
        const ExportResult r = ex.run(ExportKind(kind), 4, ExportTarget{123, 2, 2, false},
                                      ExportPeriod{QDate(2023, 3, 5), QDate(2023, 3, 5)});
        QCOMPARE(r.outcome, ExportResult::Outcome::Failed);
        QCOMPARE(r.resultText, text);
        // A wrong reply must be refused before the file is created; otherwise an empty or partial
        // export would be left in the folder.
        QVERIFY(QDir(out.path()).isEmpty()); // nothing saved
    }
};

// Runs on QCoreApplication without a display, since nothing here makes a widget.
QTEST_GUILESS_MAIN(TstExports)
#include "tst_exports.moc"
