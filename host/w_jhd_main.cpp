// The purchase-document window: its controls, toolbar and shortcut keys, the new document with its
// order number, the amounts, the number check before a save and the re-reading of a saved order.

#include "host/w_jhd_main.h"

#include "host/unsaved_edits.h"
#include "runtime/controls/dw_object.h"
#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/core/decimal.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/dw/definition.h"
#include "runtime/dw/expr/lexer.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/sql/embedded.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/windows.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace host {
namespace {

// Keeps a header row in dw_1 and its lines in dw_2 in step: a change of sl or dj posts ue_sum,
// which recomputes the line amounts and the header total. number_order runs from ue_presave and
// again from dw_1_updatestart, the second time inside the write transaction; m_header_refused
// carries that outcome to dw_2_updatestart. New order, refresh and close go through
// wf_may_leave_order before edits can be lost. The ue_save here writes nothing and reports 0,
// which does not count as saved.
constexpr const char* code_prefix = "GJ";
constexpr std::size_t max_serial_digits = 18; // what fits a 64-bit count

u_dw& grid(rt::Window& window, const char* name, std::int32_t x, std::int32_t y, std::int32_t width,
           std::int32_t height) {
    // The control's name is also the prefix of its events in register_jhd_main, such as
    // "dw_2.itemchanged", so the two must be changed together.
    auto& dw = rt::add_control<u_dw>(window, name);
    dw.move(x, y);
    dw.resize(width, height);
    return dw;
}

// A hidden list that nobody types into.
void hidden_list(u_dw& dw, const char* data_object) {
    dw.hide();
    // A null name leaves the control without a data object, as for dw_3, dw_4 and dw_5. Read-only
    // is set last so that it applies to the object just loaded.
    if (data_object != nullptr)
        dw.set_data_object(data_object);
    dw.modify("DataWindow.ReadOnly=yes");
}

bool is_blank(const rt::Value& text) {
    // Null has to be tested before the text is read. An empty text and one of spaces only are
    // blank as well; a tab is not.
    if (text.is_null())
        return true;
    for (char c : text.as_string())
        if (c != ' ')
            return false;
    return true;
}

bool is_new(rt::dw::ItemStatus status) {
    // Both states mean a row that was inserted here and is not yet in the database; NewModified
    // has also been given values.
    return status == rt::dw::ItemStatus::New || status == rt::dw::ItemStatus::NewModified;
}

bool has_column(const u_dw& dw, const char* column) {
    // The constructor gives dw_1 and dw_2 no data object, so column use is guarded by this test.
    // Column numbers start at 1, and a result of 0 or less means there is no such column.
    return dw.engine().has_definition() && dw.engine().column_id(column) > 0;
}

bool is_read_only(u_dw& dw) {
    return dw.describe("DataWindow.ReadOnly") == "yes";
}

// The serial of an order number of the day (`prefix` followed by digits only, blanks after them
// allowed), or nothing for a number of another form.
std::optional<std::uint64_t> serial_of(const std::string& code, const std::string& prefix) {
    // Only the end index moves, so a blank-padded value whose serial part is "0012  " still reads
    // as 12.
    std::size_t end = code.size();
    while (end > 0 && code[end - 1] == ' ')
        --end;
    // At least one digit must follow the prefix. The first test also protects the unsigned
    // subtraction and the indexing by prefix length below. With at most 18 digits the serial stays
    // under 10^18, so neither the sum below nor adding one to it can overflow 64 bits.
    if (end <= prefix.size() || end - prefix.size() > max_serial_digits)
        return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = code[i];
        // Only the stored number is folded to capitals, so "gj" matches "GJ"; the prefix passed in
        // must already be in capitals.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i])
            return std::nullopt;
    }
    std::uint64_t serial = 0;
    for (std::size_t i = prefix.size(); i < end; ++i) {
        if (code[i] < '0' || code[i] > '9')
            return std::nullopt;
        // For "0012" the value runs 0, 0, 1, 12.
        serial = serial * 10 + static_cast<std::uint64_t>(code[i] - '0');
    }
    return serial;
}

std::string code_for(const std::string& prefix, std::uint64_t serial) {
    char digits[32];
    // Four digits is a minimum width, not a limit: 7 gives "0007" and 10000 gives "10000".
    std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(serial));
    return prefix + digits;
}

// The retrieval arguments that read the order `code` with the grid's object: the order number for
// each string argument, the widest period for date arguments (the first the earliest day, the
// others the latest), nothing for the others.
std::vector<rt::Value> arguments_for(const u_dw& dw, const std::string& code) {
    std::vector<rt::Value> arguments;
    bool first_day = true;
    // The grid must have a definition, which callers check first. Values are matched to arguments
    // by position, so each branch appends exactly one, a null where there is nothing to give.
    for (const rt::dw::RetrievalArgument& argument : dw.engine().definition().table().arguments) {
        switch (argument.type) {
        case rt::dw::ArgumentType::String:
            arguments.emplace_back(code);
            break;
        case rt::dw::ArgumentType::Date:
        case rt::dw::ArgumentType::DateTime: {
            // The flag is shared by both date types: a Date followed by a DateTime gets the early
            // day for the first and the late day for the second.
            const bool earliest = first_day;
            first_day = false;
            const rt::Date day = earliest ? rt::Date(1900, 1, 1) : rt::Date(9999, 12, 31);
            if (argument.type == rt::dw::ArgumentType::Date)
                arguments.emplace_back(day);
            else
                arguments.emplace_back(rt::DateTime(day, earliest ? rt::Time() : rt::Time(23, 59, 59)));
            break;
        }
        case rt::dw::ArgumentType::Number:
            arguments.push_back(rt::Value::null(rt::ValueType::Double));
            break;
        case rt::dw::ArgumentType::Time:
            arguments.push_back(rt::Value::null(rt::ValueType::Time));
            break;
        }
    }
    return arguments;
}

// Rows of the lines that a save writes: every row of the primary and filter buffers except new
// rows nobody typed into.
template <class F> void for_each_written_line(u_dw& dw, F&& action) {
    for (rt::dw::Buffer buffer : {rt::dw::Buffer::Primary, rt::dw::Buffer::Filter}) {
        // The count is taken once per buffer, so the action must not insert or delete rows.
        const long count = dw.engine().buffer_row_count(buffer);
        for (long row = 1; row <= count; ++row) {
            // Column 0 asks for the status of the row as a whole.
            if (dw.engine().item_status(row, 0, buffer) == rt::dw::ItemStatus::New)
                continue;
            action(buffer, row);
        }
    }
}

} // namespace

w_jhd_main::w_jhd_main() {
    set_size(3579, 2256);
    dw_button = &rt::add_control<datawin_toolbar>(*this, "dw_button");
    dw_button->move(0, 0);
    dw_button->resize(3483, 180);
    dw_1 = &grid(*this, "dw_1", 37, 220, 3415, 528);
    dw_1->set_tab_order(10);
    // The lines end where the shortcut line st_1 begins.
    dw_2 = &grid(*this, "dw_2", 5, 788, 3470, 2028 - 788);
    dw_2->set_tab_order(20);
    dw_2->set_vscroll_bar(true);
    dw_2->set_hscroll_bar(true);
    dw_3 = &grid(*this, "dw_3", 0, 0, 500, 300);
    dw_4 = &grid(*this, "dw_4", 0, 0, 500, 300);
    dw_5 = &grid(*this, "dw_5", 0, 0, 500, 300);
    for (u_dw* dw : {dw_3, dw_4, dw_5})
        hidden_list(*dw, nullptr);

    // The stock list and its caption, shown by F7 over the lines.
    st_1111 = &rt::add_control<rt::StaticText>(*this, "st_1111");
    st_1111->set_text("库存");
    st_1111->move(41, 1024);
    st_1111->resize(600, 64);
    st_1111->hide();
    // The list covers y 1100 to 2000, inside the area of dw_2 (788 to 2028), which is why
    // wf_switch_stock also brings it to the top.
    dw_6 = &grid(*this, "dw_6", 41, 1100, 3400, 900);
    dw_6->set_vscroll_bar(true);
    dw_6->set_hscroll_bar(true);
    dw_6->hide();

    dw_jhdd = &grid(*this, "dw_jhdd", 0, 0, 1500, 600);
    hidden_list(*dw_jhdd, "d_car_buy_part_login_main_grid");
    dw_jhddmx = &grid(*this, "dw_jhddmx", 0, 0, 1500, 600);
    hidden_list(*dw_jhddmx, "dw_car_buy_part_order_detail");
    dw_time = &grid(*this, "dw_time", 0, 0, 600, 80);
    hidden_list(*dw_time, "d_databasetime");

    st_1 = &rt::add_control<rt::StaticText>(*this, "st_1");
    st_1->set_text("快捷键：F1帮助，F3查找，F4入账，F5刷新，F7切换到库存，F8打印，F10显示成本，F11历史，F12保存，"
                   "ESC退出，Insert新单，Delete删除");
    // The font is copied, changed and set back, so its other attributes stay as they were.
    rt::Font font = st_1->font();
    font.face = "宋体";
    font.charset = 134;
    st_1->set_font(font);
    // The y of 2028 is also the bottom edge of dw_2 (788 + 1240); move both together.
    st_1->move(119, 2028);
    st_1->resize(3300, 64);

    is_unposted_where = " ( qp_jhdmain.yw_code  not in  (SELECT qp_jhdmain.yw_code  FROM qp_jhdmain  WHERE "
                        "( qp_jhdmain.bz is null or qp_jhdmain.bz <> '是' )) )";
}

w_jhd_main::~w_jhd_main() = default;

void w_jhd_main::dw_button_constructor() {
    // The order of the buttons matters: ue_insert enables the save button by its position, 1.
    dw_button->of_add("pics\\wtb_save.bmp", "保存", "ue_save", "保存");
    dw_button->of_add("pics\\wtb_print.bmp", "打印", "ue_print", "打印");
    dw_button->of_add("pics\\wtb_other.bmp", "入账", "ue_fk", "入账");
    dw_button->of_add("pics\\wtb_find.bmp", "查找", "ue_find", "查找");
    dw_button->of_add("pics\\wtb_new.bmp", "新单", "ue_insert", "新单");
    dw_button->of_add("pics\\wtb_undo.bmp", "刷新", "ue_retrievedw1", "刷新");
    dw_button->of_add();
    dw_button->of_add("pics\\wtb_close.bmp", "关闭", "ue_close", "关闭");
    // The event names given above are this window's own, so the toolbar is handed the window as
    // their object.
    dw_button->igo_event = ref();
}

rt::Transaction* w_jhd_main::transaction() const {
    // The header grid's own connection comes first, so that number checks run where the header is
    // written. The result may be null when neither is set, and callers test for that.
    if (rt::Transaction* bound = dw_1->engine().transaction())
        return bound;
    return rt::global_sqlca();
}

std::optional<bool> w_jhd_main::code_in_use(rt::Transaction& tr, const std::string& code) {
    rt::Value count = rt::Value::null(rt::ValueType::Long);
    const std::int32_t found = tr.select_into(
        "select count ( * ) from VQ_kvrp_qipei_JH_Stock_main where yw_code = :code", {rt::Value(code)}, {count});
    // There are three outcomes: in use, free, and an empty result when the query failed. Code 100
    // means no row and counts as free. Callers must not take the empty result for free.
    if (found != 0 && found != 100)
        return std::nullopt;
    return found == 0 && !count.is_null() && rt::to_long(count) > 0;
}

std::optional<std::string> w_jhd_main::wf_new_code(const rt::Date& day) {
    rt::Transaction* tr = transaction();
    if (tr == nullptr)
        return std::nullopt;
    char date_digits[16];
    // Year, month and day are padded to a fixed eight digits, so the serial begins at the same
    // place for each day.
    std::snprintf(date_digits, sizeof date_digits, "%04d%02d%02d", day.year(), day.month(), day.day());
    const std::string prefix = std::string(code_prefix) + date_digits;

    // The highest serial of the day, read as a number: "GJ...10000" counts above "GJ...9999".
    std::uint64_t highest = 0;
    rt::sql::Cursor numbers(*tr, "select yw_code from VQ_kvrp_qipei_JH_Stock_main where yw_code like :prefix");
    // The pattern only narrows the search. Numbers with other characters after the prefix are
    // fetched too, and serial_of drops them.
    if (numbers.open({rt::Value(prefix + "%")}) != 0)
        return std::nullopt;
    rt::Value code;
    std::int32_t fetched = 0;
    while ((fetched = numbers.fetch_into({code})) == 0) {
        if (code.is_null())
            continue;
        if (std::optional<std::uint64_t> serial = serial_of(code.as_string(), prefix); serial && *serial > highest)
            highest = *serial;
    }
    numbers.close();
    // Code 100 is the normal end of the rows. After another code the highest serial may come from
    // a partial read, so no number is given out.
    if (fetched != 100)
        return std::nullopt;

    // A number written in another form may still take the next one.
    for (std::uint64_t serial = highest + 1;; ++serial) {
        // With no order that day highest is 0 and the first candidate ends in 0001; after 0012
        // comes 0013. Gaps lower down are not filled. Each candidate is checked on its own, and a
        // failed check ends the search without a number.
        const std::string candidate = code_for(prefix, serial);
        const std::optional<bool> used = code_in_use(*tr, candidate);
        if (!used)
            return std::nullopt;
        if (!*used)
            return candidate;
    }
}

void w_jhd_main::ue_insert() {
    // The question comes first because the resets below discard whatever is unsaved.
    if (!wf_may_leave_order("新单"))
        return;
    // ue_retrievedw1 leaves a filter for a single order number on dw_1, which must not go on to
    // hide the new header. Setting a filter has no effect until filter() runs.
    dw_1->set_filter("");
    dw_1->filter();
    dw_1->reset();
    dw_2->reset();
    // The previous order may have left the grids read-only, and wf_delete_line also refuses to
    // work on a read-only dw_2.
    dw_1->modify("DataWindow.ReadOnly=no");
    dw_2->modify("DataWindow.ReadOnly=no");
    dw_button->of_setenabled(1, true);

    // Row 0 means append; the return value is the new row's number, or not positive on failure.
    const long header = dw_1->insert_row(0);
    if (header > 0) {
        dw_1->scroll_to_row(header);
        // The number is the window's, not the user's: the header stays untouched until typed into.
        if (has_column(*dw_1, "yw_code")) {
            // If no number can be made, the field stays blank and number_order tries again at the
            // save.
            if (std::optional<std::string> code = wf_new_code(rt::Clock::today())) {
                dw_1->set_item(header, "yw_code", rt::Value(*code));
                // set_item marks the row as changed. Without putting New back, wf_may_leave_order
                // would ask about an order nobody has typed into.
                dw_1->set_item_status(header, 0, rt::dw::Buffer::Primary, rt::dw::ItemStatus::New);
            }
        }
    }
    const long line = dw_2->insert_row(0);
    if (line > 0)
        dw_2->scroll_to_row(line);
}

void w_jhd_main::ue_presave() {
    // No write transaction is opened here, so a number found free may be taken before the header
    // is written; dw_1_updatestart repeats the check for that reason.
    if (std::optional<std::string> failure = number_order())
        throw rt::RuntimeError(*failure);
}

std::int32_t w_jhd_main::dw_1_updatestart() {
    rt::Transaction* tr = transaction();
    if (tr == nullptr)
        return 0;
    // The number is made again inside the write transaction: from here to the commit no other
    // desk can save, so a number found free here is still free when the header is written.
    std::optional<std::string> failure;
    // The numbering runs only once the write transaction has begun; otherwise the database's error
    // text becomes the failure.
    if (tr->begin_write() != 0)
        failure = tr->sql_err_text();
    else
        failure = number_order();
    // Stored on success too, so that a refusal from an earlier attempt does not hold back the
    // lines of this one.
    m_header_refused = failure.has_value();
    if (!failure)
        return 0;
    // The refusal takes the same route as a database error, through dberror on dw_1, with an empty
    // statement text because no statement was sent. Returning 1 afterwards stops the update.
    rt::trigger_event(*dw_1, "dberror",
                      {rt::Value(tr->sql_db_code()), rt::Value(*failure), rt::Value(std::string()),
                       rt::Value(static_cast<std::int32_t>(rt::dw::Buffer::Primary)),
                       rt::Value(static_cast<std::int32_t>(std::max<long>(dw_1->current_row(), 0)))});
    return 1;
}

std::int32_t w_jhd_main::dw_2_updatestart() {
    // The lines of a header that was refused are not written either: the refusal was reported
    // once, and the lines would only wait for the same lock again.
    const bool refused = m_header_refused;
    // The flag is used up here, so one refusal affects one update of the lines.
    m_header_refused = false;
    rt::Transaction* tr = transaction();
    return refused && tr != nullptr && !tr->in_write() ? 1 : 0;
}

// An empty result means success and a text is the reason for failure. A missing header row or
// number column also counts as success, since there is nothing to number.
std::optional<std::string> w_jhd_main::number_order() {
    const long header = dw_1->current_row();
    if (header < 1 || !has_column(*dw_1, "yw_code"))
        return std::nullopt;
    rt::Value code = dw_1->item_string(header, "yw_code");
    // A blank number is replaced whatever the row's status. A filled one is checked only on a row
    // not yet saved; a saved order keeps its number.
    bool renumber = is_blank(code);
    rt::Transaction* tr = transaction();
    if (!renumber && is_new(dw_1->item_status(header, 0))) {
        // Another window may have saved this number since it was given.
        const std::optional<bool> used = tr != nullptr ? code_in_use(*tr, code.as_string()) : std::nullopt;
        // A check that could not be made stops the save, since treating the number as free could
        // give two orders the same one.
        if (!used)
            return "无法检查进货单号: " + (tr != nullptr ? tr->sql_err_text() : std::string());
        renumber = *used;
    }
    if (renumber) {
        const std::optional<std::string> fresh = wf_new_code(rt::Clock::today());
        if (!fresh)
            return "无法生成进货单号: " + (tr != nullptr ? tr->sql_err_text() : std::string());
        // Unlike in ue_insert, the changed status is left on the header, so the new number is part
        // of what gets written.
        dw_1->set_item(header, "yw_code", rt::Value(*fresh));
        code = rt::Value(*fresh);
    }

    if (!has_column(*dw_2, "yw_code"))
        return std::nullopt;
    // Every line carries its header's number; a line nobody typed into stays untouched.
    rt::dw::Engine& lines = dw_2->engine();
    // Filtered-out lines are written by a save too, so they need the number as much as the visible
    // ones.
    for (rt::dw::Buffer buffer : {rt::dw::Buffer::Primary, rt::dw::Buffer::Filter}) {
        const long count = lines.buffer_row_count(buffer);
        for (long row = 1; row <= count; ++row) {
            const rt::Value own = lines.item_string(row, "yw_code", buffer);
            // Setting an equal value would still mark the line as changed and have it written
            // again for nothing.
            if (!own.is_null() && own.as_string() == code.as_string())
                continue;
            // The status is read before set_item, which changes it. Only New is put back; other
            // lines stay marked as changed so that their number reaches the database.
            const rt::dw::ItemStatus status = lines.item_status(row, 0, buffer);
            lines.set_item(buffer, row, "yw_code", code);
            if (status == rt::dw::ItemStatus::New)
                lines.set_item_status(row, 0, buffer, rt::dw::ItemStatus::New);
        }
    }
    return std::nullopt;
}

void w_jhd_main::ue_sum() {
    rt::Decimal total;
    if (has_column(*dw_2, "sl") && has_column(*dw_2, "dj") && has_column(*dw_2, "je")) {
        rt::dw::Engine& lines = dw_2->engine();
        for_each_written_line(*dw_2, [&](rt::dw::Buffer buffer, long row) {
            const rt::Value sl = lines.item_decimal(row, "sl", buffer);
            const rt::Value dj = lines.item_decimal(row, "dj", buffer);
            // A null quantity or price counts as zero, so a half-filled line adds nothing to the
            // total.
            const rt::Decimal quantity = sl.is_null() ? rt::Decimal() : sl.as<rt::Decimal>();
            const rt::Decimal price = dj.is_null() ? rt::Decimal() : dj.as<rt::Decimal>();
            // Each line is rounded before it is added, so the header equals the sum of the line
            // amounts. Three lines of 1 at 0.333 give 0.33 each and 0.99 in all, where rounding
            // only the sum would give 1.00.
            const rt::Decimal amount = (quantity * price).round(2);
            const rt::Value je = lines.item_decimal(row, "je", buffer);
            // Written only when it differs, so that a recalculation does not mark unchanged lines
            // as edited. A null amount is filled in even when the result is zero.
            if (je.is_null() || je.as<rt::Decimal>() != amount)
                lines.set_item(buffer, row, "je", rt::Value(amount));
            total = total + amount;
        });
    }
    const long header = dw_1->current_row();
    if (header < 1 || !has_column(*dw_1, "zje"))
        return;
    const rt::Value zje = dw_1->item_decimal(header, "zje");
    // The same rule protects the header: opening and summing an order whose total is right leaves
    // it unmodified.
    if (zje.is_null() || zje.as<rt::Decimal>() != total)
        dw_1->set_item(header, "zje", rt::Value(total));
}

void w_jhd_main::ue_retrievedw1() {
    const long header = dw_1->current_row();
    if (header < 1 || !has_column(*dw_1, "yw_code"))
        return;
    // An order that was never saved has nothing to read again; what is typed stays.
    if (is_new(dw_1->item_status(header, 0)))
        return;
    const rt::Value code = dw_1->item_string(header, "yw_code");
    if (is_blank(code))
        return;
    if (!wf_may_leave_order("刷新"))
        return;
    const std::string number = code.as_string();
    // The filter is set before the retrieve so that it applies to the rows read, and it keeps dw_1
    // to this order even if its object has no string argument. Quoting keeps a quote mark in the
    // number from ending the expression early.
    dw_1->set_filter("yw_code = " + rt::expr::quote_string(number));
    const std::vector<rt::Value> header_arguments = arguments_for(*dw_1, number);
    dw_1->retrieve(header_arguments);
    // arguments_for reads the definition without testing for it, so a grid with no data object is
    // skipped.
    if (dw_2->engine().has_definition()) {
        const std::vector<rt::Value> arguments = arguments_for(*dw_2, number);
        dw_2->retrieve(arguments);
    }
}

std::int32_t w_jhd_main::ue_save(std::int16_t abswitch) {
    (void)abswitch;
    return 0;
}

void w_jhd_main::ue_close() {
    // Unsaved edits are not asked about here, since closing runs closequery, which does it.
    rt::close(*this);
}

std::int32_t w_jhd_main::closequery() {
    // A result of 1 keeps the window open.
    return wf_may_leave_order("关闭") ? 0 : 1;
}

bool w_jhd_main::wf_may_leave_order(std::string_view title) {
    // Text still in the edit box is not yet in the buffer. Without these calls the last value
    // typed would be missing from the counts below and could be lost without a question.
    dw_1->accept_text();
    dw_2->accept_text();
    // Deleted rows count as edits too, as they are only removed from the database at a save.
    if (dw_1->modified_count() + dw_1->deleted_count() + dw_2->modified_count() + dw_2->deleted_count() < 1)
        return true;
    // The save is passed as an action for may_drop_edits to call. It goes through the event by
    // name, and only a result of 1 counts as saved; null, 0 or another value means the edits are
    // still unsaved.
    return may_drop_edits(title, [this] {
        const rt::Value saved = rt::trigger_event(*this, "ue_save", {rt::Value(std::int16_t{1})});
        return !saved.is_null() && rt::to_long(saved) == 1;
    });
}

std::int32_t w_jhd_main::dw_2_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row,
                                            rt::DwObject* dwo) {
    return dw_2->doubleclicked(xpos, ypos, row, dwo);
}

std::int32_t w_jhd_main::dw_2_itemchanged(std::int32_t row, rt::DwObject* dwo, std::string data) {
    // The grid's own handler runs first and its result is returned unchanged, so it keeps the say
    // over whether the value is accepted.
    const std::int32_t own = dw_2->itemchanged(row, dwo, data);
    // The sum is posted, not triggered, because the new value reaches the buffer only after this
    // event. With sl going from 2 to 5 at a dj of 10, summing now would still give 20 instead of
    // 50.
    if (dwo != nullptr && (rt::lower(dwo->name()) == "sl" || rt::lower(dwo->name()) == "dj"))
        rt::post_event(*this, "ue_sum");
    return own;
}

void w_jhd_main::wf_switch_stock() {
    if (dw_6->is_visible()) {
        dw_6->hide();
        st_1111->hide();
        return;
    }
    if (dw_6->engine().has_definition()) {
        // A transaction set earlier is kept; only an unbound list gets the window's.
        if (dw_6->engine().transaction() == nullptr) {
            if (rt::Transaction* tr = transaction())
                dw_6->set_trans_object(tr);
        }
        // The list is read afresh each time it is shown. An object that declares arguments is not
        // retrieved, because there are no values for them here.
        if (dw_6->engine().transaction() != nullptr && dw_6->engine().definition().table().arguments.empty())
            dw_6->retrieve();
    }
    st_1111->show();
    dw_6->show();
    st_1111->bring_to_top();
    dw_6->bring_to_top();
}

void w_jhd_main::wf_delete_line() {
    const long row = dw_2->current_row();
    // A current row below 1 means there is no line to delete.
    if (row < 1 || is_read_only(*dw_2))
        return;
    // The row moves to the delete buffer and leaves the database only when the lines are saved.
    dw_2->delete_row(row);
}

// Must be called inside the order's write transaction. It neither commits nor rolls back, so on
// false the caller has to deal with what was already written.
bool w_jhd_main::wf_book_payment(rt::Transaction& tr, const rt::Decimal& amount, const std::string& way) {
    const long header = dw_1->current_row();
    if (header < 1 || !has_column(*dw_1, "yw_code") || !has_column(*dw_1, "gys"))
        return false;
    // The ledger numbers its rows itself; the order's own write holds the database, so the next
    // number cannot be taken by another writer before the commit.
    rt::Value last = rt::Value::null(rt::ValueType::Long);
    if (tr.select_into("select max ( xh ) from VQ_kvrp_repair_jiesuan_main", {}, {last}) != 0)
        return false;
    // An empty ledger gives a null maximum and the number 1; a maximum of 41 gives 42.
    const std::int32_t number = last.is_null() ? 1 : static_cast<std::int32_t>(rt::to_long(last)) + 1;
    // Values are listed in the order of the placeholders. The amount appears twice, once for :due
    // and once for :paid.
    return tr.execute("insert into VQ_kvrp_repair_jiesuan_main ( xh, yw_date, yw_code, kh, zt, qc, bcfse, bcsk, "
                      "bcye, qm, rzfangshi, xszt ) values ( :xh, :day, :code, :party, 'jh', 0, :due, :paid, 0, 0, "
                      ":way, 1 )",
                      {rt::Value(number), rt::Value(rt::Clock::today()), dw_1->item_string(header, "yw_code"),
                       dw_1->item_string(header, "gys"), rt::Value(amount), rt::Value(amount), rt::Value(way)}) == 0;
}

std::int32_t w_jhd_main::key(std::int32_t key, std::uint32_t keyflags) {
    // Combinations with Shift or Ctrl are left alone, so that Ctrl+Insert, for one, does not start
    // a new order.
    if (keyflags != 0)
        return 0;
    const auto is = [key](rt::Key k) { return key == rt::key_code(k); };
    // The function keys have consecutive codes, so F12 is the code of F1 plus 11.
    const auto function_key = [key](int n) { return key == rt::key_code(rt::Key::F1) + n - 1; };
    // Apart from F7 and Delete, the keys trigger the same event names as the toolbar buttons, so
    // key and button reach the same handler.
    if (is(rt::Key::Insert))
        rt::trigger_event(*this, "ue_insert");
    else if (function_key(12))
        rt::trigger_event(*this, "ue_save", {rt::Value(std::int16_t{1})});
    else if (function_key(8))
        rt::trigger_event(*this, "ue_print");
    else if (function_key(4))
        rt::trigger_event(*this, "ue_fk");
    else if (function_key(3))
        rt::trigger_event(*this, "ue_find");
    else if (function_key(5))
        rt::trigger_event(*this, "ue_retrievedw1");
    else if (function_key(7))
        wf_switch_stock();
    else if (is(rt::Key::Delete))
        wf_delete_line();
    else if (is(rt::Key::Escape))
        rt::trigger_event(*this, "ue_close");
    return 0;
}

void register_jhd_main(rt::Library& library) {
    // A name with a control in front of the dot ties the handler to that control's event; the
    // others belong to the window. The strings must match those used by the toolbar, trigger_event
    // and post_event, as the compiler does not check them.
    library.add_class<w_jhd_main>("w_jhd_main", "window")
        .event("dw_button.constructor", &w_jhd_main::dw_button_constructor)
        .event("ue_open", &w_jhd_main::ue_open)
        .event("ue_insert", &w_jhd_main::ue_insert)
        .event("ue_presave", &w_jhd_main::ue_presave)
        .event("ue_sum", &w_jhd_main::ue_sum)
        .event("ue_aftersave", &w_jhd_main::ue_aftersave)
        .event("ue_retrievedw1", &w_jhd_main::ue_retrievedw1)
        .event("ue_save", &w_jhd_main::ue_save)
        .event("ue_print", &w_jhd_main::ue_print)
        .event("ue_fk", &w_jhd_main::ue_fk)
        .event("ue_find", &w_jhd_main::ue_find)
        .event("ue_close", &w_jhd_main::ue_close)
        .event("dw_1.updatestart", &w_jhd_main::dw_1_updatestart)
        .event("dw_2.updatestart", &w_jhd_main::dw_2_updatestart)
        .event("dw_2.doubleclicked", &w_jhd_main::dw_2_doubleclicked)
        .event("dw_2.itemchanged", &w_jhd_main::dw_2_itemchanged);
}

} // namespace host
