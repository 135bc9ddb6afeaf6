// The monitoring window on a generated centre database served by zuva_servis over loopback (the
// remote mode, as an operator away from the centre works):
//   BM_LogQuery100k    clicking the log kind "Evidencija rada" for all stations: 100 000 log rows
//                      from the request to the grid's model filled and the grid painted. Goal: 1 s.
//   BM_LogRowDetail    moving the grid's current row through 1 000 GPRS messages (block lists of
//                      one and two flash blocks, binary day records, day-record texts), the detail
//                      pane decoding each and both painted. Goal: under 16 ms a row.
// Run on the offscreen platform:
//   <build>/bench/monitoring/bench_logwindow
#include "core/app/timebase.h"
#include "core/data/sqlload.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "core/presentation/overviewload.h"
#include "core/service/remoteserviceclient.h"
#include "centre/demodb/binaryformats.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"
#include "ui/monitoring/logpage.h"
#include "ui/monitoring/monitoringwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace zuva;

namespace {

// fill() inserts exactly this many log rows and BM_LogQuery100k insists on the same count in the
// grid, so the period and scope asked for there must cover every row.
constexpr int kLogRows = 100000;
constexpr int kMessages = 1000;
constexpr int kStation = 1003;
constexpr int kCentreLogKind = 5;  // "Evidencija rada"
constexpr int kGprsKind = 4;       // "GPRS poruke"
constexpr int kEmptyKind = 8;      // "Druga baza": no rows here, the cheap kind in between
// The day and time every generated value counts from. The SQL block in fill() repeats this instant
// as a literal, so both must change together, and the window's period in prepare() is derived from
// it.
const QDateTime kFirst(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

// Builds one channel's record for a day counted from kFirst. The values come from day, hour and
// channel alone, so each run stores the same data.
centre::demo::DayRecord dayRecord(int day, int channel)
{
    centre::demo::DayRecord r;
    r.stationCode = kStation;
    r.day = kFirst.date().addDays(day);
    r.time = QDateTime(r.day.addDays(1), QTime(0, 5, 17), Qt::UTC);
    // Readings stay between channel * 1000 - 50 and channel * 1000 + 349. For day 1 of channel 2,
    // hour 0 gives 2000 + 37 - 50 = 1987 and hour 23 gives 2000 + 290 - 50 = 2240.
    for (int h = 0; h < 24; ++h)
        r.hourly[size_t(h)] = channel * 1000 + ((day * 37 + h * 11) % 400) - 50;
    r.currentValue = r.hourly[23];
    r.voltageTenths = 120 + day % 15;
    r.temperatureTenths = 80 + day % 90;
    return r;
}

// Channel 1 comes first and channel 2 follows directly. block() relies on that order and on the
// first record ending at byte 64.
QByteArray dayPair(int day)
{
    return centre::demo::singleChannelRecord(dayRecord(day, 1)) + centre::demo::singleChannelRecord(dayRecord(day, 2));
}

// Packs two consecutive days, firstDay and the next, into one flash block: four records, both
// channels of each day.
QByteArray block(int firstDay, int sequence)
{
    const QByteArray a = dayPair(firstDay);
    const QByteArray b = dayPair(firstDay + 1);
    return centre::demo::flashBlock(a.left(64), a.mid(64), b.left(64), b.mid(64), 1, sequence);
}

// Message i of the station: TIP 200 (two blocks), 1 (binary pair), 20 (one block), 10 (day-record text).
QPair<int, QByteArray> message(int i)
{
    // The 1 000 messages split evenly, 250 of each case. Days wrap at 300, itself a multiple of 4,
    // so message 301 has the kind and days of message 1. A two-block message covers four days: i =
    // 4 gives days 4 and 5 with sequence 4, then days 6 and 7 with sequence 5.
    switch (i % 4) {
    case 0: return {200, block(i % 300, i) + block(i % 300 + 2, i + 1)};
    case 1: return {1, dayPair(i % 300)};
    case 2: return {20, block(i % 300, i)};
    default:
        return {10, centre::demo::dayRecordText(centre::demo::singleChannelRecord(dayRecord(i % 300, 1)), '6', '1').toLatin1()};
    }
}

// Writes the log rows, one station and its messages in a single transaction. Returns an empty
// string on success, else the database's error text, before anything is committed.
QString fill(const QString &fdb)
{
    QSqlDatabase db = testsupport::openEmbedded(fdb, QStringLiteral("fill"));
    db.transaction();
    QSqlQuery q(db);
    // Log rows of forty stations and of the centre itself, a row every 30 seconds, with the
    // kinds and texts the centre writes.
    const QString logBlock = QStringLiteral(
        "execute block as declare i integer = 0; declare s integer; begin "
        "while (i < %1) do begin "
        "s = 1001 + mod(i, 41); if (s = 1041) then s = -99; "
        "insert into ZUVA_SMSLOG (\"Termin\", \"Stanica\", \"Tip\", \"Opis\", \"Info\") values ("
        "dateadd(:i * 30 second to timestamp '2024-01-01 00:00:00'), :s, "
        "decode(mod(:i, 5), 0, 'SMS_PODACI', 1, 'GPRS PRIJEM', 2, '>>SMS', 3, 'SMS PRIJEM', 'ALARM RAZINA'), "
        "'Podaci stanice ' || :s || ' primljeni i upisani u bazu', "
        "'Prijava stanice ' || :s || ', primljeno ' || (64 + mod(:i, 200)) || ' bajta' || ascii_char(13) || ascii_char(10) "
        "|| 'Upisano podataka: ' || mod(:i, 25) || ', redovnih: ' || mod(:i, 24)); "
        "i = i + 1; end end");
    // Every 41st row belongs to the centre: i = 40 makes s = 1041, which becomes -99. The last
    // row, i = 99999, falls 2 999 970 s after the start, on 4 February at 17:19:30.
    if (!q.exec(logBlock.arg(kLogRows)))
        return q.lastError().text();
    if (!q.exec(QStringLiteral("insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"br_kanala\", "
                               "\"gsm_broj\") values (%1, '%1', 'MJERNA', 'Mjerna stanica za ispitivanje', 2, '385981003')")
                    .arg(kStation)))
        return q.lastError().text();
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral("insert into GPRS_PORUKE (TERMIN, SIFRA, TIP, PORUKA) values (?, ?, ?, ?)"));
    for (int i = 0; i < kMessages; ++i) {
        const auto [tip, payload] = message(i);
        // Messages are half an hour apart, so the last one, i = 999, lies on 21 January at 19:30.
        // The values are bound in the column order of the insert.
        ins.addBindValue(kFirst.addSecs(qint64(i) * 1800));
        ins.addBindValue(kStation);
        ins.addBindValue(tip);
        ins.addBindValue(data::ToBase64(payload));
        if (!ins.exec())
            return ins.lastError().text();
    }
    // Both statements are released before the commit, and the connection is closed before
    // prepare() starts the service on the same file.
    q.finish();
    ins.finish();
    db.commit();
    db.close();
    return {};
}

struct Fixture
{
    QTemporaryDir dir;
    QString fdb;
    // Empty means the window is ready. Each benchmark tests it first, since window may be null
    // otherwise.
    QString error;
    testsupport::ServisRunner servis;
    testsupport::FakePrompter prompter;
    std::unique_ptr<data::TZUVA_DM> dm;
    std::unique_ptr<monitoring::MonitoringWindow> window;

    // Teardown runs from the user inwards: the window works on dm, and dm is connected to the
    // service. The directory is the first member, so it is removed last, once the service has let
    // go of the database.
    ~Fixture()
    {
        window.reset();
        dm.reset();
        servis.stop();
    }
};

// Builds everything the benchmarks share, stopping at the first step that fails and returning its
// message.
QString prepare(Fixture &fx)
{
    fx.fdb = fx.dir.filePath(QStringLiteral("zuva.fdb"));
    const QString &fdb = fx.fdb;
    QString error = testsupport::createSchemaDatabase(fdb);
    if (error.isEmpty())
        error = fill(fdb);
    // Has to wait until fill() has returned, because Qt wants no QSqlDatabase or QSqlQuery of a
    // connection alive when it is removed. If fill() was skipped, the name is unknown and the call
    // does nothing.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    if (!error.isEmpty())
        return error;

    testsupport::ServisSettings settings;
    settings.database = fdb;
    settings.users = {{QStringLiteral("bench"), QStringLiteral("bench-lozinka")}};
    error = fx.servis.start(fx.dir.path(), settings);
    if (!error.isEmpty())
        return QStringLiteral("zuva_servis did not start: ") + error;

    app::TPrijemParam p = testsupport::serviceParams(fx.servis.tcpPort(), QStringLiteral("bench"),
                                                     QStringLiteral("bench-lozinka"));
    // One minute, far above the 1 s goal, so a slow run is measured instead of ending in a
    // timeout.
    p.timeoutMs = 60000;
    fx.dm = std::make_unique<data::TZUVA_DM>(p, service::remoteServiceFactory());
    if (!fx.dm->Connect())
        return QStringLiteral("no connection to zuva_servis");
    if (!presentation::loadStationRecord(*fx.dm, kStation).ok)
        return QStringLiteral("station record not loaded");

    monitoring::MonitoringContext c;
    // From the day before kFirst to 60 days after it: wide enough for the log rows, which end on 4
    // February, and for the messages. A shorter period would fail the row counts checked below.
    c.fromDate = [] { return kFirst.date().addDays(-1); };
    c.toDate = [] { return kFirst.date().addDays(60); };
    c.userCode = [] { return 1; };
    c.administrator = [] { return true; };
    fx.window = std::make_unique<monitoring::MonitoringWindow>(*fx.dm, fx.prompter, std::move(c));
    fx.window->openWindow();
    fx.window->show();
    QCoreApplication::processEvents();
    return {};
}

// Built on the first call, before that benchmark's timed loop, then shared. It is held by a plain
// pointer, so no static destructor touches the widgets after QApplication has gone; main() deletes
// it.
Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        fx->error = prepare(*fx);
        return fx;
    }();
    return *f;
}

void BM_LogQuery100k(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty()) {
        state.SkipWithError(qPrintable(fx.error));
        return;
    }
    monitoring::LogPage *logs = fx.window->logPage();
    // Kind 0, where the window opens, holds the scope at "Izabrana".
    logs->kindGroup()->button(kEmptyKind)->click();
    // The log rows are spread over 41 station codes, so one station alone would show only about 2
    // 439 of them.
    logs->scopeGroup()->button(int(monitoring::LogScope::All))->click();
    double requestMs = 0;
    double paintMs = 0;
    for (auto _ : state) {
        logs->kindGroup()->button(kEmptyKind)->click();
        // Handles what the switch to the empty kind left queued, so that it isn't charged to the
        // timed click.
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        logs->kindGroup()->button(kCentreLogKind)->click();
        const qint64 filled = t.nsecsElapsed();
        // repaint() paints at once, whereas update() would only queue the paint and leave it
        // outside the measured time.
        logs->grid()->viewport()->repaint();
        const qint64 painted = t.nsecsElapsed();
        if (logs->grid()->model()->rowCount() != kLogRows) {
            state.SkipWithError(qPrintable(QStringLiteral("the grid holds %1 rows: ").arg(logs->grid()->model()->rowCount())
                                           + logs->lastStatement()));
            return;
        }
        requestMs += double(filled) / 1e6;
        paintMs += double(painted - filled) / 1e6;
        // Only the span from the click to the end of the paint counts, given in seconds: 800 000
        // 000 ns becomes 0.8. The switch to the empty kind stays out.
        state.SetIterationTime(double(painted) / 1e9);
    }
    state.counters["rows"] = logs->grid()->model()->rowCount();
    state.counters["filled_ms"] = requestMs / double(state.iterations());
    state.counters["paint_ms"] = paintMs / double(state.iterations());
}
BENCHMARK(BM_LogQuery100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same statement on the embedded engine in this process: the database's own share of the above.
void BM_LogQueryEmbedded(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty()) {
        state.SkipWithError(qPrintable(fx.error));
        return;
    }
    // Takes the statement the page ran last, so BM_LogQuery100k has to run before this one;
    // registration order sees to that.
    const QString sql = fx.window->logPage()->lastStatement();
    QSqlDatabase db = testsupport::openEmbedded(fx.fdb, QStringLiteral("local"));
    for (auto _ : state) {
        data::MemTable t;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QString error;
        if (!q.exec(sql) || !data::LoadSqlRows(q, t, &error)) {
            state.SkipWithError(qPrintable(q.lastError().text() + error));
            return;
        }
        state.counters["rows"] = t.rowCount();
    }
}
// Wall time, to be comparable with the manual wall time of BM_LogQuery100k.
BENCHMARK(BM_LogQueryEmbedded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_LogRowDetail(benchmark::State &state)
{
    Fixture &fx = fixture();
    if (!fx.error.isEmpty()) {
        state.SkipWithError(qPrintable(fx.error));
        return;
    }
    monitoring::LogPage *logs = fx.window->logPage();
    logs->kindGroup()->button(kGprsKind)->click();
    QAbstractItemModel *model = logs->grid()->model();
    // A different count would make the per-row division below wrong, or ask for rows that don't
    // exist.
    if (model->rowCount() != kMessages) {
        state.SkipWithError("the grid does not hold the station's messages");
        return;
    }
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int row = 0; row < kMessages; ++row) {
            const qint64 start = t.nsecsElapsed();
            logs->grid()->setCurrentIndex(model->index(row, 0));
            logs->grid()->viewport()->repaint();
            logs->detailPane()->viewport()->repaint();
            // Kept over all passes, so a single slow row shows up even when the average is well
            // under the goal.
            worstMs = std::max(worstMs, double(t.nsecsElapsed() - start) / 1e6);
        }
        // A pass is divided by its rows: 2 s for 1 000 messages is reported as 2 ms.
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9 / kMessages);
        // Checks the row left current at the end of the pass, so that a pane showing no decoded
        // sensor data doesn't pass for a fast one.
        if (!logs->detailText().contains(QStringLiteral("Podaci senzora #1: "))) {
            state.SkipWithError(qPrintable(QStringLiteral("not decoded: ") + logs->detailText().left(200)));
            return;
        }
    }
    state.counters["worst_row_ms"] = worstMs;
}
// The time is per row.
BENCHMARK(BM_LogRowDetail)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The time zone and both environment variables are set before QApplication is created and
    // before the engine is first used, as they are read at start-up. Values already in the
    // environment win.
    app::fixProcessTimeZone();
    // The service and this process open the same database file: the engine must run in Classic mode.
    if (qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", ZUVA_FIREBIRD_ROOT);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Done while the QApplication still exists, since widgets must not outlive it. This also stops
    // the service.
    delete &fixture();
    return 0;
}
