// Runs the case files of the expression language: expr_cases.txt beside this file and the
// family files functions/*_cases.txt. Each case is an expression, "----" and the expected
// result, evaluated over the standard test table:
//   <class name> <default text>   e.g. "long 3", "decimal 0.5", "string '共3行'" (strings quoted
//                                  as the language writes them)
//   NULL                          a null value of any type
//   error: <text>                 parse or bind fails with this message and position
//   runtime error: <text>         evaluation throws rt::RuntimeError with this message
// Lines before the expression may set: "@row n" (the row evaluated, default 1), "@current n"
// (the current row, default 1), "@condition" (bind as a condition), "@group n" (aggregates
// without a range run over group n), "@print" (the expected line is the tree printed back).
// Every expression that parses must print back to text that parses to an equal tree. Lines
// starting with "# " between cases are comments.

#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/expr_fixture.h"
#include "runtime/dw/expr/lexer.h"
#include "runtime/dw/expr/parser.h"

#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/core/encoding.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace rt;
using namespace rt::expr;

struct Case {
    std::string file;
    int line{0};
    std::vector<std::string> directives;
    std::string expression; // GBK
    std::string expected;   // GBK
};

std::filesystem::path source_dir() { return std::filesystem::path(VQ_RUNTIME_SOURCE_DIR) / "dw" / "expr"; }

std::vector<Case> read_cases(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<Case> cases;
    std::vector<std::string> block;
    int block_line = 0;
    int line_number = 0;
    auto flush = [&] {
        if (block.empty())
            return;
        Case c;
        c.file = path.filename().string();
        c.line = block_line;
        std::size_t i = 0;
        while (i < block.size() && !block[i].empty() && block[i][0] == '@')
            c.directives.push_back(block[i++]);
        auto sep = std::find(block.begin(), block.end(), "----");
        if (i >= block.size() || sep == block.end() || sep + 1 == block.end() || sep != block.begin() + static_cast<long>(i) + 1)
            throw std::runtime_error(c.file + ":" + std::to_string(block_line) + ": malformed case");
        c.expression = utf8_to_gbk(block[i]);
        c.expected = utf8_to_gbk(*(sep + 1));
        cases.push_back(std::move(c));
        block.clear();
    };
    for (std::string line; std::getline(in, line);) {
        ++line_number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            flush();
            continue;
        }
        if (block.empty() && line.starts_with("# "))
            continue; // a comment ("#3" alone is a column number)
        if (block.empty())
            block_line = line_number;
        block.push_back(line);
    }
    flush();
    return cases;
}

std::string render(const Value& v)
{
    if (v.is_null())
        return "NULL";
    std::string text = v.type() == ValueType::String ? quote_string(v.as_string()) : string_of(v);
    return v.class_name() + " " + text;
}

bool starts_with(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

long directive_number(const Case& c, std::string_view name, long fallback)
{
    for (const std::string& d : c.directives)
        if (starts_with(d, name))
            return std::stol(d.substr(name.size()));
    return fallback;
}

bool has_directive(const Case& c, std::string_view name)
{
    return std::find(c.directives.begin(), c.directives.end(), name) != c.directives.end();
}

void run_case(const Case& c, fixture::TestTable& table)
{
    SCOPED_TRACE(c.file + ":" + std::to_string(c.line) + ": " + test::utf8(c.expression));
    table.set_current_row(directive_number(c, "@current ", 1));
    long row = directive_number(c, "@row ", 1);
    BindOptions options;
    options.condition = has_directive(c, "@condition");
    if (long level = directive_number(c, "@group ", 0); level > 0)
        options.default_range = AggregateRange{RangeKind::Group, static_cast<int>(level), false};

    ParseResult parsed = parse_expression(c.expression);
    if (!parsed.has_error()) {
        std::string printed = parsed.tree().to_string();
        ParseResult again = parse_expression(printed);
        ASSERT_FALSE(again.has_error()) << "printed form does not parse: " << test::utf8(printed) << ": "
                                        << again.error().to_string();
        EXPECT_TRUE(parsed.tree() == again.tree()) << "printed form parses differently: " << test::utf8(printed);
        if (has_directive(c, "@print")) {
            EXPECT_EQ(test::utf8(printed), test::utf8(c.expected));
            return;
        }
    }

    BindResult bound = compile(c.expression, table, fixture::test_registry(), options);
    if (starts_with(c.expected, "error: ")) {
        ASSERT_TRUE(bound.has_error()) << "expected an error, got a bound expression";
        EXPECT_EQ(test::utf8(bound.error().to_string()), test::utf8(c.expected.substr(7)));
        return;
    }
    ASSERT_FALSE(bound.has_error()) << test::utf8(bound.error().to_string());
    if (starts_with(c.expected, "runtime error: ")) {
        try {
            Value v = evaluate(bound.expr(), table, row);
            ADD_FAILURE() << "expected a run-time error, got " << test::utf8(render(v));
        } catch (const RuntimeError& e) {
            EXPECT_EQ(test::utf8(e.what()), test::utf8(c.expected.substr(15)));
        }
        return;
    }
    try {
        Value v = evaluate(bound.expr(), table, row);
        EXPECT_EQ(test::utf8(render(v)), test::utf8(c.expected));
        // A condition or an expression with a compiled fast form answers as the general evaluator
        // does, to the type and a decimal's places.
        if (bound.expr().compiled_condition() != nullptr || bound.expr().compiled_expression() != nullptr) {
            Value general = evaluate_general(bound.expr(), table, row);
            EXPECT_EQ(test::utf8(render(general)), test::utf8(render(v))) << "the compiled form and the general evaluator differ";
            EXPECT_EQ(type_name(general.type()), type_name(v.type())) << "the compiled form gives another type";
            if (general.type() == ValueType::Decimal && v.type() == ValueType::Decimal && !general.is_null() && !v.is_null()) {
                EXPECT_EQ(general.as<Decimal>().scale(), v.as<Decimal>().scale()) << "the compiled form gives other places";
            }
        }
        // A bound type, when known, is the type the value has (null results may carry none).
        if (bound.expr().type() != ValueType::None && !v.is_null()) {
            EXPECT_EQ(type_name(bound.expr().type()), type_name(v.type())) << "static type differs from the value's";
        }
    } catch (const RuntimeError& e) {
        ADD_FAILURE() << "run-time error: " << test::utf8(e.what());
    }
}

std::vector<std::filesystem::path> case_files()
{
    std::vector<std::filesystem::path> files{source_dir() / "expr_cases.txt"};
    for (const auto& entry : std::filesystem::directory_iterator(source_dir() / "functions"))
        if (entry.path().filename().string().ends_with("_cases.txt"))
            files.push_back(entry.path());
    std::sort(files.begin() + 1, files.end());
    return files;
}

class CaseFile : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(CaseFile, EveryCaseGivesItsExpectedResult)
{
    // today() and now() read the clock: a fixed moment keeps the cases stable.
    FixedClock clock(DateTime(Date(2026, 3, 15), Time(9, 30, 0)));
    fixture::TestTable table = fixture::TestTable::standard();
    std::vector<Case> cases = read_cases(GetParam());
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases)
        run_case(c, table);
}

std::string case_file_name(const testing::TestParamInfo<std::filesystem::path>& param)
{
    std::string name = param.param.stem().string();
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Expr, CaseFile, testing::ValuesIn(case_files()), case_file_name);

} // namespace
