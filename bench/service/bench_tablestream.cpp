// A compressed reply of 100 000 PODACI rows, as the service sends it:
//   BM_Inflate           inflating alone (the floor of decoding a reply)
//   BM_InflateAndLoad    inflating whole, then loading into the in-memory table (the general path)
//   BM_ReadCompressed    inflating and loading in one pass, as the program reads a table reply
//   BM_DecodeRatio       one pass against inflating alone in one run, counter "ratio" =
//                        (inflate + load) / inflate; goal <= 1.3
//   BM_TableMemory       heap bytes of the loaded table, counter "ratio" = heap / text size; goal <= 3
#include "core/data/memtable.h"
#include "core/service/compression.h"
#include "core/service/tablereply.h"
#include "core/service/tablestream.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <ctime>
#include <malloc.h>

using zuva::data::FieldType;
using zuva::data::MemTable;
using namespace zuva::service;

namespace {

constexpr int kRows = 100000;
const QByteArray kTablePrefix(">>SQLtable:");

struct Fixture
{
    QByteArray text;       // the table stream
    QByteArray compressed; // the reply body after "_compress:"
    QByteArray reply;      // the whole reply: "_compress:" + zlib(">>SQLtable:" + text)

    Fixture()
    {
        MemTable t({{QStringLiteral("kod_stanice"), FieldType::Integer},
                    {QStringLiteral("termin"), FieldType::DateTime},
                    {QStringLiteral("tip"), FieldType::SmallInt},
                    {QStringLiteral("podatak"), FieldType::Float},
                    {QStringLiteral("korekcija"), FieldType::Float},
                    {QStringLiteral("pravi_podatak"), FieldType::Float},
                    {QStringLiteral("redovan"), FieldType::String, 1}});
        t.reserve(kRows);
        const qint64 start = MemTable::wallMsecsOf(QDateTime(QDate(2012, 1, 1), QTime(1, 0), Qt::UTC));
        for (int i = 0; i < kRows; ++i) {
            const int r = t.appendRow();
            t.setInteger(r, 0, 150 + i % 40);
            t.setWallMsecs(r, 1, start + qint64(i) * 3600000);
            t.setInteger(r, 2, 1);
            const double v = 120 + (i * 37) % 400;
            t.setReal(r, 3, v);
            t.setReal(r, 4, (i % 17 == 0) ? 5 : 0);
            t.setReal(r, 5, v + ((i % 17 == 0) ? 5 : 0));
            t.setText(r, 6, (i % 5) ? QStringLiteral("D") : QStringLiteral("N"));
        }
        text = writeTableStream(t, QStringLiteral("PODACI"));
        reply = compressReply(QByteArray(kTablePrefix + text), 1);
        compressed = reply.sliced(kCompressPrefixLength);
    }
};

const Fixture &fixture()
{
    static const Fixture f;
    return f;
}

void BM_Inflate(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        auto out = inflateZlib(f.compressed);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * f.text.size());
    state.counters["text_MB"] = double(f.text.size()) / 1e6;
    state.counters["compressed_MB"] = double(f.compressed.size()) / 1e6;
}
BENCHMARK(BM_Inflate)->Unit(benchmark::kMillisecond);

// The general path: the reply inflated whole, then read.
bool readGeneral(const Fixture &f, MemTable &t, QString *error)
{
    const QByteArray plain = *inflateZlib(f.compressed);
    return readTableStream(QByteArrayView(plain).sliced(kTablePrefix.size()), t, error) && t.rowCount() == kRows;
}

void BM_InflateAndLoad(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        MemTable t;
        QString error;
        if (!readGeneral(f, t, &error))
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(state.iterations() * f.text.size());
}
BENCHMARK(BM_InflateAndLoad)->Unit(benchmark::kMillisecond);

bool readReply(const Fixture &f, MemTable &t)
{
    qsizetype inflated = 0;
    return readCompressedTable(f.reply, kTablePrefix, t, kMaxInflatedSize, &inflated) && t.rowCount() == kRows;
}

void BM_ReadCompressed(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        MemTable t;
        if (!readReply(f, t))
            state.SkipWithError("the reply did not read");
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(state.iterations() * f.text.size());
}
BENCHMARK(BM_ReadCompressed)->Unit(benchmark::kMillisecond);

// CPU time of this thread (page faults included): the machines this runs on are often shared, and
// wall time then measures the neighbours.
double threadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void BM_DecodeRatio(benchmark::State &state)
{
    const Fixture &f = fixture();
    // Every large block fresh from the system, as for a reply after other work: glibc otherwise
    // raises its mmap threshold after the first free of a large block and then serves the next
    // one warm from its heap, which would flatter whichever side runs second.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    double inflateSecs = 0;
    double decodeSecs = 0;
    double generalSecs = 0;
    for (auto _ : state) {
        // Both as a reply is really handled: a fresh buffer, and for the decode a fresh table.
        const double t0 = threadSeconds();
        auto plain = inflateZlib(f.compressed);
        benchmark::DoNotOptimize(plain);
        const double t1 = threadSeconds();
        plain.reset();
        const double t2 = threadSeconds();
        {
            MemTable t;
            if (!readReply(f, t))
                state.SkipWithError("the reply did not read");
            benchmark::DoNotOptimize(t);
        }
        const double t3 = threadSeconds();
        {
            MemTable t;
            QString error;
            if (!readGeneral(f, t, &error))
                state.SkipWithError(qPrintable(error));
            benchmark::DoNotOptimize(t);
        }
        const double t4 = threadSeconds();
        inflateSecs += t1 - t0;
        decodeSecs += t3 - t2;
        generalSecs += t4 - t3;
    }
    state.counters["inflate_ms"] = inflateSecs * 1000 / double(state.iterations());
    state.counters["decode_ms"] = decodeSecs * 1000 / double(state.iterations());
    state.counters["general_ms"] = generalSecs * 1000 / double(state.iterations());
    state.counters["ratio"] = decodeSecs / inflateSecs;
}
BENCHMARK(BM_DecodeRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_TableMemory(benchmark::State &state)
{
    const Fixture &f = fixture();
    const QByteArray &reply = f.text;
    double ratio = 0;
    double bytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = heapInUse();
        auto t = std::make_unique<MemTable>();
        QString error;
        readTableStream(reply, *t, &error);
        const size_t after = heapInUse();
        bytes = double(after - before);
        ratio = bytes / double(reply.size());
        benchmark::DoNotOptimize(t);
    }
    state.counters["table_MB"] = bytes / 1e6;
    state.counters["text_MB"] = double(reply.size()) / 1e6;
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_TableMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
