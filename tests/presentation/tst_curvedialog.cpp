// The dialog "Krivulje stanice" against the demo database.
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include "core/app/timebase.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/otherdayzone.h"
#include "ui/presentation/curvedialog.h"
#include "ui/presentation/curvelistmodel.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QMessageBox>
#include <QTableView>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QTest>

using namespace zuva;
using namespace zuva::presentation;

// The test functions run in the order they are declared and share one database copy and one
// dialog, so rows saved by one test are still there in the next. sameStartListedByLevel stores the
// two curves of 1 May 2031 that changeAndDelete then edits and deletes, so those two must keep
// their order. Elsewhere a test reads the count of stored curves first and compares with that,
// since earlier tests add to it.
class TestCurveDialog : public QObject
{
    Q_OBJECT

    QString m_fdb;
    std::unique_ptr<data::TZUVA_DM> m_dm;
    // Built on *m_dm and therefore declared after it: members are destroyed in reverse order, so
    // the dialog goes before the data it works on.
    std::unique_ptr<CurveDialog> m_dialog;
    // Gives the dialog its answers and records its questions. The record grows across tests until
    // it is cleared: changeAndDelete expects its own question to be the first, so no earlier test
    // may cause one.
    zuva::testsupport::FakePrompter m_prompter;

    // Reads from the database file by its path, not through m_dm or the model, so a comparison
    // shows what was really stored.
    QVariant db(const QString &sql) const { return zuva::testsupport::scalar(m_fdb, sql); }
    int curves(qint64 station) const
    {
        // The quotes keep the column name in lower case; standard SQL folds an unquoted name to
        // upper case and would not find it.
        return db(QStringLiteral("select count(*) from KRIVULJE where \"stanica\" = %1").arg(station)).toInt();
    }
    void press(const QString &hint)
    {
        QToolButton *b = m_dialog->navigatorButton(hint);
        // Stops the click on a null button. The macro returns from this helper, not from the
        // calling test, which runs on with the failure already recorded.
        QVERIFY2(b, qPrintable(hint));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void set(int row, CurveListModel::Column column, const QVariant &v)
    {
        CurveListModel *m = m_dialog->model();
        // Goes in with the default edit role, the way a cell editor hands over its value. A value
        // the model refuses makes setData return false and fails the test.
        QVERIFY(m->setData(m->index(row, column), v));
    }

private slots:
    void initTestCase()
    {
        QString error;
        // A copy of its own, because the tests below insert, change and delete curves.
        m_fdb = zuva::testsupport::demo::copy(QStringLiteral("curves"), &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = zuva::testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
        m_dialog = std::make_unique<CurveDialog>(*m_dm);
        // Has to come before the tests that delete or close with an edit pending, so that their
        // questions get an answer from here instead of waiting for a user.
        m_dialog->setPrompter(m_prompter);
        // Stays attached to the model for the whole run and checks its signals, indexes and row
        // counts whenever it changes. A breach is reported as a failure of the test that is
        // running at the time.
        new QAbstractItemModelTester(m_dialog->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, this);
    }

    void cleanupTestCase()
    {
        // The dialog goes first, since it was built on m_dm.
        m_dialog.reset();
        m_dm.reset();
    }

    void listsTheStationsCurves()
    {
        m_dialog->openFor(1001, QStringLiteral("Sava - Jesenice"));
        m_dialog->show();
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Krivulje stanice  \"Sava - Jesenice\""));
        CurveListModel *m = m_dialog->model();
        QCOMPARE(m->rowCount(), curves(1001));
        // An empty list would satisfy the count above but leave no row 0 for the checks below.
        QVERIFY(m->rowCount() > 0);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tip krivulje"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Početak važenja"));
        const QString type = m->index(0, CurveListModel::Tip).data().toString();
        // The cell shows the name of the type, not the number that is stored.
        QVERIFY(curveTypeNames().contains(type));
        QVERIFY(m->index(0, CurveListModel::Pocetak).data().toString().endsWith(u'.'));
        QVERIFY(!m_dialog->previewText().isEmpty());
        // The hint is both the key that finds a button and the tool tip the user sees, so press()
        // relies on these exact texts.
        for (const QString &hint : {QStringLiteral("Prva krivulja"), QStringLiteral("Prethodna krivulja"),
                                    QStringLiteral("Slijedeća krivulja"), QStringLiteral("Zadnja krivulja"),
                                    QStringLiteral("Dodaj krivulju"), QStringLiteral("Obriši krivulju"),
                                    QStringLiteral("Mijenjaj krivulju"), QStringLiteral("Spremi promjene"),
                                    QStringLiteral("Poništi promjene"), QStringLiteral("Osvježi prikaz")})
            QCOMPARE(m_dialog->navigatorButton(hint)->toolTip(), hint);
    }

    void addedCurveLandsUnderTheOpenStation()
    {
        m_dialog->openFor(1001, QStringLiteral("Sava - Jesenice"));
        const int before = curves(1001);
        press(QStringLiteral("Dodaj krivulju"));
        CurveListModel *m = m_dialog->model();
        // A new curve is appended, so it is the last row until the list is read again in its
        // sorted order.
        const int row = m->rowCount() - 1;
        QVERIFY(m->isInserting());
        // The type through its drop-down, as the user picks it.
        QTableView *v = m_dialog->view();
        // findChild looks only at descendants. If the cell's widget is the combo box itself and
        // not a container around it, the search finds nothing and the cast below takes over.
        auto *combo = v->indexWidget(m->index(row, CurveListModel::Tip))->findChild<QComboBox *>();
        if (!combo)
            combo = qobject_cast<QComboBox *>(v->indexWidget(m->index(row, CurveListModel::Tip)));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 4);
        // Index 3 is the fourth type, "Pravac". The position in the list is also the number stored
        // in "tip", which the query after saving confirms.
        combo->setCurrentIndex(3);
        QTest::keyClick(combo, Qt::Key_Return);
        // Waits through the event loop, since the editor may hand its value to the model after the
        // key press has returned.
        QTRY_COMPARE(m->index(row, CurveListModel::Tip).data().toString(), QStringLiteral("Pravac"));
        set(row, CurveListModel::Pocetak, QDate(2030, 1, 1));
        set(row, CurveListModel::Kraj, QDate(2030, 12, 31));
        set(row, CurveListModel::H1, QStringLiteral("100"));
        set(row, CurveListModel::H2, QStringLiteral("300"));
        set(row, CurveListModel::A, QStringLiteral("2"));
        set(row, CurveListModel::B, QStringLiteral("0,5"));
        press(QStringLiteral("Spremi promjene"));
        QVERIFY(m_dialog->problemText().isEmpty());
        QVERIFY(!m->isEditing());
        QCOMPARE(curves(1001), before + 1);
        QCOMPARE(db(QStringLiteral("select \"tip\" from KRIVULJE where \"stanica\" = 1001 and \"h1\" = 100 and "
                                   "\"pocetak\" = '2030-01-01'")).toInt(),
                 3);
        // B was typed as "0,5" with a decimal comma and must arrive in the database as the number
        // 0.5.
        QCOMPARE(db(QStringLiteral("select \"kb\" from KRIVULJE where \"stanica\" = 1001 and \"pocetak\" = '2030-01-01'"))
                     .toDouble(),
                 0.5);
        // For a line the discharge is A at H1 and B at H2, so levels 100 and 300 give back the 2
        // and 0.5 typed above.
        QCOMPARE(m_dialog->previewText(), QStringLiteral("Q(H1) = 2 m3/s;   Q(H2) = 0.5 m3/s"));
    }

    // A new curve's date pickers start at the user's today, also where the UTC date is another.
    void newCurveDateIsTheUsersToday()
    {
        // Must come before the new row and its date picker exist, because the picker takes its
        // start value from the zone then in force.
        zuva::testsupport::useZoneWhereDateDiffersFromUtc();
        m_dialog->openFor(1001, QStringLiteral("Sava - Jesenice"));
        press(QStringLiteral("Dodaj krivulju"));
        CurveListModel *m = m_dialog->model();
        QTableView *v = m_dialog->view();
        const QModelIndex start = m->index(m->rowCount() - 1, CurveListModel::Pocetak);
        v->setCurrentIndex(start);
        // Opens the cell's editor, which the view then returns as the widget of that index.
        v->edit(start);
        auto *picker = qobject_cast<QDateEdit *>(v->indexWidget(start));
        QVERIFY(picker);
        QCOMPARE(picker->date(), zuva::app::localToday());
        // Proves that the comparison above can tell the two dates apart. With equal dates a picker
        // that used UTC would pass as well.
        QVERIFY(picker->date() != QDateTime::currentDateTimeUtc().date());
        press(QStringLiteral("Poništi promjene"));
        QVERIFY(!m->isEditing());
    }

    void curveWithoutTypeOrDatesIsRefused()
    {
        // Only H1 is filled in below, so type and dates are missing. Saving must report this, keep
        // the edit open for correction and leave the database as it was.
        m_dialog->openFor(1001, QStringLiteral("Sava - Jesenice"));
        const int before = curves(1001);
        press(QStringLiteral("Dodaj krivulju"));
        CurveListModel *m = m_dialog->model();
        const int row = m->rowCount() - 1;
        set(row, CurveListModel::H1, QStringLiteral("10"));
        press(QStringLiteral("Spremi promjene"));
        QVERIFY(!m_dialog->problemText().isEmpty());
        QVERIFY(m->isEditing());
        QCOMPARE(curves(1001), before);
        press(QStringLiteral("Poništi promjene"));
        QVERIFY(!m->isEditing());
        // Cancelling takes the unsaved row out of the list again, so the model is back to the
        // number of stored curves.
        QCOMPARE(m->rowCount(), before);
    }

    void sameStartListedByLevel()
    {
        m_dialog->openFor(2001, QStringLiteral("Kupa - Kamanje"));
        // The higher level is entered first, so the order of entry is the reverse of the expected
        // one and only sorting by level can give 40 before 250. Level 250 ends on 1 June and level
        // 40 on 1 July.
        for (double h1 : {250.0, 40.0}) {
            press(QStringLiteral("Dodaj krivulju"));
            CurveListModel *m = m_dialog->model();
            const int row = m->rowCount() - 1;
            set(row, CurveListModel::Tip, 2);
            set(row, CurveListModel::Pocetak, QDate(2031, 5, 1));
            // Type, start and end make the key; the end tells the two apart.
            set(row, CurveListModel::Kraj, QDate(2031, h1 > 100 ? 6 : 7, 1));
            set(row, CurveListModel::H1, h1);
            set(row, CurveListModel::H2, h1 + 100);
            press(QStringLiteral("Spremi promjene"));
            QVERIFY2(m_dialog->problemText().isEmpty(), qPrintable(m_dialog->problemText()));
        }
        // Reads the list again; without it the rows could still stand in the order they were
        // added.
        press(QStringLiteral("Osvježi prikaz"));
        CurveListModel *m = m_dialog->model();
        QStringList levels;
        for (int r = 0; r < m->rowCount(); ++r) {
            // Leaves out the station's other curves, so that just the two added above are
            // compared.
            if (m->index(r, CurveListModel::Pocetak).data().toString() == QStringLiteral("01.05.2031."))
                levels << m->index(r, CurveListModel::H1).data().toString();
        }
        QCOMPARE(levels, (QStringList{QStringLiteral("40"), QStringLiteral("250")}));
    }

    void changeAndDelete()
    {
        m_dialog->openFor(2001, QStringLiteral("Kupa - Kamanje"));
        CurveListModel *m = m_dialog->model();
        // The list is sorted by start and then by level, so the last row is the 2031 curve with
        // level 250. The query after saving looks for exactly that curve.
        press(QStringLiteral("Zadnja krivulja"));
        const int row = m_dialog->view()->currentIndex().row();
        QCOMPARE(row, m->rowCount() - 1);
        set(row, CurveListModel::D, QStringLiteral("0.25"));
        press(QStringLiteral("Spremi promjene"));
        QCOMPARE(db(QStringLiteral("select \"kd\" from KRIVULJE where \"stanica\" = 2001 and \"pocetak\" = '2031-05-01' "
                                   "and \"h1\" = 250")).toDouble(),
                 0.25);
        const int before = curves(2001);
        m_prompter.answer = QMessageBox::No;
        press(QStringLiteral("Obriši krivulju"));
        // The answer No leaves the curve in the database; the same button with Yes removes it
        // below.
        QCOMPARE(curves(2001), before);
        QCOMPARE(m_prompter.questions.size(), 1);
        QCOMPARE(m_prompter.questions.last().text, QStringLiteral("Obrisati odabranu krivulju?"));
        QCOMPARE(m_prompter.questions.last().title, m_dialog->windowTitle());
        m_prompter.answer = QMessageBox::Yes;
        press(QStringLiteral("Obriši krivulju"));
        QCOMPARE(curves(2001), before - 1);
        QCOMPARE(m->rowCount(), before - 1);
        QCOMPARE(m_prompter.questions.size(), 2);
    }

    // "Izlaz" with an edit pending asks whether to save it: No drops it, Yes saves it.
    void closingAsksAboutAPendingEdit()
    {
        // No comes first: it leaves the stored value alone, so the second round starts from the
        // same row unchanged.
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            m_dialog->openFor(1001, QStringLiteral("Sava - Jesenice"));
            m_dialog->show();
            CurveListModel *m = m_dialog->model();
            // The edit role gives the number itself, not its display text.
            const double before = m->index(0, CurveListModel::D).data(Qt::EditRole).toDouble();
            const double changed = before + 0.125;
            set(0, CurveListModel::D, changed);
            QVERIFY(m->isEditing());
            // Drops the questions of earlier tests and of the first round, so the count of one
            // below belongs to this closing.
            m_prompter.questions.clear();
            m_prompter.answer = answer;
            m_dialog->reject();
            QCOMPARE(m_prompter.questions.size(), 1);
            QCOMPARE(m_prompter.questions.last().text, QStringLiteral("Spremiti promjene krivulje?"));
            QVERIFY(!m_dialog->isVisible());
            // Reads the curve from the database again. Without this the comparison could be met by
            // a value that was only held in the model.
            m_dialog->reload();
            QCOMPARE(m->index(0, CurveListModel::D).data(Qt::EditRole).toDouble(),
                     answer == QMessageBox::Yes ? changed : before);
        }
    }

    void menuItemOpensTheCurrentStation()
    {
        PresentationWindows windows(*m_dm, nullptr);
        QVERIFY(windows.reloadLatestData(1));
        // Known fault, not yet mended: while the dialog closes, its list view still asks the curve
        // model for a row the model no longer has.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Index QModelIndex\\(2,1,.*out of range row 2")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Index QModelIndex\\(2,0,.*out of range row 2")));
        // Has to be set up before the dialog opens, because openCurveDialog does not return until
        // the dialog is closed. The timer fires while it is open and closes it after 200 ms.
        QTimer::singleShot(200, [&windows] { windows.curveDialog()->reject(); });
        windows.openCurveDialog();
        QCOMPARE(windows.curveDialog()->station(), windows.currentStation());
        QVERIFY(windows.curveDialog()->windowTitle().contains(windows.currentStationName()));
        // The list is closed after the dialog.
        QVERIFY(!m_dm->kriv.isAttached());
    }
};

// Starts a QApplication, which the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCurveDialog)
#include "tst_curvedialog.moc"
