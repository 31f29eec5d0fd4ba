// Functions that read the evaluation context rather than their arguments: the row being
// evaluated, the current row, selection, pages, a column's display text, Describe.

#include "runtime/dw/expr/eval_context.h"
#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/expr/functions/support.h"

namespace rt::expr {

using namespace functions;

namespace {

void add_context_function(FunctionRegistry& r, std::string_view name, std::vector<ArgKind> parameters,
                          ValueType result, ScalarFunction function, bool uses_current_row = false)
{
    // These results come from the context, so is_pure must be false: most of these functions take
    // no arguments and would otherwise be computed at binding, before there is a row to answer
    // for.
    FunctionOverload o;
    o.parameters = std::move(parameters);
    o.result = result;
    o.function = std::move(function);
    o.is_pure = false;
    o.uses_current_row = uses_current_row;
    r.add(name, std::move(o));
}

// Narrows to the 32 bits of a Long value, since a C++ long is wider on some platforms.
Value long_value(long v) { return Value(static_cast<std::int32_t>(v)); }

} // namespace

void register_row_functions(FunctionRegistry& r)
{
    // f.row is the row the expression is being evaluated for, which differs from row to row of the
    // same column. The current row, read by the next function, is one for the whole context.
    add_context_function(r, "getrow", {}, ValueType::Long, [](const CallFrame& f) { return long_value(f.row); });
    // The closing true sets uses_current_row; without it the grid would not repaint these
    // expressions when the current row moves.
    add_context_function(
        r, "currentrow", {}, ValueType::Long, [](const CallFrame& f) { return long_value(f.context.current_row()); },
        true);
    add_context_function(r, "isselected", {}, ValueType::Boolean,
                         [](const CallFrame& f) { return Value(f.context.is_selected(f.row)); });
    add_context_function(r, "page", {}, ValueType::Long, [](const CallFrame& f) { return long_value(f.context.page(f.row)); });
    add_context_function(r, "pagecount", {}, ValueType::Long,
                         [](const CallFrame& f) { return long_value(f.context.page_count()); });
    // The Column kind means that f[0] already holds the column's index, not its name or its data,
    // so it is read as an integer without a null test.
    add_context_function(r, "lookupdisplay", {ArgKind::Column}, ValueType::String, [](const CallFrame& f) {
        return f.context.lookup_display(f[0].as<std::int32_t>(), f.row);
    });
    add_context_function(r, "describe", {ArgKind::String}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::String);
        return Value(f.context.describe(text_argument(f[0], "describe")));
    });
}

} // namespace rt::expr
