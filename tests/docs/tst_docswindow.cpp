// The documentation window on the demo database, driven as a user would: the help document and the
// user's note, the help-editing switch, the questions before saving and closing, files, printing,
// and documents that try to reach outside.
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include "core/docs/helptopics.h"
#include "core/service/remoteserviceclient.h"
#include "tests/support/servisrunner.h"
#include "ui/app/prompter.h"
#include "ui/docs/documentationwindow.h"
#include "ui/docs/formattoolbar.h"
#include "ui/docs/safetextdocument.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>

using namespace zuva;
using namespace zuva::docs;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the documentation window through its actions, key events and methods, while a scripted
// prompter answers the questions a user would be asked. Results are checked in the window and,
// after a save, in DOKUMENTACIJA by a separate query. Answers have to be queued before the action
// that asks, and window() empties the queue for a new window. The slots share one database copy
// and, apart from the service test, one connection, so what they save stays for later slots.
constexpr int kAdmin = 1;

// Answers the questions in turn (No when it runs out) and keeps every box.
struct ScriptedPrompter final : app::Prompter
{
    // Taken from the front, one for each question, so the order of the list is the order in which
    // the window asks.
    QList<QMessageBox::StandardButton> answers;
    // Kept as "title: text", which lets a test check the wording as well as the number of
    // questions.
    QStringList questions;
    QStringList messages;
    QMessageBox::StandardButton ask(QWidget *, const QString &title, const QString &text, QMessageBox::Icon) override
    {
        questions << title + u": "_s + text;
        // An unplanned question gets No, so the test neither waits for a click nor saves something
        // by accident; the question is still recorded.
        return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
    }
    QMessageBox::StandardButton askYesNoCancel(QWidget *p, const QString &title, const QString &text, QMessageBox::Icon i) override
    {
        // Uses the same queue, so Cancel can be scripted like any other answer and the question
        // appears in the same list.
        return ask(p, title, text, i);
    }
    void tell(QWidget *, const QString &title, const QString &text, QMessageBox::Icon) override
    {
        // Messages are kept apart from questions because they use up no answer.
        messages << title + u": "_s + text;
    }
};

// Typing at the end, Croatian letters included (QTest::keyClicks knows only ASCII).
void type(QWidget *editor, const QString &text)
{
    // Just a text editor has its cursor moved. In a line edit the text goes where the cursor is,
    // or replaces the selection, which helpEditingSwitch uses to overwrite a title.
    if (auto *e = qobject_cast<QTextEdit *>(editor))
        e->moveCursor(QTextCursor::End);
    for (const QChar c : text) {
        // The character travels as the event's text and the key code stays unknown, since letters
        // such as č have no code that keyClicks could send.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent delivers at once and straight to the widget, so the text is in place when
        // type() returns and the editor needs no keyboard focus.
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
    }
}

} // namespace

// Qt Test runs the slots in the order they are declared. Most work on topics of their own; a slot
// that reuses a topic has to accept what earlier ones saved there.
class TstDocsWindow : public QObject
{
    Q_OBJECT

    QString m_fdb;
    // Windows get a reference to this module, and the slots keep their windows as locals, so a
    // window is gone before the module is destroyed.
    std::unique_ptr<data::TZUVA_DM> m_dm;
    ScriptedPrompter m_prompter;

    // Goes to the database file and not through m_dm, so it sees what was really stored.
    QVariant db(const QString &sql) const { return testsupport::scalar(m_fdb, sql); }
    // Returns TEKST as stored, not as HTML. That is enough to see whether a row changed; for the
    // content the tests pass it to documentFromStoredText.
    QString stored(int owner, int topic) const
    {
        return db(u"select TEKST from DOKUMENTACIJA where VLASNIK = %1 and KORISNIK = %1 and ID = %2"_s.arg(owner).arg(topic)).toString();
    }
    std::unique_ptr<DocumentationWindow> window(bool helpEditing = false)
    {
        // Drops answers and records left by the slot before. The object itself stays the same, so
        // references to it remain valid.
        m_prompter = {};
        return std::make_unique<DocumentationWindow>(*m_dm, m_prompter, helpEditing);
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = testsupport::demo::copy(u"docswindow"_s, &error);
        // If this fails Qt Test skips the remaining slots, which could do nothing without the
        // copy.
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
    }

    void helpIsReadOnlyAndTheNoteIsNot()
    {
        auto w = window();
        w->showTopic(1, kAdmin);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), u"Pregled podataka"_s);
        QCOMPARE(w->titleField()->text(), u"Pregled podataka"_s);
        QVERIFY(w->editor()->toPlainText().contains(u"nije javila više od 8 sati"_s));
        QCOMPARE(w->kindPanelText(), u"ZUVA dokumentacija"_s);
        QCOMPARE(w->stateText(), QString());
        QVERIFY(w->editor()->isReadOnly());
        QVERIFY(!w->editMenu()->isEnabled());
        QVERIFY(!w->titleField()->isEnabled());
        // Opening a file and "new" are disabled as well, because both would replace the content of
        // a read-only document.
        QVERIFY(!w->saveToDatabaseAction()->isEnabled() && !w->openAction()->isEnabled() && !w->newAction()->isEnabled());
        QVERIFY(w->documentBar()->isHidden() && w->formatBar()->isHidden());
        QCOMPARE(w->switchAction()->text(), u"Korisničke napomene"_s);
        QCOMPARE(w->switchAction()->toolTip(), u"Pokaži i uredi korisničku dokumentaciju"_s);
        // Nothing the user types changes the help document.
        const QString before = stored(-999, 1);
        // The key events are really sent to the editor, so this tests the refusal itself and not
        // just the disabled menus.
        type(w->editor(), u"xyz"_s);
        QVERIFY(!w->isModified());
        // A direct call must be refused too, since disabled actions do not stop other code from
        // calling it.
        QVERIFY(!w->saveDocument());
        QCOMPARE(stored(-999, 1), before);

        // The note: editable, the short toolbar, the help document's title.
        w->switchAction()->trigger();
        QCOMPARE(w->shownKind(), DocumentKind::UserNote);
        QCOMPARE(w->kindPanelText(), u"Korisnička dokumentacija"_s);
        QCOMPARE(w->switchAction()->text(), u"ZUVA dokumentacija"_s);
        QCOMPARE(w->switchAction()->toolTip(), u"Pokaži ZUVA dokumentaciju"_s);
        // The row of a new note is titled "Naslov", but the window offers the help document's
        // title, and the save below stores that one.
        QCOMPARE(w->titleField()->text(), u"Pregled podataka"_s);
        QCOMPARE(w->stateText(), u"Prazan dokument."_s);
        QVERIFY(!w->editor()->isReadOnly() && w->editMenu()->isEnabled() && w->titleField()->isEnabled());
        QVERIFY(w->documentBar()->isVisible() && w->formatBar()->isVisible());
        // No break before the format bar means that both toolbars stand in one row, unlike in the
        // help-editing form.
        QVERIFY(!w->toolBarBreak(w->formatBar()));
        type(w->editor(), u"Moja bilješka o Đakovu"_s);
        QVERIFY(w->isModified());
        QCOMPARE(w->stateText(), u"Mijenjano"_s);

        // Save: one question; the note goes to the user's row with the help document's title.
        m_prompter.answers = {QMessageBox::Yes};
        QVERIFY(w->saveDocument());
        // The whole list is compared, so a second question during a plain save would fail here.
        QCOMPARE(m_prompter.questions, QStringList{u"Spremanje promjena: Spremiti promjene u bazu ?"_s});
        QVERIFY(!w->isModified());
        QCOMPARE(w->stateText(), QString());
        QCOMPARE(db(u"select NASLOV from DOKUMENTACIJA where VLASNIK = 1 and KORISNIK = 1 and ID = 1"_s).toString(),
                 u"Pregled podataka"_s);
        QCOMPARE(stored(-999, 1), before);

        // A saved document loads back unchanged.
        const QString html = documentHtml(*w->document());
        w->showTopic(1, kAdmin);
        // Opening a topic shows the help document again even when the note was on screen, hence
        // the second switch below.
        QCOMPARE(w->shownKind(), DocumentKind::System);
        w->switchAction()->trigger();
        QCOMPARE(documentHtml(*w->document()), html);
        QVERIFY(w->editor()->toPlainText().contains(u"Moja bilješka o Đakovu"_s));
        QString storedHtml;
        QVERIFY(documentFromStoredText(stored(kAdmin, 1), &storedHtml));
        QCOMPARE(storedHtml, html);
        w->close();
    }

    void helpEditingSwitch()
    {
        auto w = window(true);
        w->showTopic(2, kAdmin);
        QVERIFY(!w->editor()->isReadOnly());
        QVERIFY(w->titleField()->isEnabled() && w->saveToDatabaseAction()->isEnabled());
        QVERIFY(w->documentBar()->isVisible() && w->formatBar()->isVisible());
        QVERIFY(w->toolBarBreak(w->formatBar())); // the tall form
        // Bold text and a new title.
        w->editor()->moveCursor(QTextCursor::End);
        // With nothing selected, bold applies to what is typed next at the cursor, so the cursor
        // is moved to the end first.
        w->formatBar()->boldAction()->trigger();
        type(w->editor(), u" Važno!"_s);
        // With the whole title selected, the first typed character replaces it; otherwise the new
        // title would be added to the old one.
        w->titleField()->selectAll();
        type(w->titleField(), u"Tabela satnih podataka"_s);
        QVERIFY(w->isModified());
        const QString html = documentHtml(*w->document());
        // Either weight will do, since Qt versions differ in the number they write for bold.
        QVERIFY(html.contains(u"font-weight:700"_s) || html.contains(u"font-weight:600"_s));
        m_prompter.answers = {QMessageBox::Yes};
        QVERIFY(w->saveDocument());
        QCOMPARE(db(u"select NASLOV from DOKUMENTACIJA where VLASNIK = -999 and ID = 2"_s).toString(), u"Tabela satnih podataka"_s);
        QString back;
        QVERIFY(documentFromStoredText(stored(-999, 2), &back));
        QCOMPARE(back, html);
        w->showTopic(2, kAdmin);
        QCOMPARE(documentHtml(*w->document()), html);
        // The window title comes from the stored row, so it follows a title changed by the user
        // once the topic is opened again.
        QCOMPARE(w->windowTitle(), u"Tabela satnih podataka"_s);
        w->close();
    }

    void firstOpeningOfATopic()
    {
        auto w = window();
        w->showTopic(71, kAdmin);
        QCOMPARE(w->titleField()->text(), u"Naslov - 71"_s);
        QCOMPARE(w->stateText(), u"Prazan dokument."_s);
        QVERIFY(w->editor()->document()->isEmpty());
        // Showing the help document is enough to create the note's row as well, with its plain
        // title.
        QCOMPARE(db(u"select NASLOV from DOKUMENTACIJA where VLASNIK = 1 and ID = 71"_s).toString(), u"Naslov"_s);
        w->close();
    }

    void closingAsksTwice_data()
    {
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("saved");
        // Two questions are due because closing asks whether to save, and the save it starts then
        // asks its own question.
        QTest::newRow("yes, yes") << QList{QMessageBox::Yes, QMessageBox::Yes} << 2 << true;
        // Agreeing first and refusing second stores nothing, yet the window still closes.
        QTest::newRow("yes, no") << QList{QMessageBox::Yes, QMessageBox::No} << 2 << false;
        QTest::newRow("no") << QList{QMessageBox::No} << 1 << false;
    }
    void closingAsksTwice()
    {
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(int, questions);
        QFETCH(bool, saved);
        auto w = window();
        w->showTopic(3, kAdmin);
        w->switchAction()->trigger();
        // Read anew for each data row, because the "yes, yes" row has already changed this note.
        // The text is typed at the end each time, so an unwanted save in a later row would still
        // make a difference.
        const QString before = stored(kAdmin, 3);
        type(w->editor(), u"Zatvaranje"_s);
        m_prompter.answers = answers;
        // The close is accepted whatever the answers are: after No the change is dropped and the
        // window does not stay open.
        QVERIFY(w->close());
        QCOMPARE(m_prompter.questions.size(), questions);
        QCOMPARE(m_prompter.questions.first(), u"Zatvaranje: Sadržaj je mijenjan, spremiti u bazu ?"_s);
        QCOMPARE(stored(kAdmin, 3) != before, saved);
        // Opening another topic closes first; an unchanged document asks nothing.
        m_prompter.questions.clear();
        // The window was closed above and opens again here; the next call then replaces a topic
        // that is still shown. Neither may ask, as nothing was typed.
        w->showTopic(4, kAdmin);
        w->showTopic(5, kAdmin);
        QCOMPARE(m_prompter.questions, QStringList());
        QCOMPARE(w->topic(), 5);
    }

    void filesRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"krivulje.html"_s);
        auto w = window();
        w->showTopic(110, kAdmin);
        const QString help = documentHtml(*w->document());
        // Saving the help document to a file is allowed even when it is read-only.
        QVERIFY(w->saveToFile(path));
        QCOMPARE(w->lastFile(), path);
        QVERIFY(QFile::exists(path));

        // Into the note: loaded, marked changed, then saved replaces the note's text.
        w->switchAction()->trigger();
        // The demo note already has a text of its own, so the comparison after loading shows that
        // it was replaced and not added to.
        QVERIFY(w->editor()->toPlainText().contains(u"Krivulju za Zagreb"_s));
        QVERIFY(w->loadFromFile(path));
        QCOMPARE(w->stateText(), u"Iz datoteke"_s);
        // A loaded file counts as a change; without the mark, closing would drop it without a
        // question.
        QVERIFY(w->isModified());
        QCOMPARE(documentHtml(*w->document()), help);
        m_prompter.answers = {QMessageBox::Yes};
        QVERIFY(w->saveDocument());
        QString back;
        QVERIFY(documentFromStoredText(stored(kAdmin, 110), &back));
        QCOMPARE(back, help);

        // A file that is no document: the editor keeps what it had.
        QFile junk(dir.filePath(u"smece.html"_s));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // These bytes are not valid UTF-8. The length 5 is given because a zero byte stands among
        // them.
        junk.write(QByteArray("\xff\xfe\xfd\x00\x01", 5));
        junk.close();
        QVERIFY(!w->loadFromFile(junk.fileName()));
        QCOMPARE(w->stateText(), u"Greška kod učitavanja"_s);
        // The editor must hold the document from before the failed load, not an empty or half-read
        // one.
        QCOMPARE(documentHtml(*w->document()), help);
        // The failure is told to the user exactly once.
        QCOMPARE(m_prompter.messages.size(), 1);

        // "Novo" empties without asking and clears the changed mark.
        type(w->editor(), u"x"_s);
        w->newAction()->trigger();
        QVERIFY(w->document()->isEmpty());
        // After "Novo" there is nothing to save, so closing asks no question and the note saved
        // above stays in the database.
        QVERIFY(!w->isModified());
        w->close();
    }

    void printing()
    {
        auto w = window();
        w->showTopic(0, kAdmin);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        // PDF output to a file lets the test run without a printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"pomoc.pdf"_s));
        QCOMPARE(w->print(printer), w->pageCount(printer));
        // A rough check that pages were really written; an exact size would depend on fonts and
        // the Qt version.
        QVERIFY(QFileInfo(printer.outputFileName()).size() > 1000);
        QCOMPARE(w->styleText(), QString()); // the progress is cleared at the end
        const QPageLayout layout = printer.pageLayout();
        // Read back from the printer the test passed in, so printing sets the margins on the
        // caller's object. The order is left, top, right, bottom: 15 mm is the bottom margin.
        QCOMPARE(layout.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 15));
        QCOMPARE(printer.docName(), u"ZUVA Pregled"_s);

        // A long document: several pages, and a page range prints only those.
        w->switchAction()->trigger();
        for (int i = 0; i < 200; ++i)
            w->editor()->append(u"Redak %1 dugog dokumenta s napomenama o stanici."_s.arg(i));
        const int pages = w->pageCount(printer);
        // The range below ends at page 3, so the document has to be at least that long for the
        // count of 2 to mean anything.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        // Both ends of the range count: from 2 to 3 makes two pages, whatever the length of the
        // document.
        QCOMPARE(w->print(printer), 2);
        // An empty document prints nothing.
        w->newAction()->trigger();
        printer.setPrintRange(QPrinter::AllPages);
        // The range is set back to all pages first, so the 0 comes from the empty document and not
        // from pages 2 to 3 missing. "Novo" also cleared the changed mark, so closing asks
        // nothing.
        QCOMPARE(w->print(printer), 0);
        w->close();
    }

    void documentsReachNothingOutside()
    {
        QTemporaryDir dir;
        QFile secret(dir.filePath(u"tajna.css"_s));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("p { color: red }");
        secret.close();
        SafeTextDocument doc;
        const QUrl local = QUrl::fromLocalFile(secret.fileName());
        // The file exists and can be read, so an invalid result means that the document refused
        // it, not that it was missing.
        QVERIFY(!doc.resource(QTextDocument::StyleSheetResource, local).isValid());
        QVERIFY(!doc.resource(QTextDocument::ImageResource, QUrl(u"http://127.0.0.1:9/slika.png"_s)).isValid());
        // A relative name must not be resolved against some folder either.
        QVERIFY(!doc.resource(QTextDocument::ImageResource, QUrl(u"slika.png"_s)).isValid());
        // Pictures inside the document itself are shown.
        const QVariant inside = doc.resource(QTextDocument::ImageResource, QUrl(u"data:image/png;base64,iVBORw0KGgo="_s));
        // A data: address carries its bytes in the text itself, so nothing outside is read. They
        // come back decoded but still as a byte array.
        QCOMPARE(inside.toByteArray(), QByteArray("\x89PNG\r\n\x1a\n"));
        // A stored document naming them loads without reading them.
        setDocumentContent(doc, u"<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body><p>a</p>"
                                u"<img src=\"%1\"><script>alert(1)</script></body></html>"_s.arg(local.toString()));
        // The img element may leave a placeholder character in the plain text, so just the first
        // letter is compared.
        QCOMPARE(doc.toPlainText().trimmed().left(1), u"a"_s);
        // The stylesheet would make the paragraph red. If it had been read, the colour would
        // appear in the HTML that Qt writes.
        QVERIFY(!doc.toHtml().contains(u"color:#ff0000"_s));
    }

    // Through the centre's service the window stores and reads back the same document.
    void roundTripThroughTheService()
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
        QVERIFY(dm.OpenQuery(dm.Korisnik, u"select * from KORISNICI order by \"kod\""_s));
        dm.setEditEventsGuard(false);
        // This window is not made by window(), which otherwise empties the prompter, so it is done
        // here.
        m_prompter = {};
        DocumentationWindow w(dm, m_prompter, false);
        w.showTopic(100, kAdmin);
        QCOMPARE(w.windowTitle(), u"Dnevni podaci stanice"_s);
        w.switchAction()->trigger();
        // Bold is switched on before typing, so the text that makes the trip has formatting as
        // well as Croatian letters.
        w.formatBar()->boldAction()->trigger();
        type(w.editor(), u"Preko servisa: Šibenik, Čakovec"_s);
        const QString html = documentHtml(*w.document());
        m_prompter.answers = {QMessageBox::Yes};
        QVERIFY(w.saveDocument());
        QVERIFY(!w.isModified());
        QString back;
        QVERIFY(documentFromStoredText(stored(kAdmin, 100), &back));
        QCOMPARE(back, html);
        w.showTopic(100, kAdmin);
        w.switchAction()->trigger();
        // Compares what the window shows after loading through the service; the check before it
        // read the database file directly.
        QCOMPARE(documentHtml(*w.document()), html);

        // The link drops: "Pomoć" says why there is nothing, instead of an empty document.
        const qsizetype asked = m_prompter.questions.size();
        QVERIFY(servis.stop() >= -1);
        // The module was connected when the service stopped, so the window first meets the lost
        // link while opening this topic.
        w.showTopic(101, kAdmin);
        QVERIFY(w.isVisible());
        QVERIFY2(w.document()->toPlainText().startsWith(u"Pomoć za ovu temu (101) trenutno nije dostupna"_s),
                 qPrintable(w.document()->toPlainText()));
        QVERIFY(w.document()->toPlainText().contains(u"ZUVA servisom"_s));
        QCOMPARE(w.stateText(), u"Dokumentacija nije dostupna."_s);
        QVERIFY(w.editor()->isReadOnly());
        QVERIFY(!w.switchAction()->isEnabled());
        QVERIFY(!w.saveToDatabaseAction()->isEnabled());
        // Neither kind is shown: the explanation on screen is not a document, so it must not be
        // editable or reach the database as one.
        QVERIFY(!w.shownKind().has_value());
        QVERIFY(!w.isModified());
        w.close();
        // The explanation counts as no change, so closing asks nothing more than had been asked
        // before the link dropped.
        QCOMPARE(m_prompter.questions.size(), asked); // nothing to save
        dm.Disconnect();
    }

    void fontSizeBox()
    {
        auto w = window(true);
        w->showTopic(4, kAdmin);
        QComboBox *size = w->formatBar()->sizeBox();
        QStringList items;
        for (int i = 0; i < size->count(); ++i)
            items << size->itemText(i);
        QCOMPARE(items, u"8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72"_s.split(u' '));
        // The size applies to the selection, and the same cursor then reports it, so the text is
        // selected before any size is set.
        w->editor()->selectAll();
        size->setEditText(u"14"_s);
        w->formatBar()->applySizeText();
        QCOMPARE(w->editor()->textCursor().charFormat().fontPointSize(), 14.0);
        size->setEditText(u"veliko"_s);
        w->formatBar()->applySizeText();
        // A text that is no number sets 10 points. The selection had 14 just before, so this also
        // shows that the old size is not simply kept.
        QCOMPARE(w->editor()->textCursor().charFormat().fontPointSize(), 10.0);
        // Transparent text background after "Yes"; Cancel changes nothing.
        m_prompter.answers = {QMessageBox::Cancel};
        // Answers are queued for both background questions, because the default No would mean
        // choosing a colour, as the question itself says.
        w->formatBar()->chooseTextBackground();
        QCOMPARE(m_prompter.questions.last(),
                 u"Boja pozadine teksta: Prozirna pozadina teksta?\r(DA - prozirna; NE - izaberi boju)"_s);
        m_prompter.answers = {QMessageBox::Yes};
        w->formatBar()->chooseParagraphBackground();
        QCOMPARE(m_prompter.questions.last(),
                 u"Boja pozadine teksta: Prozirna pozadina izabranog paragrafa?\r(DA - prozirna; NE - izaberi boju)"_s);
        // Transparent means that the paragraph has no brush at all, not a white one that would
        // cover what lies behind it.
        QCOMPARE(w->editor()->textCursor().blockFormat().background().style(), Qt::NoBrush);
        // The formatting above changed the help document, so closing asks. No keeps the demo text
        // of this topic as it was.
        m_prompter.answers = {QMessageBox::No};
        w->close();
    }
};

// The window and its toolbars are widgets, so a QApplication is needed; QTEST_MAIN creates one
// when the test is built with Qt Widgets.
QTEST_MAIN(TstDocsWindow)
#include "tst_docswindow.moc"
