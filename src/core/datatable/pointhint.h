#pragma once

#include "core/datatable/graphdata.h"

#include <QString>

namespace zuva::datatable {

// The hint of a point of a slot's level series (discharge false) or discharge series (true).
// Empty for a gap.
QString pointHint(const SlotGraph &slot, bool discharge, const PlotPoint &point);

} // namespace zuva::datatable
