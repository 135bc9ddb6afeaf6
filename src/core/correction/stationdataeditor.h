#pragma once

#include "core/correction/analysis.h"
#include "core/correction/bulkoperations.h"
#include "core/correction/controlpoints.h"
#include "core/correction/editorgraph.h"
#include "core/correction/editorsave.h"
#include "core/correction/editorsource.h"
#include "core/correction/editortexts.h"
#include "core/correction/editstep.h"
#include "core/correction/gapfilling.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::correction {

// The station data editor without its window: one channel of one station over a period, its
// control points, every operation on them, the undo history and the save.
//
//   window (editor dialog, graph, tabs)              core
//   ---------------------------------------------    ------------------------------------------
//   table "Podaci"   <- DataRowModel  -----------+
//   table "Kontrolne točke" <- ControlPointModel -+-> StationDataEditor --> TZUVA_DM (either mode)
//   graph: rows() / controlPoints(), axis range -+      rows, points, EditHistory, EditorBaseline
//   buttons, Ctrl+Z / Ctrl+Y, close  ------------+
//
// Rows live in memory from open() until close(); nothing reaches the database before save(). In
// local mode the save is one transaction (all or nothing); in remote mode the statements go one
// by one through the service and the ones that fail stay pending for another try. Every
// operation that changes rows is one step of the undo history (the core's own EditHistory: the
// undo stack of Qt lives in Qt Gui, which the core does not link). A window binds Ctrl+Z /
// Ctrl+Y to undo() / redo(), enables them from canUndo() / canRedo() on historyChanged(), and
// may show undoText() / redoText() in the menu.
//
// Questions: the window asks the texts:: question of an operation (through the prompter) and
// calls the operation only on "Da"; the core never asks. Operations return an Outcome: its
// error (Croatian) goes into a box captioned texts::errorCaption(), its status into the status
// line ("Mijenjano: 05.03.24"), to be hidden when the graph has been redrawn.
//
// Row edits in a view: while a cell editor is open the window calls setRowEditOpen(true); bulk
// operations, "Dodaj podatak" and the analysis are then refused with texts::rowBeingEditedText().
// Edits are refused while a save runs (a save's progress callback lets events run).
//
// Threading: user-interface thread only, like the data module.
class StationDataEditor final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StationDataEditor)

public:
    explicit StationDataEditor(data::TZUVA_DM &dm, QObject *parent = nullptr);
    ~StationDataEditor() override;

    // ---- loading ---------------------------------------------------------------------------------
    // Loads the channel's rows and the station's control points for whole days first .. last.
    // On failure the editor stays closed and *error holds texts::loadFailedText() and the reason.
    bool open(const StationFacts &station, int channel, const QDate &first, const QDate &last, QString *error);
    // "Osvježi" (new period) and "Poništi sve promjene": drops every change and the history and
    // loads again. Ask refreshQuestion() / texts::discardAll() first.
    bool reload(const QDate &first, const QDate &last, QString *error);
    // The question "Osvježi" asks, only while something is changed.
    std::optional<Question> refreshQuestion() const;
    void close();

    bool isOpen() const { return m_open; }
    const StationFacts &station() const { return m_station; }
    int channel() const { return m_channel; }
    int tip() const { return editedTip(m_channel); }
    QDate firstDay() const { return m_first; }
    QDate lastDay() const { return m_last; }
    QString title() const { return editorTitle(m_station, m_channel); }
    bool remoteMode() const;

    const DataRows &rows() const { return m_rows; }
    const ControlPoints &controlPoints() const { return m_points; }

    // ---- results of operations --------------------------------------------------------------------
    struct Outcome
    {
        bool done = false;  // the operation ran (it may have changed nothing)
        int changed = 0;    // rows and points changed, added or deleted
        QString status;     // "Mijenjano: " / "Dodano: " + date of the last row touched
        QString error;      // why nothing happened (Croatian)
    };

    void setRowEditOpen(bool open) { m_rowEditOpen = open; }
    bool rowEditOpen() const { return m_rowEditOpen; }
    bool isSaving() const { return m_saving; }

    // ---- the row table ---------------------------------------------------------------------------
    // Cell edits of an existing row ("Termin (CET)" as DD.MM.YYYY HH:NN:SS, "Podatak" and
    // "Korekcija" as whole numbers; an empty correction is 0). The time of an existing row is
    // taken as typed.
    Outcome setRowTime(size_t row, const QString &text);
    Outcome setRowReceived(size_t row, const QString &text);
    Outcome setRowCorrection(size_t row, const QString &text);
    // A new row (the navigator's insert): the new-row rules normalise the time and set "redovan".
    Outcome addRow(const QString &timeText, const QString &receivedText, const QString &correctionText);
    Outcome deleteRows(std::vector<size_t> rows);
    // "Dodaj podatak" after row current.
    Outcome addFollowingRow(size_t current);

    // ---- "Grafička obrada" -------------------------------------------------------------------------
    Outcome setCorrection(VisibleRange range, const QString &amountText);
    Outcome setValue(VisibleRange range, const QString &amountText);
    Outcome deleteByRule(VisibleRange range, DeleteRule rule, const QString &limitText);
    Outcome resetCorrections(VisibleRange range);
    Outcome dragPoint(size_t row, double value);
    Outcome fillFromGraph(const AdditionalGraph &graph, VisibleRange range, bool replace);
    Outcome fillFromFit(const FitPreview &preview, VisibleRange range);

    // ---- "Analiza podataka" --------------------------------------------------------------------------
    // Runs over all rows; the repairs become one step. Refused (report empty, *error set) while a
    // row is being edited.
    AnalysisResult analyse(const AnalysisOptions &options, QString *error = nullptr);

    // ---- control points -----------------------------------------------------------------------------
    Outcome setPointTime(size_t point, const QString &text);
    Outcome setPointValue(size_t point, const QString &text);
    Outcome setPointText(size_t point, const QString &text); // "Opis:"
    Outcome addControlPoint(const QString &timeText, const QString &valueText, const QString &text);
    Outcome deleteControlPoints(std::vector<size_t> points);
    ControlPointImport importControlPoints(const QStringList &paths, const ControlPointImportOptions &options);

    // ---- undo -----------------------------------------------------------------------------------------
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    QString undoText() const; // "Poništi: Postavi korekciju"
    QString redoText() const; // "Ponovi: Postavi korekciju"
    bool undo();
    bool redo();

    // ---- saving -----------------------------------------------------------------------------------------
    // Net number of changes (one statement each) of rows and control points.
    int pendingChanges() const;
    // On close: "Podaci su mijenjani, SPREMITI ?" (local) or "Broj izvršenih promjena: N" +
    // "SPREMITI ?" (remote); nullopt when nothing is changed. "Ne" means close() without saving.
    std::optional<Question> saveQuestion() const;
    // The statements a save would send now, in their order (for logs and the service console).
    std::vector<PendingChange> pendingStatements() const;
    // Writes the changes. What was saved leaves the pending changes; what failed stays. The window
    // closes the editor when result.ok(), otherwise shows result.text and stays open.
    SaveResult save(const SaveProgress &progress = {});

signals:
    // Rows were added, deleted or moved in time: models reset.
    void rowsReset();
    // Values of rows first .. last changed in place.
    void rowsChanged(int first, int last);
    void pointsReset();
    void pointsChanged(int first, int last);
    // After every operation, undo, redo, load and save: refresh undo actions and the change count.
    void historyChanged();
    // After open() and reload(): the window resets its tabs, graphs and analysis options.
    void loaded();

private:
    Outcome refused(const QString &error) const;
    // One changed cell of an existing row or control point: change() edits the copy from the typed
    // text and returns an error text to refuse it.
    template<typename Row>
    Outcome editCell(const std::vector<Row> &rows, size_t index, const QString &stepText,
                     const std::function<QString(Row &)> &change);
    template<typename Row>
    Outcome removeEach(const std::vector<Row> &rows, std::vector<size_t> indices, const QString &stepText);
    bool blocked(QString *error) const;
    Outcome commit(EditStep step);
    void apply(const EditStep &step, bool reverse);
    quint32 takeUid() { return m_nextUid++; }
    bool load(const QDate &first, const QDate &last, QString *error);

    data::TZUVA_DM &m_dm;
    StationFacts m_station;
    int m_channel = 1;
    QDate m_first;
    QDate m_last;
    bool m_open = false;
    bool m_rowEditOpen = false;
    bool m_saving = false;
    DataRows m_rows;
    ControlPoints m_points;
    quint32 m_nextUid = 0;
    EditHistory m_history;
    EditorBaseline m_baseline;
};

} // namespace zuva::correction
