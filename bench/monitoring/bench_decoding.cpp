// Goal: decoding a 268-byte flash block or a day record for the detail pane within 20 us. The
// block (two days of two channels: four records) and the records are the test fixtures; the
// parse alone is measured beside the whole display text for the ratio, and the parameter block's
// decode and encode for comparison.
//
//   <build>/bench/monitoring/bench_decoding

#include "core/monitoring/blocklist.h"
#include "core/monitoring/dayrecord.h"
#include "core/station/paramblock.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace zuva;

namespace {

QByteArray fixture(const char *folder, const char *name)
{
    QFile f(QString::fromLatin1(folder) + u'/' + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing %s", name);
    return f.readAll();
}

const monitoring::DecodeContext Context { QDateTime(QDate(2024, 3, 5), QTime(14, 0), Qt::UTC), false };
const monitoring::StationScope Station { 1003, 2 };

void BM_DayRecordParse(benchmark::State &state)
{
    const QString text = QString::fromLatin1(fixture(ZUVA_MONITORING_GOLDEN, "single_ch1.in"));
    for (auto _ : state)
        benchmark::DoNotOptimize(monitoring::DecodeDayRecord(text, Context));
}
BENCHMARK(BM_DayRecordParse);

void BM_DayRecordShow(benchmark::State &state)
{
    const QString text = QString::fromLatin1(fixture(ZUVA_MONITORING_GOLDEN, "single_ch1.in"));
    for (auto _ : state)
        benchmark::DoNotOptimize(monitoring::ShowDayRecord(text, Context));
}
BENCHMARK(BM_DayRecordShow);

void BM_TwoChannelRecordShow(benchmark::State &state)
{
    const QString text = QString::fromLatin1(fixture(ZUVA_MONITORING_GOLDEN, "two_channel_hour5.in"));
    for (auto _ : state)
        benchmark::DoNotOptimize(monitoring::ShowDayRecord(text, Context));
}
BENCHMARK(BM_TwoChannelRecordShow);

void BM_FlashBlockShow(benchmark::State &state)
{
    const QByteArray block = fixture(ZUVA_MONITORING_GOLDEN, "block_list.in").left(monitoring::FlashBlockSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(monitoring::ShowBlockList(block, Station, Context));
    state.SetBytesProcessed(state.iterations() * block.size());
}
BENCHMARK(BM_FlashBlockShow);

void BM_ParamBlockDecode(benchmark::State &state)
{
    const QByteArray block = fixture(ZUVA_STATION_GOLDEN, "block_v82.bin");
    for (auto _ : state)
        benchmark::DoNotOptimize(station::decodeParamBlock(block));
}
BENCHMARK(BM_ParamBlockDecode);

void BM_ParamBlockEncode(benchmark::State &state)
{
    const station::ParamBlock p = station::decodeParamBlock(fixture(ZUVA_STATION_GOLDEN, "block_v82.bin"));
    const QString number = QStringLiteral("38598765432");
    for (auto _ : state)
        benchmark::DoNotOptimize(station::encodeParamBlock(p, number));
}
BENCHMARK(BM_ParamBlockEncode);

} // namespace

BENCHMARK_MAIN();
