// The whole refresh of the data table and the main graph on the demo database, in local mode and
// through the real service program, compared cell by cell with values read straight from the file.
#include "tests/support/demofixture.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"

#include "core/datatable/displayrow.h"
#include "core/datatable/refreshwalk.h"
#include "core/app/summertime.h"
#include "core/service/remoteserviceclient.h"
#include "ui/datatable/datagraphpage.h"
#include "ui/datatable/datatablemodel.h"
#include "ui/datatable/datatablepage.h"
#include "ui/datatable/dataviews.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/presentationwindows.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

#include <cmath>

using namespace zuva;
using namespace zuva::datatable;

namespace {

// Both days count, which makes 4 x 24 = 96 rows. The queries in expectedOf() spell the same period
// out as text, with 6 March as the open end, so these dates and those texts have to change
// together.
const QDate First(2024, 3, 2);
const QDate Last(2024, 3, 5);

// Both lists have one entry per table row. An empty text means no reading in that hour; "***" in
// the discharge means a reading without a usable discharge.
struct Expected
{
    QStringList level;
    QStringList discharge;
};

// The hour rows of one channel as read straight from the database: for each hour the first
// reading with a value stamped in that hour (23:59:59 closing the day belongs to hour 24).
Expected expectedOf(const QString &fdb, const DisplayRow &row, bool withDischarge)
{
    Expected e;
    const int rows = int(First.daysTo(Last) + 1) * 24;
    for (int i = 0; i < rows; ++i) {
        e.level << QString();
        e.discharge << QString();
    }
    // Text that is no number means no decimals. From 1 to 4 the stored value is also divided by
    // that power of ten: 1234 with one decimal is shown as 123.4, with none as 1234.
    bool ok = false;
    int d = row.decimalsText.toInt(&ok);
    if (!ok)
        d = 0;
    const double scale = d >= 1 && d <= 4 ? std::pow(10.0, d) : 1.0;
    const qint64 start = QDateTime(First, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    std::vector<bool> taken(size_t(rows), false);
    {
        // The inner block ends the life of the database handle and the query before
        // removeDatabase(), which Qt requires for a connection to be dropped cleanly. The name is
        // used again for the next row, so it has to be free by then.
        QSqlDatabase db = zuva::testsupport::openEmbedded(fdb, QStringLiteral("oracle"));
        QSqlQuery q(db);
        // The two queries differ in their columns: with discharge they are time, value, discharge
        // and raw value, without it time, value and raw value. The procedure does not give the raw
        // value, so it is joined from the table. The order by time matters because the first
        // reading of an hour wins.
        const QString sql = withDischarge
            ? QStringLiteral("select p.TERMIN, p.PODATAK, p.PROTOK, d.\"podatak\" from PROTOCI(%1, '2024/3/2', '2024/3/6') p "
                             "join PODACI d on d.\"kod_stanice\" = %1 and d.\"tip\" = 1 and d.\"termin\" = p.TERMIN "
                             "order by p.TERMIN")
                  .arg(row.station)
            : QStringLiteral("select \"termin\", \"pravi_podatak\", \"podatak\" from PODACI where \"kod_stanice\" = %1 "
                             "and \"tip\" = 1 and \"termin\" > '2024/3/2' and \"termin\" < '2024/3/6' order by \"termin\"")
                  .arg(row.station);
        if (q.exec(sql)) {
            while (q.next()) {
                qint64 t = q.value(0).toDateTime().toMSecsSinceEpoch();
                // 23:59:59 on 2 March becomes midnight of 3 March and lands in row 24 - 1 = 23.
                // Left as it is, it would divide to 23 and fall into row 22 with the readings of
                // 23:00.
                if (t % app::DayMs >= app::DayMs - 1000)
                    t = t - t % app::DayMs + app::DayMs;
                // A reading at 01:20 gives 1 - 1 = row 0. One at 00:30 gives -1 and is dropped by
                // the range check below.
                const qint64 r = (t - start) / app::HourMs - 1;
                const double raw = withDischarge ? q.value(3).toDouble() : q.value(2).toDouble();
                // A reading skipped here does not mark its hour as taken, so a later one in the
                // same hour can still fill the row.
                if (r < 0 || r >= rows || taken[size_t(r)] || q.value(1).isNull() || raw >= 32639)
                    continue;
                taken[size_t(r)] = true;
                e.level[r] = QString::number(q.value(1).toDouble() / scale, 'f', d);
                if (withDischarge) {
                    // A missing discharge is treated like a negative one. Otherwise 0.5 is written
                    // as 0.500, or as 500.000 when the row is in litres.
                    const double qq = q.value(2).isNull() ? -1 : q.value(2).toDouble();
                    e.discharge[r] = qq < 0 ? QStringLiteral("***")
                                            : QString::number(qq * (row.dischargeInLitres ? 1000 : 1), 'f', 3);
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("oracle"));
    return e;
}

} // namespace

class TstDataViewsDemo : public QObject
{
    Q_OBJECT

    QString m_fdb;
    QTemporaryDir m_files;

    // Refreshes through a data module and compares every cell; returns the number of cells with a value.
    int refreshAndCompare(data::TZUVA_DM &dm, bool fillSv)
    {
        // Negative results tell where it stopped: -1 loading or refreshing, -2 display still
        // marked as changed, -3 a level cell, -4 a discharge cell, -5 the number of columns, -6
        // the graph. The callers demand more than 300 cells, so each of these fails them and is
        // printed.
        presentation::PresentationWindows windows(dm, nullptr);
        if (!windows.reloadLatestData(1))
            return -1;
        // The stored configuration of user 1 decides what is shown; only the period and the SV
        // option are then set by the test.
        const QVariant konfig = zuva::testsupport::scalar(m_fdb, QStringLiteral("select \"konfig\" from KORISNICI where \"kod\" = 1"));
        windows.applyDisplayBlock(QByteArray::fromBase64(konfig.toString().toLatin1()));
        presentation::DisplayConfigTab *config = windows.configTab();
        config->chooseQuickPeriod(presentation::QuickPeriod::Custom);
        config->setPickers(First, Last);
        if (QCheckBox *sv = config->option(QStringLiteral("Popunjavanje SV datoteke")))
            sv->setChecked(fillSv);

        DataViews views(dm, *config, m_files.path());
        views.graphPage()->resize(1200, 700);
        views.tableTabEntered(); // loads the display list and refreshes (the display starts marked)
        const RefreshResult *res = views.lastResult();
        if (!res || !res->complete || !res->loadErrors.isEmpty()) {
            qWarning() << (res ? res->error + res->loadErrors.join(u'|') : QStringLiteral("no result"));
            return -1;
        }
        // A refresh has to clear the changed mark, or the page would count as out of date at once.
        if (config->displayChanged())
            return -2;

        const DataTableModel *model = views.tablePage()->model();
        // Read after the refresh, because entering the tab is what loads the display list.
        const std::vector<DisplayRow> rows = displayRowsOf(dm.prikaz.table());
        int column = 0;
        int filled = 0;
        for (const DisplayRow &row : rows) {
            if (!row.shown)
                continue;
            // Decides independently of the model whether a discharge column follows the level.
            // With discharge on the first and third of three shown rows, the levels stand in
            // columns 0, 2 and 3 and the total is 5.
            const bool q = row.channel == 1 && row.hasCurves && config->config().showDischarge;
            const Expected e = expectedOf(m_fdb, row, q);
            for (int r = 0; r < model->rowCount(); ++r) {
                const QString got = model->index(r, column).data().toString();
                if (got != e.level.at(r)) {
                    qWarning() << row.fullName << "row" << r << model->headerData(r, Qt::Vertical) << got << "expected"
                               << e.level.at(r);
                    return -3;
                }
                // Only level cells are counted; discharge cells are compared but not added.
                filled += got.isEmpty() ? 0 : 1;
                if (q && model->index(r, column + 1).data().toString() != e.discharge.at(r)) {
                    qWarning() << row.fullName << "discharge row" << r << model->index(r, column + 1).data()
                               << e.discharge.at(r);
                    return -4;
                }
            }
            column += q ? 2 : 1;
        }
        // The loop visits only the columns it expects, so a surplus one in the model shows up
        // here.
        if (column != model->columnCount())
            return -5;

        // The graph: slot 1 of the administrator's configuration, when its row is shown.
        const presentation::GraphSlot slot = config->config().graphSlots[0];
        for (const DisplayRow &row : rows) {
            if (row.shown && row.station == slot.station && row.channel == slot.channel) {
                QCPGraph *g = views.graphPage()->levelGraph(0);
                if (!g || g->data()->size() < 24)
                    return -6;
            }
        }
        return filled;
    }

private slots:
    void initTestCase()
    {
        QString error;
        // Both modes work on this one copy. A failure here stops the run before either test
        // starts.
        m_fdb = zuva::testsupport::demo::copy(QStringLiteral("dataviews"), &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
    }

    void localMode()
    {
        auto dm = zuva::testsupport::demo::connectLocal(m_fdb);
        QVERIFY(dm);
        // With SV filling on, the refresh also writes into m_files, which is checked below.
        const int filled = refreshAndCompare(*dm, true);
        QVERIFY2(filled > 6 * 50, qPrintable(QString::number(filled)));
        qInfo("local: %d cells with a value, all equal", filled);

        // The SV files of the shown channels: one year file each, filled in place.
        const QStringList sv = QDir(m_files.path()).entryList({QStringLiteral("SV*.G24")}, QDir::Files);
        QVERIFY2(!sv.isEmpty(), qPrintable(QDir(m_files.path()).entryList().join(u' ')));
        // 367 * 102 is 37434 bytes. Values are written over existing places, so the size must not
        // depend on how many hours were filled.
        for (const QString &name : sv)
            QCOMPARE(QFileInfo(QDir(m_files.path()).filePath(name)).size(), qint64(367 * 102));
    }

    void remoteMode()
    {
        testsupport::ServisRunner servis;
        QTemporaryDir dir;
        testsupport::ServisSettings settings;
        settings.database = m_fdb;
        settings.users = {{QStringLiteral("zuvakorisnik"), QStringLiteral("bramblewick")}};
        // start() gives an empty text on success and otherwise the reason, which becomes the
        // failure message.
        const QString started = servis.start(dir.path(), settings);
        QVERIFY2(started.isEmpty(), qPrintable(started));

        const app::TPrijemParam p = testsupport::serviceParams(servis.tcpPort(), QStringLiteral("zuvakorisnik"),
                                                               QStringLiteral("bramblewick"));
        // Declared after the service, so the module is destroyed while the service still runs,
        // even when a check leaves the test early.
        data::TZUVA_DM dm(p, service::remoteServiceFactory());
        QVERIFY2(dm.Connect(), qPrintable(dm.connectionErrors()));
        QVERIFY(dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\"")));
        dm.setEditEventsGuard(false);
        // SV filling is off, so this run compares just the table and the graph.
        const int filled = refreshAndCompare(dm, false);
        QVERIFY2(filled > 6 * 50, qPrintable(QString::number(filled)));
        qInfo("remote: %d cells with a value, all equal", filled);
        dm.Disconnect();
    }
};

QTEST_MAIN(TstDataViewsDemo)
#include "tst_dataviews_demo.moc"
