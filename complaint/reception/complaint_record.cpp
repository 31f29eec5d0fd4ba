// The complaint record: server time, the two number rules, the audit rule, the deletion, the
// toolbar of the complaint windows, the repair-order pick and the print.

#include "complaint/reception/complaint_record.h"

#include "host/structures.h"
#include "host/toolbar.h"
#include "host/u_dw.h"
#include "host/unsaved_edits.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/globals.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/object.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/embedded.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace reception {
namespace {

// The cuts at bytes 2 and 8 in reception_serial_of and the 10-byte single-card prefix rest on this
// being two bytes long. The pattern "TS%" in make_reception_number spells the text out a second
// time, so both change together.
constexpr std::string_view k_prefix = "TS";

// A null global reads as empty text, so the auditor's name is written as "" rather than null when
// no operator is set.
std::string global_text(std::string_view name) {
    const rt::Value& v = rt::globals().get(name);
    return v.is_null() ? std::string() : rt::string_of(v);
}

// Empty text is refused, so a caller that gets true has at least one digit to parse. Signs, blanks
// and decimal points fail as well.
bool all_digits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The width of a char(n) column ("char(20)": the digits between the brackets), 0 for any other
// column.
long char_width(rt::DataWindowControl& form, const std::string& column) {
    // Lower-cased first, so the test for "char" does not depend on how the form spells the type.
    const std::string type = rt::lower(form.describe(column + ".coltype"));
    const std::size_t open = type.find('(');
    if (type.rfind("char", 0) != 0 || open == std::string::npos)
        return 0;
    const std::size_t close = type.find(')', open);
    if (close == std::string::npos)
        return 0;
    // For "char(20)" the brackets stand at 4 and 7, so two characters from position 5 are parsed
    // and give 20. Anything but digits there yields 0, which callers treat as "width unknown":
    // values_fit skips the column, number_width and keep_summary_of_lines use a default.
    const std::optional<std::int64_t> width = serial_value(std::string_view(type).substr(open + 1, close - open - 1));
    return width ? static_cast<long>(*width) : 0;
}

} // namespace

// A failed query and a null answer both come back as a null of type DateTime, so callers have one
// case to test. start_new_complaint writes such a null into ts_date as it is.
rt::Value server_time(rt::Transaction& sqlca) {
    rt::DateTime now;
    bool is_null = false;
    if (sqlca.select_into("select getdate ( ) from sysobjects", {}, {rt::sql::Into(now, is_null)}) != 0 || is_null)
        return rt::Value::null(rt::ValueType::DateTime);
    return rt::Value(now);
}

// ---- numbers ----

std::optional<std::int64_t> serial_value(std::string_view text) {
    // 18 digits always fit a 64-bit serial.
    if (!all_digits(text) || text.size() > 18)
        return std::nullopt;
    // Leading zeros drop out here: "0012" gives 12. The length test above is what keeps this loop
    // from overflowing.
    std::int64_t n = 0;
    for (char c : text)
        n = n * 10 + (c - '0');
    return n;
}

// Pads to at least four digits but never cuts: 7 gives "0007", 12345 stays "12345". A negative
// serial is written as "0000".
std::string format_serial(std::int64_t serial) {
    std::string digits = std::to_string(serial < 0 ? 0 : serial);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

// Three answers: taken, free, or no value when the query failed, with the reason in error. The
// caller must test for no value first, or a database failure would pass for a free number.
std::optional<bool> complaint_number_taken(rt::Transaction& sqlca, std::string_view number, std::string& error) {
    std::int32_t count = 0;
    if (sqlca.select_into("select count ( * ) from VQ_kvrp_repair_shouhou_tousu where yw_code = :as_code",
                          {rt::Value(number)}, {count}) < 0) {
        error = sqlca.sql_err_text();
        return std::nullopt;
    }
    return count > 0;
}

// Shared by both number rules: pattern narrows the rows, serial_of picks the serial out of a
// stored number, make builds a new one. This function neither commits nor rolls back, so after
// success or failure the caller has to end the transaction.
NumberResult next_free_number(rt::Transaction& sqlca, std::string_view pattern,
                              const std::function<std::optional<std::int64_t>(std::string_view)>& serial_of,
                              const std::function<std::string(std::int64_t)>& make, std::size_t max_bytes) {
    NumberResult result;
    // The numbers are read inside the save's write transaction: no other desk can store a number
    // between this reading and the save's own write.
    if (sqlca.begin_write() != 0) {
        result.error = sqlca.sql_err_text();
        return result;
    }
    // Starting at 0 makes the first number of a rule carry serial 1.
    std::int64_t highest = 0;
    {
        // The pattern is a rough filter; serial_of decides which rows really belong to the rule.
        // The inner block ends the cursor's life before the queries of the second loop run on the
        // same transaction.
        rt::sql::Cursor numbers(sqlca, "select yw_code from VQ_kvrp_repair_shouhou_tousu where yw_code like :as_pattern");
        if (numbers.open({rt::Value(pattern)}) < 0) {
            result.error = sqlca.sql_err_text();
            return result;
        }
        std::string code;
        bool is_null = false;
        std::int32_t rc = 0;
        while ((rc = numbers.fetch_into({rt::sql::Into(code, is_null)})) == 0) {
            if (is_null)
                continue;
            // Numbers of another form give no serial and are passed over. Comparing as integers
            // keeps 10000 above 9999, which a comparison of texts would get wrong.
            if (const auto serial = serial_of(code); serial && *serial > highest)
                highest = *serial;
        }
        // A negative code means the reading broke off, so the highest serial found so far is not
        // used. Other non-zero codes are the normal end of the rows.
        if (rc < 0) {
            result.error = sqlca.sql_err_text();
            numbers.close();
            return result;
        }
        numbers.close();
    }
    // One more than the highest; a number that is stored already (another rule's number of the
    // same text) moves the serial on.
    for (std::int64_t serial = highest + 1; serial < std::numeric_limits<std::int64_t>::max(); ++serial) {
        const std::string candidate = make(serial);
        // The text grows by a byte when the serial passes 9999, so the length is tested on each
        // candidate, before the database is asked about it.
        if (candidate.size() > max_bytes) {
            result.error = "投诉编号 " + candidate + " 超过 " + std::to_string(max_bytes) + " 个字节";
            return result;
        }
        // The helper writes straight into result.error, so the early return on failure already
        // carries the message.
        const std::optional<bool> taken = complaint_number_taken(sqlca, candidate, result.error);
        if (!taken)
            return result;
        if (!*taken) {
            result.ok = true;
            result.number = candidate;
            return result;
        }
    }
    return result;
}

// The result is the byte limit for the numbering functions; 20 stands in when the form gives no
// char width for yw_code.
std::size_t number_width(rt::DataWindowControl& card) {
    const long width = char_width(card, "yw_code");
    return width > 0 ? static_cast<std::size_t>(width) : 20;
}

void tell_numbering_failed(const NumberResult& made) {
    rt::message_box("错误", "生成投诉编号失败，不能保存！\n" + made.error, rt::Icon::StopSign);
}

// 5 March 2024 gives "240305". A null date gives empty text, which make_reception_number would
// join in unchanged, leaving a number without its date.
std::string reception_date_part(const rt::Value& ts_date) {
    if (ts_date.is_null())
        return {};
    return rt::format_datetime(rt::to_datetime(ts_date), "yymmdd");
}

// "TS2403050012" has 12 bytes: the date digits are bytes 2 to 7, and the rest, "0012", gives
// serial 12. Numbers of other lengths return no value, which keeps them out of the search for the
// highest serial.
std::optional<std::int64_t> reception_serial_of(std::string_view number) {
    // "TS" + yymmdd + four or five serial digits: 12 or 13 bytes. The single-card numbers (15 and
    // 16 bytes) and longer numbers have serials of their own.
    if (number.size() < 12 || number.size() > 13 || number.substr(0, 2) != k_prefix)
        return std::nullopt;
    if (!all_digits(number.substr(2, 6)))
        return std::nullopt;
    return serial_value(number.substr(8));
}

// The pattern has no date in it, so the serial runs on across days: after TS2403050012 the next
// day's first number is TS2403060013. The date part is worked out once, before the search starts.
NumberResult make_reception_number(rt::Transaction& sqlca, const rt::Value& ts_date, std::size_t max_bytes) {
    const std::string date_part = reception_date_part(ts_date);
    return next_free_number(sqlca, "TS%", reception_serial_of, [&](std::int64_t serial) {
        return std::string(k_prefix) + date_part + format_serial(serial);
    }, max_bytes);
}

// 5 March 2024 gives "TS20240305". The four-digit year makes this two bytes longer than the start
// of a reception number.
std::string single_card_prefix(const rt::DateTime& time) {
    return std::string(k_prefix) + rt::format_datetime(time, "yyyymmdd");
}

// "TS20240305" + "0012" + "7" has 15 bytes and gives serial 12. The prefix passed in must be the
// one from single_card_prefix, as the accepted lengths count on its 10 bytes.
std::optional<std::int64_t> single_card_serial_of(std::string_view number, std::string_view prefix) {
    // prefix (10 bytes) + four serial digits + one or two random digits.
    if (number.size() < 15 || number.size() > 16 || number.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    if (!all_digits(number.substr(prefix.size())))
        return std::nullopt;
    // Just the four bytes after the prefix are the serial; reading to the end would mix in the
    // random digits and turn 0012 and 7 into 127.
    return serial_value(number.substr(prefix.size(), 4));
}

// The pattern holds the day, so serials begin again at 1 each day. random_part has to print as one
// or two digits, since single_card_serial_of does not count a number of any other length.
NumberResult make_single_card_number(rt::Transaction& sqlca, const rt::DateTime& time, std::int16_t random_part,
                                     std::size_t max_bytes) {
    const std::string prefix = single_card_prefix(time);
    const std::string random_text = std::to_string(random_part);
    return next_free_number(
        sqlca, prefix + "%", [&](std::string_view number) { return single_card_serial_of(number, prefix); },
        [&](std::int64_t serial) { return prefix + format_serial(serial) + random_text; }, max_bytes);
}

// ---- numbered saves ----

CardWrite update_numbered_card(host::u_dw& card, rt::Transaction& sqlca, bool quiet_when_taken) {
    // The flag is raised just for the update, so that a taken number can be handled by the caller
    // without the grid reporting it, and then put back to what the holder had set.
    const bool holder_reports = card.ib_holder_reports_dberror;
    card.ib_holder_reports_dberror = holder_reports || quiet_when_taken;
    // The second argument leaves the change marks standing. They are needed if the transaction is
    // rolled back and the card is saved again; settle_saved_forms clears them after success.
    const int written = card.update(true, false);
    card.ib_holder_reports_dberror = holder_reports;
    if (written == 1)
        return CardWrite::Written;
    if (!quiet_when_taken)
        return CardWrite::Failed;
    // A duplicate key is kept apart from other failures so the caller can make a new number and
    // try again.
    if (sqlca.sql_db_code() == rt::sql::dbcode::duplicate_key)
        return CardWrite::NumberTaken;
    // Any other failure is told as the grid tells it.
    if (!holder_reports)
        card.dberror(sqlca.sql_db_code(), sqlca.sql_err_text(), std::string(), 0, 0);
    return CardWrite::Failed;
}

// ---- the save's switch ----

std::int16_t save_switch(std::span<const rt::Value> args) {
    // No argument gives 0 and a null argument gives 1. tell_saved announces success just for 1, so
    // the two cases differ for the user.
    if (args.empty())
        return 0;
    if (args.front().is_null())
        return 1;
    return rt::to_integer(args.front());
}

// ---- new complaint ----

void start_new_complaint(std::span<host::u_dw* const> forms, host::qmx_vo_toolbar& toolbar, rt::Transaction& sqlca,
                         const rt::Value& now, const std::function<std::string()>& operator_name) {
    // The first form is the complaint card and the others are its line grids, so the span must not
    // be empty. Reset drops the rows of the complaint shown before.
    for (host::u_dw* form : forms) {
        form->set_trans_object(&sqlca);
        form->reset();
    }
    for (host::u_dw* form : forms)
        form->modify("DataWindow.ReadOnly=no");
    for (std::int32_t b : {button::remove, button::save, button::print})
        toolbar.of_setenabled(b, true);
    host::u_dw& card = *forms.front();
    // Row 0 asks for a row at the end. Scrolling to it makes it the current row, which the two
    // set_item calls below rely on.
    const long row = card.insert_row(0);
    card.scroll_to_row(row);
    card.set_item(card.current_row(), "ts_date", now);
    card.set_item(card.current_row(), "jdr", rt::Value(operator_name()));
    for (host::u_dw* lines : forms.subspan(1))
        lines->insert_row(0);
    // An audited complaint shown earlier may have left the forms protected by show_audit_state, so
    // the protection is lifted here along with the hidden pick button.
    for (host::u_dw* form : forms)
        form->set_edit_protect(false);
    allow_pick(card, true);
}

// ---- save checks ----

long pending_changes(std::span<rt::DataWindowControl* const> forms) {
    // Deleted rows are counted too, as a save that merely removes lines still has something to
    // write.
    long pending = 0;
    for (const rt::DataWindowControl* form : forms)
        pending += form->modified_count() + form->deleted_count();
    return pending;
}

bool has_changes_to_save(std::span<rt::DataWindowControl* const> forms) {
    if (pending_changes(forms) >= 1)
        return true;
    rt::message_box("操作提示", "没有修改数据，不能保存！");
    return false;
}

// The row test comes first, so no item is read when the card has no row; that case is told as a
// missing name. The save should go on only after true.
bool required_names_filled(rt::DataWindowControl& card, long row) {
    const auto empty = [&](const char* column) {
        const rt::Value v = card.item_string(row, column);
        return v.is_null() || rt::string_of(v).empty();
    };
    if (row < 1 || empty("ts_name")) {
        rt::message_box("提示", "投诉人不能为空！");
        return false;
    }
    if (empty("jdr")) {
        rt::message_box("提示", "接待人不能为空！");
        return false;
    }
    return true;
}

namespace {

// A describe call answers "!" for something that does not exist and "?" for a property without a
// value; neither may be shown as a caption.
bool is_answer(const std::string& text) {
    return !text.empty() && text != "!" && text != "?";
}

// The caption of a column as the form shows it: its label "<column>_t", else the text of the
// smallest group box around it (a multi-line box under its frame's title), else its name.
std::string caption_of(rt::DataWindowControl& form, long column) {
    const std::string name = form.describe("#" + std::to_string(column) + ".name");
    const std::string label = rt::trim(form.describe(name + "_t.text"));
    if (is_answer(label))
        return label;
    // The column is placed by its top left corner alone, so a box counts as being around it when
    // that point lies inside or on the edge.
    const long x = rt::text_to_long(form.describe(name + ".x"));
    const long y = rt::text_to_long(form.describe(name + ".y"));
    std::string caption = name;
    // 0 means no box has been found yet; the column's own name then stays as the caption.
    long smallest = 0;
    const std::string objects = form.describe("DataWindow.Objects");
    // The object list is separated by tabs and the last entry has no tab after it, so a failed
    // search takes the rest of the text.
    for (std::size_t start = 0; start < objects.size();) {
        std::size_t end = objects.find('\t', start);
        if (end == std::string::npos)
            end = objects.size();
        const std::string object = objects.substr(start, end - start);
        start = end + 1;
        if (form.describe(object + ".type") != "groupbox")
            continue;
        const long bx = rt::text_to_long(form.describe(object + ".x"));
        const long by = rt::text_to_long(form.describe(object + ".y"));
        const long bw = rt::text_to_long(form.describe(object + ".width"));
        const long bh = rt::text_to_long(form.describe(object + ".height"));
        const std::string text = rt::trim(form.describe(object + ".text"));
        if (x < bx || x > bx + bw || y < by || y > by + bh || !is_answer(text))
            continue;
        // With nested boxes the inner one wins: 400 by 300 gives 120000, 100 by 50 gives 5000, so
        // the second caption is taken. A box without usable text was skipped above and leaves the
        // title to its frame.
        if (smallest == 0 || bw * bh < smallest) {
            smallest = bw * bh;
            caption = text;
        }
    }
    return caption;
}

} // namespace

// Run before the update, so that a text too long for its column is told to the user by caption
// instead of failing in the database. It stops at the first such value.
bool values_fit(std::span<rt::DataWindowControl* const> forms) {
    for (rt::DataWindowControl* form : forms) {
        const long columns = rt::text_to_long(form->describe("DataWindow.Column.Count"));
        for (long row = 1; row <= form->row_count(); ++row) {
            // Column 0 asks for the status of the whole row. Unchanged rows are not written by the
            // save, so old values in them cannot block it.
            const rt::dw::ItemStatus status = form->item_status(row, 0);
            if (status != rt::dw::ItemStatus::NewModified && status != rt::dw::ItemStatus::DataModified)
                continue;
            for (long column = 1; column <= columns; ++column) {
                const long width = char_width(*form, "#" + std::to_string(column));
                if (width <= 0)
                    continue;
                const rt::Value v = form->item(row, static_cast<int>(column));
                // size() counts bytes, the same unit as the width in the column type. Null has no
                // length and passes.
                if (v.is_null() || static_cast<long>(rt::string_of(v).size()) <= width)
                    continue;
                rt::message_box("提示", "“" + caption_of(*form, column) + "”太长：最多 " + std::to_string(width) +
                                            " 个字节（半角字符一个字节，汉字两个字节），请改短后再保存！");
                return false;
            }
        }
    }
    return true;
}

std::string summary_of_lines(const rt::dw::Engine& lines, std::size_t max_bytes) {
    static const std::string more = "……";
    static const std::string line_end = "\r\n";
    std::vector<std::string> texts;
    for (long row = 1; row <= lines.row_count(); ++row) {
        const rt::Value zy = lines.item_string(row, "zy");
        if (zy.is_null())
            continue;
        std::string text = rt::trim(rt::string_of(zy));
        if (!text.empty())
            texts.push_back(std::move(text));
    }
    // Builds the text of the first count lines, with the mark on a line of its own when asked. The
    // line break is part of the measured length.
    const auto joined = [&](std::size_t count, bool marked) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += (i == 0 ? "" : line_end) + texts[i];
        if (marked)
            text += (count == 0 ? "" : line_end) + more;
        return text;
    };
    // As many whole lines as fit; when some are left out, the mark, for which earlier lines make
    // room if they must.
    std::size_t count = 0;
    // Take "aaaa", "bbbb", "cccc" and 12 bytes: two lines need 10 and fit, three need 16 and do
    // not, so count stops at 2.
    while (count < texts.size() && joined(count + 1, false).size() <= max_bytes)
        ++count;
    if (count == texts.size())
        return joined(count, false);
    // In that example two lines plus a break and the mark exceed 12, so one more line gives way
    // and the result is "aaaa", a break and the mark.
    while (count > 0 && joined(count, true).size() > max_bytes)
        --count;
    const std::string marked = joined(count, true);
    // count may have reached 0 with the mark alone still too long; the summary is then empty
    // rather than cut through a character.
    return marked.size() <= max_bytes ? marked : std::string();
}

// Returns the value ts_zy had before, so that a caller whose save fails can put it back.
rt::Value keep_summary_of_lines(rt::DataWindowControl& card, long row, rt::DataWindowControl& lines) {
    const rt::Value before = card.item_string(row, "ts_zy");
    const long width = char_width(card, "ts_zy");
    const std::string summary = summary_of_lines(lines.engine(), width > 0 ? static_cast<std::size_t>(width) : 255);
    const std::string held = before.is_null() ? std::string() : rt::string_of(before);
    // Null and empty text count as equal, and an equal summary is not written. Otherwise the card
    // would be marked as changed by a save that alters nothing.
    if (held != summary)
        card.set_item(row, "ts_zy", summary.empty() ? rt::Value::null(rt::ValueType::String) : rt::Value(summary));
    return before;
}

// Belongs after the commit: once the marks are cleared, pending_changes gives 0 and a repeated
// save would find nothing to write.
void settle_saved_forms(std::span<rt::DataWindowControl* const> forms) {
    for (rt::DataWindowControl* form : forms)
        form->reset_update();
    if (forms.empty())
        return;
    forms.front()->set_focus();
    forms.front()->set_column(1);
}

void tell_saved(std::int16_t abswitch) {
    if (abswitch == 1)
        rt::message_box("正在存盘...", "存盘成功!");
}

void tell_save_failed() {
    rt::message_box("正在存盘...", "存盘失败，请稍后再存!", rt::Icon::StopSign);
}

// ---- unsaved edits ----

namespace {

// The changed rows of the forms with their values, and the deleted counts.
std::string changes_of(std::span<rt::DataWindowControl* const> forms) {
    std::string state;
    for (rt::DataWindowControl* form : forms) {
        // Deleted rows enter as a count, without their values.
        state += "|" + std::to_string(form->deleted_count()) + ":";
        const long columns = rt::text_to_long(form->describe("DataWindow.Column.Count"));
        for (long row = 1; row <= form->row_count(); ++row) {
            const rt::dw::ItemStatus status = form->item_status(row, 0);
            if (status != rt::dw::ItemStatus::NewModified && status != rt::dw::ItemStatus::DataModified)
                continue;
            // The row number and the status letter keep equal values in different rows apart. One
            // new row holding "A" and a null gives "|0:#1n", then \x02A, then \x01.
            state += "#" + std::to_string(row) + (status == rt::dw::ItemStatus::NewModified ? "n" : "m");
            for (long column = 1; column <= columns; ++column) {
                const rt::Value v = form->item(row, static_cast<int>(column));
                // The two marker bytes keep null and empty text distinct and separate neighbouring
                // columns, so "ab" and "c" do not read the same as "a" and "bc".
                state += v.is_null() ? std::string("\x01") : "\x02" + rt::string_of(v);
            }
        }
    }
    return state;
}

} // namespace

// Meant to be called once the forms hold their starting values. Defaults set by code, such as
// those of start_new_complaint, count as changes in the grids and would otherwise look like the
// user's edits.
void EditBaseline::take(std::span<rt::DataWindowControl* const> forms) {
    m_state = changes_of(forms);
}

// The count is tested first: after a save it is 0 and the answer is false, even though m_state
// still holds the older text.
bool EditBaseline::unsaved(std::span<rt::DataWindowControl* const> forms) const {
    return pending_changes(forms) > 0 && changes_of(forms) != m_state;
}

bool may_leave_card(rt::Window& window, std::span<rt::DataWindowControl* const> forms, const EditBaseline& baseline,
                    std::string_view title) {
    // Text still being typed is not yet in the grid's rows. It must be taken over before the
    // comparison, or the last field edited would be missed.
    for (rt::DataWindowControl* form : forms)
        form->accept_text();
    if (!baseline.unsaved(forms))
        return true;
    // The callback counts as saved just when ue_save answers 1; a null or any other result means
    // the edits are still unsaved. The 1 passed along is the save switch.
    return host::may_drop_edits(title, [&window] {
        const rt::Value saved = rt::trigger_event(window, "ue_save", {rt::Value(std::int16_t{1})});
        return !saved.is_null() && rt::to_long(saved) == 1;
    });
}

// ---- audit ----

void apply_audit_rule(rt::DataWindowControl& card, long row, const rt::Value& time) {
    // Changes the card in memory and stores nothing. The value 1 in sh is what
    // delete_complaint_rows tests to refuse a deletion.
    card.set_item(row, "sh", rt::Value(std::int32_t{1}));
    card.set_item(row, "shr", rt::Value(global_text("gs_opername")));
    card.set_item(row, "sh_date", time);
}

bool audit_and_store(rt::Transaction& sqlca, rt::DataWindowControl& card, long row, const rt::Value& time) {
    // The statuses and values are read before the audit rule runs, because set_item changes both
    // and they are needed to undo a failed audit.
    const rt::dw::ItemStatus status = card.item_status(row, 0);
    const std::array<const char*, 3> columns{"sh", "shr", "sh_date"};
    std::array<rt::Value, 3> before;
    std::array<rt::dw::ItemStatus, 3> column_status{};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        before[i] = card.item(row, columns[i]);
        column_status[i] = card.item_status(row, columns[i]);
    }
    apply_audit_rule(card, row, time);
    // The commit is tried just after a successful update, and the change marks are cleared after
    // both. Clearing them sooner would lose track of changes that a rollback takes out of the
    // database.
    if (card.update(true, false) == 1 && sqlca.commit() == 0) {
        card.reset_update();
        return true;
    }
    sqlca.rollback();
    // The value goes back first and the status second, since set_item marks the column as changed.
    // Columns the user had already edited keep their mark, so those edits can still be saved.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        card.set_item(row, columns[i], before[i]);
        if (column_status[i] == rt::dw::ItemStatus::NotModified)
            card.set_item_status(row, columns[i], rt::dw::Buffer::Primary, rt::dw::ItemStatus::NotModified);
    }
    // The row has a status of its own, which is restored after the columns. A row with earlier
    // edits stays marked as changed.
    if (status == rt::dw::ItemStatus::NotModified)
        card.set_item_status(row, 0, rt::dw::Buffer::Primary, rt::dw::ItemStatus::NotModified);
    rt::message_box("错误", "审核失败，请稍后再审核!", rt::Icon::StopSign);
    return false;
}

bool audit_saved_complaint(rt::Transaction& sqlca, rt::DataWindowControl& card, const rt::Value& time) {
    const long row = card.current_row();
    const auto empty = [&](const char* column) {
        const rt::Value v = card.item_string(row, column);
        return v.is_null() || rt::string_of(v).empty();
    };
    // No row or no name ends quietly, without a message; the row test must come first, as the
    // lambda reads from that row.
    if (row < 1 || empty("ts_name"))
        return false;
    // An empty number shows that the complaint has not been through a save, where the number is
    // made, so there is no stored record to audit.
    if (empty("yw_code")) {
        rt::message_box("提示", "请先保存单据！");
        return false;
    }
    return audit_and_store(sqlca, card, row, time);
}

// Five fields are replaced; whatever else base holds is passed on.
rt::Font stamp_font(rt::Font base) {
    base.face = "宋体";
    base.size = -18;
    base.weight = 700;
    base.charset = 134;
    base.pitch = 2;
    return base;
}

rt::StaticText& add_audit_stamp(rt::Window& window) {
    rt::StaticText& stamp = rt::add_control<rt::StaticText>(window, "st_sh");
    stamp.set_text("已  审  核");
    stamp.move(3282, 628);
    stamp.resize(626, 112);
    // Starts hidden; show_audit_state makes it visible for an audited complaint.
    stamp.set_visible(false);
    stamp.set_font(stamp_font(rt::Font()));
    stamp.set_text_color(255);        // red
    stamp.set_back_color(16777215);   // white
    stamp.set_focus_rectangle(false);
    return stamp;
}

void allow_pick(rt::DataWindowControl& card, bool allowed) {
    // A form without this button is left alone, so the function can be called for any card.
    if (card.describe("b_1.type") != "button")
        return;
    card.modify(allowed ? "b_1.visible=1" : "b_1.visible=0");
}

void show_audit_state(std::span<host::u_dw* const> forms, host::qmx_vo_toolbar& toolbar, rt::StaticText& stamp,
                      bool audited, std::string_view audited_text) {
    // Protection, pick button, toolbar and stamp are switched together from one flag, and passing
    // false undoes them all. Printing is left out, so an audited complaint can still be printed.
    for (host::u_dw* form : forms)
        form->set_edit_protect(audited);
    allow_pick(*forms.front(), !audited);
    for (std::int32_t b : {button::remove, button::save, button::audit})
        toolbar.of_setenabled(b, !audited);
    stamp.set_visible(audited);
    // An empty text keeps the caption the stamp already has.
    if (audited && !audited_text.empty())
        stamp.set_text(audited_text);
}

// ---- deletion ----

bool delete_complaint_rows(rt::Transaction& sqlca, std::string_view yw_code, std::string& error) {
    // An audited complaint is never deleted, also when another desk audited it after this one
    // read it. 100 (no row of that number) is no failure: a single card has no lines.
    if (sqlca.execute("delete from VQ_kvrp_repair_shouhou_tousu where yw_code = :ls_code and ( sh is null or sh <> 1 )",
                      {rt::Value(yw_code)}) < 0) {
        error = sqlca.sql_err_text();
        return false;
    }
    // Read directly after the delete, before another statement can replace the count. 0 has two
    // causes, no such row or an audited one, and the count query below tells them apart.
    if (sqlca.sql_nrows() == 0) {
        rt::Value audited;
        if (sqlca.select_into("select count ( * ) from VQ_kvrp_repair_shouhou_tousu where yw_code = :ls_code and sh = 1",
                              {rt::Value(yw_code)}, {audited}) != 0) {
            error = sqlca.sql_err_text();
            return false;
        }
        if (rt::to_long(audited) > 0) {
            error = "：这条投诉已经审核，不能删除";
            return false;
        }
    }
    // The lines go last, after the audit test has passed, so a refused deletion leaves them
    // untouched. Both deletes share a transaction that the caller commits or rolls back.
    if (sqlca.execute("delete from VQ_kvrp_repair_shouhou_tousu_bz where yw_code = :ls_code", {rt::Value(yw_code)}) <
        0) {
        error = sqlca.sql_err_text();
        return false;
    }
    return true;
}

// Every way out has its own outcome. The number is taken from row 1, not from the current row, and
// the grids are emptied only after the commit.
DeleteOutcome delete_complaint(rt::Window& window, rt::DataWindowControl& card,
                               std::span<rt::DataWindowControl* const> reset_after) {
    if (card.row_count() < 1)
        return DeleteOutcome::NoRow;
    const rt::Value code = card.item_string(1, "yw_code");
    const std::string number = code.is_null() ? std::string() : code.as_string();
    if (number.empty()) {
        rt::beep(5);
        rt::message_box("提示", "单号为空不能删除");
        return DeleteOutcome::NoNumber;
    }
    if (rt::message_box("删除确认...", "真的要删除这条 '" + window.title() + " '吗?", rt::Icon::Question,
                        rt::Buttons::YesNo) != 1)
        return DeleteOutcome::NotConfirmed;
    rt::Transaction* sqlca = rt::global_sqlca();
    if (sqlca == nullptr)
        return DeleteOutcome::Failed;
    std::string error;
    if (!delete_complaint_rows(*sqlca, number, error)) {
        sqlca->rollback();
        rt::message_box("错误", "数据删除失败" + error, rt::Icon::StopSign);
        return DeleteOutcome::Failed;
    }
    if (sqlca->commit() != 0) {
        // The error text is fetched before the rollback, which is a database call too and could
        // replace it.
        error = sqlca->sql_err_text();
        sqlca->rollback();
        rt::message_box("错误", "数据删除失败" + error, rt::Icon::StopSign);
        return DeleteOutcome::Failed;
    }
    // Callers may pass null for a grid they do not have. On failure this point is not reached, so
    // the user keeps the data on the screen.
    for (rt::DataWindowControl* grid : reset_after)
        if (grid != nullptr)
            grid->reset();
    rt::message_box("提示", "数据删除成功");
    return DeleteOutcome::Deleted;
}

// ---- toolbar ----

std::span<const customer::ToolbarEntry> complaint_toolbar_buttons() {
    // The static array outlives the call, which the returned span needs. The third text in an
    // entry names the window event, such as the ue_save that may_leave_card also triggers.
    static const std::array<customer::ToolbarEntry, 11> buttons{{
        {"pics\\wtb_new.bmp", "新单", "Ue_insert", "新单"},
        {"pics\\wtb_del.bmp", "删除", "ue_delete", "删除"},
        {"pics\\wtb_save.bmp", "保存", "ue_save", "保存"},
        {"pics\\wtb_print.bmp", "打印", "ue_print", "打印"},
        customer::separator(),
        {"pics\\wtb_find.bmp", "查询单据", "ue_find", "查询单据"},
        customer::separator(),
        {"pics\\wtb_other.bmp", "审核", "ue_sh", "审核"},
        customer::separator(),
        {"pics\\wtb_exit.bmp", "退出", "ue_close", "退出"},
        customer::separator(),
    }};
    return buttons;
}

// ---- repair-order pick ----

PickOutcome pick_repair_order(rt::Window& parent, rt::DataWindowControl& card) {
    // A card that may not be edited (an audited complaint) opens no picker and takes nothing.
    if (const auto* form = dynamic_cast<const host::u_dw*>(&card); form != nullptr && form->is_edit_protected())
        return PickOutcome::Cancelled;
    auto request = rt::create_object_as<host::StrSelect>("str_select");
    rt::open_with_parm("w_wtd_repair_query_wxkh", request->ref(), &parent);
    // The answer comes through the shared message object, so it is fetched right after the window
    // closes, before another call can overwrite it.
    const rt::ObjectRef answer = rt::message()->power_object_parm();
    const auto* picked = dynamic_cast<const host::StrSelect*>(answer.get());
    // An answer of another type, or one without a number, is treated like closing the picker
    // without a choice.
    if (picked == nullptr || picked->ls_code.empty())
        return PickOutcome::Cancelled;
    const std::string key = picked->ls_code;
    rt::Transaction* sqlca = rt::global_sqlca();
    if (sqlca == nullptr)
        return PickOutcome::NotFound;
    rt::Value yw_code, cp, cz, xllb, jcr;
    rt::Value yw_date;
    // Any non-zero result ends here, both an error and an order that is not found. Nothing has
    // been written to the card yet, so it stays as it was.
    if (sqlca->select_into("select yw_code , cp , cz , yw_date , xllb , jcr from VQ_kvrp_wtd_repair_main "
                           "where yw_code = :ls_code",
                           {rt::Value(key)}, {yw_code, cp, cz, yw_date, xllb, jcr}) != 0)
        return PickOutcome::NotFound;
    const long row = card.current_row();
    if (row < 1)
        return PickOutcome::NotFound;
    // The order's yw_code and yw_date go to wx_code and wx_date, because the card uses yw_code for
    // the complaint's own number. Nulls are copied as nulls and clear what an earlier pick left.
    card.set_item(row, "wx_code", yw_code);
    card.set_item(row, "cp", cp);
    card.set_item(row, "cz", cz);
    card.set_item(row, "wx_date", yw_date);
    card.set_item(row, "xllb", xllb);
    card.set_item(row, "jcr", jcr);
    return PickOutcome::Filled;
}

// ---- print ----

void print_complaint(rt::DataWindowControl& card, rt::Window& parent) {
    const long row = card.current_row();
    const long rows = card.row_count();
    if (rows <= 0) {
        rt::message_box("提示", "没有数据不能打印");
        return;
    }
    // Rows exist but none is current: there is no complaint to name, so nothing is printed and no
    // message appears.
    if (row <= 0)
        return;
    auto request = rt::create_object_as<host::StrPrint>("str_print");
    const rt::Value code = card.item_string(row, "yw_code");
    request->retrieve1 = code.is_null() ? std::string() : code.as_string();
    request->retrieve5 = "ts";
    request->dw_object = "d_car_crm_shouhou_tousu_print";
    request->name = "投诉打印";
    rt::globals().set("gi_rowcount", rt::Value(static_cast<std::int32_t>(rows + 3)));
    // The print window may stay open after this returns: the request lives until the next print.
    static std::unique_ptr<host::StrPrint> last_request;
    // The reference is taken before the move, which leaves request empty. Storing the new request
    // releases the one from the previous print.
    const rt::ObjectRef parm = request->ref();
    last_request = std::move(request);
    rt::open_with_parm("win_report_choose_ckdj", parm, &parent);
}

} // namespace reception
