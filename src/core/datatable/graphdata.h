#pragma once

#include <QString>

#include <array>
#include <vector>

namespace zuva::datatable {

// x: shown (summer-time shifted) wall clock in seconds since 1970-01-01 00:00, as the plot's
// date-time axis reads it; y: NaN marks a gap, which breaks the line and stays out of the range.
struct PlotPoint
{
    double x = 0;
    double y = 0;
};

// Colours of the slots, shared by the graph, the legend and the display list strips.
enum class SlotColour : quint8 { Blue, Red, Lime, Fuchsia, Black };

// One of the four graph slots as the refresh leaves it.
struct SlotGraph
{
    bool matched = false;     // a shown display row fills this slot
    bool shown = false;       // some visible axis has this graph ticked
    QString title;            // the row's channel column title
    int levelAxis = 0;        // 0, 1 or 2
    int dischargeAxis = -1;   // 1 or 2; -1: discharge series off
    double offset = 0;
    double limit1 = 1000000;  // 1000000: none
    double limit2 = 1000000;
    bool absolute = false;
    double gaugeZero = 0;
    int stationType = 0;
    QString unit;             // at most 8 characters
    std::vector<PlotPoint> level;
    std::vector<PlotPoint> discharge;

    bool levelHints() const { return !level.empty(); }
    bool dischargeHints() const { return !discharge.empty(); }
};

struct LimitLine
{
    bool active = false;
    double value = 0;
};

struct AxisState
{
    bool visible = false;
    bool discharge = false;
    bool inverted = false;
    double topPercent = 0;    // of the chart height, from the top
    double bottomPercent = 100;
    QString title;
    double minimum = 0;       // the range the axis shows after the refresh
    double maximum = 1;
    double scaledRange = 0;   // scale mode: N × axis length in cm
    bool scaleMode = false;
    double labelStep = 1;     // smallest distance between labels
    int labelDecimals = 0;
};

struct GraphData
{
    std::array<SlotGraph, 4> graphSlots{};
    std::array<AxisState, 3> axes{};
    LimitLine limit1;         // orange, "Granica 1"
    LimitLine limit2;         // red, "Granica 2"
    double xMinimum = 0;      // seconds, 00:00 of the first day
    double xMaximum = 0;      // 00:00 after the last day
    bool titleShown = false;
    QString title;
    bool boldLine = true;
    bool pointMarks = true;
};

} // namespace zuva::datatable
