// The lapsed customers: vehicles with at least a number of repair orders that have not come back
// for a number of days, counted back from the computer's date.

#include "customer/list_window.h"
#include "customer/windows.h"

#include "host/toolbar.h"
#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/core/date_functions.h"

namespace customer {

// Finds vehicles by two numbers, a least count of visits and a count of days without a return,
// preset to 2 and 30. The constructor hides the inherited period controls and builds the line that
// reads as a sentence around the two spin fields. Nothing is retrieved until the query button is
// clicked; the click binds the list, turns the days into a cut-off date and passes it on with the
// visits. The SMS event then works on whatever the list holds.
w_car_crm_khcar_lost_serach::w_car_crm_khcar_lost_serach() {
    set_title("客户流失统计");
    st_1->hide();
    st_2->hide();
    uo_1->hide();
    uo_2->hide();
    dw_report->set_data_object("dw_car_crm_khcar_lost_search");

    st_3 = &rt::add_control<rt::StaticText>(*this, "st_3");
    st_3->set_text("以前来过");
    st_3->set_enabled(false);
    st_3->set_alignment(rt::Alignment::Right);
    st_3->move(40, query_line::text_y);
    st_3->resize(250, 64);
    em_1 = &rt::add_control<rt::EditMask>(*this, "em_1");
    em_1->set_mask("#####");
    em_1->set_spin(true);
    em_1->set_increment(1);
    em_1->set_text("2");
    em_1->move(300, query_line::edit_y);
    em_1->resize(250, 84);
    em_1->set_tab_order(10);
    em_2 = &rt::add_control<rt::EditMask>(*this, "em_2");
    // Four digits cap the days at 9999, which keeps the negated value within the 16-bit cast made
    // in the query; a longer mask would need that cast looked at.
    em_2->set_mask("####");
    em_2->set_spin(true);
    em_2->set_increment(1);
    em_2->set_auto_skip(true);
    em_2->set_text("30");
    em_2->move(660, query_line::edit_y);
    em_2->resize(250, 84);
    em_2->set_tab_order(20);
    st_4 = &rt::add_control<rt::StaticText>(*this, "st_4");
    st_4->set_text("次");
    st_4->move(570, query_line::text_y);
    st_4->resize(80, 64);
    st_5 = &rt::add_control<rt::StaticText>(*this, "st_5");
    st_5->set_text("天未来客户");
    st_5->move(930, query_line::text_y);
    st_5->resize(320, 64);
    gb_1 = &rt::add_control<rt::GroupBox>(*this, "gb_1");
    gb_1->set_text("功能查询区");
    rt::Font font = gb_1->font();
    font.face = "Arial";
    gb_1->set_font(font);
    gb_1->move(0, query_line::frame_y);
    gb_1->resize(1620, query_line::frame_height);
    cb_1->move(1290, query_line::button_y);
    dw_report->move(27, query_line::grid_y);
    dw_report->resize(3990, 1940);
}

void w_car_crm_khcar_lost_serach::open() {
    host::w_report_class::open();
}

std::int32_t w_car_crm_khcar_lost_serach::cb_1_clicked() {
    // The list has to be bound before it can retrieve, and open() runs only the ancestor's script,
    // so each click binds it.
    dw_report->set_trans_object(&sqlca());
    // Negated to count backwards: 30 becomes -30, and on 31 March the cut-off is 1 March.
    const std::int32_t days = -rt::text_to_long(em_2->text());
    // The least number of visits: counted in 32 bits, so a large count is no wrapped negative.
    const std::int32_t visits = rt::text_to_long(em_1->text());
    const rt::Date cut_off = rt::relative_date(rt::Clock::today(), static_cast<std::int16_t>(days));
    // By position: the cut-off date first, then the visits.
    dw_report->retrieve({rt::Value(cut_off), rt::Value(visits)});
    return 0;
}

// The numbers of this list stand in "lxdh", not in "mobile" as in the reminder lists.
void w_car_crm_khcar_lost_serach::ue_sms() {
    sms_send_list(*dw_report, "lxdh");
}

} // namespace customer
