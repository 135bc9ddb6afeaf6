#pragma once

#include "core/datatable/graphdata.h"

#include <QString>

namespace zuva::datatable {

// Decimals a hint gives a value: as many as its first non-zero fractional digit needs, up to 3.
int hintDecimals(double value);

// The hint of a point of a slot's level series (discharge false) or discharge series (true).
// Empty for a gap.
QString pointHint(const SlotGraph &slot, bool discharge, const PlotPoint &point);

} // namespace zuva::datatable
