// The stock look-up window: its controls, the retrieval by the caller's codes, the two warehouse
// choices, the column widths and resizing, and the print hand-off.

#include "shell/w_help_kucun.h"

#include "host/structures.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/windows.h"

#include <memory>

namespace shell {

// Builds the controls, keeps the caller's three codes and sends every retrieval through one
// private method that takes just the warehouse. Opening copies the codes, connects the grid to the
// database, retrieves for the caller's warehouse and posts ue_open, which then protects the grid
// and registers controls for resizing. The radio buttons switch the warehouse argument, and cb_2
// passes the live grid to the report window. The handlers are tied to their events by name in the
// registration function, so renaming a control means changing its entry there too.
w_help_kucun::w_help_kucun() {
    set_title("库存");
    set_size(3200, 1700);
    dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
    dw_1->move(9, 8);
    dw_1->resize(3163, 1420);
    dw_1->set_vscroll_bar(true);
    dw_1->set_data_object("d_kccx");
    cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
    cb_1->set_text("  退出");
    cb_1->move(2830, 1460);
    cb_1->resize(320, 100);
    cb_1->set_cancel(true);
    p_1 = &rt::add_control<rt::Picture>(*this, "p_1");
    p_1->set_picture_name(".\\bmp\\u_close.bmp");
    p_1->set_original_size(true);
    p_1->move(2850, 1475);
    p_1->resize(73, 64); // the 16-pixel glyph
    p_1->set_enabled(false);
    rb_1 = &rt::add_control<rt::RadioButton>(*this, "rb_1");
    rb_1->set_text("当前仓库");
    rb_1->move(30, 1470);
    rb_1->resize(360, 80);
    rb_2 = &rt::add_control<rt::RadioButton>(*this, "rb_2");
    rb_2->set_text("所有仓库");
    rb_2->move(420, 1470);
    rb_2->resize(360, 80);
    cb_2 = &rt::add_control<rt::CommandButton>(*this, "cb_2");
    cb_2->set_text("   打印");
    cb_2->move(2480, 1460);
    cb_2->resize(320, 100);
    cb_2->set_cancel(true);
    p_2 = &rt::add_control<rt::Picture>(*this, "p_2");
    p_2->set_picture_name(".\\bmp\\u_print.bmp");
    p_2->set_original_size(true);
    p_2->move(2500, 1475);
    p_2->resize(73, 64);
    p_2->set_enabled(false);
}

void w_help_kucun::open() {
    win_respones_base::open();
    if (rt::Message* message = rt::message()) {
        if (auto* codes = dynamic_cast<host::StrKccx*>(message->power_object_parm().get())) {
            istr_kccx.gys_code = codes->gys_code;
            istr_kccx.ck_code = codes->ck_code;
            istr_kccx.sp_code = codes->sp_code;
        }
    }
    dw_1->set_trans_object(rt::global_sqlca());
    retrieve(istr_kccx.ck_code);
    rb_1->set_checked(true);
    rt::post_event(*this, "ue_open");
}

void w_help_kucun::ue_open() {
    dw_1->set_edit_protect(true);
    dw_1->set_white_yellow("RGB(255,255,255)", "RGB(255,243,228)");
    of_setresize(true);
    inv_resize->of_register(cb_1, "FixedToRight&Bottom");
    // The picture lies on its button (x 2850 is inside 2830 to 3150), so both need the same anchor
    // to stay together.
    inv_resize->of_register(p_1, "FixedToRight&Bottom");
    inv_resize->of_register(rb_1, "FixedToBottom");
    inv_resize->of_register(rb_2, "FixedToBottom");
    inv_resize->of_register(dw_1, "ScaleToRight&Bottom");
}

void w_help_kucun::dw_1_constructor() {
    dw_1->constructor();
    dw_1->of_setresize(true);
    struct Share {
        const char* column;
        int percent;
    };
    // The shares add up to 100 (10 + 10 + 15 + 15 + 20 + 20 + 10), so a further column has to take
    // its share from these.
    constexpr Share shares[] = {{"c_ck_ck_code", 10},   {"fb_ck_ck_name", 10}, {"c_ck_gys_code", 15},
                                {"fb_gys_gys_name", 15}, {"c_ck_sp_code", 20}, {"fb_sp_sp_name", 20},
                                {"c_ck_sp_num", 10}};
    for (const Share& share : shares)
        dw_1->inv_resize->of_register(share.column, 0, 0, share.percent, 0);
}

std::int32_t w_help_kucun::rb_1_clicked() {
    if (rb_1->is_checked())
        retrieve(istr_kccx.ck_code);
    return 0;
}

std::int32_t w_help_kucun::rb_2_clicked() {
    if (rb_2->is_checked())
        retrieve("%");
    return 0;
}

std::int32_t w_help_kucun::cb_1_clicked() {
    rt::close(*this);
    return 0;
}

std::int32_t w_help_kucun::cb_2_clicked() {
    auto print = rt::create_object_as<host::StrPrint>("str_print");
    print->name = "库存";
    print->dw = dw_1->ref();
    print->dw_object = "d_kccx";
    rt::open_with_parm("win_report_bz", rt::OpenParm(print->ref()), this);
    return 0;
}

void w_help_kucun::retrieve(const std::string& warehouse) {
    // The values are passed by position: supplier, warehouse, item, in the order in which d_kccx
    // takes its arguments.
    dw_1->retrieve({rt::Value(istr_kccx.gys_code), rt::Value(warehouse), rt::Value(istr_kccx.sp_code)});
}

void register_w_help_kucun(rt::Library& library) {
    library.add_class<w_help_kucun>("w_help_kucun", "win_respones_base")
        .event("ue_open", &w_help_kucun::ue_open)
        .event("dw_1.constructor", &w_help_kucun::dw_1_constructor)
        .event("rb_1.clicked", &w_help_kucun::rb_1_clicked)
        .event("rb_2.clicked", &w_help_kucun::rb_2_clicked)
        .event("cb_1.clicked", &w_help_kucun::cb_1_clicked)
        .event("cb_2.clicked", &w_help_kucun::cb_2_clicked);
}

} // namespace shell
