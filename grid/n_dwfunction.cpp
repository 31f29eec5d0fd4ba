// The tag-driven validation of the grid service object: every visible column of every row of the
// primary buffer is checked against the check letters of its Tag, and the first failure is
// reported and made the current cell.

#include "grid/n_dwfunction.h"

#include "grid/f_str_isnull.h"
#include "runtime/core/convert.h"
#include "runtime/core/text.h"
#include "runtime/object/message_box.h"

#include <optional>
#include <string>

namespace {

// Goes through the columns in the outer loop and the rows in the inner one, so the failure
// reported is the one in the lowest failing column, and there in the lowest row. A column's
// described type is mapped to a class, which picks the typed getter for its values. Each value
// yields the letter it fails or nothing, and the letter picks the message text. The data is only
// read; on a failure the focus and the current cell move.
enum class ColumnClass { None, Date, Time, DateTime, Text, Number };

// Expects lower case, which the caller provides. Date and time types are matched whole, the others
// by their first four letters, so that a length or scale does not matter: char(20) is Text and
// decimal(2) is Number. A type that maps to None is skipped, whatever its tag says.
ColumnClass classify(const std::string& type) {
    if (type == "date")
        return ColumnClass::Date;
    if (type == "time")
        return ColumnClass::Time;
    // A timestamp holds a date and a time, so it is read and checked as a datetime.
    if (type == "datetime" || type == "timestamp")
        return ColumnClass::DateTime;
    const std::string head = rt::left(type, 4);
    if (head == "stri" || head == "char")
        return ColumnClass::Text;
    if (head == "numb" || head == "deci" || head == "long" || head == "ulon" || head == "real")
        return ColumnClass::Number;
    return ColumnClass::None;
}

// The letters may stand in any order and be combined: YZ asks for a value that is neither empty
// nor negative. The caller has put the tag in upper case.
bool has_letter(const std::string& tag, char letter) {
    return tag.find(letter) != std::string::npos;
}

// The letter the value fails, or nothing.
std::optional<char> check_value(const rt::dw::Engine& dw, long row, int column, ColumnClass cls,
                                const std::string& tag) {
    const bool y = has_letter(tag, 'Y');
    switch (cls) {
    case ColumnClass::Date:
        return y && dw.item_date(row, column).is_null() ? std::optional<char>('Y') : std::nullopt;
    case ColumnClass::Time:
        return y && dw.item_time(row, column).is_null() ? std::optional<char>('Y') : std::nullopt;
    case ColumnClass::DateTime:
        return y && dw.item_datetime(row, column).is_null() ? std::optional<char>('Y') : std::nullopt;
    case ColumnClass::Text:
        return y && f_str_isnull(dw.item_string(row, column)) ? std::optional<char>('Y') : std::nullopt;
    case ColumnClass::Number: {
        const rt::Value value = dw.item_number(row, column);
        // An empty number can fail Y only; without Y it passes, even where the tag asks for P, N,
        // Z or R.
        if (value.is_null())
            return y ? std::optional<char>('Y') : std::nullopt;
        const double n = rt::to_double(value);
        // The order of the tests decides which letter is reported: -1 under the tag PZ fails P
        // first. Zero fails both P and N but passes Z and R.
        if (has_letter(tag, 'P') && n <= 0)
            return 'P';
        if (has_letter(tag, 'N') && n >= 0)
            return 'N';
        if (has_letter(tag, 'Z') && n < 0)
            return 'Z';
        if (has_letter(tag, 'R') && (n < 0 || n > 1))
            return 'R';
        return std::nullopt;
    }
    case ColumnClass::None:
        break;
    }
    return std::nullopt;
}

// The default branch is the text for R, so a new letter needs a case of its own here.
const char* message_part(char letter) {
    switch (letter) {
    case 'Y':
        return "不能为空";
    case 'P':
        return "必须为正数";
    case 'N':
        return "必须为负数";
    case 'Z':
        return "不能为负数";
    default:
        return "必须大于等于0小于等于1";
    }
}

} // namespace

std::int32_t NDwFunction::of_checkdwvalid(rt::dw::Engine& v_dw, bool v_msg, const std::function<void()>& set_focus) {
    const long rows = v_dw.row_count();
    const long columns = rt::to_long(rt::Value(v_dw.describe("DataWindow.Column.Count")));
    if (rows < 1) {
        if (v_msg)
            rt::message_box("提示", "没有任何数据！", rt::Icon::Information);
        return 0;
    }
    if (columns < 1) {
        if (v_msg)
            rt::message_box("提示", "没有任何项目！", rt::Icon::Information);
        return 0;
    }

    for (long i = 1; i <= columns; ++i) {
        const std::string number = "#" + std::to_string(i);
        const std::string type = rt::lower(v_dw.describe(number + ".coltype"));
        const std::string tag = rt::upper(v_dw.describe(number + ".tag"));
        const std::string visible = v_dw.describe(number + ".visible");
        // The label is the text object named after the column with _t added: for the column cp it
        // is cp_t. Text from the first tab on is cut off.
        std::string label = v_dw.describe(v_dw.describe(number + ".name") + "_t.text");
        if (const auto tab = label.find('\t'); tab != std::string::npos)
            label.erase(tab);
        // Only the exact answer 1 counts as visible; with any other answer the column is not
        // checked.
        if (visible != "1")
            continue;
        const ColumnClass cls = classify(type);
        if (cls == ColumnClass::None)
            continue;
        const int column = static_cast<int>(i);
        for (long j = 1; j <= rows; ++j) {
            const std::optional<char> failed = check_value(v_dw, j, column, cls, tag);
            if (!failed)
                continue;
            if (v_msg) {
                // With a single row the row number is left out of the message.
                std::string text = rows == 1 ? " [" + label + "] 项"
                                             : "第[" + std::to_string(j) + "]行数据 [" + label + "] 项";
                text += message_part(*failed);
                text += ",请重新输入!";
                rt::message_box("错误", text, rt::Icon::StopSign);
            }
            // The focus and the current cell are set with `v_msg` false as well, and after the box
            // when there is one.
            if (set_focus)
                set_focus();
            v_dw.set_row(j);
            v_dw.set_column(column);
            return -1;
        }
    }
    return 1;
}
