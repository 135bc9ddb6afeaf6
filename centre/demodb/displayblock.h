#pragma once

#include <QByteArray>

namespace zuva::centre::demo {

// A 105-byte display configuration: axis 1 shows graphs 1 to 4 automatically, axis 2 is the
// discharge axis, slot 1 shows the given station channel (station -1 for none); discharge,
// limits and the graph title are on; small-graph scale 1:100 at offset 0.
QByteArray defaultDisplayBlock(int slotStation, int slotChannel);

} // namespace zuva::centre::demo
