// Peak memory of the service program answering one large query: a 1 000 000-row PODACI query
// through zuva_servis over loopback, asked for by a client that reads the reply as it comes.
//   BM_ServisPeakMemory   counters: idle_MB (peak after start), peak_MB (peak after the reply),
//                         reply_MB (the reply as it went over the link)
// Each run starts a fresh service process, so its peak (VmHWM) belongs to that one query.
#include "core/service/framing.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000000;

struct Fixture
{
    QTemporaryDir dir;
    QString ini;
    QString error;
};

QString prepare(Fixture &fx)
{
    const QString fdb = fx.dir.filePath(QStringLiteral("zuva.fdb"));
    QString error = zuva::testsupport::createSchemaDatabase(fdb);
    if (!error.isEmpty())
        return error;
    {
        QSqlDatabase db = zuva::testsupport::openEmbedded(fdb, QStringLiteral("fill"));
        db.transaction();
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("execute block as declare i integer = 0; begin "
                                   "while (i < %1) do begin "
                                   "insert into PODACI values (101 + mod(:i, 50), dateadd(:i / 50 hour to timestamp '2000-01-01 00:00:00'), 1, "
                                   "mod(:i, 997), 0, mod(:i, 997), 'D'); i = i + 1; end end")
                        .arg(kRows)))
            return q.lastError().text();
        q.finish();
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));

    zuva::testsupport::ServisSettings settings;
    settings.database = QStringLiteral("zuva.fdb");
    settings.users = {{QStringLiteral("bench"), QStringLiteral("bench-lozinka")}};
    settings.extra = {QStringLiteral("kompresija_od=4096"), QStringLiteral("evidencija=0")};
    fx.ini = zuva::testsupport::writeServisIni(fx.dir.path(), settings);
    if (fx.ini.isEmpty())
        return QStringLiteral("the service's ini file cannot be written");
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


bool readExactly(QTcpSocket &s, qint64 n, QByteArray *out)
{
    QDeadlineTimer deadline(600000);
    while (s.bytesAvailable() < n) {
        if (deadline.hasExpired() || s.state() != QAbstractSocket::ConnectedState)
            return false;
        s.waitForReadyRead(1000);
    }
    *out = s.read(n);
    return true;
}

void BM_ServisPeakMemory(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty()) {
        state.SkipWithError(qPrintable(fx.error));
        return;
    }
    for (auto _ : state) {
        zuva::testsupport::ServisRunner servis;
        if (!servis.start(fx.ini).isEmpty()) {
            state.SkipWithError("zuva_servis did not start");
            return;
        }
        const double idle = zuva::testsupport::processPeakMb(servis.processId());

        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), servis.tcpPort());
        s.waitForConnected(5000);
        s.write("_connECT_:bench:bench-lozinka\r\n");
        QByteArray answer;
        readExactly(s, 13, &answer);
        const QByteArray request = "##tableSQLupit?**select * from PODACI";
        s.write(zuva::service::makeHeaderLine(request.size(), "##tableSQLupit?**") + zuva::service::makeBlock(request));
        QByteArray prefix;
        QByteArray reply;
        if (!readExactly(s, 4, &prefix) || !readExactly(s, zuva::service::blockLengthOf(prefix), &reply)) {
            state.SkipWithError("no reply");
            return;
        }
        state.counters["idle_MB"] = idle;
        state.counters["peak_MB"] = zuva::testsupport::processPeakMb(servis.processId());
        state.counters["reply_MB"] = double(reply.size()) / (1024.0 * 1024.0);
        s.abort();
        servis.stop();
    }
}
BENCHMARK(BM_ServisPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The service opens the file this process filled: the engine must let two processes share it.
    if (qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", ZUVA_FIREBIRD_ROOT);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
