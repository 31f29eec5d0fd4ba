#pragma once
// The report print `win_report_bz`: opened with a str_print, it builds the layout `dw_object`
// (d_kccx, r_qt_yywsz, or any other object of the library list), fills it with the rows `dw`
// shows, copied column by column of the same name (the rows a filter hides stay behind), or, with
// no `dw`, retrieves it with the members `retrieve1` to `retrieve5` that are not empty, and
// previews it titled `name` for print or PDF (w_print_preview).

#include "host/print/print_preview.h"

namespace host {

class win_report_bz : public w_print_preview {
public:
    void open() override;
};

void register_win_report_bz(rt::Library& library);

} // namespace host
