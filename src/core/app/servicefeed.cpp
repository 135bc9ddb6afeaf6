/*
 * Defining the destructor here gives the interface's virtual table one home.
 */
#include "core/app/servicefeed.h"

namespace zuva::app {

ServiceFeed::~ServiceFeed() = default;

} // namespace zuva::app
