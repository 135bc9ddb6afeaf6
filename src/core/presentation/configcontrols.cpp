/*
 * Converts between the controls of the display settings, where numbers are typed text, and the
 * DisplayConfig record. collectConfig parses and bounds the input, applyConfig writes a record
 * back into controls, and collectAndApply runs one after the other so that the controls show what
 * was really taken. Two further rules live here: which axes may share a graph, and which controls
 * count as changing the display.
 */
#include "core/presentation/configcontrols.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zuva::presentation {

namespace {

// Fields hold 16-bit numbers in the record; a larger text is held at the nearest end instead of
// wrapping round to a number nobody typed.
qint16 clamp16(int v)
{
    // A typed 40000 becomes 32767.
    return qint16(std::clamp(v, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
}

QString wholeNumberText(double v)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives "2" and 3.5 gives
    // "4".
    const double r = std::nearbyint(v) + 0.0; // "+ 0.0" turns -0 into 0
    return QString::number(r, 'f', 0);
}

// Axis 0 counts as a level axis even if its discharge flag is set.
bool isLevelAxis(const std::array<AxisControls, 3> &axes, int axis)
{
    return axis == 0 || !axes[size_t(axis)].discharge;
}

} // namespace

ConfigControls ConfigControls::defaults()
{
    ConfigControls c;
    c.axes[0].visible = true;
    return c;
}

// The C locale makes the decimal sign a point whatever the system's language. Numbers beyond the
// range of float are refused because collectConfig narrows the result to float.
std::optional<double> parseNumberField(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return v;
}

// Base 10 is fixed, so "010" is ten and not an octal number.
std::optional<int> parseIntegerField(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

// Starts from the current record, so a setting that has no control here keeps its value.
// Unreadable numbers are replaced by defaults and are not reported.
DisplayConfig collectConfig(const ConfigControls &controls, const DisplayConfig &current)
{
    DisplayConfig c = current;
    for (size_t i = 0; i < c.axes.size(); ++i) {
        const AxisControls &in = controls.axes[i];
        AxisConfig &a = c.axes[i];
        a.visible = in.visible;
        a.discharge = in.discharge;
        // The range is tested on the int before narrowing; otherwise 256 would wrap to 0 and pass
        // as a valid mode.
        a.mode = quint8(in.mode >= AxisConfig::Auto && in.mode <= AxisConfig::Scaled ? in.mode : AxisConfig::Auto);
        // A discharge axis is never drawn to a scale: its values span orders of magnitude.
        if (a.mode == AxisConfig::Scaled && a.discharge)
            a.mode = AxisConfig::Auto;
        a.graphs = in.graphs;
        a.inverted = in.inverted;
        a.minimum = float(parseNumberField(in.minText).value_or(0.0));
        a.maximum = float(parseNumberField(in.maxText).value_or(100.0));
        const int scale = parseIntegerField(in.scaleText).value_or(10);
        // Equal or reversed limits would leave the axis without a span. A minimum of 50 with a
        // maximum of 20 gives 50 to 150.
        if (!(a.maximum > a.minimum))
            a.maximum = a.minimum + 100.0f;
        // The scale is kept at 1 or more: "0" and "-5" both give 1, and an unreadable text gives
        // the 10 from above.
        a.scale = scale < 1 ? qint16(1) : clamp16(scale);
    }
    c.svFill = controls.svFill;
    c.showDischarge = controls.showDischarge;
    c.pointMarks = controls.pointMarks;
    c.boldLine = controls.boldLine;
    c.showLimits = controls.showLimits;
    c.showScale = controls.showScale;
    c.showTitle = controls.showTitle;
    c.absolute = controls.absolute;
    c.extraordinary = controls.extraordinary;
    c.sv7 = controls.sv7;
    c.smallGraphScaled = controls.smallGraphScaled;
    // Unlike the axis scale, these two may be zero or negative; only the 16-bit range bounds them.
    c.smallGraphScale = clamp16(parseIntegerField(controls.smallGraphScaleText).value_or(100));
    c.smallGraphOffset = clamp16(parseIntegerField(controls.smallGraphOffsetText).value_or(0));
    return c;
}

ConfigControls applyConfig(const DisplayConfig &config)
{
    ConfigControls c;
    for (size_t i = 0; i < c.axes.size(); ++i) {
        const AxisConfig &a = config.axes[i];
        AxisControls &out = c.axes[i];
        // The first axis is shown as visible whatever the record says.
        out.visible = i == 0 ? true : a.visible;
        out.discharge = a.discharge;
        // A record with an unknown mode is shown as Auto, the same fallback as in collectConfig.
        out.mode = a.mode <= AxisConfig::Scaled ? int(a.mode) : int(AxisConfig::Auto);
        out.graphs = a.graphs;
        out.inverted = a.inverted;
        // The limits are shown as whole numbers: a record holding 12.6 shows "13", and collecting
        // these controls again then takes 13.
        out.minText = wholeNumberText(a.minimum);
        out.maxText = wholeNumberText(a.maximum);
        out.scaleText = QString::number(a.scale);
    }
    c.svFill = config.svFill;
    c.showDischarge = config.showDischarge;
    c.pointMarks = config.pointMarks;
    c.boldLine = config.boldLine;
    c.showLimits = config.showLimits;
    c.showScale = config.showScale;
    c.showTitle = config.showTitle;
    c.absolute = config.absolute;
    c.extraordinary = config.extraordinary;
    c.sv7 = config.sv7;
    c.smallGraphScaled = config.smallGraphScaled;
    c.smallGraphScaleText = QString::number(config.smallGraphScale);
    c.smallGraphOffsetText = QString::number(config.smallGraphOffset);
    return c;
}

// The controls are rebuilt from the finished record, not from the input, so a typed scale of "0"
// comes back as "1".
Collected collectAndApply(const ConfigControls &controls, const DisplayConfig &current)
{
    Collected out;
    out.config = collectConfig(controls, current);
    out.controls = applyConfig(out.config);
    return out;
}

// The default controls go through collectConfig like typed ones, so they get the same bounds and
// fallbacks.
DisplayConfig defaultConfig()
{
    return collectConfig(ConfigControls::defaults(), DisplayConfig{});
}

// A graph belongs to at most one axis of a kind, level or discharge. With axes 0 and 1 as level
// and axis 2 as discharge, ticking graph 2 on axis 0 clears it on axis 1 and leaves axis 2 alone.
void tickAxisGraph(std::array<AxisControls, 3> &axes, int axis, int graph)
{
    // Numbers out of range are ignored here, before they are cast to size_t and used as indexes.
    if (axis < 0 || axis > 2 || graph < 0 || graph > 3)
        return;
    axes[size_t(axis)].graphs[size_t(graph)] = true;
    const bool level = isLevelAxis(axes, axis);
    for (int other = 0; other < 3; ++other) {
        if (other != axis && isLevelAxis(axes, other) == level)
            axes[size_t(other)].graphs[size_t(graph)] = false;
    }
}

// The switch has no default, so a compiler can warn when a new control is not sorted into either
// group. The last return answers for values outside the enum.
bool marksDisplayChanged(ConfigControl control)
{
    switch (control) {
    case ConfigControl::PeriodStart:
    case ConfigControl::PeriodEnd:
    case ConfigControl::QuickPeriod:
    case ConfigControl::AxisVisible:
    case ConfigControl::AxisDischarge:
    case ConfigControl::AxisMode:
    case ConfigControl::AxisGraph:
    case ConfigControl::AxisMinimum:
    case ConfigControl::AxisMaximum:
    case ConfigControl::AxisScale:
    case ConfigControl::AxisInverted:
    case ConfigControl::ShowDischarge:
    case ConfigControl::SvFill:
    case ConfigControl::Sv7:
    case ConfigControl::Absolute:
        return true;
    case ConfigControl::PointMarks:
    case ConfigControl::BoldLine:
    case ConfigControl::ShowLimits:
    case ConfigControl::ShowScale:
    case ConfigControl::ShowTitle:
    case ConfigControl::TitleText:
    case ConfigControl::Extraordinary:
    case ConfigControl::SmallGraphScaled:
    case ConfigControl::SmallGraphScale:
    case ConfigControl::SmallGraphOffset:
    case ConfigControl::SmallGraphFlip:
        return false;
    }
    return false;
}

} // namespace zuva::presentation
