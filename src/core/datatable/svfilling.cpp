/*
 * Feeds one channel at a time to an SV file filler. begin builds a new filler from the channel's
 * row and settings, write hands readings to it, and end closes and drops it. write needs a begin
 * before it, because it uses the filler without checking for one.
 */
#include "core/datatable/svfilling.h"

#include "core/data/memtable.h"
#include "core/files/svautofill.h"

namespace zuva::datatable {

SvFilesFilling::SvFilesFilling(QString folder) : m_folder(std::move(folder)) {}

SvFilesFilling::~SvFilesFilling()
{
    if (m_filler)
        m_filler->close();
}

bool SvFilesFilling::begin(const Channel &channel, QString *error)
{
    // A channel left without end is closed before its filler is replaced.
    if (m_filler)
        m_filler->close();
    files::SvFillTarget t;
    t.folder = m_folder;
    t.code = channel.row->code.trimmed();
    t.fullName = channel.row->fullName;
    t.river = channel.row->river;
    t.unit = channel.unit;
    t.channel = channel.row->channel;
    t.absolute = channel.absolute;
    t.sevenDigit = channel.sevenDigit;
    t.decimals = channel.decimals;
    m_filler = std::make_unique<files::SvAutoFiller>(t);
    return m_filler->open(channel.period.firstDay.year(), error);
}

bool SvFilesFilling::write(qint64 time, double value, QString *error)
{
    if (!m_filler->write(data::MemTable::wallClock(time), value, error))
        return false;
    // Counts accepted values across all channels, as begin does not reset it.
    ++m_written;
    return true;
}

bool SvFilesFilling::failedForChannelOnly() const
{
    // Ask before end, which drops the filler and makes this false.
    return m_filler && m_filler->refusedLayout();
}

bool SvFilesFilling::end(QString *error)
{
    if (!m_filler)
        return true;
    const bool ok = m_filler->close(error);
    m_filler.reset();
    return ok;
}

} // namespace zuva::datatable
