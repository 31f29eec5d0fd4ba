// What a cell shows: the display value of a code table (drop-down list, radio buttons, an edit
// with a code table) or of a drop-down DataWindow's child, the column's display format or edit
// mask, and the text each band object shows for a row.

#include "runtime/dw/engine.h"

#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/names.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/core/operations.h"

namespace rt::dw {

namespace {

// A code table's data text against a cell value: equal as the column's type compares them.
bool data_matches(const std::string& data, const Value& value) {
    // Null matches no entry, not even one with empty data.
    if (value.is_null())
        return false;
    if (value.type() == ValueType::String)
        return data == value.as_string();
    // Numbers compare by value, so data "1.0" matches a cell holding 1. Data that is not a number
    // is passed over before the conversion.
    if (value.is_numeric()) {
        if (!is_number(data))
            return false;
        return is_true(equals(Value(text_to_dec(data)), value));
    }
    if (value.type() == ValueType::Date || value.type() == ValueType::DateTime) {
        std::optional<DateTime> dt = parse_datetime(data);
        return dt && is_true(equals(Value(*dt), value));
    }
    return data == string_of(value);
}

// A column without an object still uses its code table, since no edit style says otherwise. Edit
// and EditMask need their code_table flag; a Dddw answers false because callers look it up in the
// child instead.
bool uses_code_table(const ColumnObject* object) {
    if (object == nullptr)
        return true;
    switch (object->edit.kind) {
    case EditStyleKind::Ddlb:
    case EditStyleKind::RadioButtons: return true;
    case EditStyleKind::Edit:
    case EditStyleKind::EditMask: return object->edit.code_table;
    default: return false;
    }
}

bool is_general(std::string_view format) {
    return format.empty() || lower_name(format) == "[general]";
}

} // namespace

// The child stays owned by m_children, so the pointer must not be deleted or kept beyond its
// entry. Without an entry the result is nullptr, which callers have to test.
Engine* Engine::dddw_child(ColumnRef column) {
    int id = resolve_column(column);
    auto it = m_children.find(id);
    return it == m_children.end() ? nullptr : it->second.get();
}

// Turns the stored value into its shown text: through the child's rows for a Dddw, otherwise
// through the code table. With the entry "Open"/"1", a stored 1 gives "Open". A null cell gives a
// null string, and a value without a match falls back to its own text.
Value Engine::lookup_display(long row, ColumnRef column) {
    int id = checked_column(column);
    Value value = item(row, id);
    if (value.is_null())
        return Value::null(ValueType::String);
    const ColumnObject* object = m_definition.column_object(id);
    if (object != nullptr && object->edit.kind == EditStyleKind::Dddw) {
        if (Engine* child = dddw_child(id)) {
            int data = child->column_id(object->edit.data_column);
            int display = child->column_id(object->edit.display_column);
            // column_id gives 0 for an unknown name; if either column is missing, the value's own
            // text is used.
            if (data > 0 && display > 0) {
                // Rows count from 1 and the first match wins when the data column holds
                // duplicates.
                for (long r = 1; r <= child->row_count(); ++r)
                    if (is_true(equals(child->item(r, data), value)))
                        return to_string_value(child->item(r, display));
            }
        }
    } else if (uses_code_table(object)) {
        for (const CodeTableEntry& entry : m_definition.column(id)->values)
            if (data_matches(entry.data, value))
                return Value(entry.display);
    }
    return to_string_value(value);
}

// The reverse of lookup_display: finds the data behind a shown text and converts it to the
// column's type. There is no fallback to the text itself; an unknown column, a missing child, a
// style without a code table, no match or a failed conversion all give nullopt.
std::optional<Value> Engine::data_value(ColumnRef column, std::string_view display) {
    int id = resolve_column(column);
    if (id <= 0)
        return std::nullopt;
    const ColumnObject* object = m_definition.column_object(id);
    auto as_column = [&](const Value& v) -> std::optional<Value> {
        bool ok = true;
        Value converted = convert_for_column(id, v, ok);
        return ok ? std::optional<Value>(converted) : std::nullopt;
    };
    if (object != nullptr && object->edit.kind == EditStyleKind::Dddw) {
        Engine* child = dddw_child(id);
        if (child == nullptr)
            return std::nullopt;
        int data = child->column_id(object->edit.data_column);
        int shown = child->column_id(object->edit.display_column);
        if (data <= 0 || shown <= 0)
            return std::nullopt;
        // The shown text must match exactly, case included. With duplicates the first row decides,
        // even if its data then fails to convert.
        for (long r = 1; r <= child->row_count(); ++r)
            if (string_of(child->item(r, shown)) == display)
                return as_column(child->item(r, data));
        return std::nullopt;
    }
    if (!uses_code_table(object))
        return std::nullopt;
    for (const CodeTableEntry& entry : m_definition.column(id)->values)
        if (entry.display == display)
            return as_column(Value(entry.data));
    return std::nullopt;
}

std::string Engine::display_text(long row, ColumnRef column) {
    int id = checked_column(column);
    Value value = item(row, id);
    const ColumnObject* object = m_definition.column_object(id);
    // A Dddw without a child, or a code table without entries, does not count as looked up, so the
    // value goes on to the format below.
    bool looked_up = (object != nullptr && object->edit.kind == EditStyleKind::Dddw && dddw_child(id) != nullptr) ||
                     (uses_code_table(object) && !m_definition.column(id)->values.empty());
    if (looked_up && !value.is_null()) {
        Value shown = lookup_display(row, id);
        return shown.is_null() ? std::string() : shown.as_string();
    }
    std::string format;
    if (object != nullptr) {
        // The object's format takes precedence over the edit mask. Even "[general]" does: the mask
        // is then ignored and the plain text shown.
        if (object->format)
            format = *object->format;
        else if (object->edit.kind == EditStyleKind::EditMask)
            format = object->edit.mask;
    }
    // A decimal column shows no more places than it declares.
    const TableColumn* tc = m_definition.column(id);
    // Rounding comes before formatting, so in a decimal(2) column 12.346 becomes 12.35 whatever
    // the format asks for.
    if (tc->type.kind == ColumnTypeKind::Decimal && !value.is_null() && value.type() == ValueType::Decimal)
        value = Value(value.as<Decimal>().round(tc->type.size));
    if (!is_general(format))
        return rt::format(value, format);
    return string_of(value);
}

// Unlike display_text, this ignores the object's own format and does not round: it follows the
// edit style alone. A null cell gives empty text.
std::string Engine::edit_text(long row, ColumnRef column) {
    int id = checked_column(column);
    Value value = item(row, id);
    if (value.is_null())
        return std::string();
    const ColumnObject* object = m_definition.column_object(id);
    if (object != nullptr) {
        switch (object->edit.kind) {
        case EditStyleKind::Ddlb:
        case EditStyleKind::Dddw:
        case EditStyleKind::RadioButtons: return lookup_display(row, id).as_string();
        case EditStyleKind::EditMask:
            if (!object->edit.mask.empty())
                return rt::format(value, object->edit.mask);
            break;
        case EditStyleKind::Edit:
            // The code table comes before the edit format, which applies only when the flag is
            // off.
            if (object->edit.code_table)
                return lookup_display(row, id).as_string();
            if (!is_general(object->edit.format))
                return rt::format(value, object->edit.format);
            break;
        case EditStyleKind::CheckBox: break;
        }
    }
    return string_of(value);
}

// Columns go through display_text, computed fields are evaluated for the given row and page, and
// captions are returned as stored. Kinds without text give an empty string.
std::string Engine::object_text(const Object& object, long row, long page) {
    switch (object.kind()) {
    case ObjectKind::Column: {
        int id = static_cast<const ColumnObject&>(object).id;
        // A column object can carry an id outside the table, and a band may be drawn without a
        // valid row; both show blank.
        if (row < 1 || row > row_count() || id < 1 || id > column_count())
            return std::string();
        return display_text(row, id);
    }
    case ObjectKind::Compute: {
        const auto& compute = static_cast<const ComputeObject&>(object);
        // The rebuild must precede the search, which finds the entry by the object's address
        // rather than its name.
        if (m_computed_dirty)
            rebuild_computed();
        for (std::size_t i = 0; i < m_computed.size(); ++i) {
            if (m_computed[i].object != &compute)
                continue;
            // Puts the page in m_render_page while the expression runs and restores the old value
            // on every way out, including a throw from evaluate.
            struct PageGuard {
                long& slot;
                long saved;
                PageGuard(long& s, long page) : slot(s), saved(s) { slot = page; }
                ~PageGuard() { slot = saved; }
            } guard(m_render_page, page);
            // A RuntimeError from evaluation or formatting blanks this one field instead of ending
            // the drawing; other exceptions pass through.
            try {
                Value v = expr::evaluate(*computed_expr(static_cast<int>(i)), expression_context(), row);
                std::string format = compute.format.value_or(std::string());
                return is_general(format) ? string_of(v) : rt::format(v, format);
            } catch (const RuntimeError&) {
                return std::string();
            }
        }
        return std::string();
    }
    case ObjectKind::Text: return static_cast<const TextObject&>(object).text;
    case ObjectKind::GroupBox: return static_cast<const GroupBoxObject&>(object).text;
    case ObjectKind::Button: return static_cast<const ButtonObject&>(object).text;
    default: return std::string();
    }
}

} // namespace rt::dw
