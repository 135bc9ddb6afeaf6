#pragma once

#include "core/datatable/displayrow.h"
#include "core/datatable/viewsettings.h"

#include <QString>

#include <cmath>
#include <vector>

namespace zuva::datatable {

// One row of a channel's hourly load, in time order.
struct HourlyReading
{
    qint64 time = 0;              // wall milliseconds as stored (standard time)
    double stored = 0;            // "pravi_podatak": whole number in the channel's units
    double discharge = -1;        // m3/s; negative or NaN: none
    bool valid = true;            // false for a stored non-value ("podatak" 32639 and above)
};

// Loads the hourly rows of one display row for the period (both connection modes behind it).
// Called from the user-interface thread only, once per shown row and refresh.
class HourlySource
{
public:
    virtual ~HourlySource() = default;
    // False with an error text when the statement failed; out is then empty.
    virtual bool loadHourly(const DisplayRow &row, bool withDischarge, const DisplayPeriod &period,
                            std::vector<HourlyReading> &out, QString *error) = 0;
};

// Receives every value the table shows, for the automatic SV filling of the shown channels.
// An error text from any call ends the refresh.
class SvFilling
{
public:
    struct Channel
    {
        const DisplayRow *row = nullptr;
        QString unit;      // as the table shows it
        int decimals = 0;  // as the table writes it
        bool absolute = false;
        bool sevenDigit = false;
        DisplayPeriod period;
    };

    virtual ~SvFilling() = default;
    virtual bool begin(const Channel &channel, QString *error) = 0;
    // time as stored (no summer-time shift); value as the table shows it
    virtual bool write(qint64 time, double value, QString *error) = 0;
    virtual bool end(QString *error) = 0;
    // After a failed begin() or write(): true when the fault is this channel's file alone (an
    // existing file of another layout under its name), so the refresh goes on without filling it.
    virtual bool failedForChannelOnly() const { return false; }
};

} // namespace zuva::datatable
