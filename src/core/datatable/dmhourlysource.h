#pragma once

#include "core/datatable/hourlysource.h"

#include <memory>

namespace zuva::data {
class Dataset;
class TZUVA_DM;
}

namespace zuva::datatable {

// The hourly load through the data module, so it works in both connection modes.
class DataModuleHourlySource final : public HourlySource
{
public:
    explicit DataModuleHourlySource(data::TZUVA_DM &dm);
    ~DataModuleHourlySource() override;
    Q_DISABLE_COPY_MOVE(DataModuleHourlySource)

    bool loadHourly(const DisplayRow &row, bool withDischarge, const DisplayPeriod &period,
                    std::vector<HourlyReading> &out, QString *error) override;

    // Turns the rows of an hourly statement into readings (exposed for the remote path's tests).
    static void readRows(const data::MemTable &table, bool withDischarge, std::vector<HourlyReading> &out);

private:
    data::TZUVA_DM &m_dm;
    std::unique_ptr<data::Dataset> m_scratch; // one statement's rows at a time
};

} // namespace zuva::datatable
