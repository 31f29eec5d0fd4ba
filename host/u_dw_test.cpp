// The grid class u_dw as its holders use it: protecting and unprotecting the columns, alternating
// row colours, sorting by a header click, the filter and sort dialogs opened by name, the
// item-changed, Enter and drop-down events a holder extends, the services and the resize
// service's column widths.

#include "host/u_dw.h"

#include "runtime/controls/install.h"
#include "runtime/core/convert.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// The log is a function-local static, so it outlives each test and each fixture. Window handlers
// and dialogs write to it through note(), and tests read, compare or clear it through the
// reference returned here.
std::vector<std::string>& notes() {
    static std::vector<std::string> log;
    return log;
}
void note(std::string entry) {
    notes().push_back(std::move(entry));
}

// A grid: code (own protect 0), mc (protected by an expression on rows whose code is "LOCK"),
// je (always protected), lb (a drop-down list). Header texts code_t and mc_t name their columns;
// the amount's header "hdr_amount" only stands above it.
void register_grid_objects() {
    // rt::libraries() takes no runtime, so a Runtime has to exist before this is called. The
    // fixture meets that because its runtime member is initialised before its constructor body
    // runs.
    rt::Library& library = rt::libraries().add("u_dw_tests", {});
    // In mc's protect value, ~t stands for a tab: the text before it is the plain value and the
    // text after it is the expression evaluated for a row. The x and width values matter too:
    // hdr_amount and je both start at 729 and are 300 wide, which the header sort relies on.
    rt::dw::add_object(library, "d_udw_grid", R"dw(release 9;
datawindow(units=0 color=16777215 processing=1 )
header(height=80 color="12639424" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=72 color="16777215" )
table(column=(type=char(10) name=code dbname="code" )
 column=(type=char(20) name=mc dbname="mc" )
 column=(type=long name=je dbname="je" )
 column=(type=char(10) name=lb dbname="lb" ) )
text(band=header alignment="2" text="Code" border="0" color="0" x="9" y="8" height="56" width="300" name=code_t )
text(band=header alignment="2" text="Name" border="0" color="0" x="319" y="8" height="56" width="400" name=mc_t )
text(band=header alignment="2" text="Amount" border="0" color="0" x="729" y="8" height="56" width="300" name=hdr_amount )
text(band=header alignment="2" text="List" border="0" color="0" x="1039" y="8" height="56" width="300" name=lb_t )
column(band=detail id=1 tabsequence=10 border="0" color="0" x="9" y="4" height="64" width="300" name=code protect="0" )
column(band=detail id=2 tabsequence=20 border="0" color="0" x="319" y="4" height="64" width="400" name=mc protect="0~tif(code='LOCK',1,0)" )
column(band=detail id=3 tabsequence=30 border="0" color="0" x="729" y="4" height="64" width="300" name=je protect="1" )
column(band=detail id=4 tabsequence=40 border="0" color="0" x="1039" y="4" height="64" width="300" name=lb ddlb.allowedit=yes ddlb.useasborder=yes )
)dw");
    // Another object whose code column is protected by its own definition.
    rt::dw::add_object(library, "d_udw_other", R"dw(release 9;
datawindow(units=0 color=16777215 processing=1 )
header(height=80 )
detail(height=72 )
table(column=(type=char(10) name=code dbname="code" )
 column=(type=char(20) name=mc dbname="mc" ) )
column(band=detail id=1 tabsequence=10 border="0" color="0" x="9" y="4" height="64" width="300" name=code protect="1" )
column(band=detail id=2 tabsequence=20 border="0" color="0" x="319" y="4" height="64" width="400" name=mc )
)dw");
}

// A holder that declares nothing for its grid: only the class's own scripts run.
class w_plain : public rt::Window {
public:
    w_plain() {
        dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
        dw_1->move(0, 0);
        // The height is 80 for the header band plus five detail rows of 72, 440 in total, so the
        // rows the tests click are within the grid.
        dw_1->resize(2000, 80 + 5 * 72);
        dw_1->set_tab_order(10);
        dw_1->set_data_object("d_udw_grid");
    }
    host::u_dw* dw_1;
};

// A holder that extends the grid's events, each calling the grid's own script first.
class w_holder : public w_plain {
public:
    // The grid's own script raises itemchanged_user before it returns. The note below is therefore
    // written after the one from dw_1_itemchanged_user, and the tests check that order.
    std::int32_t dw_1_itemchanged(std::int32_t row, rt::DwObject* dwo, std::string data) {
        const std::int32_t own = dw_1->itemchanged(row, dwo, data);
        note("itemchanged " + std::to_string(row) + " " + dwo->name() + " " + data);
        return own;
    }
    // As the reception card does: on the last row it appends a row, makes it current, answers 1.
    std::int32_t dw_1_itemchanged_user(std::int32_t row, rt::DwObject* dwo, std::string data) {
        dw_1->itemchanged_user(row, dwo, data);
        note("itemchanged_user " + std::to_string(row) + " " + dwo->name() + " " + data);
        // With two rows, an edit in row 2 appends row 3 and makes it current while the edit of row
        // 2 is still being processed. An edit in row 1 of three rows skips this block.
        if (row == dw_1->row_count()) {
            const long added = dw_1->insert_row(0);
            dw_1->set_row(added);
        }
        // u_dw::itemchanged ignores this answer and returns 0 itself, so the 1 does not reject the
        // typed value.
        return 1;
    }
    std::int32_t dw_1_ue_enter() {
        dw_1->ue_enter();
        // The row is noted while the Enter key is being handled, so it is the row the key was
        // pressed in.
        note("ue_enter " + std::to_string(dw_1->current_row()));
        return 1;
    }
    std::int32_t dw_1_ue_dropdown() {
        dw_1->ue_dropdown();
        note("ue_dropdown " + dw_1->current_column_name());
        return 1;
    }
};

// Stand-ins for the grid dialogs: note what they were opened with, then close.
class w_fake_dialog : public rt::Window {
public:
    // The grid arrives as the object parameter of the global message object, which the fixture
    // creates. The note joins the window's name and the grid's, for example "w_set_dwfilter dw_1".
    // The dialog closes itself here, so the call that opened it can return without input from the
    // test.
    void open() override {
        rt::Object* parm = rt::message()->power_object_parm().get();
        note(name() + " " + (parm != nullptr ? parm->name() : std::string("-")));
        rt::close(*this);
    }
};

// Fixture that builds a fresh runtime with a headless front end for each test. The base controls
// and SQL classes are installed before the grid library, because u_dw is registered on
// "datawindow" and n_tr on "transaction". The window classes that contain the grid come last.
class UDwTest : public testing::Test {
protected:
    UDwTest() {
        notes().clear();
        register_grid_objects();
        rt::install_controls(runtime);
        rt::install_sql_classes(runtime);
        runtime.globals().create_object("message");
        runtime.libraries().add("grid", [](rt::Library& lib) { host::register_u_dw(lib); });
        runtime.libraries().add("test", [](rt::Library& lib) {
            lib.add_class<w_plain>("w_plain", "window");
            // An event named "dw_1.<event>" ties a window method to the control dw_1. w_plain is
            // registered without any, which makes it the counterpart for checking what the grid
            // does alone.
            lib.add_class<w_holder>("w_holder", "window")
                .event("dw_1.itemchanged", &w_holder::dw_1_itemchanged)
                .event("dw_1.itemchanged_user", &w_holder::dw_1_itemchanged_user)
                .event("dw_1.ue_enter", &w_holder::dw_1_ue_enter)
                .event("dw_1.ue_dropdown", &w_holder::dw_1_ue_dropdown);
        });
    }
    ~UDwTest() override { notes().clear(); }

    // W must be the C++ class registered under window_class. The grid belongs to the window, so
    // the returned reference is valid only while that window stays open.
    template <class W> host::u_dw& open_grid(const char* window_class) {
        rt::open(window_class);
        W* w = rt::window_instance_as<W>(window_class);
        EXPECT_NE(w, nullptr);
        return *w->dw_1;
    }

    // Rows with the codes given; mc "N<code>", je 10 * n.
    static void fill(host::u_dw& dw, const std::vector<std::string>& codes) {
        for (const std::string& code : codes) {
            // insert_row(0) appends and answers the new row's number, so je follows the order of
            // filling: codes B, A, C get 10, 20, 30. set_item does not raise itemchanged, which is
            // why filling a w_holder grid leaves the notes empty.
            const long row = dw.insert_row(0);
            dw.set_item(row, "code", rt::Value(code));
            dw.set_item(row, "mc", rt::Value("N" + code));
            dw.set_item(row, "je", rt::Value(static_cast<std::int32_t>(10 * row)));
        }
        dw.set_row(1);
        dw.set_column("code");
    }
    // Reads the codes in display order. Rows removed by a filter are not counted by row_count(),
    // so they do not appear in the result.
    static std::vector<std::string> codes(host::u_dw& dw) {
        std::vector<std::string> result;
        for (long r = 1; r <= dw.row_count(); ++r)
            result.push_back(rt::string_of(dw.item(r, "code")));
        return result;
    }
    // can_type() asks about the current cell, so the cursor has to be moved there first. It stays
    // on that cell afterwards.
    static bool cell_takes_typing(host::u_dw& dw, long row, std::string_view column) {
        dw.set_row(row);
        dw.set_column(column);
        return dw.can_type();
    }

    // The declaration order matters: front is initialised from runtime, so runtime has to come
    // first.
    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
    rt::TestDriver driver;
};

TEST_F(UDwTest, TheClassesAreKnownByTheirNames) {
    const rt::ClassInfo* grid = runtime.libraries().find_class("u_dw");
    ASSERT_NE(grid, nullptr);
    // is_a() is asked with the registered class name, so this checks the ancestor given to
    // add_class. The dynamic_cast checks further down cover the C++ type.
    EXPECT_TRUE(grid->is_a("datawindow"));
    const rt::ClassInfo* base = runtime.libraries().find_class("u_dw_base");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->is_a("u_dw"));
    EXPECT_NE(dynamic_cast<host::u_dw*>(rt::create_object("u_dw_base").get()), nullptr);
    auto transaction = rt::create_object_as<rt::Transaction>("n_tr");
    EXPECT_NE(dynamic_cast<host::n_tr*>(transaction.get()), nullptr);
    EXPECT_THAT(runtime.libraries().check_classes(), ::testing::IsEmpty());
}

TEST_F(UDwTest, ProtectingStopsEveryColumnAndUnprotectingRestoresEachColumnsOwnSetting) {
    host::u_dw& dw = open_grid<w_plain>("w_plain");
    fill(dw, {"A", "LOCK"});
    // Taken before protection goes on, so it holds the full text with its tab and expression, for
    // comparison after the restore.
    const std::string own_mc = dw.describe("mc.protect");

    // code / mc on an ordinary row, mc on the LOCK row, je (protected by its definition)
    auto typing = [&] {
        // A braced list is evaluated from left to right, so the cursor visits the four cells in
        // the order written, and each result belongs to its own cell.
        return std::vector<bool>{cell_takes_typing(dw, 1, "code"), cell_takes_typing(dw, 1, "mc"),
                                 cell_takes_typing(dw, 2, "mc"), cell_takes_typing(dw, 1, "je")};
    };
    // mc accepts typing in row 1, but in row 2 the code is LOCK and its protect expression gives
    // 1. je is refused by its own protect="1".
    EXPECT_THAT(typing(), ElementsAre(true, true, false, false));

    dw.set_edit_protect(true);
    EXPECT_TRUE(dw.is_edit_protected());
    EXPECT_THAT(typing(), ElementsAre(false, false, false, false));
    // The grid takes the settings only when protection was off or belonged to another DataWindow
    // object. Had this call read them again, each column's own setting would be recorded as "1"
    // and the next line would leave code and mc locked.
    dw.set_edit_protect(true); // a second call must not take "protected" for the columns' own settings
    dw.set_edit_protect(false);
    EXPECT_THAT(typing(), ElementsAre(true, true, false, false));
    EXPECT_EQ(dw.describe("mc.protect"), own_mc);
    EXPECT_EQ(dw.describe("je.protect"), "1");

    // Unprotecting a grid that was never protected changes nothing.
    dw.set_edit_protect(false);
    // Protection is already off at this point, so the extra call sends no modify and the columns
    // keep what was restored.
    EXPECT_THAT(typing(), ElementsAre(true, true, false, false));
}

TEST_F(UDwTest, ANewDataObjectKeepsItsOwnProtectSettingsWhenProtectionEnds) {
    host::u_dw& dw = open_grid<w_plain>("w_plain");
    dw.set_edit_protect(true);
    ASSERT_EQ(dw.set_data_object("d_udw_other"), 1);
    // The grid compares the object protection was taken for, d_udw_grid, with the current data
    // object. The names differ, so the answer is false although the internal flag is still set.
    EXPECT_FALSE(dw.is_edit_protected()) << "a new definition has its own settings";
    fill(dw, {"A"});
    // Writing the saved settings back here would set code.protect to "0" and open a column that
    // d_udw_other protects. Because the object changed, they are discarded instead.
    dw.set_edit_protect(false); // the first object's settings do not belong to this one
    EXPECT_FALSE(cell_takes_typing(dw, 1, "code"));
    EXPECT_TRUE(cell_takes_typing(dw, 1, "mc"));
    EXPECT_EQ(dw.describe("code.protect"), "1");
}

TEST_F(UDwTest, AlternatingRowColoursFollowTheRowsAfterSortAndFilter) {
    host::u_dw& dw = open_grid<w_plain>("w_plain");
    fill(dw, {"C", "A", "D", "B", "E"});
    // The two texts become 16777215 and 15004671, and the band colour is set to the first number,
    // a tab, and if(mod(getrow(),2)=1,16777215,15004671).
    ASSERT_EQ(dw.set_white_yellow("RGB(255,255,255)", "RGB(255,243,228)"), 1);
    const std::string color = dw.describe("datawindow.detail.color");
    ASSERT_NE(color.find('\t'), std::string::npos) << color;
    // Only the part after the tab is an expression; the number before it is the plain value. The
    // expression is evaluated directly for each row, so nothing has to be painted.
    const std::string expression = color.substr(color.find('\t') + 1);
    const long white = 255 + 255 * 256 + 255 * 65536;
    const long yellow = 255 + 243 * 256 + 228 * 65536;
    auto colours = [&] {
        std::vector<long> result;
        for (long r = 1; r <= dw.row_count(); ++r)
            result.push_back(static_cast<long>(rt::to_long(dw.engine().evaluate(expression, r))));
        return result;
    };
    EXPECT_THAT(colours(), ElementsAre(white, yellow, white, yellow, white));
    dw.set_sort("code A");
    dw.sort();
    dw.set_filter("code <> 'B'");
    dw.filter();
    EXPECT_THAT(codes(dw), ElementsAre("A", "C", "D", "E"));
    // getrow() gives a row's present position, so C is white as row 1 at first and yellow as row 2
    // now. A colour tied to the data would have moved with the row.
    EXPECT_THAT(colours(), ElementsAre(white, yellow, white, yellow));

    // A colour that is no colour text changes nothing.
    const std::string before = dw.describe("datawindow.detail.color");
    // Two numbers do not match the three-part RGB form, and the text is not a plain number either.
    // The next call has three parts, but 256 is above 255. Both fail before the definition is
    // modified.
    EXPECT_EQ(dw.set_white_yellow("RGB(255,255)", "RGB(1,2,3)"), -1);
    EXPECT_EQ(dw.set_white_yellow("RGB(256,0,0)", "RGB(1,2,3)"), -1);
    EXPECT_EQ(dw.describe("datawindow.detail.color"), before);
}

TEST_F(UDwTest, AHeaderClickSortsByItsColumnAscendingThenDescending) {
    host::u_dw& dw = open_grid<w_plain>("w_plain");
    fill(dw, {"B", "A", "C"});
    // Row 0 is the header, and clicked() sorts only for a text object in that row.
    driver.click_object(dw, "code_t", 0);
    EXPECT_THAT(codes(dw), ElementsAre("B", "A", "C")) << "no sort before of_set_sortbycolumn";

    // Switching on also forgets the last header and resets the order, so the first click that
    // follows sorts ascending.
    dw.of_set_sortbycolumn(true);
    struct Click {
        const char* header;
        std::vector<std::string> order;
    };
    // The steps depend on one another: the grid remembers one header, and a click on that same
    // header reverses the order. For hdr_amount, which does not end in "_t", the column is found
    // by position: its middle is 729 + 300 / 2 = 879, which lies within je's 729 to 1029.
    const std::vector<Click> clicks = {
        {"code_t", {"A", "B", "C"}},
        {"code_t", {"C", "B", "A"}},
        {"code_t", {"A", "B", "C"}},
        {"hdr_amount", {"B", "A", "C"}}, // je 10, 20, 30 as filled; the header stands above je
        {"hdr_amount", {"C", "A", "B"}},
        {"mc_t", {"A", "B", "C"}},         // another header starts ascending
        {"code_t", {"A", "B", "C"}},       // and so does coming back
    };
    for (const Click& click : clicks) {
        driver.click_object(dw, click.header, 0);
        EXPECT_EQ(codes(dw), click.order) << click.header;
    }

    dw.of_set_sortbycolumn(false);
    driver.click_object(dw, "code_t", 0);
    // The last sort was code_t ascending. With the switch still on, this click would have reversed
    // it to C, B, A.
    EXPECT_THAT(codes(dw), ElementsAre("A", "B", "C"));
}

TEST_F(UDwTest, TheFilterAndSortDialogsOpenByClassNameWithTheGrid) {
    host::u_dw& dw = open_grid<w_plain>("w_plain");
    // Without the dialog classes nothing opens and nothing fails.
    EXPECT_EQ(rt::to_long(runtime.loop().dispatch(dw, "pfc_filterdlg")), 0);
    // The mixed-case name reaches the event registered as "pfc_sortdlg", since event names are
    // matched without regard to case.
    EXPECT_EQ(rt::to_long(runtime.loop().dispatch(dw, "pfc_SortDlg")), 0);
    EXPECT_TRUE(notes().empty());
    EXPECT_TRUE(front.boxes().empty());

    // The classes are added after the grid's window was opened. That is early enough, because the
    // grid looks up the dialog class by name at each call.
    runtime.libraries().add("dialogs", [](rt::Library& lib) {
        lib.add_class<w_fake_dialog>("w_set_dwfilter", "window");
        lib.add_class<w_fake_dialog>("w_set_dwsort", "window");
    });
    runtime.loop().dispatch(dw, "pfc_filterdlg");
    // dispatch runs the event at once, while a posted event waits in the queue. The sort dialog is
    // therefore noted only after run_pending().
    EXPECT_TRUE(rt::post_event(dw, "pfc_SortDlg"));
    EXPECT_THAT(notes(), ElementsAre("w_set_dwfilter dw_1"));
    runtime.loop().run_pending();
    EXPECT_THAT(notes(), ElementsAre("w_set_dwfilter dw_1", "w_set_dwsort dw_1"));
}

TEST_F(UDwTest, ItemChangedUserRunsInsideItemChangedAndTheValueLandsInTheEventsRow) {
    host::u_dw& dw = open_grid<w_holder>("w_holder");
    fill(dw, {"A", "B"});
    driver.click_object(dw, "mc", 2);
    driver.type_cell(dw, "X");
    // Tab ends the edit, and that is what raises itemchanged for the typed text.
    driver.press_in(dw, rt::Key::Tab);
    EXPECT_THAT(notes(), ElementsAre("itemchanged_user 2 mc X", "itemchanged 2 mc X"));
    ASSERT_EQ(dw.row_count(), 3) << "the handler appended a row";
    EXPECT_EQ(dw.current_row(), 3);
    EXPECT_EQ(rt::string_of(dw.item(2, "mc")), "X") << "kept although itemchanged_user answered 1";
    // Row 3 was current when the edit finished, so a value written to the current row would have
    // shown up here.
    EXPECT_TRUE(dw.item(3, "mc").is_null());

    // Not the last row: no row is added, the value is kept all the same.
    notes().clear();
    driver.click_object(dw, "mc", 1);
    driver.type_cell(dw, "Y");
    driver.press_in(dw, rt::Key::Tab);
    EXPECT_THAT(notes(), ElementsAre("itemchanged_user 1 mc Y", "itemchanged 1 mc Y"));
    EXPECT_EQ(dw.row_count(), 3);
    EXPECT_EQ(rt::string_of(dw.item(1, "mc")), "Y");
}

TEST_F(UDwTest, AGridWhoseHolderDeclaresNoItemChangedUserKeepsTheValue) {
    host::u_dw& dw = open_grid<w_plain>("w_plain");
    fill(dw, {"A"});
    driver.click_object(dw, "mc", 1);
    driver.type_cell(dw, "Z");
    driver.press_in(dw, rt::Key::Tab);
    EXPECT_EQ(rt::string_of(dw.item(1, "mc")), "Z");
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(UDwTest, EnterAndDropDownReachTheHolderOnlyWhenItDeclaresThem) {
    {
        host::u_dw& dw = open_grid<w_holder>("w_holder");
        fill(dw, {"A", "B"});
        driver.click_object(dw, "code", 1);
        driver.press_in(dw, rt::Key::Enter);
        EXPECT_EQ(dw.current_row(), 1) << "ue_enter answered 1: handled, the grid does not move on";
        driver.click_object(dw, "lb", 1);
        driver.drop_down(dw);
        EXPECT_THAT(notes(), ElementsAre("ue_enter 1", "ue_dropdown lb"));
        // Closing the window destroys its grid, so the reference is confined to this block and the
        // second half opens a grid of its own.
        rt::close(*dw.window());
    }
    notes().clear();
    host::u_dw& dw = open_grid<w_plain>("w_plain");
    fill(dw, {"A", "B"});
    driver.click_object(dw, "code", 1);
    driver.press_in(dw, rt::Key::Enter);
    EXPECT_EQ(dw.current_row(), 2) << "the grid's own Enter";
    driver.click_object(dw, "lb", 2);
    driver.drop_down(dw);
    EXPECT_TRUE(notes().empty());
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(UDwTest, ServicesExistWhileSwitchedOnAndKnowTheirGrid) {
    host::u_dw& dw = open_grid<w_plain>("w_plain");
    EXPECT_EQ(dw.inv_base, nullptr);
    EXPECT_EQ(dw.inv_sort, nullptr);
    EXPECT_EQ(dw.inv_find, nullptr);
    EXPECT_EQ(dw.inv_filter, nullptr);
    EXPECT_EQ(dw.inv_resize, nullptr);

    dw.of_setbase(true);
    dw.of_setsort(true);
    dw.of_setfind(true);
    dw.of_setfilter(true);
    dw.of_setresize(true);
    // The five services have different types, so they are gathered as pointers to their common
    // base to check the requestor in one loop.
    const std::vector<host::n_cst_dwsrv*> services = {dw.inv_base, dw.inv_sort, dw.inv_find, dw.inv_filter,
                                                      dw.inv_resize};
    for (host::n_cst_dwsrv* service : services) {
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->requestor(), &dw);
    }
    EXPECT_TRUE(dw.inv_filter->is_a("n_cst_dwsrv_filter"));

    // Switching on again keeps the service (and what it was told).
    dw.inv_filter->of_setrequestor(dw);
    dw.inv_filter->of_setstyle(2);
    dw.inv_filter->of_setcolumndisplaynamestyle(2);
    host::n_cst_dwsrv_filter* filter = dw.inv_filter;
    // The grid answers 0 before it reaches the code that destroys and recreates a service. The
    // same pointer and both style settings show that no new object was made.
    dw.of_setfilter(true);
    EXPECT_EQ(dw.inv_filter, filter);
    EXPECT_EQ(dw.inv_filter->style(), 2);
    EXPECT_EQ(dw.inv_filter->column_display_name_style(), 2);

    dw.of_setbase(false);
    dw.of_setsort(false);
    dw.of_setfind(false);
    // This destroys the service, so the pointer saved in filter must not be used from here on.
    dw.of_setfilter(false);
    dw.of_setresize(false);
    EXPECT_EQ(dw.inv_base, nullptr);
    EXPECT_EQ(dw.inv_sort, nullptr);
    EXPECT_EQ(dw.inv_find, nullptr);
    EXPECT_EQ(dw.inv_filter, nullptr);
    EXPECT_EQ(dw.inv_resize, nullptr);
    // A service is created as a child object of the grid. An empty list shows that the objects are
    // gone, not just the five pointers.
    EXPECT_TRUE(dw.children().empty());
}

TEST_F(UDwTest, TheResizeServiceGivesRegisteredColumnsTheirShareOfTheGridsWidth) {
    host::u_dw& dw = open_grid<w_plain>("w_plain");
    dw.of_setresize(true);
    EXPECT_EQ(dw.inv_resize->of_register("code", 0, 0, 20, 0), 1);
    // The upper-case name is matched to the column mc, whose width is checked below.
    EXPECT_EQ(dw.inv_resize->of_register("MC", 0, 0, 50, 0), 1);
    EXPECT_EQ(dw.inv_resize->of_register("je", 0, 0, 30, 0), 1);
    // The fourth argument is a percentage of the grid's width. 101 is refused, and the entry count
    // that follows shows nothing was stored for lb.
    EXPECT_EQ(dw.inv_resize->of_register("lb", 0, 0, 101, 0), -1);
    EXPECT_EQ(dw.inv_resize->entries().size(), 3u);
    EXPECT_EQ(dw.describe("code.width"), "400") << "its share of the grid's 2000 at once";

    // Resizing reaches the service through the grid's geometry_changed(). Of 1000, the shares of
    // 20, 50 and 30 percent are 200, 500 and 300.
    dw.resize(1000, 400);
    EXPECT_EQ(dw.describe("code.width"), "200");
    EXPECT_EQ(dw.describe("mc.width"), "500");
    EXPECT_EQ(dw.describe("je.width"), "300");
    EXPECT_EQ(dw.describe("lb.width"), "300") << "not registered";
    // The columns to the right move along with the widths before them.
    EXPECT_EQ(dw.describe("mc.x"), "219");
    // The gaps of 10 between columns are kept: mc starts at 9 + 200 + 10 = 219, and je at 219 +
    // 500 + 10 = 729.
    EXPECT_EQ(dw.describe("je.x"), "729");

    dw.resize(2000, 400);
    // The share is taken from the grid's width, not from the column's previous width, so going
    // back to 2000 gives 400 again.
    EXPECT_EQ(dw.describe("code.width"), "400");
    EXPECT_EQ(dw.describe("mc.width"), "1000");

    // Registering again replaces the share.
    dw.inv_resize->of_register("code", 0, 0, 10, 0);
    dw.resize(3000, 400);
    // Ten percent of 3000 is 300; the earlier share of 20 would have given 600.
    EXPECT_EQ(dw.describe("code.width"), "300");

    dw.of_setresize(false);
    dw.resize(1000, 400);
    // With the service still on, the new width of 1000 would have made this 100.
    EXPECT_EQ(dw.describe("code.width"), "300") << "no service, no change";
}

} // namespace
