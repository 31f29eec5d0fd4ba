// The tool purchase order: a header with its lines, both marked as a tool document (xszt 2),
// saved together in one transaction; the printed order; the part picker on the part-code cell,
// the payment request and the locating of a saved order.

#include "sundry/windows.h"

#include "host/structures.h"
#include "runtime/controls/dw_object.h"
#include "runtime/core/convert.h"
#include "runtime/core/decimal.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/dw/syntax_lexer.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/windows.h"
#include "shell/window_centring.h"

#include <string>

namespace sundry {
namespace {

constexpr const char* k_saving = "正在存盘...";

// Null is tested first, so string_of is reached just for a real value. A text of nothing but
// spaces counts as blank too.
bool blank(const rt::Value& v) {
    return v.is_null() || rt::trim(rt::string_of(v)).empty();
}

// A paid order, whichever spelling of the posted state it carries.
bool posted(const std::string& state) {
    return state == "已入账" || state == "已入帐";
}

// Whether the order holds anything the database does not: an order never saved, or changed
// lines or header.
bool unsaved(rt::DataWindowControl& header, rt::DataWindowControl& lines) {
    const long row = header.current_row();
    // Column 0 asks for the status of the whole row. A new row in which nothing has been set is
    // not part of modified_count, so the sum below would miss it.
    const rt::dw::ItemStatus status = header.item_status(row, 0);
    if (status == rt::dw::ItemStatus::New || status == rt::dw::ItemStatus::NewModified)
        return true;
    return header.modified_count() + header.deleted_count() + lines.modified_count() + lines.deleted_count() > 0;
}

bool read_only(rt::DataWindowControl& grid) {
    // Compared in lower case because this window itself writes the property both as "yes" and as
    // "Yes".
    return rt::lower(grid.describe("DataWindow.ReadOnly")) == "yes";
}

} // namespace

w_repair_tool_buy_login::w_repair_tool_buy_login() {
    set_width(3579);
    set_height(2256);
    set_title("工具进货单");
    dw_1->move(37, 220);
    dw_1->resize(3415, 528);
    dw_1->set_data_object("dw_repair_tool_buy_login_main");
    dw_2->move(5, 788);
    // The lines end where the shortcut line under them begins (1284 high, their scroll bar lay
    // under it).
    dw_2->resize(3470, 2028 - 788);
    dw_2->set_data_object("dw_repair_tool_buy_login_detail");
    dw_6->hide();
    dw_6->move(41, 1100);
    dw_6->set_data_object("dw_repair_tool_buy_login_kc_list");
    dw_jhdd->set_data_object("d_car_buy_part_login_main_grid");
    dw_jhddmx->set_data_object("dw_car_buy_part_order_detail");
    dw_button->set_width(3483);
    // The same 2028 as in the height of dw_2: 788 + 1240 = 2028. If one moves, the other must
    // follow, or the line covers the scroll bar again.
    st_1->move(119, 2028);
    st_1111->set_y(1024);
}

// The base class's open is not called, so both transactions are set here, before any event can
// read data. ue_open is triggered and finishes within this call; ue_insert is posted and starts
// its order after the window has opened.
void w_repair_tool_buy_login::open() {
    ::window_center(*this);
    dw_1->set_trans_object(rt::global_sqlca());
    dw_2->set_trans_object(rt::global_sqlca());
    rt::trigger_event(*this, "ue_open");
    rt::post_event(*this, "ue_insert");
}

// The base event runs first because wf_posting_command judges the row that is current afterwards.
void w_repair_tool_buy_login::ue_insert() {
    host::w_jhd_main::ue_insert();
    wf_posting_command();
}

void w_repair_tool_buy_login::ue_retrievedw1() {
    host::w_jhd_main::ue_retrievedw1();
    wf_posting_command();
}

// Returns 1 when the order is committed, 0 when there was nothing to write and -1 when it was
// refused or failed. ue_fk takes nothing but 1 as saved, so these values must keep their meaning.
std::int32_t w_repair_tool_buy_login::ue_save(std::int16_t) {
    const long header = dw_1->current_row();
    if (header < 1)
        return -1;
    // Text still in an edit cell reaches the buffer only through accept_text; without it the
    // counts and the update would miss the last entry. Both grids are asked before either answer
    // is tested.
    const int accepted_1 = dw_1->accept_text();
    const int accepted_2 = dw_2->accept_text();
    if (accepted_1 < 1 || accepted_2 < 1) {
        rt::beep(5);
        return -1;
    }
    if (dw_1->deleted_count() + dw_1->modified_count() + dw_2->deleted_count() + dw_2->modified_count() == 0) {
        rt::beep(5);
        return 0;
    }
    // Triggered, so both events have finished before the fields are checked and the rows are
    // written.
    rt::trigger_event(*this, "ue_presave");
    rt::trigger_event(*this, "ue_sum");

    // The field checks stand before the mark is set and before the first update, so a refusal
    // needs no rollback.
    if (blank(dw_1->item_string(header, "gys"))) {
        rt::message_box(k_saving, "'供应商' 字段不能为空!", rt::Icon::StopSign, rt::Buttons::OK);
        return -1;
    }
    if (blank(dw_1->item_string(header, "ck"))) {
        rt::message_box(k_saving, "'仓库' 字段不能为空!", rt::Icon::StopSign, rt::Buttons::OK);
        return -1;
    }
    const long lines = dw_2->row_count();
    for (long r = 1; r <= lines; ++r) {
        const rt::dw::ItemStatus status = dw_2->item_status(r, 0);
        // Unchanged lines are passed over, and so are new lines with nothing set in them. Those
        // are not written by the update, so an empty line at the end does not stop the save.
        if (status != rt::dw::ItemStatus::DataModified && status != rt::dw::ItemStatus::NewModified)
            continue;
        const char* missing = nullptr;
        if (blank(dw_2->item_string(r, "pjbm")))
            missing = "行,'配件编码' 字段不能为空!";
        else if (blank(dw_2->item_string(r, "pjmc")))
            missing = "行,'配件名称' 字段不能为空!";
        if (missing != nullptr) {
            // The row number is put inside the sentence: a third line without a code gives
            // "第3行,'配件编码' 字段不能为空!". The first missing field found ends the save.
            rt::message_box(k_saving, "第" + std::to_string(r) + missing, rt::Icon::StopSign, rt::Buttons::OK);
            return -1;
        }
    }

    // The mark that the order has been written keeps its warehouse fixed; a failed save gives the
    // row back its earlier mark, so a retrieved order's warehouse stays protected.
    const rt::Value earlier_mark = dw_1->item_number(header, "ismodify");
    // Read before set_item, which changes the status. Setting the mark also makes the header a
    // changed row, so it is written even when just the lines were edited.
    const rt::dw::ItemStatus earlier_status = dw_1->item_status(header, "ismodify");
    dw_1->set_item(header, "ismodify", rt::Value(std::int32_t{1}));
    // The second argument leaves the change flags standing. If the lines, the payment or the
    // commit fail, both grids still know what has to be written at the next try.
    const int header_written = dw_1->update(true, false);
    const int lines_written = dw_2->update(true, false);
    rt::Transaction& sqlca = *rt::global_sqlca();
    // A confirmed payment is booked with the order's posted state, in the same transaction.
    const bool booked = !m_payment || (header_written == 1 && lines_written == 1 &&
                                       wf_book_payment(sqlca, m_payment->amount, m_payment->way));
    // booked is true when no payment waits. With one, wf_book_payment is reached only after both
    // updates returned 1, so no payment is booked for an order that was not written.
    if (header_written == 1 && lines_written == 1 && booked) {
        if (sqlca.commit() == 0) {
            // The flags are cleared only now that the commit has succeeded; a failed commit falls
            // through to the rollback below.
            dw_1->reset_update();
            dw_2->reset_update();
            // Posted, so both events run after this one has returned its 1 to the caller.
            rt::post_event(*this, "ue_aftersave");
            rt::post_event(*this, "ue_retrievedw1");
            dw_1->modify("DataWindow.ReadOnly=yes");
            return 1;
        }
    }
    sqlca.rollback();
    dw_1->set_item(header, "ismodify", earlier_mark);
    // set_item has just marked the column as changed again. A column that was untouched gets its
    // status back; one that was already modified needs nothing, since it is still marked so.
    if (earlier_status == rt::dw::ItemStatus::NotModified || earlier_status == rt::dw::ItemStatus::New)
        dw_1->set_item_status(header, "ismodify", rt::dw::Buffer::Primary, earlier_status);
    rt::message_box("存盘失败...", "请检查输入是否正确!", rt::Icon::StopSign, rt::Buttons::OK);
    return -1;
}

// Hands over the order's number and the name of the print layout, not the rows on the screen. A
// null number goes as an empty text.
void w_repair_tool_buy_login::ue_print() {
    const long row = dw_1->current_row();
    if (row < 1)
        return;
    istr_print.name = "工具进货单";
    istr_print.dw_object = "dw_car_buy_part_gongju_print";
    const rt::Value number = dw_1->item_string(row, "yw_code");
    istr_print.retrieve1 = number.is_null() ? std::string() : number.as_string();
    istr_print.filter = "peijian";
    rt::open_with_parm("win_report_retrieve", istr_print.ref(), this);
}

// Takes the payment of an order in three steps: save what is open, ask in the payment window, then
// set the posted state and let ue_save write state and payment in one transaction.
void w_repair_tool_buy_login::ue_fk() {
    const long row = dw_1->current_row();
    if (row < 1)
        return;
    const rt::Value state = dw_1->item_string(row, "zt");
    // The same condition by which wf_posting_command disables the button. It is tested again here,
    // so an order already posted is not paid twice however the event is reached.
    if (state.is_null() || posted(state.as_string())) {
        rt::beep(5);
        return;
    }
    // The payment is booked with the order as it is stored: what is typed is saved first, so the
    // payment window shows the total that is booked.
    if (dw_1->accept_text() < 1 || dw_2->accept_text() < 1)
        return;
    // An untouched new order counts as unsaved, but ue_save answers 0 for it, so it stops here and
    // no payment window opens.
    if (unsaved(*dw_1, *dw_2) && rt::to_long(rt::trigger_event(*this, "ue_save", {rt::Value(std::int16_t{1})})) != 1)
        return;
    auto request = rt::create_object_as<host::StFk>("st_fk");
    // Read after the save, because ue_save triggers ue_presave and ue_sum and the values may
    // differ from those before.
    const rt::Value number = dw_1->item_string(row, "yw_code");
    const rt::Value supplier = dw_1->item_string(row, "gys");
    const rt::Value total = dw_1->item_decimal(row, "zje");
    request->yw_code = number.is_null() ? std::string() : number.as_string();
    request->khmc = supplier.is_null() ? std::string() : supplier.as_string();
    request->zje = total.is_null() ? rt::Decimal(0) : rt::to_dec(total);
    // A total of -50 ends here without a window, while a null total goes on as 0.
    if (!total.is_null() && request->zje.is_negative())
        return;
    rt::open_with_parm("w_jsjh_fk", request->ref(), this);
    const std::string answer = rt::message()->string_parm();
    // Anything but these two answers, such as an empty text, leaves the order unpaid and
    // unchanged. The answer itself is passed on as the way of payment.
    if (answer != "1" && answer != "0")
        return;

    // The mark and the payment reach the database together, or the card shows the order as it
    // is stored.
    const rt::Value earlier = dw_1->item_string(row, "zt");
    const rt::dw::ItemStatus earlier_status = dw_1->item_status(row, "zt");
    // Besides marking the order, this gives ue_save a change to write; after the save above it
    // could otherwise find nothing and return 0.
    dw_1->set_item(row, "zt", rt::Value("已入帐"));
    m_payment = Payment{answer, request->zje};
    const rt::Value saved = rt::trigger_event(*this, "ue_save", {rt::Value(std::int16_t{1})});
    // m_payment is what tells ue_save to book. It is cleared whatever the result, or the next
    // ordinary save would book the payment a second time.
    m_payment.reset();
    if (saved.is_null() || rt::to_long(saved) != 1) {
        // ue_save has rolled back the database and restored ismodify, but zt was set here and is
        // given back here, with its status if it was unchanged before.
        dw_1->set_item(row, "zt", earlier);
        if (earlier_status == rt::dw::ItemStatus::NotModified)
            dw_1->set_item_status(row, "zt", rt::dw::Buffer::Primary, earlier_status);
        rt::message_box("入账", "入账没有保存，单据仍未入帐!", rt::Icon::StopSign, rt::Buttons::OK);
    }
    wf_posting_command();
}

// Without a row, or with a null state, the button is disabled. An order in '未入账' enables it; '已入账'
// and '已入帐' both disable it. Called after each step here that changes the order shown or its
// state.
void w_repair_tool_buy_login::wf_posting_command() {
    const long row = dw_1->current_row();
    const rt::Value state = row > 0 ? dw_1->item_string(row, "zt") : rt::Value::null(rt::ValueType::String);
    dw_button->of_setenabled("入账", !state.is_null() && !posted(state.as_string()));
}

void w_repair_tool_buy_login::ue_prefind() {
    idw = dw_1->ref();
    istr_query.dw = idw;
    istr_query.dw_object = "d_jh_jhd_main_grid_gjjh";
}

void w_repair_tool_buy_login::ue_find() {
    host::w_jhd_main::ue_find();
    rt::trigger_event(*this, "ue_prefind");
    rt::open_with_parm("w_query", istr_query.ref(), this);
    const std::string number = rt::message()->string_parm();
    // The chosen number is already copied from the message before wf_may_leave_order is called. An
    // empty number ends the search first, so the question about leaving the order comes up only
    // when another one would be loaded.
    if (number.empty() || !wf_may_leave_order("查找"))
        return;
    dw_2->retrieve({rt::Value(number)});
    // The header is retrieved by dates, not by number: the range from 1901 to 2050 brings in the
    // orders, and the filter below narrows them to the one found.
    if (dw_1->retrieve({rt::Value(rt::Date(1901, 1, 1)), rt::Value(rt::Date(2050, 1, 1))}) <= 0)
        return;
    // quote_value makes the number a quoted text of the filter expression, so it is compared as
    // text.
    dw_1->set_filter("yw_code = " + rt::dw::quote_value(number));
    dw_1->filter();
    dw_1->modify("DataWindow.ReadOnly=Yes");
    // This also closes the part picker for a found order, since dw_2_doubleclicked stops when the
    // lines are read-only.
    dw_2->modify("DataWindow.ReadOnly=Yes");
    dw_button->of_setenabled(1, false);
    wf_posting_command();
}

std::int32_t w_repair_tool_buy_login::dw_2_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row,
                                                        rt::DwObject* dwo) {
    host::w_jhd_main::dw_2_doubleclicked(xpos, ypos, row, dwo);
    // The null test must come first, as name() is called on the same pointer. Just the part-code
    // cell opens the picker.
    if (dwo == nullptr || dwo->name() != "pjbm")
        return 0;
    if (read_only(*dw_2))
        return 0;
    rt::open_with_parm("w_car_part_select_jcsp", std::string("M"), this);
    // The cast gives null when the message holds no StrSelect, so closing the picker without a
    // choice leaves the lines as they are.
    auto* picked = dynamic_cast<host::StrSelect*>(rt::message()->power_object_parm().get());
    if (picked == nullptr || picked->s_code.empty())
        return 0;
    // Copied, because picked points into an object held by the message, and later calls may put
    // something else there.
    const std::vector<std::string> codes = picked->s_code;
    // The current line makes way for the picked parts, which are appended at the end: three codes
    // picked in an order of five lines leave seven.
    dw_2->delete_row(dw_2->current_row());
    const long header = dw_1->current_row();
    const rt::Value number = header > 0 ? dw_1->item_string(header, "yw_code") : rt::Value::null(rt::ValueType::String);
    rt::Transaction& sqlca = *rt::global_sqlca();
    for (const std::string& code : codes) {
        const long line = dw_2->insert_row(0);
        // Each code starts from empty values, so a code the part master lacks never takes over
        // the values of the part picked before it.
        rt::Value part{std::string()}, name{std::string()}, car{std::string()}, unit{std::string()};
        rt::Value price{rt::Decimal(0)};
        const rt::Value key(code);
        // A code not found leaves part empty, so the line is added with a blank pjbm, and ue_save
        // refuses it until a code is entered.
        sqlca.select_into("select 配件编码 from ba_car_partinfo_list where 配件编码 = :code", {key}, {part});
        sqlca.select_into("select 配件名称规格 from ba_car_partinfo_list where 配件编码 = :code", {key}, {name});
        sqlca.select_into("select 所属车型 from ba_car_partinfo_list where 配件编码 = :code", {key}, {car});
        sqlca.select_into("select 单位 from ba_car_partinfo_list where 配件编码 = :code", {key}, {unit});
        sqlca.select_into("select 进价 from ba_car_partinfo_list where 配件编码 = :code", {key}, {price});
        if (name.is_null())
            name = rt::Value(std::string());
        // A part without a price in the master starts at 0 instead of null.
        if (price.is_null())
            price = rt::Value(rt::Decimal(0));
        dw_2->set_item(line, "yw_code", number);
        dw_2->set_item(line, "pjbm", part);
        dw_2->set_item(line, "pjmc", name);
        dw_2->set_item(line, "by_1", car);
        dw_2->set_item(line, "dw", unit);
        dw_2->set_item(line, "dj", price);
    }
    return 0;
}

} // namespace sundry
