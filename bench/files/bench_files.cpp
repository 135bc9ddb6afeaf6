// Whole-year SV export of one channel (8 784 hourly rows of 2024) from the embedded database, with
// its parts (the year's query alone, the year image alone) for the ratios; and the automatic SV
// filling of 50 channels over 30 days against the hourly loads of the same 50 channels, which a
// data table refresh makes anyway.
//
// Run with FIREBIRD pointing at an engine root in Classic mode, as the tests do:
//   FIREBIRD=<build>/firebird TZ=UTC <build>/bench/files/bench_files

#include "core/app/timebase.h"
#include "core/data/dataset.h"
#include "core/data/memtable.h"
#include "core/data/zuvadm.h"
#include "core/files/exportcommands.h"
#include "core/files/svautofill.h"
#include "core/files/svexport.h"
#include "core/files/svformat.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kYearRows = 8784; // 2024, hourly
constexpr int kChannels = 50;
constexpr int kDays = 30;
constexpr int kStation = 123;

struct Fixture
{
    QTemporaryDir dir;
    QString fdb;
    QString error;
};

void run(QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery q(db);
    if (error->isEmpty() && !q.exec(sql))
        *error = q.lastError().text();
}

Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        fx->fdb = fx->dir.filePath(QStringLiteral("bench.fdb"));
        fx->error = zuva::testsupport::createSchemaDatabase(fx->fdb);
        if (!fx->error.isEmpty())
            return fx;
        {
            QSqlDatabase db = zuva::testsupport::openEmbedded(fx->fdb, QStringLiteral("fill"));
            db.transaction();
            run(db, QStringLiteral("insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"vodotok\", \"br_dec1\", "
                                   "\"br_dec2\") values (%1, 'ZG', 'Zagreb', 'Sava', 2, 2)").arg(kStation), &fx->error);
            // One channel, every hour of 2024 from 01:00 on 1 January to 00:00 on 1 January 2025.
            run(db, QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                   "insert into PODACI values (%2, dateadd(:i hour to timestamp '2024-01-01 00:00:00'), 1, "
                                   "mod(:i, 500) + 100, 0, mod(:i, 500) + 100, 'D'); i = i + 1; end end")
                    .arg(kYearRows).arg(kStation), &fx->error);
            // 50 more stations, 30 days each.
            run(db, QStringLiteral("execute block as declare s integer = 0; declare i integer; begin "
                                   "while (s < %1) do begin i = 1; while (i <= %2) do begin "
                                   "insert into PODACI values (1000 + :s, dateadd(:i hour to timestamp '2024-03-01 00:00:00'), 1, "
                                   ":i + :s, 0, :i + :s, 'D'); i = i + 1; end s = s + 1; end end")
                    .arg(kChannels).arg(kDays * 24), &fx->error);
            if (fx->error.isEmpty() && !db.commit())
                fx->error = db.lastError().text();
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

// One module for the whole run, as the program keeps one.
zuva::data::TZUVA_DM *module(benchmark::State &state)
{
    if (!fixture().error.isEmpty()) {
        state.SkipWithError(qPrintable(fixture().error));
        return nullptr;
    }
    static zuva::data::TZUVA_DM *dm = [] {
        auto *m = new zuva::data::TZUVA_DM(params());
        m->Connect();
        return m;
    }();
    if (!(dm->connectionFlags() & zuva::data::TZUVA_DM::LocalConnected)) {
        state.SkipWithError(qPrintable(dm->connectionErrors()));
        return nullptr;
    }
    return dm;
}

// The whole command: station, year query, image, save.
void BM_SvExportYear(benchmark::State &state)
{
    zuva::data::TZUVA_DM *dm = module(state);
    if (!dm)
        return;
    QTemporaryDir out;
    zuva::files::ExportCommands ex(*dm, out.path());
    const auto req = zuva::files::svDataRequest(kStation, 2024, 1, 2, state.range(0) != 0);
    for (auto _ : state) {
        const zuva::files::ExportResult r = ex.svLocal(req);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.resultText));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kYearRows);
}

// The year's query loaded into a table: the part the database decides.
void BM_SvExportYearQueryOnly(benchmark::State &state)
{
    zuva::data::TZUVA_DM *dm = module(state);
    if (!dm)
        return;
    const QString sql = zuva::files::svDataSql(kStation, 2024, 1, false);
    for (auto _ : state) {
        zuva::data::Dataset ds(QStringLiteral("b"));
        if (!dm->OpenQuery(ds, sql) || ds.table().rowCount() != kYearRows - 1) { // 1 January 2025 00:00 is not in the year
            state.SkipWithError("query failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kYearRows);
}

// The year image from rows already in memory: this library's own part.
void BM_SvYearImageOnly(benchmark::State &state)
{
    zuva::data::MemTable rows({{QStringLiteral("termin"), zuva::data::FieldType::DateTime, 0},
                               {QStringLiteral("pravi_podatak"), zuva::data::FieldType::Float, 0}});
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 1; i <= kYearRows; ++i) {
        const int r = rows.appendRow();
        rows.setDateTime(r, 0, start.addSecs(3600LL * i));
        rows.setReal(r, 1, 100 + i % 500);
    }
    const auto runner = [&](const QString &sql, zuva::data::MemTable &out, QString *) {
        if (sql.contains(QLatin1String("STANICE")))
            out.reset({{QStringLiteral("ime"), zuva::data::FieldType::String, 16}});
        else
            out = rows;
        return true;
    };
    const auto req = zuva::files::svDataRequest(kStation, 2024, 1, 2, false);
    for (auto _ : state) {
        const zuva::files::SvExportBuild b = zuva::files::buildSvExport(req, false, runner);
        benchmark::DoNotOptimize(b.file.data());
    }
    state.SetItemsProcessed(state.iterations() * kYearRows);
}

// The refresh's own floor for 50 channels over 30 days: their hourly loads.
void BM_HourlyLoads50x30(benchmark::State &state)
{
    zuva::data::TZUVA_DM *dm = module(state);
    if (!dm)
        return;
    for (auto _ : state) {
        for (int s = 0; s < kChannels; ++s) {
            zuva::data::Dataset ds(QStringLiteral("b"));
            dm->OpenQuery(ds, QStringLiteral("select \"pravi_podatak\", \"termin\", \"podatak\" protok, \"redovan\" from podaci "
                                             "where (\"termin\" > '2024/3/1') and (\"termin\" < '2024/3/31') and (\"tip\" = 1) "
                                             "and (\"kod_stanice\" = %1) order by \"termin\"").arg(1000 + s));
            benchmark::DoNotOptimize(ds.table().rowCount());
        }
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kDays * 24);
}

// The automatic filling of the same 50 channels: arg 0 = files exist and hold the same values (the
// usual refresh), 1 = every value changes, 2 = the files are created first.
void BM_AutoFill50x30(benchmark::State &state)
{
    const int mode = int(state.range(0));
    QTemporaryDir folder;
    const QDateTime start(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    int round = 0;
    const auto fill = [&](const QString &dir, int offset) {
        for (int s = 0; s < kChannels; ++s) {
            zuva::files::SvFillTarget t{dir, QString::number(1000 + s), QStringLiteral("Stanica"), QStringLiteral("Rijeka"),
                                        QStringLiteral("cm"), 1, false, false, 2};
            zuva::files::SvAutoFiller filler(t);
            QString error;
            if (!filler.open(2024, &error))
                return false;
            for (int i = 1; i <= kDays * 24; ++i)
                filler.write(start.addSecs(3600LL * i), (i + s + offset) / 100.0, &error);
            filler.close(&error);
        }
        return true;
    };
    fill(folder.path(), 0);
    for (auto _ : state) {
        if (mode == 2) {
            state.PauseTiming();
            QTemporaryDir fresh;
            state.ResumeTiming();
            if (!fill(fresh.path(), 0)) {
                state.SkipWithError("fill failed");
                break;
            }
            state.PauseTiming();
            fresh.remove();
            state.ResumeTiming();
        } else if (!fill(folder.path(), mode == 1 ? ++round : 0)) {
            state.SkipWithError("fill failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kDays * 24);
}

BENCHMARK(BM_SvExportYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SvExportYearQueryOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SvYearImageOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HourlyLoads50x30)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AutoFill50x30)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    zuva::app::fixProcessTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
