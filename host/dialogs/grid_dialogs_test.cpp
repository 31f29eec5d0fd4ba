// The grid the dialogs' tests work on, and what the dialogs share: the columns as the person sees
// them, and a dialog opened without a grid.

#include "host/dialogs/grid_dialogs_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace host::test {

// Display order (by x): 车牌号, 客户名称, 数量, 金额, 结算日期, 状态, bz; id is hidden.
const char* const k_test_grid = R"(release 9;
datawindow(units=0 color=16777215 processing=1 )
header(height=72 color="536870912" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=68 color="536870912" )
table(column=(type=long name=id dbname="id" )
 column=(type=char(20) name=cp dbname="cp" )
 column=(type=char(40) name=khmc dbname="khmc" )
 column=(type=decimal(2) name=je dbname="je" )
 column=(type=long name=sl dbname="sl" )
 column=(type=datetime name=js_date dbname="js_date" )
 column=(type=char(1) name=zt dbname="zt" values="未结算~t0/已结算~t1/" )
 column=(type=char(40) name=bz dbname="bz" ) )
text(band=header alignment="2" text="编号" border="0" color="0" x="2000" y="8" height="56" width="200" name=id_t visible="0" )
text(band=header alignment="2" text="车牌号" border="0" color="0" x="9" y="8" height="56" width="280" name=cp_t )
text(band=header alignment="2" text="客户名称" border="0" color="0" x="300" y="8" height="56" width="300" name=khmc_t )
text(band=header alignment="2" text="金额" border="0" color="0" x="900" y="8" height="56" width="280" name=je_t )
text(band=header alignment="2" text="数量" border="0" color="0" x="610" y="8" height="56" width="280" name=sl_t )
text(band=header alignment="2" text="结算日期" border="0" color="0" x="1190" y="8" height="56" width="300" name=js_date_t )
text(band=header alignment="2" text="状态" border="0" color="0" x="1500" y="8" height="56" width="200" name=zt_t )
column(band=detail id=1 alignment="1" tabsequence=0 border="0" color="0" x="2000" y="4" height="60" width="200" name=id visible="0" )
column(band=detail id=2 alignment="0" tabsequence=10 border="0" color="0" x="9" y="4" height="60" width="280" name=cp )
column(band=detail id=3 alignment="0" tabsequence=20 border="0" color="0" x="300" y="4" height="60" width="300" name=khmc )
column(band=detail id=4 alignment="1" tabsequence=40 border="0" color="0" x="900" y="4" height="60" width="280" name=je format="#,##0.00" )
column(band=detail id=5 alignment="1" tabsequence=30 border="0" color="0" x="610" y="4" height="60" width="280" name=sl )
column(band=detail id=6 alignment="0" tabsequence=50 border="0" color="0" x="1190" y="4" height="60" width="300" name=js_date format="yyyy-mm-dd" )
column(band=detail id=7 alignment="0" tabsequence=60 border="0" color="0" x="1500" y="4" height="60" width="200" name=zt ddlb.limit=0 ddlb.allowedit=no )
column(band=detail id=8 alignment="0" tabsequence=70 border="0" color="0" x="1710" y="4" height="60" width="280" name=bz )
)";

void GridDialogTest::fill() {
    // Plain C values stand for the cells, with a null pointer or a 0 in sl marking a null. A real
    // quantity of 0 can therefore not be written in this table.
    struct Row {
        const char* cp;
        const char* khmc;
        const char* je; // null: nullptr
        int sl;         // 0: null
        int day;
        const char* zt;
        const char* bz;
    };
    // Each row carries something that text or arithmetic can get wrong: a comma, double quotes,
    // the apostrophe in O'Brien, and a null in sl, bz and je in turn. 0.1 and 0.2 have no exact
    // binary form, so a sum of je comes out as exactly 20.3 only in decimal arithmetic.
    const Row rows[] = {
        {"京A001", "张三", "0.1", 3, 1, "1", "a,b"},
        {"京B002", "李四", "0.2", 0, 2, "0", "say \"hi\""},
        {"沪C003", "O'Brien", "20", 7, 3, "1", nullptr},
        {"京D004", "王五", nullptr, 2, 4, "0", "丄"},
    };
    rt::DataWindowControl& dw = grid();
    for (const Row& r : rows) {
        // Row 0 appends, and the number of the new row comes back. It is stored as the id, so rows
        // 1 to 4 can still be told apart after they have been sorted or filtered.
        const long row = dw.insert_row(0);
        dw.set_item(row, "id", rt::Value(static_cast<std::int32_t>(row)));
        dw.set_item(row, "cp", rt::Value(r.cp));
        dw.set_item(row, "khmc", rt::Value(r.khmc));
        // The result of parse is dereferenced unchecked, so the amounts in the table must be valid
        // decimals. A null is given the type of its column.
        dw.set_item(row, "je", r.je ? rt::Value(*rt::Decimal::parse(r.je)) : rt::Value::null(rt::ValueType::Decimal));
        dw.set_item(row, "sl", r.sl ? rt::Value(static_cast<std::int32_t>(r.sl)) : rt::Value::null(rt::ValueType::Long));
        // The dates run from 1 to 4 May at the same hour, so date order equals insertion order.
        dw.set_item(row, "js_date", rt::Value(rt::DateTime(rt::Date(2024, 5, r.day), rt::Time(10, 30, 0))));
        dw.set_item(row, "zt", rt::Value(r.zt));
        dw.set_item(row, "bz", r.bz ? rt::Value(r.bz) : rt::Value::null(rt::ValueType::String));
    }
    // Clears the modified marks the inserts and set_item calls left, so that the rows count as
    // unchanged when a test begins.
    dw.reset_update();
    // Gives each test the same current row to start from.
    dw.set_row(1);
}

namespace {

using ::testing::ElementsAre;

TEST_F(GridDialogTest, ColumnsStandInDisplayOrderUnderTheirHeaderTexts) {
    std::vector<std::string> shown;
    for (const dialogs::GridColumn& c : dialogs::grid_columns(grid(), true))
        shown.push_back(c.name + "=" + c.header);
    // The order differs from the table's: je is column 4 and sl column 5, but sl stands at x 610
    // and je at x 900.
    EXPECT_THAT(shown, ElementsAre("cp=车牌号", "khmc=客户名称", "sl=数量", "je=金额", "js_date=结算日期", "zt=状态",
                                   "bz=bz"))
        << "bz has no header text: its name stands for it";

    // With the hidden column included there are eight, and id comes last because its x of 2000 is
    // the greatest, though it is the first column of the table.
    const std::vector<dialogs::GridColumn> all = dialogs::grid_columns(grid(), false);
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all.back().name, "id");
    EXPECT_FALSE(all.back().visible);
    // The indexes count in display order from 0: cp, khmc, sl, je, js_date, zt, bz, id. So 5 is
    // zt, a drop-down list with values, and 3 is je, which has none.
    EXPECT_TRUE(all[5].looked_up) << "zt shows its code table";
    EXPECT_FALSE(all[3].looked_up);
}

// A heading named after no column: a list's column takes the header text standing over it (not a
// title across the page, a caption over several columns, a hidden text), the one nearest the rows;
// a form's field takes the label left of it on its line, unless another field stands between.
TEST(GridHeaderText, AHeadingNamedOtherwiseIsTheTextOverTheColumnOrTheLabelBeforeIt) {
    // The bands of both, then their own objects.
    const auto definition = [](const char* header, const char* detail, const char* objects) {
        // The heights arrive as text and are pasted into the syntax, so `objects` has to begin
        // with the table. A definition that does not parse throws here, before any case runs.
        return dialogs::list_definition(std::string("release 9;\ndatawindow(units=0 color=16777215 processing=0 )\n"
                                                    "header(height=") + header + " color=\"536870912\" )\n"
                                        "summary(height=0 color=\"536870912\" )\nfooter(height=0 color=\"536870912\" )\n"
                                        "detail(height=" + detail + " color=\"536870912\" )\n" + objects);
    };
    // Two texts stand over x 1000: je_t at y 200 and t_sum at y 300. A column named je gets je_t
    // by its name although t_sum is nearer the rows; a field of another name at the same place
    // gets t_sum.
    const rt::dw::Definition list = definition("400", "80", R"dw(table(column=(type=char(20) name=dh dbname="dh" ) column=(type=decimal(2) name=je dbname="je" ) )
text(band=header alignment="2" text="领用清单" border="0" color="0" x="0" y="0" height="80" width="3000" name=t_title )
text(band=header alignment="2" text="领料人" border="0" color="0" x="400" y="100" height="60" width="2400" name=t_who )
text(band=header alignment="2" text="单号" border="0" color="0" x="0" y="300" height="60" width="300" name=t_no )
text(band=header alignment="2" text="金额" border="0" color="0" x="1000" y="300" height="60" width="300" name=t_sum )
text(band=header alignment="2" text="暗" border="0" color="0" x="1400" y="300" height="60" width="300" name=t_dark visible="0" )
text(band=header alignment="2" text="金额(元)" border="0" color="0" x="1000" y="200" height="60" width="300" name=je_t )
)dw");
    // Both fields stand on the line at y 100, each after its label. The line at y 200 has a label
    // and no field, so nothing there can come between that label and a computed field further
    // right.
    const rt::dw::Definition form = definition("100", "300", R"dw(table(column=(type=char(20) name=kh dbname="kh" ) column=(type=char(20) name=dh dbname="dh" ) )
text(band=header alignment="2" text="客户资料" border="0" color="0" x="0" y="0" height="80" width="3000" name=t_title )
text(band=detail alignment="0" text="客户:" border="0" color="0" x="0" y="100" height="60" width="200" name=t_kh )
text(band=detail alignment="0" text="电话:" border="0" color="0" x="650" y="100" height="60" width="200" name=t_dh )
column(band=detail id=1 alignment="0" tabsequence=10 border="0" color="0" x="200" y="100" height="60" width="400" name=kh )
column(band=detail id=2 alignment="0" tabsequence=20 border="0" color="0" x="850" y="100" height="60" width="400" name=dh )
text(band=detail alignment="0" text="备注:" border="0" color="0" x="0" y="200" height="60" width="200" name=t_bz )
)dw");
    struct Case {
        const rt::dw::Definition* definition;
        const char* name;
        // Passed straight to header_text, so a case may ask about a field the definition does not
        // contain. The compute names have no "_t" text either, which leaves the position to
        // decide.
        rt::dw::Box box;
        const char* header;
    };
    // On the form, compute_1 at x 1300 has dh to its left ending at 1250, and the label at 650
    // begins before that, so the name is the answer. On the line below no field ends to the left
    // of compute_2, so the label at 0 to 200 is taken from across the whole gap.
    for (const Case& c : {
             Case{&list, "dh", {0, 4, 300, 60}, "单号"},
             Case{&list, "je", {1000, 4, 300, 60}, "金额(元)"},        // named after the column
             Case{&list, "compute_1", {1050, 4, 200, 60}, "金额"},   // the text over it, not the caption over all
             Case{&list, "compute_2", {1400, 4, 300, 60}, "compute_2"}, // a hidden text is no heading
             Case{&list, "compute_3", {2900, 4, 100, 60}, "compute_3"}, // only captions over it, none its own
             Case{&form, "kh", {200, 100, 400, 60}, "客户:"},
             Case{&form, "dh", {850, 100, 400, 60}, "电话:"},
             Case{&form, "compute_1", {1300, 100, 300, 60}, "compute_1"}, // 电话: is 电话's label
             Case{&form, "compute_2", {1300, 200, 300, 60}, "备注:"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dialogs::header_text(*c.definition, c.name, c.box), c.header);
    }
}

TEST_F(GridDialogTest, ADialogOpenedWithoutAGridClosesAtOnceWithTheCancelAnswer) {
    struct Case {
        const char* dialog;
        const char* answer;
    };
    // The filter dialog answers "N" where the others answer an empty string, so a caller can tell
    // its cancel from an empty filter.
    for (const Case& c : {Case{"w_dw_statistic", ""}, Case{"w_dw_export", ""}, Case{"w_set_dwsort", ""},
                          Case{"w_set_dwfilter", "N"}, Case{"w_set_dwcolumn", ""}, Case{"w_dw_replace", ""}}) {
        SCOPED_TRACE(c.dialog);
        // Set to something else first: an empty answer then proves that the dialog wrote it, and
        // is not merely what was there before.
        message().set_string_parm("earlier");
        // A string is passed and no object, so the dialog's search for a grid parameter finds
        // none.
        rt::open_with_parm(c.dialog, rt::OpenParm(std::string("no grid")));
        // The window must be gone by the time the open call returns, without any button being
        // pressed.
        EXPECT_EQ(rt::window_instance(c.dialog), nullptr);
        EXPECT_EQ(message().string_parm(), c.answer);
    }
    // Checked once after all the dialogs: a modal window left behind by any of them would still be
    // listed here.
    EXPECT_TRUE(front.modal_windows().empty());
}

} // namespace
} // namespace host::test
