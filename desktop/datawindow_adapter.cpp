// The DataWindow control: until its view over the row engine is drawn here, a placeholder that
// names the control, so a window's layout shows where its grids stand.

#include "desktop/control_adapter.h"

namespace desktop {

namespace {

const AdapterRegistration k_datawindow("datawindow", &make_placeholder);

} // namespace

} // namespace desktop
