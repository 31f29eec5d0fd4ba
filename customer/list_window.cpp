// The list windows' shared toolbar behaviours and the report windows' query, drop-down and
// resize behaviours.

#include "customer/list_window.h"

#include "host/global_functions.h"
#include "host/structures.h"
#include "host/toolbar.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/convert.h"
#include "runtime/core/date_functions.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/globals.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/embedded.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/date_picker.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace customer {
namespace {

// The title of the boxes that refuse an SMS hand-off or a print; the row total shows under its own
// title instead.
constexpr const char* k_notice = "提示";


void set_global(std::string_view name, const rt::Value& value) {
    rt::globals().set(name, value);
}

// The print request handed to w_printtool last; it lives until the next print replaces it.
std::unique_ptr<host::StrPrinttool>& last_print_request() {
    // Built on the first call and handed out by reference, so list_print_preview can move a new
    // request in. The print window gets just a reference to the request, which would end with
    // list_print_preview if nothing else owned it.
    static std::unique_ptr<host::StrPrinttool> request;
    return request;
}

} // namespace

rt::Transaction& sqlca() {
    rt::Transaction* transaction = rt::global_sqlca();
    // A missing transaction becomes a run-time error here, so callers such as list_open take the
    // address of the result without a null check.
    if (transaction == nullptr)
        throw rt::RuntimeError("空对象引用: sqlca");
    return *transaction;
}

void toolbar_setup(host::qmx_vo_toolbar& toolbar, std::span<const ToolbarEntry> entries, rt::Window& window) {
    for (const ToolbarEntry& entry : entries) {
        // An entry counts as a separator when both event and caption are empty, whatever its other
        // two texts hold; a caption without an event still makes a button.
        if (entry.is_separator())
            toolbar.of_add();
        else
            toolbar.of_add(entry.bitmap, entry.caption, entry.event, entry.tooltip);
    }
    // The buttons carry event names, not targets; this reference tells the toolbar which window
    // those names belong to.
    toolbar.igo_event = window.ref();
}

void list_open(rt::DataWindowControl& list) {
    list.set_trans_object(&sqlca());
}

void list_open_service_window(std::string_view dialog, rt::DataWindowControl& list, rt::Window& parent) {
    rt::open_with_parm(dialog, list.ref(), &parent);
}

void list_statistic(rt::DataWindowControl& list, rt::Window& parent) {
    list_open_service_window("w_dw_statistic", list, parent);
}

void list_export(rt::DataWindowControl& list, rt::Window& parent) {
    list_open_service_window("w_dw_export", list, parent);
}

void list_filter(rt::DataWindowControl& list, rt::Window& parent) {
    list_open_service_window("w_set_dwfilter", list, parent);
}

void list_locate(rt::DataWindowControl& list, rt::Window& parent) {
    list_open_service_window("w_dw_replace", list, parent);
}

std::string row_total_text(long rows) {
    // Tests compare this text exactly, including the two blanks after the colon: 0 rows give
    // "记录总数：  0 条".
    return "记录总数：  " + std::to_string(rows) + " 条";
}

void list_row_total(const rt::DataWindowControl& list) {
    rt::message_box("统计", row_total_text(list.row_count()), rt::Icon::Information, rt::Buttons::OK);
}

void list_sort_dialog(rt::DataWindowControl& list, rt::Window& parent) {
    rt::open_with_parm("w_set_dwsort", list.ref(), &parent);
    // The answer comes back through the shared message object, so it is read straight after the
    // dialog returns, before another window can put its own parameter there.
    const std::string sort = rt::message()->string_parm();
    // Trimming serves this check alone. A blank answer leaves both the stored criteria and the row
    // order as they were.
    if (rt::trim(sort).empty())
        return;
    list.set_sort(sort);
    // Setting the criteria does not move rows; this call applies them.
    list.sort();
}

void close_window(rt::Window& window) {
    rt::close(window);
}

SmsResult sms_send_list(rt::DataWindowControl& list, std::string_view phone_column) {
    const long rows = list.row_count();
    if (rows <= 0) {
        rt::message_box(k_notice, "无数据,不能发短信");
        return SmsResult::NoRows;
    }
    // Tested before the cast below, where 32768 would turn into -32768, and before any global is
    // written, so a refused list leaves the earlier values in place.
    if (rows > sms_max_rows) {
        // is_shoujicount is a 16-bit integer: a longer list would hand a wrong count on.
        rt::message_box(k_notice, "列表记录数为" + std::to_string(rows) + "条，超过" + std::to_string(sms_max_rows) +
                                      "条，不能发短信，请缩小查询范围!");
        return SmsResult::TooManyRows;
    }
    // This counts rows, not distinct numbers: four rows with one repeated number hand on 4 beside
    // three numbers. It is written before the numbers are checked, so a refusal further down has
    // already changed it.
    set_global("is_shoujicount", rt::Value(static_cast<std::int16_t>(rows)));
    set_global("is_电话号码", rt::Value(std::string()));
    // A null becomes an empty text, so one empty() test in either branch covers both kinds of
    // missing number. Rows count from 1.
    const auto number_of = [&](long row) {
        rt::Value v = list.item_string(row, phone_column);
        return v.is_null() ? std::string() : v.as_string();
    };
    if (rows == 1) {
        const std::string number = number_of(1);
        if (number.empty()) {
            rt::message_box(k_notice, "资料列表中有电话号码为空，请填写电话号码后再发送短信!");
            return SmsResult::EmptyNumber;
        }
        // The length is in bytes and is tested for a single row only; a longer list takes its
        // numbers at any length.
        if (number.size() != 11) {
            rt::message_box(k_notice, "手机号码不正确，请查证!");
            return SmsResult::WrongLength;
        }
        set_global("is_电话号码", rt::Value(number));
    } else {
        // The numbers in the grid's order, each once, each followed by ";".
        std::string numbers;
        // The set only answers whether a number was seen before. The order comes from the string,
        // because a std::set would sort the numbers.
        std::set<std::string> taken;
        for (long row = 1; row <= rows; ++row) {
            std::string number = number_of(row);
            if (number.empty()) {
                // The numbers before the gap are still stored: "111", "", "333" leaves "111;" in
                // the global, and the SMS window stays closed.
                set_global("is_电话号码", rt::Value(numbers));
                rt::message_box(k_notice, "资料列表中有电话号码为空，请填写电话号码后再发送短信!");
                return SmsResult::EmptyNumber;
            }
            if (taken.insert(number).second)
                numbers += number + ";";
        }
        set_global("is_电话号码", rt::Value(numbers));
    }
    // The window gets no parameter, so both globals must be complete by now.
    rt::open("w_sms_main_new");
    return SmsResult::Sent;
}

SmsResult sms_no_phone_column() {
    rt::message_box(k_notice, "该列表中没有手机号码,不能发短信");
    return SmsResult::NoPhoneColumn;
}

void list_print_preview(rt::DataWindowControl& list, rt::Window& window) {
    // Checked before a request is built, so an empty list also leaves the previous request alive.
    if (list.row_count() <= 0) {
        rt::message_box(k_notice, "无打印数据");
        return;
    }
    auto request = rt::create_object_as<host::StrPrinttool>("str_printtool");
    request->str_dw = list.ref();
    const rt::Value& title = rt::globals().get("is_报表标题");
    request->str_title_1 = title.is_null() ? std::string() : rt::string_of(title);
    request->str_title_2 = window.title();
    request->str_title_3 = "todaypage";
    request->str_underline_1 = 0;
    request->str_underline_2 = 0;
    request->str_underline_3 = 0;
    request->str_align_3 = 3;
    // Taken before the move, after which `request` is null and could no longer be asked for its
    // reference.
    const rt::ObjectRef parm = request->ref();
    last_print_request() = std::move(request);
    rt::open_with_parm("w_printtool", parm, &window);
}

std::string reminder_pattern(const rt::Value& text) {
    // As a LIKE pattern "%%" matches any text but no NULL, so an empty field still leaves out rows
    // whose column is null.
    if (text.is_null())
        return "%%";
    const std::string s = rt::string_of(text);
    return s.empty() ? std::string("%%") : "%" + s + "%";
}

std::string trimmed_contains_pattern(std::string_view text) {
    // Blanks inside the text stay: " YY 1 " becomes "%YY 1%".
    const std::string s = rt::trim(text);
    return s.empty() ? std::string("%") : "%" + s + "%";
}

std::string trimmed_exact_pattern(std::string_view text) {
    const std::string s = rt::trim(text);
    return s.empty() ? std::string("%") : s;
}

Period picker_period(const rt::DatePicker& first, const rt::DatePicker& last, std::int16_t shift_days) {
    // Converting to a date drops the pickers' time of day, so the period runs from midnight to
    // midnight.
    const rt::Date from = rt::to_date(host::gf_getdate(first));
    const rt::Date to = rt::to_date(host::gf_getdate(last));
    // The shift moves both ends: 1 to 31 January 2023 with a shift of 30 gives 31 January and 3
    // March 2023.
    return {rt::relative_date(from, shift_days), rt::relative_date(to, std::int64_t{1} + shift_days)};
}

long reminder_query(rt::DataWindowControl& report, const rt::DatePicker& first, const rt::DatePicker& last,
                    std::string_view plate_text, std::string_view car_type_text, bool trim_texts) {
    // Without trimming, a field holding one blank becomes "% %" and finds only texts that contain
    // a blank.
    const std::string cx = reminder_pattern(rt::Value(trim_texts ? rt::trim(car_type_text) : std::string(car_type_text)));
    const std::string cp = reminder_pattern(rt::Value(trim_texts ? rt::trim(plate_text) : std::string(plate_text)));
    const Period period = picker_period(first, last);
    // The arguments go by position: first day, day after the last, plate, car type. Swapping the
    // two patterns would raise no error, since both are texts.
    return report.retrieve({rt::Value(period.first), rt::Value(period.after_last), rt::Value(cp), rt::Value(cx)});
}

void ddlb_fill_from_cursor(rt::DropDownListBox& list, std::string_view select) {
    rt::sql::Cursor cursor(sqlca(), select);
    cursor.open();
    rt::Value value{std::string()};
    // Any result other than 0 ends the loop, whether the rows ran out or a fetch failed; the
    // entries added so far stay.
    while (cursor.fetch_into({value}) == 0)
        list.add_item(value);
    cursor.close();
}

void car_type_fill(rt::DropDownListBox& list) {
    ddlb_fill_from_cursor(list, "select distinct mc from BA_kvrp_car_type_info ");
}

void report_window_resize(rt::Window& window, host::qmx_vo_toolbar& toolbar, rt::DataWindowControl& grid,
                          const rt::Value& newwidth, const rt::Value& newheight) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // One null is enough to discard both values, so width and height always come from the same
    // source.
    if (newwidth.is_null() || newheight.is_null()) {
        width = window.workspace_width();
        height = window.workspace_height();
    } else {
        width = rt::to_long(newwidth);
        height = rt::to_long(newheight);
    }
    // The move comes first because the sizes below read the toolbar's x and y. At height 2000 with
    // a toolbar 180 high the grid gets 2000 - 0 - 180 - 250 = 1570.
    toolbar.move(0, 0);
    toolbar.of_resize(std::max(0, width - toolbar.x()), toolbar.height());
    // The grid keeps its place and ends at the work area's right edge (the full new width from
    // its x put its vertical scroll bar partly outside the window).
    grid.resize(std::max(0, width - grid.x()), std::max(0, height - toolbar.y() - toolbar.height() - 250));
}

} // namespace customer
