// The filter dialog: condition lines by header text, operator and value, each value written into
// the filter as a constant of the column's type.

#include "host/dialogs/w_set_dwfilter.h"

#include "runtime/controls/datawindow_control.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/dw/expr/lexer.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

#include <tuple>

namespace host {
namespace {

// Six columns are declared but only four are placed in the detail band. junction (and / or) and
// condition (the finished expression) stay unseen, and filter_expression reads them back;
// junction_text is merely the display form of junction. The names must match those add_line passes
// to set_item.
const char* const k_conditions_list =
    R"(table(column=(type=char(8) name=junction_text dbname="junction_text" )
 column=(type=char(100) name=header dbname="header" )
 column=(type=char(8) name=op dbname="op" )
 column=(type=char(255) name=value dbname="value" )
 column=(type=char(4) name=junction dbname="junction" )
 column=(type=char(2000) name=condition dbname="condition" ) )
text(band=header alignment="2" text="关系" border="0" color="0" x="9" y="8" height="56" width="180" name=junction_text_t )
text(band=header alignment="2" text="字段" border="0" color="0" x="199" y="8" height="56" width="560" name=header_t )
text(band=header alignment="2" text="运算" border="0" color="0" x="769" y="8" height="56" width="180" name=op_t )
text(band=header alignment="2" text="值" border="0" color="0" x="959" y="8" height="56" width="700" name=value_t )
column(band=detail id=1 alignment="2" tabsequence=0 border="0" color="0" x="9" y="4" height="60" width="180" name=junction_text edit.displayonly=yes )
column(band=detail id=2 alignment="0" tabsequence=0 border="0" color="0" x="199" y="4" height="60" width="560" name=header edit.displayonly=yes )
column(band=detail id=3 alignment="2" tabsequence=0 border="0" color="0" x="769" y="4" height="60" width="180" name=op edit.displayonly=yes )
column(band=detail id=4 alignment="0" tabsequence=0 border="0" color="0" x="959" y="4" height="60" width="700" name=value edit.displayonly=yes )
)";

// The order is that of the drop-down list, so "=" has to stay first for select_item(1) in the
// constructor to preselect it.
const char* const k_operators[] = {"=", "<>", ">", ">=", "<", "<=", "包含", "like"};
const char* const k_contains = "包含";

// An operator that passes here is copied unquoted into the expression, so it must be exactly one
// of these six strings. The two text matching operators are missing because filter_condition deals
// with them earlier.
bool is_comparison(std::string_view op) {
    for (const char* o : {"=", "<>", ">", ">=", "<", "<="})
        if (op == o)
            return true;
    return false;
}

// An expression without a value is what marks a refusal; callers test that and not the error text.
FilterCondition refused(std::string error) {
    return FilterCondition{std::nullopt, std::move(error)};
}

} // namespace

// Works in a fixed order: text matching first, then the empty value, then the code table lookup,
// and last the constant for the column's type. The result has no brackets around it;
// filter_expression adds them.
FilterCondition filter_condition(rt::DataWindowControl& grid, const dialogs::GridColumn& column, std::string_view op,
                                 std::string_view typed) {
    using K = rt::dw::ColumnTypeKind;
    const std::string& name = column.name;
    const bool text_column = column.kind == K::Char;
    std::string value(typed);

    // This branch returns before the empty value is looked at, so the rules for an empty value
    // below hold for the six comparisons only.
    if (op == k_contains || op == "like") {
        // Text matching works on what the cell shows for a code table, on the text of other types.
        const std::string subject = column.looked_up ? "lookupdisplay(" + name + ")"
                                    : text_column    ? name
                                                     : "string(" + name + ")";
        // With like the person's own wildcards count: o% on khmc becomes khmc like 'o%'.
        if (op == "like")
            return FilterCondition{subject + " like " + rt::expr::quote_string(value), {}};
        // like matches whole characters; a value with its wildcards is searched for by bytes.
        if (value.find_first_of("%_") == std::string::npos)
            return FilterCondition{subject + " like " + rt::expr::quote_string("%" + value + "%"), {}};
        // For the value % this gives pos(khmc, '%') > 0, which finds the character itself. As a
        // like pattern it would be '%%%' and match any text.
        return FilterCondition{"pos(" + subject + ", " + rt::expr::quote_string(value) + ") > 0", {}};
    }
    if (!is_comparison(op))
        return refused("无效的运算符");
    const std::string o(op);

    if (value.empty()) {
        // A text column can be empty in two ways, so both are asked for: bz gives isnull(bz) or bz
        // = ''. The other types have only null.
        if (op == "=")
            return FilterCondition{text_column ? "isnull(" + name + ") or " + name + " = ''" : "isnull(" + name + ")", {}};
        if (op == "<>")
            return FilterCondition{text_column ? "not isnull(" + name + ") and " + name + " <> ''"
                                               : "not isnull(" + name + ")",
                                   {}};
        // The four ordering operators have nothing to compare with here, so they are refused
        // rather than given a default.
        return refused("请输入“" + column.header + "”的条件值");
    }
    if (column.looked_up) {
        // A display text is replaced by its code: 已结算 on zt becomes 1 and the condition zt = '1'.
        // When the lookup finds nothing, or a null, the text stays as typed, so a person can also
        // enter the code itself. This must come before the switch, which checks the value against
        // the type of the data.
        const std::optional<rt::Value> data = grid.engine().data_value(column.id, value);
        if (data && !data->is_null())
            value = rt::string_of(*data);
    }
    switch (column.kind) {
    // quote_string escapes a quote within the value: O'Brien gives khmc = 'O~'Brien', so the
    // constant does not end early.
    case K::Char: return FilterCondition{name + " " + o + " " + rt::expr::quote_string(value), {}};
    case K::Decimal:
    case K::Number:
    case K::Long:
    case K::ULong:
    case K::Real:
    case K::Int: {
        // Blanks around the number are dropped first: " -1 " with <> on sl gives sl <> -1. The
        // expression receives the parsed number written out again, not the typed characters.
        const std::optional<rt::Decimal> number = rt::parse_number(rt::trim(value));
        if (!number)
            return refused("“" + column.header + "”的条件值必须是数字");
        return FilterCondition{name + " " + o + " " + number->to_string(), {}};
    }
    case K::Date: {
        const std::optional<rt::Date> date = rt::parse_date(value);
        if (!date)
            return refused("“" + column.header + "”的条件值必须是日期，如 2024-05-01");
        return FilterCondition{name + " " + o + " date(" + rt::expr::quote_string(date->to_iso()) + ")", {}};
    }
    case K::DateTime:
    case K::Timestamp: {
        // A colon is the sign that a time was typed. Without one, 2024-05-02 with = gives
        // date(js_date) = date('2024-05-02'), which matches every moment of that day; a comparison
        // with a datetime would match midnight alone.
        if (value.find(':') == std::string::npos) {
            // A day alone compares with the day of the value.
            const std::optional<rt::Date> date = rt::parse_date(value);
            if (!date)
                return refused("“" + column.header + "”的条件值必须是日期，如 2024-05-01");
            return FilterCondition{"date(" + name + ") " + o + " date(" + rt::expr::quote_string(date->to_iso()) + ")",
                                   {}};
        }
        // A colon was found, so the whole text must be a valid date and time. 2024-05-01 25:00
        // ends here with the date and time message, although its date part is good.
        const std::optional<rt::DateTime> moment = rt::parse_datetime(value);
        if (!moment)
            return refused("“" + column.header + "”的条件值必须是日期时间，如 2024-05-01 08:30:00");
        return FilterCondition{name + " " + o + " datetime(" + rt::expr::quote_string(moment->to_iso()) + ")", {}};
    }
    case K::Time: {
        const std::optional<rt::Time> time = rt::parse_time(value);
        if (!time)
            return refused("“" + column.header + "”的条件值必须是时间，如 08:30:00");
        return FilterCondition{name + " " + o + " time(" + rt::expr::quote_string(time->to_iso()) + ")", {}};
    }
    }
    // Reached by a column kind that has no case above; each case returns on its own.
    return refused("无法按“" + column.header + "”过滤");
}

w_set_dwfilter::w_set_dwfilter() {
    // Only what does not depend on the grid is filled in here. The operators are fixed, while the
    // column names wait for open(), when the grid is known.
    dialogs::set_up_dialog(*this, "过滤", 2200, 1500);
    st_column = &rt::add_control<rt::StaticText>(*this, "st_column");
    st_column->set_text("条件：");
    st_column->move(40, 60);
    st_column->resize(180, 64);
    ddlb_column = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_column");
    ddlb_column->move(220, 46);
    ddlb_column->resize(560, 600);
    // The list must keep the order of insertion, because add_line uses the selected position as an
    // index into m_columns. Sorting it would pair a header with another column.
    ddlb_column->set_sorted(false);
    ddlb_column->set_vscroll(true);
    ddlb_column->set_tab_order(10);
    ddlb_operator = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_operator");
    ddlb_operator->move(800, 46);
    ddlb_operator->resize(220, 600);
    ddlb_operator->set_sorted(false);
    ddlb_operator->set_tab_order(20);
    for (const char* op : k_operators)
        ddlb_operator->add_item(op);
    ddlb_operator->select_item(1);
    sle_value = &rt::add_control<rt::SingleLineEdit>(*this, "sle_value");
    sle_value->move(1040, 46);
    sle_value->resize(760, 88);
    sle_value->set_border(true);
    sle_value->set_tab_order(30);
    rb_and = &rt::add_control<rt::RadioButton>(*this, "rb_and");
    rb_and->set_text("并且");
    rb_and->move(220, 160);
    rb_and->resize(240, 72);
    // One of the two is checked from the start; add_line reads only rb_or and takes everything
    // else as and.
    rb_and->set_checked(true);
    rb_and->set_tab_order(40);
    rb_or = &rt::add_control<rt::RadioButton>(*this, "rb_or");
    rb_or->set_text("或者");
    rb_or->move(480, 160);
    rb_or->resize(240, 72);
    rb_or->set_tab_order(50);
    cb_add = &dialogs::add_button(*this, "cb_add", "添加", 1840, 40, 300, 60);
    dw_conditions = &dialogs::add_list(*this, "dw_conditions", 40, 260, 1760, 900, 70, k_conditions_list,
                                       "d_set_dwfilter_list");
    cb_delete = &dialogs::add_button(*this, "cb_delete", "删除", 1840, 260, 300, 80);
    cb_clear = &dialogs::add_button(*this, "cb_clear", "清空", 1840, 380, 300, 90);
    std::tie(cb_ok, cb_cancel) = dialogs::add_answer_buttons(*this, "确定", 1440, 1840, 1220, 300, 100);
}

void w_set_dwfilter::open() {
    rt::DataWindowControl* grid = take_grid(
        "N", [](rt::DataWindowControl& given) { return std::string(given.engine().filter_text()); });
    // Without a grid m_columns stays empty, and add_line and cb_ok_clicked each test for the null
    // grid again.
    if (grid == nullptr)
        return;
    // The argument true limits the choice to columns that are shown. m_columns and the items of
    // ddlb_column are filled in step and must stay parallel.
    m_columns = dialogs::grid_columns(*grid, true);
    for (const dialogs::GridColumn& column : m_columns)
        ddlb_column->add_item(std::string_view(column.header));
    if (!m_columns.empty())
        ddlb_column->select_item(1);
}

bool w_set_dwfilter::add_line() {
    rt::DataWindowControl* grid = this->grid();
    const std::int32_t index = ddlb_column->selected_index();
    // Positions in the list start at 1, so a smaller index means nothing is selected. The upper
    // bound protects the access to m_columns below.
    if (grid == nullptr || index < 1 || static_cast<std::size_t>(index) > m_columns.size()) {
        rt::message_box("过滤", "请选择字段", rt::Icon::Exclamation);
        return false;
    }
    const dialogs::GridColumn& column = m_columns[static_cast<std::size_t>(index - 1)];
    // With no operator selected the line is built with "=", the same one the constructor
    // preselects.
    const std::string op = ddlb_operator->selected_index() >= 1 ? ddlb_operator->text() : std::string("=");
    const FilterCondition condition = filter_condition(*grid, column, op, sle_value->text());
    // On a refusal the typed value stays in sle_value, so the person can correct it, and no line
    // has been inserted yet.
    if (!condition.expression) {
        rt::message_box("过滤", condition.error, rt::Icon::Exclamation);
        return false;
    }
    // Must be read before insert_row, since afterwards the count is at least 1 and no line would
    // look like the first.
    const bool first = dw_conditions->row_count() == 0;
    const bool with_or = rb_or->is_checked();
    // Row 0 means append: the new line goes to the end, and its number is returned.
    const long row = dw_conditions->insert_row(0);
    dw_conditions->set_item(row, "junction_text", rt::Value(first ? "" : with_or ? "或者" : "并且"));
    // Stored for the first line too, though filter_expression skips it there. Thus a line that
    // moves up to row 1 after a deletion needs no change to this column.
    dw_conditions->set_item(row, "junction", rt::Value(with_or ? "or" : "and"));
    dw_conditions->set_item(row, "header", rt::Value(column.header));
    dw_conditions->set_item(row, "op", rt::Value(op));
    dw_conditions->set_item(row, "value", rt::Value(sle_value->text()));
    dw_conditions->set_item(row, "condition", rt::Value(*condition.expression));
    dw_conditions->scroll_to_row(row);
    // Clearing the value matters to cb_ok_clicked, which adds a line whenever sle_value is not
    // empty. Left in place, the value just added would be added again on 确定.
    sle_value->set_text("");
    return true;
}

// Joins the stored conditions with each line's own junction, for example (cp = '京B002') or (cp =
// '沪C003'). Lines are not grouped among themselves, so the expression language's precedence
// decides between and and or. No lines give an empty string, which clears the filter.
std::string w_set_dwfilter::filter_expression() {
    std::string expression;
    for (long r = 1; r <= dw_conditions->row_count(); ++r) {
        if (r > 1)
            expression += " " + rt::string_of(dw_conditions->item(r, "junction")) + " ";
        // The brackets keep a condition whole when it has an or inside, such as isnull(bz) or bz =
        // ''. Without them a neighbouring and would take only half of it.
        expression += "(" + rt::string_of(dw_conditions->item(r, "condition")) + ")";
    }
    return expression;
}

void w_set_dwfilter::cb_add_clicked() {
    // The result is not needed: add_line has already shown its message if it failed.
    add_line();
}

void w_set_dwfilter::cb_delete_clicked() {
    const long row = dw_conditions->current_row();
    if (row < 1)
        return;
    // Discards the row rather than deleting it, so it does not pass through the list's delete
    // buffer.
    dw_conditions->rows_discard(row, row, rt::dw::Buffer::Primary);
    // The first line joins nothing.
    if (dw_conditions->row_count() >= 1)
        dw_conditions->set_item(1, "junction_text", rt::Value(""));
}

void w_set_dwfilter::cb_clear_clicked() {
    dw_conditions->reset();
}

void w_set_dwfilter::cb_ok_clicked() {
    rt::DataWindowControl* grid = this->grid();
    if (grid == nullptr) {
        rt::close_with_return(*this, "N");
        return;
    }
    // A value still in the box counts as a last line; if it is refused the dialog stays open. With
    // an empty box nothing is added, so a condition on an empty value has to be entered with 添加.
    if (!sle_value->text().empty() && !add_line())
        return;
    const std::string expression = filter_expression();
    // set_filter only stores the expression and filter() applies it to the rows. Both must return
    // 1, and the second is not tried when the first fails.
    if (grid->set_filter(expression) != 1 || grid->filter() != 1) {
        rt::message_box("过滤", "过滤条件无效", rt::Icon::StopSign);
        return;
    }
    // Recorded before the window closes, because close() calls record_cancel. After an accepted
    // filter no cancel record may follow.
    record_answer("ok", expression);
    rt::close_with_return(*this, "");
}

void w_set_dwfilter::cb_cancel_clicked() {
    // Writes no record itself; that is left to close(), which runs for this button as well.
    rt::close_with_return(*this, "N");
}

void w_set_dwfilter::close() {
    // Esc and the close box have no handler of their own in this class, so the answer "N" for them
    // is set here.
    if (record_cancel())
        rt::set_close_result("N");
}

void register_w_set_dwfilter(rt::Library& library) {
    // Each event name starts with the control name given in the constructor; renaming a control
    // means changing it in both places.
    library.add_class<w_set_dwfilter>("w_set_dwfilter", "window")
        .event("cb_add.clicked", &w_set_dwfilter::cb_add_clicked)
        .event("cb_delete.clicked", &w_set_dwfilter::cb_delete_clicked)
        .event("cb_clear.clicked", &w_set_dwfilter::cb_clear_clicked)
        .event("cb_ok.clicked", &w_set_dwfilter::cb_ok_clicked)
        .event("cb_cancel.clicked", &w_set_dwfilter::cb_cancel_clicked);
}

} // namespace host
