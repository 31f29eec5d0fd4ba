#include "analysis/register.h"

namespace analysis {

void register_analysis_windows(rt::Library& library) {
    (void)library;
}

} // namespace analysis
