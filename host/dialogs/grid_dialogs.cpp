/*
 * Puts the six grid dialogs into a library through a single call, handing the same library to each
 * dialog's own register function in turn.
 */
#include "host/dialogs/grid_dialogs.h"

#include "host/dialogs/w_dw_export.h"
#include "host/dialogs/w_dw_replace.h"
#include "host/dialogs/w_dw_statistic.h"
#include "host/dialogs/w_set_dwcolumn.h"
#include "host/dialogs/w_set_dwfilter.h"
#include "host/dialogs/w_set_dwsort.h"

namespace host {

void register_grid_dialogs(rt::Library& library) {
    register_w_dw_statistic(library);
    register_w_dw_export(library);
    register_w_set_dwsort(library);
    register_w_set_dwfilter(library);
    register_w_set_dwcolumn(library);
    register_w_dw_replace(library);
}

} // namespace host
