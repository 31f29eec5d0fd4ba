#pragma once
// `w_query_order`, the document pick of the complaint windows. Opened with a `str_query`, it lists
// the rows of the DataWindow object named in `dw_object`, retrieved without arguments, with a
// search over the number and the complainant, and closes with the current row's `yw_code` on 确定
// or a double click, or "" on every other way out.

#include "host/pickers/pick_window.h"

#include "runtime/object/forward.h"

namespace host {

class w_query_order : public PickWindow {
public:
    w_query_order();

    rt::SingleLineEdit* sle_text;

    void open() override;

protected:
    std::string search_filter() override;
    void answer() override;
};

void register_w_query_order(rt::Library& library);

} // namespace host
