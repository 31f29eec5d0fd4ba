// The function registry: overload sets by lower-case name, the process-wide instance, and the
// list of built-in families.

#include "runtime/dw/expr/function_registry.h"

#include "runtime/core/text.h"

namespace rt::expr {

FunctionRegistry FunctionRegistry::with_builtins()
{
    FunctionRegistry registry;
    register_builtin_functions(registry);
    return registry;
}

FunctionRegistry& FunctionRegistry::global()
{
    // The language runs this initialisation once, on the first call, even when several threads
    // arrive together; later calls return the same object.
    static FunctionRegistry registry = with_builtins();
    return registry;
}

void FunctionRegistry::add(std::string_view name, FunctionOverload overload)
{
    std::string key = lower(name);
    // try_emplace leaves an existing set untouched, so the spelling of the first registration
    // stays in set.name when the same name arrives in other letter case.
    auto [it, inserted] = m_sets.try_emplace(key);
    FunctionSet& set = it->second;
    if (inserted)
        set.name = std::string(name);
    for (FunctionOverload& existing : set.overloads) {
        // The parameter kinds alone decide, not the result type. The overload is overwritten where
        // it stands, so a pointer to it stays valid and reaches the new function.
        if (existing.parameters == overload.parameters) {
            existing = std::move(overload);
            return;
        }
    }
    set.overloads.push_back(std::move(overload));
}

void FunctionRegistry::add_scalar(std::string_view name, std::vector<ArgKind> parameters, ValueType result,
                                  ScalarFunction function)
{
    FunctionOverload o;
    o.parameters = std::move(parameters);
    o.result = result;
    o.function = std::move(function);
    add(name, std::move(o));
}

void FunctionRegistry::add_host_function(std::string_view name, std::vector<ArgKind> parameters, ValueType result,
                                         ScalarFunction function)
{
    FunctionOverload o;
    o.parameters = std::move(parameters);
    o.result = result;
    o.function = std::move(function);
    // Left pure, a call with constant arguments would be computed once at binding and keep that
    // answer.
    o.is_pure = false;
    add(name, std::move(o));
}

const FunctionSet* FunctionRegistry::find(std::string_view name) const
{
    // Gives null for an unknown name. The pointer survives later additions, because an
    // unordered_map does not move its elements when it rehashes.
    auto it = m_sets.find(lower(name));
    return it == m_sets.end() ? nullptr : &it->second;
}

void register_builtin_functions(FunctionRegistry& registry)
{
    register_string_functions(registry);
    register_numeric_functions(registry);
    register_date_functions(registry);
    register_conversion_functions(registry);
    register_row_functions(registry);
    register_aggregate_functions(registry);
}

} // namespace rt::expr
