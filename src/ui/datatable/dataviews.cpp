/*
 * Runs the refresh that feeds both tabs and relays the pages' signals outward. Entering a tab, a
 * page's button or a direct call all lead to refresh(), which gathers the settings and display
 * rows, lets RefreshWalk::run() do the work and moves the resulting table and graph into the
 * pages. The configuration tab's changed mark ties this together: it triggers a refresh on tab
 * entry and is cleared only after a complete one.
 */
#include "ui/datatable/dataviews.h"

#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "core/datatable/displayrow.h"
#include "core/datatable/dmhourlysource.h"
#include "core/datatable/refreshwalk.h"
#include "core/datatable/svfilling.h"
#include "ui/datatable/datagraphpage.h"
#include "ui/datatable/datatablepage.h"
#include "ui/presentation/displayconfigtab.h"

#include <QApplication>
#include <QCursor>

namespace zuva::datatable {

// Both pages start without a parent. m_source borrows from m_ownSource, so that member must stay
// declared before it.
DataViews::DataViews(data::TZUVA_DM &dm, presentation::DisplayConfigTab &config, QString filesFolder, QObject *parent)
    : QObject(parent), m_dm(dm), m_config(config), m_folder(std::move(filesFolder)),
      m_table(new DataTablePage), m_graph(new DataGraphPage),
      m_ownSource(std::make_unique<DataModuleHourlySource>(dm)), m_source(m_ownSource.get())
{
    connect(m_table, &DataTablePage::refreshRequested, this, &DataViews::refresh);
    connect(m_graph, &DataGraphPage::refreshRequested, this, &DataViews::refresh);
    connect(m_table, &DataTablePage::message, this, &DataViews::message);
    connect(m_graph, &DataGraphPage::message, this, &DataViews::message);
    connect(m_table, &DataTablePage::saved, this, &DataViews::saved);
    connect(m_graph, &DataGraphPage::saved, this, &DataViews::saved);
    connect(m_table, &DataTablePage::saveFailed, this, &DataViews::saveFailed);
    connect(m_graph, &DataGraphPage::saveFailed, this, &DataViews::saveFailed);
    // These two options restyle the existing graph directly, without a refresh.
    connect(&m_config, &presentation::DisplayConfigTab::boldLineChanged, m_graph, &DataGraphPage::setBoldLine);
    connect(&m_config, &presentation::DisplayConfigTab::pointMarksChanged, m_graph, &DataGraphPage::setPointMarks);
}

// A page with a parent is deleted by that parent; the QPointer turns null if this has already
// happened.
DataViews::~DataViews()
{
    // Pages the shell never placed are still ours.
    if (m_table && !m_table->parent())
        delete m_table;
    if (m_graph && !m_graph->parent())
        delete m_graph;
}

// The given source is not owned and must live as long as it is in use; null goes back to the data
// module's source.
void DataViews::setHourlySource(HourlySource *source)
{
    m_source = source ? source : m_ownSource.get();
}

// The list is loaded before the refresh, because refresh() passes no rows while it is closed.
void DataViews::tableTabEntered()
{
    if (!m_config.displayListOpen())
        m_config.loadDisplayList();
    if (m_config.displayChanged())
        refresh();
    m_table->focusTable();
}

void DataViews::graphTabEntered()
{
    if (!m_config.displayListOpen())
        m_config.loadDisplayList();
    if (m_config.displayChanged())
        refresh();
}

bool DataViews::refresh()
{
    if (m_refreshing)
        return false; // a click or timer while the previous refresh lets the window repaint
    const QString problem = presentation::periodProblem(m_config.period());
    if (!problem.isEmpty()) {
        emit periodRefused(presentation::periodProblemTitle(), problem);
        return false;
    }
    // Set only after the period check, so a refused period leaves neither the flag nor the wait
    // cursor behind.
    m_refreshing = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);

    ViewSettings settings;
    settings.config = m_config.collect();
    settings.period = m_config.period();
    settings.title = m_config.titleText();

    std::vector<DisplayRow> rows;
    const bool listOpen = m_config.displayListOpen();
    if (listOpen)
        rows = displayRowsOf(m_dm.prikaz.table());

    SvFilesFilling sv(m_folder);
    RefreshWalk::Inputs in;
    in.settings = &settings;
    // Null tells the walk that the list is closed, which differs from an open list without rows.
    // settings, rows and sv are passed by address and live until run() returns.
    in.rows = listOpen ? &rows : nullptr;
    in.source = m_source;
    in.svFilling = &sv;
    in.geometry = m_graph->chartGeometry();
    in.currentHour = app::localNow().time().hour();
    // Lets the window repaint during the walk. User input is held back, but timers still fire and
    // may call refresh() again, which m_refreshing then stops.
    in.yield = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    m_last = std::make_unique<RefreshResult>(RefreshWalk::run(in));
    // Reads the ranges from settings after the run and hands those of scale-mode axes back to the
    // configuration tab.
    for (int a = 0; a < 3; ++a)
        if (settings.config.axes[size_t(a)].mode == presentation::AxisConfig::Scaled)
            m_config.setAxisScaledRange(a, settings.config.axes[size_t(a)].scaledRange);

    // The pages keep the contents; the result keeps the rest (errors, selection).
    m_table->showTable(std::make_shared<TableData>(std::move(m_last->table)), m_last->selectedRow);
    m_graph->showGraph(std::make_shared<GraphData>(std::move(m_last->graph)));

    for (const QString &e : std::as_const(m_last->loadErrors))
        emit message(e);
    for (const QString &e : std::as_const(m_last->fillingSkipped))
        emit message(QStringLiteral("GREŠKA: ") + e);
    // After a failure the changed mark is left alone, so if it was set, the next tab entry tries
    // again.
    const bool complete = m_last->complete;
    if (complete)
        m_config.clearDisplayChanged();
    else
        emit message(QStringLiteral("GREŠKA: SV datoteka: ") + m_last->error);

    QApplication::restoreOverrideCursor();
    // Cleared before refreshed() is emitted, so a receiver may start another refresh at once.
    m_refreshing = false;
    emit refreshed();
    return complete;
}

void DataViews::detachCharts()
{
    if (m_graph)
        m_graph->detach();
}

} // namespace zuva::datatable
