// The SQL console without its window: which texts count as a query or a statement, the refusal for
// users who are not administrators, runs on the demo database, and the three file writers on a
// small table that holds every character that needs care, Croatian letters, nulls and dates.

#include "core/app/windows1250.h"
#include "core/data/memtable.h"
#include "core/data/zuvadm.h"
#include "core/monitoring/consoleexport.h"
#include "core/monitoring/serviceconsole.h"
#include "core/monitoring/sqlconsole.h"
#include "tests/support/demofixture.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace zuva;
using namespace zuva::monitoring;
using namespace Qt::StringLiterals;

namespace {

// Šifra (integer), Naziv (text), Termin (date and time), Datum (date); the second row is all null.
data::MemTable fixture()
{
    using F = data::MemTable::Field;
    // The column order matters: the setters below, the titles and the expected texts of all three
    // writers go by position.
    data::MemTable t({F{u"SIFRA"_s, data::FieldType::Integer}, F{u"NAZIV"_s, data::FieldType::String},
                      F{u"TERMIN"_s, data::FieldType::DateTime}, F{u"DATUM"_s, data::FieldType::Date}});
    int r = t.appendRow();
    t.setInteger(r, 0, 1001);
    // One cell tries several rules at once: the semicolon and quotes matter to CSV, the angle
    // brackets and ampersand to HTML and XML, and the letters to the encoding.
    t.setText(r, 1, u"Sava; \"Jesenice\" <b> & čćžšđ ČĆŽŠĐ"_s);
    t.setDateTime(r, 2, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC));
    // The date column is filled through the same setter as the date and time column. Its field
    // type makes the writers leave the time out, giving 05.03.2024.
    t.setDateTime(r, 3, QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC));
    // Nothing is set in this row, so its cells stay null; each writer has to keep the record all
    // the same.
    t.appendRow();
    r = t.appendRow();
    t.setInteger(r, 0, 2);
    t.setText(r, 1, u"dva\nretka"_s);
    return t;
}

// One title per column, in column order. The last is empty on purpose: the writers then fall back
// on the field name, DATUM.
const QStringList titles = {u"Šifra"_s, u"Naziv stanice"_s, u"Termin"_s, u""_s};

} // namespace

// Only runsOnDemo() opens a database. The other tests call functions that work on their arguments
// alone, and the writers get a fresh table from fixture() each time.
class TstMonitoringConsole : public QObject
{
    Q_OBJECT

private slots:
    // The two checks are not opposites. A query must have SELECT, in either case, starting within
    // the first eight characters; a statement must not contain the word at all. Text with the word
    // further on is neither, so it is refused on both sides.
    void statementKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("query");
        QTest::addColumn<bool>("statement");
        QTest::newRow("select") << u"select * from STANICE"_s << true << false;
        QTest::newRow("two blanks, lower case") << u"  select 1 from rdb$database"_s << true << false;
        // Seven blanks put the S at the eighth character, the last place that counts; one more
        // blank in the next row makes the text neither kind.
        QTest::newRow("select at the eighth character") << u"       SELECT 1"_s << true << false;
        QTest::newRow("select at the ninth") << u"        SELECT 1"_s << false << false;
        QTest::newRow("common table clause") << u"with x as (select 1 a from rdb$database) select * from x"_s << false << false;
        QTest::newRow("update") << u"update STANICE set \"opis\" = 'x'"_s << false << true;
        // The search does not parse SQL, so the word inside a quoted constant is enough to refuse
        // an update.
        QTest::newRow("update with select in a constant")
            << u"update STANICE set \"opis\" = 'Select' where \"qtmm_sifra\" = 1"_s << false << false;
        // Empty text has no SELECT in it and so counts as a statement.
        QTest::newRow("empty") << QString() << false << true;
    }
    void statementKinds()
    {
        QFETCH(QString, text);
        QFETCH(bool, query);
        QFETCH(bool, statement);
        QCOMPARE(isConsoleQuery(text), query);
        QCOMPARE(isConsoleStatement(text), statement);
    }

    void texts()
    {
        QCOMPARE(notQueryText(), u"VAŠ UPIT NIJE \"SELECT\" TIPA I NE MOŽE SE IZVRŠITI"_s);
        QCOMPARE(notStatementText(), u"VAŠA SQL KOMANDA JE \"SELECT\" TIPA I NE MOŽE SE IZVRŠITI"_s);
        QCOMPARE(execQuestions().size(), 2);
        QVERIFY(consoleInitialStatement().startsWith(u"SELECT \"qtmm_sifra\" as \"Šifra\""_s));
        // Three line feeds, so the text offered at the start has four lines.
        QCOMPARE(consoleInitialStatement().count(u'\n'), 3);
    }

    // On the demo database: a query fills dm.upit, a statement changes a row, errors are reported;
    // someone who is not an administrator gets nothing run, whatever he types.
    void runsOnDemo()
    {
        // The steps build on one another: later queries read what the update wrote, and dm.upit
        // holds one result at a time. Working on a copy keeps the update out of the shared demo
        // database.
        QString error;
        const QString fdb = testsupport::demo::copy(u"konzola"_s, &error);
        QVERIFY2(!fdb.isEmpty(), qPrintable(error));
        auto dm = testsupport::demo::connectLocal(fdb);
        QVERIFY(dm);

        ConsoleOutcome out = runConsoleQuery(*dm, consoleInitialStatement(), true);
        QVERIFY(out.ok);
        QVERIFY(dm->upit.isAttached());
        // The number of rows belongs to the demo data and has only a lower bound; the five columns
        // follow from the initial statement and are checked exactly.
        QVERIFY(dm->upit.table().rowCount() > 10);
        QCOMPARE(dm->upit.table().columnCount(), 5);

        out = runConsoleQuery(*dm, u"select * from NEMA_TABLICE"_s, true);
        QVERIFY(!out.ok);
        // Messages come as a list: first a fixed heading, then the text of the error.
        QCOMPARE(out.messages.value(0), u"Greška u SQL upitu:"_s);
        QVERIFY(out.messages.value(1).startsWith(u"GRE"_s));

        // The column names are in double quotes because they are stored in lower case; SQL folds
        // unquoted names to upper case and would not find them.
        const QString update = u"update STANICE set \"opis\" = 'konzola' where \"qtmm_sifra\" = 1001"_s;
        out = runConsoleStatement(*dm, update, true);
        QCOMPARE(out.messages, QStringList{u"SQL komanda izvršena."_s});
        // Reading the row back shows that the change took effect, which the success message alone
        // does not prove.
        QVERIFY(runConsoleQuery(*dm, u"select \"opis\" from STANICE where \"qtmm_sifra\" = 1001"_s, true).ok);
        QCOMPARE(dm->upit.table().text(0, 0), u"konzola"_s);

        out = runConsoleStatement(*dm, u"update NEMA_TABLICE set x = 1"_s, true);
        QCOMPARE(out.messages.value(0), u"Greška pri izvršenju SQL komande:"_s);

        // Not an administrator: refused, nothing changes, nothing is loaded.
        out = runConsoleStatement(*dm, u"update STANICE set \"opis\" = 'ne' where \"qtmm_sifra\" = 1001"_s, false);
        // A refusal has its own flag, so it can be told apart from a command that ran and failed.
        QVERIFY(out.refused);
        QCOMPARE(out.messages, QStringList{notAdministratorText()});
        out = runConsoleQuery(*dm, u"select \"opis\" from STANICE where \"qtmm_sifra\" = 1001"_s, false);
        QVERIFY(out.refused);
        // An administrator's query had filled dm.upit a few steps earlier. It must be detached by
        // now, or the refused user would still see those rows.
        QVERIFY(!dm->upit.isAttached());
        // Run with administrator rights again, this finds the value from the first update, so the
        // refused one wrote nothing.
        QVERIFY(runConsoleQuery(*dm, u"select \"opis\" from STANICE where \"qtmm_sifra\" = 1001"_s, true).ok);
        QCOMPARE(dm->upit.table().text(0, 0), u"konzola"_s);
    }

    // A field is quoted when it holds a semicolon, a quote or a line break, and quotes inside it
    // are doubled. Records end in CR LF, while the line feed inside a cell stays as it is. The
    // null row becomes three semicolons, that is, four empty fields.
    void csv()
    {
        const QByteArray bytes = consoleCsv(fixture(), titles);
        const QString expected = u"Šifra;Naziv stanice;Termin;DATUM\r\n"
                                 u"1001;\"Sava; \"\"Jesenice\"\" <b> & čćžšđ ČĆŽŠĐ\";05.03.2024 07:08:09;05.03.2024\r\n"
                                 u";;;\r\n"
                                 u"2;\"dva\nretka\";;\r\n"_s;
        QCOMPARE(bytes, app::toWindows1250(expected));
        // Croatian letters are single Windows-1250 bytes.
        QVERIFY(bytes.startsWith("\x8Aifra;")); // "Š" of the title
        // The expected text above goes through the same converter as the program's output, so an
        // error in that converter would cancel out. These bytes are written by hand and check it
        // independently: E8 is č, E6 is ć, 9E is ž.
        QVERIFY(bytes.contains("\xE8\xE6\x9E\x9A\xF0 \xC8\xC6\x8E\x8A\xD0"));
    }

    void html()
    {
        const QString html = QString::fromUtf8(consoleHtml(fixture(), titles, u"ZUVA Tabela"_s));
        QVERIFY(html.startsWith(u"<!DOCTYPE html>"_s));
        QVERIFY(html.contains(u"<meta charset=\"utf-8\">"_s));
        QVERIFY(html.contains(u"<th>Šifra</th><th>Naziv stanice</th><th>Termin</th><th>DATUM</th>"_s));
        QVERIFY(html.contains(u"<td>Sava; &quot;Jesenice&quot; &lt;b&gt; &amp; čćžšđ ČĆŽŠĐ</td>"_s));
        // Null cells are written as empty ones, which keeps the columns aligned.
        QVERIFY(html.contains(u"<tr><td></td><td></td><td></td><td></td></tr>"_s));
        QVERIFY(html.contains(u"<td>dva<br>retka</td>"_s));
        // The cell's own <b> must not survive as a tag. The <br> made from a line break does not
        // match this search.
        QVERIFY(!html.contains(u"<b>"_s));
        // One heading row and three records.
        QCOMPARE(html.count(u"<tr>"_s), 4);
    }

    void xml()
    {
        const QByteArray bytes = consoleXml(fixture(), titles);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        QVERIFY(bytes.contains("&amp;") && bytes.contains("&lt;b&gt;"));
        // Read back: the root, three records, one element per non-empty cell with its text.
        QXmlStreamReader r(bytes);
        QVERIFY(r.readNextStartElement());
        QCOMPARE(r.name().toString(), u"ZUVA_Tabela"_s);
        QList<QList<QPair<QString, QString>>> records;
        while (r.readNextStartElement()) {
            QCOMPARE(r.name().toString(), u"Zapis"_s);
            QList<QPair<QString, QString>> cells;
            // Ends at the closing tag of the record, after which the outer loop moves on to the
            // next one.
            while (r.readNextStartElement()) {
                const QString name = r.name().toString();
                // readElementText() leaves the reader on the cell's end tag, and from there the
                // inner loop can find the next cell.
                cells << qMakePair(name, r.readElementText());
            }
            records << cells;
        }
        // Both loops also stop at malformed XML, so without this check a damaged file would look
        // like a short one.
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.at(0),
                 (QList<QPair<QString, QString>>{{u"Šifra"_s, u"1001"_s},
                                                 {u"Naziv_stanice"_s, u"Sava; \"Jesenice\" <b> & čćžšđ ČĆŽŠĐ"_s},
                                                 {u"Termin"_s, u"05.03.2024 07:08:09"_s},
                                                 {u"DATUM"_s, u"05.03.2024"_s}}));
        // The all-null record is still written, as an element with no cells.
        QVERIFY(records.at(1).isEmpty());
        // Null cells are left out, so the reader has to go by element name and not by position.
        QCOMPARE(records.at(2), (QList<QPair<QString, QString>>{{u"Šifra"_s, u"2"_s}, {u"Naziv_stanice"_s, u"dva\nretka"_s}}));
    }

    // A blank or a markup character becomes an underscore, one for one: "a<b>&c" gives "a_b__c". A
    // leading digit is kept with an underscore in front, since an XML name cannot start with a
    // digit, and names beginning with "xml" are reserved. When no usable character is left the
    // name is built from the number passed in, here FIELD3.
    void elementNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"Naziv"_s << u"Naziv"_s;
        QTest::newRow("Croatian") << u"Šifra"_s << u"Šifra"_s;
        QTest::newRow("blank") << u"Tip pristupa"_s << u"Tip_pristupa"_s;
        QTest::newRow("digit first") << u"1. kanal"_s << u"_1._kanal"_s;
        QTest::newRow("markup") << u"a<b>&c"_s << u"a_b__c"_s;
        QTest::newRow("empty") << QString() << u"FIELD3"_s;
        QTest::newRow("nothing usable") << u"<>"_s << u"FIELD3"_s;
        QTest::newRow("reserved") << u"xmlns"_s << u"_xmlns"_s;
    }
    void elementNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(xmlElementName(title, 3), name);
    }

    // The service console's texts that do not need a service.
    void serviceRequests()
    {
        app::StationLinkSettings link;
        const QString status = directCommandRequest(12, DirectCommand::Status, link);
        // Only the start and the end of the status request are fixed here; the two requests below
        // are compared whole. The number in the first brackets is the one passed in.
        QVERIFY(status.startsWith(u"##Proslijedi_ZUVA_stanici**[12][Status][9998]_ZUVAkmd:gprsSMS:QTP;PL="_s));
        QVERIFY(status.endsWith(u"PS=;"_s));
        QCOMPARE(directCommandRequest(12, DirectCommand::Measurement, link),
                 u"##Proslijedi_ZUVA_stanici**[12][Mjerenje][9998]_ZUVAkmd:Mjerenje>dojava"_s);
        QCOMPARE(directCommandRequest(7, DirectCommand::FlashBlock, link),
                 u"##Proslijedi_ZUVA_stanici**[7][FLASHBlok][9998]_ZUVAkmd:PrimiBLOKpod:384:16"_s);
        QCOMPARE(remoteFileName(u"a.txt"_s), u"Datoteke\\a.txt"_s);
    }

    // What the user types may contain folders, with either kind of slash, and only the last part
    // is kept, so the file always lands directly in the chosen folder. A name with nothing left,
    // or "..", gives an empty path.
    void downloadNames_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("local");
        QTest::newRow("plain") << u"SV1001.G24"_s << u"/d/SV1001.G24"_s;
        QTest::newRow("backslash folders") << u"..\\..\\win.ini"_s << u"/d/win.ini"_s;
        QTest::newRow("slash folders") << u"../../etc/passwd"_s << u"/d/passwd"_s;
        QTest::newRow("folder only") << u"sub\\"_s << QString();
        QTest::newRow("dots") << u".."_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void downloadNames()
    {
        QFETCH(QString, entered);
        QFETCH(QString, local);
        QCOMPARE(localDownloadPath(u"/d"_s, entered), local);
    }
};

QTEST_MAIN(TstMonitoringConsole)
#include "tst_monitoring_console.moc"
