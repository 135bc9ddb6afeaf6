// The same 100 000-row PODACI query on the embedded database directly (the local mode's load) and
// through the service program over loopback (the remote mode's TableQuery: the service's fetch,
// table stream, level-1 compression, transfer, inflate and load). Goal: remote at most 2x local.
//   BM_Local         QIBASE query + LoadSqlRows into a MemTable
//   BM_Remote        TTCPprijemDaemon::TableQuery against zuva_servis on 127.0.0.1
//   BM_QueryRatio    both in one run; counter "ratio" = remote / local (wall time)
#include "core/app/timebase.h"
#include "core/data/sqlload.h"
#include "core/service/tcpprijemdaemon.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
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
    QProcess servis;
    std::unique_ptr<zuva::service::TTCPprijemDaemon> daemon;

    ~Fixture()
    {
        daemon.reset();
        servis.terminate();
        servis.waitForFinished(10000);
    }
};

QString hashPassword(const QString &password)
{
    QProcess p;
    p.start(QStringLiteral(ZUVA_SERVIS_EXE), {QStringLiteral("--hash-password")});
    p.write(password.toUtf8() + "\n");
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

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

    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    QFile ini(fx.dir.filePath(QStringLiteral("zuva_servis.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return ini.errorString();
    QTextStream out(&ini);
    out << "[Servis]\nadresa=127.0.0.1\ntcp_port=" << port << "\nkompresija_od=4096\nevidencija=0\n"
        << "[Baza]\nhost=\nbaza=zuva.fdb\nkorisnik=SYSDBA\nlozinka=masterkey\n"
        << "[Korisnici]\nbench=" << hashPassword(QStringLiteral("bench-lozinka")) << "\n";
    out.flush();
    ini.close();
    fx.servis.start(QStringLiteral(ZUVA_SERVIS_EXE), {QStringLiteral("--config"), ini.fileName()});
    QByteArray ready;
    QElapsedTimer t;
    t.start();
    while (!ready.contains("ZUVA servis spreman") && t.elapsed() < 30000 && fx.servis.state() != QProcess::NotRunning) {
        fx.servis.waitForReadyRead(200);
        ready += fx.servis.readAllStandardOutput();
    }
    if (!ready.contains("ZUVA servis spreman"))
        return QStringLiteral("zuva_servis did not start: ") + QString::fromLocal8Bit(fx.servis.readAllStandardError());

    zuva::app::TPrijemParam p;
    p.ssl = false;
    p.serviceHost = QStringLiteral("127.0.0.1");
    p.servicePort = QString::number(port);
    p.userName = QStringLiteral("bench");
    p.userPassword = QStringLiteral("bench-lozinka");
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
