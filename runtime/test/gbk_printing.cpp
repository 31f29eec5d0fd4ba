/*
 * Hands the text to the runtime's own converter, so test messages and the program convert GBK in
 * the same way.
 */
#include "runtime/test/gbk_printing.h"

#include "runtime/core/encoding.h"

namespace rt::test {

std::string utf8(std::string_view gbk) { return rt::gbk_to_utf8(gbk); }

} // namespace rt::test
