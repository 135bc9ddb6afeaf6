/*
 * Keeps the window's series in two linked records: slots indexed by position, and the positions in
 * the order of adding. add() fills both, while clear() empties the order but only switches the
 * slots off. The lookups by position treat one that is off or out of range as absent.
 */
#include "core/graphs/graphlist.h"

#include <algorithm>

namespace zuva::graphs {

bool GraphList::contains(const QString &key) const
{
    return std::any_of(m_order.begin(), m_order.end(), [&](int p) { return m_slots[size_t(p)].key == key; });
}

int GraphList::freePosition() const
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (!m_slots[i].on)
            return int(i);
    // With three slots all on this gives 3, one past the end; the slot itself comes into being in
    // add().
    return m_slots.size() < size_t(MaxSeries) ? int(m_slots.size()) : -1;
}

void GraphList::add(int position, const QString &key, const QString &stationName, int axis)
{
    if (position < 0 || position >= MaxSeries)
        return;
    if (size_t(position) >= m_slots.size())
        m_slots.resize(size_t(position) + 1);
    Slot &s = m_slots[size_t(position)];
    // Leaving an occupied position alone keeps m_order free of duplicates.
    if (s.on)
        return;
    s = Slot{true, key, stationName, axis};
    m_order.push_back(position);
}

void GraphList::clear()
{
    for (Slot &s : m_slots)
        s = Slot{};
    m_order.clear();
    m_axisTitles = {};
}

bool GraphList::isOn(int position) const
{
    return position >= 0 && size_t(position) < m_slots.size() && m_slots[size_t(position)].on;
}

int GraphList::axisOf(int position) const
{
    return isOn(position) ? m_slots[size_t(position)].axis : -1;
}

QString GraphList::keyOf(int position) const
{
    return isOn(position) ? m_slots[size_t(position)].key : QString();
}

QStringList GraphList::entries() const
{
    QStringList out;
    for (int p : m_order)
        out << graphListEntry(m_slots[size_t(p)].key, m_slots[size_t(p)].name);
    return out;
}

} // namespace zuva::graphs
