// The documentation core on the demo database: the topic's two rows (created on first use), what a
// stored text means, saving in both modes, and document files.
#include "tests/support/demofixture.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"

#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "core/docs/documentationsql.h"
#include "core/docs/helptopics.h"
#include "core/service/remoteserviceclient.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::docs;
using namespace Qt::Literals::StringLiterals;

namespace {
// Opens, reads and saves help topics through the data module, then checks the outcome twice: in
// the module's own datasets and with a separate query on the database file. A topic has a system
// row, whose owner and user are both -999, and a note row, where both are the user's code. Opening
// comes before saving, because SaveDocument is given no topic and writes to the row that is
// loaded. The slots share one copy of the demo database, and rows saved by one stay there for
// those after it.
constexpr int kAdmin = 1;
// Bold markup, an en dash and Croatian letters outside Latin-1: a conversion that loses any of
// them on the way to the database or back shows up when the whole string is compared.
const QString kNote = u"<html><body><p>Provjeriti <b>letvu</b> nakon velike vode – Đurđevac, 5 čšž.</p></body></html>"_s;
} // namespace

// Qt Test runs the slots in the order they are declared, and that order matters:
// saveThroughTheService reads the note that saveLocally left on topic 77. A new slot that writes
// should take a topic number of its own.
class TstDocsCore : public QObject
{
    Q_OBJECT

    QString m_fdb;

    // Reads by file path, not through the data module being tested, so a change that reached the
    // module's dataset but not the database is noticed.
    QVariant db(const QString &sql) const { return testsupport::scalar(m_fdb, sql); }
    // Counts system and note rows together: 0 for a topic nobody has opened, 2 after one user has
    // opened it.
    int rowsOf(int topic) const { return db(u"select count(*) from DOKUMENTACIJA where ID = %1"_s.arg(topic)).toInt(); }
    // %1 stands in the query twice, so one owner number fills both VLASNIK and KORISNIK: -999
    // selects the system document, kAdmin the administrator's note.
    QString storedHtml(int owner, int topic) const
    {
        QString html;
        const QString stored
            = db(u"select TEKST from DOKUMENTACIJA where VLASNIK = %1 and KORISNIK = %1 and ID = %2"_s.arg(owner).arg(topic)).toString();
        // An unreadable text becomes a marker that equals no expected document, so the caller's
        // comparison fails and prints it.
        return documentFromStoredText(stored, &html) ? html : u"(nečitljivo)"_s;
    }

    // Save, then open the topic again and read it back: the same document and title.
    void roundTrip(data::TZUVA_DM &dm, int topic)
    {
        // The topic must be open before the save below has a row to go to. QVERIFY ordinarily
        // returns just from this helper, so after a failure here the calling slot still runs its
        // remaining lines.
        QVERIFY(OpenHelpTopic(dm, topic, kAdmin).noteOpen);
        const data::Result saved = SaveDocument(dm, DocumentKind::UserNote, kNote, u"Moja letva"_s);
        QVERIFY2(saved.ok(), qPrintable(saved.text()));
        QVERIFY(OpenHelpTopic(dm, topic, kAdmin).noteOpen);
        const StoredDocument back = storedDocument(documentSet(dm, DocumentKind::UserNote));
        QCOMPARE(back.state, StoredDocument::State::Html);
        QCOMPARE(back.html, kNote);
        QCOMPARE(back.title, u"Moja letva"_s);
        // The same document once more, this time from the database file and without the module's
        // dataset.
        QCOMPARE(storedHtml(kAdmin, topic), kNote);
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = testsupport::demo::copy(u"docscore"_s, &error);
        // A failure in initTestCase makes Qt Test skip the other slots, so they may rely on m_fdb
        // being set.
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
    }

    void statements()
    {
        // These texts are compared to the letter, including the two spaces before VALUES, so a
        // change in spacing or column order fails here too.
        QCOMPARE(systemDocumentStatement(70),
                 u"SELECT * FROM DOKUMENTACIJA where (\"ID\" = 70) and (\"KORISNIK\" = -999) and (\"VLASNIK\" = -999)"_s);
        QCOMPARE(userNoteStatement(70, 4), u"SELECT * FROM DOKUMENTACIJA where (\"ID\" = 70) and (\"VLASNIK\" = 4) and (\"KORISNIK\" = 4)"_s);
        QCOMPARE(insertSystemDocumentStatement(70),
                 u"INSERT INTO DOKUMENTACIJA (VLASNIK,ID,KORISNIK,NASLOV,TEKST)  VALUES (-999,70,-999,'Naslov - 70','')"_s);
        QCOMPARE(insertUserNoteStatement(70, 4),
                 u"INSERT INTO DOKUMENTACIJA (VLASNIK,ID,KORISNIK,NASLOV,TEKST)  VALUES (4,70,4,'Naslov','')"_s);
        // A long text in pieces; SQL Server appends with "+".
        const QString text = QString(kTextPieceChars, u'A') + u"BC"_s;
        // The text is two characters longer than one piece, so two statements are due: the first
        // sets the title and the first kTextPieceChars characters, the second appends the
        // remaining "BC". The quote in the title must come out doubled, or it would end the SQL
        // literal.
        const QStringList pieces = documentUpdateStatements(4, 70, 4, u"O'Neil"_s, text, true);
        QCOMPARE(pieces.size(), 2);
        QVERIFY(pieces.at(0).startsWith(u"UPDATE DOKUMENTACIJA set \"NASLOV\" = 'O''Neil', \"TEKST\" = 'AAA"_s));
        // The appending statement names all three key columns again, since without them it would
        // add the piece to other documents as well. It leaves the title alone.
        QCOMPARE(pieces.at(1), u"UPDATE DOKUMENTACIJA set \"TEKST\" = \"TEKST\" + 'BC' where (\"VLASNIK\" = 4) and (\"ID\" = 70) and (\"KORISNIK\" = 4)"_s);
        // A text that fits in one piece needs no appending statement.
        QCOMPARE(documentUpdateStatements(4, 70, 4, u"t"_s, u"BC"_s, false).size(), 1);
    }

    void demoTopicOpens()
    {
        auto dm = testsupport::demo::connectLocal(m_fdb);
        QVERIFY(dm);
        const TopicOpening o = OpenHelpTopic(*dm, 1, kAdmin);
        QVERIFY(o.systemOpen && o.noteOpen);
        QCOMPARE(o.error, QString());
        QCOMPARE(systemTitle(*dm), u"Pregled podataka"_s);
        const StoredDocument help = storedDocument(dm->help);
        QCOMPARE(help.state, StoredDocument::State::Html);
        QVERIFY(help.html.contains(u"nije javila više od 8 sati"_s));
        // The administrator's own note on the rating curves.
        QVERIFY(OpenHelpTopic(*dm, 110, kAdmin).noteOpen);
        // The two documents live in separate datasets, the note in dm->shelp and the system
        // document in dm->help, so both can be read after a single opening.
        QCOMPARE(storedDocument(dm->shelp).title, u"Moje napomene"_s);
        QCOMPARE(systemTitle(*dm), u"Krivulje protoka"_s);
    }

    void firstOpeningCreatesEmptyRows()
    {
        auto dm = testsupport::demo::connectLocal(m_fdb);
        QVERIFY(dm);
        // Establishes that the topic has no rows yet; otherwise the count of 2 below would not
        // prove that opening created them.
        QCOMPARE(rowsOf(75), 0);
        const TopicOpening o = OpenHelpTopic(*dm, 75, kAdmin);
        QVERIFY(o.systemOpen && o.noteOpen);
        QCOMPARE(rowsOf(75), 2);
        // The new system row carries the topic number in its title, while the note's title is
        // plain "Naslov".
        QCOMPARE(systemTitle(*dm), u"Naslov - 75"_s);
        QCOMPARE(storedDocument(dm->help).state, StoredDocument::State::Empty);
        const StoredDocument note = storedDocument(dm->shelp);
        QCOMPARE(note.state, StoredDocument::State::Empty);
        QCOMPARE(note.title, u"Naslov"_s);
        // Opening again finds them.
        QVERIFY(OpenHelpTopic(*dm, 75, kAdmin).noteOpen);
        QCOMPARE(rowsOf(75), 2);
        // Nobody logged in: nothing is loaded or created, the shown topic stays.
        const TopicOpening none = OpenHelpTopic(*dm, 76, -1);
        QVERIFY(!none.systemOpen && !none.noteOpen);
        QCOMPARE(rowsOf(76), 0);
        // The refused opening of topic 76 must leave the dataset of topic 75 loaded.
        QCOMPARE(systemTitle(*dm), u"Naslov - 75"_s);
    }

    void storedTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("html");
        QTest::newRow("html") << data::ToBase64(u"<p>Šibenik</p>"_s.toUtf8()) << int(StoredDocument::State::Html) << u"<p>Šibenik</p>"_s;
        // The Base64 is broken by line ends after four characters at a time; they must be skipped
        // and not make the text unreadable.
        QTest::newRow("with line breaks") << u"PHA+\r\nYTwv\r\ncD4="_s << int(StoredDocument::State::Html) << u"<p>a</p>"_s;
        // A null string, which makes the slot below leave TEKST unset.
        QTest::newRow("empty") << QString() << int(StoredDocument::State::Empty) << QString();
        QTest::newRow("not Base64") << u"!!! nije base64 ###"_s << int(StoredDocument::State::Unreadable) << QString();
        // Valid Base64 whose bytes are not UTF-8. The length 6 is given because a zero byte stands
        // in the middle and would otherwise end the data after two bytes.
        QTest::newRow("not UTF-8") << data::ToBase64(QByteArray("\xff\xfe\x00<p>", 6)) << int(StoredDocument::State::Unreadable) << QString();
        // The bytes 8a and 9a are not valid UTF-8, but the document names windows-1250, where they
        // are Š and š. The declared encoding has to be used before the text is given up as
        // unreadable.
        QTest::newRow("HTML naming its encoding")
            << data::ToBase64(QByteArray("<html><head><meta charset=\"windows-1250\"></head><body>\x8a\x9a</body></html>"))
            << int(StoredDocument::State::Html) << u"<html><head><meta charset=\"windows-1250\"></head><body>Šš</body></html>"_s;
    }
    void storedTexts()
    {
        QFETCH(QString, stored);
        QFETCH(int, state);
        QFETCH(QString, html);
        // Builds a one-row dataset in memory, so the meaning of a stored text is tested without a
        // database.
        data::Dataset set(u"t"_s);
        set.reload([&](data::MemTable &t) {
            // The order of the columns matters here: setText below addresses NASLOV as 3 and TEKST
            // as 4.
            t.reset({{u"VLASNIK"_s, data::FieldType::Integer}, {u"ID"_s, data::FieldType::Integer},
                     {u"KORISNIK"_s, data::FieldType::Integer}, {u"NASLOV"_s, data::FieldType::String},
                     {u"TEKST"_s, data::FieldType::Memo}});
            const int r = t.appendRow();
            t.setText(r, 3, u"N"_s);
            if (!stored.isNull())
                t.setText(r, 4, stored);
            return 0;
        });
        set.attach();
        const StoredDocument d = storedDocument(set);
        QCOMPARE(int(d.state), state);
        QCOMPARE(d.html, html);
        QCOMPARE(d.title, u"N"_s);
        // A readable document must survive being stored again. For the windows-1250 row this means
        // that Š and š come back although the text still names its old encoding.
        if (d.state == StoredDocument::State::Html) {
            QString again;
            QVERIFY(documentFromStoredText(storedTextOf(d.html), &again));
            QCOMPARE(again, d.html);
        }
    }

    void saveLocally()
    {
        auto dm = testsupport::demo::connectLocal(m_fdb);
        QVERIFY(dm);
        roundTrip(*dm, 77);
        // The system document is saved the same way (the window allows it only with the switch).
        QVERIFY(OpenHelpTopic(*dm, 77, kAdmin).systemOpen);
        QVERIFY(SaveDocument(*dm, DocumentKind::System, u"<p>Opće</p>"_s, u"Tema 77"_s).ok());
        QCOMPARE(storedHtml(-999, 77), u"<p>Opće</p>"_s);
        QCOMPARE(db(u"select NASLOV from DOKUMENTACIJA where VLASNIK = -999 and ID = 77"_s).toString(), u"Tema 77"_s);
        // Both rows have ID 77, so a save that selected by topic alone would have overwritten the
        // note.
        QCOMPARE(storedHtml(kAdmin, 77), kNote); // the note is untouched
        // A document longer than one SQL literal may be, and a short one after it.
        const QString big = u"<p>"_s + QString(200000, u'ž') + u"</p>"_s;
        const data::Result r = SaveDocument(*dm, DocumentKind::System, big, u"Velika"_s);
        QVERIFY2(r.ok(), qPrintable(r.text().left(300)));
        QCOMPARE(storedHtml(-999, 77), big);
        // The module's dataset must show the new text without the topic being opened again.
        QCOMPARE(storedDocument(dm->help).html, big);
        QCOMPARE(db(u"select NASLOV from DOKUMENTACIJA where VLASNIK = -999 and ID = 77"_s).toString(), u"Velika"_s);
        // Saving a short text over one stored in pieces must replace it completely; any piece left
        // over would show in the comparison below.
        QVERIFY(SaveDocument(*dm, DocumentKind::System, u"<p>Opće</p>"_s, u"Tema 77"_s).ok());
        QCOMPARE(storedHtml(-999, 77), u"<p>Opće</p>"_s);
    }

    void failedSaveKeepsTheRow()
    {
        auto dm = testsupport::demo::connectLocal(m_fdb);
        QVERIFY(dm);
        // Nothing loaded: nothing to save into.
        QVERIFY(!SaveDocument(*dm, DocumentKind::UserNote, kNote, u"x"_s).ok());
        QVERIFY(OpenHelpTopic(*dm, 78, kAdmin).noteOpen);
        // A title longer than the column refuses the statement.
        const data::Result r = SaveDocument(*dm, DocumentKind::UserNote, kNote, QString(300, u'x'));
        QVERIFY(!r.ok());
        QVERIFY2(r.text().startsWith(u"GRESKA"_s), qPrintable(r.text()));
        // After the refusal both the dataset and the database must still hold the old title and
        // the empty text, so the screen does not show a document that was not stored.
        QCOMPARE(storedDocument(dm->shelp).title, u"Naslov"_s);
        QCOMPARE(storedDocument(dm->shelp).state, StoredDocument::State::Empty);
        QCOMPARE(db(u"select TEKST from DOKUMENTACIJA where VLASNIK = 1 and ID = 78"_s).toString(), QString());
        // Saving again sends the change again.
        QVERIFY(SaveDocument(*dm, DocumentKind::UserNote, kNote, u"Kraći"_s).ok());
        QCOMPARE(storedHtml(kAdmin, 78), kNote);
    }

    void saveThroughTheService()
    {
        QTemporaryDir dir;
        testsupport::ServisSettings settings;
        settings.database = m_fdb;
        settings.users = {{u"zuvakorisnik"_s, u"bramblewick"_s}};
        testsupport::ServisRunner servis;
        const QString started = servis.start(dir.path(), settings);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        data::TZUVA_DM dm(testsupport::serviceParams(servis.tcpPort(), u"zuvakorisnik"_s, u"bramblewick"_s),
                          service::remoteServiceFactory());
        QVERIFY2(dm.Connect(), qPrintable(dm.connectionErrors()));
        // Makes sure the saves below go through the service; in local mode the slot would merely
        // repeat saveLocally.
        QVERIFY(!dm.isLocalMode());
        // This module is set up by hand, not by connectLocal, so the user table is opened and the
        // edit guard switched off here, before the first save.
        QVERIFY(dm.OpenQuery(dm.Korisnik, u"select * from KORISNICI order by \"kod\""_s));
        dm.setEditEventsGuard(false);
        QCOMPARE(rowsOf(79), 0);
        roundTrip(dm, 79);
        QCOMPARE(rowsOf(79), 2);
        // A document saved locally reads the same through the service.
        QVERIFY(OpenHelpTopic(dm, 77, kAdmin).noteOpen);
        // The note on topic 77 was written by saveLocally, so this slot fails when it is run
        // alone.
        QCOMPARE(storedDocument(dm.shelp).html, kNote);
        // A long one goes in pieces there too.
        const QString big = u"<p>"_s + QString(100000, u'č') + u"</p>"_s;
        QVERIFY(SaveDocument(dm, DocumentKind::UserNote, big, u"Duga"_s).ok());
        QVERIFY(OpenHelpTopic(dm, 77, kAdmin).noteOpen);
        QCOMPARE(storedDocument(dm.shelp).html, big);
        dm.Disconnect();
    }

    void files()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"napomena.html"_s);
        // Returns the reason for a failure; an empty string means the file was written.
        QCOMPARE(writeDocumentFile(path, kNote), QString());
        QString html;
        QString error;
        QVERIFY(readDocumentFile(path, &html, &error));
        QCOMPARE(html, kNote);

        // A known value in html shows whether a failed read touches it; it is checked after both
        // failures below.
        html = u"ostaje"_s;
        QVERIFY(!readDocumentFile(dir.filePath(u"nema.html"_s), &html, &error));
        QVERIFY2(error.contains(u"se ne može otvoriti"_s), qPrintable(error));
        QFile bin(dir.filePath(u"slika.png"_s));
        QVERIFY(bin.open(QIODevice::WriteOnly));
        // The byte 0x89 cannot begin a UTF-8 character, so the file is refused for its content.
        // The length is given explicitly, 8 bytes and then 3.
        bin.write(QByteArray("\x89PNG\r\n\x1a\n\xff\xd8\xff", 11));
        bin.close();
        QVERIFY(!readDocumentFile(bin.fileName(), &html, &error));
        QVERIFY2(error.contains(u"nije tekstualni dokument"_s), qPrintable(error));
        QCOMPARE(html, u"ostaje"_s);
        // A folder that is not there: the reason, and no file.
        const QString bad = dir.filePath(u"nema/mape.html"_s);
        QVERIFY(!writeDocumentFile(bad, kNote).isEmpty());
        QVERIFY(!QFile::exists(bad));
    }
};

// The moc output is included below because a class with Q_OBJECT is declared in this .cpp and not
// in a header.
QTEST_MAIN(TstDocsCore)
#include "tst_docscore.moc"
