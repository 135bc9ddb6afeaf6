#pragma once

#include "core/data/memtable.h"

#include <optional>

namespace zuva::data {

// A number of a table that may be missing: nothing for a null cell or for column -1 (a column the
// statement did not return).
inline std::optional<double> optionalReal(const MemTable &t, int row, int col)
{
    if (col < 0 || t.isNull(row, col))
        return std::nullopt;
    return t.real(row, col);
}

} // namespace zuva::data
