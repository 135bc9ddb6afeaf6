// The overview, the configuration tab and the curve dialog in remote mode: the data module talks
// to the real zuva_servis on loopback, which works on a copy of the demo database.
#include "tests/support/demofixture.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"

#include "core/presentation/stationdetail.h"
#include "core/service/remoteserviceclient.h"
#include "ui/presentation/curvedialog.h"
#include "ui/presentation/curvelistmodel.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/displaylistmodel.h"
#include "ui/presentation/overviewmodel.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"
#include "ui/presentation/smallgraphview.h"
#include "ui/presentation/stationdetailpanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace zuva;
using namespace zuva::presentation;

// Drives the real windows against a running service and then reads the database to see what was
// stored. The slots run in the order of declaration and share one service, data module and set of
// windows, so each puts back the filters and graph kind it changed. gprsLabelInRemoteMode, for
// one, works on the rows already in the overview.
class TestRemote : public QObject
{
    Q_OBJECT

    QString m_fdb;
    // Declared before the data module and the windows, so that members are destroyed in the
    // opposite order and the service outlives what is connected to it.
    testsupport::ServisRunner m_servis;
    std::unique_ptr<data::TZUVA_DM> m_dm;
    std::unique_ptr<PresentationWindows> m_windows;

    // Reads one value straight from the database file and not through m_dm, so a check does not
    // depend on the remote path it is testing.
    QVariant db(const QString &sql) const { return testsupport::scalar(m_fdb, sql); }

private slots:
    void initTestCase()
    {
        QString error;
        // The tests write display limits, configurations and curves, so they work on a copy of
        // their own.
        m_fdb = testsupport::demo::copy(QStringLiteral("remote"), &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        testsupport::ServisSettings servis;
        servis.database = m_fdb;
        // The login has to match the one given to serviceParams below, or Connect fails.
        servis.users = {{QStringLiteral("zuvakorisnik"), QStringLiteral("bramblewick")}};
        servis.extra = {QStringLiteral("max_veza=8"), QStringLiteral("evidencija=0")};
        const QString started = m_servis.start(testsupport::demo::folder().path(), servis);
        QVERIFY2(started.isEmpty(), qPrintable(started));

        // The port is known only from the running service, so the parameters are built after
        // start.
        const app::TPrijemParam p = testsupport::serviceParams(m_servis.tcpPort(), QStringLiteral("zuvakorisnik"),
                                                               QStringLiteral("bramblewick"));
        m_dm = std::make_unique<data::TZUVA_DM>(p, service::remoteServiceFactory());
        QVERIFY2(m_dm->Connect(), qPrintable(m_dm->connectionErrors()));
        // Compares the whole set of flags, not one bit: a further connection beside the service
        // would fail here.
        QCOMPARE(m_dm->connectionFlags(), int(data::TZUVA_DM::ServiceConnected));
        QVERIFY(!m_dm->isLocalMode());
        // Sorted by "kod", so the user with the lowest code comes first; later checks look for the
        // changes under user 1.
        QVERIFY(m_dm->OpenQuery(m_dm->Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\"")));
        m_dm->setEditEventsGuard(false);

        m_windows = std::make_unique<PresentationWindows>(*m_dm, nullptr);
        // Lateness and recent alarms depend on the current time; the clock of the demo data keeps
        // them the same on any day.
        m_windows->overview()->model()->setClock([] { return testsupport::demo::clock(); });
        // The custom period is chosen before the dates are set, so the graphs cover fixed days in
        // March 2024 and not days counted from today.
        m_windows->configTab()->chooseQuickPeriod(QuickPeriod::Custom);
        m_windows->configTab()->setPickers(QDate(2024, 3, 2), QDate(2024, 3, 5));
        m_windows->setAdministrator(true);
        m_windows->overview()->resize(1280, 700);
        m_windows->overview()->show();
        // Showing a window is asynchronous, so the tests wait until it is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_windows->overview()));
    }

    void cleanupTestCase()
    {
        // The windows hold a reference to the data module and must go first; the module then
        // disconnects while the service still runs.
        m_windows.reset();
        m_dm.reset();
        m_servis.stop();
    }

    void overviewThroughTheService()
    {
        OverviewPanel *panel = m_windows->overview();
        QVERIFY(m_windows->reloadLatestData(1));
        // The expected number uses the same procedure argument, 1, and only active stations, which
        // is the filter the panel starts with.
        QCOMPARE(panel->model()->rowCount(),
                 db(QStringLiteral("select count(*) from ZADNJI_PODACI_STANICA(1) where AKTIVNA = 'D'")).toInt());
        // Loading selects the first row by itself, and that selection is what fills the detail
        // panel and the small graph checked next.
        QCOMPARE(panel->currentRow(), 0);
        QVERIFY(!panel->detailPanel()->fieldText(QStringLiteral("Ime:")).isEmpty());
        QVERIFY(panel->smallGraph()->pointCount() > 0);

        // Sorted by code through the same statement text.
        panel->sortByColumn(panel->model()->columnOfField(QStringLiteral("XVD_SIFRA")));
        // Compares neighbours, hence the start at 1. Equal codes are allowed because a station can
        // have a row for each channel.
        for (int r = 1; r < panel->model()->rowCount(); ++r)
            QVERIFY(panel->model()->station(r - 1) <= panel->model()->station(r));
        panel->channel2Box()->setChecked(true);
        for (int r = 0; r < panel->model()->rowCount(); ++r)
            QCOMPARE(panel->model()->channel(r), 2);
        // Cleared again because the steps below, and later tests, look for rows of channel 1.
        panel->channel2Box()->setChecked(false);

        // Discharge of a station with curves from PROTOCI.
        panel->selectRow(panel->model()->findRow(1001, 1));
        panel->kindGroup()->button(4)->setChecked(true);
        QVERIFY(panel->smallGraph()->pointCount() > 0);
        // Back to the first kind, so that later tests don't start on the discharge graph.
        panel->kindGroup()->button(0)->setChecked(true);
    }

    void gprsLabelInRemoteMode()
    {
        OverviewPanel *panel = m_windows->overview();
        // Asks the service directly, to have the same list by which the label of the panel can be
        // judged.
        const auto reply = m_dm->ServiceRequest(QStringLiteral("##AktivneGPRSStanice**"), QString());
        QVERIFY(reply);
        QVERIFY(reply->startsWith(QStringLiteral(">>AktivneGPRSStanice:")));
        // A station on the list and one that is not.
        qint64 online = -1, offline = -1;
        for (int r = 0; r < panel->model()->rowCount(); ++r) {
            const qint64 s = panel->model()->station(r);
            if (gprsLabelText(*reply, s).isEmpty())
                offline = s;
            else
                online = s;
        }
        QVERIFY(offline >= 0);
        // Selecting the row is what updates the label, which must be empty for this station.
        panel->selectRow(panel->model()->findRow(offline, 1));
        QCOMPARE(panel->detailPanel()->gprsText(), QString());
        // Whether a station is connected depends on the list the service returns, so an empty one
        // skips the rest instead of failing.
        if (online < 0)
            QSKIP("no station of the demo is connected over GPRS now");
        // The station may be in the list with channel 2 only; findRow then gives a negative number
        // for channel 1 and the second search is used.
        panel->selectRow(panel->model()->findRow(online, 1) >= 0 ? panel->model()->findRow(online, 1)
                                                                 : panel->model()->findRow(online, 2));
        QCOMPARE(panel->detailPanel()->gprsText(), QStringLiteral("Stanica na GPRS vezi"));
    }

    void displayListEditsAreSent()
    {
        DisplayConfigTab *tab = m_windows->configTab();
        // Set up before the list is loaded. As exactly one message is expected after the edit,
        // loading must not send one of its own.
        QSignalSpy messages(m_dm.get(), &data::TZUVA_DM::message);
        tab->loadDisplayList();
        DisplayListModel *m = tab->displayListModel();
        QVERIFY(m->rowCount() > 0);
        int row = -1;
        // The row is found by station and channel, since the position depends on the order of the
        // list.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->station(r) == 3001 && m->channel(r) == 1)
                row = r;
        QVERIFY(row >= 0);
        // The edit is sent at once, without a save step: the service's answer is already there on
        // the next line, and the new limit is then read from min_prik.
        QVERIFY(m->setData(m->index(row, DisplayListModel::Granica1), QStringLiteral("345")));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("OK."));
        QCOMPARE(db(QStringLiteral("select \"min_prik\" from PRAVA where \"korisnik\" = 1 and \"stanica\" = 3001 and "
                                   "\"kanal\" = 1")).toDouble(),
                 345.0);
        // The list stays on the same row.
        QCOMPARE(tab->displayListView()->currentIndex().row(), row);
    }

    void configurationsThroughTheService()
    {
        DisplayConfigTab *tab = m_windows->configTab();
        OverviewPanel *panel = m_windows->overview();
        m_windows->loadGroupConfigurations(1);
        // Looked up by name because the position in the list depends on the groups in the
        // database; -1 would mean the group is missing.
        const int group = panel->groupCombo()->findText(QStringLiteral("Podzemne vode"));
        QVERIFY(group >= 0);
        panel->groupCombo()->setCurrentIndex(group);
        // Connected after the group is chosen, so that only messages caused by ticking the box are
        // counted.
        QSignalSpy status(m_windows.get(), &PresentationWindows::statusMessage);
        panel->groupFilterBox()->setChecked(true);
        // The empty group configuration is stored with a statement whose result is shown.
        QVERIFY(status.count() >= 1);
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("OK."));
        // The stored text must decode to a configuration again, which shows that it came through
        // the service whole.
        QVERIFY(DisplayConfig::fromBase64(
            db(QStringLiteral("select \"konfig_prik\" from GRUPE_STANICA where \"naziv\" = 'Podzemne vode'")).toString()));
        // The filter is switched off before saving, because the configuration is next looked for
        // in the user's own row in KORISNICI and not in that of the group.
        panel->groupFilterBox()->setChecked(false);

        tab->collect();
        tab->save();
        const auto stored =
            DisplayConfig::fromBase64(db(QStringLiteral("select \"konfig\" from KORISNICI where \"kod\" = 1")).toString());
        // Tested before it is dereferenced below: text that can't be decoded gives no
        // configuration.
        QVERIFY(stored);
        QVERIFY(*stored == tab->config());
    }

    void curveAddedRemotelyLandsUnderTheStation()
    {
        CurveDialog dialog(*m_dm);
        dialog.openFor(4001, QStringLiteral("Drava - Botovo"));
        // Counted first, so the test relies on the increase and not on a number fixed in the demo
        // data.
        const int before = db(QStringLiteral("select count(*) from KRIVULJE where \"stanica\" = 4001")).toInt();
        QCOMPARE(dialog.model()->rowCount(), before);
        QTest::mouseClick(dialog.navigatorButton(QStringLiteral("Dodaj krivulju")), Qt::LeftButton);
        CurveListModel *m = dialog.model();
        // The button adds the new curve at the end, so the last row is the one to fill in.
        const int row = m->rowCount() - 1;
        QVERIFY(m->setData(m->index(row, CurveListModel::Tip), 0));
        // The start date also serves to find this curve again in the query below.
        QVERIFY(m->setData(m->index(row, CurveListModel::Pocetak), QDate(2032, 1, 1)));
        QVERIFY(m->setData(m->index(row, CurveListModel::Kraj), QDate(2032, 12, 31)));
        QVERIFY(m->setData(m->index(row, CurveListModel::H1), 0));
        QVERIFY(m->setData(m->index(row, CurveListModel::H2), 900));
        QVERIFY(m->setData(m->index(row, CurveListModel::A), 12.5));
        QVERIFY(m->setData(m->index(row, CurveListModel::C), 1.6));
        // Unlike the display list, the dialog is saved by a button; the row count in the database
        // is checked only after this click.
        QTest::mouseClick(dialog.navigatorButton(QStringLiteral("Spremi promjene")), Qt::LeftButton);
        QVERIFY(dialog.problemText().isEmpty());
        QCOMPARE(db(QStringLiteral("select count(*) from KRIVULJE where \"stanica\" = 4001")).toInt(), before + 1);
        // The column A of the model is stored as "ka"; finding it under station 4001 shows that
        // the curve was given the station the dialog was opened for.
        QCOMPARE(db(QStringLiteral("select \"ka\" from KRIVULJE where \"stanica\" = 4001 and \"pocetak\" = '2032-01-01'"))
                     .toDouble(),
                 12.5);
        dialog.closeList();
    }
};

// Uses the full application object, because this test shows real widgets and clicks on them.
QTEST_MAIN(TestRemote)
#include "tst_remote.moc"
