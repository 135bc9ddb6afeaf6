/*
 * Runs the overview's queries through the data module and turns the resulting rows into facts for
 * the graphs. loadOverview() fills the main and companion lists, and loadStationRecord() fills the
 * record of the selected station. smallGraphPlan() then combines the companion list and that
 * record, so both should be loaded for the same selection before it is called. The field readers
 * at the top turn a missing column, row or value into a default, which lets the record functions
 * work on an empty result.
 */
#include "core/presentation/overviewload.h"

#include "core/data/zuvadm.h"
#include "core/presentation/stationdetail.h"

#include <exception>

namespace zuva::presentation {

namespace {

// The checks run from left to right, so isNull() and text() are reached only with a valid column
// and row. Callers can therefore ask for row 0 of an empty table.
QString textOf(const data::MemTable &t, int row, QStringView field)
{
    const int c = t.fieldIndex(field);
    return c >= 0 && row >= 0 && row < t.rowCount() && !t.isNull(row, c) ? t.text(row, c) : QString();
}

bool flagOf(const data::MemTable &t, int row, QStringView field)
{
    return textOf(t, row, field).trimmed() == u"D";
}

// Unlike textOf(), keeps "no value" apart from a real 0, which matters for a zero elevation of 0.
std::optional<double> realOf(const data::MemTable &t, int row, QStringView field)
{
    const int c = t.fieldIndex(field);
    if (c < 0 || row < 0 || row >= t.rowCount() || t.isNull(row, c))
        return std::nullopt;
    return t.real(row, c);
}

// Any channel other than 2 uses the fields of the first.
QStringView decimalsField(int channel)
{
    return channel == 2 ? u"br_dec2" : u"br_dec1";
}

QStringView unitField(int channel)
{
    return channel == 2 ? u"jedinica2" : u"jedinica1";
}

} // namespace

OverviewLoad loadOverview(data::TZUVA_DM &dm, int userCode, const OverviewFilter &filter, int sortCode,
                          const std::function<void()> &listShown)
{
    OverviewLoad out;
    try {
        out.ok = dm.OpenQuery(dm.ZadnjiPodaci, overviewStatement(userCode, filter, sortCode), &out.error);
        if (!out.ok) {
            // The companion list of an earlier load must not remain beside a main list that
            // failed.
            dm.zagraf.detach();
            return out;
        }
        if (listShown)
            listShown();
        // The result is ignored on purpose: the main rows already stand, so a false return here
        // leaves ok true.
        dm.OpenQuery(dm.zagraf, companionStatement(userCode, filter, sortCode));
    } catch (const std::exception &e) {
        // Reached by a standard exception from either query or from listShown(), so ok can be
        // false although the rows were already shown.
        out.ok = false;
        out.error = QString::fromLocal8Bit(e.what());
    }
    return out;
}

std::optional<ChannelFacts> companionFacts(const data::Dataset &companions, qint64 station, int channel)
{
    if (!companions.isAttached())
        return std::nullopt;
    const data::MemTable &t = companions.table();
    const int cs = t.fieldIndex(u"XVD_SIFRA");
    const int cc = t.fieldIndex(u"KANAL");
    // Only the two key columns are required. Any other missing column leaves its fact at the
    // default, for example 0 decimals or an empty unit.
    if (cs < 0 || cc < 0)
        return std::nullopt;
    for (int r = 0; r < t.rowCount(); ++r) {
        // The first row that matches both station and channel wins.
        if (t.integer(r, cs) != station || t.integer(r, cc) != channel)
            continue;
        ChannelFacts f;
        f.station = station;
        f.channel = channel;
        f.name = textOf(t, r, u"IME_STANICE");
        f.zeroElevation = realOf(t, r, u"FKOTA_NULE");
        f.decimals = textOf(t, r, decimalsField(channel)).toInt();
        f.unit = textOf(t, r, unitField(channel));
        f.measuresAbsolute = flagOf(t, r, u"apsolutno");
        f.hasCurves = flagOf(t, r, u"protok");
        f.litresPerSecond = flagOf(t, r, u"ls_protok");
        return f;
    }
    return std::nullopt;
}

ChannelFacts stationRecordFacts(const data::MemTable &station, int channel)
{
    ChannelFacts f;
    const int code = station.fieldIndex(u"qtmm_sifra");
    // An empty record or a null code gives station -1; the remaining facts then fall to their
    // defaults as well. The name stays empty here, since this function does not read one.
    f.station = code >= 0 && station.rowCount() > 0 && !station.isNull(0, code) ? station.integer(0, code) : -1;
    f.channel = channel;
    f.measuresAbsolute = flagOf(station, 0, u"apsolutno");
    f.hasCurves = flagOf(station, 0, u"protok");
    f.litresPerSecond = flagOf(station, 0, u"ls_protok");
    f.decimals = textOf(station, 0, decimalsField(channel)).toInt();
    f.unit = textOf(station, 0, unitField(channel));
    f.zeroElevation = realOf(station, 0, u"kota_nule");
    return f;
}

StationRecordLoad loadStationRecord(data::TZUVA_DM &dm, qint64 station)
{
    StationRecordLoad out;
    out.ok = dm.OpenQuery(dm.Stanice, stationRecordStatement(station));
    // gprsText stays nullopt in local mode or when the record failed to load. A service that gives
    // no reply yields an empty text instead, so a caller can tell "not asked" from "nothing to
    // show".
    if (out.ok && !dm.isLocalMode()) {
        const auto reply = dm.ServiceRequest(QStringLiteral("##AktivneGPRSStanice**"), QString());
        out.gprsText = reply ? gprsLabelText(*reply, station) : QString();
    }
    return out;
}

QString selectedStationName(const data::Dataset &stationRecord, const QString &rowName)
{
    if (stationRecord.isAttached()) {
        // A null or empty name falls through to the name from the row.
        const QString name = textOf(stationRecord.table(), 0, u"puno_ime");
        if (!name.isEmpty())
            return name;
    }
    return rowName;
}

SmallGraphPlan smallGraphPlan(const data::TZUVA_DM &dm, qint64 station, int channel)
{
    SmallGraphPlan plan;
    const data::MemTable &record = dm.Stanice.table();
    // The station record stands in for a channel the companion list lacks.
    plan.facts = companionFacts(dm.zagraf, station, channel).value_or(stationRecordFacts(record, channel));
    plan.axisDecimals = plan.facts.decimals;
    bool ok = false;
    // toInt() reports failure on an empty text, so a null or missing field keeps the decimals from
    // the facts. With 2 in the companion list and 3 in the record, the axis uses 3 while
    // facts.decimals stays 2.
    const int d = textOf(record, 0, decimalsField(channel)).toInt(&ok);
    if (ok && dm.Stanice.isAttached())
        plan.axisDecimals = d;
    return plan;
}

bool loadSmallGraphSeries(data::TZUVA_DM &dm, data::Dataset &series, qint64 station, int channel, SeriesKind kind,
                          const DisplayPeriod &period, bool regularOnly)
{
    // A period that ends before it starts loads nothing (the configuration tab says why).
    if (!periodProblem(period).isEmpty())
        return false;
    return dm.OpenQuery(series, singleChannelStatement(station, channel, kind, period, regularOnly));
}

} // namespace zuva::presentation
