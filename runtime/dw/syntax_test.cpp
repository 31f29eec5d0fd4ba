// The DataWindow syntax: realistic definitions read into the model and written back unchanged,
// the line format the grid services rely on, escapes and GBK text, and the errors of malformed
// text with their positions.

#include "runtime/dw/syntax_parser.h"
#include "runtime/dw/syntax_writer.h"
#include "runtime/dw/testdata/fixtures.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt::dw {
namespace {

using test::load_fixture;
using rt::test::utf8;

// Cuts the text at each CR LF and drops the pair: "a\r\nb\r\n" gives "a" and "b", and an empty
// text gives no lines. A lone CR or LF stays inside its line, where the caller can find it. A tail
// without CR LF fails the running test and is left out of the result.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "the syntax must end with CR LF";
        // EXPECT_NE records the failure but does not stop, so the loop has to end here: npos + 2
        // wraps round to 1 and the scan would start again near the front of the text.
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Compares the model first and then the written bytes, so the second check does not depend on what
// the model's == looks at. The fixture's own bytes are never compared; its layout may differ from
// the writer's.
TEST(SyntaxRoundTrip, FixturesReadBackEqualAndWriteIsAFixedPoint) {
    for (const char* name : test::k_fixtures) {
        SCOPED_TRACE(name);
        Definition first = load_fixture(name);
        std::string written = write_syntax(first);
        ParseResult again = parse_syntax(written);
        // Leaves the test at once, because *again.definition below needs a value; the fixtures
        // after a failing one are then not tried.
        ASSERT_TRUE(again.ok()) << utf8(again.error.text()) << "\n" << utf8(written);
        EXPECT_TRUE(*again.definition == first) << utf8(written);
        EXPECT_EQ(write_syntax(*again.definition), written);
    }
}

TEST(SyntaxRoundTrip, EveryLineEndsWithCrLfAndEveryObjectLineCarriesItsNameMarker) {
    for (const char* name : test::k_fixtures) {
        SCOPED_TRACE(name);
        Definition definition = load_fixture(name);
        std::string written = write_syntax(definition);
        std::vector<std::string> lines = lines_of(written);
        for (const auto& line : lines) {
            // lines_of has already removed the CR LF pairs, so anything found here is a raw line
            // break inside a line.
            EXPECT_EQ(line.find('\r'), std::string::npos);
            EXPECT_EQ(line.find('\n'), std::string::npos);
        }
        // Each object on its own line, found by "name=<name> " as the grid services search it.
        for (const auto& object : definition.objects()) {
            // The blank at the end keeps a name from matching a longer one: "name=cp " is not
            // found in "name=cp_t ".
            std::string marker = "name=" + object->name + " ";
            int holding = 0;
            for (const auto& line : lines) {
                // rfind with position 0 is a prefix test. The parenthesis belongs to it: "column("
                // matches the line of a column object but not a table column written as
                // "column=(", which may carry the same name.
                if (line.rfind(std::string(object_keyword(object->kind())) + "(", 0) == 0 &&
                    line.find(marker) != std::string::npos)
                    ++holding;
            }
            EXPECT_EQ(holding, 1) << utf8(object->name);
            EXPECT_EQ(write_object(definition, *object).rfind(std::string(object_keyword(object->kind())) + "(band=", 0),
                      0u)
                << "band comes first, so its first occurrence in the line is the band attribute";
        }
    }
}

TEST(SyntaxModel, GridFixtureHoldsItsTableColumnsAndObjects) {
    Definition d = load_fixture("dw_grid_follow_up_list.dw");
    EXPECT_EQ(d.settings().style, PresentationStyle::Grid);
    EXPECT_FALSE(d.settings().selected_mouse);
    // Stops on a different count, because the column numbers below run from 1 up to 9 and their
    // results are dereferenced unchecked.
    ASSERT_EQ(d.column_count(), 9);
    const TableColumn& yw_code = *d.column(7);
    EXPECT_EQ(yw_code.name, "yw_code");
    EXPECT_EQ(yw_code.db_name, "VQ_kvrp_repair_shouhou_service.by_2");
    EXPECT_TRUE(yw_code.key);
    EXPECT_TRUE(d.column(6)->identity);
    EXPECT_FALSE(d.column(9)->update);
    EXPECT_EQ(d.column(8)->type, (ColumnType{ColumnTypeKind::Decimal, 2}));
    ASSERT_EQ(d.column(3)->values.size(), 3u);
    EXPECT_EQ(d.column(3)->values[1], (CodeTableEntry{"回访过,正常", "回访过,正常"}));
    EXPECT_EQ(d.table().update_table, "VQ_kvrp_repair_shouhou_service");
    EXPECT_EQ(d.table().update_where, WhereClause::KeyAndUpdatable);
    ASSERT_EQ(d.table().arguments.size(), 2u);
    EXPECT_EQ(d.table().arguments[0], (RetrievalArgument{"dates", ArgumentType::Date}));
    EXPECT_EQ(d.table().arguments[1], (RetrievalArgument{"as_cp", ArgumentType::String}));
    // In the syntax both parts stand in one attribute, as in "red~tif(1,1,0)": what precedes the
    // tab is the value, the rest is the expression, kept with its case and blanks.
    EXPECT_EQ(d.part().detail.color.value, "16777215");
    EXPECT_EQ(d.part().detail.color.expression, "if(getrow()=currentRow(),RGB(102,147,251) ,rgb(255,255,255))");

    // The cast is unchecked: the name must exist and belong to a column object, so renaming an
    // object in the fixture or changing its kind calls for a change here too.
    const auto& sm = static_cast<const ColumnObject&>(*d.find_object("SM"));
    EXPECT_EQ(sm.edit.kind, EditStyleKind::Ddlb);
    EXPECT_TRUE(sm.edit.use_as_border);
    const auto& gzsx = static_cast<const ColumnObject&>(*d.find_object("gzsx"));
    EXPECT_EQ(gzsx.edit.kind, EditStyleKind::CheckBox);
    EXPECT_EQ(gzsx.edit.checkbox_text, "生效");
    const auto& yw = static_cast<const ColumnObject&>(*d.find_object("yw_code"));
    EXPECT_EQ(yw.visible.expression, "if(gzsx=1,1,0)");
    EXPECT_EQ(yw.protect.text(), "0\tif(isnull(cp),1,0)");
    EXPECT_EQ(yw.tab_sequence, 20);
}

TEST(SyntaxModel, FormGroupAndGraphFixturesHoldTheirParts) {
    Definition form = load_fixture("dw_form_purchase_main.dw");
    const auto& ck = static_cast<const ColumnObject&>(*form.find_object("ck"));
    EXPECT_EQ(ck.edit.kind, EditStyleKind::Dddw);
    EXPECT_EQ(ck.edit.dddw_name, "d_jh_fb_ck");
    EXPECT_EQ(ck.edit.display_column, "mc");
    EXPECT_EQ(ck.protect.expression, "if( ismodify =1,0,1)");
    EXPECT_EQ(form.column(2)->validation_message, "仓库不能为空");
    EXPECT_EQ(form.find_object("b_1")->kind(), ObjectKind::Button);
    EXPECT_EQ(form.find_object("gb_1")->kind(), ObjectKind::GroupBox);
    EXPECT_EQ(static_cast<const ShapeObject&>(*form.find_object("rr_1")).ellipse_width, 41);

    Definition group = load_fixture("dw_group_owner_plate.dw");
    ASSERT_EQ(group.groups().size(), 2u);
    // groups() is indexed from 0 while bands number their levels from 1, so index 1 is the group
    // whose trailer holds compute_plate_sum below.
    EXPECT_EQ(group.groups()[1].by, (std::vector<std::string>{"cz", "cp"}));
    EXPECT_EQ(group.groups()[1].trailer.color.value, "15793151");
    EXPECT_EQ(group.find_object("compute_plate_sum")->band, (BandRef{BandKind::GroupTrailer, 2}));
    EXPECT_TRUE(group.table().is_external() == false);
    EXPECT_EQ(group.table().sort, "cz A, cp A");

    Definition graph = load_fixture("dw_graph_category_sums.dw");
    EXPECT_EQ(graph.settings().style, PresentationStyle::Graph);
    const auto& gr = static_cast<const GraphObject&>(*graph.find_object("gr_1"));
    EXPECT_EQ(gr.band.kind, BandKind::Background);
    EXPECT_EQ(gr.values, "sum(cnt for graph)");
    EXPECT_EQ(gr.legend, 4);
    EXPECT_EQ(graph.column(1)->values[2], (CodeTableEntry{"维修价格", "3"}));

    Definition external = load_fixture("d_graph_object.dw");
    EXPECT_TRUE(external.table().is_external());
    EXPECT_EQ(external.column(3)->initial, "N");
}

TEST(SyntaxStrings, EscapesAndGbkTextSurviveTheRoundTrip) {
    // A GBK character whose second byte is '~' (0x7E) must not start an escape.
    const std::string tilde_trail = "\x81\x7E";
    // The last three values are about byte pairs. In the first of them 0x81 0x7E is one character,
    // and a reader going byte by byte would take its second byte and the following "t" for a tab.
    // Next, a tab put down as ~t right behind a lone 0x81 would look like that same pair, so the
    // writer has to keep the two apart. At the end of a value, a lone 0xFE must not swallow the
    // closing quote.
    struct Case {
        const char* name;
        std::string value;
    } cases[] = {
        {"quotes", "say \"hi\" and 'bye'"},
        {"control characters", "a\tb\r\nc"},
        {"tilde", "~ and ~~ and ~t literally"},
        {"gbk", "车牌号码"},
        {"gbk trail tilde", "x" + tilde_trail + "t"},
        {"lone lead byte before an escape", std::string("\x81") + "\t"},
        {"lone lead byte at the end", std::string("ab\xFE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Definition d;
        d.table().columns.push_back(TableColumn{ColumnType{ColumnTypeKind::Char, 10}, "c1"});
        auto text = std::make_unique<TextObject>();
        text->name = "t_1";
        text->text = c.value;
        // Only the text is compared with c.value below; the tag is covered by the second write
        // giving the same bytes.
        text->tag = c.value;
        d.insert_object(std::move(text));
        std::string written = write_syntax(d);
        EXPECT_EQ(written.find('\t'), std::string::npos);
        ParseResult again = parse_syntax(written);
        ASSERT_TRUE(again.ok()) << again.error.text();
        EXPECT_EQ(static_cast<const TextObject&>(*again.definition->find_object("t_1")).text, c.value);
        EXPECT_EQ(write_syntax(*again.definition), written);
    }
}

TEST(SyntaxStrings, ReadsBothQuotesAndEveryEscape) {
    ParseResult r = parse_syntax("table(column=(type=char(1) name=a))\r\n"
                                 "text(band=header text='it~'s ~\"x~\" ~t~r~n~~ ~q' name=t_1 x=1 y=2 height=3 width=4)");
    ASSERT_TRUE(r.ok()) << r.error.text();
    // Inside single quotes ~' and ~" give the plain quotes, ~t~r~n give tab, CR and LF, and ~~
    // gives one tilde. ~q is no escape, so both of its bytes stay in the value.
    EXPECT_EQ(static_cast<const TextObject&>(*r.definition->find_object("t_1")).text, "it's \"x\" \t\r\n~ ~q");
}

// Only the models are compared, so nothing in them may remember the quotes or the case of
// keywords, band names and column types. The lines here end in a bare LF, which must read as well
// as CR LF.
TEST(SyntaxModel, UnquotedAndQuotedValuesAndKeywordCaseAreTheSame) {
    ParseResult a = parse_syntax("DataWindow(Processing=1)\nTABLE(column=(type=CHAR(4) name=a))\n"
                                 "Column(Band=Detail ID=1 X=\"5\" Name=a)");
    ParseResult b = parse_syntax("datawindow(processing=\"1\")\ntable(column=(type=\"char(4)\" name=a))\n"
                                 "column(band=\"detail\" id=1 x=5 name=a)");
    ASSERT_TRUE(a.ok()) << a.error.text();
    ASSERT_TRUE(b.ok()) << b.error.text();
    EXPECT_TRUE(*a.definition == *b.definition);
}

// Errors of shape point at the token that stands in the wrong place: in "datawindow(units 0)" the
// 0 is found where '=' was expected, at column 18. Text that ends too early is reported one past
// its last byte: "header(height=80" has 16 bytes, which gives column 17. A missing or duplicate
// object name has no better place than the start of its statement.
TEST(SyntaxErrors, MalformedTextIsReportedWithItsPosition) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        int column;
        std::string message_part;
    } cases[] = {
        {"unterminated string", "datawindow(units=0)\r\ntext(band=header text=\"abc", 2, 23, "unterminated string"},
        {"missing equals", "datawindow(units 0)", 1, 18, "expected '='"},
        {"missing closing parenthesis", "header(height=80", 1, 17, "missing ')'"},
        {"unknown statement", "datawindow()\nwindow(x=1)", 2, 1, "unknown statement 'window'"},
        {"unknown attribute", "text(band=header sparkle=1 name=t)", 1, 18, "unknown attribute 'sparkle'"},
        {"bad number", "header(height=tall)", 1, 15, "whole number"},
        {"number out of range", "text(band=header alignment=7 name=t)", 1, 28, "from 0 to 3"},
        {"unknown band", "text(band=middle name=t)", 1, 11, "unknown band 'middle'"},
        {"missing group level", "text(band=trailer.1 name=t)", 1, 11, "group level 1 does not exist"},
        {"object without name", "text(band=header text=\"x\")", 1, 1, "text has no name"},
        {"duplicate name", "text(name=t)\ncompute(name=T expression=\"1\")", 2, 1, "already exists"},
        {"column object without table column", "column(band=detail id=1 name=a)", 1, 23, "no column 1"},
        {"column object under another name",
         "table(column=(type=long name=a))\ncolumn(band=detail id=1 name=b)", 2, 1, "shows column 'a'"},
        {"column without type", "table(column=(name=a))", 1, 7, "no type"},
        {"unknown column type", "table(column=(type=money name=a))", 1, 20, "unknown column type"},
        {"bad argument type", "table(arguments=((\"a\", blob)))", 1, 24, "unknown argument type"},
        {"group levels out of order", "group(level=2)", 1, 13, "follow each other"},
        {"release without semicolon", "release 9\ndatawindow()", 2, 1, "expected ';'"},
        {"expression default not a number", "detail(height=1 color=\"red~tif(1,1,0)\")", 1, 23, "whole number"},
        {"stray character", "datawindow(units=0)\n\x01", 2, 1, "unexpected character"},
        {"twice", "header(height=1)\nheader(height=2)", 2, 1, "appears twice"},
        {"list where one value is wanted", "header(height=(1))", 1, 15, "single value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParseResult r = parse_syntax(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.line, c.line) << r.error.text();
        EXPECT_EQ(r.error.column, c.column) << r.error.text();
        // Part of the message is enough, so the wording around it may change without breaking the
        // case.
        EXPECT_NE(r.error.message.find(c.message_part), std::string::npos) << r.error.text();
    }
}

// With 100000 open parentheses and no closing one, the reader must give up at its depth limit,
// before recursion can use up the stack. Checking the message matters, because the missing ')'
// alone would also make the text fail.
TEST(SyntaxErrors, DeepNestingIsRefusedNotRecursed) {
    std::string nested = "table(arguments=";
    for (int i = 0; i < 100000; ++i)
        nested += '(';
    ParseResult r = parse_syntax(nested);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.message.find("nested deeper"), std::string::npos) << r.error.text();

    // Within the limit the shape is read and only the meaning is refused.
    std::string shallow = "table(arguments=((((\"a\", string)))))";
    ParseResult ok_depth = parse_syntax(shallow);
    ASSERT_FALSE(ok_depth.ok());
    EXPECT_EQ(ok_depth.error.message.find("nested deeper"), std::string::npos) << ok_depth.error.text();
}

// No statement is required: blank text gives a definition equal to a default one, not an error.
TEST(SyntaxModel, EmptyTextIsAnEmptyDefinition) {
    ParseResult r = parse_syntax("  \r\n ");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(*r.definition == Definition());
    EXPECT_EQ(r.definition->column_count(), 0);
}

} // namespace
} // namespace rt::dw
