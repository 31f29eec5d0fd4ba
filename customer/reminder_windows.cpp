// The date-range reminders (insurance, driving licence, vehicle licence), the spending ranking
// and the maintenance reminder: report windows with a plate field and a car-type drop-down.

#include "customer/list_window.h"
#include "customer/windows.h"

#include "host/global_functions.h"
#include "host/toolbar.h"
#include "runtime/core/date_functions.h"
#include "runtime/core/convert.h"
#include "runtime/core/text.h"

#include <initializer_list>

namespace customer {
namespace {

// The query row under the toolbar: the inherited period, then plate, car type and the button.
constexpr std::int32_t k_row_y = query_line::text_y;
// Edits start 12 above the captions (264 against 276) because they are 84 high and the captions
// 64: the middles fall at 306 and 308, so the row reads as one line.
constexpr std::int32_t k_edit_y = query_line::edit_y;

void place_report_grid(rt::DataWindowControl& grid) {
    grid.move(27, query_line::grid_y);
    grid.resize(3990, 1940);
}

// Lays the four controls out rightwards from x, so one number shifts the whole group. With x =
// 1660 the plate caption starts at 1660, its edit runs from 1800 to 2200, the car-type caption
// starts at 2220 and the drop-down runs from 2360 to 2860.
void place_plate_and_car_type(rt::StaticText& st_3, rt::SingleLineEdit& sle_1, rt::StaticText& st_4,
                              rt::DropDownListBox& ddlb_1, std::int32_t x) {
    st_3.move(x, k_row_y);
    st_3.resize(130, 64);
    st_3.set_alignment(rt::Alignment::Right);
    sle_1.move(x + 140, k_edit_y);
    sle_1.resize(400, 84);
    st_4.move(x + 560, k_row_y);
    st_4.resize(130, 64);
    st_4.set_alignment(rt::Alignment::Right);
    ddlb_1.move(x + 700, k_edit_y);
    // The height of a drop-down includes its opened list, hence 600 in a row whose frame is only
    // 160 high.
    ddlb_1.resize(500, 600);
    ddlb_1.set_allow_edit(true);
}

// Tab walks the query line from left to right, then the grid.
void tab_in_line_order(std::initializer_list<rt::Control*> line) {
    // Steps of ten: a line of six controls gets 10 to 60. The pointers are dereferenced unchecked,
    // so each control must exist before the call.
    std::int16_t order = 10;
    for (rt::Control* control : line) {
        control->set_tab_order(order);
        order = static_cast<std::int16_t>(order + 10);
    }
}

} // namespace

// Shared set-up of the windows that differ only in captions, data object, frame and the blank
// drop-down entry. The controls are created before the calls that place them and number them for
// Tab.
plate_car_type_report::plate_car_type_report(const Values& values) {
    set_title(values.title);
    // A null caption keeps the text the inherited st_1 already has; the vehicle-licence window
    // relies on this.
    if (values.st_1_text != nullptr)
        st_1->set_text(values.st_1_text);
    // The period captions run to six characters: the pickers stand further right.
    st_1->move(0, k_row_y);
    st_1->resize(360, 64);
    uo_1->move(370, k_edit_y);
    st_2->move(965, k_row_y);
    uo_2->move(1060, k_edit_y);
    dw_report->set_data_object(values.data_object);
    st_3 = &rt::add_control<rt::StaticText>(*this, "st_3");
    st_3->set_text(values.st_3_text);
    st_4 = &rt::add_control<rt::StaticText>(*this, "st_4");
    st_4->set_text(values.st_4_text);
    sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
    ddlb_1 = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_1");
    // The fill adds to the list without clearing it, so a blank entry put in here is kept.
    // Choosing it gives an empty text, which turns into the pattern "%%".
    if (values.empty_first_entry) {
        ddlb_1->add_item("");
        ddlb_1->set_vscroll(true);
    }
    // The group ends at 1660 + 700 + 500 = 2860, which leaves 20 before the button at 2880; a
    // wider drop-down or a larger x means moving the button too.
    place_plate_and_car_type(*st_3, *sle_1, *st_4, *ddlb_1, 1660);
    cb_1->move(2880, query_line::button_y);
    place_report_grid(*dw_report);
    tab_in_line_order({uo_1, uo_2, sle_1, ddlb_1, cb_1, dw_report});
    // gb_1 is assigned only when a frame caption is given, so code that uses it must allow for
    // windows without a frame.
    if (values.gb_1_text != nullptr) {
        gb_1 = &rt::add_control<rt::GroupBox>(*this, "gb_1");
        gb_1->set_text(values.gb_1_text);
        gb_1->move(0, query_line::frame_y);
        gb_1->resize(3190, query_line::frame_height);
    }
}

std::int32_t plate_car_type_report::cb_1_clicked() {
    const std::int32_t ancestor = host::w_report_class::cb_1_clicked();
    (void)ancestor; // stored, never consulted
    // The texts go in as typed, since the trimming argument is left at false: a leading blank in
    // the plate field becomes part of the pattern.
    reminder_query(*dw_report, *uo_1, *uo_2, sle_1->text(), ddlb_1->text());
    return 0;
}

void plate_car_type_report::ddlb_1_constructor() {
    car_type_fill(*ddlb_1);
}

// "mobile" is the column the numbers are read from, so a data object used with this handler must
// have it; a window whose list has none overrides the event.
void plate_car_type_report::ue_sms() {
    sms_send_list(*dw_report, "mobile");
}

// The values are positional: title, data object, period caption, plate caption, car-type caption,
// frame caption, blank first entry. Here the null means no frame.
w_car_crm_khcar_bxdq::w_car_crm_khcar_bxdq()
    : plate_car_type_report({"保险到期提醒", "dw_car_crm_khcar_bxdqtx", "保险到期日期:", "车牌;", "车型:", nullptr, false}) {}

w_car_crm_khcar_jzdq::w_car_crm_khcar_jzdq()
    : plate_car_type_report({"驾照到期提醒", "dw_car_crm_khcar_jzdq", "驾照到期日从:", "车牌", "车型", "功能查询区", false}) {}

// The ancestor's resize runs first, so the grid size set afterwards is the one that stays. With
// the toolbar at 0 and 180 high, a height of 2400 gives a grid of 2400 - 0 - 180 - 250 = 1970;
// from its top at 430 it ends exactly at 2400.
std::int32_t w_car_crm_khcar_jzdq::resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
    host::w_report_class::resize(sizetype, newwidth, newheight);
    report_window_resize(*this, *dw_button, *dw_report, rt::Value(newwidth), rt::Value(newheight));
    return 0;
}

// Two nulls with different effects: the first keeps the inherited period caption, the second
// leaves out the frame. The final true asks for the blank drop-down entry.
w_car_crm_khcar_xszdq::w_car_crm_khcar_xszdq()
    : plate_car_type_report({"行驶证到期提醒", "dw_car_crm_khcar_xszdq", nullptr, "车牌", "车型", nullptr, true}) {}

std::int32_t w_car_crm_khcar_xszdq::resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
    host::w_report_class::resize(sizetype, newwidth, newheight);
    report_window_resize(*this, *dw_button, *dw_report, rt::Value(newwidth), rt::Value(newheight));
    return 0;
}

w_car_crm_khcar_xfph::w_car_crm_khcar_xfph()
    : plate_car_type_report({"客户消费排行", "dw_car_crm_khcar_xfph", "结算日期:", "车牌;", "车型:", "查询条件", false}) {}

// Replaces the shared hand-off: this list has no phone column, so the user is told and no numbers
// are gathered.
void w_car_crm_khcar_xfph::ue_sms() {
    sms_no_phone_column();
}

// ---- the maintenance reminder ----

w_car_crm_khcar_khls::w_car_crm_khcar_khls() {
    set_title("客户保养提醒");
    st_1->move(27, k_row_y);
    uo_1->move(247, k_edit_y);
    st_2->move(846, k_row_y);
    uo_2->move(942, k_edit_y);
    dw_report->set_data_object("dw_car_crm_khcar_khby");
    place_report_grid(*dw_report);
    // Both helpers create, place and return a control in one step, so creation order can follow
    // the window's control list while x alone decides where it stands.
    const auto caption = [&](const char* name, const char* text, std::int32_t x, std::int32_t width) {
        rt::StaticText& st = rt::add_control<rt::StaticText>(*this, name);
        st.set_text(text);
        st.move(x, k_row_y);
        st.resize(width, 64);
        return &st;
    };
    const auto edit = [&](const char* name, std::int32_t x, std::int32_t width) {
        rt::SingleLineEdit& sle = rt::add_control<rt::SingleLineEdit>(*this, name);
        sle.move(x, k_edit_y);
        sle.resize(width, 84);
        return &sle;
    };
    // Control list in the window's order; places follow the line "后 N 天 保养公里超过 M 公里 车牌 车型",
    // which starts after the inherited period.
    st_3 = caption("st_3", "车牌", 2580, 110);
    sle_1 = edit("sle_1", 2700, 330);
    st_4 = caption("st_4", "车型", 3050, 110);
    ddlb_1 = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_1");
    ddlb_1->move(3170, k_edit_y);
    ddlb_1->resize(420, 600);
    ddlb_1->set_allow_edit(true);
    st_5 = caption("st_5", "保养公里超过", 1810, 380);
    sle_2 = edit("sle_2", 2200, 250);
    // The blank is trimmed away at query time, so an untouched mileage field reaches the query as
    // an empty text.
    sle_2->set_text(" ");
    sle_4 = edit("sle_4", 1610, 120);
    st_7 = caption("st_7", "后", 1540, 60);
    st_8 = caption("st_8", "天", 1740, 60);
    st_9 = caption("st_9", "公里", 2460, 110);
    gb_1 = &rt::add_control<rt::GroupBox>(*this, "gb_1");
    gb_1->set_text("功能查询区");
    gb_1->move(0, query_line::frame_y);
    gb_1->resize(3910, query_line::frame_height);
    cb_1->move(3620, query_line::button_y);
    // Follows the places on screen, not the creation order: the days field (1610) and the mileage
    // field (2200) come before the plate (2700).
    tab_in_line_order({uo_1, uo_2, sle_4, sle_2, sle_1, ddlb_1, cb_1, dw_report});
}

// Builds its own arguments instead of calling reminder_query, because it needs the day shift and a
// fifth argument, the mileage, which is passed on as text. Unlike in the other reminders, the
// plate and car-type texts are trimmed before the patterns are made.
std::int32_t w_car_crm_khcar_khls::cb_1_clicked() {
    const std::int32_t ancestor = host::w_report_class::cb_1_clicked();
    (void)ancestor; // stored, never consulted
    const std::string cp_text = rt::trim(sle_1->text());
    const std::string cx_text = rt::trim(ddlb_1->text());
    const rt::Decimal shift = rt::text_to_dec(rt::trim(sle_4->text()));
    const std::string mileage = rt::trim(sle_2->text());
    const std::string cx = reminder_pattern(rt::Value(cx_text));
    const std::string cp = reminder_pattern(rt::Value(cp_text));
    // The shift moves both ends later; the second end is one day further on.
    const rt::Date first = rt::relative_date(rt::to_date(host::gf_getdate(*uo_1)), rt::to_integer(rt::Value(shift)));
    // With pickers at 1 and 5 March and a shift of 7, the first bound is 8 March and this one 5 +
    // 1 + 7 = 13 March, the day after the last shifted day.
    const rt::Date after_last = rt::relative_date(rt::to_date(host::gf_getdate(*uo_2)),
                                                  rt::to_integer(rt::Value(rt::Decimal(1) + shift)));
    // Arguments are matched by position, so this order must agree with the data object: period,
    // plate, car type, mileage.
    dw_report->retrieve({rt::Value(first), rt::Value(after_last), rt::Value(cp), rt::Value(cx), rt::Value(mileage)});
    return 0;
}

void w_car_crm_khcar_khls::ddlb_1_constructor() {
    car_type_fill(*ddlb_1);
}

std::int32_t w_car_crm_khcar_khls::resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
    host::w_report_class::resize(sizetype, newwidth, newheight);
    report_window_resize(*this, *dw_button, *dw_report, rt::Value(newwidth), rt::Value(newheight));
    return 0;
}

} // namespace customer
