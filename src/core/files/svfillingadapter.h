#pragma once

// Connects the data table refresh to the automatic SV filling. Header-only on purpose: the data
// table library includes it without this library depending on the data table's.

#include "core/data/memtable.h"
#include "core/datatable/hourlysource.h"
#include "core/files/svautofill.h"

#include <optional>

namespace zuva::files {

class SvFillingAdapter final : public datatable::SvFilling
{
public:
    explicit SvFillingAdapter(QString folder) : m_folder(std::move(folder)) {}

    bool begin(const Channel &ch, QString *error) override
    {
        SvFillTarget t;
        t.folder = m_folder;
        if (ch.row) {
            t.code = ch.row->code;
            t.fullName = ch.row->fullName;
            t.river = ch.row->river;
            t.channel = ch.row->channel;
        }
        t.unit = ch.unit;
        t.decimals = ch.decimals;
        t.absolute = ch.absolute;
        t.sevenDigit = ch.sevenDigit;
        m_filler.emplace(std::move(t));
        return m_filler->open(ch.period.first.year(), error);
    }

    bool write(qint64 time, double value, QString *error) override
    {
        return m_filler && m_filler->write(data::MemTable::wallClock(time), value, error);
    }

    bool end(QString *error) override
    {
        if (!m_filler)
            return true;
        const bool ok = m_filler->close(error);
        m_filler.reset();
        return ok;
    }

private:
    QString m_folder;
    std::optional<SvAutoFiller> m_filler;
};

} // namespace zuva::files
