// The repair history of a plate.

#include "host/pickers/w_repair_check_fwls.h"

#include "host/pickers/pick_support.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/value.h"
#include "runtime/object/class_registry.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

namespace host {

// Shows one plate's repair history in a response window. The constructor lays out the controls
// from the workspace size; open() then takes the plate from the message, binds the list, retrieves
// it and adds the row count to the plate line.
w_repair_check_fwls::w_repair_check_fwls() {
    set_window_type(rt::WindowType::Response);
    set_title("维修历史");
    set_centered(true);
    set_max_box(false);
    set_min_box(false);
    set_size(4200, 2200);
    // Read after set_size, because the list and the close button are placed from these inner
    // measures.
    const std::int32_t inner = workspace_width();
    const std::int32_t bottom = workspace_height();

    st_plate = &rt::add_control<rt::StaticText>(*this, "st_plate");
    st_plate->move(20, 40);
    st_plate->resize(2000, 64);

    dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
    dw_1->move(20, 140);
    dw_1->resize(inner - 40, bottom - 290);
    dw_1->set_vscroll_bar(true);
    dw_1->set_hscroll_bar(true);
    dw_1->set_border(true);
    dw_1->set_tab_order(10);

    cb_close = &rt::add_control<rt::CommandButton>(*this, "cb_close");
    cb_close->set_text("关闭");
    cb_close->resize(300, 96);
    cb_close->move(inner - 340, bottom - 120);
    cb_close->set_cancel(true);
    cb_close->set_tab_order(20);
}

void w_repair_check_fwls::open() {
    m_plate = pick::string_parm();
    // Set before the list is bound, so the window still names the plate when the DataWindow object
    // cannot be set and open() returns early.
    st_plate->set_text("车牌: " + m_plate);
    set_title("维修历史 - " + m_plate);
    if (dw_1->set_data_object("d_pick_repair_history") != 1)
        return;
    dw_1->modify("DataWindow.ReadOnly=yes");
    dw_1->set_trans_object(pick::sqlca());
    // The plate is the only retrieval argument. The count in the next text must be taken after
    // this call.
    dw_1->retrieve({rt::Value(m_plate)});
    st_plate->set_text("车牌: " + m_plate + "    维修记录 " + std::to_string(dw_1->row_count()) + " 条");
}

void w_repair_check_fwls::cb_close_clicked() {
    rt::close(*this);
}

void register_w_repair_check_fwls(rt::Library& library) {
    library.add_class<w_repair_check_fwls>("w_repair_check_fwls", "window")
        .event("cb_close.clicked", &w_repair_check_fwls::cb_close_clicked);
}

} // namespace host
