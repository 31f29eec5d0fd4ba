// The birthday reminder: the customers whose birthday falls within the next N days of the
// server's date, N from the reminder setting 102; built once as the window opens.

#include "customer/list_window.h"
#include "customer/windows.h"

#include "host/toolbar.h"
#include "runtime/core/convert.h"
#include "runtime/core/date_functions.h"
#include "runtime/core/format.h"
#include "runtime/sql/transaction.h"

namespace customer {
namespace {

// The day a birthday falls on in `year`: in a year without 29 February, a birthday on 29
// February falls on 28 February.
rt::Date birthday_in(int year, const rt::Date& birthday) {
    if (rt::Date::is_valid(year, birthday.month(), birthday.day()))
        return rt::Date(year, birthday.month(), birthday.day());
    return rt::Date(year, 2, 28);
}

// Whether the birthday falls on one of the days from `first` to `last`, both included.
bool falls_within(const rt::Date& birthday, const rt::Date& first, const rt::Date& last) {
    for (int year = first.year(); year <= last.year(); ++year) {
        const rt::Date day = birthday_in(year, birthday);
        if (!(day < first) && !(last < day))
            return true;
    }
    return false;
}

} // namespace

w_car_crm_khcar_khsr::w_car_crm_khcar_khsr() {
    set_title("客户生日提醒");
    // The font is copied, changed and set back, so the attributes not named here keep their
    // inherited values.
    rt::Font font = st_1->font();
    font.weight = 700;
    font.size = -10;
    st_1->set_font(font);
    st_1->set_text("");
    st_1->set_alignment(rt::Alignment::Left);
    st_1->move(27, query_line::text_y);
    st_1->resize(1600, 72);
    st_2->hide();
    uo_1->hide();
    uo_2->hide();
    cb_1->hide();
    dw_report->set_data_object("dw_car_crm_khcar_khsr");
    dw_report->move(27, query_line::grid_y);
    dw_report->resize(3990, 1940);
}

void w_car_crm_khcar_khsr::open() {
    host::w_report_class::open();
    rt::Transaction& trans = sqlca();
    rt::Value flag{std::string()};
    rt::Value days{rt::Decimal(0)};
    trans.select_into("select io , shu from vq_kvrp_car_repair_xxtx where id =102 ", {}, {flag, days});
    if (!flag.is_null() && rt::string_of(flag) != "t")
        return;
    rt::DateTime server;
    trans.select_into("select getdate ( ) from sysobjects", {}, {server});

    // The days of the window are the calendar's own, from the server's date to N days after it:
    // a birthday counts by its month and day on one of them.
    const rt::Date first = server.date();
    const bool have_days = !days.is_null();
    const rt::Date last = have_days ? rt::relative_date(first, rt::to_integer(days)) : first;

    dw_report->set_trans_object(&trans);
    const long rows = dw_report->retrieve();
    for (long row = 1; row <= rows; ++row) {
        bool listed = false;
        const rt::Value birthday = dw_report->item_datetime(row, "birthday");
        if (have_days && !birthday.is_null())
            listed = falls_within(rt::to_date(birthday), first, last);
        // The stored remark is no marker: a row outside the window never keeps a "y".
        if (listed)
            dw_report->set_item(row, "bz", rt::Value(std::string("y")));
        else if (!dw_report->item(row, "bz").is_null())
            dw_report->set_item(row, "bz", rt::Value::null(rt::ValueType::String));
    }
    dw_report->set_filter("bz='y'");
    dw_report->filter();
    if (have_days)
        st_1->set_text("以下客户将在" + std::to_string(rt::floor_to_integer(days)) + "天内过生日");
}

std::int32_t w_car_crm_khcar_khsr::resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
    host::w_report_class::resize(sizetype, newwidth, newheight);
    report_window_resize(*this, *dw_button, *dw_report, rt::Value(newwidth), rt::Value(newheight));
    return 0;
}

// Runs only the ancestor's script; the list is built in open() and is not retrieved again here.
std::int32_t w_car_crm_khcar_khsr::cb_1_clicked() {
    const std::int32_t ancestor = host::w_report_class::cb_1_clicked();
    (void)ancestor;
    return 0;
}

void w_car_crm_khcar_khsr::ue_sms() {
    sms_send_list(*dw_report, "mobile");
}

} // namespace customer
