#pragma once
// Describe: reads properties of a definition by path, answering as the DataWindow engine does:
// the value as text, "!" for an object or property that does not exist, "?" for a property
// without a value; lists (DataWindow.Objects, DataWindow.Bands) separated by tabs.

#include "runtime/dw/definition.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt::dw {

// Evaluates expressions for Describe's Evaluate('expression', row); the DataWindow that holds
// the rows provides it.
class ExpressionHost {
public:
    virtual ~ExpressionHost() = default;
    // The value of `expression` for `row`, as text; "!" when it cannot be evaluated.
    virtual std::string evaluate(std::string_view expression, long row) = 0;
};

// The paths of one Describe text: separated by blanks or line ends, quotes and parentheses kept
// together ("Evaluate('sum(x for all)', 3)" is one path).
std::vector<std::string> split_describe_paths(std::string_view text);

// The answer for one path. Evaluate(...) goes to `host`, "!" without one.
std::string describe_path(const Definition& definition, std::string_view path, ExpressionHost* host = nullptr);

// The answers for every path of `paths`, one per line (separated by LF).
std::string describe(const Definition& definition, std::string_view paths, ExpressionHost* host = nullptr);

} // namespace rt::dw
