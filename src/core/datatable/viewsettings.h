#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace zuva::datatable {

// What the table and the graph need of the display configuration, already collected and normalised
// by the configuration tab. Kept as plain values so the refresh can be tested without that tab.

enum class AxisMode : quint8 { Auto = 0, MinMax = 1, Scale = 2 };

struct AxisSettings
{
    bool visible = false;
    bool discharge = false;               // "Protok": carries discharge series instead of levels
    AxisMode mode = AxisMode::Auto;
    std::array<bool, 4> graphs{};         // "Graf 1" … "Graf 4" assigned to this axis
    double minimum = 0;
    double maximum = 100;
    int scale = 1;                        // "Mjerilo  1 :" N
    bool inverted = false;
    double scaledRange = 0;               // written by the axis set-up in scale mode
};

struct GraphSlot
{
    int station = -1; // -1: empty
    int channel = 0;
    bool isEmpty() const { return station < 0 || channel <= 0; }
};

struct ViewOptions
{
    bool fillSvFiles = false;       // "Popunjavanje SV datoteke"
    bool showDischarge = false;     // "Prikaz protoka"
    bool pointMarks = true;         // "Oznake podataka na grafu"
    bool boldLine = true;           // "Podebljana linija grafa"
    bool showLimits = false;        // "Prikaz graničnih vrijednosti"
    bool showScale = false;         // "Prikaz mjerila"
    bool showTitle = false;         // "Prikaz naslova grafa"
    bool absolute = false;          // "Prikaz u apsolutnim vrijednostima"
    bool showExtraordinary = false; // "Prikaz vanrednih podataka"
    bool sevenDigitSv = false;      // "SV datoteka sa 7 mjesta"
    QString title = QStringLiteral("Naslov grafa");
};

// The display period: from 00:00 of first to 00:00 of the day after last.
struct Period
{
    QDate first;
    QDate last;
    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
    int days() const { return int(first.daysTo(last)) + 1; }
    // The pickers span (end − start) below 5 whole days: at most five calendar days.
    bool isShort() const { return first.daysTo(last) < 5; }
};

struct ViewSettings
{
    std::array<AxisSettings, 3> axes{};
    std::array<GraphSlot, 4> graphSlots{};
    ViewOptions options;
    Period period;

    ViewSettings() { axes[0].visible = true; }
};

} // namespace zuva::datatable
