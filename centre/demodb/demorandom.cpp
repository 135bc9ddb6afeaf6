/*
 * Turns 64-bit keys into repeatable pseudo-random numbers, either directly from a key or as a
 * stream drawn from a stepped state.
 */
#include "demorandom.h"

namespace zuva::centre::demo {

quint64 mixBits(quint64 x)
{
    // splitmix64 finaliser
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

quint64 hashKey(quint64 seed, quint64 a, quint64 b, quint64 c)
{
    return mixBits(mixBits(mixBits(mixBits(seed) ^ a) ^ b) ^ c);
}

double unitAt(quint64 key)
{
    // Keeps the top 53 bits, which a double holds exactly, so the result stays below 1.
    return double(mixBits(key) >> 11) * (1.0 / 9007199254740992.0);
}

quint64 Rng::next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    return mixBits(m_state);
}

double Rng::unit()
{
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::range(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    return lo + int(next() % quint64(hi - lo + 1));
}

} // namespace zuva::centre::demo
