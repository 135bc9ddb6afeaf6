/*
 * Loads one channel's hourly rows by building a statement for the station, channel and period,
 * running it through the data module and turning the result into readings. The rows pass through
 * one scratch dataset that every load of this object reuses, so two loads on it must not overlap.
 * The conversion itself uses no object state.
 */
#include "core/datatable/dmhourlysource.h"

#include "core/data/dataset.h"
#include "core/data/zuvadm.h"
#include "core/presentation/displayperiod.h"
#include "core/presentation/series.h"

namespace zuva::datatable {

DataModuleHourlySource::DataModuleHourlySource(data::TZUVA_DM &dm)
    : m_dm(dm), m_scratch(std::make_unique<data::Dataset>(QStringLiteral("tablica_sati")))
{
}

// Defined here, where Dataset is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
DataModuleHourlySource::~DataModuleHourlySource() = default;

bool DataModuleHourlySource::loadHourly(const DisplayRow &row, bool withDischarge, const DisplayPeriod &period,
                                        std::vector<HourlyReading> &out, QString *error)
{
    out.clear();
    const QString sql = presentation::hourlyStatement(row.station, row.channel, withDischarge, period.fromText(),
                                                      period.toText());
    const bool ok = m_dm.OpenQuery(*m_scratch, sql, error);
    if (ok)
        readRows(m_scratch->table(), withDischarge, out);
    // Closed on success and failure alike, after readRows has taken the values out, so the next
    // load starts with a closed dataset.
    m_scratch->close();
    return ok;
}

void DataModuleHourlySource::readRows(const data::MemTable &t, bool withDischarge, std::vector<HourlyReading> &out)
{
    const int cValue = t.fieldIndex(u"pravi_podatak");
    const int cTime = t.fieldIndex(u"termin");
    const int cOther = t.fieldIndex(u"protok"); // discharge, or "podatak" in the statement without it
    // The received value tells a non-value, whatever a correction made of it.
    const int cReceived = withDischarge ? t.fieldIndex(u"podatak") : cOther;
    if (cValue < 0 || cTime < 0)
        return;
    const int n = t.rowCount();
    out.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        // A row without a time has no place in the series and is dropped. A row with a time but no
        // value is kept and marked invalid below.
        if (t.isNull(r, cTime))
            continue;
        HourlyReading h;
        h.time = t.wallMsecs(r, cTime);
        h.valid = !t.isNull(r, cValue);
        h.stored = h.valid ? t.real(r, cValue) : 0;
        if (withDischarge)
            h.discharge = cOther >= 0 && !t.isNull(r, cOther) ? t.real(r, cOther) : -1;
        // A null received value does not spoil the reading: a row that has only "pravi_podatak"
        // stays valid.
        const bool received = cReceived >= 0 && !t.isNull(r, cReceived);
        h.valid = h.valid && (!received || t.real(r, cReceived) < presentation::NoValueThreshold);
        out.push_back(h);
    }
}

} // namespace zuva::datatable
