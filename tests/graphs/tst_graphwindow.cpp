// The window "Grafički prikaz podataka stanica" on the demo database, driven as a user drives it:
// double clicks on overview rows, the whole Sava group on one chart, units on up to three axes,
// the axis options, the hourly table and its CSV file, saving and clearing.
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include "tests/support/fakeprompter.h"
#include "core/app/timebase.h"
#include "core/data/dataset.h"
#include "core/graphs/graphseries.h"
#include "ui/graphs/axisoptions.h"
#include "ui/graphs/graphchart.h"
#include "ui/graphs/graphtablemodel.h"
#include "ui/graphs/graphwindow.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewmodel.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

using namespace zuva;
using namespace zuva::graphs;
using namespace zuva::presentation;
using namespace Qt::StringLiterals;

// Drives one graph window over a copy of the demo database. initTestCase() builds the connection,
// the overview windows and the graph window once, and most slots share them. A double click on an
// overview row reaches GraphWindow::addChannel() through the signals of PresentationWindows, and a
// change of kind or group filter reaches clearAll() the same way. Slots run in the order of
// declaration and some use what an earlier one left: hintOfAPoint() needs the graphs of
// savedTableAndGraph(). A slot that needs an empty window has to clear it first.
class TstGraphWindow : public QObject
{
    Q_OBJECT

    QString m_fdb;
    // Receives the saved CSV and picture files and is deleted with its contents when the test
    // object goes.
    QTemporaryDir m_files;
    // The order of these members matters. The graph window is built on the connection, the
    // overview panel and the prompter, and C++ destroys members in reverse order, so it goes
    // before the things it refers to.
    std::unique_ptr<data::TZUVA_DM> m_dm;
    std::unique_ptr<PresentationWindows> m_windows;
    testsupport::FakePrompter m_prompter;
    std::unique_ptr<GraphWindow> m_graphs;

    // The panel belongs to m_windows, so this may be called only between initTestCase() and
    // cleanupTestCase().
    OverviewPanel *panel() const { return m_windows->overview(); }

    // A double click on the overview's row of a station channel, as the user makes it.
    void doubleClickRow(qint64 station, int channel)
    {
        // Only rows now in the overview are found, so an active group filter can hide a station. A
        // failed check leaves this helper alone; the calling slot carries on with its own checks.
        const int row = panel()->model()->findRow(station, channel);
        QVERIFY2(row >= 0, qPrintable(QString::number(station)));
        // The row is selected before the signal, as a real double click does. Emitting the signal
        // directly spares working out a mouse position in a view that may be scrolled.
        panel()->selectRow(row);
        QTableView *view = panel()->view();
        emit view->doubleClicked(view->model()->index(row, 1));
    }
    // The button ids are the numbers of SeriesKind. Checking a button that is already checked
    // emits nothing and so clears nothing, which is why slots that need an empty window also call
    // clearAll().
    void setKind(SeriesKind kind) { panel()->kindGroup()->button(int(kind))->setChecked(true); }
    QStringList entries() const { return m_graphs->graphList().entries(); }
    QString axisTitle(int axis) const
    {
        // Reads the label of the drawn axis, not the title kept in the graph list, so the check
        // covers the way to the chart too.
        return m_graphs->chart()->axisRect(axis)->axis(QCPAxis::atLeft)->label();
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = zuva::testsupport::demo::copy(u"grafovi"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = zuva::testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
        m_windows = std::make_unique<PresentationWindows>(*m_dm, nullptr);
        // The clock is replaced before the first load, so that the overview goes by the time of
        // the demo data and not by the day on which the test runs.
        panel()->model()->setClock([] { return zuva::testsupport::demo::clock(); });
        // Four whole days. The later counts of 4 * 24 table rows and CSV lines rest on these
        // dates.
        m_windows->configTab()->chooseQuickPeriod(QuickPeriod::Custom);
        m_windows->configTab()->setPickers(QDate(2024, 3, 2), QDate(2024, 3, 5));
        m_windows->setAdministrator(true);
        panel()->resize(1280, 700);
        panel()->show();
        QVERIFY(m_windows->reloadLatestData(1));

        m_graphs = std::make_unique<GraphWindow>(*m_dm, *panel(), m_prompter);
        // The period is handed over here once, after the pickers are set; the connections below do
        // not carry it.
        m_graphs->setPeriod(m_windows->configTab()->period());
        // These three connections are the whole link between the two windows: show, add a channel,
        // clear. The graph window is the context of each, so they end with it. Without the first
        // one, a double click would add graphs to a window that stays hidden.
        connect(m_windows.get(), &PresentationWindows::graphWindowRequested, m_graphs.get(), [this] { m_graphs->show(); });
        connect(m_windows.get(), &PresentationWindows::channelActivated, m_graphs.get(), &GraphWindow::addChannel);
        connect(m_windows.get(), &PresentationWindows::graphWindowClearRequested, m_graphs.get(), &GraphWindow::clearAll);
        QVERIFY(QTest::qWaitForWindowExposed(panel()));
    }

    void cleanupTestCase()
    {
        // Taken down in reverse order of building: the graph window refers to the panel and the
        // connection, and the panel's windows to the connection.
        m_graphs.reset();
        m_windows.reset();
        m_dm.reset();
    }

    // A level of a station with curves brings its discharge; the same row twice adds nothing more.
    void doubleClickAddsLevelAndDischarge()
    {
        setKind(SeriesKind::Level);
        m_graphs->clearAll();
        doubleClickRow(1001, 1);
        QVERIFY(m_graphs->isVisible());
        QCOMPARE(entries(), (QStringList{u"1001_1 Sava - Jesenice"_s, u"1001_99 Sava - Jesenice"_s}));
        // The second double click asks for the same two keys. Both are already listed, so the
        // count stays at 2.
        doubleClickRow(1001, 1);
        QCOMPARE(m_graphs->graphList().graphCount(), 2);
        QCOMPARE(axisTitle(0), u"cm"_s);
        QCOMPARE(axisTitle(1), u"m3/s"_s);
        QCPGraph *level = m_graphs->chart()->series(0);
        // Four days have 96 hours; asking for more than 72 points leaves room for gaps in the
        // data.
        QVERIFY(level && level->data()->size() > 24 * 3);
        QCOMPARE(level->name(), u"Sava - Jesenice [cm]"_s);
        // Red and blue are the looks of positions 0 and 1, so this also shows that the level was
        // added before its discharge.
        QCOMPARE(level->pen().color(), QColor(255, 0, 0));
        QCOMPARE(m_graphs->chart()->series(1)->pen().color(), QColor(0, 0, 255));

        // The table: one column each, hours of four days; a value of the level where the file has one.
        GraphTableModel *t = m_graphs->tableModel();
        QCOMPARE(t->rowCount(), 4 * 24);
        QCOMPARE(t->columnCount(), 3);
        // The header has a plain line feed where the title rule gives CR LF. Column 0 holds the
        // time, so the series at position 0 is found in column 1.
        QCOMPARE(t->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"Sava - Jesenice\n (cm)"_s);
        QCOMPARE(t->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), u"Sava - Jesenice\nPROTOK\n (m3/s)"_s);
        // The expected value comes straight from the database, past all the loading code. Row 0 is
        // 01:00 on 2 March, so 12:00 on 3 March is row 24 + 12 - 1 = 35.
        const QVariant stored = zuva::testsupport::scalar(m_fdb, u"select \"pravi_podatak\" from PODACI where \"kod_stanice\" = 1001 "
                                                             "and \"tip\" = 1 and \"termin\" = '2024-03-03 12:00:00'"_s);
        QCOMPARE(t->data(t->index(35, 0), Qt::DisplayRole).toString(), u"03.03.24.  12:00"_s);
        QCOMPARE(t->data(t->index(35, 1), Qt::DisplayRole).toString(), stored.toString());
        QVERIFY(t->data(t->index(35, 1), Qt::ToolTipRole).toString().startsWith(u"Protok: "_s));
        QVERIFY(t->data(t->index(35, 2), Qt::ToolTipRole).toString().startsWith(u"Razina: "_s));

        // Without the discharge box a level comes alone; a channel-2 row is refused with it ticked.
        m_graphs->clearAll();
        // The box is read when a row is added, so it has to be changed before the double click.
        m_graphs->dischargeBox()->setChecked(false);
        doubleClickRow(1001, 1);
        QCOMPARE(entries(), QStringList{u"1001_1 Sava - Jesenice"_s});
        m_graphs->dischargeBox()->setChecked(true);
        // The refused row leaves the single level from before, so the count is 1 and not 0.
        doubleClickRow(1002, 2);
        QCOMPARE(m_graphs->graphList().graphCount(), 1);
    }

    // A level of channel 1 and its discharge read one statement: loaded one after the other through
    // one dataset they give exactly the points that two separate loads give, and so does the window.
    void levelAndDischargeShareTheirRows()
    {
        const auto facts = companionFacts(m_dm->zagraf, 1001, 1);
        QVERIFY(facts && facts->hasCurves);
        const DisplayPeriod period = m_windows->configTab()->period();
        // The two sources differ only in kind and key channel; station, channel and the other
        // facts are the same, which is what lets them share rows.
        const GraphSource level{SeriesKind::Level, 1, *facts};
        const GraphSource discharge{SeriesKind::LevelDischarge, DischargeKeyChannel, *facts};
        // NaN never equals itself, so two missing side values need their own test; without it, any
        // point lacking a side would count as a difference. Given both end iterators, std::equal
        // also fails on unequal lengths.
        const auto same = [](const std::vector<GraphPoint> &a, const std::vector<GraphPoint> &b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GraphPoint &x, const GraphPoint &y) {
                return x.wallMs == y.wallMs && x.value == y.value
                    && (x.side == y.side || (std::isnan(x.side) && std::isnan(y.side)));
            });
        };
        std::vector<GraphPoint> levelAlone, dischargeAlone, levelShared, dischargeShared;
        {
            // A dataset for each load gives the reference results; neither can take over rows that
            // the other has read.
            data::Dataset a(u"a"_s), b(u"b"_s);
            QVERIFY(loadGraphPoints(*m_dm, a, level, period, false, &levelAlone));
            QVERIFY(loadGraphPoints(*m_dm, b, discharge, period, false, &dischargeAlone));
        }
        data::Dataset shared(u"shared"_s);
        // Level first, then discharge through the same dataset. This is the order in which a
        // double click adds them.
        QVERIFY(loadGraphPoints(*m_dm, shared, level, period, false, &levelShared));
        QVERIFY(loadGraphPoints(*m_dm, shared, discharge, period, false, &dischargeShared));
        QVERIFY(levelAlone.size() > 24 * 3 && dischargeAlone.size() > 24 * 3);
        QVERIFY(same(levelAlone, levelShared));
        QVERIFY(same(dischargeAlone, dischargeShared));
        // Guards the comparison itself: if every side value were missing, the checks above would
        // still pass without having compared a single discharge.
        QVERIFY(std::any_of(levelShared.begin(), levelShared.end(), [](const GraphPoint &p) { return !std::isnan(p.side); }));

        setKind(SeriesKind::Level);
        m_graphs->clearAll();
        m_graphs->dischargeBox()->setChecked(true);
        doubleClickRow(1001, 1);
        QCOMPARE(m_graphs->graphList().graphCount(), 2);
        // Position 0 is the level and position 1 its discharge. The chart must hold exactly one
        // point for each loaded one, in the same order, or the comparison by index fails.
        for (const auto &[position, points] : {std::pair{0, &levelAlone}, std::pair{1, &dischargeAlone}}) {
            const QCPGraph *g = m_graphs->chart()->series(position);
            QCOMPARE(size_t(g->data()->size()), points->size());
            for (size_t i = 0; i < points->size(); ++i)
                QCOMPARE((g->data()->constBegin() + qsizetype(i))->value, (*points)[i].value);
        }
        m_graphs->clearAll();
    }

    // The whole Sava group on one chart: every level on the "cm" axis, discharge on the second.
    void wholeSavaGroup()
    {
        m_windows->loadGroupConfigurations(1);
        const int sava = panel()->groupCombo()->findText(u"Sava"_s);
        QVERIFY(sava >= 0);
        panel()->groupCombo()->setCurrentIndex(sava);
        // Ticking the filter narrows the overview to the chosen group and also clears the graph
        // window.
        QTest::mouseClick(panel()->groupFilterBox(), Qt::LeftButton);
        QVERIFY(panel()->groupFilterBox()->isChecked());
        const int rows = panel()->model()->rowCount();
        // The question comes only from the eleventh row on, so a smaller group would never show
        // it.
        QVERIFY(rows > 10);

        auto *whole = m_graphs->findChild<QPushButton *>(u"cijelaGrupa"_s);
        // The prompter keeps every question it was asked. Emptying it first makes the count below
        // that of this click alone.
        m_prompter.questions.clear();
        m_prompter.answer = QMessageBox::No;
        QTest::mouseClick(whole, Qt::LeftButton);
        QCOMPARE(m_prompter.questions.size(), 1);
        QCOMPARE(m_prompter.questions[0].title, u"Upozorenje"_s);
        QVERIFY(m_prompter.questions[0].text.startsWith(u"Zatražili ste prikaz velikog broja grafova ("_s
                                                        + QString::number(rows) + u')'));
        QCOMPARE(m_graphs->graphList().graphCount(), 0); // the group filter cleared it; "No" adds nothing

        m_prompter.answer = QMessageBox::Yes;
        // Created after the "No" round, so only the replots of the second click are counted.
        QSignalSpy replots(m_graphs->chart()->plot(), &QCustomPlot::afterReplot);
        QTest::mouseClick(whole, Qt::LeftButton);
        // Drawn when all graphs are in (and once by the clearing before), not after every graph.
        QVERIFY2(replots.size() <= 2, qPrintable(QString::number(replots.size())));
        // Channel-2 rows are refused with the discharge box ticked; every channel-1 level is there.
        int channel1 = 0;
        for (int r = 0; r < rows; ++r)
            channel1 += panel()->model()->channel(r) == 1 ? 1 : 0;
        int levels = 0;
        // The blank after "_1" ends the key in a list entry, so the discharge entries with "_99 "
        // are not counted as levels.
        for (const QString &e : entries())
            levels += e.contains(u"_1 "_s) ? 1 : 0;
        QCOMPARE(levels, channel1);
        QCOMPARE(axisTitle(0), u"cm"_s);
        // The chart may have places whose graph is not on, hence the isOn() check before the key
        // is read.
        for (int p = 0; p < m_graphs->chart()->seriesCount(); ++p)
            if (m_graphs->graphList().isOn(p) && m_graphs->graphList().keyOf(p).endsWith(u"_1"_s))
                QCOMPARE(m_graphs->graphList().axisOf(p), 0);
        QCOMPARE(m_graphs->infoText(), QString());

        QTest::mouseClick(panel()->groupFilterBox(), Qt::LeftButton); // the filter clears the window
        QCOMPARE(m_graphs->graphList().graphCount(), 0);
        QVERIFY(!panel()->groupFilterBox()->isChecked());
        QVERIFY(panel()->model()->rowCount() > rows);
    }

    // Voltage of every station shares the "V" axis; a fourth unit is refused with the message.
    void unitsOnAxes()
    {
        // The change of kind clears the window through the connected signal, so no clearAll() is
        // needed here.
        setKind(SeriesKind::Voltage);
        // isHidden() tells whether the box itself was hidden; isVisible() would also be false if
        // only its window were not shown.
        QVERIFY(m_graphs->dischargeBox()->isHidden());
        doubleClickRow(1001, 1);
        doubleClickRow(2001, 1);
        QCOMPARE(m_graphs->graphList().graphCount(), 2);
        QCOMPARE(axisTitle(0), u"V"_s);
        // Both stations use volts and share the first axis, so the second is not opened.
        QVERIFY(!m_graphs->chart()->axisRect(1)->visible());

        setKind(SeriesKind::Level); // clears
        QCOMPARE(m_graphs->graphList().graphCount(), 0);
        doubleClickRow(1001, 1); // cm + m3/s
        // Its level must fit an axis that is already open, since the third one has to be left for
        // l/s.
        doubleClickRow(1102, 1); // discharge in l/s: the third axis
        QCOMPARE(axisTitle(2), u"l/s"_s);
        // Asks the database for an active station whose level is not in centimetres. The unit is
        // trimmed because padded text would otherwise differ from 'cm'.
        QVERIFY(m_graphs->chart()->axisRect(2)->visible());
        // A station whose level is in another unit would need a fourth axis.
        const QVariant other = zuva::testsupport::scalar(
            m_fdb, u"select first 1 \"qtmm_sifra\" from STANICE where trim(\"jedinica1\") <> 'cm' and \"aktivna\" = 'D'"_s);
        // With no such station in the data this part is skipped. Otherwise the count must not move
        // at all, so the refused level does not bring its discharge either.
        if (other.isValid()) {
            const int before = m_graphs->graphList().graphCount();
            doubleClickRow(other.toLongLong(), 1);
            QCOMPARE(m_graphs->graphList().graphCount(), before);
            QVERIFY(m_graphs->infoText().startsWith(u"Desegnut maksimalni broj Y osi, nemoguće dodati graf za "_s));
        }
    }

    void axisOptions()
    {
        AxisOptions *first = m_graphs->axisOptions(0);
        first->setMode(AxisMode::MinMax);
        first->minimumEdit()->setText(u"-20000"_s);
        first->maximumEdit()->setText(u"400"_s);
        // setText() does not emit editingFinished(), so the signal is given by hand, as if the
        // user had left the field. It makes the window correct the fields: -20000 is out of range
        // and becomes 0, while 400 stays.
        emit first->minimumEdit()->editingFinished();
        QCOMPARE(first->minimumEdit()->text(), u"0"_s);
        QCPAxis *y = m_graphs->chart()->axisRect(0)->axis(QCPAxis::atLeft);
        QCOMPARE(y->range().lower, 0.0);
        QCOMPARE(y->range().upper, 400.0);
        // Inverting only flips the drawing direction; the lower and upper ends keep their values.
        first->invertedBox()->setChecked(true);
        QVERIFY(y->rangeReversed());
        first->setMode(AxisMode::Scale); // 100 per centimetre of axis
        QCOMPARE(y->range().lower, 0.0);
        // The minimum is 0, so the upper end is just 100 times the length. The length is read from
        // the chart because it depends on the size of the window.
        QCOMPARE(y->range().upper, 100.0 * m_graphs->chart()->axisLengthCm(0));
        m_graphs->clearAll();
        // Clearing resets the axis options too, so a mode set for one group of graphs does not
        // carry over to the next.
        QCOMPARE(first->mode(), AxisMode::Automatic);
        QVERIFY(!first->invertedBox()->isChecked());
    }

    void savedTableAndGraph()
    {
        setKind(SeriesKind::Level);
        m_graphs->clearAll();
        doubleClickRow(1001, 1);
        const QString csv = m_files.filePath(u"grafovi.csv"_s);
        QVERIFY(m_graphs->saveTableTo(csv).ok());
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // The line breaks of the column titles are dropped in the file, so station name and PROTOK
        // run together.
        QCOMPARE(lines.at(0), QByteArray("Termin;Sava - Jesenice (cm);Sava - JesenicePROTOK (m3/s);\r"));
        // Header, 96 hours and the empty piece after the last line end.
        QCOMPARE(lines.size(), 1 + 4 * 24 + 1);
        QVERIFY(lines.at(1).startsWith("02.03.24.  01:00;"));
        // The same call writes all three formats, told apart only by the file name's ending. The
        // size check catches a file that was created but has next to nothing in it.
        for (const char *ext : {"png", "svg", "pdf"}) {
            const QString path = m_files.filePath(u"graf."_s + QString::fromLatin1(ext));
            const data::Result r = m_graphs->saveGraphTo(path);
            QVERIFY2(r.ok(), qPrintable(r.text()));
            QVERIFY(QFileInfo(path).size() > 1000);
        }
        // The folder "nema" does not exist. Saving must report the failure and not create the
        // folder.
        QVERIFY(!m_graphs->saveTableTo(m_files.filePath(u"nema/t.csv"_s)).ok());
    }

    void hintOfAPoint()
    {
        GraphChart *chart = m_graphs->chart();
        // Size, visible tab and replot come first, because coordToPixel() goes by the last layout;
        // pixels taken earlier could miss the point.
        m_graphs->resize(1100, 720);
        m_graphs->tabs()->setCurrentIndex(0);
        chart->replot();
        QCPGraph *g = chart->series(0);
        QVERIFY(g && !g->data()->isEmpty());
        // The 31st point, some way in from the left edge of the chart.
        const QCPGraphData d = *(g->data()->constBegin() + 30);
        const QPoint pos(int(g->keyAxis()->coordToPixel(d.key)), int(g->valueAxis()->coordToPixel(d.value)));
        const QString hint = chart->hintAt(pos);
        QVERIFY2(hint.startsWith(u"Sava - Jesenice\r\n"_s), qPrintable(hint));
        // Level and discharge have the same station name, and the hint may come from either curve,
        // so both units are accepted.
        QVERIFY2(hint.endsWith(u" cm"_s) || hint.endsWith(u" m3/s"_s), qPrintable(hint));
        // The corner of the chart has no point near it and gives an empty hint.
        QCOMPARE(chart->hintAt(QPoint(2, 2)), QString());
    }

    // A year of hourly points draws its markers some 16 pixels apart (the line keeps every point and
    // the legend the marker); zoomed into a week every point has its marker again.
    void marksThinnedWhenDense()
    {
        // A chart of its own, so the size and time range set here do not touch the shared window.
        GraphChart chart;
        chart.resize(900, 400);
        chart.show();
        std::vector<GraphPoint> points;
        const qint64 begin = app::wallMsOf(QDate(2023, 3, 6));
        // 8760 hours are 365 days, one point an hour; the values run from 0 to 99 and start again.
        for (int h = 0; h < 8760; ++h)
            points.push_back(GraphPoint{begin + h * 3600000LL, double(h % 100), std::nan("")});
        chart.setSeries(0, u"Godina [cm]"_s, 0, points);
        chart.setTimeRange(begin, begin + 8760 * 3600000LL);
        chart.replot();
        chart.replot(); // the second with the laid-out width
        const QCPGraph *g = chart.series(0);
        const int width = chart.axisRect(0)->width();
        QVERIFY(width > 500);
        // The skip is the number of points passed over after each drawn marker. At a width of 800
        // pixels, 8760 * 16 / 800 is 175.2, rounded up to 176, less 1 makes 175: every 176th point
        // has a marker. Rounding up keeps the gap at 16 pixels or more.
        QCOMPARE(g->scatterSkip(), int(std::ceil(8760.0 * 16 / width)) - 1);
        QCOMPARE(g->scatterStyle().shape(), QCPScatterStyle::ssCircle);
        QCOMPARE(g->data()->size(), 8760);

        // A week has 168 points. The formula above would still give 3 at a width of 800, so the
        // expected 0 means that thinning sets in only at a higher density.
        chart.setTimeRange(begin, begin + 7 * app::DayMs);
        chart.replot();
        QCOMPARE(g->scatterSkip(), 0);
    }

    // 64 series at most: the 65th graph is not added.
    void sixtyFourAtMost()
    {
        setKind(SeriesKind::Level);
        m_graphs->clearAll();
        const int rows = panel()->model()->rowCount();
        // A row can bring two graphs, a level and its discharge, so it takes more than 32 rows to
        // get past 64.
        QVERIFY(rows > 32);
        // So many rows bring up the question first; any other answer would leave the window empty.
        m_prompter.answer = QMessageBox::Yes;
        QTest::mouseClick(m_graphs->findChild<QPushButton *>(u"cijelaGrupa"_s), Qt::LeftButton);
        QVERIFY(m_graphs->graphList().graphCount() <= MaxSeries);
        // The lower bound keeps the test from passing on a window that took in few graphs or none.
        QVERIFY(m_graphs->graphList().graphCount() > 32);
        QCOMPARE(m_graphs->chart()->seriesCount() <= MaxSeries, true);
    }
};

QTEST_MAIN(TstGraphWindow)
#include "tst_graphwindow.moc"
