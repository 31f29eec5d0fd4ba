#pragma once
// The runtime's run-time error: ends the current script. The event dispatcher at the top catches
// it, shows the system-error message and keeps the application running.

#include <stdexcept>
#include <string>

namespace rt {

class RuntimeError : public std::runtime_error {
public:
    // `message` is GBK text, as every string inside the runtime.
    explicit RuntimeError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace rt
