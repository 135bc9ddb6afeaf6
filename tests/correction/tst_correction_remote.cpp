// The station data editor in remote mode through the real zuva_servis: the load, the change
// count of the save question, the save statement by statement with a failure that stays pending
// for another try, and a cancelled save.

#include "core/correction/stationdataeditor.h"
#include "core/data/zuvadm.h"
#include "core/service/remoteserviceclient.h"
#include "editorfixture.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::correction;
using namespace Qt::StringLiterals;

namespace {

// Drives the editor over TCP against a running service and checks a save from two sides: the
// editor's own pending count and the sums read straight from the database file. initTestCase
// builds and fills the database and starts the service; each test then connects its own data
// module, opens channel 1 of the fixture station for the same three days, edits and disconnects.
// The tests share one database and run in declaration order, so what one saves the next one loads.
const QString kUser = u"korekcija"_s;
const QString kPassword = u"tajna-lozinka"_s;
const QDate kFirst(2024, 3, 1);
const QDate kLast(2024, 3, 3);

} // namespace

class TstCorrectionRemote : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;
    testsupport::ServisRunner m_servis;

    // Reads the port from the runner at each call, so it is of use only once initTestCase has
    // started the service.
    app::TPrijemParam params() const
    {
        return testsupport::serviceParams(m_servis.tcpPort(), kUser, kPassword);
    }

    // The station facts must be loaded first because open() takes them. Either failure ends in one
    // warning with the error text, since the callers' QVERIFY would show only that the result was
    // false.
    bool openEditor(data::TZUVA_DM &dm, StationDataEditor &editor)
    {
        StationFacts f;
        QString error;
        if (!loadStationFacts(dm, editorfixture::Station, &f, &error) || !editor.open(f, 1, kFirst, kLast, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }

private slots:
    // The order matters: the schema and the fixture rows are in the file before the service is
    // started on it.
    void initTestCase()
    {
        m_fdb = m_dir.filePath(u"zuva.fdb"_s);
        QCOMPARE(testsupport::createSchemaDatabase(m_fdb), QString());
        QVERIFY(editorfixture::fill(m_fdb));
        QDir().mkpath(m_dir.filePath(u"Datoteke"_s));
        testsupport::ServisSettings servis;
        servis.database = m_fdb;
        servis.users = {{kUser, kPassword}};
        const QString started = m_servis.start(m_dir.path(), servis);
        QVERIFY2(started.isEmpty(), qPrintable(started));
    }

    void cleanupTestCase() { m_servis.stop(); }

    void countsOfTheSaveQuestion()
    {
        data::TZUVA_DM dm(params(), service::remoteServiceFactory());
        QVERIFY2(dm.Connect(), qPrintable(dm.connectionErrors()));
        QVERIFY(!dm.isLocalMode());
        StationDataEditor editor(dm);
        QVERIFY(openEditor(dm, editor));
        QVERIFY(editor.remoteMode());
        // Three days of 24 hourly rows, both end days included.
        QCOMPARE(editor.rows().size(), size_t(72));
        QCOMPARE(editor.controlPoints().size(), size_t(1));
        // Two edited rows and one deleted control point: three statements.
        QVERIFY(editor.setRowCorrection(1, u"4"_s).done);
        QVERIFY(editor.setRowReceived(2, u"90"_s).done);
        QVERIFY(editor.deleteControlPoints({0}).done);
        // Nothing is saved here, so the next test still finds the fixture's corrections and its
        // control point in the database.
        QCOMPARE(editor.saveQuestion()->text, u"Broj izvršenih promjena: 3\nSPREMITI ?"_s);
        QCOMPARE(editor.saveQuestion()->caption, u"Upozorenje"_s);
        dm.Disconnect();
    }

    // Statement by statement: the refused row does not stop the others, the result says how many
    // arrived and which failed with its text, and the failed change stays for another try.
    void failuresStayPending()
    {
        data::TZUVA_DM dm(params(), service::remoteServiceFactory());
        QVERIFY2(dm.Connect(), qPrintable(dm.connectionErrors()));
        StationDataEditor editor(dm);
        QVERIFY(openEditor(dm, editor));
        QVERIFY(editor.setCorrection(VisibleRange::all(), u"2"_s).done);
        // Row 10 already carries the correction from the line above. Both edits travel in one
        // statement, so refusing the received value holds back that row's correction too.
        QVERIFY(editor.setRowReceived(10, QString::number(editorfixture::RejectedValue)).done);
        QVERIFY(editor.addControlPoint(u"02.03.2024 12:00:00"_s, u"125"_s, u"Očitanje"_s).done);
        // 72 rows plus the new control point; row 10 counts once although it was edited twice.
        QCOMPARE(editor.pendingChanges(), 73);

        QStringList results;
        // The callback runs once for each statement, the refused one included, and returning true
        // lets the save go on.
        const SaveResult r = editor.save([&](int, int, const QString &result) {
            results << result;
            return true;
        });
        QCOMPARE(r.outcome, SaveResult::Outcome::PartlySaved);
        QCOMPARE(r.total, 73);
        QCOMPARE(r.succeeded, 72);
        QCOMPARE(results.size(), 73);
        QCOMPARE(r.failures.size(), 1);
        // The rows start at 01:00, so index 10 is 11:00 of the first day.
        QCOMPARE(r.failures[0].change.rowText(), u"Podatak 01.03.2024 11:00:00"_s);
        QVERIFY2(r.failures[0].result.contains(u"666"_s), qPrintable(r.failures[0].result));
        QVERIFY(r.text.startsWith(u"Spremljeno promjena: 72 od 73.\nNije spremljeno 1 (ostaju u uređivaču za ponovni pokušaj):\n"
                                  "Podatak 01.03.2024 11:00:00: "_s));
        QCOMPARE(editor.pendingChanges(), 1);
        // 71 rows arrived with a correction of 2; the 72nd success is the control point, which
        // adds nothing to this sum.
        QCOMPARE(editorfixture::korekcijaSum(m_fdb), 2.0 * 71);
        QCOMPARE(editorfixture::scalar(m_fdb, u"select count(*) from KONTROLNE_TOCKE"_s).toInt(), 2);

        // Another try after the value is mended: only the failed change is sent.
        QVERIFY(editor.setRowReceived(10, u"110"_s).done);
        // Mending edits the row that is already pending, so the count stays at 1.
        QCOMPARE(editor.pendingChanges(), 1);
        const SaveResult again = editor.save();
        QVERIFY2(again.ok(), qPrintable(again.text));
        QCOMPARE(again.total, 1);
        QCOMPARE(editorfixture::korekcijaSum(m_fdb), 2.0 * 72);
        QCOMPARE(editor.pendingChanges(), 0);

        // Undone after the save, the corrections become changes again.
        QVERIFY(editor.undo()); // the mend
        QVERIFY(editor.undo()); // the control point
        QVERIFY(editor.undo()); // the 666
        QVERIFY(editor.undo()); // the corrections
        // The count is taken against what the database now holds: 72 rows whose saved correction
        // must go back, and one saved control point to remove.
        QCOMPARE(editor.pendingChanges(), 73);
        dm.Disconnect();
    }

    void cancelledSaveKeepsTheRest()
    {
        data::TZUVA_DM dm(params(), service::remoteServiceFactory());
        QVERIFY2(dm.Connect(), qPrintable(dm.connectionErrors()));
        StationDataEditor editor(dm);
        QVERIFY(openEditor(dm, editor));
        // The sum is not zero here, as the previous test left its corrections in the database, so
        // the checks below are relative to it.
        const double before = editorfixture::korekcijaSum(m_fdb);
        QVERIFY(editor.setCorrection({editor.rows()[0].termin, editor.rows()[9].termin}, u"1"_s).changed == 10);
        // The callback is asked after a statement has been carried out. It returns false at done =
        // 4, so the fourth change is already saved and 6 of the 10 remain.
        const SaveResult r = editor.save([](int done, int, const QString &) { return done < 4; });
        QCOMPARE(r.outcome, SaveResult::Outcome::Cancelled);
        QCOMPARE(r.succeeded, 4);
        QCOMPARE(editor.pendingChanges(), 6);
        QCOMPARE(editorfixture::korekcijaSum(m_fdb), before + 4);
        // The second save sends only the 6 left over. Sending the first four again would not show
        // in the sum, but the exact total of 10 proves that none was lost.
        QVERIFY(editor.save().ok());
        QCOMPARE(editorfixture::korekcijaSum(m_fdb), before + 10);
        dm.Disconnect();
    }
};

QTEST_GUILESS_MAIN(TstCorrectionRemote)
#include "tst_correction_remote.moc"
