// The complaint windows' two pick windows: the repair-order picker w_wtd_repair_query_wxkh and
// the complaint locator w_wtd_repair_query_ts.

#include "complaint/reception/windows.h"

#include "customer/list_window.h"
#include "host/global_functions.h"
#include "runtime/core/convert.h"
#include "runtime/core/date_functions.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/dw/expr/lexer.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/object/object.h"
#include "runtime/sql/transaction.h"
#include "runtime/paint/color.h"
#include "runtime/ui/windows.h"

namespace reception {
namespace {

// Each call builds a fresh Font, so a caller can change its copy without touching the other
// controls. A negative size counts in points: -9 is 9 point.
rt::Font song_9() {
    rt::Font font;
    font.face = "宋体";
    font.size = -9;
    font.charset = 134;
    font.pitch = 2;
    return font;
}

// Cuts the picker's answer down to a plain date. The two queries below therefore add their own
// time of day or format, and their bounds differ for that reason.
rt::Date picker_date(const rt::DatePicker& picker) {
    return rt::to_date(host::gf_getdate(picker));
}

// Creates the control in the window, then positions and sizes it. It returns a reference, so the
// constructors store the address in the member that the handlers use later.
template <class C> C& place(rt::Window& w, const char* name, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
    C& c = rt::add_control<C>(w, name);
    c.move(x, y);
    c.resize(width, height);
    return c;
}

// Tab orders 10, 20, ... in the order given.
void set_tab_orders(std::initializer_list<rt::Control*> controls) {
    // The increment comes before the assignment, so the first control gets 10 and the second 20;
    // the picker's nine controls end at 90.
    std::int16_t order = 0;
    for (rt::Control* c : controls)
        c->set_tab_order(order += 10);
}

} // namespace

// ---- the repair-order picker ----

w_wtd_repair_query_wxkh::w_wtd_repair_query_wxkh() {
    set_title("");
    // Tall enough for the two lines of the note under the buttons.
    set_size(3104, 1800);
    const rt::Font font = song_9();
    // ln_1 and ln_2 form one engraved separator: a line in the window text colour at 1232 and a
    // white one four units lower. Moving one means moving the other, with both the placement and
    // the begin and end points.
    ln_1 = &place<rt::Line>(*this, "ln_1", 0, 1232, 3104, 4);
    ln_1->set_begin_x(0);
    ln_1->set_end_x(3104);
    ln_1->set_begin_y(1232);
    ln_1->set_end_y(1232);
    ln_1->set_line_color(rt::color::WindowText);
    ln_2 = &place<rt::Line>(*this, "ln_2", 0, 1236, 3104, 4);
    ln_2->set_begin_x(0);
    ln_2->set_end_x(3104);
    ln_2->set_begin_y(1236);
    ln_2->set_end_y(1236);
    ln_2->set_line_color(16777215);
    cb_2 = &place<rt::CommandButton>(*this, "cb_2", 2432, 1392, 306, 92);
    cb_2->set_text("返回确定");
    cb_2->set_font(font);
    cb_3 = &place<rt::CommandButton>(*this, "cb_3", 2770, 1392, 270, 92);
    cb_3->set_text("取消");
    cb_3->set_font(font);
    cb_3->set_cancel(true);
    dw_1 = &place<host::u_dw>(*this, "dw_1", 18, 120, 3031, 1096);
    // The data object has to be set before open() retrieves. It takes three arguments, in the
    // order number pattern, start and end, and must supply the columns yw_code, which OK returns,
    // and cp, which the plate filter names.
    dw_1->set_data_object("dw_car_repair_wtd_main_khjd_find");
    dw_1->set_vscroll_bar(true);
    dw_1->set_hscroll_bar(true);
    dw_1->set_hsplit_scroll(true);
    st_1 = &place<rt::StaticText>(*this, "st_1", 420, 1408, 380, 64);
    st_1->set_text("过滤车牌号码：");
    st_1->set_disabled_look(true);
    st_1->set_font(font);
    sle_cp = &place<rt::SingleLineEdit>(*this, "sle_cp", 800, 1396, 480, 84);
    sle_cp->set_font(font);
    sle_cp->set_border_style(5);
    sle_1 = &place<rt::SingleLineEdit>(*this, "sle_1", 1820, 20, 480, 84);
    sle_1->set_font(font);
    sle_1->set_border_style(5);
    st_2 = &place<rt::StaticText>(*this, "st_2", 1660, 36, 160, 64);
    st_2->set_text("单号：");
    st_2->set_disabled_look(true);
    st_2->set_font(font);
    cb_5 = &place<rt::CommandButton>(*this, "cb_5", 2400, 16, 270, 92);
    cb_5->set_text("检索");
    cb_5->set_font(font);
    st_6 = &place<rt::StaticText>(*this, "st_6", 18, 36, 330, 64);
    st_6->set_text("开单日期从：");
    st_6->set_font(font);
    uo_1 = &place<host::uo_comctl_datetime>(*this, "uo_1", 350, 20, 480, 88);
    st_7 = &place<rt::StaticText>(*this, "st_7", 850, 36, 100, 64);
    st_7->set_text("至：");
    st_7->set_font(font);
    uo_2 = &place<host::uo_comctl_datetime>(*this, "uo_2", 950, 20, 480, 88);
    cb_1 = &place<rt::CommandButton>(*this, "cb_1", 18, 1392, 380, 92);
    cb_1->set_text("万能条件过滤");
    cb_1->set_font(font);
    st_9 = &place<rt::StaticText>(*this, "st_9", 18, 1512, 3031, 120);
    st_9->set_text("使用说明 : 此处默认打开最近30天的数据，如果要查询全部，请选择时间进行查询，如果还不能满足可以点"
                   "万能条件过滤或者输入单号进行过滤，找出您要的记录。车牌号查询项目输入车牌号回车支持模糊查询");
    st_9->set_text_color(255);
    // Starts from the label's present font and replaces just the face, so size and weight stay as
    // they were.
    rt::Font note = st_9->font();
    note.face = "Arial";
    st_9->set_font(note);
    // Tab goes through the controls as they are read, the query line, the list, then the line
    // under it: the first takes the cursor when the picker opens.
    set_tab_orders({uo_1, uo_2, sle_1, cb_5, dw_1, cb_1, sle_cp, cb_2, cb_3});
}

// Fills the list before anything is asked. With both pickers on 2024-03-16 the bounds are
// "20240215" and "20240317", and the pattern "%%" accepts any number.
void w_wtd_repair_query_wxkh::open() {
    host::w_response::open();
    // The bound is a bare day and so means its midnight. Adding a day brings in orders written
    // late on the last day, such as one at 23:59:30.
    const std::string end = rt::format_datetime(rt::DateTime(picker_date(*uo_2).add_days(1)), "yyyymmdd");
    // The 30 days are taken off the bound and not off the picker, which goes on showing its own
    // date. A search pressed without touching the pickers therefore covers a shorter period than
    // this first list.
    const std::string start = rt::format_datetime(rt::DateTime(picker_date(*uo_1).add_days(-30)), "yyyymmdd");
    // The list needs its connection before retrieve() can run; the later searches reuse it.
    dw_1->set_trans_object(&customer::sqlca());
    dw_1->retrieve({rt::Value("%%"), rt::Value(start), rt::Value(end)});
}

// Queries again with the picker dates exactly as shown, without the 30 days that open() takes off.
// The number is trimmed and matched anywhere: "  W00  " becomes "%W00%", and an empty box becomes
// "%%".
void w_wtd_repair_query_wxkh::cb_5_clicked() {
    const std::string typed = rt::trim(sle_1->text());
    const std::string pattern = typed.empty() ? std::string("%%") : "%" + typed + "%";
    // The last day counts up to 23:59:00, so an order at 23:59:30 is listed by open() but not by
    // this search.
    const std::string end = picker_date(*uo_2).to_iso() + " 23:59:00";
    const std::string start = picker_date(*uo_1).to_iso();
    dw_1->retrieve({rt::Value(pattern), rt::Value(start), rt::Value(end)});
}

// Narrows the rows already retrieved, without going back to the database. A later search changes
// which rows there are to narrow.
void w_wtd_repair_query_wxkh::sle_cp_modified() {
    const std::string typed = sle_cp->text();
    std::string filter;
    // A blank text or a lone "%" leaves the filter empty, which brings all retrieved rows back.
    // Trimming serves this test alone: spaces typed inside or around a plate stay in the pattern.
    // quote_string turns a typed quote into an ordinary character of the constant.
    if (typed != "%" && !rt::trim(typed).empty())
        filter = "cp like " + rt::expr::quote_string("%" + typed + "%");
    // set_filter() merely stores the expression; the rows change when filter() runs.
    dw_1->set_filter(filter);
    dw_1->filter();
}

// The dialog receives a reference to this list, so the filter built there acts on the rows shown
// here.
void w_wtd_repair_query_wxkh::cb_1_clicked() {
    rt::open_with_parm("w_set_dwfilter", dw_1->ref(), this);
}

// Answers with the current row's order number. Without a current row, as on an empty list, it
// returns early and the picker stays open.
void w_wtd_repair_query_wxkh::cb_2_clicked() {
    const long row = dw_1->current_row();
    if (row <= 0)
        return;
    // Must be set before the window closes: while is_select is "0", close() puts an empty key in
    // place of the result.
    is_select = "1";
    istr_select = rt::create_object_as<host::StrSelect>("str_select");
    // The order's number: the key the complaint cards look the order up by and store as wx_code.
    const rt::Value key = dw_1->item_string(row, "yw_code");
    // A null number becomes an empty string, the same answer as a cancelled pick, and the
    // complaint card then stays unchanged.
    istr_select->ls_code = key.is_null() ? std::string() : key.as_string();
    // Ownership moves to the window's result and istr_select is left empty, so it must not be read
    // after this line.
    rt::close_with_return(*this, std::unique_ptr<rt::Object>(std::move(istr_select)));
}

// Cancel answers with an object whose key is empty, not with no object at all, so the opener can
// read ls_code either way. is_select is not set here, and close() may put its own empty object in
// place; the answer is the same.
void w_wtd_repair_query_wxkh::cb_3_clicked() {
    istr_select = rt::create_object_as<host::StrSelect>("str_select");
    istr_select->ls_code.clear();
    rt::close_with_return(*this, std::unique_ptr<rt::Object>(std::move(istr_select)));
}

// Covers the ways out that run no button handler, such as the close box. The opener still finds a
// StrSelect with an empty key.
void w_wtd_repair_query_wxkh::close() {
    host::w_response::close();
    if (is_select == "0") {
        auto empty = rt::create_object_as<host::StrSelect>("str_select");
        rt::set_close_result(std::unique_ptr<rt::Object>(std::move(empty)));
    }
}

// The list handles the double click first, because cb_2_clicked() may close the window. The row
// argument plays no part in the choice: a double click on a heading, where row is 0, picks the
// current row.
std::int32_t w_wtd_repair_query_wxkh::dw_1_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row,
                                                         rt::DwObject* dwo) {
    dw_1->doubleclicked(xpos, ypos, row, dwo);
    cb_2_clicked();
    return 0;
}

// ---- the complaint locator ----

w_wtd_repair_query_ts::w_wtd_repair_query_ts() {
    set_title("记录定位");
    set_control_menu(false);
    set_size(2600, 1500);
    ddlb_1 = &place<rt::DropDownListBox>(*this, "ddlb_1", 1180, 1240, 420, 400);
    // ddlb_1_selectionchanged() compares these texts literally, so a changed wording has to be
    // changed there too.
    for (const char* item : {"所有状态", "已审核", "未审核"})
        ddlb_1->add_item(item);
    sle_1 = &place<rt::SingleLineEdit>(*this, "sle_1", 200, 1240, 520, 84);
    st_2 = &place<rt::StaticText>(*this, "st_2", 880, 1256, 300, 64);
    st_2->set_text("单据状况：");
    st_1 = &place<rt::StaticText>(*this, "st_1", 20, 1256, 180, 64);
    st_1->set_text("单号：");
    ln_1 = &place<rt::Line>(*this, "ln_1", 0, 1200, 2600, 4);
    ln_1->set_begin_x(0);
    ln_1->set_end_x(2600);
    ln_1->set_begin_y(1200);
    ln_1->set_end_y(1200);
    cb_2 = &place<rt::CommandButton>(*this, "cb_2", 1960, 1236, 270, 92);
    cb_2->set_text("确 定");
    cb_3 = &place<rt::CommandButton>(*this, "cb_3", 2260, 1236, 270, 92);
    cb_3->set_text("取  消");
    cb_3->set_cancel(true);
    dw_1 = &place<host::u_dw>(*this, "dw_1", 18, 16, 2550, 1160);
    // The default list; open() replaces it when the opener names another data object.
    dw_1->set_data_object("dw_car_crm_shouhou_tousu_find");
    dw_1->set_vscroll_bar(true);
    dw_1->set_hscroll_bar(true);
    cb_5 = &place<rt::CommandButton>(*this, "cb_5", 1660, 1236, 270, 92);
    cb_5->set_text("检索");
    set_tab_orders({dw_1, sle_1, ddlb_1, cb_5, cb_2, cb_3});
}

// Takes the opener's list and data object from the message, shares its rows or retrieves its own,
// then sets up the list for picking. The data object has to be exchanged before the transaction is
// set and rows are shared.
void w_wtd_repair_query_ts::open() {
    host::w_public_respone::open();
    const rt::ObjectRef parm = rt::message()->power_object_parm();
    const auto* query = dynamic_cast<const host::StrQuery*>(parm.get());
    // Opened without a StrQuery, the locator keeps its default data object and has no opener to
    // share with or scroll.
    if (query != nullptr) {
        idt_query = query->dw;
        if (!query->dw_object.empty())
            dw_1->set_data_object(query->dw_object);
    }
    dw_1->set_trans_object(&customer::sqlca());
    // dynamic_cast gives null for a null pointer as well as for another type, so a missing opener
    // simply skips the sharing.
    if (auto* opener = dynamic_cast<rt::DataWindowControl*>(idt_query.get()))
        opener->share_data(*dw_1);
    // With no row or a single one there is nothing to choose from, so the filter is cleared and
    // the list retrieved. Two or more shared rows are shown as they are.
    if (dw_1->row_count() < 2) {
        dw_1->set_filter("");
        dw_1->retrieve();
    }
    // The locator is for choosing, so its cells cannot be edited.
    dw_1->set_edit_protect(true);
    dw_1->set_white_yellow("RGB(255,255,255)", "RGB(255,243,228)");
    dw_1->of_setbase(true);
    dw_1->of_setfilter(true);
    // The service is switched on by the call above and its pointer is tested before use. The
    // requestor tells it which list to filter.
    if (dw_1->inv_filter != nullptr) {
        dw_1->inv_filter->of_setrequestor(*dw_1);
        dw_1->inv_filter->of_setstyle(2);
        dw_1->inv_filter->of_setcolumndisplaynamestyle(2);
    }
    dw_1->of_set_sortbycolumn(true);
    dw_1->set_focus();
}

// The state is read from the text and not from the index. 2 serves as a value that neither state
// uses: "sh <> 2" keeps both 0 and 1, while 已审核 gives "sh = 1" and 未审核 "sh = 0". The new filter
// replaces a number filter set by cb_5_clicked().
void w_wtd_repair_query_ts::ddlb_1_selectionchanged(std::int16_t index) {
    (void)index;
    const std::string state = ddlb_1->text();
    int li_sh = 2;
    if (state == "已审核")
        li_sh = 1;
    else if (state == "未审核")
        li_sh = 0;
    dw_1->set_filter("");
    dw_1->set_filter(std::string(li_sh == 2 ? " sh <> " : " sh = ") + std::to_string(li_sh));
    dw_1->filter();
}

// Filters the rows already loaded by number, trimmed and matched anywhere: "  0200  " becomes
// "%0200%", which finds TS2403020003. The list holds one filter at a time, so this drops the state
// chosen in ddlb_1, though the box still shows it.
void w_wtd_repair_query_ts::cb_5_clicked() {
    dw_1->set_filter("");
    const std::string typed = rt::trim(sle_1->text());
    const std::string pattern = typed.empty() ? std::string("%") : "%" + typed + "%";
    // The typed text is a LIKE pattern of its own ("%" and "_" stay wildcards); a quote in it is
    // escaped so that it cannot end the constant.
    dw_1->set_filter("(yw_code like " + rt::expr::quote_string(pattern) + ") ");
    dw_1->filter();
}

// Answers with a plain string, unlike the repair-order picker, which returns a StrSelect. Without
// a valid current row the string is empty and the window closes all the same.
void w_wtd_repair_query_ts::cb_2_clicked() {
    const long ll_row = dw_1->current_row();
    const long ll_rowcount = dw_1->row_count();
    std::string is_ywcode;
    if (ll_row >= 1 && ll_row <= ll_rowcount) {
        const rt::Value code = dw_1->item_string(ll_row, "yw_code");
        is_ywcode = code.is_null() ? std::string() : code.as_string();
        if (auto* opener = dynamic_cast<rt::DataWindowControl*>(idt_query.get())) {
            // The order of the two calls matters: the opener goes to the last row first and then
            // ends on the picked one.
            opener->scroll_to_row(ll_rowcount);
            opener->scroll_to_row(ll_row);
        }
    }
    rt::close_with_return(*this, is_ywcode);
}

// Closes without setting an answer, and the card that opened the locator stays as it was.
void w_wtd_repair_query_ts::cb_3_clicked() {
    rt::close(*this);
}

// Works like the picker's double click: the list's own handling comes first, since the window
// closes afterwards, and the current row is what gets returned.
std::int32_t w_wtd_repair_query_ts::dw_1_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row,
                                                       rt::DwObject* dwo) {
    dw_1->doubleclicked(xpos, ypos, row, dwo);
    cb_2_clicked();
    return 0;
}

} // namespace reception
