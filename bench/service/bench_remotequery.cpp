// The same 100 000-row PODACI query on the embedded database directly (the local mode's load) and
// through the service program over loopback (the remote mode's TableQuery: the service's fetch,
// table stream, level-1 compression, transfer, inflate and load). Goal: remote at most 2x local.
//   BM_Local         QIBASE query + LoadSqlRows into a MemTable
//   BM_Remote        TTCPprijemDaemon::TableQuery against zuva_servis on 127.0.0.1
//   BM_QueryRatio    both in one run; counter "ratio" = remote / local (wall time)
// And the same query through Firebird's own TCP protocol, against a Firebird server this program
// starts on 127.0.0.1 (Debian's /usr/sbin/firebird, package firebird3.0-server; a private folder,
// port and security database; stopped at the end). Goal: the service no slower than the database's
// own wire. The server runs with WireCrypt = Disabled, as the service's plain TCP link is not
// encrypted either; the label says what the attachment really got.
//   BM_Wire          QIBASE over 127.0.0.1/port + LoadSqlRows into a MemTable
//   BM_WireRatio     wire and service alternating in one run; "wire_ms", "service_ms",
//                    "ratio" = service / wire
// Run (from the build folder; the server's start adds a few seconds to the first wire benchmark):
//   bench/service/bench_remotequery --benchmark_filter='Wire'
#include "core/app/timebase.h"
#include "core/data/sqlload.h"
#include "core/service/tcpprijemdaemon.h"
#include "tests/support/firebirdserver.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100000;
const QString kSelect = QStringLiteral("select * from PODACI");

struct Fixture
{
    QTemporaryDir dir;
    QString fdb;
    QString error;
    zuva::testsupport::ServisRunner servis;
    std::unique_ptr<zuva::service::TTCPprijemDaemon> daemon;
    // The Firebird server's own copy of the database (it holds its file exclusively), started on
    // first use.
    QString wireFdb;
    bool wireTried = false;
    QString wireError;
    QString wireLabel;
    zuva::testsupport::FirebirdServer server;

    ~Fixture()
    {
        daemon.reset();
        servis.stop();
        for (const QString &name : {QStringLiteral("local"), QStringLiteral("wire")}) {
            if (!QSqlDatabase::contains(name))
                continue;
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        server.stop();
    }
};

QString prepare(Fixture &fx)
{
    fx.fdb = fx.dir.filePath(QStringLiteral("zuva.fdb"));
    QString error = zuva::testsupport::createSchemaDatabase(fx.fdb);
    if (!error.isEmpty())
        return error;
    {
        QSqlDatabase db = zuva::testsupport::openEmbedded(fx.fdb, QStringLiteral("fill"));
        db.transaction();
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("execute block as declare i integer = 0; begin "
                                   "while (i < %1) do begin "
                                   "insert into PODACI values (101 + mod(:i, 10), dateadd(:i / 10 hour to timestamp '2023-01-01 00:00:00'), 1, "
                                   ":i * 0.5, 0, :i * 0.5, 'D'); i = i + 1; end end")
                        .arg(kRows)))
            return q.lastError().text();
        q.finish();
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    fx.wireFdb = fx.dir.filePath(QStringLiteral("wire.fdb"));
    if (!QFile::copy(fx.fdb, fx.wireFdb))
        return QStringLiteral("cannot copy the database for the Firebird server");

    zuva::testsupport::ServisSettings settings;
    settings.database = QStringLiteral("zuva.fdb");
    settings.users = {{QStringLiteral("bench"), QStringLiteral("bench-lozinka")}};
    settings.extra = {QStringLiteral("kompresija_od=4096"), QStringLiteral("evidencija=0")};
    error = fx.servis.start(fx.dir.path(), settings);
    if (!error.isEmpty())
        return QStringLiteral("zuva_servis did not start: ") + error;

    zuva::app::TPrijemParam p =
        zuva::testsupport::serviceParams(fx.servis.tcpPort(), QStringLiteral("bench"), QStringLiteral("bench-lozinka"));
    p.timeoutMs = 60000;
    fx.daemon = std::make_unique<zuva::service::TTCPprijemDaemon>(p);
    fx.daemon->start();
    while (!fx.daemon->loopRuns())
        QThread::msleep(1);
    if (!fx.daemon->OpenLink(p.serviceHost, p.servicePort, false))
        return QStringLiteral("OpenLink: ") + fx.daemon->lastStatus();
    return {};
}

Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        fx->error = prepare(*fx);
        return fx;
    }();
    return *f;
}

constexpr auto kWireCrypt = zuva::testsupport::FirebirdServer::WireCrypt::Disabled;

QSqlDatabase openWire(Fixture &fx)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("wire"));
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(fx.server.port());
    db.setDatabaseName(fx.wireFdb);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(fx.server.password());
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1250"));
    db.open();
    return db;
}

// Starts the server once; empty when the wire benchmarks can run.
QString wireReady()
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty())
        return fx.error;
    if (fx.wireTried)
        return fx.wireError;
    fx.wireTried = true;
    fx.wireError = fx.server.start(fx.dir.path(), zuva::testsupport::firebirdRoot(), kWireCrypt);
    if (!fx.wireError.isEmpty()) {
        fx.wireError = QStringLiteral("Firebird server: ") + fx.wireError;
        return fx.wireError;
    }
    QSqlDatabase db = openWire(fx);
    if (!db.isOpen()) {
        fx.wireError = QStringLiteral("attach over TCP: ") + db.lastError().text();
        return fx.wireError;
    }
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("select rdb$get_context('SYSTEM', 'WIRE_ENCRYPTED'), "
                              "rdb$get_context('SYSTEM', 'WIRE_COMPRESSED'), mon$auth_method "
                              "from mon$attachments where mon$attachment_id = current_connection")) &&
        q.next())
        fx.wireLabel = QStringLiteral("WireCrypt=%1 encrypted=%2 compressed=%3 auth=%4 port=%5")
                           .arg(zuva::testsupport::FirebirdServer::cryptName(kWireCrypt), q.value(0).toString(),
                                q.value(1).toString(), q.value(2).toString().trimmed())
                           .arg(fx.server.port());
    q.finish();
    db.commit();
    return {};
}

bool loadWire(zuva::data::MemTable &t, QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("wire"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(kSelect)) {
        *error = q.lastError().text();
        return false;
    }
    return zuva::data::LoadSqlRows(q, t, error);
}

bool loadLocal(zuva::data::MemTable &t, QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("local"));
    if (!db.isValid())
        db = zuva::testsupport::openEmbedded(fixture().fdb, QStringLiteral("local"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(kSelect)) {
        *error = q.lastError().text();
        return false;
    }
    return zuva::data::LoadSqlRows(q, t, error);
}

void BM_Local(benchmark::State &state)
{
    if (!fixture().error.isEmpty()) {
        state.SkipWithError(qPrintable(fixture().error));
        return;
    }
    for (auto _ : state) {
        zuva::data::MemTable t;
        QString error;
        if (!loadLocal(t, &error) || t.rowCount() != kRows)
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_Local)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Remote(benchmark::State &state)
{
    if (!fixture().error.isEmpty()) {
        state.SkipWithError(qPrintable(fixture().error));
        return;
    }
    for (auto _ : state) {
        zuva::data::MemTable t;
        const zuva::data::Result result = fixture().daemon->TableQuery(t, kSelect);
        if (!result.ok() || t.rowCount() != kRows)
            state.SkipWithError(qPrintable(result.text()));
        benchmark::DoNotOptimize(t);
    }
    state.SetLabel(fixture().daemon->lastStatus().toStdString());
}
BENCHMARK(BM_Remote)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QueryRatio(benchmark::State &state)
{
    if (!fixture().error.isEmpty()) {
        state.SkipWithError(qPrintable(fixture().error));
        return;
    }
    double local = 0;
    double remote = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            zuva::data::MemTable m;
            QString error;
            loadLocal(m, &error);
        }
        const qint64 a = t.nsecsElapsed();
        {
            zuva::data::MemTable m;
            fixture().daemon->TableQuery(m, kSelect);
        }
        const qint64 b = t.nsecsElapsed();
        local += double(a);
        remote += double(b - a);
    }
    state.counters["local_ms"] = local / 1e6 / double(state.iterations());
    state.counters["remote_ms"] = remote / 1e6 / double(state.iterations());
    state.counters["ratio"] = remote / local;
}
BENCHMARK(BM_QueryRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Wire(benchmark::State &state)
{
    const QString error = wireReady();
    if (!error.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state) {
        zuva::data::MemTable t;
        QString loadError;
        if (!loadWire(t, &loadError) || t.rowCount() != kRows) {
            state.SkipWithError(qPrintable(loadError));
            break;
        }
        benchmark::DoNotOptimize(t);
    }
    state.SetLabel(fixture().wireLabel.toStdString());
}
BENCHMARK(BM_Wire)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WireRatio(benchmark::State &state)
{
    const QString error = wireReady();
    if (!error.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    double wire = 0;
    double service = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            zuva::data::MemTable m;
            QString loadError;
            if (!loadWire(m, &loadError) || m.rowCount() != kRows) {
                state.SkipWithError(qPrintable(loadError));
                break;
            }
        }
        const qint64 a = t.nsecsElapsed();
        {
            zuva::data::MemTable m;
            const zuva::data::Result result = fixture().daemon->TableQuery(m, kSelect);
            if (!result.ok() || m.rowCount() != kRows) {
                state.SkipWithError(qPrintable(result.text()));
                break;
            }
        }
        const qint64 b = t.nsecsElapsed();
        wire += double(a);
        service += double(b - a);
    }
    if (state.iterations() == 0 || wire <= 0)
        return;
    state.counters["wire_ms"] = wire / 1e6 / double(state.iterations());
    state.counters["service_ms"] = service / 1e6 / double(state.iterations());
    state.counters["ratio"] = service / wire;
    state.SetLabel(fixture().wireLabel.toStdString());
}
BENCHMARK(BM_WireRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

} // namespace

int main(int argc, char **argv)
{
    zuva::app::fixProcessTimeZone();
    // The service and this process open the same database file: the engine must run in Classic mode.
    if (qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", ZUVA_FIREBIRD_ROOT);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete &fixture();
    return 0;
}
