#pragma once
// The graph wizard and the ABC analysis windows, registered by class name.

#include "runtime/object/forward.h"

namespace analysis {

void register_analysis_windows(rt::Library& library);

} // namespace analysis
