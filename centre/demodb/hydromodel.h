#pragma once

#include "stationcatalogue.h"

#include <QDateTime>
#include <QList>

namespace zuva::centre::demo {

// The weather and water of one station, hour by hour. Hours are counted from 1 January 2000
// 00:00 so that a given hour always gets the same value whatever period is generated.
class HydroModel final
{
public:
    HydroModel(const StationSpec &station, quint64 seed, qint64 firstHour, qint64 lastHour);

    static qint64 hourIndex(const QDateTime &wallClock);
    static QDateTime hourTime(qint64 hour);

    // Level of channel 1 in centimetres (above sea level for groundwater stations).
    double level(double hour) const;
    // Channel 2 in its own unit (degrees C, cm or microsiemens per cm).
    double second(double hour) const;
    double voltage(qint64 hour) const;
    double airTemperature(qint64 hour) const;
    // The largest flood contribution in the period, for flood-defence limits.
    double typicalPeak() const { return m_typicalPeak; }

private:
    struct Flood
    {
        double start;
        double rise;
        double recession;
        double peak;
    };
    struct Sag
    {
        qint64 start;
        qint64 length;
        double depth;
    };
    double floods(double hour) const;
    double smoothNoise(double hour, quint64 stream, double period) const;

    const StationSpec &m_station;
    quint64 m_seed;
    QList<Flood> m_floods;
    QList<Sag> m_sags;
    double m_typicalPeak = 0;
};

} // namespace zuva::centre::demo
