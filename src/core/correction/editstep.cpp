/*
 * Counts a step's added rows and keeps the undo list, in which m_done separates applied steps from
 * undone ones.
 */
#include "core/correction/editstep.h"

namespace zuva::correction {

int EditStep::addedRows() const
{
    int n = 0;
    for (const auto &c : rows)
        n += c.before ? 0 : 1;
    return n;
}

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
}

void EditHistory::push(EditStep step)
{
    if (step.isEmpty())
        return;
    // With 5 steps and m_done at 3, the last two are erased: they no longer follow from the new
    // state.
    m_steps.erase(m_steps.begin() + qsizetype(m_done), m_steps.end());
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
    size_t stored = 0;
    for (const EditStep &s : m_steps)
        stored += s.size();
    size_t drop = 0;
    // The second condition keeps the newest step even when it alone exceeds m_max.
    while (stored > m_max && drop + 1 < m_steps.size()) {
        stored -= m_steps[drop].size();
        ++drop;
    }
    if (drop > 0) {
        m_steps.erase(m_steps.begin(), m_steps.begin() + qsizetype(drop));
        m_done -= drop;
    }
}

} // namespace zuva::correction
