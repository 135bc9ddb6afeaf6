#pragma once

#include "hydromodel.h"
#include "stationcatalogue.h"

#include <QDateTime>
#include <QSet>

#include <optional>

namespace zuva::centre::demo {

// The stored readings of one station as the centre would have received them: the model's values
// in the station's units, with missing hours and days, sensor faults (non-values) and, on marked
// stations, the time-stamp and marking faults that the data analysis has to find.
class StationSeries final
{
public:
    // Readings exist for the hours firstHour .. lastHour (hour indices of HydroModel).
    StationSeries(const StationSpec &station, quint64 seed, qint64 firstHour, qint64 lastHour);

    const StationSpec &station() const { return m_station; }
    const HydroModel &model() const { return m_model; }
    qint64 firstHour() const { return m_first; }
    qint64 lastHour() const { return m_last; }

    // Whether the logger's report for this hour reached the centre at all.
    bool present(qint64 hour) const;
    // Stored whole numbers; 32639 for a sensor fault.
    int level(qint64 hour) const;
    int second(qint64 hour) const;
    double voltage(qint64 hour) const;
    double temperature(qint64 hour) const;
    // Level in centimetres at any moment (for extraordinary readings and control points).
    int levelAt(double hour) const;

    // Days (as QDate) that carry the deliberate analysis faults, and whether a day is one.
    bool isFaultDay(const QDate &day) const;
    QList<QDate> faultDays() const;

    // Flood-defence limits in the channel's stored units.
    int limit1() const { return m_limit1; }
    int limit2() const { return m_limit2; }
    // Rise per hour that makes the logger send extraordinary readings (cm).
    int extraordinaryRise() const { return m_extraRise; }

    static constexpr int NonValue = 32639;

private:
    bool missingDay(qint64 hour) const;
    bool sensorFault(qint64 hour, quint64 stream) const;

    const StationSpec &m_station;
    quint64 m_seed;
    qint64 m_first;
    qint64 m_last;
    HydroModel m_model;
    QSet<qint64> m_missingDays;
    int m_limit1 = 0;
    int m_limit2 = 0;
    int m_extraRise = 10;
};

} // namespace zuva::centre::demo
