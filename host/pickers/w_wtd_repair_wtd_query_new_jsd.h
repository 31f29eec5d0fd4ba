#pragma once
// `w_wtd_repair_wtd_query_new_jsd`, the repair-order pick of the follow-up assignment's hand
// import. Opened with a `str_select`, it lists the valid repair orders (`xszt` = 1) settled in a
// chosen period (this month up to today at first; both days included), narrowed by number and
// plate. 确定 or a double click closes with a new `str_select` whose `ls_code` is the chosen
// order's `yw_code`; every other way out, and 确定 on an empty list, answers no object.

#include "host/pickers/pick_window.h"

#include "runtime/object/forward.h"

namespace rt {
class DatePicker;
}

namespace host {

class w_wtd_repair_wtd_query_new_jsd : public PickWindow {
public:
    w_wtd_repair_wtd_query_new_jsd();

    rt::DatePicker* dp_from;
    rt::DatePicker* dp_to;
    rt::SingleLineEdit* sle_code;
    rt::SingleLineEdit* sle_plate;

    void open() override;

protected:
    void refresh() override;
    std::string search_filter() override;
    void answer() override;
    void answer_nothing() override;
};

void register_w_wtd_repair_wtd_query_new_jsd(rt::Library& library);

} // namespace host
