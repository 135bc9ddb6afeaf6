#pragma once

#include "core/graphs/graphrules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zuva::graphs {

// The window's graphs: the graph list (one entry per added key), the series positions (a removed
// graph's position is kept switched off and reused by the next graph, at most 64) and the axis
// titles. It decides; the window draws what it says.
class GraphList final
{
public:
    bool contains(const QString &key) const;
    // A position for a new graph: the first switched-off one, else a new one while fewer than 64
    // exist; -1 when all 64 are in use.
    int freePosition() const;
    // Records a graph at a position freePosition() gave.
    void add(int position, const QString &key, const QString &stationName, int axis);
    // Every graph removed, the axes untitled; the positions stay, switched off.
    void clear();

    int positionCount() const { return int(m_slots.size()); }
    bool isOn(int position) const;
    int axisOf(int position) const;
    QString keyOf(int position) const;
    QStringList entries() const; // "key name", in the order of adding
    int graphCount() const { return int(m_order.size()); }

    std::array<QString, MaxAxes> &axisTitles() { return m_axisTitles; }
    const std::array<QString, MaxAxes> &axisTitles() const { return m_axisTitles; }

private:
    struct Slot
    {
        bool on = false;
        QString key;
        QString name;
        int axis = 0;
    };
    std::vector<Slot> m_slots;
    std::vector<int> m_order;
    std::array<QString, MaxAxes> m_axisTitles;
};

} // namespace zuva::graphs
