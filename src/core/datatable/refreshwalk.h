#pragma once

#include "core/datatable/axislayout.h"
#include "core/datatable/displayrow.h"
#include "core/datatable/graphdata.h"
#include "core/datatable/hourlysource.h"
#include "core/datatable/tabledata.h"
#include "core/datatable/viewsettings.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace zuva::datatable {

struct RefreshResult
{
    TableData table;
    GraphData graph;
    bool complete = false;     // false: stopped by an SV file error (error says which)
    QString error;
    QStringList loadErrors;    // channels whose hourly load failed (their columns stay empty)
    QStringList fillingSkipped; // channels whose SV file has another layout: shown, not filled
    int selectedRow = -1;      // hour row to select so the recent hours are in view; -1: none
    int shownChannels = 0;
};

// The refresh of the data table and the main graph as one walk over the display list: every shown
// row gets its table column(s), its points on the graph when it fills a graph slot, and its values
// in its SV file when the filling is on.
//
// Runs on the user-interface thread. yield() is called once per display row so the window can
// repaint while channels load; the caller must not start another refresh from inside it.
class RefreshWalk final
{
public:
    struct Inputs
    {
        ViewSettings *settings = nullptr;          // scale mode writes its ranges back
        const std::vector<DisplayRow> *rows = nullptr; // null: the display list is not open
        HourlySource *source = nullptr;
        SvFilling *svFilling = nullptr;            // used when the option is on
        ChartGeometry geometry;
        int currentHour = 0;                       // of the user's clock, for the selected row
        std::function<void()> yield;
    };

    static RefreshResult run(const Inputs &in);

    // Graph side of the start of a refresh: axes, empty series, bottom range, title.
    static GraphData startGraph(ViewSettings &settings, const ChartGeometry &geometry);
    // After all rows: automatic ranges and label styles of the visible axes.
    static void finishGraph(const ViewSettings &settings, GraphData &graph);
};

} // namespace zuva::datatable
