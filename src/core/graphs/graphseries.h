#pragma once

#include "core/graphs/graphrules.h"
#include "core/presentation/displayperiod.h"
#include "core/presentation/overviewload.h"

#include <QString>

#include <cmath>
#include <limits>
#include <vector>

namespace zuva::data {
class Dataset;
class MemTable;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::graphs {

// One plotted point: wall-clock time, value in the series' unit, and the side value its hint tells
// (the discharge of a level, the level of a discharge; NaN when there is none).
struct GraphPoint
{
    qint64 wallMs = 0;
    double value = 0;
    double side = std::numeric_limits<double>::quiet_NaN();
};

// A graph to add: kind, key channel (99: the discharge of channel 1) and the channel's facts.
struct GraphSource
{
    SeriesKind kind = SeriesKind::Level;
    int keyChannel = 1;
    presentation::ChannelFacts facts;
    int channel() const { return keyChannel == DischargeKeyChannel ? 1 : keyChannel; }
    QString unit() const;
    int decimals() const;
};

// The points of the single-channel load's rows (time order, non-values and values below the
// window's bound left out).
std::vector<GraphPoint> graphPoints(const data::MemTable &rows, const GraphSource &source);
// Loads through the data module into scratch and converts; false when the statement fails. The
// rows stay in scratch: a level of channel 1 and its discharge (kind 99) read the same statement,
// so a load whose statement scratch still holds converts those rows again instead of asking the
// database twice. Close scratch when its rows may be stale (after each user action).
bool loadGraphPoints(data::TZUVA_DM &dm, data::Dataset &scratch, const GraphSource &source,
                     const presentation::DisplayPeriod &period, bool regularOnly, std::vector<GraphPoint> *points);

// The station channels of the overview's companion list (XVD_SIFRA, KANAL), in its order: what
// "Pokaži cijelu grupu" adds.
struct ListedChannel
{
    qint64 station = 0;
    int channel = 1;
};
std::vector<ListedChannel> listedChannels(const data::Dataset &companions);

// The table cell's hint of a point: "Protok: ..." for a level of channel 1, "Razina: ..." for a
// discharge, nothing otherwise.
QString tableCellHint(const GraphSource &source, const GraphPoint &point);

} // namespace zuva::graphs
