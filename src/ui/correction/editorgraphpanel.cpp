/*
 * Shows the editor's rows and control points on a plot and turns buttons and mouse drags into
 * editor operations. The buttons that correct or delete go through runOperation, which checks,
 * asks, runs and reports, and they act on the time range in sight. The editor answers with signals
 * that lead to redraw, so the plot is refilled from the editor's data and is not a second store.
 * The exception is a point being dragged, which moves on the plot alone until the mouse is
 * released. The gap panel shares the same plot and gets the range through a callback.
 */
#include "ui/correction/editorgraphpanel.h"

#include "core/correction/editorgraph.h"
#include "ui/app/busycursor.h"
#include "ui/correction/editordatapanel.h"
#include "ui/correction/editorgappanel.h"
#include "ui/correction/stationdatadialog.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <cmath>

namespace zuva::correction {

namespace {

// How near (pixels) the mouse must be to a point to pick it up.
constexpr double PickRadius = 7.0;

} // namespace

// The handlers hold a reference to the dialog's editor, so the editor must live as long as they
// can be called. The plot is made first because the gap panel and the handlers below use it.
EditorGraphPanel::EditorGraphPanel(StationDataDialog &dialog, QWidget *parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
    m_plot = new QCustomPlot(this);
    m_plot->setObjectName(QStringLiteral("grafObrade"));
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeSpec(Qt::UTC); // stored wall clock, no zone
    ticker->setDateTimeFormat(QStringLiteral("dd.MM.yy\nHH:mm"));
    m_plot->xAxis->setTicker(ticker);
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Dragging and zooming act on time only; the value axis is moved by code, in redraw and in the
    // gap panel.
    m_plot->axisRect()->setRangeDrag(Qt::Horizontal);
    m_plot->axisRect()->setRangeZoom(Qt::Horizontal);
    m_line = m_plot->addGraph();
    m_line->setPen(QPen(QColor(0, 70, 160), 1.2));
    m_line->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 4));
    m_marks = m_plot->addGraph();
    m_marks->setLineStyle(QCPGraph::lsNone);
    m_marks->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDiamond, QPen(Qt::red, 1.5), QBrush(Qt::red), 8));

    m_cursor = new QLabel(this);
    m_cursor->setObjectName(QStringLiteral("ocitanjeKursora"));
    m_cursor->setMinimumWidth(m_cursor->fontMetrics().horizontalAdvance(QStringLiteral("-00000   00.00.0000 00:00")));

    // "Korekcija podataka za:" amount with its two commands.
    auto *correction = new QGroupBox(QStringLiteral("Korekcija podataka za:"), this);
    m_amount = new QLineEdit(QStringLiteral("0"), correction);
    m_setCorrection = new QPushButton(QStringLiteral("Postavi korekciju"), correction);
    m_setCorrection->setToolTip(texts::hintSetCorrection());
    m_setValue = new QPushButton(QStringLiteral("Postavi na  "), correction);
    m_setValue->setToolTip(texts::hintSetValue());
    auto *cl = new QGridLayout(correction);
    cl->addWidget(m_amount, 0, 0, 1, 2);
    cl->addWidget(m_setCorrection, 1, 0);
    cl->addWidget(m_setValue, 1, 1);

    // "Obriši podatke " ... "od" limit.
    auto *remove = new QGroupBox(QStringLiteral("Obriši podatke "), this);
    m_less = new QRadioButton(QStringLiteral("manje"), remove);
    m_less->setToolTip(texts::hintDeleteLess());
    m_greater = new QRadioButton(QStringLiteral("veće"), remove);
    m_greater->setToolTip(texts::hintDeleteGreater());
    m_rise = new QRadioButton(QStringLiteral("prirast veći"), remove);
    m_rise->setToolTip(texts::hintDeleteRise());
    // One rule is ticked from the start and the group is exclusive, so deleteByRule can take the
    // third rule when the first two are off.
    m_less->setChecked(true);
    auto *rules = new QButtonGroup(remove);
    for (QRadioButton *b : {m_less, m_greater, m_rise})
        rules->addButton(b);
    m_limit = new QLineEdit(QStringLiteral("0"), remove);
    m_delete = new QPushButton(QStringLiteral("Obriši"), remove);
    auto *rl = new QGridLayout(remove);
    rl->addWidget(m_less, 0, 0);
    rl->addWidget(m_greater, 1, 0);
    rl->addWidget(m_rise, 2, 0);
    rl->addWidget(new QLabel(QStringLiteral("od"), remove), 0, 1);
    rl->addWidget(m_limit, 1, 1);
    rl->addWidget(m_delete, 2, 1);

    m_resetCorrections = new QPushButton(QStringLiteral("Poništi korekcije"), this);
    m_resetCorrections->setToolTip(texts::hintResetCorrections());
    m_discardAll = new QPushButton(QStringLiteral("Poništi sve promjene"), this);
    m_discardAll->setToolTip(texts::hintDiscardAll());
    m_inverted = new QCheckBox(QStringLiteral("Invertirana Y os"), this);
    m_showPoints = new QCheckBox(QStringLiteral("Pokaži kontrolne točke"), this);

    auto *side = new QVBoxLayout;
    side->addWidget(correction);
    side->addWidget(remove);
    side->addWidget(m_resetCorrections);
    side->addWidget(m_discardAll);
    side->addWidget(m_inverted);
    side->addWidget(m_showPoints);
    side->addStretch(1);
    side->addWidget(m_cursor);
    auto *sideBox = new QWidget(this);
    sideBox->setLayout(side);
    sideBox->setFixedWidth(250);

    // Built before the connections below. Qt calls slots in the order they were connected, so on a
    // load the gap panel clears its graphs before redraw(true) scales the axes, and old additional
    // graphs do not stretch them.
    m_gaps = new EditorGapPanel(dialog, *m_plot, [this] { return visible(); }, this);
    auto *graphColumn = new QVBoxLayout;
    graphColumn->addWidget(m_plot, 1);
    graphColumn->addWidget(m_gaps);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(graphColumn, 1);
    layout->addWidget(sideBox);

    StationDataEditor &e = dialog.editor();
    connect(m_setCorrection, &QPushButton::clicked, this, [this, &e] {
        // The range and the amount are read when the operation runs, after the question has been
        // answered. The amount is passed on as text.
        runOperation(texts::setCorrection(), [this, &e] { return e.setCorrection(visible(), m_amount->text()); });
    });
    connect(m_setValue, &QPushButton::clicked, this, [this, &e] {
        runOperation(texts::setValue(), [this, &e] { return e.setValue(visible(), m_amount->text()); });
    });
    connect(m_delete, &QPushButton::clicked, this, &EditorGraphPanel::deleteByRule);
    connect(m_resetCorrections, &QPushButton::clicked, this, [this, &e] {
        runOperation(texts::resetCorrections(), [this, &e] { return e.resetCorrections(visible()); });
    });
    // Not a runOperation call, since reload reports success and an error text instead of an
    // Outcome. It loads the period standing in the data panel's pickers, which may differ from the
    // one now loaded.
    connect(m_discardAll, &QPushButton::clicked, this, [this, &e] {
        if (!m_dialog.confirm(texts::discardAll()))
            return;
        const EditorDataPanel *data = m_dialog.dataPanel();
        QString error;
        bool ok = false;
        {
            app::BusyCursor busy;
            ok = e.reload(data->firstPicker()->date(), data->lastPicker()->date(), &error);
        }
        if (!ok)
            m_dialog.tell(error);
    });
    connect(m_inverted, &QCheckBox::toggled, this, [this](bool on) {
        m_plot->yAxis->setRangeReversed(on);
        m_plot->replot();
    });
    // Only shows or hides; redraw keeps the marks filled even while they are hidden.
    connect(m_showPoints, &QCheckBox::toggled, this, [this](bool on) {
        m_marks->setVisible(on);
        m_plot->replot();
    });
    connect(m_plot, &QCustomPlot::mouseMove, this, &EditorGraphPanel::onMouseMove);
    connect(m_plot, &QCustomPlot::mousePress, this, &EditorGraphPanel::onMousePress);
    connect(m_plot, &QCustomPlot::mouseRelease, this, &EditorGraphPanel::onMouseRelease);

    // Changes of rows or points keep the user's zoom; only a load scales the axes anew.
    connect(&e, &StationDataEditor::rowsReset, this, [this] { redraw(false); });
    connect(&e, &StationDataEditor::rowsChanged, this, [this] { redraw(false); });
    connect(&e, &StationDataEditor::pointsReset, this, [this] { redraw(false); });
    connect(&e, &StationDataEditor::pointsChanged, this, [this] { redraw(false); });
    connect(&e, &StationDataEditor::loaded, this, [this, &e] {
        m_showPoints->setChecked(!e.controlPoints().empty());
        // setChecked signals only a change. On a load without points the box may already be
        // unticked, and the marks would then stay visible without this line.
        m_marks->setVisible(m_showPoints->isChecked());
        redraw(true);
    });
}

// Turns the time axis limits into the range that the operations, the fills and the fit work on.
VisibleRange EditorGraphPanel::visible() const
{
    return visibleRange(m_plot->xAxis->range().lower, m_plot->xAxis->range().upper);
}

// Setting the range also signals the gap panel, which refits when its function is on.
void EditorGraphPanel::zoomTo(double lower, double upper)
{
    m_plot->xAxis->setRange(lower, upper);
    m_plot->replot();
}

// Empties the plot's data together with m_lineRows, since the two are matched by index. It does
// not replot, so the picture stays until the next one.
void EditorGraphPanel::detach()
{
    m_line->data()->clear();
    m_marks->data()->clear();
    m_lineRows.clear();
    m_dragPoint = -1;
}

// Refills both graphs from the editor. Entry i of m_lineRows names the row behind point i of the
// line, so the two must be replaced together; onMouseRelease relies on it.
void EditorGraphPanel::redraw(bool rescale)
{
    const StationDataEditor &e = m_dialog.editor();
    const PlotLine line = correctedLine(e.rows());
    // Passed as already sorted, so the line's times must be ascending. The marks below are passed
    // without that promise and QCustomPlot sorts them.
    m_line->setData(QVector<double>(line.x.begin(), line.x.end()), QVector<double>(line.y.begin(), line.y.end()), true);
    m_lineRows = line.rows;
    const PlotLine marks = controlPointMarks(e.controlPoints());
    m_marks->setData(QVector<double>(marks.x.begin(), marks.x.end()), QVector<double>(marks.y.begin(), marks.y.end()));
    // The index referred to the old points and may mean another one now.
    m_dragPoint = -1;
    if (rescale) {
        m_plot->rescaleAxes();
        // The whole period, even where rows are missing at its ends.
        m_plot->xAxis->setRange(plotX(app::wallMsOf(e.firstDay())), plotX(app::wallMsOf(e.lastDay().addDays(1))));
        m_plot->yAxis->scaleRange(1.1);
    }
    m_plot->replot();
}

// The common path for operations on the rows. An open row edit or a declined question ends it
// before the operation is called, so the operation can rely on both.
void EditorGraphPanel::runOperation(const Question &question, const std::function<StationDataEditor::Outcome()> &operation)
{
    if (m_dialog.editor().rowEditOpen()) {
        m_dialog.tell(texts::rowBeingEditedText());
        return;
    }
    if (!m_dialog.confirm(question))
        return;
    StationDataEditor::Outcome o;
    {
        // The scope restores the cursor before showOutcome, which may have something to tell the
        // user.
        app::BusyCursor busy;
        o = operation();
    }
    m_dialog.showOutcome(o);
}

void EditorGraphPanel::deleteByRule()
{
    // The rule is fixed at the click and captured by value, while the limit and the range are read
    // after the question.
    const DeleteRule rule = m_less->isChecked() ? DeleteRule::Less
        : m_greater->isChecked()                ? DeleteRule::Greater
                                                : DeleteRule::RiseAbove;
    StationDataEditor &e = m_dialog.editor();
    runOperation(texts::deleteByRule(), [this, &e, rule] { return e.deleteByRule(visible(), rule, m_limit->text()); });
}

void EditorGraphPanel::onMouseMove(QMouseEvent *event)
{
    const double x = m_plot->xAxis->pixelToCoord(event->position().x());
    const double y = m_plot->yAxis->pixelToCoord(event->position().y());
    // While a point is held, only the plot's copy of its value changes; the editor's row waits for
    // the release. The key stays, so the point moves up and down only and the readout shows its
    // own time.
    if (m_dragPoint >= 0 && m_dragPoint < m_line->dataCount()) {
        (m_line->data()->begin() + m_dragPoint)->value = y;
        m_cursor->setText(cursorReadout((m_line->data()->begin() + m_dragPoint)->key, y));
        m_plot->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    m_cursor->setText(cursorReadout(x, y));
}

// Picks up a point for dragging with the left button, unless a row is being edited or the editor
// is saving. If no point is near enough, the press is left to the plot's own dragging.
void EditorGraphPanel::onMousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_dialog.editor().rowEditOpen() || m_dialog.editor().isSaving())
        return;
    // The nearest point on screen within the pick radius.
    const QPointF at = event->position();
    const double from = m_plot->xAxis->pixelToCoord(at.x() - PickRadius);
    const double to = m_plot->xAxis->pixelToCoord(at.x() + PickRadius);
    // Narrows the search to points whose time lies within the radius, so the whole line need not
    // be measured. The false leaves out the neighbours just beyond the range.
    auto it = m_line->data()->findBegin(std::min(from, to), false);
    const auto end = m_line->data()->findEnd(std::max(from, to), false);
    // Distances are compared squared, so the start is 49. A point 3 and 4 pixels away gives 25 and
    // is taken, and the next must then be at 25 or less; one 5 and 5 away gives 50 and is passed
    // over.
    double best = PickRadius * PickRadius;
    int found = -1;
    for (; it != end; ++it) {
        const double dx = m_plot->xAxis->coordToPixel(it->key) - at.x();
        const double dy = m_plot->yAxis->coordToPixel(it->value) - at.y();
        if (dx * dx + dy * dy <= best) {
            best = dx * dx + dy * dy;
            found = int(it - m_line->data()->constBegin());
        }
    }
    if (found < 0)
        return;
    m_dragPoint = found;
    // Otherwise the same movement would scroll the time axis along with the point.
    m_plot->setInteraction(QCP::iRangeDrag, false);
}

// Ends a drag by handing the value under the mouse to the editor for the row behind the point.
// Without a held point it does nothing.
void EditorGraphPanel::onMouseRelease(QMouseEvent *event)
{
    if (m_dragPoint < 0)
        return;
    // The index is copied and cleared first, because the editor's signals can run redraw, which
    // resets m_dragPoint, before this method is done.
    const int point = m_dragPoint;
    m_dragPoint = -1;
    m_plot->setInteraction(QCP::iRangeDrag, true);
    if (size_t(point) >= m_lineRows.size())
        return;
    const double y = m_plot->yAxis->pixelToCoord(event->position().y());
    m_dialog.showOutcome(m_dialog.editor().dragPoint(m_lineRows[size_t(point)], y));
    redraw(false); // a refused drag puts the point back
}

} // namespace zuva::correction
