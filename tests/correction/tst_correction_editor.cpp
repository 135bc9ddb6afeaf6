// The station data editor against a real schema database (embedded engine, local mode): loading,
// net change counts under undo, the all-or-nothing save with a failure injected by a trigger,
// control points, gap filling from another station, the table models.

#include "core/correction/editormodels.h"
#include "core/correction/stationdataeditor.h"
#include "core/data/zuvadm.h"
#include "core/files/svformat.h"
#include "editorfixture.h"
#include "rowsfixture.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::correction;
using namespace rowsfixture;
using namespace Qt::StringLiterals;

namespace {

// Loads the master data that StationDataEditor::open needs. A failed load is only logged and f is
// returned as it stands, so the failure shows up in the assertions of the calling test.
StationFacts stationFacts(data::TZUVA_DM &dm, qint64 code)
{
    StationFacts f;
    QString error;
    if (!loadStationFacts(dm, code, &f, &error))
        qWarning("%s", qPrintable(error));
    return f;
}

// The three days give 72 rows: each day runs from 01:00 to 23:00 plus its midnight, which is kept
// as 23:59:59 of the day that ends.
const QDate kFirst(2024, 3, 1);
const QDate kLast(2024, 3, 3);

} // namespace

class TstCorrectionEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the filled database that initTestCase builds once. Tests work on copies of it, so
    // edits saved by one test do not reach the next.
    QString m_template;
    // Numbers the copies. QFile::copy does not overwrite an existing file, so each copy needs a
    // name of its own.
    int m_copies = 0;

    // A fresh copy of the fixture database per test.
    QString freshDatabase()
    {
        const QString path = m_dir.filePath(QStringLiteral("t%1.fdb").arg(++m_copies));
        QFile::copy(m_template, path);
        // QFile::copy carries the permissions of the source over, so they are set again here to
        // let the database engine write to the copy.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // An editor on station 500, channel 1, 1 to 3 March, over a fresh copy.
    struct Session
    {
        // Kept beside the connection so that a test can query the database file through
        // editorfixture and see what was really committed, independent of the editor's own state.
        QString fdb;
        // Declared before the editor, which is built on *dm: members are destroyed in reverse
        // order, so the editor goes first. Holding both by pointer keeps their addresses fixed
        // when the Session is returned.
        std::unique_ptr<data::TZUVA_DM> dm;
        std::unique_ptr<StationDataEditor> editor;
    };
    // Builds the connection and the editor and loads the period. A failure is only logged, because
    // the QtTest macros cannot return from a function with a result. Callers therefore check
    // isOpen() before using the editor.
    Session open()
    {
        Session s;
        s.fdb = freshDatabase();
        s.dm = std::make_unique<data::TZUVA_DM>(editorfixture::localParams(s.fdb));
        s.editor = std::make_unique<StationDataEditor>(*s.dm);
        QString error;
        // The order matters: stationFacts already reads from the database, and the short circuit
        // keeps it from running when Connect fails.
        if (!s.dm->Connect() || !s.editor->open(stationFacts(*s.dm, 500), 1, kFirst, kLast, &error))
            qWarning("%s", qPrintable(error));
        return s;
    }

private slots:
    // QtTest runs this before the first test function and skips them all if it fails, so no test
    // meets a missing or half filled template.
    void initTestCase()
    {
        m_template = m_dir.filePath(u"template.fdb"_s);
        QCOMPARE(testsupport::createSchemaDatabase(m_template), QString());
        QVERIFY(editorfixture::fill(m_template));
    }

    // Sets up its own connection instead of calling open(), because the signal spy has to be
    // attached before the first load.
    void loadsThePeriod()
    {
        data::TZUVA_DM dm(editorfixture::localParams(freshDatabase()));
        QVERIFY(dm.Connect());
        StationDataEditor editor(dm);
        QSignalSpy loaded(&editor, &StationDataEditor::loaded);
        QString error;
        QVERIFY2(editor.open(stationFacts(dm, 500), 1, kFirst, kLast, &error), qPrintable(error));
        QCOMPARE(loaded.count(), 1);
        // 00:00 of the first day belongs to the day before.
        QCOMPARE(editor.rows().size(), size_t(72));
        // The first row is 01:00 and not 00:00, and the last is the midnight that closes 3 March,
        // so 72 rows are 3 days of 24.
        QCOMPARE(stampText(editor.rows().front().termin), u"01.03.2024 01:00:00"_s);
        QCOMPARE(stampText(editor.rows().back().termin), u"03.03.2024 23:59:59"_s);
        QCOMPARE(editor.controlPoints().size(), size_t(1));
        QCOMPARE(editor.controlPoints()[0].opis, u"Očitanje vodokaza"_s);
        QCOMPARE(editor.title(), u"Podaci stanice  \"Sava - Korekcija\" - Razina (cm)"_s);
        QCOMPARE(editor.pendingChanges(), 0);
        QVERIFY(!editor.saveQuestion());

        // Opening again on the same editor replaces channel, period and rows: one day leaves 24 of
        // them.
        QVERIFY(editor.open(stationFacts(dm, 500), 2, kFirst, kFirst, &error));
        QCOMPARE(editor.rows().size(), size_t(24));
        QCOMPARE(*editor.rows().front().podatak, 5000.0);
        QCOMPARE(editor.title(), u"Podaci stanice  \"Sava - Korekcija\" - Vodljivost (mS) ( * 100 )"_s);

        // The end lies before the start. The refusal has to come before the loaded rows are
        // dropped, as the row count below shows.
        QVERIFY(!editor.reload(kLast, kFirst, &error));
        QCOMPARE(error, u"Greška pri učitavanju podataka:\nZavršni termin je prije početnog termina."_s);
        QCOMPARE(editor.rows().size(), size_t(24)); // nothing changed

        // This connection is never opened and its file does not exist. The station facts come from
        // the working dm, so the failure can only stem from the editor's own connection.
        data::TZUVA_DM closed(editorfixture::localParams(m_dir.filePath(u"missing.fdb"_s)));
        StationDataEditor none(closed);
        QVERIFY(!none.open(stationFacts(dm, 500), 1, kFirst, kLast, &error));
        QVERIFY(error.startsWith(u"Greška pri učitavanju podataka"_s));
        QVERIFY(!none.isOpen());
    }

    // pendingChanges() counts the rows that differ from their loaded state, not the edits made.
    // The test follows that number through edits, undo, redo and refusals.
    void netChangesUnderUndo()
    {
        Session session = open();
        QVERIFY(session.editor->isOpen());
        StationDataEditor &editor = *session.editor;
        // A copy, not a reference: the rows in the editor change below and the loaded state is
        // needed for the comparison after undo.
        const DataRows loadedRows = editor.rows();
        QSignalSpy history(&editor, &StationDataEditor::historyChanged);

        QVERIFY(editor.setCorrection(VisibleRange::all(), u"5"_s).done);
        QCOMPARE(editor.pendingChanges(), 72);
        QCOMPARE(editor.saveQuestion()->text, u"Podaci su mijenjani, SPREMITI ?"_s);
        QCOMPARE(editor.undoText(), u"Poništi: Postavi korekciju"_s);
        // A cell edited back to what it was is no change.
        QVERIFY(editor.setRowCorrection(3, u"0"_s).done);
        // Two edits were made, but row 3 is back at its loaded correction of 0, so 72 - 1 = 71
        // rows differ.
        QCOMPARE(editor.pendingChanges(), 71);
        QVERIFY(editor.undo());
        QVERIFY(editor.undo());
        QCOMPARE(editor.pendingChanges(), 0);
        QVERIFY(sameRows(editor.rows(), loadedRows));
        // Two steps were undone and one is redone, so only the correction of 5 is back on all 72
        // rows. The single cell edit stays as the next step to redo, which the text below names.
        QVERIFY(editor.redo());
        QCOMPARE(editor.pendingChanges(), 72);
        QCOMPARE(editor.redoText(), u"Ponovi: Promjena korekcije"_s);
        // Two edits, two undos and one redo make five changes of the history. The check is a lower
        // bound, so further notifications are allowed.
        QVERIFY(history.count() >= 5);

        // A refused edit changes nothing and leaves no step.
        const StationDataEditor::Outcome bad = editor.setCorrection(VisibleRange::all(), u"2.5"_s);
        QVERIFY(!bad.done);
        QCOMPARE(bad.error, u"'2.5' nije ispravan cijeli broj."_s);
        // The same redo step is still on offer after the refusal, so the refused call left the
        // history alone.
        QCOMPARE(editor.redoText(), u"Ponovi: Promjena korekcije"_s);
        // While a row is marked as being edited, both the bulk deletion and the adding of a row
        // are refused. The mark has to be cleared again, or the edits further down would fail for
        // this reason instead of their own.
        editor.setRowEditOpen(true);
        const StationDataEditor::Outcome busy = editor.deleteByRule(VisibleRange::all(), DeleteRule::Greater, u"0"_s);
        QVERIFY(!busy.done);
        QCOMPARE(busy.error, texts::rowBeingEditedText());
        QVERIFY(!editor.addFollowingRow(0).done);
        editor.setRowEditOpen(false);
        QCOMPARE(editor.rows().size(), size_t(72));
        QVERIFY(!editor.setRowTime(0, u"1.3.2024 25:00"_s).done);
        // The call can be repeated to get at its text because the refused one before it changed
        // nothing.
        QCOMPARE(editor.setRowTime(0, u"1.3.2024 25:00"_s).error,
                 u"Neispravan termin '1.3.2024 25:00': upišite ga kao DD.MM.GGGG HH:MM:SS."_s);
    }

    // The whole save is one transaction: the trigger's refusal of one row rolls back every other
    // statement, names the row and keeps every edit for another try.
    void localSaveIsAllOrNothing()
    {
        Session session = open();
        QVERIFY(session.editor->isOpen());
        StationDataEditor &editor = *session.editor;
        const QString &fdb = session.fdb;
        QVERIFY(editor.setCorrection(VisibleRange::all(), u"5"_s).done);
        // Row 10 is 01.03.2024 11:00, as row 0 is 01:00. The value 666 makes the database refuse
        // this row; any edit before it in the save has by then been executed inside the
        // transaction.
        QVERIFY(editor.setRowReceived(10, u"666"_s).done);
        QVERIFY(editor.deleteRows({20}).done);
        QVERIFY(editor.addRow(u"02.03.2024 10:30:00"_s, u"150"_s, QString()).done);
        // 72 rows were corrected. Row 10 was edited twice but counts once, and row 20 counts as a
        // deletion instead of a correction, so only the added row raises the number: 72 + 1 = 73.
        QCOMPARE(editor.pendingChanges(), 73);

        int calls = 0;
        // The callback reports progress and decides whether to go on. Returning true throughout
        // leaves the refused row as the only reason for the save to fail.
        const SaveResult failed = editor.save([&](int, int, const QString &) {
            ++calls;
            return true;
        });
        QCOMPARE(failed.outcome, SaveResult::Outcome::NotSaved);
        QVERIFY(!failed.ok());
        QCOMPARE(failed.failures.size(), 1);
        QCOMPARE(failed.failures[0].change.rowText(), u"Podatak 01.03.2024 11:00:00"_s);
        QVERIFY2(failed.text.contains(u"Podatak 01.03.2024 11:00:00: GRESKA: "_s), qPrintable(failed.text));
        QVERIFY(failed.text.startsWith(u"Spremanje nije uspjelo, nijedna promjena nije spremljena."_s));
        QVERIFY(calls > 0); // statements before the failing one ran and were rolled back
        // Read from the file and not from the editor: a sum of 0 shows that none of the
        // corrections of 5 survived the rollback.
        QCOMPARE(editorfixture::korekcijaSum(fdb), 0.0);
        // The editor loaded 72 rows of this channel. The database holds one more, which lies
        // outside the loaded period.
        QCOMPARE(editorfixture::scalar(fdb, u"select count(*) from PODACI where \"kod_stanice\" = 500 and \"tip\" = 1"_s).toInt(), 73);
        QCOMPARE(editor.pendingChanges(), 73);

        // Mend the row and save again: everything arrives.
        QVERIFY(editor.setRowReceived(10, u"110"_s).done);
        const SaveResult saved = editor.save();
        QVERIFY2(saved.ok(), qPrintable(saved.text));
        QCOMPARE(saved.succeeded, 73);
        // A successful save makes the current rows the new reference, so nothing is pending
        // although the edits were not undone.
        QCOMPARE(editor.pendingChanges(), 0);
        QCOMPARE(editorfixture::korekcijaSum(fdb), 5.0 * 71); // one corrected row was deleted
        // The added 10:30 row is expected with the mark N, unlike the hourly rows, which carry D.
        QCOMPARE(editorfixture::scalar(fdb, u"select \"redovan\" from PODACI where \"kod_stanice\" = 500 and \"tip\" = 1 "
                                             "and \"termin\" = '2024-03-02 10:30:00'"_s).toString(),
                 u"N"_s);
        // 21:00 is the row deleted above by its index: 01:00 plus 20 hours.
        QCOMPARE(editorfixture::scalar(fdb, u"select count(*) from PODACI where \"kod_stanice\" = 500 and \"tip\" = 1 "
                                             "and \"termin\" = '2024-03-01 21:00:00'"_s).toInt(),
                 0);
    }

    // A save stopped by its progress callback must behave like a failed one: nothing stored, all
    // edits kept.
    void cancelledSaveLeavesTheDatabase()
    {
        Session session = open();
        QVERIFY(session.editor->isOpen());
        StationDataEditor &editor = *session.editor;
        const QString &fdb = session.fdb;
        QVERIFY(editor.setCorrection(VisibleRange::all(), u"-3"_s).done);
        QList<int> seen;
        const SaveResult r = editor.save([&](int done, int total, const QString &result) {
            seen << done;
            // QCOMPARE returns without a value when it fails, which does not compile in a lambda
            // returning bool. The inner lambda returns void and gives the macro a place to return
            // from.
            [&] { QCOMPARE(total, 72); QCOMPARE(result, u"OK."_s); }();
            // Done counts from 1, so calls 1 to 9 go on and the tenth asks to stop. That gives
            // exactly ten entries in seen.
            return done < 10;
        });
        QCOMPARE(r.outcome, SaveResult::Outcome::Cancelled);
        QCOMPARE(seen.size(), 10);
        QCOMPARE(editorfixture::korekcijaSum(fdb), 0.0);
        QCOMPARE(editor.pendingChanges(), 72);
    }

    // Rows deleted, added at the same time again, moved and edited, control points too: what
    // the database holds after the save loads back as the editor had it.
    void savedRowsLoadBack()
    {
        // The edits are chosen to collide or to reach the edge of the period: the same time
        // deleted and added, the first row moved, a row added after the last one.
        Session session = open();
        QVERIFY(session.editor->isOpen());
        StationDataEditor &editor = *session.editor;
        QVERIFY(editor.deleteRows({33}).done); // 2 March 10:00
        QVERIFY(editor.addRow(u"02.03.2024 10:00:00"_s, u"77"_s, u"1"_s).done);
        QVERIFY(editor.setRowTime(0, u"01.03.2024 00:30:00"_s).done);
        // Index 71 is the last row again, because one row was deleted and one added before this
        // call.
        QVERIFY(editor.addFollowingRow(71).done); // after 3 March 23:59:59: 4 March 01:00
        // The value is not a whole number. It has to compare equal after the reload, so what the
        // editor keeps and what the database stores must agree.
        QVERIFY(editor.dragPoint(5, 300.4).done);
        QVERIFY(editor.setPointText(0, u"Očitano ponovo"_s).done);
        QVERIFY(editor.addControlPoint(u"03.03.2024 00:00:00"_s, u"130"_s, u"Nova"_s).done);
        // Midnight of 3 March is entered as 00:00 and kept as 23:59:59 of 2 March. The new point
        // sorts behind the 08:30 one, hence index 1.
        QCOMPARE(stampText(editor.controlPoints()[1].termin), u"02.03.2024 23:59:59"_s);
        // The deletion and the new row at the same time count as two changes. With the moved row,
        // the following row, the dragged point and two control point edits that makes 7.
        QCOMPARE(editor.pendingChanges(), 7);
        const SaveResult r = editor.save();
        QVERIFY2(r.ok(), qPrintable(r.text));

        // Copies taken before the reload, which replaces the rows and control points in the
        // editor.
        DataRows expected = editor.rows();
        ControlPoints expectedPoints = editor.controlPoints();
        QString error;
        // The period is widened by a day because the row added after the last one lies at 4 March
        // 01:00 and would not be loaded up to kLast.
        QVERIFY(editor.reload(kFirst, QDate(2024, 3, 4), &error));
        QCOMPARE(editor.rows().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            QVERIFY2(editor.rows()[i].sameValues(expected[i]), qPrintable(stampText(expected[i].termin)));
        QCOMPARE(editor.controlPoints().size(), expectedPoints.size());
        for (size_t i = 0; i < expectedPoints.size(); ++i)
            QVERIFY(editor.controlPoints()[i].sameValues(expectedPoints[i]));
        QCOMPARE(stampText(editor.rows().front().termin), u"01.03.2024 00:30:00"_s);
        QCOMPARE(stampText(editor.rows().back().termin), u"04.03.2024 01:00:00"_s);
    }

    // Every kind of operation undone step by step gives back the loaded rows exactly, and redone
    // the final ones.
    void undoRedoRestoreExactRows()
    {
        Session session = open();
        QVERIFY(session.editor->isOpen());
        StationDataEditor &editor = *session.editor;
        const DataRows start = editor.rows();
        const ControlPoints startPoints = editor.controlPoints();
        // Both ends of a visible range belong to it: 01:00 to 23:59:59 gives the 24 rows expected
        // below, and 05:00 to 07:00 gives 3.
        const VisibleRange day2{at(u"02.03.2024 00:00:00"_s), at(u"02.03.2024 23:59:59"_s)};
        QVERIFY(editor.setCorrection(day2, u"4"_s).changed == 24);
        QVERIFY(editor.setValue({at(u"01.03.2024 05:00:00"_s), at(u"01.03.2024 07:00:00"_s)}, u"250"_s).changed == 3);
        QVERIFY(editor.deleteByRule(VisibleRange::all(), DeleteRule::Greater, u"165"_s).changed == 6);
        QVERIFY(editor.dragPoint(2, 90).done);
        // Row numbers here and in the next call refer to the rows as they stand at that moment,
        // after the deletions and additions before them. Reordering these calls would change which
        // rows they touch.
        QVERIFY(editor.addFollowingRow(10).done);
        QVERIFY(editor.setRowTime(12, u"01.03.2024 13:03:00"_s).done);
        // An analysis may repair many rows, but it goes into the history as one step. The
        // assertion on repaired makes sure that there is a step at all.
        const AnalysisResult a = editor.analyse(AnalysisOptions::allRepairs());
        QVERIFY(a.counters.repaired > 0);
        QVERIFY(editor.resetCorrections(VisibleRange::all()).done);
        QVERIFY(editor.deleteControlPoints({0}).done);

        const DataRows final = editor.rows();
        int steps = 0;
        while (editor.canUndo()) {
            QVERIFY(editor.undo());
            ++steps;
        }
        // One step for each of the nine operations above, whatever number of rows it touched. A
        // new operation in the list raises this number.
        QCOMPARE(steps, 9);
        QVERIFY2(sameRows(editor.rows(), start), qPrintable(describe(editor.rows())));
        QCOMPARE(editor.controlPoints().size(), startPoints.size());
        QCOMPARE(editor.pendingChanges(), 0);
        while (editor.canRedo())
            QVERIFY(editor.redo());
        QVERIFY(sameRows(editor.rows(), final));
        // The last step redone is the deletion of the only control point.
        QVERIFY(editor.controlPoints().empty());
    }

    // The table models are views of the editor: edits go through setData or removeRows to the
    // editor, and the models have to report each change that comes back with the right signal.
    void models()
    {
        data::TZUVA_DM dm(editorfixture::localParams(freshDatabase()));
        QVERIFY(dm.Connect());
        StationDataEditor editor(dm);
        // The models are created before the editor has loaded anything, so the testers also watch
        // the change from an empty table to 72 rows.
        DataRowModel rows(&editor);
        ControlPointModel points(&editor);
        // Checks the model's indexes and signals on every change and reports a breach as a failure
        // of this test.
        QAbstractItemModelTester rowTester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester pointTester(&points, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QString error;
        QVERIFY(editor.open(stationFacts(dm, 500), 1, kFirst, kLast, &error));
        QCOMPARE(rows.rowCount(), 72);
        QCOMPARE(rows.headerData(0, Qt::Horizontal).toString(), u"Termin (CET)"_s);
        QCOMPARE(rows.headerData(3, Qt::Horizontal).toString(), u"Korigiran"_s);
        QCOMPARE(rows.index(23, 0).data().toString(), u"01.03.2024 23:59:59"_s);
        // The received values start at 100 and rise by one an hour on this day, so row 23 holds
        // 123 and row 4, used below, holds 104.
        QCOMPARE(rows.index(23, 1).data().toString(), u"123"_s);
        QCOMPARE(rows.index(23, 4).data().toString(), u"D"_s);
        // Column 3 is the corrected value, which follows from the received value and the
        // correction, so it cannot be edited. The correction in column 2 can.
        QVERIFY(!(rows.flags(rows.index(0, 3)) & Qt::ItemIsEditable));
        QVERIFY(rows.flags(rows.index(0, 2)) & Qt::ItemIsEditable);

        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QVERIFY(rows.setData(rows.index(4, 2), u"-7"_s));
        // One signal has to be enough although two cells change: the correction in column 2 and
        // the corrected value 104 - 7 = 97 in column 3.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rows.index(4, 3).data().toString(), u"97"_s);

        QSignalSpy refused(&rows, &DataRowModel::editRefused);
        // A number in exponent notation is refused, as whole numbers are expected here. The model
        // answers false, passes the editor's text on through editRefused and keeps the old value.
        QVERIFY(!rows.setData(rows.index(4, 1), u"1e3"_s));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), u"'1e3' nije ispravan cijeli broj."_s);
        QCOMPARE(rows.index(4, 1).data().toString(), u"104"_s);

        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        // The model is expected to announce the deletion as a reset, so a view must not count on
        // rowsRemoved.
        QVERIFY(rows.removeRows(0, 2));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(rows.rowCount(), 70);
        // The undo goes to the editor directly. The model has to follow by itself.
        QVERIFY(editor.undo());
        QCOMPARE(rows.rowCount(), 72);

        QCOMPARE(points.rowCount(), 1);
        QCOMPARE(points.index(0, 0).data().toString(), u"02.03.2024 08:30:00"_s);
        QVERIFY(points.setData(points.index(0, 0), u"03.03.2024 00:00:00"_s));
        QCOMPARE(points.index(0, 0).data().toString(), u"02.03.2024 23:59:59"_s);
        // A control point's description has no column of its own in this test: it is read and
        // written through Qt::UserRole on the time cell.
        QVERIFY(points.setData(points.index(0, 0), u"Opis"_s, Qt::UserRole));
        QCOMPARE(points.index(0, 0).data(Qt::UserRole).toString(), u"Opis"_s);
    }

    void controlPointFiles()
    {
        Session session = open();
        QVERIFY(session.editor->isOpen());
        StationDataEditor &editor = *session.editor;
        const QString &fdb = session.fdb;

        QTemporaryDir dir;
        const auto write = [&](const QString &name, const QString &code, const QList<QByteArray> &lines) {
            return editorfixture::writeControlPointFile(dir.path(), name, code, 2024, lines);
        };
        // 2 March hour 24 and 3 March hour 00 are the same midnight; 10 March lies outside.
        const QString own = write(u"SV500sk.G24"_s, u"500"_s, {"030224 1234", "030300 1235", "031008 0150", "0302"});
        const QString other = write(u"SV501sk.G24"_s, u"501"_s, {"030210 0100"});

        // With default options a file of another station is refused with a message, but the files
        // after it are still read. The 10 March point is taken, and the short line "0302" gives
        // neither a point nor a message.
        ControlPointImport in = editor.importControlPoints({other, own}, {});
        QCOMPARE(in.messages.size(), 1);
        QCOMPARE(in.messages[0].text, u"Kriva šifra postaje (501)"_s);
        QCOMPARE(in.messages[0].caption, u"Dodavanje KT iz SV501sk.G24"_s);
        QCOMPARE(in.step.points.size(), size_t(3));
        // One point was there and three were imported.
        QCOMPARE(editor.controlPoints().size(), size_t(4));

        // A single undo takes back the whole import. Without it the next import would add its
        // points to those of the first.
        QVERIFY(editor.undo());
        in = editor.importControlPoints({other, own}, {true, true});
        QVERIFY(in.messages.isEmpty());
        QCOMPARE(in.step.points.size(), size_t(3)); // 10 March left out, the other station's point in
        QStringList got;
        for (const ControlPoint &p : editor.controlPoints())
            got << stampText(p.termin) + u' ' + QString::number(*p.podatak) + u' ' + p.opis;
        // The points are sorted by time and not by file, so the one of station 501 comes before
        // both midnights. The two at the same time keep their order in the file.
        QCOMPARE(got, (QStringList{u"02.03.2024 08:30:00 120 Očitanje vodokaza"_s, u"02.03.2024 10:00:00 100 Dodano iz datoteke"_s,
                                   u"02.03.2024 23:59:59 1234 Dodano iz datoteke"_s, u"02.03.2024 23:59:59 1235 Dodano iz datoteke"_s}));
        // Midnight is shown as 24:00 of the day that ends. Of the two points at this time the
        // first is described.
        QCOMPARE(controlPointTooltip(editor.controlPoints(), at(u"02.03.2024 23:59:59"_s)),
                 u"Kontrolna točka:\nTermin: 02.03.2024 24:00\nPodatak: 1234\nDodano iz datoteke"_s);
        // With no point at this time only the time is shown.
        QCOMPARE(controlPointTooltip(editor.controlPoints(), at(u"02.03.2024 11:00:00"_s)),
                 u"Kontrolna točka:\n02.03.2024 11:00"_s);

        // A file that does not exist stops the whole import: the good file after it adds nothing
        // either.
        const ControlPointImport missing = editor.importControlPoints({dir.filePath(u"SV500sk.G23"_s), own}, {});
        QCOMPARE(missing.messages.size(), 1);
        QCOMPARE(missing.messages[0].caption, u"Greška u učitavanju kontrolnih točaka"_s);
        QVERIFY(missing.step.isEmpty());

        // Two points at one time stamp: this database keys control points by station and time.
        const SaveResult r = editor.save();
        QCOMPARE(r.outcome, SaveResult::Outcome::NotSaved);
        QCOMPARE(r.failures[0].change.rowText(), u"Kontrolna točka 02.03.2024 23:59:59"_s);
        // The first of the two midnight points must not stay behind when the second is refused.
        QCOMPARE(editorfixture::scalar(fdb, u"select count(*) from KONTROLNE_TOCKE"_s).toInt(), 1);
        QVERIFY(editor.deleteControlPoints({3}).done);
        QVERIFY2(editor.save().ok(), "second save");
        // The original point and the two remaining imported ones.
        QCOMPARE(editorfixture::scalar(fdb, u"select count(*) from KONTROLNE_TOCKE"_s).toInt(), 3);
    }

    void anotherStationFillsTheGap()
    {
        Session session = open();
        QVERIFY(session.editor->isOpen());
        StationDataEditor &editor = *session.editor;
        data::TZUVA_DM &dm = *session.dm;
        QString error;
        const VisibleRange gap{at(u"02.03.2024 05:00:00"_s), at(u"02.03.2024 10:00:00"_s)};
        // 05:00 to 10:00 with both ends gives 6 rows. Every one of them is above 0, so the rule
        // empties the range.
        QVERIFY(editor.deleteByRule(gap, DeleteRule::Greater, u"0"_s).changed == 6);

        QList<StationChoice> choices;
        QVERIFY(loadStationChoices(dm, 1, false, &choices, &error));
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[0].code, qint64(500));
        QVERIFY(loadStationChoices(dm, 1, true, &choices, &error));
        QCOMPARE(choices[0].name, u"Sava - Korekcija"_s);
        // A channel without stations is not an error: the call succeeds, and the list must not
        // keep the entries of the call before.
        QVERIFY(loadStationChoices(dm, 99, true, &choices, &error));
        QVERIFY(choices.isEmpty());

        GraphLoad g = loadGraphFromStation(dm, 501, u"Sava - Susjed"_s, editor.tip(), kFirst, kLast);
        QVERIFY(g.graph);
        QCOMPARE(g.graph->source, u"501 - Sava - Susjed"_s);
        QCOMPARE(g.graph->points.size(), size_t(71)); // the non-value left out
        QVERIFY(!loadGraphFromStation(dm, 0, QString(), 1, kFirst, kLast).graph);

        shiftGraphValues(g.graph.value(), -100); // the neighbour runs 100 cm higher
        // With false only missing hours are filled, so the rows that station 500 still has keep
        // their values.
        const StationDataEditor::Outcome filled = editor.fillFromGraph(*g.graph, VisibleRange::all(), false);
        QCOMPARE(filled.changed, 6);
        QCOMPARE(filled.status, u"Dodano: 02.03.24"_s);
        // Looked up by time, since an index depends on the rows before it. A negative result means
        // there is no such row.
        const int at10 = findRowAt(editor.rows(), at(u"02.03.2024 10:00:00"_s));
        QVERIFY(at10 >= 0);
        QCOMPARE(*editor.rows()[size_t(at10)].podatak, 133.0);
        // The fill deleted six rows and added six at the same times: six deletes and six inserts.
        QCOMPARE(editor.pendingChanges(), 12);
        // Default options only count, without repairs, so 0 missing shows that the fill itself
        // closed the gap.
        const AnalysisResult a = editor.analyse({});
        QCOMPARE(a.counters.missing, 0);
    }
};

// Table models need no window system, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TstCorrectionEditor)
#include "tst_correction_editor.moc"
