// The payment confirmation: what is paid, how, and the answer.

#include "host/pickers/w_jsjh_fk.h"

#include "host/pickers/pick_support.h"
#include "host/structures.h"
#include "runtime/core/format.h"
#include "runtime/core/value.h"
#include "runtime/object/class_registry.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

namespace host {

namespace {

rt::StaticText& add_text(rt::Window& window, std::string_view name, std::string_view text, std::int32_t x,
                         std::int32_t y, std::int32_t width, rt::Alignment alignment) {
    auto& label = rt::add_control<rt::StaticText>(window, name);
    label.set_text(text);
    label.set_alignment(alignment);
    label.move(x, y);
    label.resize(width, 64);
    return label;
}

} // namespace

w_jsjh_fk::w_jsjh_fk() {
    set_window_type(rt::WindowType::Response);
    set_title("付款");
    set_centered(true);
    set_resizable(false);
    set_max_box(false);
    set_min_box(false);
    set_size(1700, 1000);

    add_text(*this, "st_1", "供应商:", 40, 60, 300, rt::Alignment::Right);
    st_supplier = &add_text(*this, "st_supplier", "", 360, 60, 1200, rt::Alignment::Left);
    add_text(*this, "st_2", "单号:", 40, 160, 300, rt::Alignment::Right);
    st_code = &add_text(*this, "st_code", "", 360, 160, 1200, rt::Alignment::Left);
    add_text(*this, "st_3", "金额:", 40, 260, 300, rt::Alignment::Right);
    st_amount = &add_text(*this, "st_amount", "", 360, 260, 1200, rt::Alignment::Left);
    add_text(*this, "st_4", "付款方式:", 40, 380, 300, rt::Alignment::Right);

    rb_cash = &rt::add_control<rt::RadioButton>(*this, "rb_cash");
    rb_cash->set_text("现金");
    rb_cash->move(360, 372);
    rb_cash->resize(300, 80);
    rb_cash->set_checked(true);
    rb_cash->set_tab_order(10);
    rb_cheque = &rt::add_control<rt::RadioButton>(*this, "rb_cheque");
    rb_cheque->set_text("支票");
    rb_cheque->move(700, 372);
    rb_cheque->resize(300, 80);
    rb_cheque->set_tab_order(20);

    const std::int32_t buttons_y = workspace_height() - 140;
    cb_ok = &rt::add_control<rt::CommandButton>(*this, "cb_ok");
    cb_ok->set_text("确定");
    cb_ok->move(600, buttons_y);
    cb_ok->resize(300, 96);
    cb_ok->set_default(true);
    cb_ok->set_tab_order(30);
    cb_cancel = &rt::add_control<rt::CommandButton>(*this, "cb_cancel");
    cb_cancel->set_text("取消");
    cb_cancel->move(960, buttons_y);
    cb_cancel->resize(300, 96);
    cb_cancel->set_cancel(true);
    cb_cancel->set_tab_order(40);
}

void w_jsjh_fk::open() {
    if (auto* request = dynamic_cast<host::StFk*>(pick::object_parm().get())) {
        st_supplier->set_text(request->khmc);
        st_code->set_text(request->yw_code);
        st_amount->set_text(rt::format(rt::Value(request->zje), "#,##0.00"));
    }
}

void w_jsjh_fk::close() {
    if (!m_answered)
        rt::set_close_result(std::string_view());
}

void w_jsjh_fk::cb_ok_clicked() {
    m_answered = true;
    rt::close_with_return(*this, rb_cheque->is_checked() ? "0" : "1");
}

void w_jsjh_fk::cb_cancel_clicked() {
    rt::close(*this);
}

void register_w_jsjh_fk(rt::Library& library) {
    library.add_class<w_jsjh_fk>("w_jsjh_fk", "window")
        .event("cb_ok.clicked", &w_jsjh_fk::cb_ok_clicked)
        .event("cb_cancel.clicked", &w_jsjh_fk::cb_cancel_clicked);
}

} // namespace host
