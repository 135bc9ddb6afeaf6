/*
 * Computes the water level, second channel, battery voltage and air temperature of a station as
 * sums of seasonal cosines, random events and smoothed noise. The constructor draws the floods and
 * battery sags once for the whole period, each time window from a generator keyed by seed, station
 * code and window number. The query methods only read those lists and derive noise from hashes, so
 * they can be called in any order. Water temperature, radar level and conductivity all follow the
 * floods or the level, which keeps the two channels consistent.
 */
#include "hydromodel.h"

#include "demorandom.h"

#include <cmath>

namespace zuva::centre::demo {

namespace {

const QDateTime epoch(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
constexpr double Pi = 3.14159265358979323846;
constexpr qint64 FloodWindow = 24 * 12; // a flood may start in every 12-day window

// Uses the mean year length, so the result drifts from the calendar by up to about a day: hour
// 8784, 1 January 2001, gives 0.7575.
double dayOfYear(double hour)
{
    return std::fmod(hour / 24.0, 365.2425);
}

// Ranges for one flood (peak in centimetres, rise and recession in hours), the seasonal amplitude
// in centimetres and the base chance of a flood per window.
struct SizeParams
{
    double peakLo, peakHi, riseLo, riseHi, recLo, recHi, seasonal, chance;
};

SizeParams paramsFor(RiverSize size)
{
    switch (size) {
    case RiverSize::Small:
        return {60, 220, 4, 16, 12, 40, 20, 0.55};
    case RiverSize::Medium:
        return {120, 340, 10, 30, 30, 80, 40, 0.5};
    case RiverSize::Large:
        return {150, 450, 24, 72, 60, 160, 70, 0.45};
    case RiverSize::Groundwater:
        return {20, 80, 72, 200, 200, 600, 120, 0.3};
    case RiverSize::Lake:
        return {5, 30, 12, 48, 100, 300, 25, 0.3};
    }
    return {100, 300, 12, 36, 48, 96, 40, 0.5};
}

} // namespace

// The wall clock is relabelled as UTC so that no clock change can skip or repeat an hour. The
// division drops minutes: 2 January 2000 01:30 gives 25.
qint64 HydroModel::hourIndex(const QDateTime &wallClock)
{
    return epoch.secsTo(QDateTime(wallClock.date(), wallClock.time(), Qt::UTC)) / 3600;
}

QDateTime HydroModel::hourTime(qint64 hour)
{
    return epoch.addSecs(hour * 3600);
}

// Only a reference to the station is kept, so the StationSpec must outlive the model.
HydroModel::HydroModel(const StationSpec &station, quint64 seed, qint64 firstHour, qint64 lastHour)
    : m_station(station)
    , m_seed(seed)
{
    const SizeParams p = paramsFor(station.size);
    // Floods: windows from well before the period so that receding floods are under way at its start.
    const qint64 w0 = (firstHour - 24 * 40) / FloodWindow;
    const qint64 w1 = lastHour / FloodWindow;
    for (qint64 w = w0; w <= w1; ++w) {
        // The last key number separates the flood draws (1) from the sag draws (2). Reordering the
        // draws below would change the generated data for the same seed.
        Rng rng(hashKey(seed, quint64(station.code), quint64(w), 1));
        const double doy = dayOfYear(double(w * FloodWindow));
        // Wetter in spring and late autumn.
        const double season = 0.5 + 0.5 * std::cos(2 * Pi * (doy - 100) / 365.0) * 0.6
            + 0.4 * std::max(0.0, std::cos(2 * Pi * (doy - 320) / 365.0));
        // At day 100 the season is 0.8, so a small river's chance is 0.55 * 1.04 = 0.572.
        if (!rng.chance(p.chance * (0.4 + 0.8 * season)))
            continue;
        Flood f;
        f.start = double(w * FloodWindow) + rng.between(0, double(FloodWindow));
        f.rise = rng.between(p.riseLo, p.riseHi);
        f.recession = rng.between(p.recLo, p.recHi);
        f.peak = rng.between(p.peakLo, p.peakHi) * (0.5 + season);
        m_floods.append(f);
        // This is the highest single peak; overlapping floods can add up to more. If no flood was
        // drawn, the upper peak bound stands in below.
        m_typicalPeak = std::max(m_typicalPeak, f.peak);
    }
    if (m_typicalPeak <= 0)
        m_typicalPeak = p.peakHi;
    // Battery sags: a few days of weather without sun, then recovery.
    const qint64 s0 = firstHour / (24 * 30) - 1;
    const qint64 s1 = lastHour / (24 * 30);
    for (qint64 w = s0; w <= s1; ++w) {
        Rng rng(hashKey(seed, quint64(station.code), quint64(w), 2));
        if (!rng.chance(0.35))
            continue;
        // A sag may start up to 25 days into its 30-day window and last up to 8 days, so it can
        // run into the next one; the loop therefore starts a window early. Braces evaluate left to
        // right, which fixes the draw order.
        m_sags.append({w * 24 * 30 + rng.range(0, 24 * 25), rng.range(48, 24 * 8), rng.between(0.3, 0.9)});
    }
}

double HydroModel::smoothNoise(double hour, quint64 stream, double period) const
{
    // Value noise: random values every "period" hours, blended smoothly.
    const double x = hour / period;
    // Rounding down, not towards zero, keeps the fraction f between 0 and 1 for negative hours
    // too.
    const double i = std::floor(x);
    const double f = x - i;
    const double a = unitAt(hashKey(m_seed, quint64(m_station.code), stream, quint64(qint64(i))));
    const double b = unitAt(hashKey(m_seed, quint64(m_station.code), stream, quint64(qint64(i) + 1)));
    // The blend has zero slope at both ends, so the curve has no kinks. Hour 45 with period 30
    // gives f = 0.5 and t = 0.5, halfway between points 1 and 2.
    const double t = f * f * (3 - 2 * f);
    return (a + (b - a) * t) * 2 - 1;
}

// Adds up all floods under way. With peak 200, rise 10 and recession 20, a flood gives 100 after 5
// hours, 200 after 10 and about 74 after 30; both branches meet at the peak.
double HydroModel::floods(double hour) const
{
    double sum = 0;
    for (const Flood &f : m_floods) {
        const double t = hour - f.start;
        if (t <= 0)
            continue;
        if (t < f.rise) {
            const double x = t / f.rise;
            sum += f.peak * x * x * (3 - 2 * x);
        } else {
            const double r = (t - f.rise) / f.recession;
            // After 12 recession times less than a hundred-thousandth of the peak is left, so the
            // exponential is skipped.
            if (r < 12)
                sum += f.peak * std::exp(-r);
        }
    }
    return sum;
}

double HydroModel::level(double hour) const
{
    const SizeParams p = paramsFor(m_station.size);
    const double doy = dayOfYear(hour);
    const double seasonal = p.seasonal * (0.6 * std::cos(2 * Pi * (doy - 95) / 365.0)
                                          + 0.4 * std::cos(4 * Pi * (doy - 320) / 365.0));
    const double wobble = smoothNoise(hour, 3, 30) * 3 + smoothNoise(hour, 4, 5) * 0.8;
    const double v = m_station.baseLevel + seasonal + floods(hour) + wobble;
    return std::max(v, 2.0);
}

double HydroModel::second(double hour) const
{
    const double doy = dayOfYear(hour);
    const double hod = std::fmod(hour, 24.0);
    switch (m_station.second) {
    case Second::WaterTemperature:
        return 12.0 - 8.5 * std::cos(2 * Pi * (doy - 20) / 365.0) + 0.4 * std::sin(2 * Pi * (hod - 9) / 24.0)
            + smoothNoise(hour, 5, 48) * 0.6 - floods(hour) * 0.004;
    case Second::RadarLevel:
        return level(hour) + 2.0 + smoothNoise(hour, 6, 3) * 1.2;
    case Second::Conductivity:
        return 480.0 + 40.0 * std::sin(2 * Pi * doy / 365.0) - level(hour) * 0.2 + smoothNoise(hour, 7, 24) * 10;
    case Second::None:
        break;
    }
    return 0;
}

double HydroModel::voltage(qint64 hour) const
{
    const double hod = double(hour % 24);
    // Solar charging by day, slow discharge at night.
    const double sun = std::max(0.0, std::sin(Pi * (hod - 6) / 13.0));
    double v;
    if (m_station.batteryVolts < 8) {
        v = 6.35 + 0.35 * sun + smoothNoise(double(hour), 8, 72) * 0.08;
    } else {
        v = 12.55 + 0.7 * sun + smoothNoise(double(hour), 8, 72) * 0.12;
    }
    // Sag depths are drawn for a 12 V battery and halved for a 6 V one.
    const double scale = m_station.batteryVolts < 8 ? 0.5 : 1.0;
    for (const Sag &s : m_sags) {
        const qint64 t = hour - s.start;
        if (t >= 0 && t < s.length) {
            const double x = double(t) / double(s.length);
            // Half a sine wave starts at zero, is deepest midway and returns to zero, so the
            // voltage doesn't jump at either end.
            v -= s.depth * scale * std::sin(Pi * x);
        }
    }
    if (m_station.weakBattery)
        v -= m_station.batteryVolts < 8 ? 0.5 : 1.3; // an old battery: below the warning limit
    return v;
}

double HydroModel::airTemperature(qint64 hour) const
{
    const double doy = dayOfYear(double(hour));
    const double hod = double(hour % 24);
    return 11.5 - 11.0 * std::cos(2 * Pi * (doy - 15) / 365.0) + 4.5 * std::sin(2 * Pi * (hod - 9) / 24.0)
        + smoothNoise(double(hour), 9, 60) * 3.0;
}

} // namespace zuva::centre::demo
