#pragma once
// The application's global external functions: thin bindings, each named as its entry point, to
// functions of Windows and of three further DLLs. A function is bound to its DLL when it is first
// called; none of these DLLs exists on this system, so every call is the run-time error that the
// function is not available here. Nothing in the system calls them.

#include "runtime/core/value.h"

#include <span>
#include <string_view>
#include <vector>

namespace shell {

struct ExternalParameter {
    std::string_view name;
    rt::ValueType type; // Integer, UInt, Long, ULong, Boolean or String
    bool by_reference{false};
};

struct ExternalFunction {
    std::string_view name; // the global function and the DLL's entry point
    std::string_view dll;  // as declared, letter case included
    rt::ValueType result;  // None for a subroutine
    std::vector<ExternalParameter> parameters;
};

// The declarations in declaration order.
const std::vector<ExternalFunction>& external_functions();
// The declaration of that name (without regard to case), or null.
const ExternalFunction* find_external_function(std::string_view name);

// Calls the external function: a name not declared, arguments that do not match the declared
// parameters in number, and a DLL that cannot be loaded are run-time errors (rt::RuntimeError).
rt::Value call_external_function(std::string_view name, std::span<rt::Value> args);

} // namespace shell
