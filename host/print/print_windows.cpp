/*
 * Adds the print windows' classes to one library by calling each window's own registration in
 * turn, beginning with the preview, which is their common ancestor.
 */
#include "host/print/print_windows.h"

#include "host/print/print_preview.h"
#include "host/print/w_printtool.h"
#include "host/print/win_report_bz.h"
#include "host/print/win_report_choose_ckdj.h"
#include "host/print/win_report_retrieve.h"

namespace host {

void register_print_windows(rt::Library& library) {
    register_print_preview(library);
    register_w_printtool(library);
    register_win_report_bz(library);
    register_win_report_choose_ckdj(library);
    register_win_report_retrieve(library);
}

} // namespace host
