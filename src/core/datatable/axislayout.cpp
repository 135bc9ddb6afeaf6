/*
 * Stacks up to three value axes on the chart, gives each its place and range, and tells which axis
 * a slot's series are drawn on. setUpAxes takes the places from axisSpans and turns them into
 * centimetres for the scale mode; it also writes into the settings it is given. The lookups read
 * the same settings and work only from ticks, visibility, kind and mode, never from the computed
 * places.
 */
#include "core/datatable/axislayout.h"

namespace zuva::datatable {

namespace {

// The first axis counts as visible whatever its flag says, so the lookups also hold for settings
// that have not been through setUpAxes.
bool isVisible(const std::array<AxisConfig, 3> &axes, int a)
{
    return a == 0 || axes[size_t(a)].visible;
}

bool isDischarge(const std::array<AxisConfig, 3> &axes, int a)
{
    return a != 0 && axes[size_t(a)].discharge;
}

} // namespace

std::array<AxisSpan, 3> axisSpans(const std::array<bool, 3> &visible)
{
    std::array<AxisSpan, 3> s{};
    for (AxisSpan &span : s)
        span = {0, 0};
    const int k = 1 + (visible[1] ? 1 : 0) + (visible[2] ? 1 : 0);
    if (k == 1) {
        s[0] = {0, 100};
    } else if (k == 2) {
        s[0] = {0, 48};
        // Either of the other two axes may be the second visible one; the 4 % between 48 and 52
        // keeps the axes apart.
        for (int a = 1; a < 3; ++a)
            if (visible[size_t(a)])
                s[size_t(a)] = {52, 100};
    } else {
        s[0] = {0, 31};
        s[1] = {35, 66};
        s[2] = {70, 100};
    }
    return s;
}

double axisLengthCm(const AxisSpan &span, const ChartGeometry &geometry)
{
    // At 96 dpi a centimetre is about 37.8 pixels, so the span 0 to 48 of a 500-pixel chart is 240
    // pixels or 6.35 cm long, and scale 10 makes a range of 63.5 of it.
    const double pixelsPerCm = geometry.dotsPerInch / 25.4 * 10;
    // A resolution of zero gives length 0, and so range 0, instead of a division by zero.
    if (pixelsPerCm <= 0)
        return 0;
    return (span.bottom - span.top) * geometry.heightPx / 100 / pixelsPerCm;
}

double scaledRange(int scale, const AxisSpan &span, const ChartGeometry &geometry)
{
    return scale * axisLengthCm(span, geometry);
}

std::array<AxisState, 3> setUpAxes(std::array<AxisConfig, 3> &axes, const ChartGeometry &geometry)
{
    axes[0].visible = true;
    axes[0].discharge = false;
    const std::array<AxisSpan, 3> spans = axisSpans({true, axes[1].visible, axes[2].visible});
    std::array<AxisState, 3> out{};
    for (int a = 0; a < 3; ++a) {
        AxisConfig &cfg = axes[size_t(a)];
        AxisState &st = out[size_t(a)];
        st.visible = cfg.visible;
        st.discharge = cfg.discharge;
        st.inverted = cfg.inverted;
        st.topPercent = spans[size_t(a)].top;
        st.bottomPercent = spans[size_t(a)].bottom;
        st.title = cfg.discharge ? QStringLiteral("Protok (m3/s)") : QString();
        st.scaleMode = false;
        switch (cfg.mode) {
        case AxisConfig::MinMax:
            st.minimum = cfg.minimum;
            st.maximum = cfg.maximum;
            break;
        case AxisConfig::Scaled:
            // Read back from the settings below, so the axis and the stored setting hold the same
            // float-rounded number.
            cfg.scaledRange = float(scaledRange(cfg.scale, spans[size_t(a)], geometry));
            st.scaledRange = cfg.scaledRange;
            st.scaleMode = true;
            st.minimum = 0;
            st.maximum = cfg.scaledRange;
            break;
        default:
            st.minimum = 0;
            st.maximum = 1;
            break;
        }
    }
    return out;
}

int levelAxisOf(const std::array<AxisConfig, 3> &axes, int slot)
{
    for (int a = 2; a >= 0; --a)
        if (isVisible(axes, a) && !isDischarge(axes, a) && axes[size_t(a)].graphs[size_t(slot)])
            return a;
    return -1;
}

int dischargeAxisOf(const std::array<AxisConfig, 3> &axes, int slot)
{
    // Stops before axis 0, which isDischarge never accepts.
    for (int a = 2; a >= 1; --a)
        if (isVisible(axes, a) && isDischarge(axes, a) && axes[size_t(a)].graphs[size_t(slot)])
            return a;
    return -1;
}

int scaledAxisOf(const std::array<AxisConfig, 3> &axes, int slot)
{
    // The mode is part of the search: a graph ticked on a MinMax axis 2 and a Scaled axis 1 gives
    // 1 here, while levelAxisOf gives 2.
    for (int a = 2; a >= 0; --a)
        if (isVisible(axes, a) && !isDischarge(axes, a) && axes[size_t(a)].graphs[size_t(slot)]
            && axes[size_t(a)].mode == AxisConfig::Scaled)
            return a;
    return -1;
}

bool slotShown(const std::array<AxisConfig, 3> &axes, int slot)
{
    for (int a = 0; a < 3; ++a)
        if (isVisible(axes, a) && axes[size_t(a)].graphs[size_t(slot)])
            return true;
    return false;
}

LabelStyle labelStyle(int axis, double range)
{
    // Only the size of the range counts, so limits given in reverse order get the same labels. The
    // bounds belong to the coarser style: exactly 3 has one decimal, exactly 8 has none.
    if (range < 0)
        range = -range;
    if (range < 3)
        return {0.01, 2};
    if (range < 8)
        return {axis == 0 ? 0.01 : 0.1, 1};
    return {1, 0};
}


} // namespace zuva::datatable
