// The main window with every tab filled from the demo database, looked at as a user would: at the
// narrowest width (906) and larger, nothing may be cut or overlap, and spare room goes where the
// data is.
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include "core/app/timebase.h"
#include "ui/datatable/datatablemodel.h"

#include "ui/app/tform_pregled.h"
#include "ui/datatable/datagraphpage.h"
#include "ui/datatable/datatablepage.h"
#include "ui/datatable/dataviews.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/displaylistmodel.h"
#include "ui/presentation/overviewmodel.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QAbstractItemView>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace zuva;
using app::TForm_pregled;

namespace {

// The walk starts at the parent, so a table is not counted as inside itself, but its headers,
// viewport, cell editors and scroll bars are. cutOn leaves those out because cells may be elided
// or scrolled out of sight.
bool insideItemView(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

// The second number is the widget's size hint, given for orientation. For group boxes and line
// edits cutOn measures against something else, so there the message can show a hint that differs
// from the limit that was broken.
QString describe(const QWidget *w, const QString &text, const QString &what)
{
    return QStringLiteral("%1 \"%2\" (%3): %4 px of %5 wide")
        .arg(QString::fromLatin1(w->metaObject()->className()), text, what)
        .arg(w->width())
        .arg(w->sizeHint().width());
}

// Every visible label, button, box title, date and editable text of a page whole, and every
// widget inside its parent.
QStringList cutOn(QWidget *page)
{
    QStringList cut;
    const QList<QWidget *> all = page->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // A widget on a tab that is not current reports itself as invisible, so the caller has to
        // bring the page to the front first. On a hidden page the list would come back empty
        // whatever the layout.
        if (!w->isVisible() || insideItemView(w) || qobject_cast<QAbstractItemView *>(w->parentWidget()))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (!b->text().isEmpty() && b->width() < b->sizeHint().width())
                cut << describe(w, b->text(), QStringLiteral("text"));
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            // A word-wrapped label may be narrower than its hint, because its text continues on
            // further lines.
            if (!l->text().isEmpty() && !l->wordWrap() && l->width() < l->sizeHint().width())
                cut << describe(w, l->text(), QStringLiteral("text"));
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            // The minimum size hint of a group box takes in both its title and the layout inside
            // it, so one comparison covers the two.
            if (g->width() < g->minimumSizeHint().width())
                cut << describe(w, g->title(), QStringLiteral("contents"));
        } else if (auto *d = qobject_cast<QDateEdit *>(w)) {
            if (d->width() < d->sizeHint().width())
                cut << describe(w, d->text(), QStringLiteral("date"));
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // The size hint of a line edit does not depend on its text, so the text itself is
            // measured, with 8 px added for frame and margins. A text of 60 px needs a field of 68
            // px.
            const int needed = e->fontMetrics().horizontalAdvance(e->text()) + 8;
            if (!e->isReadOnly() && e->width() < needed)
                cut << describe(w, e->text(), QStringLiteral("field"));
        }
        const QWidget *parent = w->parentWidget();
        // Geometry is given in the parent's coordinates, as is the parent's rect, so the two
        // compare directly. In a parent 200 px wide, a child at x = 150 with a width of 60 ends at
        // 210 and is reported. Windows are left out because their geometry is in screen
        // coordinates.
        if (parent && !w->isWindow() && !parent->rect().contains(w->geometry()))
            cut << describe(w, w->objectName(), QStringLiteral("outside its parent"));
    }
    return cut;
}

// Titles of a grid's columns are whole.
QStringList cutTitles(QTableView *view)
{
    QStringList cut;
    const QHeaderView *h = view->horizontalHeader();
    const QFontMetrics fm(h->font());
    // Hidden sections have size 0 and would otherwise be reported. The 6 px are room around the
    // text: a title of 60 px needs a column of 66.
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
        if (!h->isSectionHidden(c) && h->sectionSize(c) < fm.horizontalAdvance(title) + 6)
            cut << QStringLiteral("title \"%1\": %2 px").arg(title).arg(h->sectionSize(c));
    }
    return cut;
}

} // namespace

// The slots share one window and one database copy and run in the order of declaration. A test
// that changes the period or the window height therefore puts it back before it ends, since the
// next one starts from that state.
class TestScreens : public QObject
{
    Q_OBJECT

    QString m_fdb;
    // The directory is removed with this object, so it has to outlive m_views, which is given its
    // path.
    QTemporaryDir m_files;
    std::unique_ptr<data::TZUVA_DM> m_dm;
    std::unique_ptr<TForm_pregled> m_window;
    std::unique_ptr<presentation::PresentationWindows> m_windows;
    std::unique_ptr<datatable::DataViews> m_views;

    // The enum value is used as the tab index, so the order of the enum and of the tabs must
    // agree; nothingCut relies on the same match in the other direction.
    void showTab(TForm_pregled::Tab tab)
    {
        m_window->tabs()->setCurrentIndex(int(tab));
        QTRY_VERIFY(m_window->tabs()->currentWidget()->isVisible());
    }
    // The window system may apply a new size later, so the size is polled. A size below the
    // window's minimum would be clamped and fail here.
    void resizeTo(int width, int height)
    {
        m_window->resize(width, height);
        QTRY_COMPARE(m_window->size(), QSize(width, height));
    }

private slots:
    // The order matters: the windows need the data module, and the views need the configuration
    // tab that the windows own. Pages are put into the tabs before the window is shown, and data
    // is loaded last.
    void initTestCase()
    {
        QString error;
        m_fdb = zuva::testsupport::demo::copy(QStringLiteral("screens"), &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = zuva::testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
        m_window = std::make_unique<TForm_pregled>(m_dm->Korisnik);
        m_windows = std::make_unique<presentation::PresentationWindows>(*m_dm, m_window.get());
        m_views = std::make_unique<datatable::DataViews>(*m_dm, *m_windows->configTab(), m_files.path());
        m_window->setOverviewPanel(m_windows->overview());
        m_window->setTabContent(TForm_pregled::TabKonfiguracija, m_windows->configTab());
        m_window->setTabContent(TForm_pregled::TabTabela, m_views->tablePage());
        m_window->setTabContent(TForm_pregled::TabGraf, m_views->graphPage());
        // The clock is replaced before reloadLatestData, so the overview is loaded with the demo
        // database's time and not the computer's.
        m_windows->overview()->model()->setClock([] { return zuva::testsupport::demo::clock(); });
        presentation::DisplayConfigTab *config = m_windows->configTab();
        // Custom is chosen before the dates, because a quick period such as Last7Days brings dates
        // of its own.
        config->chooseQuickPeriod(presentation::QuickPeriod::Custom);
        config->setPickers(QDate(2024, 3, 2), QDate(2024, 3, 5));

        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->showLoggedIn();
        m_window->setDataTabsVisible(true);
        m_window->setAdministrator(true);
        m_windows->setAdministrator(true);
        QVERIFY(m_windows->reloadLatestData(1));
        m_windows->loadGroupConfigurations(1);
        config->loadDisplayList();
        // With an empty list the width checks on the configuration tab would pass without having
        // looked at any data.
        QVERIFY(config->displayListModel()->rowCount() > 5);
        QVERIFY(m_views->refresh());
    }

    // The window goes first and the data module last, since the views and windows were built on
    // it. Left to the destructors, the views would go before the window that shows their pages.
    void cleanupTestCase()
    {
        m_window.reset();
        m_views.reset();
        m_windows.reset();
        m_dm.reset();
    }

    void nothingCut_data()
    {
        QTest::addColumn<int>("width");
        // A height of 0 stands for the window's own minimum height, which is known only at run
        // time; nothingCut puts it in.
        QTest::addColumn<int>("height");
        // The start: client area 850 x 650 within the minimum width, and a maximised window.
        QTest::newRow("narrowest") << 906 << 0;
        QTest::newRow("maximised") << 1280 << 760;
    }
    void nothingCut()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QCOMPARE(m_window->minimumWidth(), 906);
        resizeTo(width, height > 0 ? height : m_window->minimumHeight());
        for (int t = 0; t < m_window->tabs()->count(); ++t) {
            const auto tab = TForm_pregled::Tab(t);
            showTab(tab);
            QStringList cut = cutOn(m_window->tabs()->widget(t));
            if (tab == TForm_pregled::TabKonfiguracija)
                cut << cutTitles(m_windows->configTab()->displayListView());
            if (tab == TForm_pregled::TabPregled)
                cut << cutTitles(m_windows->overview()->view());
            QVERIFY2(cut.isEmpty(), qPrintable(m_window->tabs()->tabText(t) + QStringLiteral(": ")
                                               + cut.join(QStringLiteral("; "))));
        }
        // The group filter's caption, when shown, has a line of its own.
        showTab(TForm_pregled::TabPregled);
        // The caption is long on purpose and shown only for this check. It is hidden again before
        // the verdict, so a failure does not leave it in the layout for later tests.
        QLabel *group = m_windows->overview()->groupLabel();
        group->setText(QStringLiteral("Prikaz stanica grupe \"Sava i pritoke - gornji tok\""));
        group->show();
        QCoreApplication::processEvents();
        const QStringList cut = cutOn(m_windows->overview());
        group->hide();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void reversedPeriodRefusedBeforeLoading()
    {
        presentation::DisplayConfigTab *config = m_windows->configTab();
        datatable::DataTablePage *table = m_views->tablePage();
        // Row count and statement are noted before the refused attempt, so that both can be
        // compared with what is there afterwards.
        const int rows = table->model()->rowCount();
        const QString sql = m_dm->prikaz.sql();
        QSignalSpy refused(m_views.get(), &datatable::DataViews::periodRefused);
        config->setPickers(QDate(2024, 3, 5), QDate(2024, 3, 2));
        showTab(TForm_pregled::TabTabela);
        m_views->tableTabEntered(); // a changed display refreshes on entering the tab
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("Neispravno razdoblje"));
        QVERIFY(refused.at(0).at(1).toString().startsWith(QStringLiteral("Završni termin (02.03.2024) je prije")));
        // Nothing was loaded or cleared: the last good table and graph stay.
        QCOMPARE(table->model()->rowCount(), rows);
        // A direct refresh is refused in the same way: it returns false, adds a second signal and
        // leaves the statement as it was.
        QVERIFY(!m_views->refresh());
        QCOMPARE(refused.size(), 2);
        QCOMPARE(m_dm->prikaz.sql(), sql);
        config->setPickers(QDate(2024, 3, 2), QDate(2024, 3, 5));
        QVERIFY(m_views->refresh());
        QCOMPARE(refused.size(), 2);
        showTab(TForm_pregled::TabPregled);
    }

    void calendarsEndToday()
    {
        presentation::DisplayConfigTab *config = m_windows->configTab();
        showTab(TForm_pregled::TabKonfiguracija);
        // The pickers are held to the application's own time, not to the demo clock given to the
        // overview model.
        const QDate today = app::localNow().date();
        for (QDateEdit *picker : {config->startPicker(), config->endPicker()}) {
            QCOMPARE(picker->maximumDate(), today);
            QCOMPARE(picker->calendarWidget()->maximumDate(), today);
        }
        config->chooseQuickPeriod(presentation::QuickPeriod::Custom);
        config->setPickers(today.addDays(-1), today.addDays(5));
        // An end of today plus 5 is cut back to the picker's maximum.
        QCOMPARE(config->endPicker()->date(), today); // no day after today
        config->chooseQuickPeriod(presentation::QuickPeriod::Last7Days);
        QCOMPARE(config->period().lastDay, today);
        // Both ends count, so seven days reach back six: on 10 March the period is 4 to 10 March.
        QCOMPARE(config->period().firstDay, today.addDays(-6));
        config->chooseQuickPeriod(presentation::QuickPeriod::Custom);
        config->setPickers(QDate(2024, 3, 2), QDate(2024, 3, 5));
        showTab(TForm_pregled::TabPregled);
    }

    void overviewGridTakesTheSpareHeight()
    {
        showTab(TForm_pregled::TabPregled);
        resizeTo(906, m_window->minimumHeight());
        QTableView *grid = m_windows->overview()->view();
        const int gridBefore = grid->height();
        // The second pane of the splitter is the part below the grid.
        QWidget *lower = m_windows->overview()->findChild<QSplitter *>()->widget(1);
        const int lowerBefore = lower->height();
        resizeTo(906, m_window->minimumHeight() + 200);
        // Of the 200 px added, the grid must get at least 190; the lower pane must not change by a
        // single pixel.
        QTRY_VERIFY(grid->height() >= gridBefore + 190);
        QCOMPARE(lower->height(), lowerBefore);
        resizeTo(906, m_window->minimumHeight());
    }
};

// Widgets need a full QApplication, which this macro creates. The moc include below is needed
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
