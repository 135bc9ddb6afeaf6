/*
 * Turns the continuous values of HydroModel into the readings a centre would hold for one station.
 * Gaps and sensor faults are drawn from keys made of the seed, the station code and a time window
 * or hour, so hours can be asked for in any order. The lost days and the limits are settled once
 * in the constructor. The value methods do not check for gaps, so callers ask present() first.
 */
#include "stationseries.h"

#include "demorandom.h"

#include <cmath>

namespace zuva::centre::demo {

namespace {

int scaled(double value, int decimals)
{
    return int(std::lround(value * std::pow(10.0, decimals)));
}

} // namespace

// The spec is kept by reference and must outlive the series. The hour range is set before the body
// runs because isFaultDay() reads it there.
StationSeries::StationSeries(const StationSpec &station, quint64 seed, qint64 firstHour, qint64 lastHour)
    : m_station(station)
    , m_seed(seed)
    , m_first(firstHour)
    , m_last(lastHour)
    , m_model(station, seed, firstHour, lastHour)
{
    // One lost day in about every second 120-day window, never in the last three days (the
    // overview would look stale) and never on a day that carries the analysis faults.
    for (qint64 w = firstHour / (24 * 120); w <= lastHour / (24 * 120); ++w) {
        Rng rng(hashKey(seed, quint64(station.code), quint64(w), 21));
        if (!rng.chance(0.5))
            continue;
        const qint64 day = w * 120 + rng.range(0, 119);
        if (day * 24 + 24 > lastHour - 24 * 3)
            continue;
        if (isFaultDay(HydroModel::hourTime(day * 24).date()))
            continue;
        m_missingDays.insert(day);
    }
    const double peak = m_model.typicalPeak();
    const double base = station.baseLevel;
    // Limits are rounded to 10 cm before scaling. With a base of 120 and a typical peak of 410,
    // 304.5 becomes 300 and 427.5 becomes 430; one decimal stores them as 3000 and 4300.
    const auto round10 = [](double v) { return int(std::lround(v / 10.0) * 10); };
    m_limit1 = scaled(round10(base + 0.45 * peak), station.dec1);
    m_limit2 = scaled(round10(base + 0.75 * peak), station.dec1);
    switch (station.size) {
    case RiverSize::Small:
        m_extraRise = 6;
        break;
    case RiverSize::Medium:
        m_extraRise = 8;
        break;
    case RiverSize::Large:
        m_extraRise = 10;
        break;
    default:
        // Groundwater and lakes get a rise that no level reaches, which keeps them from sending
        // extraordinary readings.
        m_extraRise = 1000000;
        break;
    }
}

bool StationSeries::missingDay(qint64 hour) const
{
    // The reading stamped 23:59:59 belongs to the day it ends.
    return m_missingDays.contains((hour - 1) / 24);
}

bool StationSeries::present(qint64 hour) const
{
    if (hour < m_first || hour > m_last)
        return false;
    if (missingDay(hour))
        return false;
    // Fault days skip the random loss below, so their planned faults have all their readings.
    // Elsewhere about 3 hours in 1000 are lost.
    if (isFaultDay(HydroModel::hourTime(hour - 1).date()))
        return true;
    return unitAt(hashKey(m_seed, quint64(m_station.code), quint64(hour), 22)) >= 0.003;
}

// Each 60-day window has at most one fault, with a chance of 0.4. It starts within the first 58
// days and lasts a few hours, so it cannot run into the next window and checking one window is
// enough. The stream number keeps the faults of the two channels independent.
bool StationSeries::sensorFault(qint64 hour, quint64 stream) const
{
    const qint64 w = hour / (24 * 60);
    Rng rng(hashKey(m_seed, quint64(m_station.code), quint64(w), stream));
    if (!rng.chance(0.4))
        return false;
    const qint64 start = w * 24 * 60 + rng.range(0, 24 * 58);
    const qint64 length = rng.range(1, 5);
    return hour >= start && hour < start + length;
}

int StationSeries::level(qint64 hour) const
{
    if (m_station.recentSensorFault && hour >= m_last - 30 && hour <= m_last - 28)
        return NonValue;
    if (sensorFault(hour, 23))
        return NonValue;
    return scaled(m_model.level(double(hour)), m_station.dec1);
}

// Works for fractional hours and bypasses the sensor faults, so it never returns NonValue on their
// account.
int StationSeries::levelAt(double hour) const
{
    return scaled(m_model.level(hour), m_station.dec1);
}

int StationSeries::second(qint64 hour) const
{
    if (sensorFault(hour, 24))
        return NonValue;
    const double v = m_model.second(double(hour));
    return m_station.second == Second::WaterTemperature ? scaled(v, 1) : int(std::lround(v));
}

double StationSeries::voltage(qint64 hour) const
{
    return std::round(m_model.voltage(hour) * 10.0) / 10.0;
}

double StationSeries::temperature(qint64 hour) const
{
    return std::round(m_model.airTemperature(hour) * 10.0) / 10.0;
}

// The first and last day are excluded, then the 10th of a month or the day two before the last
// qualifies. A series ending on 20 March marks 10 and 18 March.
bool StationSeries::isFaultDay(const QDate &day) const
{
    if (!m_station.dataFaults)
        return false;
    const QDate last = HydroModel::hourTime(m_last).date();
    const QDate first = HydroModel::hourTime(m_first).date();
    if (day <= first || day >= last)
        return false;
    return day.day() == 10 || day == last.addDays(-2);
}

QList<QDate> StationSeries::faultDays() const
{
    QList<QDate> days;
    if (!m_station.dataFaults)
        return days;
    const QDate last = HydroModel::hourTime(m_last).date();
    for (QDate d = HydroModel::hourTime(m_first).date(); d <= last; d = d.addDays(1)) {
        if (isFaultDay(d))
            days << d;
    }
    return days;
}

} // namespace zuva::centre::demo
