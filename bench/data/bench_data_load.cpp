// How long loading 100 000 measurement rows from the embedded database into a MemTable takes,
// against only fetching them through the driver, and how much memory a loaded row costs against
// its text (one CSV line of the same values).

#include "core/app/timebase.h"
#include "core/data/sqlload.h"
#include "core/data/zuvadm.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kRows = 100000;
const QString kSelect = QStringLiteral("select * from PODACI");

// The one instance is allocated with new and not deleted, so the folder holding the database stays
// in place for every benchmark of the run.
struct Fixture
{
    QTemporaryDir dir;
    QString fdb;
    QString error;
};

// Built on the first call and shared afterwards. A failure is kept in error instead of being
// thrown, so each benchmark checks that text before it connects.
Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        fx->fdb = fx->dir.filePath(QStringLiteral("bench.fdb"));
        fx->error = zuva::testsupport::createSchemaDatabase(fx->fdb);
        if (!fx->error.isEmpty())
            return fx;
        {
            // The inner block makes the connection handle and both queries go out of scope before
            // removeDatabase, which Qt requires to be called with no open query on the connection.
            QSqlDatabase db = zuva::testsupport::openEmbedded(fx->fdb, QStringLiteral("fill"));
            db.transaction();
            // Row i = 25 goes to station 106 (101 + 25 mod 10) at 02:00 (25 / 10 in whole numbers)
            // with the value 12.5. Each station gets 10 000 consecutive hours, so no station and
            // time pair repeats.
            QSqlQuery q(db);
            // Ten stations, hourly values, like a year of PODACI for a small network.
            if (!q.exec(QStringLiteral(
                    "execute block as declare i integer = 0; begin "
                    "while (i < %1) do begin "
                    "insert into PODACI values (101 + mod(:i, 10), dateadd(:i / 10 hour to timestamp '2023-01-01 00:00:00'), 1, "
                    ":i * 0.5, 0, :i * 0.5, 'D'); i = i + 1; end end")
                            .arg(kRows)))
                fx->error = q.lastError().text();
            q.finish();
            if (!db.commit())
                fx->error = db.lastError().text();
            QSqlQuery count(db);
            // Counted only when nothing failed before, so an earlier error text is not
            // overwritten.
            if (fx->error.isEmpty() && (!count.exec(QStringLiteral("select count(*) from PODACI")) || !count.next()
                                        || count.value(0).toInt() != kRows))
                fx->error = QStringLiteral("PODACI not filled: ") + count.lastError().text();
            count.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        return fx;
    }();
    return *f;
}

zuva::app::TPrijemParam params()
{
    return zuva::testsupport::localParams(fixture().fdb);
}

// This is glibc's figure for the whole process, so only the difference between two readings says
// anything about a table.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The rows as text: one line per row, values separated by ";".
size_t textSize(const zuva::data::MemTable &t)
{
    size_t bytes = 0;
    for (int r = 0; r < t.rowCount(); ++r) {
        // The extra byte per cell stands for the separator, or for the line end after the last
        // cell: 101, 1 and D count 4 + 2 + 2 = 8 bytes.
        for (int c = 0; c < t.columnCount(); ++c)
            bytes += size_t(t.text(r, c).toUtf8().size()) + 1;
    }
    return bytes;
}

void BM_LoadIntoMemTable(benchmark::State &state)
{
    if (!fixture().error.isEmpty()) {
        state.SkipWithError(qPrintable(fixture().error));
        return;
    }
    zuva::data::TZUVA_DM dm(params());
    if (!dm.Connect()) {
        state.SkipWithError(qPrintable(dm.connectionErrors()));
        return;
    }
    size_t perRow = 0;
    for (auto _ : state) {
        // Closed before the first heap reading, so that whatever this releases from the previous
        // pass does not distort the growth measured for this one.
        dm.p1.close();
        const size_t before = heapInUse();
        if (!dm.OpenQuery(dm.p1, kSelect)) {
            state.SkipWithError("query failed");
            return;
        }
        // Whole bytes per row, overwritten on each pass, so the counter shows the last one. The
        // lower bound of 1 prevents a division by zero on an empty table.
        perRow = (heapInUse() - before) / size_t(std::max(1, dm.p1.table().rowCount()));
    }
    // Kept at 1 or more because it is the divisor of mem/text below.
    const size_t text = std::max<size_t>(1, textSize(dm.p1.table()) / size_t(std::max(1, dm.p1.table().rowCount())));
    state.counters["rows"] = dm.p1.table().rowCount();
    state.counters["bytes/row"] = double(perRow);
    state.counters["text/row"] = double(text);
    state.counters["mem/text"] = double(perRow) / double(text);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The floor: the driver's own fetch, every cell taken out as a QVariant and dropped.
void BM_FetchOnly(benchmark::State &state)
{
    if (!fixture().error.isEmpty()) {
        state.SkipWithError(qPrintable(fixture().error));
        return;
    }
    zuva::data::TZUVA_DM dm(params());
    if (!dm.Connect()) {
        state.SkipWithError(qPrintable(dm.connectionErrors()));
        return;
    }
    for (auto _ : state) {
        QSqlQuery q(dm.database());
        // Has to be set before exec; it lets the driver fetch without keeping earlier rows for
        // going back.
        q.setForwardOnly(true);
        q.exec(kSelect);
        const int cols = q.record().count();
        qint64 n = 0;
        while (q.next()) {
            // DoNotOptimize keeps the compiler from dropping the otherwise unused values.
            for (int c = 0; c < cols; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_FetchOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadIntoMemTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    zuva::app::fixProcessTimeZone();
    // Qt needs the application object before the SQL driver plugin is loaded, which first happens
    // when a benchmark calls fixture().
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
