#pragma once
// The one registry of functions callable from expressions: the built-in families, the
// aggregates, and the host's global functions (gf_zgs, f_amount_upper, ...), which come in by the
// same door. A name maps to an overload set; the binder picks the overload once per call by the
// number of arguments and, where the binder knows them, their types. Names match without regard
// to letter case.

#include "runtime/core/value.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt::expr {

class EvalContext;

// What a parameter accepts, for choosing an overload and checking a call when it is bound.
enum class ArgKind : std::uint8_t {
    Any,
    Number,
    String,
    Date,     // a date or a datetime
    Time,     // a time or a datetime
    Boolean,
    Column,   // a column name; the function receives the column's index as a long
};

enum class AggregateFunction : std::uint8_t { Sum, Count, Min, Max, Avg, Percent, CumulativePercent };

// What a scalar function receives: its evaluated arguments, and the row it is evaluated for.
struct CallFrame {
    std::span<const Value> arguments;
    EvalContext& context;
    long row;

    const Value& operator[](std::size_t i) const { return arguments[i]; }
    std::size_t size() const { return arguments.size(); }
};

using ScalarFunction = std::function<Value(const CallFrame&)>;

struct FunctionOverload {
    std::vector<ArgKind> parameters;
    // The type of the result; None when it is known only when the function runs.
    ValueType result{ValueType::None};
    // Empty for an aggregate, which the evaluator runs itself over a range of rows.
    ScalarFunction function;
    std::optional<AggregateFunction> aggregate;
    // Same arguments, same answer, and no use of the context: a call whose arguments are all
    // constants is computed once when the expression is bound.
    bool is_pure{true};
    // The answer changes when the current row moves (currentrow()): the grid repaints such
    // expressions on every row change.
    bool uses_current_row{false};
};

struct FunctionSet {
    std::string name; // as first registered
    // A deque, so that bound expressions keep pointing at their overload when the host adds
    // another overload of the same name later.
    std::deque<FunctionOverload> overloads;
};

class FunctionRegistry {
public:
    FunctionRegistry() = default; // empty; see with_builtins() and global()

    // A registry holding every built-in function and aggregate.
    static FunctionRegistry with_builtins();
    // The process-wide registry: the built-ins, plus the host's global functions, which the
    // application registers at start-up before any DataWindow is built.
    static FunctionRegistry& global();

    // Adds an overload to the set of `name`. An overload with the same number of parameters and
    // the same parameter kinds is replaced, so the host can register a function again.
    void add(std::string_view name, FunctionOverload overload);
    // Shorthands for a scalar function and for a host global function (not pure: it may read
    // globals).
    void add_scalar(std::string_view name, std::vector<ArgKind> parameters, ValueType result, ScalarFunction function);
    void add_host_function(std::string_view name, std::vector<ArgKind> parameters, ValueType result,
                           ScalarFunction function);

    const FunctionSet* find(std::string_view name) const;
    std::size_t size() const { return m_sets.size(); }

private:
    std::unordered_map<std::string, FunctionSet> m_sets; // by lower-case name
};

// The families of built-in functions, one file each under functions/.
void register_builtin_functions(FunctionRegistry& registry);
void register_string_functions(FunctionRegistry& registry);
void register_numeric_functions(FunctionRegistry& registry);
void register_date_functions(FunctionRegistry& registry);
void register_conversion_functions(FunctionRegistry& registry);
void register_row_functions(FunctionRegistry& registry);
void register_aggregate_functions(FunctionRegistry& registry);

} // namespace rt::expr
