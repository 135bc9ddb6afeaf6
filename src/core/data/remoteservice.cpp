#include "core/data/remoteservice.h"

namespace zuva::data {

RemoteService::~RemoteService() = default;

} // namespace zuva::data
