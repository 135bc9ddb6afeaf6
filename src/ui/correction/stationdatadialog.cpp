/*
 * Puts three tab panels, a status line and the undo and redo actions on top of one
 * StationDataEditor, which holds the data and the rules. loadPeriod() fills the editor, and its
 * loaded signal brings the first tab to the front. Operations report through showOutcome(), and
 * historyChanged keeps the two actions current. Closing goes through done(), which may save, then
 * takes the graph's series off and closes the editor, in that order. The panels refer to the
 * editor, so it has to outlive them.
 */
#include "ui/correction/stationdatadialog.h"

#include "core/data/zuvadm.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"
#include "ui/correction/editoranalysispanel.h"
#include "ui/correction/editordatapanel.h"
#include "ui/correction/editorgraphpanel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zuva::correction {

namespace {
constexpr int HelpTopicBase = 20; // "Podaci" 20, "Grafička obrada" 21, "Analiza podataka" 22
}

StationDataDialog::StationDataDialog(data::TZUVA_DM &dm, app::Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_editor(std::make_unique<StationDataEditor>(dm))
{
    setObjectName(QStringLiteral("PodaciStanice"));
    setWindowTitle(QStringLiteral("Podaci stanice"));
    setModal(true);
    resize(1180, 760);

    m_tabs = new QTabWidget(this);
    m_data = new EditorDataPanel(*this, m_tabs);
    m_graph = new EditorGraphPanel(*this, m_tabs);
    m_analysis = new EditorAnalysisPanel(*this, m_tabs);
    m_tabs->addTab(m_data, QStringLiteral("Podaci"));
    m_tabs->addTab(m_graph, QStringLiteral("Grafička obrada"));
    m_tabs->addTab(m_analysis, QStringLiteral("Analiza podataka"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusOperacije"));
    m_status->setVisible(false);

    m_help = new QPushButton(QStringLiteral("Pomoć"), this);
    // The topic follows the order of the addTab() calls above: the graph tab has index 1 and so
    // gives 20 + 1 = 21. Moving a tab changes the help it opens.
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(HelpTopicBase + m_tabs->currentIndex()); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addStretch(1);
    bottom->addWidget(m_help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);

    // Undo and redo of whole operations, from every tab.
    m_undo = new QAction(QStringLiteral("Poništi"), this);
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_undo->setShortcutContext(Qt::WindowShortcut);
    m_redo = new QAction(QStringLiteral("Ponovi"), this);
    m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_redo->setShortcutContext(Qt::WindowShortcut);
    // The actions sit in no menu or toolbar, so their shortcuts work only because they are added
    // to the dialog itself.
    addAction(m_undo);
    addAction(m_redo);
    // A false return is reported as a row still being edited, which blocks stepping through the
    // history.
    connect(m_undo, &QAction::triggered, this, [this] {
        if (!m_editor->undo())
            tell(texts::rowBeingEditedText());
    });
    connect(m_redo, &QAction::triggered, this, [this] {
        if (!m_editor->redo())
            tell(texts::rowBeingEditedText());
    });
    connect(m_editor.get(), &StationDataEditor::historyChanged, this, &StationDataDialog::updateHistoryActions);
    // Each load starts from the first tab and hides the status line left by operations on the
    // previous period.
    connect(m_editor.get(), &StationDataEditor::loaded, this, [this] {
        m_tabs->setCurrentIndex(0);
        m_status->setVisible(false);
    });
    // Sets the initial state, since historyChanged has not yet reached this window.
    updateHistoryActions();
}

// Left to Qt, the child widgets would be deleted in the base class destructor, after the member
// m_editor is already gone. Deleting m_tabs here takes the three panels with it while the editor
// still exists; m_data, m_graph and m_analysis must not be used afterwards.
StationDataDialog::~StationDataDialog()
{
    // The tabs bind to the editor: they go first.
    delete m_tabs;
    m_tabs = nullptr;
    m_editor->close();
}

bool StationDataDialog::loadPeriod(qint64 station, int channel, const QDate &first, const QDate &last)
{
    StationFacts facts;
    QString error;
    bool loaded = false;
    {
        app::BusyCursor busy;
        // The editor is opened only if the station facts were read; either step may fill error.
        loaded = loadStationFacts(m_dm, station, &facts, &error) && m_editor->open(facts, channel, first, last, &error);
    }
    if (!loaded) {
        // Puts the general heading in front unless the error text already begins with it, so it is
        // not shown twice.
        if (!error.startsWith(texts::loadFailedText()))
            error = texts::loadFailedText() + u'\n' + error;
        // The box goes over the parent because this window is not on screen yet: loading comes
        // before exec().
        m_prompter.tell(parentWidget(), texts::errorCaption(), error, QMessageBox::Critical);
        return false;
    }
    setWindowTitle(m_editor->title());
    return true;
}

QString StationDataDialog::statusText() const
{
    // isVisible() is also false while the dialog itself is not shown, so the result is then empty
    // whatever the label holds.
    return m_status->isVisible() ? m_status->text() : QString();
}

// After a success the text is stored but the line is hidden, so statusText() returns an empty
// string. A refusal without a status leaves the line as it was.
void StationDataDialog::showOutcome(const StationDataEditor::Outcome &outcome)
{
    if (!outcome.error.isEmpty()) {
        // A failing row leaves its status line (with " Greška") in sight; a refusal only the box.
        if (!outcome.status.isEmpty()) {
            m_status->setText(outcome.status);
            m_status->setVisible(true);
        }
        m_prompter.tell(this, texts::errorCaption(), outcome.error, QMessageBox::Warning);
        return;
    }
    m_status->setText(outcome.status);
    m_status->setVisible(false);
}

bool StationDataDialog::confirm(const Question &question)
{
    // Anything but Yes counts as a refusal.
    return m_prompter.ask(this, question.caption, question.text, QMessageBox::Question) == QMessageBox::Yes;
}

void StationDataDialog::tell(const QString &text)
{
    m_prompter.tell(this, texts::errorCaption(), text, QMessageBox::Warning);
}

void StationDataDialog::updateHistoryActions()
{
    m_undo->setEnabled(m_editor->canUndo());
    m_redo->setEnabled(m_editor->canRedo());
    // Without a step to take, the text falls back to the bare verb, so the name of an old
    // operation does not linger.
    m_undo->setText(m_editor->canUndo() ? m_editor->undoText() : QStringLiteral("Poništi"));
    m_redo->setText(m_editor->canRedo() ? m_editor->redoText() : QStringLiteral("Ponovi"));
}

void StationDataDialog::done(int result)
{
    // The progress callback of a running save processes events, which can deliver another request
    // to close. Ignoring it keeps the save from being entered twice.
    if (m_editor->isSaving())
        return;
    if (m_editor->isOpen() && !saveOnClose())
        return;
    m_graph->detach();
    m_editor->close();
    QDialog::done(result);
}

// True lets the window close: there was nothing to ask, the user declined to save and the edits go
// with the window, or the save was complete.
bool StationDataDialog::saveOnClose()
{
    const std::optional<Question> question = m_editor->saveQuestion();
    if (!question || !confirm(*question))
        return true;

    const int total = m_editor->pendingChanges();
    std::unique_ptr<QProgressDialog> progress;
    // 299 pending changes are reported on the status line only; 300 get the progress dialog with
    // its cancel button.
    if (total >= ProgressFrom) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Spremanje promjena..."), QStringLiteral("Prekini"),
                                                     0, total, this);
        progress->setWindowTitle(QStringLiteral("Spremanje"));
        progress->setWindowModality(Qt::WindowModal);
        // Without this Qt would hold the dialog back for its default delay.
        progress->setMinimumDuration(0);
    }
    SaveResult r;
    {
        app::BusyCursor busy;
        // Called by the editor as the save advances; the return value is true to go on and false
        // once the user has cancelled.
        r = m_editor->save([this, &progress](int done, int all, const QString &result) {
            m_status->setText(result);
            m_status->setVisible(true);
            if (!progress) {
                // No event loop runs during the save, so the label has to be painted at once.
                // Events are not processed here, which also keeps input out of a short save.
                m_status->repaint();
                return true;
            }
            progress->setMaximum(all);
            progress->setValue(done);
            QApplication::processEvents();
            return !progress->wasCanceled();
        });
    }
    m_lastSaveText = r.text;
    // The line has room for the summary only; the full text stays in m_lastSaveText and, after a
    // failure, goes into the box.
    m_status->setText(r.text.section(u'\n', 0, 0));
    m_status->setVisible(!r.ok());
    if (r.ok())
        return true;
    // Nothing is lost: what was not saved stays in the editor for another try.
    m_prompter.tell(this, texts::warningCaption(), r.text, QMessageBox::Warning);
    return false;
}

} // namespace zuva::correction
