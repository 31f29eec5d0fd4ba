#pragma once
// Test support: GBK values shown as UTF-8 in failure messages.

#include <iosfwd>
#include <string>
#include <string_view>

namespace rt::test {

// The UTF-8 form of a GBK text, for messages and traces.
std::string utf8(std::string_view gbk);

} // namespace rt::test
