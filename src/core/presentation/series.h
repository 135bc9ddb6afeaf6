#pragma once

#include "core/presentation/displayperiod.h"

#include <QString>

#include <optional>

namespace zuva::presentation {

// Kinds of series: the " Prikaz " choice of the overview (0 to 4) and the discharge that
// accompanies a level in the graph window (99).
enum class SeriesKind : int { Level = 0, Absolute = 1, Voltage = 2, Temperature = 3, Discharge = 4, LevelDischarge = 99 };

// "Podatak", "Apsolutni", "Napon", "Temper", "Protok" (kind 99 is named like kind 4).
QString seriesKindName(SeriesKind kind);
std::optional<SeriesKind> seriesKindFromIndex(int index);

// PODACI "tip" of a channel's level or value: 21 for channel 2, 1 otherwise.
int levelTip(int channel);

// ---- single-channel load (overview's small graph, graph window) -------------------------------

QString singleChannelStatement(qint64 station, int channel, SeriesKind kind, const QString &from, const QString &to,
                               bool regularOnly);
inline QString singleChannelStatement(qint64 station, int channel, SeriesKind kind, const DisplayPeriod &period,
                                      bool regularOnly)
{
    return singleChannelStatement(station, channel, kind, period.fromText(), period.toText(), regularOnly);
}

// The channel's properties the conversion needs.
struct ChannelProps
{
    bool measuresAbsolute = false;            // STANICE "apsolutno" = 'D'
    bool litresPerSecond = false;             // STANICE "ls_protok" = 'D'
    int decimals = 0;                         // "br_dec1" or "br_dec2"
    std::optional<double> zeroElevation;      // companion list's FKOTA_NULE; null when unknown
};

// One row of the single-channel load as read (null cells are nullopt).
struct SeriesRow
{
    std::optional<double> podatak;
    std::optional<double> praviPodatak;
    std::optional<double> protok; // kind 99 only
};

// The value to plot, or nullopt when the row gives no point: a non-value marked in "podatak"
// (32639 and above), a negative discharge, or a missing value.
std::optional<double> convertSeriesValue(SeriesKind kind, const SeriesRow &row, const ChannelProps &props);

// Lower bounds of what is plotted: the overview's small graph plots v > -99998, the graph window
// v > -999998 (internal discharge sentinels fall below both).
inline constexpr double SmallGraphPlotBound = -99998.0;
inline constexpr double GraphWindowPlotBound = -999998.0;
inline constexpr double NoValueThreshold = 32639.0;

// Unit and decimals of a kind as the graph window shows them.
QString seriesUnit(SeriesKind kind, const QString &channelUnit, bool litresPerSecond);
int seriesDecimals(SeriesKind kind, int channelDecimals);

// ---- hourly load (data table, main graph, SV filling) -----------------------------------------

// Level with discharge from PROTOCI only for channel 1 of a station with curves and with
// "Prikaz protoka" ticked.
bool hourlyWithDischarge(int channel, bool stationHasCurves, bool showDischarge);
// With discharge the rows come from PROTOCI, which gives the corrected value only; the received
// value ("podatak", which tells a non-value) is joined from PODACI, as the statement without
// discharge selects it (there under the alias protok).
QString hourlyStatement(qint64 station, int channel, bool withDischarge, const QString &from, const QString &to);
QString channelMinimumStatement(qint64 station, int channel, const QString &from, const QString &to);
QString dischargeMinimumStatement(qint64 station, const QString &from, const QString &to);

// A display-list row as the hourly refresh sees it.
struct DisplayRowInput
{
    int channel = 1;
    bool stationAbsolute = false;   // STANICE "apsolutno" = 'D'
    bool showAbsolute = false;      // "prik_apsolut" = 'D'
    QString unit;                   // PRAVA "jedinica"
    QString decimalsText;           // PRAVA "br_dec" as text (may be empty or not a number)
    QString sensor;                 // PRAVA "senzor"
    int stationType = 0;            // STANICE "tip_stanice"
    std::optional<double> zeroElevation; // STANICE "kota_nule"
};

// Decisions made once per display row before its hourly load.
struct DisplayDecision
{
    bool measuredAbsolute = false; // M
    bool absolute = false;         // A
    QString unit;
    int decimals = 0;
    QString sensorName;
    int channel = 1;
    int stationType = 0;
    std::optional<double> zeroElevation;
};
DisplayDecision decideDisplay(const DisplayRowInput &row, bool absoluteBox);

// One stored number x of the hourly load in the display unit.
double hourlyValue(double x, const DisplayDecision &d);
// The channel minimum: mn converted as hourlyValue, 0 without a row.
double channelMinimum(std::optional<double> mn, const DisplayDecision &d);
// The discharge minimum: -1 without a row.
double dischargeMinimum(std::optional<double> mn);
// Discharge of an hourly row in the table's unit (l/s when litresPerSecond), nullopt for none.
std::optional<double> tableDischarge(std::optional<double> protok, bool litresPerSecond);
// The table's text of a value: fixed notation with the row's decimals.
QString fixedText(double value, int decimals);

} // namespace zuva::presentation
