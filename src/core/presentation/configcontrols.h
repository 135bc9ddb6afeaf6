#pragma once

#include "core/presentation/displayconfig.h"

#include <QString>

#include <array>

namespace zuva::presentation {

// What the controls of the tab "Konfiguracija prikaza" hold, as the user typed it. The window
// copies its widgets into this value and back; Collect and Apply work on it alone, so the
// normalisation rules are testable without widgets.
struct AxisControls
{
    bool visible = false;
    bool discharge = false;
    int mode = AxisConfig::Auto;
    std::array<bool, 4> graphs{};
    bool inverted = false;
    QString minText = QStringLiteral("0");
    QString maxText = QStringLiteral("0");
    QString scaleText = QStringLiteral("0");

    friend bool operator==(const AxisControls &, const AxisControls &) = default;
};

struct ConfigControls
{
    std::array<AxisControls, 3> axes{};
    bool svFill = false;
    bool showDischarge = false;
    bool pointMarks = true;
    bool boldLine = true;
    bool showLimits = false;
    bool showScale = false;
    bool showTitle = false;
    bool absolute = false;
    bool extraordinary = false;
    bool sv7 = false;
    bool smallGraphScaled = false;
    QString smallGraphScaleText = QStringLiteral("100");
    QString smallGraphOffsetText = QStringLiteral("0");

    // The controls as the tab starts: axis 1 visible, every mode "Auto", every axis field "0",
    // point marks and bold line ticked, small-graph scale "100" and offset "0".
    static ConfigControls defaults();

    friend bool operator==(const ConfigControls &, const ConfigControls &) = default;
};

// Collect: reads the controls into a record and normalises it. Slots, the unused bytes and the
// scaled ranges are not on the tab; they are taken over from current.
DisplayConfig collectConfig(const ConfigControls &controls, const DisplayConfig &current);

// Apply: the controls that show config. Minimum and maximum are written rounded to whole numbers,
// the scales as integers; axis 1 is always shown visible.
ConfigControls applyConfig(const DisplayConfig &config);

// Collect followed by Apply, as the tab runs it: the record and the corrected controls.
struct Collected
{
    DisplayConfig config;
    ConfigControls controls;
};
Collected collectAndApply(const ConfigControls &controls, const DisplayConfig &current);

// The record a user gets when nothing is stored yet: the start-up controls collected.
DisplayConfig defaultConfig();

// Field texts as the configuration reads them: a number with "." as decimal mark (blanks around
// it allowed) and a whole number.
std::optional<double> parseNumberField(const QString &text);
std::optional<int> parseIntegerField(const QString &text);

// The "Pridruženi grafovi" boxes: ticking graph g on an axis unticks it on every other axis of
// the same kind (level or discharge), so a graph has at most one axis of each kind. Axis 1 is
// always a level axis.
void tickAxisGraph(std::array<AxisControls, 3> &axes, int axis, int graph);

// Controls of the tab whose change sets the display-changed mark (the table and the graph are
// refreshed when their tab is entered next).
enum class ConfigControl {
    PeriodStart,
    PeriodEnd,
    QuickPeriod,
    AxisVisible,
    AxisDischarge,
    AxisMode,
    AxisGraph,
    AxisMinimum,
    AxisMaximum,
    AxisScale,
    AxisInverted,
    ShowDischarge,
    SvFill,
    Sv7,
    Absolute,
    PointMarks,
    BoldLine,
    ShowLimits,
    ShowScale,
    ShowTitle,
    TitleText,
    Extraordinary,
    SmallGraphScaled,
    SmallGraphScale,
    SmallGraphOffset,
    SmallGraphFlip,
};
bool marksDisplayChanged(ConfigControl control);

} // namespace zuva::presentation
