// The table page and the graph page over a refresh made from fixed readings, driven as a user does.
#include "core/datatable/refreshwalk.h"
#include "core/app/summertime.h"
#include "ui/datatable/datagraphpage.h"
#include "ui/datatable/datatablemodel.h"
#include "ui/datatable/datatablepage.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

#include <cmath>

using namespace zuva::datatable;

namespace {

// The readings are a pure function of station and hour, so the tests can state exact cells. At
// hour 60 the exponent is 0 and station 11 gets 200 + 150 + 11 = 361; at hour 1 the wave is almost
// nil and gives 211. A change to the formula shifts the expected texts, colours and the hint
// position below.
class Fixed final : public HourlySource
{
public:
    // Readings are appended in time order, and the extra one keeps that order because it is pushed
    // right after its own full hour. The return value is always true, so the walk never meets a
    // failed load here.
    bool loadHourly(const DisplayRow &row, bool, const DisplayPeriod &p, std::vector<HourlyReading> &out,
                    QString *) override
    {
        // A flood wave: hourly readings over the period, one hour missing, one second reading.
        const qint64 start = zuva::app::wallMsOf(p.firstDay);
        // The threeAxes() period of four days gives 96 hours. The loop starts at hour 1, since a
        // day's first row is stamped 01:00, and stops before hour 96, which leaves the last row
        // without a reading.
        const int hours = periodDays(p) * 24;
        for (int h = 1; h < hours; ++h) {
            if (h == 30)
                continue;
            // The discharge follows from the level, so the peak of 361 carries 3.61 - 1.5 = 2.11.
            // The extra reading at 40 h 20 min has -1 in that place.
            const double level = 200 + 150 * std::exp(-std::pow((h - 60) / 18.0, 2)) + row.station;
            out.push_back({start + h * zuva::app::HourMs, level, level / 100.0 - 1.5, true});
            if (h == 40)
                out.push_back({start + h * zuva::app::HourMs + 20 * 60000, level + 3, -1, true});
        }
        return true;
    }
};

// Limits of 300 and 340 lie between the foot of the wave (about 211 for station 11) and its peak
// (361), so one series shows cells on both sides of them. The station number ends the name, which
// lets a header or hint prove which row it came from.
DisplayRow row(int station)
{
    DisplayRow r;
    r.station = station;
    r.channel = 1;
    r.shown = true;
    r.fullName = QStringLiteral("Mirna Motovun ") + QString::number(station);
    r.code = QString::number(station);
    r.decimalsText = QStringLiteral("0");
    r.unit = QStringLiteral("cm");
    r.hasCurves = true;
    r.limit1 = 300;
    r.limit2 = 340;
    return r;
}

// Three visible axes: graph 1 on axis 1, graph 2 on axis 2, discharge of graph 1 on axis 3.
ViewSettings threeAxes()
{
    // Indices are zero-based while the graphs and axes are spoken of from 1: axes[2].graphs[0] is
    // graph 1 on axis 3. Graph 1 is therefore on two axes at once, as a level on the first and,
    // through the discharge flag, as a discharge on the third.
    ViewSettings s;
    auto &ax = s.config.axes;
    for (auto &a : ax)
        a.maximum = 100;
    ax[0].visible = true;
    ax[0].graphs = {true, false, false, false};
    ax[1].visible = true;
    ax[1].graphs = {false, true, false, false};
    ax[2].visible = true;
    ax[2].discharge = true;
    ax[2].graphs = {true, false, false, false};
    // A slot names its series by station and channel. The pairs have to match the rows a test
    // passes in, here row(11) and row(12) on channel 1; a test with other stations must set the
    // slots again, as graphLegendEntriesWhole() does.
    s.config.graphSlots[0] = {11, 1};
    s.config.graphSlots[1] = {12, 1};
    s.config.showDischarge = true;
    s.config.showLimits = true;
    s.config.pointMarks = true;
    s.config.boldLine = true;
    s.config.showTitle = true;
    s.title = QStringLiteral("Poplava na Mirni");
    s.period = {QDate(2024, 3, 1), QDate(2024, 3, 4)};
    return s;
}

// Mean difference of grey levels (0..255) of two pictures brought to the same size: small when
// they show the same chart in the same proportions.
double greyDifference(const QImage &a, const QImage &b)
{
    // The result takes the size of the first picture, so the screen picture goes first and the
    // finer print is averaged down to it. The aspect ratio is ignored on purpose: a chart printed
    // in other proportions is stretched back out of line and raises the difference.
    const QImage x = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.scaled(x.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r) {
        // Rows are fetched one by one because QImage pads each scan line to a multiple of four
        // bytes; running through the buffer as one block would count the padding as pixels.
        const uchar *p = x.constScanLine(r);
        const uchar *q = y.constScanLine(r);
        for (int c = 0; c < x.width(); ++c)
            sum += std::abs(int(p[c]) - int(q[c]));
    }
    return sum / (double(x.width()) * x.height());
}

// Share of dark pixels: giant letters blacken a page.
double inkShare(const QImage &img)
{
    // Both pictures are brought to one fixed size before counting, so shares from a screen and
    // from a 300 dpi page can be divided by each other. Smooth scaling also turns strokes thinner
    // than a target pixel into grey, and a pixel counts only below 128.
    const QImage g = img.scaled(906, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_Grayscale8);
    qint64 dark = 0;
    for (int r = 0; r < g.height(); ++r) {
        const uchar *p = g.constScanLine(r);
        for (int c = 0; c < g.width(); ++c)
            dark += p[c] < 128 ? 1 : 0;
    }
    return double(dark) / (double(g.width()) * g.height());
}

// A printed chart shows what the screen shows: the same picture up to antialiasing (measured: 4–5
// against 13 for fonts scaled with the printer), and not much more ink (1.1 against 1.7).
bool printedAsShown(const QImage &screen, const QImage &printed)
{
    // The limits 8 and 1.35 lie between the measured good and bad values, and both must hold. The
    // grey difference alone says little about heavier text, as most of a chart is white, and the
    // ink ratio alone would accept the same amount of ink in the wrong places.
    const double difference = greyDifference(screen, printed);
    // The lower bound keeps a screen picture without dark pixels from dividing by zero; any ink on
    // the print then gives a huge ratio and the check fails.
    const double ink = inkShare(printed) / std::max(1e-9, inkShare(screen));
    if (difference < 8 && ink < 1.35)
        return true;
    qWarning("printed chart differs: grey difference %.2f, ink ratio %.2f", difference, ink);
    return false;
}

// Runs the real walk with only the source replaced, so the table and the graph come from the same
// readings. Settings and rows are passed by address and have to live until the call returns. The
// source holds no state, so one static object can serve every test.
RefreshResult refreshOf(ViewSettings &s, const std::vector<DisplayRow> &rows)
{
    static Fixed source;
    RefreshWalk::Inputs in;
    in.settings = &s;
    in.rows = &rows;
    in.source = &source;
    in.geometry = {600, 96};
    return RefreshWalk::run(in);
}

} // namespace

class TstDataTableWidgets : public QObject
{
    Q_OBJECT

private slots:
    void modelPassesTester();
    void tablePageShowsCellsAndSaves();
    void graphThreeAxesStacked();
    void graphHintsAndOptions();
    void graphSavesFiles();
    void graphPrintsAsOnScreen();
    void graphLegendEntriesWhole();
    void resizeTimerOnlyInScaleMode();
};

void TstDataTableWidgets::modelPassesTester()
{
    DataTableModel model;
    // The tester stays attached to the model and checks it again on its signals, so both
    // setTable() calls below are covered as well. In QtTest mode a broken model rule fails this
    // test. It is declared after the model and so goes first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ViewSettings s = threeAxes();
    std::vector<DisplayRow> rows{row(11), row(12)};
    RefreshResult r = refreshOf(s, rows);
    model.setTable(std::make_shared<TableData>(std::move(r.table)));
    // Four days of 24 hours. Row r holds hour r + 1, so row 0 is 01:00, row 29 is the skipped hour
    // 30 and row 59 is the peak at hour 60.
    QCOMPARE(model.rowCount(), 96);
    QCOMPARE(model.columnCount(), 4); // two levels with their discharge
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Mirna Motovun 11\nPROTOK (m3/s)"));
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("01.03.24.  01:00"));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("211"));
    // 211 is below the first limit of 300 and stays white, while 361 in row 59 is above both
    // limits and takes the red of the second. The discharge beside it has its own colour, whatever
    // the level has reached.
    QCOMPARE(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    QCOMPARE(model.index(59, 0).data().toString(), QStringLiteral("361"));
    QCOMPARE(model.index(59, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 121, 121));
    QCOMPARE(model.index(59, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(185, 255, 255));
    QCOMPARE(model.index(29, 0).data().toString(), QString()); // the missing hour
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    // A null table must leave an empty model, not a crash or the old rows.
    model.setTable(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void TstDataTableWidgets::tablePageShowsCellsAndSaves()
{
    DataTablePage page;
    page.resize(1200, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The click only has to raise the signal once. The page does not fetch anything for it here;
    // the table is handed over by showTable() below.
    QSignalSpy refreshSpy(&page, &DataTablePage::refreshRequested);
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    QCOMPARE(refreshSpy.size(), 1);
    QCOMPARE(page.refreshButton()->toolTip(), QStringLiteral("OSVJEŽI PRIKAZ"));
    QCOMPARE(page.saveButton()->toolTip(), QStringLiteral("Spremi tabelu u EXCEL formatu"));

    ViewSettings s = threeAxes();
    std::vector<DisplayRow> rows{row(11), row(12)};
    RefreshResult r = refreshOf(s, rows);
    // The second argument is the row to be selected after filling. 70 is well below the top, so a
    // selection left at the first row would not pass.
    page.showTable(std::make_shared<TableData>(std::move(r.table)), 70);
    QCOMPARE(page.view()->horizontalHeader()->height(), 42);
    QCOMPARE(page.view()->selectionModel()->selectedRows().value(0).row(), 70);
    // Row heights are fixed, never measured.
    QCOMPARE(page.view()->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(page.view()->columnWidth(0) >= 60);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    QCOMPARE(page.saveTo(path).text(), QStringLiteral("OK."));
    // Opened without the Text flag, so the carriage returns stay in the bytes. Splitting at the
    // line feed then leaves "\r" at the end of each line, which the last check relies on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // One header line, 96 hour rows, and the empty piece that split() leaves after the final line
    // feed: 1 + 96 + 1 = 98.
    QCOMPARE(lines.size(), 98);
    QVERIFY(lines.at(1).startsWith("01.03.24.  01:00;211;"));
    QVERIFY(lines.at(1).endsWith(";\r"));
}

void TstDataTableWidgets::graphThreeAxesStacked()
{
    DataGraphPage page;
    page.resize(1000, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ViewSettings s = threeAxes();
    std::vector<DisplayRow> rows{row(11), row(12)};
    RefreshResult r = refreshOf(s, rows);
    page.showGraph(std::make_shared<GraphData>(std::move(r.graph)));
    // QCustomPlot places its axis rects during a replot, so the rectangles below are those of the
    // new graph only after this call. The same holds after each later showGraph().
    page.plot()->replot();

    // Three axis rects at 0–31, 35–66 and 70–100 % of the shared height.
    const QRect a1 = page.axisRect(0)->outerRect();
    const QRect a2 = page.axisRect(1)->outerRect();
    const QRect a3 = page.axisRect(2)->outerRect();
    QVERIFY(a1.bottom() < a2.top());
    QVERIFY(a2.bottom() < a3.top());
    // Shares are measured from the top of the first rect to the bottom of the last, which leaves
    // the title and legend out of the sum. The tolerance of 0.03 takes up margins and rounding to
    // whole pixels.
    const double total = a3.bottom() - a1.top();
    QVERIFY(qAbs(a1.height() / total - 0.31) < 0.03);
    QVERIFY(qAbs(a2.height() / total - 0.31) < 0.03);
    QVERIFY(qAbs(a3.height() / total - 0.30) < 0.03);
    // Same time range everywhere; labels only on the lowest.
    QCOMPARE(page.axisRect(0)->axis(QCPAxis::atBottom)->range(), page.axisRect(2)->axis(QCPAxis::atBottom)->range());
    QVERIFY(!page.axisRect(0)->axis(QCPAxis::atBottom)->tickLabels());
    QVERIFY(page.axisRect(2)->axis(QCPAxis::atBottom)->tickLabels());
    // Series on their axes, the legend lists the levels only.
    QCOMPARE(page.levelGraph(0)->valueAxis(), page.axisRect(0)->axis(QCPAxis::atLeft));
    QCOMPARE(page.levelGraph(1)->valueAxis(), page.axisRect(1)->axis(QCPAxis::atLeft));
    QCOMPARE(page.dischargeGraph(0)->valueAxis(), page.axisRect(2)->axis(QCPAxis::atLeft));
    // Only graph 1 is assigned to the discharge axis, so graph 2 has no discharge series and the
    // page gives a null pointer for it.
    QVERIFY(!page.dischargeGraph(1));
    QCOMPARE(page.plot()->legend->itemCount(), 2);
    QCOMPARE(page.axisRect(2)->axis(QCPAxis::atLeft)->label(), QStringLiteral("Protok (m3/s)"));
    QCOMPARE(page.axisRect(0)->axis(QCPAxis::atLeft)->label(), QStringLiteral("cm"));
    QCOMPARE(page.levelGraph(0)->pen().color(), QColor(0, 0, 255));
    QCOMPARE(page.levelGraph(1)->pen().color(), QColor(255, 0, 0));
    // Limit lines of axis 1 at Granica 1 and 2.
    QVERIFY(page.limitLine(1)->visible());
    QCOMPARE(page.limitLine(1)->point1->coords().y(), 300.0);
    QCOMPARE(page.limitLine(2)->point1->coords().y(), 340.0);
    QCOMPARE(page.limitLine(2)->pen().color(), QColor(255, 0, 0));
    QCOMPARE(page.limitLine(1)->pen().color(), QColor(255, 165, 74));
    // The missing hour breaks the line: one NaN point.
    int gaps = 0;
    // QCustomPlot interrupts a line at a NaN value. Exactly one is expected: the skipped hour 30
    // inside the series counts, the empty hour 96 at its end does not.
    for (auto it = page.levelGraph(0)->data()->constBegin(); it != page.levelGraph(0)->data()->constEnd(); ++it)
        gaps += std::isnan(it->value) ? 1 : 0;
    QCOMPARE(gaps, 1);

    // One axis: it fills the chart; two: axis 1 takes the upper 48 %.
    s.config.axes[1].visible = false;
    s.config.axes[2].visible = false;
    // The layout comes from the refreshed graph data, so a change of the settings shows only after
    // another walk and showGraph(). The graph moved out of r before is replaced here by a whole
    // new result.
    r = refreshOf(s, rows);
    page.showGraph(std::make_shared<GraphData>(std::move(r.graph)));
    page.plot()->replot();
    QVERIFY(!page.axisRect(1)->visible());
    s.config.axes[2].visible = true;
    r = refreshOf(s, rows);
    page.showGraph(std::make_shared<GraphData>(std::move(r.graph)));
    page.plot()->replot();
    // Rects keep the number of their axis when another is hidden: with axis 2 off, the lower half
    // is still axisRect(2), not axisRect(1).
    const QRect b1 = page.axisRect(0)->outerRect();
    const QRect b3 = page.axisRect(2)->outerRect();
    QVERIFY(qAbs(b1.height() / double(b3.bottom() - b1.top()) - 0.48) < 0.03);
    QVERIFY(b1.bottom() < b3.top());
}

void TstDataTableWidgets::graphHintsAndOptions()
{
    DataGraphPage page;
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ViewSettings s = threeAxes();
    std::vector<DisplayRow> rows{row(11), row(12)};
    RefreshResult r = refreshOf(s, rows);
    page.showGraph(std::make_shared<GraphData>(std::move(r.graph)));
    page.plot()->replot();

    // The peak of graph 1 (hour 60 = 3 March 12:00, 361 cm) is above both limits.
    QCPGraph *g = page.levelGraph(0);
    // Date axes of QCustomPlot count in seconds, so the milliseconds are divided by 1000. Hour 60
    // from 1 March is two days and 12 hours. Without the replot above, coordToPixel() would answer
    // for an older layout and the point would miss the curve.
    const double x = double(zuva::app::wallMsOf(QDate(2024, 3, 3)) + 12 * zuva::app::HourMs) / 1000;
    const QPoint p(int(std::lround(g->keyAxis()->coordToPixel(x))), int(std::lround(g->valueAxis()->coordToPixel(361))));
    // After the replace the second part of the first line reads "Razina (cm)". Both limits are
    // listed because 361 exceeds 300 and 340.
    QCOMPARE(page.hintAt(p), QStringLiteral("Mirna Motovun 11 - Razina vode (cm) \n03.03.24.  12h\n361\n"
                                            "Redovna obrana: 300 cm\nVanredna obrana: 340 cm")
                                 .replace(QStringLiteral("Razina vode"), QStringLiteral("Razina")));
    QCOMPARE(page.hintAt(QPoint(2, 2)), QString());

    // threeAxes() starts with both options on, so each is switched off first and then on again,
    // and every step is a real change. The same graph pointer is read throughout: the setters have
    // to restyle the existing series, with no new showGraph().
    page.setBoldLine(false);
    QCOMPARE(g->pen().widthF(), 1.0);
    page.setPointMarks(false);
    QCOMPARE(g->scatterStyle().shape(), QCPScatterStyle::ssNone);
    page.setBoldLine(true);
    page.setPointMarks(true);
    QCOMPARE(g->pen().widthF(), 2.0);
    QCOMPARE(g->scatterStyle().shape(), QCPScatterStyle::ssCircle);
}

void TstDataTableWidgets::graphSavesFiles()
{
    DataGraphPage page;
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ViewSettings s = threeAxes();
    std::vector<DisplayRow> rows{row(11), row(12)};
    RefreshResult r = refreshOf(s, rows);
    page.showGraph(std::make_shared<GraphData>(std::move(r.graph)));
    page.plot()->replot();
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("g.png"));
    const QString svg = dir.filePath(QStringLiteral("g.svg"));
    const QString pdf = dir.filePath(QStringLiteral("g.pdf"));
    // One call serves all formats, told apart by the file name's ending. A format that cannot be
    // written must come back as a failed result with an error text, as wmf does below.
    QCOMPARE(page.saveTo(png).text(), QStringLiteral("OK."));
    QCOMPARE(page.saveTo(svg).text(), QStringLiteral("OK."));
    QCOMPARE(page.saveTo(pdf).text(), QStringLiteral("OK."));
    const zuva::data::Result wmf = page.saveTo(dir.filePath(QStringLiteral("g.wmf")));
    QVERIFY(!wmf.ok());
    QVERIFY(wmf.text().startsWith(u"GREŠKA"));
    QImage img(png);
    // The picture has one pixel per plot pixel, with no scaling for the file.
    QCOMPARE(img.size(), QSize(page.plot()->width(), page.plot()->height()));
    QFile fs(svg);
    QVERIFY(fs.open(QIODevice::ReadOnly));
    const QByteArray svgText = fs.readAll();
    QVERIFY(svgText.contains("<svg"));
    // Finding the title as plain bytes shows that text is stored as text in the SVG and not as
    // outlines.
    QVERIFY(svgText.contains("Poplava na Mirni"));
    QFile fp(pdf);
    QVERIFY(fp.open(QIODevice::ReadOnly));
    QVERIFY(fp.read(5) == "%PDF-");

    // Printing draws the same chart on a page (here a PDF printer instead of the preview).
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath(QStringLiteral("ispis.pdf"));
    printer.setOutputFileName(printed);
    page.renderTo(&printer);
    QVERIFY(QFileInfo(printed).size() > 1000);
}

void TstDataTableWidgets::graphPrintsAsOnScreen()
{
    DataGraphPage page;
    // The window has the size inkShare() scales to, so the screen picture is hardly resampled
    // there.
    page.resize(906, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ViewSettings s = threeAxes();
    std::vector<DisplayRow> rows{row(11), row(12)};
    RefreshResult r = refreshOf(s, rows);
    page.showGraph(std::make_shared<GraphData>(std::move(r.graph)));
    page.plot()->replot();
    const int w = page.plot()->width();
    const int h = page.plot()->height();
    const QImage screen = page.plot()->toPixmap(w, h).toImage();

    // A 300 dpi page of the chart's shape: text, ticks and lines where the screen has them. Fonts
    // sized for 300 dpi on a layout of screen pixels would blacken most of it.
    QImage paper(w * 4, h * 4, QImage::Format_RGB32);
    paper.fill(Qt::white);
    paper.setDotsPerMeterX(qRound(300 / 0.0254));
    paper.setDotsPerMeterY(qRound(300 / 0.0254));
    page.renderOn(&paper, paper.rect());
    QVERIFY(printedAsShown(screen, paper));

    // The print path proper: a 1200 dpi PDF printer, its page read back at screen resolution.
    ZUVA_SKIP_OR_FAIL(zuva::testsupport::missingTool("pdftoppm"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(dir.filePath(QStringLiteral("ispis.pdf")));
    page.renderTo(&printer);
    QProcess raster;
    // With -singlefile pdftoppm adds no page number and only appends ".png" to the given root,
    // which gives the name read below.
    raster.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), printer.outputFileName(), dir.filePath(QStringLiteral("ispis"))});
    QVERIFY(raster.waitForFinished(30000));
    QCOMPARE(raster.exitCode(), 0);
    const QImage printed(dir.filePath(QStringLiteral("ispis.png")));
    // Must come before the comparison, since a null image has no scan lines to read.
    QVERIFY(!printed.isNull());
    // Where the chart lies on the page: the printable area at 96 dpi, the chart fitted into it,
    // centred across and at the top.
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Inch);
    // The tighter direction decides. A 900 x 600 plot on a printable area of 11 x 7.5 inches gives
    // 1056 / 900 = 1.173 and 720 / 600 = 1.2, so the width limits it and the chart is 1056 x 704.
    const double fit = std::min(area.width() * 96 / w, area.height() * 96 / h);
    const QRect chart(qRound(area.left() * 96 + (area.width() * 96 - w * fit) / 2), qRound(area.top() * 96),
                      qRound(w * fit), qRound(h * fit));
    // Only the chart's own rectangle is compared; the page margins would otherwise shift the
    // picture and count as difference.
    QVERIFY(printedAsShown(screen, printed.copy(chart)));
}

void TstDataTableWidgets::graphLegendEntriesWhole()
{
    DataGraphPage page;
    page.resize(906, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ViewSettings s = threeAxes();
    std::vector<DisplayRow> rows;
    for (int k = 0; k < 4; ++k) {
        // The slots of threeAxes() are overwritten with stations 21 to 24 so that they match the
        // rows built here. All four graphs go on axis 1, and axis 2 is emptied afterwards because
        // graph 2 would still be assigned to it.
        s.config.graphSlots[size_t(k)] = {21 + k, 1};
        s.config.axes[0].graphs[size_t(k)] = true;
        DisplayRow d = row(21 + k);
        d.fullName = QStringLiteral("Kupa - Karlovac, vodomjerna stanica ") + QString::number(k + 1);
        rows.push_back(d);
    }
    s.config.axes[1].graphs = {false, false, false, false};
    RefreshResult r = refreshOf(s, rows);
    page.showGraph(std::make_shared<GraphData>(std::move(r.graph)));
    page.plot()->replot();
    QCPLegend *legend = page.plot()->legend;
    QCOMPARE(legend->itemCount(), 4);
    // Reads the legend and the viewport anew on each call, so it can be repeated after saving and
    // resizing. An entry is whole when it lies inside the plot and is no narrower than its own
    // minimum; the second part catches entries squeezed until their text is cut.
    auto allWhole = [&] {
        const QRect plot = page.plot()->viewport();
        for (int i = 0; i < legend->itemCount(); ++i) {
            const QRect item = legend->item(i)->outerRect();
            if (!plot.contains(item) || item.width() < legend->item(i)->minimumOuterSizeHint().width())
                return false;
        }
        return true;
    };
    QVERIFY(allWhole());
    QVERIFY(legend->rowCount() > 1); // four such entries do not fit one row at this width
    // A saved file is laid out the same way.
    QTemporaryDir dir;
    QVERIFY(page.saveTo(dir.filePath(QStringLiteral("g.png"))).ok());
    // Writing a file lays the plot out too, so the legend on the page is checked again after it.
    QVERIFY(allWhole());
    // Wider, they take fewer rows.
    const int rowsNarrow = legend->rowCount();
    page.resize(1800, 600);
    page.plot()->replot();
    QVERIFY(allWhole());
    QVERIFY(legend->rowCount() < rowsNarrow);
}

void TstDataTableWidgets::resizeTimerOnlyInScaleMode()
{
    DataGraphPage page;
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Listens from the beginning, so the final count of one also proves that the first resize,
    // without a scaled axis, asked for no refresh.
    QSignalSpy spy(&page, &DataGraphPage::refreshRequested);
    ViewSettings s = threeAxes();
    std::vector<DisplayRow> rows{row(11)};
    RefreshResult r = refreshOf(s, rows);
    page.showGraph(std::make_shared<GraphData>(std::move(r.graph)));
    page.resize(950, 620);
    QVERIFY(!page.resizeTimer()->isActive());

    // One axis in scale mode is enough to make the page depend on its height. The mode reaches the
    // page only through a new refresh and showGraph().
    s.config.axes[1].mode = zuva::presentation::AxisConfig::Scaled;
    s.config.axes[1].scale = 20;
    r = refreshOf(s, rows);
    page.showGraph(std::make_shared<GraphData>(std::move(r.graph)));
    page.resize(1000, 640);
    QVERIFY(page.resizeTimer()->isActive());
    QCOMPARE(page.resizeTimer()->interval(), 500);
    page.resize(1010, 650); // restarted, one refresh in the end
    // 1500 ms leaves room for the 500 ms timer on a slow machine. The second wait of 600 ms is
    // longer than one interval, so a timer that went on repeating, or one per resize, would be
    // caught.
    QVERIFY(spy.wait(1500));
    QVERIFY(!spy.wait(600)); // and no second one
    QCOMPARE(spy.size(), 1);

    // Hidden (another tab active): no timer.
    page.hide();
    page.resize(1100, 700);
    QVERIFY(!page.resizeTimer()->isActive());
}

// The page tests need the QApplication this macro creates. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstDataTableWidgets)
#include "tst_datatablewidgets.moc"
