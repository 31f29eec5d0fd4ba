// Editing a cell: the pending text of the current cell, and AcceptText, which turns the text into
// a value by the column's edit style (code table, check box values, drop-down child, edit mask),
// checks the validation rule, asks itemchanged, and only then stores the value. A rejected value
// goes through itemerror, whose answer decides between the engine's own message, dropping the
// value silently and accepting it after all.

#include "runtime/dw/engine.h"

#include "runtime/dw/engine_context.h"
#include "runtime/dw/expr/evaluator.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/core/operations.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"

namespace rt::dw {

int Engine::set_text(std::string_view text) {
    if (!m_has_definition || m_definition.settings().read_only)
        return -1;
    Slot row = slot_at(Buffer::Primary, m_current_row);
    if (row == no_slot || m_current_column < 1 || m_current_column > column_count())
        return -1;
    m_pending = PendingEdit{row, m_store->epoch(), m_current_column, std::string(text)};
    return 1;
}

std::string Engine::text() {
    if (m_pending)
        return m_pending->text;
    if (slot_at(Buffer::Primary, m_current_row) == no_slot || m_current_column < 1 || m_current_column > column_count())
        return std::string();
    return edit_text(m_current_row, m_current_column);
}

// The value a typed text stands for in the column, or nothing (valid false) when the edit
// style or the column's type refuses it.
std::optional<Value> Engine::convert_edit(int column, const std::string& text, bool& valid) {
    valid = true;
    const ColumnObject* object = m_definition.column_object(column);
    const EditStyle* edit = object ? &object->edit : nullptr;
    const bool has_code_table = !m_definition.column(column)->values.empty();
    auto plain = [&](const std::string& t) -> std::optional<Value> {
        ValueType type = column_value_type(column);
        if (t.empty()) {
            if (type == ValueType::String && !(edit && edit->nil_is_null))
                return Value(std::string());
            return Value::null(type);
        }
        bool ok = true;
        Value v = convert_for_column(column, Value(t), ok);
        if (!ok)
            return std::nullopt;
        return v;
    };
    std::optional<Value> value;
    if (edit == nullptr) {
        value = plain(text);
    } else {
        switch (edit->kind) {
        case EditStyleKind::CheckBox:
            if (text == edit->on_value || text == edit->off_value ||
                (!edit->other_value.empty() && text == edit->other_value))
                value = plain(text);
            break;
        case EditStyleKind::Ddlb:
        case EditStyleKind::RadioButtons:
        case EditStyleKind::Dddw: {
            value = data_value(column, text);
            if (!value) {
                // The data value itself, or (where typing is allowed) any text of the column's type.
                bool is_data = false;
                if (edit->kind == EditStyleKind::Dddw) {
                    if (Engine* child = dddw_child(column)) {
                        int data = child->column_id(edit->data_column);
                        for (long r = 1; data > 0 && r <= child->row_count() && !is_data; ++r)
                            is_data = string_of(child->item(r, data)) == text;
                        if (data <= 0)
                            is_data = true; // a drop-down without a data column lists nothing to choose from
                    } else {
                        is_data = true;
                    }
                } else {
                    for (const CodeTableEntry& entry : m_definition.column(column)->values)
                        is_data = is_data || entry.data == text;
                }
                if (is_data || edit->allow_edit || (edit->kind != EditStyleKind::Dddw && !has_code_table))
                    value = plain(text);
            }
            break;
        }
        case EditStyleKind::EditMask: {
            std::string t = text;
            if (column_value_type(column) != ValueType::String && column_value_type(column) != ValueType::Date &&
                column_value_type(column) != ValueType::DateTime && column_value_type(column) != ValueType::Time) {
                // Grouping separators of a number mask are not part of the number.
                std::string digits;
                for (char c : t)
                    if (c != ',')
                        digits += c;
                t = digits;
            }
            value = plain(t);
            break;
        }
        case EditStyleKind::Edit:
            if (edit->code_table && has_code_table) {
                value = data_value(column, text);
                if (!value && !edit->validate_code)
                    value = plain(text);
            } else {
                value = plain(text);
            }
            break;
        }
    }
    if (value && edit && edit->required &&
        (value->is_null() || (value->type() == ValueType::String && value->as_string().empty())))
        value.reset();
    valid = value.has_value();
    return value;
}

bool Engine::passes_validation(long row, int column, const Value& candidate, const std::string& text) {
    const std::optional<std::string>& rule = m_definition.column(column)->validation;
    if (!rule || rule->empty())
        return true;
    expr::BindOptions options;
    options.condition = true;
    expr::BindResult bound = compile(*rule, options);
    // A rule that cannot be read or evaluated lets nothing through.
    if (bound.has_error())
        return false;
    EngineContext context(*this);
    context.set_candidate(row, column, candidate, text);
    try {
        return expr::evaluate_condition(bound.expr(), context, row);
    } catch (const RuntimeError&) {
        return false;
    }
}

std::string Engine::validation_message(int column, const std::string& text, long row) {
    const std::optional<std::string>& message = m_definition.column(column)->validation_message;
    if (message && !message->empty()) {
        // The message is an expression ("'数量必须大于0'"); a plain text stands as it is.
        expr::BindResult bound = compile(*message);
        if (!bound.has_error()) {
            EngineContext context(*this);
            context.set_candidate(row, column, Value(), text);
            try {
                Value v = expr::evaluate(bound.expr(), context, row);
                if (!v.is_null())
                    return string_of(v);
            } catch (const RuntimeError&) {
            }
        }
        return *message;
    }
    return default_validation_message(text);
}

std::string Engine::default_validation_message(const std::string& text) {
    return "项目 '" + text + "' 未通过有效性检查。";
}

void Engine::store_edit(const PendingEdit& edit, Value value) {
    long number = pending_index(edit);
    if (number == 0)
        return; // the row went away while the edit was checked
    const int column = edit.column;
    m_store->set_value(edit.row, static_cast<std::size_t>(column - 1), value);
    broadcast_item_changed(number, column);
}

int Engine::reject_edit(long row, int column, const std::string& text, const std::optional<Value>& value) {
    // A text the column cannot take gets the engine's own words; a failed rule its message.
    const bool by_rule = value.has_value();
    const PendingEdit edited{slot_at(Buffer::Primary, row), m_store->epoch(), column, text};
    long answer = m_events ? m_events->item_error(row, column, text) : 0;
    switch (answer) {
    case 1:
    case 3: m_pending.reset(); return -1;
    case 2:
        m_pending.reset();
        if (!value)
            return -1;
        store_edit(edited, *value);
        return 1;
    default:
        if (Runtime::exists())
            message_box(message_title(), by_rule ? validation_message(column, text, row) : default_validation_message(text),
                        Icon::StopSign);
        return -1;
    }
}

int Engine::accept_text() {
    if (!m_pending || m_accepting)
        return 1;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_accepting);

    const PendingEdit edit = *m_pending;
    const std::shared_ptr<RowStore> store = m_store; // the rows edited, kept while the handlers run
    long row = pending_index(edit);
    if (row == 0) {
        m_pending.reset();
        return 1;
    }
    auto still_pending = [&] { return m_pending && m_pending->row == edit.row && m_pending->column == edit.column; };
    // Nothing was changed: nothing to check or store.
    if (edit.text == edit_text(row, edit.column)) {
        m_pending.reset();
        return 1;
    }
    bool valid = true;
    std::optional<Value> value = convert_edit(edit.column, edit.text, valid);
    if (valid && *value == m_store->value(edit.row, static_cast<std::size_t>(edit.column - 1))) {
        m_pending.reset();
        return 1;
    }
    if (!valid || !passes_validation(row, edit.column, *value, edit.text))
        return reject_edit(row, edit.column, edit.text, valid ? value : std::nullopt);

    long answer = m_events ? m_events->item_changed(row, edit.column, edit.text) : 0;
    // The handler may have moved or removed rows, or brought in others.
    row = m_store == store ? pending_index(edit) : 0;
    if (row == 0) {
        if (still_pending())
            m_pending.reset();
        return 1;
    }
    if (answer == 1)
        return reject_edit(row, edit.column, edit.text, value);
    if (answer == 2) {
        if (still_pending())
            m_pending.reset();
        return -1;
    }
    if (still_pending())
        m_pending.reset();
    if (m_store == store)
        store_edit(edit, std::move(*value));
    return 1;
}

} // namespace rt::dw
