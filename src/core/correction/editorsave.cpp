/*
 * Works out which SQL statements bring the database in line with the editor's rows, and runs them.
 * reset() stores the loaded rows by uid as the baseline; pending() compares the current rows with
 * it and builds the statements. These go to saveInTransaction(), which keeps all or nothing, or to
 * saveOneByOne(), which keeps whatever succeeded. accept() and acceptAll() then move the baseline
 * to what was written, so the next comparison starts from there. The uid ties a current row to its
 * baseline entry and to its loaded cells, so it must stay the same while a row is edited.
 */
#include "core/correction/editorsave.h"

#include "core/data/deltahandler.h"
#include "core/data/zuvadm.h"

#include <QSqlDatabase>

#include <type_traits>

namespace zuva::correction {

namespace {

using data::FieldType;
using data::MemTable;

// The columns of the two tables, for results that came without a description of their columns.
MemTable defaultDataSchema()
{
    // The order matters: reset() names the key columns by position, {0, 1, 2}, which are here the
    // station, the time and tip.
    return MemTable({{QStringLiteral("kod_stanice"), FieldType::Integer},
                     {QStringLiteral("termin"), FieldType::DateTime},
                     {QStringLiteral("tip"), FieldType::SmallInt},
                     {QStringLiteral("podatak"), FieldType::Float},
                     {QStringLiteral("korekcija"), FieldType::Float},
                     {QStringLiteral("pravi_podatak"), FieldType::Float},
                     {QStringLiteral("redovan"), FieldType::String, 1}});
}

MemTable defaultPointSchema()
{
    // Here the first two columns, station and time, are the key that reset() sets as {0, 1}.
    return MemTable({{QStringLiteral("kod_stanice"), FieldType::Integer},
                     {QStringLiteral("termin"), FieldType::DateTime},
                     {QStringLiteral("podatak"), FieldType::Float},
                     {QStringLiteral("pravi_podatak"), FieldType::Float},
                     {QStringLiteral("opis"), FieldType::String, 255}});
}

QVariant realValue(const std::optional<double> &v)
{
    // An invalid QVariant stands for a missing value, so it is not written as zero.
    return v ? QVariant(*v) : QVariant();
}

void put(QVariantList &values, const MemTable &t, QStringView column, const QVariant &v)
{
    // Columns are found by name because the loaded result sets their order; a column it does not
    // have is skipped.
    const int c = t.fieldIndex(column);
    if (c >= 0 && c < values.size())
        values[c] = v;
}

template<typename Row>
const Row *rowWithUid(const std::vector<Row> &rows, quint32 uid, std::vector<int> &index)
{
    // The first call fills the index, which maps a uid to its position, with -1 for a gap: uids 0,
    // 2, 5 give {0, -1, 1, -1, -1, 2}. Even an empty list gives one entry, so it is built once.
    // The caller must start with an empty index, use it for one list only and leave that list
    // unchanged between calls.
    if (index.empty()) {
        quint32 maxUid = 0;
        for (const Row &r : rows)
            maxUid = std::max(maxUid, r.uid);
        index.assign(size_t(maxUid) + 1, -1);
        for (size_t i = 0; i < rows.size(); ++i)
            index[rows[i].uid] = int(i);
    }
    if (uid >= index.size() || index[uid] < 0)
        return nullptr;
    return &rows[size_t(index[uid])];
}

} // namespace

QString PendingChange::rowText() const
{
    return (table == Table::Data ? QStringLiteral("Podatak ") : QStringLiteral("Kontrolna točka ")) + stampText(termin);
}

void EditorBaseline::reset(const MemTable &loadedData, const DataRows &rows, const MemTable &loadedPoints,
                           const ControlPoints &points, qint64 station, int tip)
{
    m_station = station;
    m_tip = tip;
    // An unopened result has no columns to build statements from, so the default schema takes its
    // place.
    m_data.loaded = loadedData.isOpen() ? loadedData : defaultDataSchema();
    m_data.name = QStringLiteral("PODACI");
    m_data.keys = {0, 1, 2};
    m_data.byUid.assign(rows.size(), std::nullopt);
    // Entries are placed by uid, not by position in the list. The vector grows when a uid lies
    // past its end, and uids without a row stay empty.
    for (const DataRow &r : rows) {
        if (r.uid >= m_data.byUid.size())
            m_data.byUid.resize(size_t(r.uid) + 1);
        m_data.byUid[r.uid] = r;
    }
    m_points.loaded = loadedPoints.isOpen() ? loadedPoints : defaultPointSchema();
    m_points.name = QStringLiteral("KONTROLNE_TOCKE");
    m_points.keys = {0, 1};
    m_points.byUid.assign(points.size(), std::nullopt);
    for (const ControlPoint &p : points) {
        if (p.uid >= m_points.byUid.size())
            m_points.byUid.resize(size_t(p.uid) + 1);
        m_points.byUid[p.uid] = p;
    }
}

template<typename Row>
QVariantList EditorBaseline::valuesOf(const Table<Row> &t, const Row &r) const
{
    // The uid doubles as the row number in the loaded result, so loaded row i must have uid i and
    // a new row a uid of at least rowCount(). Starting from the loaded cells keeps the values of
    // columns not set below; a new row has none and is padded with nulls.
    QVariantList values = int(r.uid) < t.loaded.rowCount() ? t.loaded.rowValues(int(r.uid)) : QVariantList();
    while (values.size() < t.loaded.columnCount())
        values.append(QVariant());
    // The row's own fields replace the loaded cells, the key included. For a baseline row this
    // gives the key last accepted, which after a saved change of time is no longer the loaded one.
    if constexpr (std::is_same_v<Row, DataRow>) {
        put(values, t.loaded, u"kod_stanice", QVariant(m_station));
        put(values, t.loaded, u"termin", QVariant(wallDateTime(r.termin)));
        put(values, t.loaded, u"tip", QVariant(m_tip));
        put(values, t.loaded, u"podatak", realValue(r.podatak));
        put(values, t.loaded, u"korekcija", realValue(r.korekcija));
        put(values, t.loaded, u"pravi_podatak", realValue(r.pravi));
        put(values, t.loaded, u"redovan", r.redovan.isNull() ? QVariant() : QVariant(QString(r.redovan)));
    } else {
        put(values, t.loaded, u"kod_stanice", QVariant(m_station));
        put(values, t.loaded, u"termin", QVariant(wallDateTime(r.termin)));
        put(values, t.loaded, u"podatak", realValue(r.podatak));
        put(values, t.loaded, u"pravi_podatak", realValue(r.pravi));
        put(values, t.loaded, u"opis", r.opis.isNull() ? QVariant() : QVariant(r.opis));
    }
    return values;
}

template<typename Row>
void EditorBaseline::collect(const Table<Row> &t, const std::vector<Row> &rows, PendingChange::Table which,
                             std::vector<PendingChange> *out, bool withSql) const
{
    // Compares one table with its baseline and appends the changes to out. For example, with
    // baseline uids 0, 1, 2 and current rows 0 unchanged, 2 changed and 7 new, the result is
    // DELETE 1, UPDATE 2, INSERT 7.
    const data::TZUVADeltaHandler handler(t.name, t.keys);
    std::vector<bool> seen(t.byUid.size(), false);
    std::vector<PendingChange> updates;
    std::vector<PendingChange> inserts;
    for (const Row &r : rows) {
        const bool known = r.uid < t.byUid.size() && t.byUid[r.uid];
        if (known) {
            seen[r.uid] = true;
            const Row &was = *t.byUid[r.uid];
            // Values are compared, not edits counted, so a row changed and then set back yields
            // nothing.
            if (was.sameValues(r))
                continue;
            PendingChange c{which, PendingChange::Kind::Update, r.uid, r.termin, {}};
            if (withSql) {
                // The old values come from the baseline. Both lists share the loaded cells of
                // columns the editor does not set, so those cannot differ.
                c.sql = handler.modifyStatement(t.loaded, valuesOf(t, r), valuesOf(t, was));
                // With no statement there is nothing to execute, so the change is left out.
                if (c.sql.isEmpty())
                    continue;
            }
            updates.push_back(std::move(c));
        } else {
            PendingChange c{which, PendingChange::Kind::Insert, r.uid, r.termin, {}};
            if (withSql)
                c.sql = handler.insertStatement(t.loaded, valuesOf(t, r));
            inserts.push_back(std::move(c));
        }
    }
    // Baseline rows not met among the current ones were deleted. They go to out first, while
    // updates and inserts wait in their own lists, which gives the order the table's key needs.
    for (size_t uid = 0; uid < t.byUid.size(); ++uid) {
        if (!t.byUid[uid] || seen[uid])
            continue;
        PendingChange c{which, PendingChange::Kind::Delete, quint32(uid), t.byUid[uid]->termin, {}};
        if (withSql)
            c.sql = handler.deleteStatement(t.loaded, valuesOf(t, *t.byUid[uid]));
        out->push_back(std::move(c));
    }
    for (auto &c : updates)
        out->push_back(std::move(c));
    for (auto &c : inserts)
        out->push_back(std::move(c));
}

int EditorBaseline::pendingCount(const DataRows &rows, const ControlPoints &points) const
{
    // Counts without building SQL, which spares the work of composing statements.
    std::vector<PendingChange> out;
    collect(m_data, rows, PendingChange::Table::Data, &out, false);
    collect(m_points, points, PendingChange::Table::ControlPoints, &out, false);
    return int(out.size());
}

std::vector<PendingChange> EditorBaseline::pending(const DataRows &rows, const ControlPoints &points) const
{
    std::vector<PendingChange> out;
    collect(m_data, rows, PendingChange::Table::Data, &out, true);
    collect(m_points, points, PendingChange::Table::ControlPoints, &out, true);
    return out;
}

void EditorBaseline::accept(const std::vector<const PendingChange *> &changes, const DataRows &rows,
                            const ControlPoints &points)
{
    // Built on the first lookup, once for all changes.
    std::vector<int> dataIndex;
    std::vector<int> pointIndex;
    auto update = [&](auto &table, const auto &current, std::vector<int> &index, const PendingChange &c) {
        // Clearing the entry stops the next comparison from finding the row missing and deleting
        // it again.
        if (c.kind == PendingChange::Kind::Delete) {
            if (c.uid < table.byUid.size())
                table.byUid[c.uid].reset();
            return;
        }
        // The baseline takes the row as it is now, not the values in the statement. The rows
        // passed in must therefore still be those pending() saw, or an unsaved edit would count as
        // written.
        const auto *row = rowWithUid(current, c.uid, index);
        if (!row)
            return;
        if (c.uid >= table.byUid.size())
            table.byUid.resize(size_t(c.uid) + 1);
        table.byUid[c.uid] = *row;
    };
    for (const PendingChange *c : changes) {
        if (c->table == PendingChange::Table::Data)
            update(m_data, rows, dataIndex, *c);
        else
            update(m_points, points, pointIndex, *c);
    }
}

void EditorBaseline::acceptAll(const DataRows &rows, const ControlPoints &points)
{
    auto rebase = [](auto &table, const auto &current) {
        // Old entries are emptied first; otherwise rows already deleted would come up as DELETEs
        // again.
        table.byUid.assign(table.byUid.size(), std::nullopt);
        for (const auto &r : current) {
            if (r.uid >= table.byUid.size())
                table.byUid.resize(size_t(r.uid) + 1);
            table.byUid[r.uid] = r;
        }
    };
    rebase(m_data, rows);
    rebase(m_points, points);
}

// ---- saving -----------------------------------------------------------------------------------

namespace {

QString failureLine(const SaveFailure &f)
{
    return f.change.rowText() + QStringLiteral(": ") + f.result;
}

bool keepGoing(const SaveProgress &progress, int done, int total, const QString &result)
{
    // Calling an empty std::function would throw, so a save without a progress callback simply
    // goes on.
    return !progress || progress(done, total, result);
}

SaveResult nothingToSave()
{
    SaveResult r;
    r.text = QStringLiteral("Nema promjena za spremanje.");
    return r;
}

} // namespace

SaveResult saveInTransaction(data::TZUVA_DM &dm, const std::vector<PendingChange> &changes,
                             const SaveProgress &progress)
{
    if (changes.empty())
        return nothingToSave();
    SaveResult r;
    r.total = int(changes.size());
    QSqlDatabase db = dm.database();
    // Tested from left to right, so a transaction is started only on a valid, open connection.
    if (!db.isValid() || !db.isOpen() || !db.transaction()) {
        r.outcome = SaveResult::Outcome::NotSaved;
        r.text = QStringLiteral("Spremanje nije uspjelo, nijedna promjena nije spremljena: transakcija se ne može započeti.");
        return r;
    }
    int done = 0;
    for (const PendingChange &c : changes) {
        const data::Result result = dm.ExecSQL(c.sql);
        ++done;
        if (!result.ok()) {
            // The rollback also undoes the statements that had succeeded, so succeeded stays 0 and
            // saved stays empty.
            db.rollback();
            r.outcome = SaveResult::Outcome::NotSaved;
            r.failures.append({c, result.text()});
            r.text = QStringLiteral("Spremanje nije uspjelo, nijedna promjena nije spremljena.\n")
                + failureLine(r.failures.constLast())
                + QStringLiteral("\nSve promjene ostaju u uređivaču.");
            return r;
        }
        // The callback runs before the commit, so a stop after the last statement still discards
        // everything.
        if (!keepGoing(progress, done, r.total, result.text())) {
            db.rollback();
            r.outcome = SaveResult::Outcome::Cancelled;
            r.text = QStringLiteral("Spremanje prekinuto, nijedna promjena nije spremljena.");
            return r;
        }
    }
    if (!db.commit()) {
        db.rollback();
        r.outcome = SaveResult::Outcome::NotSaved;
        r.text = QStringLiteral("Spremanje nije uspjelo, nijedna promjena nije spremljena.\n")
            + QStringLiteral("Potvrda transakcije nije uspjela.");
        return r;
    }
    r.outcome = SaveResult::Outcome::Saved;
    r.succeeded = r.total;
    // Filled only after the commit; the values are positions in changes.
    for (size_t i = 0; i < changes.size(); ++i)
        r.saved.push_back(i);
    r.text = QStringLiteral("Spremljeno promjena: %1.").arg(r.succeeded);
    return r;
}

SaveResult saveOneByOne(data::TZUVA_DM &dm, const std::vector<PendingChange> &changes,
                        const SaveProgress &progress)
{
    if (changes.empty())
        return nothingToSave();
    SaveResult r;
    r.total = int(changes.size());
    bool cancelled = false;
    int done = 0;
    for (const PendingChange &c : changes) {
        const data::Result result = dm.ExecSQL(c.sql);
        ++done;
        if (result.ok()) {
            ++r.succeeded;
            // done has already been raised, so the position of this change is done - 1.
            r.saved.push_back(size_t(done - 1));
        } else {
            r.failures.append({c, result.text()});
        }
        if (!keepGoing(progress, done, r.total, result.text())) {
            // A stop after the last statement leaves nothing unsent and does not count as a
            // cancel.
            cancelled = done < r.total;
            break;
        }
    }
    r.text = QStringLiteral("Spremljeno promjena: %1 od %2.").arg(r.succeeded).arg(r.total);
    // Cancelled takes precedence over PartlySaved, but failures are still listed below. If the
    // second of 5 changes fails and the user stops after the third, saved is {0, 2} and the text
    // says 2 of 5.
    if (cancelled) {
        r.outcome = SaveResult::Outcome::Cancelled;
        r.text += QStringLiteral("\nSpremanje prekinuto; nespremljene promjene ostaju u uređivaču.");
    } else if (r.failures.isEmpty()) {
        r.outcome = SaveResult::Outcome::Saved;
    } else {
        r.outcome = SaveResult::Outcome::PartlySaved;
    }
    if (!r.failures.isEmpty()) {
        r.text += QStringLiteral("\nNije spremljeno %1 (ostaju u uređivaču za ponovni pokušaj):").arg(r.failures.size());
        for (const SaveFailure &f : std::as_const(r.failures))
            r.text += u'\n' + failureLine(f);
    }
    return r;
}

} // namespace zuva::correction
