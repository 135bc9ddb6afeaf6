/*
 * Turns database rows into plotted points and hint texts. loadGraphPoints() builds the statement
 * for one channel, runs it unless the scratch dataset already holds it, and hands the rows to
 * graphPoints(). Each point gets its side value there, which tableCellHint() later puts into
 * words. The source passed to the hint must be the one the points were made with, because it
 * decides whether the side value is read as a level or a discharge.
 */
#include "core/graphs/graphseries.h"

#include "core/data/dataset.h"
#include "core/data/memtable.h"
#include "core/data/tablecells.h"
#include "core/data/zuvadm.h"
#include "core/presentation/numberformat.h"

namespace zuva::graphs {

namespace {

bool isDischarge(SeriesKind kind)
{
    return kind == SeriesKind::Discharge || kind == SeriesKind::LevelDischarge;
}

} // namespace

QString GraphSource::unit() const
{
    return presentation::seriesUnit(kind, facts.unit.trimmed(), facts.litresPerSecond);
}

int GraphSource::decimals() const
{
    return presentation::seriesDecimals(kind, facts.decimals);
}

std::vector<GraphPoint> graphPoints(const data::MemTable &t, const GraphSource &source)
{
    const int termin = t.fieldIndex(u"termin");
    const int pravi = t.fieldIndex(u"pravi_podatak");
    const int podatak = t.fieldIndex(u"podatak");
    const int protok = t.fieldIndex(u"PROTOK");
    std::vector<GraphPoint> out;
    // Without a time column no row can be placed, so the result is empty rather than an error.
    if (termin < 0)
        return out;
    const presentation::ChannelProps props{source.facts.measuresAbsolute, source.facts.litresPerSecond,
                                           source.facts.decimals, source.facts.zeroElevation};
    // channel() maps key channel 99 to 1, but the kind must be Level as well, so the accompanying
    // discharge does not take this path.
    const bool levelWithDischarge = source.kind == SeriesKind::Level && source.channel() == 1;
    // The level a discharge hint tells: PROTOCI's level for discharge, the level row for kind 99.
    const int levelColumn = source.kind == SeriesKind::Discharge ? podatak : pravi;
    // Stored levels are whole steps of the last decimal: with 2 decimals the scale is 100 and a
    // stored 1234 becomes 12.34.
    const double levelScale = std::pow(10.0, source.facts.decimals);
    out.reserve(size_t(t.rowCount()));
    for (int r = 0; r < t.rowCount(); ++r) {
        if (t.isNull(r, termin))
            continue;
        presentation::SeriesRow row{data::optionalReal(t, r, podatak), data::optionalReal(t, r, pravi), data::optionalReal(t, r, protok)};
        const auto v = presentation::convertSeriesValue(source.kind, row, props);
        // The bound itself is excluded as well. Dropped rows leave no gap marker, so there may be
        // fewer points than rows.
        if (!v || *v <= presentation::GraphWindowPlotBound)
            continue;
        GraphPoint p;
        p.wallMs = t.wallMsecs(r, termin);
        p.value = *v;
        if (levelWithDischarge) {
            // The side value stays NaN when the row has no usable discharge; the point is still
            // plotted, just without a hint.
            if (const auto q = presentation::tableDischarge(row.protok, source.facts.litresPerSecond))
                p.side = *q;
        } else if (isDischarge(source.kind)) {
            if (const auto level = data::optionalReal(t, r, levelColumn))
                p.side = *level / levelScale;
        }
        out.push_back(p);
    }
    return out;
}

bool loadGraphPoints(data::TZUVA_DM &dm, data::Dataset &scratch, const GraphSource &source,
                     const presentation::DisplayPeriod &period, bool regularOnly, std::vector<GraphPoint> *points)
{
    const QString sql = presentation::singleChannelStatement(source.facts.station, source.channel(), source.kind,
                                                             period, regularOnly);
    // The open query is reused only when its text matches exactly, which lets a level and its
    // discharge share one trip to the database. Rows changed in the database since then are not
    // noticed, so the caller has to close scratch to force a fresh read.
    if (!(scratch.isAttached() && scratch.sql() == sql) && !dm.OpenQuery(scratch, sql)) {
        // On failure *points keeps its former content, so the caller must go by the return value.
        scratch.close();
        return false;
    }
    *points = graphPoints(scratch.table(), source);
    return true;
}

std::vector<ListedChannel> listedChannels(const data::Dataset &companions)
{
    std::vector<ListedChannel> out;
    if (!companions.isAttached())
        return out;
    const data::MemTable &t = companions.table();
    const int cs = t.fieldIndex(u"XVD_SIFRA");
    const int cc = t.fieldIndex(u"KANAL");
    // Both columns are needed to name a channel; a list lacking either counts as empty.
    if (cs < 0 || cc < 0)
        return out;
    out.reserve(size_t(t.rowCount()));
    for (int r = 0; r < t.rowCount(); ++r)
        out.push_back({t.integer(r, cs), int(t.integer(r, cc))});
    return out;
}

QString tableCellHint(const GraphSource &source, const GraphPoint &point)
{
    // NaN compares unequal even to itself, so it has to be tested with isnan.
    if (std::isnan(point.side))
        return {};
    if (source.kind == SeriesKind::Level && source.channel() == 1)
        return QStringLiteral("Protok: ") + presentation::fixedDecimals(point.side, 3)
            + (source.facts.litresPerSecond ? QStringLiteral(" l/s") : QStringLiteral(" m3/s"));
    // The level was already scaled in graphPoints(), so it is only formatted here, with the
    // channel's own decimals and unit.
    if (isDischarge(source.kind))
        return QStringLiteral("Razina: ") + presentation::fixedDecimals(point.side, source.facts.decimals) + u' '
            + source.facts.unit.trimmed();
    return {};
}

} // namespace zuva::graphs
