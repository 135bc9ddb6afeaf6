#pragma once

#include <QtGlobal>

namespace zuva::centre::demo {

// Deterministic randomness: every value is a function of the seed and a few integer keys, so the
// same hour of the same station gets the same reading whatever the period generated.
quint64 mixBits(quint64 x);
quint64 hashKey(quint64 seed, quint64 a, quint64 b = 0, quint64 c = 0);
// Uniform in [0, 1).
double unitAt(quint64 key);

class Rng final
{
public:
    explicit Rng(quint64 seed)
        : m_state(seed)
    {
    }
    quint64 next();
    double unit();
    // Whole number in [lo, hi].
    int range(int lo, int hi);
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }

private:
    quint64 m_state;
};

} // namespace zuva::centre::demo
