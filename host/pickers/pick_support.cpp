// What the pickers share: the transaction, the search filters and the open parameters.

#include "host/pickers/pick_support.h"

#include "runtime/controls/datawindow_control.h"
#include "runtime/core/text.h"
#include "runtime/core/value.h"
#include "runtime/dw/expr/lexer.h"
#include "runtime/object/globals.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/transaction.h"

namespace host::pick {

rt::Transaction* sqlca() {
    return rt::global_sqlca();
}

std::string contains_filter(rt::DataWindowControl& grid, std::initializer_list<std::string_view> columns,
                            std::string_view typed) {
    const std::string text = rt::trim(typed);
    if (text.empty())
        return std::string();
    // like matches whole characters (a letter never matches the second byte of a Chinese
    // character) and ASCII letters without regard to case. It knows no escape: a "%" or "_" of the
    // text stands in the pattern as "_" (any one character), and the exact bytes are checked
    // besides.
    std::string pattern;
    bool wildcards = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = rt::gbk::char_length_at(text, i);
        if (length == 1 && (text[i] == '%' || text[i] == '_')) {
            pattern += '_';
            wildcards = true;
        } else {
            pattern.append(text, i, length);
        }
        i += length;
    }
    const std::string like = " like " + rt::expr::quote_string("%" + pattern + "%");
    const std::string exact = rt::expr::quote_string(rt::upper(text));
    std::string filter;
    for (std::string_view column : columns) {
        const std::string name(column);
        const std::string type = rt::lower(grid.describe(name + ".coltype"));
        if (type.empty() || type == "!" || type == "?")
            continue;
        const std::string subject = type.starts_with("char") || type.starts_with("varchar") ? name : "string(" + name + ")";
        if (!filter.empty())
            filter += " or ";
        if (wildcards)
            filter += "(" + subject + like + " and pos(upper(" + subject + "), " + exact + ") > 0)";
        else
            filter += subject + like;
    }
    // A grid without any of the columns keeps no row for a search text.
    return filter.empty() ? std::string("1 = 0") : "(" + filter + ")";
}

std::string date_filter(std::string_view column, std::optional<rt::Date> first, std::optional<rt::Date> last) {
    std::vector<std::string> conditions;
    const std::string day = "date(" + std::string(column) + ")";
    if (first)
        conditions.push_back(day + " >= date(" + rt::expr::quote_string(first->to_iso()) + ")");
    if (last)
        conditions.push_back(day + " <= date(" + rt::expr::quote_string(last->to_iso()) + ")");
    return all_of(conditions);
}

std::string all_of(const std::vector<std::string>& conditions) {
    std::string joined;
    for (const std::string& condition : conditions) {
        if (condition.empty())
            continue;
        if (!joined.empty())
            joined += " and ";
        joined += condition;
    }
    return joined;
}

void apply_filter(rt::DataWindowControl& grid, const std::string& filter) {
    grid.set_filter(filter);
    grid.filter();
    if (grid.row_count() > 0)
        grid.set_row(1);
}

std::string current_text(const rt::DataWindowControl& grid, std::string_view column) {
    const long row = grid.current_row();
    if (row < 1 || row > grid.row_count())
        return std::string();
    const rt::Value value = grid.item_string(row, std::string(column));
    return value.is_null() ? std::string() : value.as<std::string>();
}

std::string string_parm() {
    const rt::Message* message = rt::message();
    return message != nullptr ? message->string_parm() : std::string();
}

rt::ObjectRef object_parm() {
    const rt::Message* message = rt::message();
    return message != nullptr ? message->power_object_parm() : rt::ObjectRef();
}

} // namespace host::pick
