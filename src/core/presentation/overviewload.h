#pragma once

#include "core/presentation/displayperiod.h"
#include "core/presentation/overviewsql.h"
#include "core/presentation/series.h"

#include <QString>

#include <functional>
#include <optional>

namespace zuva::data {
class Dataset;
class MemTable;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::presentation {

// What the latest-data overview loads and what its rows mean, without widgets. The overview's
// lists stay on the data module (ZadnjiPodaci: the latest-data rows other windows follow; zagraf:
// the companion list the graph window needs); the station record goes into Stanice.

// A reload: the main list into dm.ZadnjiPodaci; when it stands, listShown() (the window paints
// the rows before anything else is read), then the companion list into dm.zagraf, whose failure
// only costs the graphs their facts. error: the main statement's failure text (may be empty).
struct OverviewLoad
{
    bool ok = false;
    QString error;
};
OverviewLoad loadOverview(data::TZUVA_DM &dm, int userCode, const OverviewFilter &filter, int sortCode,
                          const std::function<void()> &listShown = {});

// The facts of one station channel that the graphs draw with.
struct ChannelFacts
{
    qint64 station = -1;
    int channel = 0;
    QString name;                        // IME_STANICE (companion list only)
    std::optional<double> zeroElevation; // FKOTA_NULE / kota_nule
    int decimals = 0;                    // br_dec1 / br_dec2 of the channel
    QString unit;                        // jedinica1 / jedinica2
    bool measuresAbsolute = false;       // apsolutno
    bool hasCurves = false;              // protok
    bool litresPerSecond = false;        // ls_protok
};
// A channel's facts from the companion list; nullopt when the list is not open or lacks it.
std::optional<ChannelFacts> companionFacts(const data::Dataset &companions, qint64 station, int channel);
// The same facts from a station record (the first row of a STANICE result).
ChannelFacts stationRecordFacts(const data::MemTable &station, int channel);

// The station record of a selected row into dm.Stanice. In remote mode the service is also asked
// which stations are on a GPRS link: gprsText is then the detail panel's label (possibly empty).
struct StationRecordLoad
{
    bool ok = false;
    std::optional<QString> gprsText;
};
StationRecordLoad loadStationRecord(data::TZUVA_DM &dm, qint64 station);
// The name the dialogs show for the selected station: the record's `puno_ime` when the record is
// loaded and has one, otherwise the row's IME_STANICE.
QString selectedStationName(const data::Dataset &stationRecord, const QString &rowName);

// The small graph of a selected row: its facts (the companion list's, else the station record's),
// the decimals of its axis format (the station record's when it has them) and the hint's name.
struct SmallGraphPlan
{
    ChannelFacts facts;
    int axisDecimals = 0;
    ChannelProps props() const
    {
        return ChannelProps{facts.measuresAbsolute, facts.litresPerSecond, facts.decimals, facts.zeroElevation};
    }
};
SmallGraphPlan smallGraphPlan(const data::TZUVA_DM &dm, qint64 station, int channel);
// Its rows for a period into series (a scratch dataset of the window); false when the load failed
// or the period ends before it starts (nothing is loaded then).
bool loadSmallGraphSeries(data::TZUVA_DM &dm, data::Dataset &series, qint64 station, int channel, SeriesKind kind,
                          const DisplayPeriod &period, bool regularOnly);

} // namespace zuva::presentation
