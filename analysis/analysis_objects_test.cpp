// The DataWindow objects the analysis tests show in the caller's grid, and a check that each
// one is well formed.

#include "analysis/analysis_test_support.h"

#include <string_view>

namespace analysis::test {
namespace {

// An object's text as the library keeps it: UTF-8, whatever the execution character set.
std::string_view utf8_source(std::u8string_view text) {
    // The view borrows the bytes and owns nothing, which holds because the arguments in this file
    // are string literals that live as long as the program. size() counts bytes, not characters:
    // 月报 counts as 6.
    return std::string_view(reinterpret_cast<const char*>(text.data()), text.size());
}

} // namespace

// Runs in the constructor of the AnalysisTest fixture, so each test has these definitions
// registered before its caller window opens. Names, captions and heights here reappear as expected
// values in other tests.
void register_objects() {
    rt::Library& library = rt::libraries().add("analysis_tests", {});
    // Meets several rules of the wizard's column lists at once: amount's Tag trims to A@销售额 and
    // gives the caption 销售额, memo's header text M is one byte and keeps memo out, code is an int
    // and fits neither list, and total stands in the summary band, which wf_setobject skips.
    rt::dw::add_object(library, "d_sales", utf8_source(u8R"(release 9;
datawindow(units=0 processing=1 print.documentname="月报" )
header(height=80 )
summary(height=72 )
footer(height=0 )
detail(height=72 )
table(column=(type=char(20) name=brand dbname="brand" )
 column=(type=decimal(2) name=amount dbname="amount" )
 column=(type=number name=qty dbname="qty" )
 column=(type=int name=code dbname="code" )
 column=(type=char(10) name=memo dbname="memo" )
 column=(type=char(10) name=kind dbname="kind" )
 column=(type=number name=total dbname="total" ) )
text(band=header text="品牌" x="9" y="8" height="56" width="200" name=brand_t )
text(band=header text="金额" x="219" y="8" height="56" width="200" name=amount_t )
text(band=header text="数量" x="429" y="8" height="56" width="200" name=qty_t )
text(band=header text="编号" x="639" y="8" height="56" width="200" name=code_t )
text(band=header text="M" x="849" y="8" height="56" width="200" name=memo_t )
text(band=header text="种类" x="1059" y="8" height="56" width="200" name=kind_t )
column(band=detail id=1 x="9" y="4" height="64" width="200" name=brand )
column(band=detail id=2 x="219" y="4" height="64" width="200" name=amount tag=" A@销售额 " )
column(band=detail id=3 x="429" y="4" height="64" width="200" name=qty )
column(band=detail id=4 x="639" y="4" height="64" width="200" name=code )
column(band=detail id=5 x="849" y="4" height="64" width="200" name=memo )
column(band=detail id=6 x="1059" y="4" height="64" width="200" name=kind tag="A@类别" )
column(band=summary id=7 x="219" y="4" height="64" width="200" name=total )
)"));
    // No character column, so the wizard's list of analysis objects stays empty and wf_setobject
    // answers -1. The header of 40 is too low for the headings the ABC dialog adds, which is what
    // makes their y negative in the band test.
    rt::dw::add_object(library, "d_sales_numbers", utf8_source(u8R"(release 9;
datawindow(units=0 processing=1 )
header(height=40 )
summary(height=0 )
footer(height=0 )
detail(height=72 )
table(column=(type=decimal(2) name=amount dbname="amount" )
 column=(type=number name=qty dbname="qty" ) )
text(band=header text="金额" x="9" y="8" height="56" width="200" name=amount_t )
text(band=header text="数量" x="219" y="8" height="56" width="200" name=qty_t )
column(band=detail id=1 x="9" y="4" height="64" width="200" name=amount )
column(band=detail id=2 x="219" y="4" height="64" width="200" name=qty )
)"));
    // The Tags in turn: A@金额x gives 金额x; A@ followed by blanks is empty after trimming, so the
    // header text 金额 stands in; @金额x has its @ in the first place, not the second, and is not read
    // as a caption; B@ 价 gives 价. n7 is an int and n9 a date, so neither is listed as numeric.
    rt::dw::add_object(library, "d_tags", utf8_source(u8R"(release 9;
datawindow(units=0 processing=1 )
header(height=80 )
summary(height=0 )
footer(height=0 )
detail(height=72 )
table(column=(type=char(10) name=mc dbname="mc" values="苹果~tA/香蕉~tB/苹果~tD/" )
 column=(type=number name=n1 dbname="n1" )
 column=(type=real name=n2 dbname="n2" )
 column=(type=long name=n3 dbname="n3" )
 column=(type=ulong name=n4 dbname="n4" )
 column=(type=decimal(2) name=n5 dbname="n5" )
 column=(type=number name=n6 dbname="n6" )
 column=(type=int name=n7 dbname="n7" )
 column=(type=number name=n8 dbname="n8" )
 column=(type=date name=n9 dbname="n9" )
 column=(type=char(20) name=c2 dbname="c2" )
 column=(type=number name=n10 dbname="n10" ) )
text(band=header text="名称" x="9" y="8" height="56" width="100" name=mc_t )
text(band=header text="金额" x="119" y="8" height="56" width="100" name=n1_t )
text(band=header text="金额" x="229" y="8" height="56" width="100" name=n2_t )
text(band=header text="金额" x="339" y="8" height="56" width="100" name=n3_t )
text(band=header text="金额" x="449" y="8" height="56" width="100" name=n4_t )
text(band=header text="金额" x="559" y="8" height="56" width="100" name=n5_t )
text(band=header text="Q" x="669" y="8" height="56" width="100" name=n6_t )
text(band=header text="整数" x="779" y="8" height="56" width="100" name=n7_t )
text(band=header text="日期" x="889" y="8" height="56" width="100" name=n9_t )
text(band=header text="P" x="999" y="8" height="56" width="100" name=c2_t )
column(band=detail id=1 x="9" y="4" height="64" width="100" name=mc tag="A@名称x" ddlb.limit=0 ddlb.allowedit=no )
column(band=detail id=2 x="119" y="4" height="64" width="100" name=n1 tag="A@金额x" )
column(band=detail id=3 x="229" y="4" height="64" width="100" name=n2 tag="A@   " )
column(band=detail id=4 x="339" y="4" height="64" width="100" name=n3 tag="@金额x" )
column(band=detail id=5 x="449" y="4" height="64" width="100" name=n4 )
column(band=detail id=6 x="559" y="4" height="64" width="100" name=n5 tag=" B@ 价 " )
column(band=detail id=7 x="669" y="4" height="64" width="100" name=n6 )
column(band=detail id=8 x="779" y="4" height="64" width="100" name=n7 )
column(band=header id=9 x="1200" y="4" height="64" width="100" name=n8 )
column(band=detail id=10 x="889" y="4" height="64" width="100" name=n9 )
column(band=detail id=11 x="999" y="4" height="64" width="100" name=c2 )
column(band=detail id=12 x="1109" y="4" height="64" width="100" name=n10 )
)"));
    // The empty table makes the column count 0, the case wf_setobject refuses before it looks at a
    // single column.
    rt::dw::add_object(library, "d_no_columns", utf8_source(u8R"(release 9;
datawindow(units=0 processing=1 )
header(height=80 )
summary(height=0 )
footer(height=0 )
detail(height=72 )
table( )
text(band=header text="无列" x="9" y="8" height="56" width="200" name=t_1 )
)"));
    // The four group bands start at 60, 64, 70 and 76, so the ABC test that expects 0 for each can
    // only pass when the dialog has changed them. The second group lies on amount, the column the
    // dialog sorts by in that test.
    rt::dw::add_object(library, "d_sales_groups", utf8_source(u8R"(release 9;
datawindow(units=0 processing=0 )
header(height=80 )
summary(height=0 )
footer(height=0 )
detail(height=72 )
table(column=(type=char(20) name=brand dbname="brand" )
 column=(type=decimal(2) name=amount dbname="amount" ) )
group(level=1 header.height=60 trailer.height=64 by=("brand" ) )
group(level=2 header.height=70 trailer.height=76 by=("amount" ) )
text(band=header text="品牌" x="9" y="8" height="56" width="200" name=brand_t )
text(band=header text="金额" x="219" y="8" height="56" width="200" name=amount_t )
column(band=detail id=1 x="9" y="4" height="64" width="200" name=brand )
column(band=detail id=2 x="219" y="4" height="64" width="200" name=amount )
)"));
}


} // namespace analysis::test

namespace {

// Adds nothing to the fixture: the inherited constructor does the registering, and the separate
// name groups the check in the test report.
class AnalysisObjects : public analysis::test::AnalysisTest {};

// d_graph_object is not added by register_objects. It has to come with the statdw library that the
// fixture adds, and both lists on page 2 of the wizard depend on it.
TEST_F(AnalysisObjects, EveryTestObjectIsWellFormedAndTheListsObjectComesWithTheLibrary) {
    for (const char* name : {"d_sales", "d_sales_numbers", "d_sales_groups", "d_tags", "d_no_columns", "d_graph_object"}) {
        SCOPED_TRACE(name);
        const auto found = rt::dw::find_object(name);
        // EXPECT rather than ASSERT lets the loop go on to the other names after a failure.
        EXPECT_NE(found.definition, nullptr) << found.error;
    }
}

} // namespace
