#pragma once
// Limits that keep any expression text from exhausting the stack or the memory.

#include <cstddef>

namespace rt::expr {

// Deeper nesting than this is refused by the parser, so no text can exhaust the stack of the
// later steps.
inline constexpr int max_expression_depth = 200;

// The longest text an expression may build (64 MB): fill(), space() and + refuse to go past it
// with a run-time error instead of trying to fill the memory.
inline constexpr std::size_t max_text_bytes = 64u * 1024 * 1024;

} // namespace rt::expr
