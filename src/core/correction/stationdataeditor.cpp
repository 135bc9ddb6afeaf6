/*
 * Holds the rows and control points of one station channel while they are edited. Each edit is
 * first built as an EditStep from the current rows, then commit applies it, puts it in the history
 * and sends the signals, so undo and redo replay the same steps through apply. The baseline
 * remembers the state known to the database, and pending changes are worked out by comparing the
 * rows with it. A flag set during saving makes edits, undo, redo and reload refuse.
 */
#include "core/correction/stationdataeditor.h"

#include "core/data/dataset.h"
#include "core/data/zuvadm.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <type_traits>

namespace zuva::correction {

namespace {

// A null result means the text was not accepted, and callers refuse the edit with the message in
// error. Empty text gives 0 only where emptyIsZero is set, as for corrections; otherwise
// wholeAmount decides on it.
std::optional<double> wholeOrNull(const QString &text, bool emptyIsZero, QString *error)
{
    if (text.trimmed().isEmpty() && emptyIsZero)
        return 0.0;
    const std::optional<int> v = wholeAmount(text, error);
    return v ? std::optional<double>(*v) : std::nullopt;
}

QString badTimeText(const QString &text)
{
    return QStringLiteral("Neispravan termin '") + text.trimmed()
        + QStringLiteral("': upišite ga kao DD.MM.GGGG HH:MM:SS.");
}

// The first and last index (into rows, after the step was applied) of the rows a step changed.
template<typename Row>
std::pair<int, int> touchedRange(const std::vector<Row> &rows, const std::vector<RowChange<Row>> &changes)
{
    // The range starts inverted, so a high end of -1 tells the caller that no changed row was
    // found.
    int lo = std::numeric_limits<int>::max();
    int hi = -1;
    for (const auto &c : changes) {
        // A deletion has no after, so its before supplies the key; such a row is normally gone
        // from the list and is skipped below.
        const Row &r = c.after ? *c.after : *c.before;
        Row key;
        key.termin = r.termin;
        key.uid = r.uid;
        const auto it = std::lower_bound(rows.begin(), rows.end(), key, rowBefore<Row>);
        if (it == rows.end() || it->uid != r.uid)
            continue;
        const int i = int(it - rows.begin());
        lo = std::min(lo, i);
        hi = std::max(hi, i);
    }
    return {lo, hi};
}

// Whether every change of the list keeps its row where it was (same time stamp, no add or delete).
template<typename Row>
bool inPlace(const std::vector<RowChange<Row>> &changes)
{
    // An added, deleted or moved row shifts the indices of others, so a range of changed rows
    // would not describe the result.
    return std::all_of(changes.begin(), changes.end(), [](const RowChange<Row> &c) {
        return c.before && c.after && c.before->termin == c.after->termin;
    });
}

} // namespace

StationDataEditor::StationDataEditor(data::TZUVA_DM &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
{
}

StationDataEditor::~StationDataEditor() = default;

// Decides how save works: remote data is written one statement at a time, local data in a
// transaction.
bool StationDataEditor::remoteMode() const
{
    return !m_dm.isLocalMode();
}

// Everything is read into local variables and taken over only when all of it succeeded. A failed
// reload therefore leaves the current rows, history and baseline as they were.
bool StationDataEditor::load(const QDate &first, const QDate &last, QString *error)
{
    QString why;
    const std::optional<EditorPeriod> period = checkedPeriod(first, last, &why);
    data::Dataset dataSet(QStringLiteral("p1"));
    data::Dataset pointSet(QStringLiteral("pkt"));
    DataRows rows;
    ControlPoints points;
    // The chain stops at the first failure, so an invalid period runs no query and why holds the
    // reason of the step that failed.
    const bool ok = period && m_dm.OpenQuery(dataSet, editorDataStatement(m_station.code, m_channel, first, last), &why)
        && dataRowsFrom(dataSet.table(), &rows, &why)
        && m_dm.OpenQuery(pointSet, editorControlPointStatement(m_station.code, first, last), &why)
        && controlPointsFrom(pointSet.table(), &points, &why);
    if (!ok) {
        if (error)
            *error = texts::loadFailedText() + (why.isEmpty() ? QString() : QStringLiteral(":\n") + why);
        return false;
    }
    m_first = first;
    m_last = last;
    m_rows = std::move(rows);
    m_points = std::move(points);
    // Loaded rows are numbered from 0 in each table; later rows continue after both.
    m_nextUid = quint32(std::max(m_rows.size(), m_points.size()));
    // The baseline is built from the members, so it has to follow the moves above; the local
    // vectors have been emptied by then.
    m_baseline.reset(dataSet.table(), m_rows, pointSet.table(), m_points, m_station.code, tip());
    // Old steps refer to rows that have just been replaced, and undoing one would apply it to the
    // wrong data.
    m_history.clear();
    m_open = true;
    // Signals go out only when all members agree, because a connected slot may read the editor at
    // once.
    emit rowsReset();
    emit pointsReset();
    emit historyChanged();
    emit loaded();
    return true;
}

bool StationDataEditor::open(const StationFacts &station, int channel, const QDate &first, const QDate &last,
                             QString *error)
{
    // Closing first means that a failed load leaves an empty, closed editor and not the previous
    // station's rows under the new station.
    close();
    m_station = station;
    // Any channel number other than 2 is treated as channel 1.
    m_channel = channel == 2 ? 2 : 1;
    return load(first, last, error);
}

// A successful reload drops unsaved changes without asking; the caller is expected to put
// refreshQuestion to the user first.
bool StationDataEditor::reload(const QDate &first, const QDate &last, QString *error)
{
    if (m_saving) {
        if (error)
            *error = texts::busyText();
        return false;
    }
    return load(first, last, error);
}

std::optional<Question> StationDataEditor::refreshQuestion() const
{
    if (pendingChanges() == 0)
        return std::nullopt;
    return texts::refreshWithChanges();
}

// Unsaved changes are discarded. The baseline is left alone, but pendingChanges returns 0 while
// m_open is false.
void StationDataEditor::close()
{
    m_open = false;
    m_rows.clear();
    m_points.clear();
    m_history.clear();
    m_rowEditOpen = false;
    emit rowsReset();
    emit pointsReset();
    emit historyChanged();
}

StationDataEditor::Outcome StationDataEditor::refused(const QString &error) const
{
    Outcome o;
    o.error = error;
    return o;
}

// Writes to error without testing it, so callers must pass a valid pointer. A running save is
// reported before an open row edit, and that before missing data; error stays untouched when the
// result is false.
bool StationDataEditor::blocked(QString *error) const
{
    if (m_saving)
        *error = texts::busyText();
    else if (m_rowEditOpen)
        *error = texts::rowBeingEditedText();
    else if (!m_open)
        *error = QStringLiteral("Podaci nisu učitani.");
    else
        return false;
    return true;
}

// Brings both tables to the state after the step or, with reverse, before it, and then tells the
// views. It does not touch the history, which lets commit, undo and redo share it.
void StationDataEditor::apply(const EditStep &step, bool reverse)
{
    applyChanges(m_rows, step.rows, reverse);
    applyChanges(m_points, step.points, reverse);
    // The bulk fills number their new rows from m_nextUid without advancing it, so the counter
    // catches up here. A step adding uids 700 to 704 moves it to 705.
    for (const auto &c : step.rows)
        m_nextUid = std::max(m_nextUid, (c.after ? c.after->uid : c.before->uid) + 1);
    for (const auto &c : step.points)
        m_nextUid = std::max(m_nextUid, (c.after ? c.after->uid : c.before->uid) + 1);
    if (!step.rows.empty()) {
        // Changes at rows 4 and 9 are announced as one range 4 to 9, untouched rows between them
        // included. This lets a view refresh part of itself instead of starting over.
        if (inPlace(step.rows)) {
            const auto [lo, hi] = touchedRange(m_rows, step.rows);
            if (hi >= 0)
                emit rowsChanged(lo, hi);
        } else {
            emit rowsReset();
        }
    }
    if (!step.points.empty()) {
        if (inPlace(step.points)) {
            const auto [lo, hi] = touchedRange(m_points, step.points);
            if (hi >= 0)
                emit pointsChanged(lo, hi);
        } else {
            emit pointsReset();
        }
    }
}

// The single way in for new edits. A step without changes still counts as done, with changed 0,
// but leaves no history entry and sends no signal.
StationDataEditor::Outcome StationDataEditor::commit(EditStep step)
{
    Outcome o;
    o.done = true;
    // Count and status text are read before the step is moved into the history, after which it
    // must not be used.
    o.changed = int(step.size());
    o.status = stepStatusText(step);
    if (step.isEmpty())
        return o;
    apply(step, false);
    m_history.push(std::move(step));
    emit historyChanged();
    return o;
}

// ---- the row table --------------------------------------------------------------------------------

template<typename Row>
StationDataEditor::Outcome StationDataEditor::editCell(const std::vector<Row> &rows, size_t index, const QString &stepText,
                                                       const std::function<QString(Row &)> &change)
{
    if (m_saving)
        return refused(texts::busyText());
    if (index >= rows.size())
        return refused(QStringLiteral("Nema takvog retka."));
    // The change works on a copy, so a callback may leave the row half altered when it returns an
    // error; the copy is simply dropped. An empty text from the callback means accepted.
    Row after = rows[index];
    const QString error = change(after);
    if (!error.isEmpty())
        return refused(error);
    EditStep step;
    step.text = stepText;
    // Typing 120 over 120 gives an empty step, so undo never offers an edit that changed nothing.
    if (!after.sameValues(rows[index])) {
        if constexpr (std::is_same_v<Row, DataRow>)
            step.rows.push_back({rows[index], after});
        else
            step.points.push_back({rows[index], after});
    }
    return commit(std::move(step));
}

// Deletes rows by index in one undoable step. The indices stay valid throughout, because rows are
// only read until commit.
template<typename Row>
StationDataEditor::Outcome StationDataEditor::removeEach(const std::vector<Row> &rows, std::vector<size_t> indices,
                                                         const QString &stepText)
{
    if (m_saving)
        return refused(texts::busyText());
    // A selection such as 5, 2, 5 becomes 2, 5; without this a row named twice would be deleted
    // twice in the same step.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    EditStep step;
    step.text = stepText;
    for (size_t i : indices) {
        // An index past the end is skipped, and the remaining rows are still deleted.
        if (i >= rows.size())
            continue;
        if constexpr (std::is_same_v<Row, DataRow>)
            step.rows.push_back({rows[i], std::nullopt});
        else
            step.points.push_back({rows[i], std::nullopt});
    }
    return commit(std::move(step));
}

// The row may move to another place in the time order, so after a change of stamp the views get a
// reset and old row indices no longer hold. The regular mark is kept as it was.
StationDataEditor::Outcome StationDataEditor::setRowTime(size_t row, const QString &text)
{
    // An existing row keeps the time as typed; only new rows are normalised.
    return editCell<DataRow>(m_rows, row, QStringLiteral("Promjena termina"), [&](DataRow &r) {
        if (!parseStampText(text, &r.termin))
            return badTimeText(text);
        applyValueRule(r);
        return QString();
    });
}

StationDataEditor::Outcome StationDataEditor::setRowReceived(size_t row, const QString &text)
{
    return editCell<DataRow>(m_rows, row, QStringLiteral("Promjena podatka"), [&](DataRow &r) {
        QString error;
        // The received value may be null at this point, but error is then set and editCell refuses
        // the edit, so the null does not reach the table.
        r.podatak = wholeOrNull(text, false, &error);
        applyValueRule(r);
        return error;
    });
}

StationDataEditor::Outcome StationDataEditor::setRowCorrection(size_t row, const QString &text)
{
    return editCell<DataRow>(m_rows, row, QStringLiteral("Promjena korekcije"), [&](DataRow &r) {
        QString error;
        // Clearing the cell is a valid entry and sets the correction to 0, after which the
        // corrected value equals the received one.
        r.korekcija = wholeOrNull(text, true, &error);
        applyValueRule(r);
        return error;
    });
}

StationDataEditor::Outcome StationDataEditor::addRow(const QString &timeText, const QString &receivedText,
                                                     const QString &correctionText)
{
    QString error;
    if (m_saving || !m_open)
        return refused(m_saving ? texts::busyText() : QStringLiteral("Podaci nisu učitani."));
    DataRow r;
    if (!parseStampText(timeText, &r.termin))
        return refused(badTimeText(timeText));
    // A new row needs a received value, while its correction may be left empty and becomes 0.
    r.podatak = wholeOrNull(receivedText, false, &error);
    if (!r.podatak)
        return refused(error);
    r.korekcija = wholeOrNull(correctionText, true, &error);
    if (!r.korekcija)
        return refused(error);
    // The uid is taken only after all three texts were accepted, so refused input uses none up.
    r.uid = takeUid();
    // Has to follow the parsing, since it computes the corrected value from both numbers. A time
    // typed as 23:59:10 is stored as 23:59:59 and marked regular.
    applyNewRowRules(r);
    EditStep step;
    step.text = QStringLiteral("Novi podatak");
    step.rows.push_back({std::nullopt, r});
    return commit(std::move(step));
}

StationDataEditor::Outcome StationDataEditor::deleteRows(std::vector<size_t> rows)
{
    return removeEach(m_rows, std::move(rows), QStringLiteral("Brisanje podataka"));
}

StationDataEditor::Outcome StationDataEditor::addFollowingRow(size_t current)
{
    QString error;
    if (blocked(&error))
        return refused(error);
    // Also catches an empty table, where no index is valid.
    if (current >= m_rows.size())
        return refused(QStringLiteral("Nije izabran podatak."));
    return commit(addFollowingRowStep(m_rows, current, takeUid()));
}

// ---- "Grafička obrada" ------------------------------------------------------------------------------

StationDataEditor::Outcome StationDataEditor::setCorrection(VisibleRange range, const QString &amountText)
{
    // The range edits follow one pattern: refuse if blocked, read the amount, build a step from
    // the rows in range, commit it. Nothing has changed before commit, so each refusal leaves rows
    // and history alone.
    QString error;
    if (blocked(&error))
        return refused(error);
    const std::optional<int> a = wholeAmount(amountText, &error);
    return a ? commit(correctionStep(m_rows, range, *a)) : refused(error);
}

StationDataEditor::Outcome StationDataEditor::setValue(VisibleRange range, const QString &amountText)
{
    QString error;
    if (blocked(&error))
        return refused(error);
    const std::optional<int> a = wholeAmount(amountText, &error);
    return a ? commit(setValueStep(m_rows, range, *a)) : refused(error);
}

StationDataEditor::Outcome StationDataEditor::deleteByRule(VisibleRange range, DeleteRule rule, const QString &limitText)
{
    QString error;
    if (blocked(&error))
        return refused(error);
    // The limit is read whatever the rule, so text that is not a whole number stops every kind of
    // deletion.
    const std::optional<int> a = wholeAmount(limitText, &error);
    return a ? commit(deleteStep(m_rows, range, rule, *a)) : refused(error);
}

StationDataEditor::Outcome StationDataEditor::resetCorrections(VisibleRange range)
{
    QString error;
    if (blocked(&error))
        return refused(error);
    return commit(resetCorrectionsStep(m_rows, range));
}

StationDataEditor::Outcome StationDataEditor::dragPoint(size_t row, double value)
{
    QString error;
    if (blocked(&error))
        return refused(error);
    return commit(dragStep(m_rows, row, value));
}

StationDataEditor::Outcome StationDataEditor::fillFromGraph(const AdditionalGraph &graph, VisibleRange range, bool replace)
{
    QString error;
    if (blocked(&error))
        return refused(error);
    // How many rows the fill adds is known only once the step exists, so it gets the counter's
    // present value and apply advances it afterwards.
    EditStep step = fillFromGraphStep(m_rows, graph, range, replace, m_nextUid);
    return commit(std::move(step));
}

StationDataEditor::Outcome StationDataEditor::fillFromFit(const FitPreview &preview, VisibleRange range)
{
    QString error;
    if (blocked(&error))
        return refused(error);
    // The preview may be older than the last edit. The step is checked against the rows as they
    // are now, so an hour filled in the meantime does not get a second row.
    return commit(fillFromFitStep(m_rows, preview, range, m_nextUid));
}

// ---- "Analiza podataka" ---------------------------------------------------------------------------------

AnalysisResult StationDataEditor::analyse(const AnalysisOptions &options, QString *error)
{
    // The reason goes to a local string first because blocked needs a valid pointer, while callers
    // here may pass null.
    QString why;
    if (blocked(&why)) {
        if (error)
            *error = why;
        return {};
    }
    // The namespace is spelled out because the plain name would find this member function instead.
    AnalysisResult result = correction::analyse(m_rows, options, m_first, m_last, m_nextUid);
    // All repairs form one step, so a single undo takes them back. commit receives a copy, and the
    // caller still finds the repairs in the result.
    if (!result.repairs.isEmpty())
        commit(result.repairs);
    return result;
}

// ---- control points -------------------------------------------------------------------------------------

StationDataEditor::Outcome StationDataEditor::setPointTime(size_t point, const QString &text)
{
    // A point typed at 00:00 moves to 23:59:59 of the day before, unlike an existing data row,
    // which keeps its typed time.
    return editCell<ControlPoint>(m_points, point, QStringLiteral("Promjena kontrolne točke"), [&](ControlPoint &p) {
        if (!parseStampText(text, &p.termin))
            return badTimeText(text);
        // A control point's time is normalised on every post, not only when it is new.
        applyControlPointRules(p, true);
        return QString();
    });
}

StationDataEditor::Outcome StationDataEditor::setPointValue(size_t point, const QString &text)
{
    return editCell<ControlPoint>(m_points, point, QStringLiteral("Promjena kontrolne točke"), [&](ControlPoint &p) {
        QString error;
        p.podatak = wholeOrNull(text, false, &error);
        // Passing false leaves the time stamp alone and only copies the received value into the
        // corrected one.
        applyControlPointRules(p, false);
        return error;
    });
}

StationDataEditor::Outcome StationDataEditor::setPointText(size_t point, const QString &text)
{
    return editCell<ControlPoint>(m_points, point, QStringLiteral("Opis kontrolne točke"), [&](ControlPoint &p) {
        // A null text and an empty one count as different in sameValues, so replacing one by the
        // other is recorded as a change.
        p.opis = text;
        applyControlPointRules(p, false);
        return QString();
    });
}

StationDataEditor::Outcome StationDataEditor::addControlPoint(const QString &timeText, const QString &valueText,
                                                              const QString &text)
{
    QString error;
    if (m_saving || !m_open)
        return refused(m_saving ? texts::busyText() : QStringLiteral("Podaci nisu učitani."));
    ControlPoint p;
    if (!parseStampText(timeText, &p.termin))
        return refused(badTimeText(timeText));
    // A control point without a value is refused; its description may be empty.
    p.podatak = wholeOrNull(valueText, false, &error);
    if (!p.podatak)
        return refused(error);
    p.opis = text;
    p.uid = takeUid();
    // Runs once value and time are set, because it copies the one and normalises the other.
    applyControlPointRules(p, true);
    EditStep step;
    step.text = QStringLiteral("Nova kontrolna točka");
    step.points.push_back({std::nullopt, p});
    return commit(std::move(step));
}

StationDataEditor::Outcome StationDataEditor::deleteControlPoints(std::vector<size_t> points)
{
    return removeEach(m_points, std::move(points), QStringLiteral("Brisanje kontrolnih točaka"));
}

ControlPointImport StationDataEditor::importControlPoints(const QStringList &paths,
                                                         const ControlPointImportOptions &options)
{
    QString error;
    if (blocked(&error)) {
        // This method has no error parameter, so a refusal travels as a message in an otherwise
        // default result.
        ControlPointImport refusedImport;
        refusedImport.messages.append({error, texts::errorCaption()});
        return refusedImport;
    }
    ControlPointImport result = correction::importControlPoints(paths, options, m_station, m_first, m_last, m_nextUid);
    // All points from all the files form one step and are undone together. If none was accepted
    // the step is empty and commit leaves the tables alone.
    commit(result.step);
    return result;
}

// ---- undo -------------------------------------------------------------------------------------------------

QString StationDataEditor::undoText() const
{
    // An empty text tells the caller that there is nothing to undo.
    const EditStep *s = m_history.nextUndo();
    return s ? QStringLiteral("Poništi: ") + s->text : QString();
}

QString StationDataEditor::redoText() const
{
    const EditStep *s = m_history.nextRedo();
    return s ? QStringLiteral("Ponovi: ") + s->text : QString();
}

bool StationDataEditor::undo()
{
    const EditStep *s = m_history.nextUndo();
    // Undo is held back while a row is open for editing, since it could change or remove that very
    // row.
    if (!s || m_saving || m_rowEditOpen)
        return false;
    // The step still belongs to the history, so it is applied before the position moves back. Undo
    // also works after a save; the restored values then differ from the baseline and count as
    // pending again.
    apply(*s, true);
    m_history.stepBack();
    emit historyChanged();
    return true;
}

bool StationDataEditor::redo()
{
    const EditStep *s = m_history.nextRedo();
    if (!s || m_saving || m_rowEditOpen)
        return false;
    // Applied forwards, with the same order of calls as in undo.
    apply(*s, false);
    m_history.stepForward();
    emit historyChanged();
    return true;
}

// ---- saving -----------------------------------------------------------------------------------------------

int StationDataEditor::pendingChanges() const
{
    // Compares the present rows and points with the baseline, so the number is not the number of
    // steps in the history.
    return m_open ? m_baseline.pendingCount(m_rows, m_points) : 0;
}

// No value means there is nothing to save and no need to ask. Only the remote question states the
// number of changes.
std::optional<Question> StationDataEditor::saveQuestion() const
{
    const int n = pendingChanges();
    if (n == 0)
        return std::nullopt;
    if (remoteMode())
        return Question{QStringLiteral("Broj izvršenih promjena: ") + QString::number(n) + QStringLiteral("\nSPREMITI ?"),
                        texts::warningCaption()};
    return Question{QStringLiteral("Podaci su mijenjani, SPREMITI ?"), texts::warningCaption()};
}

std::vector<PendingChange> StationDataEditor::pendingStatements() const
{
    return m_open ? m_baseline.pending(m_rows, m_points) : std::vector<PendingChange>();
}

SaveResult StationDataEditor::save(const SaveProgress &progress)
{
    // A refused save reports NotSaved with a reason and leaves the baseline untouched.
    if (m_saving || !m_open) {
        SaveResult r;
        r.outcome = SaveResult::Outcome::NotSaved;
        r.text = m_saving ? texts::busyText() : QStringLiteral("Podaci nisu učitani.");
        return r;
    }
    // Set before the statements are built: if the progress callback lets user input through, edits
    // are refused and the rows still match the statements being written.
    m_saving = true;
    const std::vector<PendingChange> changes = pendingStatements();
    // One-by-one saving can stop with part of the changes written, so the outcome below has three
    // cases: all saved, some saved, none saved.
    SaveResult r = remoteMode() ? saveOneByOne(m_dm, changes, progress) : saveInTransaction(m_dm, changes, progress);
    if (r.outcome == SaveResult::Outcome::Saved) {
        m_baseline.acceptAll(m_rows, m_points);
    } else if (!r.saved.empty()) {
        // r.saved holds indices into changes. If statements 0, 1 and 3 of five were written, only
        // those enter the baseline, and 2 and 4 stay pending for the next save. The pointers hold
        // because changes is neither altered nor destroyed before accept returns.
        std::vector<const PendingChange *> saved;
        saved.reserve(r.saved.size());
        for (size_t i : r.saved)
            saved.push_back(&changes[i]);
        m_baseline.accept(saved, m_rows, m_points);
    }
    m_saving = false;
    // The steps are the same as before, but the number of pending changes may not be. The flag is
    // cleared first, so a slot that reacts finds the editor free again.
    emit historyChanged();
    return r;
}

} // namespace zuva::correction
