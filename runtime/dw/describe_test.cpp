// Describe: the answers the grid services, the graph wizard and the ABC analysis read, "!" for
// what does not exist, "?" for what has no value, tab lists, several paths at once, Evaluate.

#include "runtime/dw/describe.h"
#include "runtime/dw/syntax_writer.h"
#include "runtime/dw/testdata/fixtures.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

namespace rt::dw {
namespace {

using rt::test::utf8;

// One table row: a path given to describe_path as it stands and the exact answer it must return.
// The path is a borrowed pointer, so the text behind it has to outlive the call; the string
// literals in the tables do.
struct Answer {
    const char* path;
    std::string expected;
};

// Runs each row through describe_path without a host and without splitting, so an Evaluate(...)
// row could only answer "!" and a path containing blanks would reach the resolver whole. EXPECT
// rather than ASSERT lets the remaining rows run after a mismatch.
void expect_answers(const Definition& d, std::initializer_list<Answer> answers) {
    for (const auto& a : answers) {
        // All rows share one EXPECT line, so only this trace tells which path failed.
        SCOPED_TRACE(a.path);
        EXPECT_EQ(utf8(describe_path(d, a.path)), utf8(a.expected));
    }
}

// Column numbers count table columns from 1: the fixture has nine, so #0 and #10 probe just
// outside both ends. "?" needs an existing property, as with cz.tag, while a bare "cp" names no
// property and answers "!". A property with an expression answers its default, a tab, then the
// expression, as in "1\tif(gzsx=1,1,0)". Edit properties answer only under the column's own style:
// sm is a ddlb, so sm.edit.limit is "!" although cp.edit.limit is 60.
TEST(Describe, GridAnswersTable) {
    Definition d = test::load_fixture("dw_grid_follow_up_list.dw");
    expect_answers(d, {
        // columns by name and by number
        {"cp.coltype", "char(60)"},
        {"#8.coltype", "decimal(2)"},
        {"gz_date.ColType", "datetime"},
        {"#6.coltype", "long"},
        {"cp.tag", "车牌号Y"},
        {"cz.tag", "?"},
        {"#1.tag", "车牌号Y"},
        {"#1.name", "cp"},
        {"#7.name", "yw_code"},
        {"yw_code.dbname", "VQ_kvrp_repair_shouhou_service.by_2"},
        {"#1.visible", "1"},
        {"#7.visible", "1\tif(gzsx=1,1,0)"},
        {"#1.Band", "detail"},
        {"cp.x", "306"},
        {"cp.Y", "4"},
        {"cp.width", "274"},
        {"cp.Height", "64"},
        {"cp.ID", "1"},
        {"YW_CODE.id", "7"},
        {"cp.type", "column"},
        {"cp.name", "cp"},
        {"cp.format", "[general]"},
        {"cz.format", "?"},
        {"sm.Edit.Style", "ddlb"},
        {"gz_date.edit.style", "editmask"},
        {"gzsx.edit.style", "checkbox"},
        {"cp.edit.style", "edit"},
        {"cp.edit.limit", "60"},
        {"sm.edit.limit", "!"},
        {"sm.ddlb.useasborder", "yes"},
        {"gzsx.checkbox.text", "生效"},
        {"gzsx.initial", "1"},
        {"sm.values", "未回访\t未回访/回访过,正常\t回访过,正常/回访过,异常\t回访过,异常/"},
        {"cp.values", "?"},
        {"xh.identity", "yes"},
        {"cp.key", "yes"},
        {"xz.update", "no"},
        {"yw_code.protect", "0\tif(isnull(cp),1,0)"},
        {"je.alignment", "1"},
        {"cp.font.face", "Arial"},
        {"cp.background.mode", "1"},
        // header texts, computed fields
        {"cp_t.text", "车牌"},
        {"cp_t.type", "text"},
        {"cp_t.band", "header"},
        {"nothing_t.text", "!"},
        {"compute_1.type", "compute"},
        {"compute_1.expression", "getrow()"},
        {"compute_2.band", "footer"},
        {"compute_1.coltype", "!"},
        {"compute_1.id", "!"},
        // the DataWindow
        {"DataWindow.Column.Count", "9"},
        {"datawindow.processing", "1"},
        {"DataWindow.Units", "0"},
        {"DataWindow.Type", "datawindow"},
        {"DataWindow.Table.UpdateTable", "VQ_kvrp_repair_shouhou_service"},
        {"DataWindow.Table.Sort", "?"},
        {"DataWindow.Table.Filter", "?"},
        {"DataWindow.Table.UpdateWhere", "1"},
        {"Datawindow.Print.Documentname", ""},
        {"DataWindow.ReadOnly", "no"},
        {"Datawindow.Selected.Mouse", "no"},
        {"Datawindow.Grid.ColumnMove", "no"},
        {"datawindow.bands", "header\tdetail\tsummary\tfooter"},
        {"DataWindow.Detail.Height", "76"},
        {"DataWindow.Header.Height", "80"},
        {"datawindow.footer.height", "64"},
        {"datawindow.summary.height", "0"},
        {"DataWindow.Detail.Color", "16777215\tif(getrow()=currentRow(),RGB(102,147,251) ,rgb(255,255,255))"},
        {"Datawindow.Trailer.1.Height", "!"},
        {"Datawindow.Header.1.Height", "!"},
        {"DataWindow.Trailer.Height", "!"},
        // what does not exist
        {"nosuch.x", "!"},
        {"cp.sparkle", "!"},
        {"cp", "!"},
        {"#0.name", "!"},
        {"#10.name", "!"},
        {"#x.name", "!"},
        {"datawindow.nosuch", "!"},
        {"DataWindow.Table.Nosuch", "!"},
        {"", "!"},
        {"cp.", "!"},
    });
    // rfind with position 0 can match only at the start, so this is a prefix check; the rest of
    // the SELECT is not compared.
    EXPECT_EQ(describe_path(d, "DataWindow.Table.Select").rfind("SELECT cp, cz, sm", 0), 0u);
}

TEST(Describe, ObjectsListIsTabSeparatedInDefinitionOrder) {
    Definition d = test::load_fixture("d_graph_object.dw");
    EXPECT_EQ(describe_path(d, "DataWindow.Objects"), "checked_t\tcoltext_t\tcolname_t\tchecked\tcoltext\tcolname");
    // An empty list is still a value: it answers the empty string, not "?" or "!".
    EXPECT_EQ(describe_path(Definition(), "DataWindow.Objects"), "");
    EXPECT_EQ(describe_path(d, "DataWindow.Table.Select"), "?") << "external data: no SELECT";
}

// Group headers are listed from level 1 inwards and trailers from the innermost level outwards,
// the order in which they enclose the detail band. With two groups, level 3 is a missing band and
// answers "!".
TEST(Describe, GroupBandsAndTheirLevels) {
    Definition d = test::load_fixture("dw_group_owner_plate.dw");
    expect_answers(d, {
        {"datawindow.bands", "header\theader.1\theader.2\tdetail\ttrailer.2\ttrailer.1\tsummary\tfooter"},
        {"Datawindow.Trailer.1.Height", "72"},
        {"Datawindow.Trailer.2.Color", "15793151"},
        {"datawindow.header.2.height", "0"},
        {"datawindow.trailer.3.height", "!"},
        {"t_plate_sum.band", "trailer.2"},
        {"r_1.type", "rectangle"},
        {"o_1.type", "oval"},
        {"dw_memo_1.type", "report"},
        {"dw_memo_1.dataobject", "dw_memo"},
        {"dw_memo_1.criteria", ""},
        {"DataWindow.Table.Sort", "cz A, cp A"},
        {"Datawindow.Print.Documentname", "车主车牌汇总"},
    });
    // A line has end points instead of a position, so l_1.x does not exist while l_1.x2 does. For
    // ck, edit.style names the style, and that style's own properties are read below ck.dddw.
    Definition form = test::load_fixture("dw_form_purchase_main.dw");
    expect_answers(form, {
        {"p_stamp.type", "picture"},
        {"gb_1.type", "groupbox"},
        {"b_1.type", "button"},
        {"l_1.type", "line"},
        {"l_1.x", "!"},
        {"l_1.x2", "2418"},
        {"rr_1.type", "roundrectangle"},
        {"ck.dddw.name", "d_jh_fb_ck"},
        {"ck.dddw.displaycolumn", "mc"},
        {"ck.edit.style", "dddw"},
        {"ck.validationmsg", "仓库不能为空"},
        {"zt.initial", "未入帐"},
        {"ismodify.visible", "0"},
    });
    Definition graph = test::load_fixture("dw_graph_category_sums.dw");
    // Processing answers the number behind PresentationStyle, where Graph is 3.
    expect_answers(graph, {{"gr_1.type", "graph"}, {"gr_1.graphtype", "7"}, {"datawindow.processing", "3"}});
}

// Column a has no visual object, yet its name, type, dbname and id come from the table section.
// Placement such as x and band belongs to the object, so it answers "!" for #1 but 1 for #2, which
// has one.
TEST(Describe, TableColumnsWithoutAnObjectStillAnswerTheirTableAttributes) {
    ParseResult r = parse_syntax("table(column=(type=char(20) name=a tag_unused=1))");
    ASSERT_FALSE(r.ok()); // table columns take no object attributes
    ParseResult ok = parse_syntax("table(column=(type=char(20) name=a dbname=\"t.a\") column=(type=date name=b))\n"
                                  "column(band=detail id=2 name=b x=1 y=1 height=1 width=1)");
    // ASSERT stops the test here, because the definition is dereferenced next.
    ASSERT_TRUE(ok.ok()) << ok.error.text();
    expect_answers(*ok.definition, {
        {"#1.name", "a"}, {"#1.coltype", "char(20)"}, {"a.dbname", "t.a"}, {"#1.type", "column"},
        {"a.id", "1"},    {"#1.x", "!"},              {"#1.band", "!"},    {"#2.x", "1"},
    });
}

TEST(Describe, NamesIgnoreTheCaseOfAsciiLettersOnly) {
    // Chinese column names; and a GBK character whose second byte is 'A' (0x41), which must not
    // match the same first byte followed by 'a'.
    const std::string upper_trail = "\x81\x41";
    // 0x61 is 'a' and 0x41 is 'A'. Lower-casing byte by byte would turn the first character into
    // the second and make two different names equal.
    const std::string lower_trail = "\x81\x61";
    ParseResult r = parse_syntax("table(column=(type=long name=部分付费) column=(type=char(2) name=其他2)"
                                 " column=(type=long name=" + upper_trail + "x))\n"
                                 "column(band=detail id=2 name=其他2 x=5 y=1 height=1 width=1)");
    ASSERT_TRUE(r.ok()) << r.error.text();
    expect_answers(*r.definition, {
        {"部分付费.coltype", "long"},
        {"#1.name", "部分付费"},
        {"其他2.x", "5"},
        {"#2.name", "其他2"},
    });
    // The X after the two-byte character is a plain ASCII letter, so it does match the x in the
    // defined name; 3 is that column's position in the table.
    EXPECT_EQ(describe_path(*r.definition, upper_trail + "X.id"), "3");
    EXPECT_EQ(describe_path(*r.definition, lower_trail + "x.id"), "!");
    EXPECT_EQ(describe_path(*r.definition, "#3.name"), upper_trail + "x");
}

// Runs of spaces, LF and CRLF each act as one separator, so the five paths give five answers,
// joined by LF with none at the end.
TEST(Describe, SeveralPathsAnswerOnePerLine) {
    Definition d = test::load_fixture("dw_grid_follow_up_list.dw");
    EXPECT_EQ(describe(d, "cp.x cp.y\ncp.width  nosuch.x\r\ncz.tag"), "306\n4\n274\n!\n?");
    // Text with only blanks holds no path and gives an empty answer, whereas describe_path answers
    // "!" for an empty path.
    EXPECT_EQ(describe(d, "  "), "");
    // The blanks after the inner commas lie inside quotes and parentheses, so they do not end the
    // path; the one before b.y does.
    EXPECT_EQ(split_describe_paths("a.x Evaluate('sum(if(IsSelected(), 1, 0))', 3) b.y"),
              (std::vector<std::string>{"a.x", "Evaluate('sum(if(IsSelected(), 1, 0))', 3)", "b.y"}));
}

// Logs each call as expression@row and returns a fixed text, so an answer of "value" proves the
// host was asked.
class RecordingHost : public ExpressionHost {
public:
    std::string evaluate(std::string_view expression, long row) override {
        // The view points into a string that describe_path drops on return, so the log has to keep
        // a copy.
        m_calls.push_back(std::string(expression) + "@" + std::to_string(row));
        return "value";
    }
    std::vector<std::string> m_calls;
};

TEST(Describe, EvaluateGoesToTheExpressionHost) {
    Definition d = test::load_fixture("dw_grid_follow_up_list.dw");
    EXPECT_EQ(describe_path(d, "Evaluate('LookUpDisplay(sm)',3)"), "!") << "no host: not evaluable";

    RecordingHost host;
    EXPECT_EQ(describe(d, "Evaluate('LookUpDisplay(sm)',3) evaluate('sum(if(IsSelected(),1,0))',3) cp.x", &host),
              "value\nvalue\n306");
    // The keyword ignores case, blanks between the tokens are allowed, ~" becomes a plain quote,
    // and a negative row is passed on unchanged.
    EXPECT_EQ(describe_path(d, "EVALUATE( \"a ~\"b~\"\" , -2 )", &host), "value");
    EXPECT_EQ(host.m_calls, (std::vector<std::string>{"LookUpDisplay(sm)@3", "sum(if(IsSelected(),1,0))@3",
                                                      "a \"b\"@-2"}));
    // These lack the row, the quotes or a numeric row, or carry text after the closing
    // parenthesis. None parses as an Evaluate call, so each is tried as a property path and
    // answers "!". Going through describe instead would split the final y off as a path of its
    // own.
    for (const char* malformed : {"evaluate('x')", "evaluate(x, 1)", "evaluate('x', one)", "evaluate('x', 1) y"}) {
        SCOPED_TRACE(malformed);
        EXPECT_EQ(describe_path(d, malformed, &host), "!");
    }
    // The count stays at three: no malformed call reached the host.
    EXPECT_EQ(host.m_calls.size(), 3u);
}

// The expected text is the writer's output for the same definition, not the fixture's source text,
// so layout differences from the file do not matter here.
TEST(Describe, SyntaxIsTheWrittenDefinition) {
    Definition d = test::load_fixture("dw_grid_follow_up_list.dw");
    EXPECT_EQ(describe_path(d, "DataWindow.Syntax"), write_syntax(d));
    EXPECT_EQ(describe_path(d, "datawindow.syntax"), write_syntax(d));
}

} // namespace
} // namespace rt::dw
