/*
 * Lets the user load, shift and scale two additional graphs and fit a polynomial through the
 * points in sight, both as sources for filling gaps in the editor's rows. Graph changes go into
 * m_graphs and then through drawGraph, which brings the plot line, tick box, source label and fill
 * controls into agreement. Fit changes go through refit, which recomputes m_fit and redraws the
 * curve and the preview. The rows themselves change only in the two fill methods, after a
 * question. Signals from the editor lead back to refit, and a new load runs reset.
 */
#include "ui/correction/editorgappanel.h"

#include "core/correction/editorgraph.h"
#include "core/correction/editortexts.h"
#include "core/data/login.h"
#include "core/data/zuvadm.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"
#include "ui/correction/stationdatadialog.h"
#include "ui/correction/stationpicker.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcustomplot.h>

namespace zuva::correction {

namespace {

// Indexed by graph (0 or 1), so it needs one entry for each pass of the constructor's loop.
const QColor kGraphColours[] = {QColor(0, 150, 0), QColor(200, 120, 0)};

QToolButton *toolButton(const QString &text, const QString &hint, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

} // namespace

// The plot belongs to the caller and must already exist, because the lines are added to it here;
// QCustomPlot owns them and the panel keeps plain pointers. The visible callback is stored and
// called anew for each fit or fill, so it gives the range at that moment.
EditorGapPanel::EditorGapPanel(StationDataDialog &dialog, QCustomPlot &plot, std::function<VisibleRange()> visible,
                               QWidget *parent)
    : QWidget(parent)
    , m_dialog(dialog)
    , m_plot(plot)
    , m_visible(std::move(visible))
{
    auto *graphs = new QGroupBox(QStringLiteral("Pomak dodatnog grafa"), this);
    auto *gl = new QGridLayout(graphs);
    gl->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < 2; ++i) {
        const int n = i + 1;
        m_graphBox[size_t(i)] = new QCheckBox(QStringLiteral("Dodatni graf #%1").arg(n), graphs);
        m_graphBox[size_t(i)]->setToolTip(texts::hintLoadGraph(n));
        m_svBox[size_t(i)] = new QCheckBox(QStringLiteral("SV"), graphs);
        m_svBox[size_t(i)]->setToolTip(texts::hintGraphFromSv(n));
        m_source[size_t(i)] = new QLabel(graphs);
        m_source[size_t(i)]->setWordWrap(true);
        auto *up = toolButton(QStringLiteral("+"), QStringLiteral("Povečaj vrijednost za zadani iznos"), graphs);
        auto *down = toolButton(QStringLiteral("−"), QStringLiteral("Smanji vrijednost za zadani iznos"), graphs);
        auto *earlier = toolButton(QStringLiteral("◀"), QStringLiteral("Smanji termin za zadani broj sati"), graphs);
        auto *later = toolButton(QStringLiteral("▶"), QStringLiteral("Povečaj termin za zadani broj sati"), graphs);
        auto *times = toolButton(QStringLiteral("×"), QStringLiteral("Pomnoži vrijednosti grafa za zadanim iznosom"), graphs);
        // Two grid rows for each graph: graph 0 takes rows 0 and 1, graph 1 takes rows 2 and 3,
        // which leaves row 4 for the shared amount and factor.
        const int row = i * 2;
        gl->addWidget(m_graphBox[size_t(i)], row, 0, 1, 3);
        gl->addWidget(m_svBox[size_t(i)], row, 3, 1, 2);
        auto *buttons = new QHBoxLayout;
        for (QToolButton *b : {up, down, earlier, later, times})
            buttons->addWidget(b);
        buttons->addWidget(m_source[size_t(i)], 1);
        gl->addLayout(buttons, row + 1, 0, 1, 5);

        auto *line = m_plot.addGraph();
        line->setPen(QPen(kGraphColours[i], 1.2));
        line->setLineStyle(QCPGraph::lsNone);
        line->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCross, kGraphColours[i], 5));
        line->setName(QStringLiteral("Dodatni graf #%1").arg(n));
        line->setVisible(false);
        m_lines[size_t(i)] = line;

        connect(m_graphBox[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!m_quiet)
                onGraphBox(i, on);
        });
        // Changing the source unticks the graph box, and that drops a loaded graph through
        // onGraphBox. The user then ticks it again to load from the new source. If the box is
        // already unticked, no signal comes and nothing happens.
        connect(m_svBox[size_t(i)], &QCheckBox::toggled, this, [this, i] { m_graphBox[size_t(i)]->setChecked(false); });
        connect(up, &QToolButton::clicked, this, [this, i] { raiseGraph(i, true); });
        connect(down, &QToolButton::clicked, this, [this, i] { raiseGraph(i, false); });
        connect(earlier, &QToolButton::clicked, this, [this, i] { moveGraph(i, false); });
        connect(later, &QToolButton::clicked, this, [this, i] { moveGraph(i, true); });
        connect(times, &QToolButton::clicked, this, [this, i] { multiplyGraph(i); });
    }
    m_amount = new QSpinBox(graphs);
    // Stays positive because the button pressed gives the direction; raiseGraph and moveGraph
    // negate it where needed.
    m_amount->setRange(1, 100);
    m_factor = new QLineEdit(QStringLiteral("0"), graphs);
    gl->addWidget(new QLabel(QStringLiteral("pomak"), graphs), 4, 0);
    gl->addWidget(m_amount, 4, 1);
    gl->addWidget(new QLabel(QStringLiteral("množi sa"), graphs), 4, 2);
    gl->addWidget(m_factor, 4, 3, 1, 2);

    m_fillGraph = new QPushButton(QStringLiteral("Popuni nedostajuće podatke\npodacima dodatnog grafa"), this);
    m_fillGraph->setToolTip(texts::hintFillFromGraph());
    m_replace = new QCheckBox(QStringLiteral("Zamijeni postojeće podatke\npodacima dodatnog grafa"), this);
    m_replace->setToolTip(texts::hintReplaceExisting());

    m_useFunction = new QCheckBox(QStringLiteral("Koristi funkciju za izračun podataka"), this);
    m_useFunction->setToolTip(texts::hintUseFunction());
    m_degreeLabel = new QLabel(QStringLiteral("Stupanj funkcije:"), this);
    m_degree = new QSpinBox(this);
    // The upper limit comes from the fitting code, so the field cannot ask for a degree above what
    // it declares.
    m_degree->setRange(1, PolynomialFit::MaxDegree);
    m_degree->setValue(3);
    m_fillFunction = new QPushButton(QStringLiteral("Popuni nedostajuće podatke iz funkcije"), this);
    m_fillFunction->setToolTip(texts::hintFillFromFunction());

    m_curve = m_plot.addGraph();
    m_curve->setPen(QPen(QColor(160, 0, 160), 1.5, Qt::DashLine));
    m_curve->setName(QStringLiteral("Funkcija"));
    m_preview = m_plot.addGraph();
    m_preview->setLineStyle(QCPGraph::lsNone);
    m_preview->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(QColor(160, 0, 160)), QBrush(QColor(230, 160, 230)), 7));
    m_preview->setName(QStringLiteral("Dodano"));

    // Under the graph: the additional graphs, filling from graph #1, the function.
    auto *fromGraph = new QVBoxLayout;
    fromGraph->addWidget(m_fillGraph);
    fromGraph->addWidget(m_replace);
    fromGraph->addStretch(1);
    auto *function = new QVBoxLayout;
    function->addWidget(m_useFunction);
    auto *degree = new QHBoxLayout;
    degree->addWidget(m_degreeLabel);
    degree->addWidget(m_degree);
    degree->addStretch(1);
    function->addLayout(degree);
    function->addWidget(m_fillFunction);
    function->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(graphs, 2);
    layout->addLayout(fromGraph, 1);
    layout->addLayout(function, 1);

    connect(m_fillGraph, &QPushButton::clicked, this, &EditorGapPanel::fillFromGraph);
    connect(m_fillFunction, &QPushButton::clicked, this, &EditorGapPanel::fillFromFunction);
    // Ticking the box returns the degree to 3. The blocker keeps that from firing valueChanged:
    // going from 5 to 3 would otherwise refit once for the degree and again just below.
    connect(m_useFunction, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            const QSignalBlocker quiet(m_degree);
            m_degree->setValue(3);
        }
        refit();
    });
    connect(m_degree, &QSpinBox::valueChanged, this, [this] { refit(); });
    // The fit follows the visible points as the graph is zoomed and scrolled.
    connect(m_plot.xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, [this] {
        if (m_useFunction->isChecked())
            refit();
    });
    StationDataEditor &e = dialog.editor();
    // Not conditional on the box: with the function off, refit just leaves the fit empty and the
    // controls hidden.
    connect(&e, &StationDataEditor::rowsReset, this, [this] { refit(); });
    connect(&e, &StationDataEditor::rowsChanged, this, [this] { refit(); });
    connect(&e, &StationDataEditor::loaded, this, &EditorGapPanel::reset);
    // Nothing is loaded or ticked yet, so this hides the fill controls from the start.
    showFillControls();
}

// Runs after each load of the editor, since graphs and fit were made for the earlier rows and
// period. The amount, the factor and the SV boxes keep their settings.
void EditorGapPanel::reset()
{
    m_replace->setChecked(false);
    m_useFunction->setChecked(false);
    for (int i = 0; i < 2; ++i) {
        // Without the blocker, unticking would call onGraphBox, which clears the graph a first
        // time before clearGraph does it again.
        const QSignalBlocker quiet(m_graphBox[size_t(i)]);
        m_graphBox[size_t(i)]->setChecked(false);
        clearGraph(i);
    }
    // Unticking m_useFunction refits only if it was ticked; this call covers the case where it was
    // already off.
    refit();
}

// Gives -1 when the field "kod" is not found or the table is empty. A negative current row counts
// as row 0, so with users present but none current the first one is taken.
qint64 EditorGapPanel::currentUserCode() const
{
    const data::MemTable &users = m_dialog.dm().Korisnik.table();
    const int c = users.fieldIndex(u"kod");
    const int row = std::max(0, m_dialog.dm().Korisnik.currentRow());
    return c >= 0 && row < users.rowCount() ? users.integer(row, c) : -1;
}

// Runs when the user ticks or unticks a graph box. Ticking opens the file dialog or the station
// picker, depending on the SV box; a cancelled choice and a refused load both end with the box
// unticked again.
void EditorGapPanel::onGraphBox(int index, bool on)
{
    if (!on) {
        clearGraph(index);
        return;
    }
    bool loaded = false;
    if (m_svBox[size_t(index)]->isChecked()) {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Dodatni graf #%1").arg(index + 1),
                                                          QString(), QStringLiteral("SV Datoteke (S*.G*)"));
        // A cancelled file dialog gives an empty path, and the check stops the load before it
        // could show a message.
        loaded = !path.isEmpty() && loadGraphFromFile(index, path);
    } else {
        StationPicker picker(m_dialog.dm(), currentUserCode(), this);
        connect(&picker, &StationPicker::helpRequested, &m_dialog, &StationDataDialog::helpRequested);
        if (picker.exec() == QDialog::Accepted && picker.chosen())
            loaded = loadGraphFromStation(index, picker.chosen()->code, picker.chosen()->name);
    }
    if (!loaded) {
        // The box is set back silently, otherwise its toggled signal would enter this method again
        // with on false.
        const QSignalBlocker quiet(m_graphBox[size_t(index)]);
        m_graphBox[size_t(index)]->setChecked(false);
        clearGraph(index);
    }
}

// Reads only the editor's current period. The graph in this slot is replaced whatever the result,
// so a failed load leaves the slot empty. A message and a graph are handled separately, so a load
// may show a message and still succeed.
bool EditorGapPanel::loadGraphFromFile(int index, const QString &path)
{
    const StationDataEditor &e = m_dialog.editor();
    GraphLoad load;
    {
        // The inner scope ends the busy cursor before a message box can open.
        app::BusyCursor busy;
        load = loadGraphFromSv(path, e.firstDay(), e.lastDay());
    }
    if (!load.message.isEmpty())
        m_dialog.prompter().tell(&m_dialog, load.caption, load.message, QMessageBox::Warning);
    m_graphs[size_t(index)] = std::move(load.graph);
    drawGraph(index);
    return m_graphs[size_t(index)].has_value();
}

// Works as loadGraphFromFile does, with the editor's tip and period passed on to the station load.
bool EditorGapPanel::loadGraphFromStation(int index, qint64 code, const QString &name)
{
    const StationDataEditor &e = m_dialog.editor();
    GraphLoad load;
    {
        app::BusyCursor busy;
        // The namespace is needed: inside this class the plain name finds the member, not the free
        // function.
        load = correction::loadGraphFromStation(m_dialog.dm(), code, name, e.tip(), e.firstDay(), e.lastDay());
    }
    if (!load.message.isEmpty())
        m_dialog.prompter().tell(&m_dialog, load.caption, load.message, QMessageBox::Warning);
    m_graphs[size_t(index)] = std::move(load.graph);
    drawGraph(index);
    return m_graphs[size_t(index)].has_value();
}

void EditorGapPanel::clearGraph(int index)
{
    m_graphs[size_t(index)].reset();
    drawGraph(index);
}

// The one place that carries m_graphs over to the screen, so it must follow each change of a
// graph. With an empty slot it clears and hides the line, blanks the source and unticks the box.
void EditorGapPanel::drawGraph(int index)
{
    const std::optional<AdditionalGraph> &g = m_graphs[size_t(index)];
    QVector<double> x;
    QVector<double> y;
    if (g) {
        x.reserve(qsizetype(g->points.size()));
        y.reserve(qsizetype(g->points.size()));
        for (const GraphPoint &p : g->points) {
            x << plotX(p.t);
            y << p.v;
        }
    }
    // The last argument tells QCustomPlot that the keys are already ascending, so it does not sort
    // them. The graph's points must therefore be in time order.
    m_lines[size_t(index)]->setData(x, y, true);
    m_lines[size_t(index)]->setVisible(g.has_value());
    if (g) {
        // The value axis takes in the part of the graph that is in sight.
        const QCPRange shown = m_plot.xAxis->range();
        bool found = false;
        const QCPRange values = m_lines[size_t(index)]->getValueRange(found, QCP::sdBoth, shown);
        const QCPRange r = m_plot.yAxis->range();
        // The axis only grows here, never shrinks. With an axis of 0 to 100 and values in sight
        // from 80 to 150, it becomes 0 to 150 and then, widened by a tenth about its middle, -7.5
        // to 157.5. Values from 20 to 90 leave it alone.
        if (found && (!r.contains(values.lower) || !r.contains(values.upper))) {
            m_plot.yAxis->setRange(r.expanded(values));
            m_plot.yAxis->scaleRange(1.1);
        }
    }
    m_source[size_t(index)]->setText(g ? g->source : QString());
    {
        // A direct call of a load method ticks the box here. Unblocked, that would run onGraphBox
        // and ask the user for a source again.
        const QSignalBlocker quiet(m_graphBox[size_t(index)]);
        m_graphBox[size_t(index)]->setChecked(g.has_value());
    }
    showFillControls();
    m_plot.replot();
}

// Only graph 0 can fill rows, so graph 1 has no effect on these buttons. The degree and its button
// follow the function box, even when no fit could be made.
void EditorGapPanel::showFillControls()
{
    const bool first = m_graphs[0].has_value();
    m_fillGraph->setVisible(first);
    m_replace->setVisible(first);
    const bool fit = m_useFunction->isChecked();
    m_degreeLabel->setVisible(fit);
    m_degree->setVisible(fit);
    m_fillFunction->setVisible(fit);
}

// Changes the panel's own copy of the graph, not the rows. Presses add up: an amount of 5 raised
// twice passes +5 each time.
void EditorGapPanel::raiseGraph(int index, bool up)
{
    std::optional<AdditionalGraph> &g = m_graphs[size_t(index)];
    if (!g)
        return;
    shiftGraphValues(*g, up ? m_amount->value() : -m_amount->value());
    drawGraph(index);
}

// Same pattern as raiseGraph but along time: with an amount of 3, the earlier button passes -3.
void EditorGapPanel::moveGraph(int index, bool later)
{
    std::optional<AdditionalGraph> &g = m_graphs[size_t(index)];
    if (!g)
        return;
    shiftGraphTime(*g, later ? m_amount->value() : -m_amount->value());
    drawGraph(index);
}

void EditorGapPanel::multiplyGraph(int index)
{
    std::optional<AdditionalGraph> &g = m_graphs[size_t(index)];
    if (!g || !m_dialog.confirm(texts::multiplyGraph(index + 1)))
        return;
    // A refused factor is reported and the field set to 1, and the graph is not redrawn. The
    // namespace picks the free function over this member.
    if (!correction::multiplyGraph(*g, m_factor->text())) {
        m_dialog.prompter().tell(&m_dialog, texts::multiplyGraph(index + 1).caption, badFactorText(), QMessageBox::Warning);
        m_factor->setText(QStringLiteral("1"));
        return;
    }
    drawGraph(index);
}

// Fills only within the visible range. An open row edit stops it before any question is asked, and
// overwriting existing data needs a second confirmation.
void EditorGapPanel::fillFromGraph()
{
    if (!m_graphs[0])
        return;
    if (m_dialog.editor().rowEditOpen()) {
        m_dialog.tell(texts::rowBeingEditedText());
        return;
    }
    const bool replace = m_replace->isChecked();
    if (!m_dialog.confirm(texts::fillFromGraph()) || (replace && !m_dialog.confirm(texts::fillFromGraphReplacing())))
        return;
    StationDataEditor::Outcome o;
    {
        app::BusyCursor busy;
        o = m_dialog.editor().fillFromGraph(*m_graphs[0], m_visible(), replace);
    }
    m_dialog.showOutcome(o);
    // Overwriting has to be chosen anew for each fill. If a question is declined, the method has
    // already returned and the tick stays.
    m_replace->setChecked(false);
    refit();
}

void EditorGapPanel::fillFromFunction()
{
    if (!m_fit)
        return;
    if (m_dialog.editor().rowEditOpen()) {
        m_dialog.tell(texts::rowBeingEditedText());
        return;
    }
    if (!m_dialog.confirm(texts::fillFromFunction()))
        return;
    // A copy, because changed rows signal back to refit, which resets m_fit; a reference would
    // then lose its object while the editor is still filling from it.
    const FitPreview preview = *m_fit;
    StationDataEditor::Outcome o;
    {
        app::BusyCursor busy;
        o = m_dialog.editor().fillFromFit(preview, m_visible());
    }
    m_dialog.showOutcome(o);
    // Unticking fires toggled, and the refit that follows removes the curve, the preview and the
    // fill controls.
    m_useFunction->setChecked(false);
}

// The old fit goes first, so a failed fit or an unticked box leaves none behind. The fill button
// is then disabled, and when there is an error text it becomes the button's tooltip.
void EditorGapPanel::refit()
{
    m_fit.reset();
    QString error;
    if (m_useFunction->isChecked())
        m_fit = fitVisiblePoints(m_dialog.editor().rows(), m_visible(), m_degree->value(), &error);
    m_fillFunction->setEnabled(m_fit.has_value());
    m_fillFunction->setToolTip(m_fit || error.isEmpty() ? texts::hintFillFromFunction() : error);
    drawFit();
    showFillControls();
}

void EditorGapPanel::drawFit()
{
    QVector<double> cx, cy, px, py;
    if (m_fit) {
        // Over the whole visible range, beyond the first and the last point.
        const QCPRange shown = m_plot.xAxis->range();
        // Axis keys are in seconds and WallMsecs in milliseconds, hence the factor: 3600.5 on the
        // axis becomes 3600500.
        for (const GraphPoint &p : m_fit->curve(WallMsecs(shown.lower * 1000.0), WallMsecs(shown.upper * 1000.0), 400)) {
            cx << plotX(p.t);
            cy << p.v;
        }
        for (const GraphPoint &p : m_fit->proposed) {
            px << plotX(p.t);
            py << p.v;
        }
    }
    // Without a fit the vectors are empty, which wipes the previous curve and preview.
    m_curve->setData(cx, cy, true);
    m_preview->setData(px, py, true);
    m_curve->setVisible(m_fit.has_value());
    m_preview->setVisible(m_fit.has_value());
    // Queued because refit runs at each step of a zoom or scroll; several requests merge into one
    // replot when control returns to the event loop.
    m_plot.replot(QCustomPlot::rpQueuedReplot);
}

} // namespace zuva::correction
