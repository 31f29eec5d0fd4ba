// The part pick: the part master, its search, picking several rows in order, and the codes it
// answers.

#include "host/pickers/w_car_part_select_jcsp.h"

#include "host/pickers/pick_support.h"
#include "host/structures.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/value.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

#include <algorithm>

namespace host {

w_car_part_select_jcsp::w_car_part_select_jcsp() : PickWindow("选择配件", 3600, 2300) {
    sle_text = &add_search_field("text", "配件编码/名称:", 20, 420, 900);
    st_picked = &add_label("st_picked", "", 20, 1400, 1);
    st_picked->set_alignment(rt::Alignment::Left);
}

void w_car_part_select_jcsp::open() {
    m_multiple = pick::string_parm() == "M";
    if (!bind_list("d_pick_part_list"))
        return;
    search();
    sle_text->set_focus();
}

void w_car_part_select_jcsp::search() {
    PickWindow::search();
    show_picks();
}

std::string w_car_part_select_jcsp::search_filter() {
    return pick::contains_filter(*dw_1, {"pjbm", "pjmc"}, sle_text->text());
}

std::int32_t w_car_part_select_jcsp::dw_1_clicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row,
                                                  rt::DwObject* dwo) {
    (void)xpos;
    (void)ypos;
    (void)dwo;
    if (!m_multiple || row < 1 || row > dw_1->row_count())
        return 0;
    const rt::Value value = dw_1->item_string(row, "pjbm");
    if (value.is_null())
        return 0;
    const std::string code = value.as_string();
    const auto at = std::find(m_picked.begin(), m_picked.end(), code);
    if (at == m_picked.end()) {
        m_picked.push_back(code);
        m_taken_back.reset();
    } else {
        m_taken_back = TakenBack{code, static_cast<std::size_t>(at - m_picked.begin())};
        m_picked.erase(at);
    }
    show_picks();
    return 0;
}

void w_car_part_select_jcsp::show_picks() {
    for (long row = 1; row <= dw_1->row_count(); ++row) {
        const rt::Value value = dw_1->item_string(row, "pjbm");
        const bool picked =
            !value.is_null() && std::find(m_picked.begin(), m_picked.end(), value.as_string()) != m_picked.end();
        dw_1->select_row(row, picked);
    }
    if (m_multiple)
        st_picked->set_text("已选 " + std::to_string(m_picked.size()) + " 种配件（单击行选择或取消）");
}

void w_car_part_select_jcsp::answer() {
    if (!m_multiple) {
        const std::string code = pick::current_text(*dw_1, "pjbm");
        close_with(code.empty() ? std::vector<std::string>() : std::vector<std::string>{code});
        return;
    }
    close_with(m_picked);
}

void w_car_part_select_jcsp::row_double_clicked(long row) {
    dw_1->set_row(row);
    if (m_multiple) {
        // The click before the double click may have taken the row back: it counts as picked, in
        // its place.
        const std::string code = pick::current_text(*dw_1, "pjbm");
        if (!code.empty() && std::find(m_picked.begin(), m_picked.end(), code) == m_picked.end()) {
            if (m_taken_back && m_taken_back->code == code)
                m_picked.insert(m_picked.begin() + static_cast<long>(std::min(m_taken_back->index, m_picked.size())),
                                code);
            else
                m_picked.push_back(code);
        }
    }
    answer();
}

void w_car_part_select_jcsp::answer_nothing() {
    rt::set_close_result(std::unique_ptr<rt::Object>(rt::create_object_as<host::StrSelect>("str_select")));
}

void w_car_part_select_jcsp::close_with(std::vector<std::string> codes) {
    auto picked = rt::create_object_as<host::StrSelect>("str_select");
    picked->s_code = std::move(codes);
    m_answered = true;
    rt::close_with_return(*this, std::unique_ptr<rt::Object>(std::move(picked)));
}

void register_w_car_part_select_jcsp(rt::Library& library) {
    add_pick_class<w_car_part_select_jcsp>(library, "w_car_part_select_jcsp")
        .event("dw_1.clicked", &w_car_part_select_jcsp::dw_1_clicked);
}

} // namespace host
