#pragma once

#include "core/correction/stationdataeditor.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;

namespace zuva::app {
class Prompter;
}

namespace zuva::correction {

class EditorAnalysisPanel;
class EditorDataPanel;
class EditorGraphPanel;

// "Podaci stanice": the station data editor with its tabs "Podaci", "Grafička obrada" and "Analiza
// podataka". Every rule and every decision is in StationDataEditor; the window binds widgets to it,
// asks its questions through the prompter and shows the texts it returns.
//
// Use: construct, loadPeriod() (false: the load failed and the prompter has shown why), exec().
// Closing the window asks the editor's save question; "Da" saves (with a progress bar from a few
// hundred statements on), and a save that did not get everything into the database keeps the window
// open with the edits.
class StationDataDialog final : public QDialog
{
    Q_OBJECT

public:
    StationDataDialog(data::TZUVA_DM &dm, app::Prompter &prompter, QWidget *parent = nullptr);
    ~StationDataDialog() override;

    bool loadPeriod(qint64 station, int channel, const QDate &first, const QDate &last);

    StationDataEditor &editor() { return *m_editor; }
    data::TZUVA_DM &dm() const { return m_dm; }
    app::Prompter &prompter() const { return m_prompter; }
    // "Pomoć": help topic 20 + the tab's index.
    QPushButton *helpButton() const { return m_help; }
    EditorDataPanel *dataPanel() const { return m_data; }
    EditorGraphPanel *graphPanel() const { return m_graph; }
    EditorAnalysisPanel *analysisPanel() const { return m_analysis; }
    QTabWidget *tabs() const { return m_tabs; }
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }
    // The status line of the operations ("Mijenjano: 05.03.24"; hidden when an operation ends well).
    QString statusText() const;
    // The last save's closing text (counts and failures), as the status line showed it.
    QString lastSaveText() const { return m_lastSaveText; }

    // Shows an operation's outcome: its error in a box, its status on the status line.
    void showOutcome(const StationDataEditor::Outcome &outcome);
    // Asks a Yes/No question of the editor; true on "Da".
    bool confirm(const Question &question);
    void tell(const QString &text);

    // Statements from this many on get a progress bar with "Prekini".
    static constexpr int ProgressFrom = 300;

signals:
    void helpRequested(int topic);

public slots:
    void done(int result) override;

private:
    // The save question and the save; false keeps the window open.
    bool saveOnClose();
    void updateHistoryActions();

    data::TZUVA_DM &m_dm;
    app::Prompter &m_prompter;
    std::unique_ptr<StationDataEditor> m_editor;
    QTabWidget *m_tabs = nullptr;
    EditorDataPanel *m_data = nullptr;
    EditorGraphPanel *m_graph = nullptr;
    EditorAnalysisPanel *m_analysis = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_help = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QString m_lastSaveText;
};

} // namespace zuva::correction
