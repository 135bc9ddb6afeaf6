#pragma once

#include "core/correction/rows.h"
#include "core/data/memtable.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::correction {

// The editor keeps its rows in memory and writes nothing until the user saves. What is to be
// written is the difference between the rows now and what the database held at the load (the
// baseline): a loaded row that is gone is a DELETE, a changed one an UPDATE found by its loaded
// key, a new one an INSERT. So an edit undone leaves nothing to save, and the count in the save
// question is the net number of changes, one statement each (the same statements the delta
// handler writes, in both modes).
//
// Order of the statements: data rows before control points; in each, DELETEs, then UPDATEs,
// then INSERTs, so that a row deleted and added again at the same time stamp does not collide
// with itself on the table's key.

struct PendingChange
{
    enum class Table : quint8 { Data, ControlPoints };
    enum class Kind : quint8 { Insert, Update, Delete };
    Table table = Table::Data;
    Kind kind = Kind::Update;
    quint32 uid = 0;
    WallMsecs termin = 0; // the row's time stamp (the loaded one for a DELETE)
    QString sql;

    // "Podatak 05.03.2024 14:00:00" / "Kontrolna točka 05.03.2024 08:30:00": how failures name rows.
    QString rowText() const;
};

class EditorBaseline final
{
public:
    // loadedData/loadedPoints: the results the editor loaded (their columns give the statements'
    // column names and types, their cells the values of columns the editor does not edit).
    void reset(const data::MemTable &loadedData, const DataRows &rows, const data::MemTable &loadedPoints,
               const ControlPoints &points, qint64 station, int tip);

    int pendingCount(const DataRows &rows, const ControlPoints &points) const;
    std::vector<PendingChange> pending(const DataRows &rows, const ControlPoints &points) const;

    // The database now holds what these changes wrote.
    void accept(const std::vector<const PendingChange *> &changes, const DataRows &rows, const ControlPoints &points);
    void acceptAll(const DataRows &rows, const ControlPoints &points);

private:
    template<typename Row>
    struct Table
    {
        data::MemTable loaded;                 // columns and the loaded cells
        std::vector<std::optional<Row>> byUid; // what the database holds, by uid
        QString name;
        QList<int> keys;
    };
    QVariantList dataValues(const DataRow &r) const;
    QVariantList pointValues(const ControlPoint &p) const;
    template<typename Row>
    void collect(const Table<Row> &t, const std::vector<Row> &rows, PendingChange::Table which,
                 std::vector<PendingChange> *out, bool withSql) const;
    template<typename Row>
    QVariantList valuesOf(const Table<Row> &t, const Row &r) const;

    Table<DataRow> m_data;
    Table<ControlPoint> m_points;
    qint64 m_station = 0;
    int m_tip = 1;
};

// ---- saving -----------------------------------------------------------------------------------

struct SaveFailure
{
    PendingChange change;
    QString result; // the statement's error text
};

struct SaveResult
{
    enum class Outcome : quint8 {
        NothingToSave,
        Saved,      // every change is in the database
        PartlySaved, // remote: some statements failed; they stay pending in the editor
        NotSaved,   // local: a statement failed, the transaction was rolled back, every edit stays
        Cancelled   // the user stopped it (local: nothing saved; remote: the rest stays pending)
    };
    Outcome outcome = Outcome::NothingToSave;
    int total = 0;
    int succeeded = 0;
    QList<SaveFailure> failures;
    QString text; // what the window shows at the end (Croatian, lines separated by "\n")
    std::vector<size_t> saved; // indices of the changes the database now holds
    bool ok() const { return outcome == Outcome::Saved || outcome == Outcome::NothingToSave; }
};

// Called after every statement: done of total, the statement's result text (for the status bar).
// Returning false cancels the save. A window turns it into a progress bar with a cancel button
// (worth showing from a few hundred statements on) and lets events run inside it.
using SaveProgress = std::function<bool(int done, int total, const QString &result)>;

// Local mode: every statement in one transaction of the data module's connection; the first
// failure rolls everything back and names its row (nothing is saved, `saved` stays empty).
SaveResult saveInTransaction(data::TZUVA_DM &dm, const std::vector<PendingChange> &changes,
                             const SaveProgress &progress);
// Remote mode: statement by statement through the service; a failure does not stop the rest;
// `saved` lists the statements that succeeded, so the failed ones stay pending.
SaveResult saveOneByOne(data::TZUVA_DM &dm, const std::vector<PendingChange> &changes,
                        const SaveProgress &progress);

} // namespace zuva::correction
