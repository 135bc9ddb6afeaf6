#pragma once

#include "core/datatable/viewsettings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace zuva::data {
class TZUVA_DM;
}
namespace zuva::presentation {
class DisplayConfigTab;
}

namespace zuva::datatable {

class DataGraphPage;
class DataTablePage;
class HourlySource;
struct RefreshResult;

// The tabs "Tabela podataka" and "Graf podataka" and the refresh that fills both (and the SV
// files). The shell puts tablePage() and graphPage() into its tabs and calls the tab hooks; the
// buttons, the resize timer and the configuration tab's immediate options are wired here.
//
//   DataViews ── reads ──> DisplayConfigTab (collect, period, title, display list, changed mark)
//       │                  TZUVA_DM.prikaz (the display list rows), hourly statements via OpenQuery
//       ├── fills ──> DataTablePage (model)      ├── fills ──> DataGraphPage (QCustomPlot)
//       └── writes ──> SV files in the "Datoteke" folder when "Popunjavanje SV datoteke" is ticked
//
// User-interface thread only. Pages are parented to nothing until the shell places them, and
// deleted with this object if it never does.
class DataViews final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataViews)

public:
    DataViews(data::TZUVA_DM &dm, presentation::DisplayConfigTab &config, QString filesFolder,
              QObject *parent = nullptr);
    ~DataViews() override;

    DataTablePage *tablePage() const { return m_table; }
    DataGraphPage *graphPage() const { return m_graph; }

    // Tab hooks: entering loads the display list when it is not open and refreshes when the
    // display is marked as changed; the table also takes the keyboard focus.
    void tableTabEntered();
    void graphTabEntered();

    // The refresh: table, graph and SV files from the display list. False when it did not run to
    // the end (already running, a reversed period reported through periodRefused(), or an SV file
    // error, reported through message()).
    bool refresh();
    bool isRefreshing() const { return m_refreshing; }

    // For tests and benchmarks: another hourly source (default: the data module).
    void setHourlySource(HourlySource *source);
    // The last refresh's errors and selection; its table and graph are in the pages.
    const RefreshResult *lastResult() const { return m_last.get(); }

    // Empties the graph's series before the program ends (ShellHooks::detachCharts).
    void detachCharts();

signals:
    // Texts for the main window's message panel.
    void message(const QString &text);
    // A save of the table or the graph ended.
    void saved(const QString &title, const QString &path);
    void saveFailed(const QString &title, const QString &path, const QString &reason);
    // A refresh refused a period that ends before it starts; nothing was loaded or cleared.
    void periodRefused(const QString &title, const QString &text);
    void refreshed();

private:
    data::TZUVA_DM &m_dm;
    presentation::DisplayConfigTab &m_config;
    QString m_folder;
    QPointer<DataTablePage> m_table;
    QPointer<DataGraphPage> m_graph;
    std::unique_ptr<HourlySource> m_ownSource;
    HourlySource *m_source = nullptr;
    std::unique_ptr<RefreshResult> m_last;
    bool m_refreshing = false;
};

} // namespace zuva::datatable
