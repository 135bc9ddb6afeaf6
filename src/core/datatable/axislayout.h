#pragma once

#include "core/datatable/graphdata.h"
#include "core/datatable/viewsettings.h"

#include <array>

namespace zuva::datatable {

// What the axis set-up needs to know of the screen: the chart's height and the screen's resolution,
// for the scale mode that keeps 1 cm of axis equal to N units.
struct ChartGeometry
{
    double heightPx = 500;
    double dotsPerInch = 96;
};

struct AxisSpan
{
    double top = 0;
    double bottom = 100;
};

// Vertical places of the axes in percent of the chart height from the top, by the number of
// visible axes: one fills the chart; with two, axis 1 takes the upper 48 % and the other the lower
// 48 %; with three, 0–31, 35–66 and 70–100. Hidden axes get an empty span.
std::array<AxisSpan, 3> axisSpans(const std::array<bool, 3> &visible);

// Axis length in centimetres on this screen, and the range N units per centimetre make of it.
double axisLengthCm(const AxisSpan &span, const ChartGeometry &geometry);
double scaledRange(int scale, const AxisSpan &span, const ChartGeometry &geometry);

// The set-up at the start of every refresh: visibility (axis 1 always), discharge kind, titles,
// places, inversion and the ranges of the manual modes. Scale mode stores its range in the settings.
std::array<AxisState, 3> setUpAxes(std::array<AxisConfig, 3> &axes, const ChartGeometry &geometry);

// The axis a slot's series go on: the first of axes 3, 2, 1 that is visible, of the right kind
// and has the graph ticked; -1 when none. Axis 1 never carries discharge.
int levelAxisOf(const std::array<AxisConfig, 3> &axes, int slot);
int dischargeAxisOf(const std::array<AxisConfig, 3> &axes, int slot);
int scaledAxisOf(const std::array<AxisConfig, 3> &axes, int slot);
bool slotShown(const std::array<AxisConfig, 3> &axes, int slot);

struct LabelStyle
{
    double step = 1;
    int decimals = 0;
};

// Label step (the smallest distance between labels) and decimals by the range an axis shows.
LabelStyle labelStyle(int axis, double range);


} // namespace zuva::datatable
