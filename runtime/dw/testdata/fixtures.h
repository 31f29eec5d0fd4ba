#pragma once
// Test support: the definition fixtures of testdata/, read as the object library reads them
// (UTF-8 files, GBK inside).

#include "runtime/core/encoding.h"
#include "runtime/dw/syntax_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rt::dw::test {

inline std::filesystem::path testdata_dir() {
    return std::filesystem::path(VQ_RUNTIME_SOURCE_DIR) / "dw" / "testdata";
}

// The UTF-8 text of testdata/<name>.
inline std::string fixture_utf8(const std::string& name) {
    std::ifstream in(testdata_dir() / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string fixture_gbk(const std::string& name) {
    return utf8_to_gbk(fixture_utf8(name));
}

// The parsed fixture; fails the test when it does not parse.
inline Definition load_fixture(const std::string& name) {
    ParseResult result = parse_syntax(fixture_gbk(name));
    EXPECT_TRUE(result.ok()) << name << ": " << result.error.text();
    return result.ok() ? std::move(*result.definition) : Definition();
}

inline const char* const k_fixtures[] = {
    "dw_grid_follow_up_list.dw", "dw_form_purchase_main.dw", "dw_graph_category_sums.dw",
    "dw_group_owner_plate.dw",   "d_graph_object.dw",
};

} // namespace rt::dw::test
