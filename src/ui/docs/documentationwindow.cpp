/*
 * Shows and edits one of a topic's two documents at a time, and moves its text between the
 * database, files and the printer. A topic is opened first; that sets the shown kind, and the kind
 * then decides the editing rights, which row is loaded and where a save goes. Without a kind,
 * loading, saving to the database and switching do nothing. User edits set a modified flag that
 * the save, switch and close paths read, while a second flag keeps the program's own filling of
 * the editor from counting as an edit.
 */
#include "ui/docs/documentationwindow.h"

#include "core/data/zuvadm.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"
#include "ui/app/saveoutcome.h"
#include "ui/docs/documentprinter.h"
#include "ui/docs/formattoolbar.h"
#include "ui/docs/safetextdocument.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

namespace zuva::docs {

// The order of construction matters: the menus connect to the editor, the toolbar takes in the
// title field and the editor, and the style panel can be connected only once the format bar
// exists. The rights come last because they touch the actions and bars built before.
DocumentationWindow::DocumentationWindow(data::TZUVA_DM &dm, app::Prompter &prompter, bool helpEditing, QWidget *parent)
    : QMainWindow(parent, Qt::Window)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_helpEditing(helpEditing)
{
    setObjectName(QStringLiteral("TForm_rvedit"));
    setWindowTitle(QStringLiteral("Dokumentacija"));
    m_document = new SafeTextDocument(this);
    m_editor = new QTextEdit(this);
    m_editor->setDocument(m_document);
    m_editor->setAcceptRichText(true);
    setCentralWidget(m_editor);
    // Used for the title in print; it takes the editor's family but has its own size and weight.
    m_titleFont = m_editor->font();
    m_titleFont.setPointSize(12);
    m_titleFont.setBold(true);

    m_title = new QLineEdit(this);
    m_title->setMaxLength(200); // NASLOV
    m_title->setMinimumWidth(240);
    buildMenus();
    buildToolBar();

    m_state = new QLabel(this);
    m_style = new QLabel(this);
    m_kindLabel = new QLabel(this);
    m_state->setMinimumWidth(200);
    m_style->setMinimumWidth(200);
    statusBar()->addWidget(m_state, 1);
    statusBar()->addWidget(m_style, 1);
    statusBar()->addWidget(m_kindLabel, 1);
    connect(m_formatBar, &FormatToolBar::styleText, m_style, &QLabel::setText);

    // The document also reports changes made by loading or clearing, so those are filtered out by
    // m_filling.
    connect(m_document, &QTextDocument::contentsChanged, this, [this] {
        if (!m_filling)
            markModified();
    });
    // textEdited comes from the user's typing and not from setText, so loading a title does not
    // mark a change.
    connect(m_title, &QLineEdit::textEdited, this, [this] { markModified(); });

    move(50, 50);
    resize(1040, 640);
    applyRights();
}

DocumentationWindow::~DocumentationWindow() = default;

void DocumentationWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("Datoteka"));
    m_new = file->addAction(QStringLiteral("Novo"), this, &DocumentationWindow::newDocument);
    m_open = file->addAction(QStringLiteral("Otvori..."), this, &DocumentationWindow::chooseAndLoad);
    m_saveDb = file->addAction(QStringLiteral("Spremi u bazu"), this, &DocumentationWindow::saveDocument);
    file->addAction(QStringLiteral("Spremi u datoteku"), this, &DocumentationWindow::chooseAndSave);
    file->addSeparator();
    file->addAction(QStringLiteral("Ispis..."), this, &DocumentationWindow::printWithDialog);
    file->addAction(QStringLiteral("Pregled ispisa..."), this, &DocumentationWindow::printPreview);
    file->addSeparator();
    file->addAction(QStringLiteral("Izlaz"), this, &QWidget::close);

    m_editMenu = menuBar()->addMenu(QStringLiteral("Uredi"));
    m_editMenu->addAction(QStringLiteral("Vrati"), QKeySequence::Undo, m_editor, &QTextEdit::undo);
    m_editMenu->addAction(QStringLiteral("Poništi vraćeno"), QKeySequence::Redo, m_editor, &QTextEdit::redo);
    m_editMenu->addSeparator();
    m_editMenu->addAction(QStringLiteral("Izreži"), QKeySequence::Cut, m_editor, &QTextEdit::cut);
    m_editMenu->addAction(QStringLiteral("Kopiraj"), QKeySequence::Copy, m_editor, &QTextEdit::copy);
    m_editMenu->addAction(QStringLiteral("Zalijepi"), QKeySequence::Paste, m_editor, &QTextEdit::paste);
    m_editMenu->addAction(QStringLiteral("Obriši"), this, [this] { m_editor->textCursor().removeSelectedText(); });

    // Sits directly on the menu bar. The texts given here are a starting value; loadDocument sets
    // them again for the kind it shows.
    m_switch = menuBar()->addAction(switchCaption(DocumentKind::System), this, &DocumentationWindow::switchDocument);
    m_switch->setToolTip(switchHint(DocumentKind::System));
    m_switch->setStatusTip(switchHint(DocumentKind::System));
}

void DocumentationWindow::buildToolBar()
{
    m_documentBar = addToolBar(QStringLiteral("Dokument"));
    m_documentBar->setObjectName(QStringLiteral("documentToolBar"));
    m_documentBar->setMovable(false);
    // Takes the slot as auto because the handlers differ in type: saveDocument returns bool, the
    // others void.
    const auto add = [this](const QString &text, const QString &hint, auto slot) {
        QAction *a = m_documentBar->addAction(text, this, slot);
        a->setToolTip(hint);
        return a;
    };
    add(QStringLiteral("Novo"), QStringLiteral("Novo"), &DocumentationWindow::newDocument);
    add(QStringLiteral("Učitaj"), QStringLiteral("Učitaj iz datoteke"), &DocumentationWindow::chooseAndLoad);
    add(QStringLiteral("Spremi"), QStringLiteral("Spremi u datoteku"), &DocumentationWindow::chooseAndSave);
    add(QStringLiteral("Iz baze"), QStringLiteral("Učitaj iz baze"), &DocumentationWindow::loadDocument);
    m_documentBar->addSeparator();
    m_documentBar->addWidget(new QLabel(QStringLiteral(" Naslov: "), this));
    m_documentBar->addWidget(m_title);
    m_documentBar->addSeparator();
    add(QStringLiteral("U bazu"), QStringLiteral("Spremi izvršene promjene u bazu"), &DocumentationWindow::saveDocument);
    add(QStringLiteral("Ispis"), QStringLiteral("Ispis"), &DocumentationWindow::printWithDialog);

    m_formatBar = new FormatToolBar(*m_editor, m_prompter, this);
    m_formatBar->setMovable(false);
    addToolBarBreak();
    addToolBar(m_formatBar);
}

// Brings the widgets in line with m_kind and the help-editing switch. It must run again whenever
// m_kind changes, or the menus and bars keep the rights of the document shown before.
void DocumentationWindow::applyRights()
{
    const EditingRights r = m_kind ? editingRightsFor(*m_kind, m_helpEditing) : EditingRights{};
    m_editor->setReadOnly(!r.editable);
    m_editMenu->setEnabled(r.editable);
    m_title->setEnabled(r.editable);
    m_new->setEnabled(r.editable);
    m_saveDb->setEnabled(r.editable);
    m_open->setEnabled(r.editable);
    // Switching depends on a topic being open and not on the right to edit, so a read-only help
    // document still leads to the user's note.
    m_switch->setEnabled(m_kind.has_value());
    m_documentBar->setVisible(r.toolbarShown);
    m_formatBar->setVisible(r.toolbarShown);
    // The tall form puts formatting on a row of its own; the short one keeps a single row.
    removeToolBarBreak(m_formatBar);
    // The old break is taken out first, so repeated calls, and the break made in buildToolBar,
    // never add up to more than one.
    if (r.tallToolbar)
        insertToolBarBreak(m_formatBar);
}

void DocumentationWindow::setState(const QString &text)
{
    m_state->setText(text);
}

void DocumentationWindow::markModified()
{
    m_modified = true;
    setState(QStringLiteral("Mijenjano"));
}

// Replaces the whole text without marking it as modified. The flag is simply cleared at the end,
// not restored, so a caller that needs m_filling afterwards has to set it again.
void DocumentationWindow::setContent(const QString &text)
{
    m_filling = true;
    m_document->clear();
    setDocumentContent(*m_document, text);
    // Without this, Undo could bring back the text of the document shown before.
    m_document->clearUndoRedoStacks();
    m_filling = false;
}

// Opens the topic's rows and then shows either the help document or the reason it is unavailable.
// It does not show the window itself, which is left to showTopic.
void DocumentationWindow::prepareTopic(int topic, int userCode)
{
    {
        // The inner block ends the busy cursor before the editor is filled.
        const app::BusyCursor busy;
        m_topic = topic;
        const TopicOpening opened = OpenHelpTopic(m_dm, topic, userCode);
        // The error is reported on its own; whether the help document can be shown is decided by
        // systemOpen alone.
        if (!opened.error.isEmpty())
            emit message(opened.error);
        m_unavailable = opened.systemOpen ? QString() : unavailableText(topic, opened);
    }
    if (!m_unavailable.isEmpty()) {
        showUnavailable();
        return;
    }
    // Set before the call, since loadDocument returns at once without a kind.
    m_kind = DocumentKind::System;
    loadDocument();
}

void DocumentationWindow::showUnavailable()
{
    // No document is shown, so nothing can be edited, switched or saved over it.
    m_kind.reset();
    // Reads m_kind, so it has to follow the reset above.
    applyRights();
    setWindowTitle(QStringLiteral("Dokumentacija"));
    m_filling = true;
    m_title->clear();
    m_document->clear();
    m_document->setPlainText(m_unavailable);
    m_document->clearUndoRedoStacks();
    m_filling = false;
    m_document->setModified(false);
    // The explanation is not a user's change, so closing the window must not offer to save it.
    m_modified = false;
    setState(unavailableState());
    m_kindLabel->clear();
}

void DocumentationWindow::showTopic(int topic, int userCode)
{
    // Closing goes through closeEvent, which offers to save the earlier topic's changes while
    // m_kind and the editor still belong to it. After prepareTopic that text would be gone.
    if (isVisible())
        close();
    prepareTopic(topic, userCode);
    // Closed just before, so it comes up on top.
    showNormal();
    activateWindow();
}

// Fills the window from the row of m_kind, replacing what the editor holds. A row that is
// unreadable, empty or absent gives an empty editor, and the state panel tells the first case from
// the other two.
void DocumentationWindow::loadDocument()
{
    if (!m_kind)
        return;
    applyRights();
    // The title comes from the help document for both kinds, so the user's note appears under the
    // same title.
    const QString title = systemTitle(m_dm);
    setWindowTitle(title.isEmpty() ? QStringLiteral("Dokumentacija") : title);
    m_filling = true;
    m_title->setText(title);
    m_filling = false;
    const StoredDocument d = storedDocument(documentSet(m_dm, *m_kind));
    switch (d.state) {
    case StoredDocument::State::Html:
        setContent(d.html);
        setState(QString());
        break;
    case StoredDocument::State::Unreadable:
        setContent(QString());
        setState(QStringLiteral("Greška kod učitavanja"));
        break;
    case StoredDocument::State::Empty:
    case StoredDocument::State::NoRow:
        setContent(QString());
        setState(QStringLiteral("Prazan dokument."));
        break;
    }
    // The document keeps a modified flag of its own beside m_modified; both are cleared once the
    // filling is done.
    m_document->setModified(false);
    m_modified = false;
    m_kindLabel->setText(kindText(*m_kind));
    m_switch->setText(switchCaption(*m_kind));
    m_switch->setToolTip(switchHint(*m_kind));
    m_switch->setStatusTip(switchHint(*m_kind));
}

// False means that nothing was tried: no topic, no change, no right to edit, or a refused
// question. True also covers a save that failed, so a caller who needs the outcome must look at
// isModified().
bool DocumentationWindow::saveDocument()
{
    if (!m_kind || !m_modified || !editingRightsFor(*m_kind, m_helpEditing).editable)
        return false;
    if (m_prompter.ask(this, QStringLiteral("Spremanje promjena"), QStringLiteral("Spremiti promjene u bazu ?"),
                       QMessageBox::Warning)
        != QMessageBox::Yes)
        return false;
    // Declared outside the block so that the result outlives the busy cursor, which is gone before
    // a failure message opens.
    data::Result r = data::Result::success();
    {
        const app::BusyCursor busy;
        r = SaveDocument(m_dm, *m_kind, documentHtml(*m_document), m_title->text());
    }
    if (r.ok()) {
        m_modified = false;
        m_document->setModified(false);
        setState(QString());
    } else {
        // The change stays in the editor, marked as changed, to be saved again or to a file.
        setState(r.text());
        emit message(r.text());
        m_prompter.tell(this, QStringLiteral("Spremanje promjena"), r.text(), QMessageBox::Warning);
    }
    return true;
}

void DocumentationWindow::switchDocument()
{
    if (!m_kind)
        return;
    // The save has to come before m_kind changes, because saveDocument writes to the row of the
    // current kind.
    if (m_modified)
        saveDocument();
    m_kind = *m_kind == DocumentKind::System ? DocumentKind::UserNote : DocumentKind::System;
    loadDocument();
}

void DocumentationWindow::newDocument()
{
    setContent(QString());
    m_modified = false;
    setState(QString());
}

bool DocumentationWindow::loadFromFile(const QString &path)
{
    QString html;
    QString error;
    // The editor is touched only after a successful read, so a failed one leaves the text and its
    // modified flag as they were.
    if (!readDocumentFile(path, &html, &error)) {
        setState(QStringLiteral("Greška kod učitavanja"));
        m_prompter.tell(this, QStringLiteral("Učitaj iz datoteke"), error, QMessageBox::Warning);
        return false;
    }
    setContent(html);
    m_lastFile = path;
    // Changed against the database, so that "Spremi u bazu" stores it.
    markModified();
    // Comes after markModified, which writes its own text into the same panel.
    setState(QStringLiteral("Iz datoteke"));
    return true;
}

bool DocumentationWindow::saveToFile(const QString &path)
{
    // An empty reason means success. The modified flag is left alone either way: a copy in a file
    // does not count as saved to the database, and closing still asks.
    const QString reason = writeDocumentFile(path, documentHtml(*m_document));
    if (!reason.isEmpty()) {
        app::tellSaveFailed(m_prompter, this, QStringLiteral("Spremi u datoteku"), path, reason);
        return false;
    }
    m_lastFile = path;
    return true;
}

void DocumentationWindow::chooseAndLoad()
{
    QFileDialog dialog(this, QStringLiteral("Učitaj iz datoteke"), m_lastFile, documentFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(documentFileSuffix());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        loadFromFile(dialog.selectedFiles().constFirst());
}

void DocumentationWindow::chooseAndSave()
{
    QFileDialog dialog(this, QStringLiteral("Spremi u datoteku"), m_lastFile, documentFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Completes a name typed without an extension.
    dialog.setDefaultSuffix(documentFileSuffix());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveToFile(dialog.selectedFiles().constFirst());
}

int DocumentationWindow::pageCount(QPrinter &printer)
{
    preparePrinter(printer);
    // The qualifier is needed because this method's own name hides the free function.
    return docs::pageCount(printer, *m_document);
}

// Shared by the print dialog and the preview. Returns the number of pages printed, 0 for an empty
// document.
int DocumentationWindow::print(QPrinter &printer)
{
    if (m_document->isEmpty())
        return 0;
    preparePrinter(printer);
    PrintJob job;
    job.title = m_title->text();
    job.titleFont = m_titleFont;
    job.progress = [this](const QString &text) {
        m_style->setText(text);
        // Painted at once, since the event loop gets no turn to do it while printDocument is
        // running.
        m_style->repaint();
    };
    return printDocument(printer, *m_document, job);
}

void DocumentationWindow::printWithDialog()
{
    if (m_document->isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Counted before the dialog opens, so that it can offer the real range: 7 pages give 1 to 7. A
    // count of 0 is raised to 1 to keep the range valid.
    const int pages = pageCount(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, pages));
    dialog.setFromTo(1, std::max(1, pages));
    if (dialog.exec() == QDialog::Accepted)
        print(printer);
}

void DocumentationWindow::printPreview()
{
    if (m_document->isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Pregled ispisa"));
    // The preview may ask for its pages more than once, for example after a change of page setup,
    // and each request prints the document afresh into the printer it hands over.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { print(*p); });
    preview.resize(900, 700);
    // Blocks until the preview is closed, which keeps the local printer alive for as long as it is
    // used.
    preview.exec();
}

// This and the next two read the labels themselves, so there is no second copy of the texts to
// keep in step.
QString DocumentationWindow::stateText() const
{
    return m_state->text();
}

QString DocumentationWindow::styleText() const
{
    return m_style->text();
}

QString DocumentationWindow::kindPanelText() const
{
    return m_kindLabel->text();
}

// Reached from \"Izlaz\", from showTopic and from the shell's closing hook alike, so unsaved
// changes are offered for saving in one place. The question is put only when something was
// modified, and the window closes with either answer.
void DocumentationWindow::closeEvent(QCloseEvent *event)
{
    if (m_modified
        && m_prompter.ask(this, QStringLiteral("Zatvaranje"), QStringLiteral("Sadržaj je mijenjan, spremiti u bazu ?"),
                          QMessageBox::Warning)
               == QMessageBox::Yes)
        saveDocument();
    event->accept();
}

} // namespace zuva::docs
