#pragma once
// `w_query`, the document locator of the tool purchase order. Opened with a `str_query` naming its
// list (`d_jh_jhd_main_grid_gjjh`), retrieved by itself; the list narrows by order date (either
// bound may stay empty), order number and supplier. It closes with the current row's `yw_code` on
// 确定 or a double click, or "" on every other way out.

#include "host/pickers/pick_window.h"

#include "runtime/object/forward.h"

namespace rt {
class DatePicker;
}

namespace host {

class w_query : public PickWindow {
public:
    w_query();

    rt::DatePicker* dp_from;
    rt::DatePicker* dp_to;
    rt::SingleLineEdit* sle_code;
    rt::SingleLineEdit* sle_supplier;

    void open() override;

protected:
    std::string search_filter() override;
    void answer() override;
};

void register_w_query(rt::Library& library);

} // namespace host
