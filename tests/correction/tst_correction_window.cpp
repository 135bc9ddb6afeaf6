// The window "Podaci stanice" driven as a user would, on copies of the demo database: directly
// (local mode) and through the real zuva_servis (remote mode). The analysis repairs the planted
// faults, undo and redo work from the keyboard, the save question counts the net changes, and a
// reopened editor finds nothing; the spike of the second station goes with "prirast veći"; the
// graph zooms, reads out the cursor and moves a dragged point; the row table refuses bad input.

#include "core/correction/editormodels.h"
#include "core/correction/stationanalysis.h"
#include "core/data/zuvadm.h"
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"
#include "tests/support/fakeprompter.h"
#include "ui/correction/editoranalysispanel.h"
#include "ui/correction/editordatapanel.h"
#include "ui/correction/editorgraphpanel.h"
#include "ui/correction/stationdatadialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTest>

#include <qcustomplot.h>

#ifdef ZUVA_SERVIS_EXE
#include "core/service/remoteserviceclient.h"
#include "passwordhash.h"
#endif

using namespace zuva;
using namespace zuva::correction;
using namespace Qt::StringLiterals;

namespace {

// d(k): the demo's last day (5 March 2024) minus k days.
QDate d(int k)
{
    // Dates are derived from the demo data's last hour, so the tests move with the fixture. The
    // period d(7) to d(2) used throughout is 27 February to 3 March 2024, six days across a leap
    // day.
    return zuva::testsupport::demo::lastHour().date().addDays(-k);
}

// Reads the error total out of the report text. The 16 is the length of the label with its
// trailing space, so "Ukupno grešaka: 9" followed by a line break gives 9. A report without the
// label gives -1, which keeps "no summary" apart from "no errors".
int errorsIn(const QString &report)
{
    const qsizetype at = report.indexOf(u"Ukupno grešaka: "_s);
    return at < 0 ? -1 : report.mid(at + 16).section(u'\n', 0, 0).trimmed().toInt();
}

} // namespace

// Qt Test runs the private slots: initTestCase once, init before every test and data row,
// cleanupTestCase at the end. The members above the slots are plain helpers. Tests that save use
// station 1003, while 1007 and 1008 are always closed with "Ne", so no test depends on what
// another one stored.
class TstCorrectionWindow : public QObject
{
    Q_OBJECT

    QString m_localFdb;
    // A second copy of the demo database, kept for the service. It stays empty in a build without
    // ZUVA_SERVIS_EXE.
    QString m_remoteFdb;
    QProcess m_servis;
    // Chosen in initTestCase, written to the service's settings and read again by connect.
    int m_port = 0;
    // Shared by every dialog in the class: it records questions and messages and gives the preset
    // answer, so no modal box blocks the run.
    testsupport::FakePrompter m_prompter;

    // Returns null when no connection can be made, so callers must check the pointer before they
    // use it. In a build without the service the remote branch gives null too, but addModes then
    // offers no remote row.
    std::unique_ptr<data::TZUVA_DM> connect(bool remote)
    {
        if (!remote)
            return zuva::testsupport::demo::connectLocal(m_localFdb);
#ifdef ZUVA_SERVIS_EXE
        // These settings mirror the ini file from initTestCase: the same loopback address and
        // port, plain TCP without TLS or HTTP, and the same user. A change on one side needs the
        // same change on the other, or Connect fails.
        app::TPrijemParam p;
        p.localDatabase = false;
        p.ssl = false;
        p.http = false;
        p.serviceHost = u"127.0.0.1"_s;
        p.servicePort = QString::number(m_port);
        p.userName = u"zuvakorisnik"_s;
        p.userPassword = u"bramblewick"_s;
        p.timeoutMs = 20000;
        auto dm = std::make_unique<data::TZUVA_DM>(p, service::remoteServiceFactory());
        if (!dm->Connect())
            return {};
        return dm;
#else
        return {};
#endif
    }

    QString fdb(bool remote) const { return remote ? m_remoteFdb : m_localFdb; }

    // Loads the period first and shows the window afterwards; null means that one of the two
    // failed. In the tests the data module is declared before the dialog and is therefore
    // destroyed after it, an order to keep because the dialog works on that module.
    std::unique_ptr<StationDataDialog> openDialog(data::TZUVA_DM &dm, qint64 station)
    {
        auto dialog = std::make_unique<StationDataDialog>(dm, m_prompter);
        if (!dialog->loadPeriod(station, 1, d(7), d(2)))
            return {};
        dialog->show();
        // The simulated clicks, keys and pixel positions need a window that is really on screen.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return {};
        return dialog;
    }

    // The shared data table of the tests that run in both modes. Without the service executable
    // they run once, with it twice, as "local" and "remote".
    void addModes()
    {
        QTest::addColumn<bool>("remote");
        QTest::newRow("local") << false;
#ifdef ZUVA_SERVIS_EXE
        QTest::newRow("remote") << true;
#endif
    }

private slots:
    // If a check fails here, Qt Test runs none of the test functions, so they may rely on the
    // database copies and on a running service.
    void initTestCase()
    {
        QString error;
        m_localFdb = zuva::testsupport::demo::copy(u"prozor_lokalno"_s, &error);
        QVERIFY2(!m_localFdb.isEmpty(), qPrintable(error));
#ifdef ZUVA_SERVIS_EXE
        m_remoteFdb = zuva::testsupport::demo::copy(u"prozor_servis"_s, &error);
        QVERIFY2(!m_remoteFdb.isEmpty(), qPrintable(error));
        {
            // Port 0 lets the system pick a free port. The inner block closes this listener again
            // before the service starts, since the port could not be bound while it was still
            // held.
            QTcpServer s;
            QVERIFY(s.listen(QHostAddress::LocalHost, 0));
            m_port = s.serverPort();
        }
        const QString ini = zuva::testsupport::demo::folder().filePath(u"servis_prozor.ini"_s);
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The port is filled in first; the path and the password hash then go in through one call,
        // so a percent sign inside the path is not taken for a placeholder. The file holds the
        // hash, while connect sends the password itself.
        f.write(QStringLiteral("[Servis]\nadresa=127.0.0.1\ntcp_port=%1\ntcps_port=0\nhttp_port=0\nhttps_port=0\n"
                               "datoteke=Datoteke\nevidencija=0\n[Baza]\nhost=\nbaza=%2\nkorisnik=SYSDBA\n"
                               "lozinka=masterkey\n[Korisnici]\nzuvakorisnik=%3\n")
                    .arg(m_port)
                    .arg(m_remoteFdb, centre::hashPassword("bramblewick", 2000))
                    .toUtf8());
        // Closing flushes the text to disk, so the service finds complete settings when it starts.
        f.close();
        m_servis.setProgram(QStringLiteral(ZUVA_SERVIS_EXE));
        m_servis.setArguments({u"--config"_s, ini});
        m_servis.start();
        QVERIFY(m_servis.waitForStarted(10000));
        QByteArray out;
        QDeadlineTimer deadline(30000);
        // Started does not yet mean listening, so the tests wait for the ready line. Output is
        // collected across reads because the line may arrive in pieces. The loop ends on that
        // line, after 30 seconds, or as soon as the process exits.
        while (!out.contains("ZUVA servis spreman:") && !deadline.hasExpired() && m_servis.state() == QProcess::Running) {
            m_servis.waitForReadyRead(200);
            out += m_servis.readAllStandardOutput();
        }
        // The error output joins the failure text, so a service that stopped early shows its
        // reason.
        QVERIFY2(out.contains("ZUVA servis spreman:"), qPrintable(QString::fromUtf8(out + m_servis.readAllStandardError())));
#endif
    }

    void cleanupTestCase()
    {
        // Covers a service that never started or has already exited: there is nothing to stop
        // then. Otherwise it gets 15 seconds to end by itself before it is killed.
        if (m_servis.state() != QProcess::NotRunning) {
            m_servis.terminate();
            if (!m_servis.waitForFinished(15000))
                m_servis.kill();
        }
    }

    // Earlier tests leave "No" as the answer and entries in the lists; without this reset the
    // counts of questions and messages would depend on the test order.
    void init()
    {
        m_prompter.questions.clear();
        m_prompter.messages.clear();
        m_prompter.answer = QMessageBox::Yes;
    }

    // Repair everything, undo and redo it from the keyboard, save on close, and reopen clean.
    void analysisRepairSaveReopen_data() { addModes(); }
    // Each mode has its own database copy, so the repair saved in the local run does not remove
    // the faults the remote run has to find.
    void analysisRepairSaveReopen()
    {
        QFETCH(bool, remote);
        auto dm = connect(remote);
        QVERIFY(dm);
        auto dialog = openDialog(*dm, 1003);
        QVERIFY(dialog);
        QVERIFY2(dialog->windowTitle().startsWith(u"Podaci stanice  \"Sava - Rugvica\" - "_s), qPrintable(dialog->windowTitle()));
        QCOMPARE(dialog->dataPanel()->rowTable()->model()->rowCount(), 146);
        QCOMPARE(dialog->dataPanel()->firstPicker()->date(), d(7));

        dialog->tabs()->setCurrentIndex(2);
        EditorAnalysisPanel *a = dialog->analysisPanel();
        // Before the first analysis the report view shows the explanation text.
        QVERIFY(a->reportView()->toPlainText().startsWith(analysisExplanation().value(0)));
        QTest::mouseClick(a->analyseButton(), Qt::LeftButton);
        // With no repair box ticked the run only reports: nine errors, and the data stay as they
        // are.
        QCOMPARE(errorsIn(a->reportView()->toPlainText()), 9);
        QVERIFY(m_prompter.questions.isEmpty()); // no repair ticked: nothing to ask
        for (int i = 0; i < 5; ++i)
            a->repairBox(i)->setChecked(true);
        QTest::mouseClick(a->analyseButton(), Qt::LeftButton);
        QCOMPARE(m_prompter.questions.size(), 1);
        QVERIFY(a->reportView()->toPlainText().contains(u"ISPRAVLJENO"_s));
        // The first box is cleared after the run, so that repair must be ticked again before it
        // can happen again.
        QVERIFY(!a->repairBox(0)->isChecked());
        // Errors and changes are not counted alike: the nine reported errors end as seven net
        // changes in the rows.
        QCOMPARE(dialog->editor().pendingChanges(), 7);

        // One step: undone and redone as a whole.
        QVERIFY(dialog->undoAction()->isEnabled());
        QTest::keyClick(dialog.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(dialog->editor().pendingChanges(), 0);
        // The repair also changes the number of rows, so undo is checked on the row count as well
        // as on the change count.
        QCOMPARE(dialog->dataPanel()->rowTable()->model()->rowCount(), 146);
        QTest::keyClick(dialog.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(dialog->editor().pendingChanges(), 7);

        // The repair question is dropped here so that the next count covers the save question
        // alone.
        m_prompter.questions.clear();
        // Closing with pending changes asks first; the preset "Yes" from init makes this the
        // saving path.
        dialog->reject();
        QCOMPARE(m_prompter.questions.size(), 1);
        QCOMPARE(m_prompter.questions[0].text,
                 remote ? u"Broj izvršenih promjena: 7\nSPREMITI ?"_s : u"Podaci su mijenjani, SPREMITI ?"_s);
        QCOMPARE(m_prompter.questions[0].title, u"Upozorenje"_s);
        QVERIFY2(m_prompter.messages.isEmpty(), qPrintable(m_prompter.messages.value(0).text));
        QVERIFY(!dialog->isVisible());
        // The first editor is gone before the second one opens, so the second has to load what was
        // stored.
        dialog.reset();

        auto again = openDialog(*dm, 1003);
        QVERIFY(again);
        again->tabs()->setCurrentIndex(2);
        QTest::mouseClick(again->analysisPanel()->analyseButton(), Qt::LeftButton);
        // Zero and not -1: the summary line is present, so the analysis did run and found nothing.
        QCOMPARE(errorsIn(again->analysisPanel()->reportView()->toPlainText()), 0);
        // One row more than the 146 at the start: the repair added one row net, and it was saved.
        QCOMPARE(again->dataPanel()->rowTable()->model()->rowCount(), 147);
        again->reject();
    }

    // "prirast veći" removes the spike of the second station; undo and redo; closing with "Ne"
    // leaves the database as it was.
    void spikeRemovedAndUndone_data() { addModes(); }
    void spikeRemovedAndUndone()
    {
        QFETCH(bool, remote);
        auto dm = connect(remote);
        QVERIFY(dm);
        const QString count = u"select count(*) from PODACI where \"kod_stanice\" = 1007 and \"tip\" = 1"_s;
        // Counted directly in the database file, past the editor, to compare with the count after
        // closing.
        const int stored = zuva::testsupport::scalar(fdb(remote), count).toInt();
        auto dialog = openDialog(*dm, 1007);
        QVERIFY(dialog);
        dialog->tabs()->setCurrentIndex(1);
        EditorGraphPanel *g = dialog->graphPanel();
        // The point count is taken from the loaded graph, so the checks below are relative: one
        // point fewer, the same again, one fewer.
        const int points = g->line()->dataCount();
        QTest::mouseClick(g->riseChoice(), Qt::LeftButton);
        // A rise limit of 100 catches exactly one point of this station, its planted spike.
        g->limitField()->setText(u"100"_s);
        QTest::mouseClick(g->deleteButton(), Qt::LeftButton);
        QCOMPARE(m_prompter.questions.size(), 1);
        QCOMPARE(m_prompter.questions[0].text, texts::deleteByRule().text);
        QCOMPARE(g->line()->dataCount(), points - 1);
        QTest::keyClick(dialog.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(g->line()->dataCount(), points);
        QTest::keyClick(dialog.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(g->line()->dataCount(), points - 1);
        // Deleting, undoing and redoing leave one net change, not three.
        QCOMPARE(dialog->editor().pendingChanges(), 1);

        m_prompter.answer = QMessageBox::No;
        dialog->reject();
        QVERIFY(!dialog->isVisible());
        // A saved deletion would show here as stored - 1. The same station is used again by
        // rowTable, which expects it unchanged.
        QCOMPARE(zuva::testsupport::scalar(fdb(remote), count).toInt(), stored);
    }

    // Zoom defines the visible points; the cursor reads out; a dragged point changes its row.
    void graphZoomCursorDrag()
    {
        auto dm = connect(false);
        QVERIFY(dm);
        auto dialog = openDialog(*dm, 1008);
        QVERIFY(dialog);
        dialog->tabs()->setCurrentIndex(1);
        EditorGraphPanel *g = dialog->graphPanel();
        QCustomPlot *plot = g->plot();
        QVERIFY(QTest::qWaitForWindowExposed(plot));

        // One day, 01:00 to 24:00: 24 points.
        const double day = plotX(app::wallMsOf(d(4)));
        // The x axis counts seconds, and the window is shifted by half an hour: from 00:30 to
        // 00:30 the next day. That leaves out the 00:00 point and takes in 01:00 to 24:00, which
        // makes 24 hourly points.
        g->zoomTo(day + 1800, day + 86400 + 1800);
        g->amountField()->setText(u"5"_s);
        QTest::mouseClick(g->setCorrectionButton(), Qt::LeftButton);
        QCOMPARE(dialog->editor().pendingChanges(), 24);
        // One undo takes back all 24 corrections, so a bulk operation is a single step.
        QTest::keyClick(dialog.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(dialog->editor().pendingChanges(), 0);

        // Not a whole number: the conversion error, nothing changed.
        g->amountField()->setText(u"2,5"_s);
        QTest::mouseClick(g->setValueButton(), Qt::LeftButton);
        QCOMPARE(m_prompter.messages.size(), 1);
        QCOMPARE(dialog->editor().pendingChanges(), 0);

        // The cursor over the 12:00 point, then the point dragged 40 pixels up.
        const QCPGraphDataContainer::const_iterator p = g->line()->data()->findBegin(day + 12 * 3600, false);
        QCOMPARE(p->key, day + 12 * 3600);
        const QPoint at(int(std::lround(plot->xAxis->coordToPixel(p->key))), int(std::lround(plot->yAxis->coordToPixel(p->value))));
        QTest::mouseMove(plot, at);
        // Value and time under the mouse, to the pixel: 12:00 give or take a pixel's minutes.
        QTRY_VERIFY(g->cursorLabel()->text().contains(d(4).toString(u"dd.MM.yyyy"_s)));
        const QTime shown = QTime::fromString(g->cursorLabel()->text().right(5), u"HH:mm"_s);
        // One pixel covers minutes here: a day across a plot 800 pixels wide is 86400 / 800 = 108
        // seconds per pixel, hence the tolerance of 180 seconds.
        QVERIFY2(std::abs(shown.secsTo(QTime(12, 0))) <= 180, qPrintable(g->cursorLabel()->text()));
        QVERIFY(std::abs(g->cursorLabel()->text().section(u' ', 0, 0).toInt() - p->value) <= 3);
        // Dragged up by five units of the axis.
        const double before = p->value;
        const QPoint to(at.x(), int(std::lround(plot->yAxis->coordToPixel(before + 5))));
        // The target was rounded to a whole pixel, so the expected value is read back from that
        // pixel instead of being taken as before + 5. The row then stores it rounded to a whole
        // number.
        const double expected = plot->yAxis->pixelToCoord(to.y());
        QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(plot, to);
        QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(dialog->editor().pendingChanges(), 1);
        const int row = rowOfPoint(dialog->editor().rows(), day + 12 * 3600);
        QVERIFY(row >= 0);
        const DataRow &r = dialog->editor().rows()[size_t(row)];
        QCOMPARE(*r.pravi, std::round(expected));
        // Guards the comparison above: it would also hold for a point that had hardly moved.
        QVERIFY(*r.pravi >= before + 4);
        QCOMPARE(dialog->editor().undoText().isEmpty(), false);
        m_prompter.answer = QMessageBox::No;
        dialog->reject();
    }

    // The table: "Dodaj podatak" into the gap of the second station, a row typed at 14:20, a
    // correction typed in a cell, and input that is refused with a message while nothing changes.
    void rowTable()
    {
        auto dm = connect(false);
        QVERIFY(dm);
        auto dialog = openDialog(*dm, 1007);
        QVERIFY(dialog);
        EditorDataPanel *p = dialog->dataPanel();
        QTableView *table = p->rowTable();
        QAbstractItemModel *m = table->model();
        // Finds a row by the text shown in its first column, such as "02.03.2024 08:00:00", and
        // gives -1 when there is none.
        const auto rowAt = [m](const QString &time) {
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data().toString() == time)
                    return r;
            return -1;
        };
        const QString gapDay = d(3).toString(u"dd.MM.yyyy"_s);
        const int row = rowAt(gapDay + u" 08:00:00"_s);
        QVERIFY(row >= 0);
        // Proves the gap first: 08:00 is there and 09:00 is not, so the row that appears below
        // comes from the button.
        QCOMPARE(rowAt(gapDay + u" 09:00:00"_s), -1);
        const int before = m->rowCount();
        // The current row decides where the new one goes: selecting 08:00 gives a row one hour
        // later, directly below it.
        table->setCurrentIndex(m->index(row, 0));
        QTest::mouseClick(p->addRowButton(), Qt::LeftButton);
        QCOMPARE(m->rowCount(), before + 1);
        QCOMPARE(rowAt(gapDay + u" 09:00:00"_s), row + 1);
        QCOMPARE(m->index(row + 1, DataRowModel::Redovan).data().toString(), u"D"_s);
        QTest::keyClick(dialog.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m->rowCount(), before);

        // A row typed by hand off the full hour is extraordinary.
        p->newTimeField()->setText(d(4).toString(u"dd.MM.yyyy"_s) + u" 14:20"_s);
        p->newValueField()->setText(u"250"_s);
        QTest::mouseClick(p->insertButton(), Qt::LeftButton);
        QCOMPARE(m->rowCount(), before + 1);
        int added = -1;
        for (int r = 0; r < m->rowCount() && added < 0; ++r)
            if (m->index(r, 0).data().toString() == d(4).toString(u"dd.MM.yyyy"_s) + u" 14:20:00"_s)
                added = r;
        QVERIFY(added >= 0);
        QCOMPARE(m->index(added, DataRowModel::Redovan).data().toString(), u"N"_s);
        // Without a correction the corrected value equals the typed one. The correction of 7
        // entered further down makes it 250 + 7 = 257.
        QCOMPARE(m->index(added, DataRowModel::Korigiran).data().toString(), u"250"_s);

        // A correction typed into its cell, as a user edits it.
        const QModelIndex cell = m->index(added, DataRowModel::Korekcija);
        table->setCurrentIndex(cell);
        table->edit(cell);
        // The open cell editor is a child of the table's viewport. While it exists the editor
        // counts the row as being edited.
        auto *editor = table->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QVERIFY(dialog->editor().rowEditOpen());
        // A bulk operation while the cell is open is refused.
        dialog->graphPanel()->setCorrectionButton()->click();
        QCOMPARE(m_prompter.messages.size(), 1);
        QCOMPARE(m_prompter.messages[0].text, texts::rowBeingEditedText());
        // Selecting the old text first makes the typed digit replace it instead of being added to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, u"7"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's item delegate commits on Return through a queued call, so the row closes only after
        // the event loop has run.
        QTRY_VERIFY(!dialog->editor().rowEditOpen());
        QCOMPARE(m->index(added, DataRowModel::Korigiran).data().toString(), u"257"_s);

        // A time in a wrong format: a message, the row stays.
        m_prompter.messages.clear();
        QVERIFY(!m->setData(m->index(added, DataRowModel::Termin), u"32.13.2024 10:00"_s));
        QCOMPARE(m_prompter.messages.size(), 1);
        QCOMPARE(m->index(added, DataRowModel::Termin).data().toString(), d(4).toString(u"dd.MM.yyyy"_s) + u" 14:20:00"_s);

        // A period ending before it starts is refused before anything is asked.
        m_prompter.messages.clear();
        m_prompter.questions.clear();
        // d(9) lies before the first day d(7). The row added above is still unsaved, so a valid
        // new period could have raised a question; the empty question list shows that the dates
        // are checked first.
        p->lastPicker()->setDate(d(9));
        QVERIFY(p->refreshButton()->isVisible());
        QTest::mouseClick(p->refreshButton(), Qt::LeftButton);
        QCOMPARE(m_prompter.messages.size(), 1);
        QVERIFY(m_prompter.questions.isEmpty());
        // The picker shows the refused date, but the editor keeps the period it has loaded.
        QCOMPARE(dialog->editor().lastDay(), d(2));

        m_prompter.answer = QMessageBox::No;
        dialog->reject();
    }

    // Station 999 cannot be loaded. The dialog is built directly because openDialog would return
    // null here and leave nothing to examine. The message is compared by its beginning, so further
    // text may follow.
    void loadFailure()
    {
        auto dm = connect(false);
        QVERIFY(dm);
        StationDataDialog dialog(*dm, m_prompter);
        QVERIFY(!dialog.loadPeriod(999, 1, d(7), d(2)));
        QCOMPARE(m_prompter.messages.size(), 1);
        QCOMPARE(m_prompter.messages[0].title, u"Greška"_s);
        QVERIFY(m_prompter.messages[0].text.startsWith(texts::loadFailedText()));
    }
};

// Creates a QApplication, which widgets need. The moc include below is required because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstCorrectionWindow)
#include "tst_correction_window.moc"
