#pragma once

#include <QAtomicInt>
#include <QDateTime>

namespace zuva::centre {

// What "??Info1**" tells about the running service, shared by every connection's thread.
struct ServisState
{
    QDateTime startedAt;     // wall clock
    QAtomicInt connections;  // open connections now
    QAtomicInt served;       // requests answered since the start
};

} // namespace zuva::centre
