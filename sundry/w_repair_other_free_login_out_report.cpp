// The non-operating income and expense list: every valid entry of qt_yywsz, read once as the
// window opens and narrowed to a period on the workstation; locate, sort and print over the list.
// Nothing here writes to the database.

#include "sundry/windows.h"

#include "host/global_functions.h"
#include "runtime/core/convert.h"
#include "runtime/core/date_functions.h"
#include "runtime/core/format.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/object.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/windows.h"

#include <algorithm>

namespace sundry {
namespace {

// The pickers are the platform's date-and-time picker: a child window clipping its siblings and
// children, with the check box for no date and the long date format.
constexpr std::uint32_t k_picker_style = 1174405126;

rt::StaticText* caption(rt::Window& window, const char* name, const char* text, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height) {
    rt::StaticText& st = rt::add_control<rt::StaticText>(window, name);
    st.set_text(text);
    st.move(x, y);
    st.resize(width, height);
    return &st;
}

// The window's texts: GB2312, variable pitch.
void set_face(rt::Control& control, const char* face, int size, int weight) {
    rt::Font font = control.font();
    font.face = face;
    font.size = size;
    font.weight = weight;
    font.charset = 134;
    font.pitch = 2;
    control.set_font(font);
}

// A picker's text that is a date, or nothing.
bool valid_date_text(const rt::Value& text) {
    return !text.is_null() && rt::is_date(rt::string_of(text));
}

} // namespace

w_repair_other_free_login_out_report::w_repair_other_free_login_out_report() {
    set_title("营业外收支");
    set_width(4165);
    set_height(1932);
    dw_button->set_y(16);
    dw_button->set_width(4091);
    dw_1->move(50, 456);
    dw_1->resize(3621, 1520);
    dw_1->set_data_object("dw_repair_other_login_out_other_free");

    st_1 = caption(*this, "st_1", "营业外收入、支出日记账", 2359, 280, 1147, 92);
    set_face(*st_1, "黑体", -16, 700);
    st_2 = caption(*this, "st_2", "日期从:", 325, 292, 206, 76);
    set_face(*st_2, "宋体", -9, 400);
    uo_1 = &rt::add_control<host::uo_comctl_datetime>(*this, "uo_1");
    uo_1->move(526, 276);
    uo_1->set_width(567);
    uo_1->set_style(k_picker_style);
    // The period, the query button and the list are reached by Tab in reading order.
    uo_1->set_tab_order(10);
    st_3 = caption(*this, "st_3", "至:", 1125, 292, 87, 76);
    set_face(*st_3, "宋体", -9, 400);
    uo_2 = &rt::add_control<host::uo_comctl_datetime>(*this, "uo_2");
    uo_2->move(1211, 276);
    uo_2->set_width(567);
    uo_2->set_style(k_picker_style);
    uo_2->set_tab_order(15);
    cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
    cb_1->move(1801, 280);
    cb_1->resize(114, 100);
    cb_1->set_tab_order(20);
    set_face(*cb_1, "宋体", -9, 400);
    p_1 = &rt::add_control<rt::Picture>(*this, "p_1");
    p_1->move(1824, 296);
    p_1->resize(73, 60);
    p_1->set_picture_name(".\\bmp\\u_ok.bmp");
    p_1->set_original_size(true);
    p_1->set_enabled(false);
    dw_1->set_tab_order(30);
}

void w_repair_other_free_login_out_report::open() {
    shell::w_fb::open();
    if (dw_1->retrieve() < 1)
        rt::post_event(*this, "ue_insert");
}

std::int32_t w_repair_other_free_login_out_report::resize(std::uint32_t sizetype, std::int16_t newwidth,
                                                          std::int16_t newheight) {
    shell::w_fb::resize(sizetype, newwidth, newheight);
    // A null size reaches the event as 0: lay out with the work space then.
    std::int32_t width = newwidth;
    std::int32_t height = newheight;
    if (width == 0 || height == 0) {
        width = workspace_width();
        height = workspace_height();
    }
    dw_button->move(0, 0);
    dw_button->of_resize(width - dw_button->x(), dw_button->height());
    // The list keeps its place and ends at the work area's right and bottom edges (the full new
    // width from x 50, and a height measured from 250 under the toolbar where the list stands 26
    // lower, put its scroll bars partly outside the window).
    dw_1->resize(std::max(0, width - dw_1->x()), std::max(0, height - dw_1->y()));
    return 0;
}

void w_repair_other_free_login_out_report::ue_find() {
    rt::trigger_event(*dw_1, "pfc_filterdlg");
}

void w_repair_other_free_login_out_report::ue_sort() {
    rt::post_event(*dw_1, "pfc_SortDlg");
}

void w_repair_other_free_login_out_report::ue_print() {
    auto request = rt::create_object_as<host::StrPrint>("str_print");
    request->dw_object = "r_qt_yywsz";
    request->name = title();
    request->dw = dw_1->ref();
    const rt::ObjectRef parm = request->ref();
    m_print_request = std::move(request);
    rt::open_with_parm("win_report_bz", parm, this);
}

void w_repair_other_free_login_out_report::ue_aftersave() {
    rt::post_event(*this, "ue_retrieve");
}

void w_repair_other_free_login_out_report::dw_1_constructor() {
    dw_1->constructor();
    dw_1->of_setsort(true);
    dw_1->of_setbase(true);
    dw_1->of_setfind(true);
    dw_1->of_setfilter(true);
}

void w_repair_other_free_login_out_report::cb_1_clicked() {
    const rt::Value first = host::gf_getdate(*uo_1);
    const rt::Value last = host::gf_getdate(*uo_2);
    if (!valid_date_text(first) || !valid_date_text(last)) {
        rt::beep(5);
        return;
    }
    const std::string filter = "(yw_date >= " + rt::string_of(first) + ") and (yw_date <= " + rt::string_of(last) + ")";
    dw_1->set_filter(filter);
    dw_1->filter();
}

} // namespace sundry
