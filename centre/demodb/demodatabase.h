#pragma once

#include "demooptions.h"

#include <QString>

namespace zuva::centre::demo {

// Creates options.out with the centre schema and fills it with the demo network. Refuses an
// existing file unless options.force. On failure the half-made file is removed and the error
// text returned; on success an empty text.
QString createDemoDatabase(const DemoOptions &options, DemoSummary *summary = nullptr);

} // namespace zuva::centre::demo
