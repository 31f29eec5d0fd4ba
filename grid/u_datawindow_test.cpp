// The grid control as its holder and a person meet it: the looks and settings it gives every
// DataObject, the selection rules of Ctrl and Shift clicks, the highlighted current row through
// retrieval, sort and filter, the header sort's cycle, the search through the filter dialog, the
// database-error messages, the readers, and the pointer hooks reaching the holder.

#include "grid/u_datawindow.h"

#include "grid/u_datawindow_test_support.h"
#include "runtime/core/date_time.h"
#include "runtime/core/decimal.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/sql/transaction.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/tab_page.h"

#include <gmock/gmock.h>

namespace {

using grid::test::GridWindowTest;
using ::testing::ElementsAre;
using Rows = std::vector<std::int32_t>;

// Clicks go through the driver instead of calling clicked directly, so the held keys and the
// runtime's own click handling take part in the result.
class UDataWindowTest : public GridWindowTest {
protected:
    // Clicks the cell cp of `row` with the keys held.
    void click_row(std::int32_t row, rt::Modifiers keys = {}) { driver.click_object(*dw, "cp", row, keys); }
};

TEST_F(UDataWindowTest, LooksFlagsAndTheSettingsEveryDataObjectGets) {
    const rt::ClassInfo* info = runtime.libraries().find_class("u_datawindow");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->is_a("datawindow"));
    // This grid is created outside any window, so the values read below are those of the class
    // itself, untouched by a holder. It has to be given back through destroy_object at the end.
    auto fresh = rt::create_object_as<UDataWindow>("u_datawindow");
    EXPECT_EQ(fresh->width(), 1413);
    EXPECT_EQ(fresh->height(), 844);
    EXPECT_TRUE(fresh->has_hscroll_bar());
    EXPECT_TRUE(fresh->has_vscroll_bar());
    EXPECT_TRUE(fresh->has_hsplit_scroll());
    EXPECT_TRUE(fresh->has_live_scroll());
    EXPECT_EQ(fresh->border_style(), 5);
    EXPECT_FALSE(fresh->ib_rowfocus);
    EXPECT_TRUE(fresh->ib_dosearch);
    EXPECT_FALSE(fresh->ib_multisel);
    EXPECT_TRUE(fresh->ib_allsearch);
    EXPECT_TRUE(fresh->ib_rmenu);
    EXPECT_EQ(fresh->is_sort, "");
    // All three setters are called with true, and the flags and column list checked below must
    // still hold their initial values.
    EXPECT_EQ(fresh->of_setlog_update(true, {"cp"}, "cp", "d_grid_cars"), 0);
    EXPECT_EQ(fresh->of_setlog_insert(true, {"cp"}, "cp", "d_grid_cars"), 0);
    EXPECT_EQ(fresh->of_setlog_delete(true, {"cp"}, "cp", "d_grid_cars"), 0);
    EXPECT_FALSE(fresh->ib_updatelog || fresh->ib_insertlog || fresh->ib_dellog || !fresh->is_colname.empty());
    rt::destroy_object(std::move(fresh));

    // of_setdataobject: the object, the transaction, no column moving, no selection by mouse.
    dw->of_setdataobject("d_grid_cars");
    EXPECT_EQ(dw->data_object(), "d_grid_cars");
    // Both sides are pointers, so this checks that the grid holds the very sqlca object of the
    // runtime and not merely an equal one.
    EXPECT_EQ(dw->engine().transaction(), runtime.globals().object_as<rt::Transaction>("sqlca"));
    EXPECT_EQ(dw->describe("datawindow.grid.columnmove"), "no");
    EXPECT_EQ(dw->describe("datawindow.selected.mouse"), "no");

    // Every retrieval applies the two settings again, also after a DataObject set directly.
    dw->modify("Datawindow.Selected.Mouse='Yes'");
    // The setting was switched back to yes just above, so only the handler of this event can have
    // turned it off again. The 0 is the default event answer.
    EXPECT_EQ(rt::trigger_event(*dw, "retrievestart"), rt::Value(std::int32_t{0}));
    EXPECT_EQ(dw->describe("datawindow.selected.mouse"), "no");
}

// A holder that sets the DataObject at design time: the constructor binds and sets the grid.
class w_designed : public rt::Window {
public:
    // The DataObject is set while the window is being built, before the grid's constructor event
    // runs. That event is therefore the only place where dw_1 can get its transaction and
    // settings.
    w_designed() {
        dw_1 = &rt::add_control<UDataWindow>(*this, "dw_1");
        dw_1->set_data_object("d_grid_cars");
        dw_2 = &rt::add_control<UDataWindow>(*this, "dw_2"); // no DataObject
    }
    UDataWindow* dw_1;
    UDataWindow* dw_2;
};

TEST_F(UDataWindowTest, TheConstructorSetsUpADesignTimeDataObjectAndSkipsABlankOne) {
    // The class must be registered under its name first, because the window is opened by name.
    runtime.libraries().add("designed", [](rt::Library& lib) { lib.add_class<w_designed>("w_designed", "window"); });
    rt::open("w_designed");
    auto* designed = rt::window_instance_as<w_designed>("w_designed");
    ASSERT_NE(designed, nullptr);
    EXPECT_EQ(designed->dw_1->engine().transaction(), runtime.globals().object_as<rt::Transaction>("sqlca"));
    EXPECT_EQ(designed->dw_1->describe("datawindow.selected.mouse"), "no");
    EXPECT_EQ(designed->dw_1->describe("datawindow.grid.columnmove"), "no");
    // With no DataObject the constructor event returns before it binds anything, so the
    // transaction stays null.
    EXPECT_EQ(designed->dw_2->engine().transaction(), nullptr);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(UDataWindowTest, ClicksFollowTheSelectionRules) {
    // Each case gives the flags, the selection and the current row before the click, and the last
    // two again after it. No case depends on the one before.
    struct Case {
        const char* name;
        bool rowfocus;
        bool multisel;
        Rows selected_before;
        std::int32_t current_before;
        std::int32_t clicked;
        rt::Modifiers keys;
        Rows selected_after;
        std::int32_t current_after;
    };
    const rt::Modifiers none{};
    const rt::Modifiers ctrl{.ctrl = true};
    const rt::Modifiers shift{.shift = true};
    // Designated initializers must follow the order in which the members are declared, so shift
    // has to stand before ctrl here.
    const rt::Modifiers both{.shift = true, .ctrl = true};
    // Some results need tracing. Ctrl on row 3 of {2, 3, 4} reverses that row alone, leaving {2,
    // 4}. Shift on row 3 with row 5 current gives 3 to 5, whatever was selected earlier. In the
    // last case row 4 is already current, so no row change comes and the selection survives the
    // plain click.
    const Case cases[] = {
        {"no row focus: the runtime's own click", false, false, {}, 1, 3, none, {}, 3},
        {"no row focus: Ctrl selects nothing", false, true, {}, 1, 3, ctrl, {}, 3},
        {"no multi-selection: Ctrl changes nothing", true, false, {1}, 1, 3, ctrl, {1}, 1},
        {"no multi-selection: Shift changes nothing", true, false, {1}, 1, 3, shift, {1}, 1},
        {"Ctrl adds a row", true, true, {1}, 1, 3, ctrl, {1, 3}, 1},
        {"Ctrl on a selected row deselects it only", true, true, {2, 3, 4}, 4, 3, ctrl, {2, 4}, 4},
        {"Ctrl on the current row", true, true, {2, 4}, 4, 4, ctrl, {2}, 4},
        {"Shift up from the anchor", true, true, {1}, 5, 3, shift, {3, 4, 5}, 5},
        {"Shift down from the anchor", true, true, {3, 4, 5}, 5, 5, shift, {5}, 5},
        {"Shift replaces any earlier selection", true, true, {1, 2}, 3, 4, shift, {3, 4}, 3},
        {"Ctrl and Shift act as Ctrl", true, true, {1}, 1, 4, both, {1, 4}, 1},
        {"a plain click on another row", true, true, {2, 3, 4}, 4, 2, none, {2}, 2},
        {"a plain click on the current row", true, true, {2, 3, 4}, 4, 4, none, {2, 3, 4}, 4},
    };
    fill(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dw->ib_rowfocus = c.rowfocus;
        dw->ib_multisel = c.multisel;
        // The current row is set before the selection is cleared: with row focus on, set_row
        // selects the row by itself, and that highlight would otherwise mix with the rows the case
        // asks for.
        dw->set_row(c.current_before);
        dw->select_row(0, false);
        for (std::int32_t r : c.selected_before)
            dw->select_row(r, true);
        click_row(c.clicked, c.keys);
        EXPECT_EQ(selected(), c.selected_after);
        EXPECT_EQ(dw->current_row(), c.current_after);
    }
    EXPECT_TRUE(front.boxes().empty());
}

// Three clicks tell a fixed anchor from a moving one. Row 7 becomes current, Shift on 3 selects 3
// to 7, then Shift on 9 selects 7 to 9. Had the anchor moved to row 3, the last range would run
// from 3 to 9.
TEST_F(UDataWindowTest, AShiftRangeRunsFromTheCurrentRowWhichStaysTheAnchor) {
    fill(5);
    dw->of_setrowfocus(true);
    dw->of_setmultisel(true);
    // The grid is made 80 + 10 * 72 = 800 high for ten rows, so that the rows added below the
    // first five have room to be clicked.
    dw->resize(2000, 80 + 10 * 72);
    for (std::int32_t r = 6; r <= 10; ++r)
        dw->insert_row(0);
    click_row(7);
    EXPECT_EQ(selected(), Rows{7});
    click_row(3, {.shift = true});
    EXPECT_EQ(selected(), (Rows{3, 4, 5, 6, 7}));
    EXPECT_EQ(dw->current_row(), 7);
    click_row(9, {.shift = true});
    EXPECT_EQ(selected(), (Rows{7, 8, 9}));
    EXPECT_EQ(dw->current_row(), 7);
}

// A click on a header arrives with row 0, and clicked returns on that before it looks at Ctrl.
// Without the test the call would go on to select_row with row 0, which stands for all rows.
TEST_F(UDataWindowTest, ClicksOutsideTheRowsAreTheRuntimesOwn) {
    fill(5);
    dw->of_setrowfocus(true);
    dw->of_setmultisel(true);
    // of_setrow only selects and set_row only moves the current row, so both are called to start
    // with row 2 selected and current.
    dw->of_setrow(2);
    dw->set_row(2);
    driver.click_object(*dw, "cp_t", 0, {.ctrl = true});
    EXPECT_EQ(selected(), Rows{2});
    EXPECT_EQ(dw->current_row(), 2);
}

// A descendant whose own of_setrow the grid's calls must reach.
class u_counting_grid : public UDataWindow {
public:
    // The note is written before the inherited method runs, so a call is logged even when that
    // method returns early without selecting.
    void of_setrow(std::int32_t row) override {
        grid::test::grid_note("of_setrow " + std::to_string(row));
        UDataWindow::of_setrow(row);
    }
};

TEST_F(UDataWindowTest, TheCurrentRowIsTheOnlySelectedOneThroughRowChangesAndRetrieval) {
    fill(5);
    // The setter alone selects nothing.
    dw->of_setrowfocus(true);
    // Row focus is on now, but no row change has come since, so nothing is highlighted yet.
    EXPECT_EQ(selected(), Rows{});
    dw->set_row(4);
    EXPECT_EQ(selected(), Rows{4});

    // of_setrow outside 1..rowcount, or without row focus, changes nothing.
    for (std::int32_t row : {0, -1, 6, 40000}) {
        // 0 and -1 lie below the range and 6 is one past the five rows. 40000 does not fit a
        // signed 16-bit number, so it also shows that the row number is not cut short on the way.
        dw->of_setrow(row);
        EXPECT_EQ(selected(), Rows{4}) << row;
    }
    dw->of_setrowfocus(false);
    dw->of_setrow(2);
    EXPECT_EQ(selected(), Rows{4}) << "switching row focus off leaves the selection";

    // A sort keeps the highlight on the current row's data; a filter that hides the current row
    // moves the current row, and the highlight with it.
    dw->of_setrowfocus(true);
    dw->of_setrow(4);
    // je rises with the row number, so sorting five rows downwards puts the fourth record at row
    // 2. The highlight has to follow the record there and not stay at position 4.
    dw->set_sort("je D");
    dw->sort();
    EXPECT_EQ(dw->current_row(), 2);
    EXPECT_EQ(dw->item_string(2, "cp").as_string(), "P4");
    EXPECT_EQ(selected(), Rows{2});
    dw->set_filter("je <> 4");
    dw->filter();
    // Which row becomes current after the filter is left open. The test asks only that there is
    // one and that it is the single selected row.
    ASSERT_GE(dw->current_row(), 1);
    EXPECT_EQ(selected(), Rows{static_cast<std::int32_t>(dw->current_row())});
    dw->set_filter("");
    dw->filter();
    dw->set_row(5);
    EXPECT_EQ(selected(), Rows{5});

    // retrieveend with rows makes row 1 current and selected; without rows nothing.
    dw->set_row(3);
    // A row count of 0 skips both calls in retrieveend, so row 3 stays current and selected.
    rt::trigger_event(*dw, "retrieveend", {rt::Value(std::int32_t{0})});
    EXPECT_EQ(dw->current_row(), 3);
    EXPECT_EQ(selected(), Rows{3});
    // The event is triggered by hand without a retrieval. Its argument only has to be above 0; the
    // grid still holds its five rows.
    rt::trigger_event(*dw, "retrieveend", {rt::Value(std::int32_t{4})});
    EXPECT_EQ(dw->current_row(), 1);
    EXPECT_EQ(selected(), Rows{1});
}

TEST_F(UDataWindowTest, ADescendantsOfSetRowIsReachedByTheGridsOwnCalls) {
    // The second name is the ancestor's, which places the new class below u_datawindow in the
    // runtime's class tree.
    runtime.libraries().add("counting", [](rt::Library& lib) {
        lib.add_class<u_counting_grid>("u_counting_grid", "u_datawindow");
    });
    auto& grid = rt::add_control<u_counting_grid>(*w, "dw_counting");
    grid.resize(2000, 500);
    fill(3, &grid);
    grid.of_setrowfocus(true);
    grid.set_row(2);
    rt::trigger_event(grid, "retrieveend", {rt::Value(std::int32_t{3})});
    // The first entry comes from set_row(2) through rowfocuschanged. retrieveend adds two: one
    // from its set_row(1), which changes the current row and raises the event again, and one from
    // its direct call.
    EXPECT_THAT(log(), ElementsAre("of_setrow 2", "of_setrow 1", "of_setrow 1"));
    EXPECT_EQ(selected(grid), Rows{1});
}

TEST_F(UDataWindowTest, TheHeaderSortCyclesAscendingDescendingPerColumn) {
    fill(3);
    // The pointer on an object, then the sort, as a holder's header click runs it.
    struct Step {
        const char* object;
        std::int16_t result;
        const char* sort;
        const char* first_cp;
    };
    // The steps build on each other, since is_sort carries over from one to the next. "CZ_T" shows
    // that the ending is matched in any letter case while the column name is kept as reported. The
    // last two leave "CZ D" in place: "cp" is a cell, and "t_title" starts with t_ but does not
    // end in _t.
    const Step steps[] = {
        {"cp_t", 1, "cp A", "P1"},   {"cp_t", 1, "cp D", "P3"}, {"cp_t", 1, "cp A", "P1"},
        {"je_t", 1, "je A", "P1"},   {"je_t", 1, "je D", "P3"}, {"CZ_T", 1, "CZ A", "P1"},
        {"CZ_T", 1, "CZ D", "P3"},   {"cp", 0, "CZ D", "P3"},   {"t_title", 0, "CZ D", "P3"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.object) + " -> " + s.sort);
        // Only the cell "cp" belongs to a data row; header objects are looked up with row 0.
        const std::int32_t row = std::string_view(s.object) == "cp" ? 1 : 0;
        const auto box = dw->object_rect(s.object, row);
        ASSERT_TRUE(box.has_value());
        // Five units in from the corner puts the pointer inside the object and not on its edge.
        driver.point_at(*dw, static_cast<std::int32_t>(box->x + 5), static_cast<std::int32_t>(box->y + 5));
        // The count is taken before the call, so exactly two changes have to follow. That holds
        // for steps answering 0 as well, because the pointer is changed before the header is
        // tested.
        const std::size_t pointers = front.pointers().size();
        EXPECT_EQ(dw->of_colsort(), s.result);
        EXPECT_EQ(dw->is_sort, s.sort);
        EXPECT_EQ(dw->item_string(1, "cp").as_string(), s.first_cp);
        // The hourglass while it works, the earlier pointer afterwards.
        ASSERT_EQ(front.pointers().size(), pointers + 2);
        EXPECT_EQ(front.pointers()[pointers], rt::Pointer::HourGlass);
        EXPECT_EQ(front.pointers()[pointers + 1], rt::Pointer::Arrow);
    }
    // Nothing under the pointer at all.
    driver.point_at(*dw, 1900, 40);
    // With no header under the pointer the method returns before it touches is_sort, so the next
    // header click would still continue from "CZ D".
    EXPECT_EQ(dw->of_colsort(), 0);
    EXPECT_EQ(dw->is_sort, "CZ D");
}

TEST_F(UDataWindowTest, TheSearchGoesThroughTheFilterDialog) {
    fill(4);
    // The filter serves as a witness: of four rows two stay visible, so a row count of 2 later
    // means it is still in force and 4 means it was cleared.
    dw->set_filter("je > 2");
    dw->filter();

    // Searching switched off: only the hook before it.
    dw->ib_dosearch = false;
    rt::trigger_event(*dw, "ue_searching");
    // The hook runs before ib_dosearch is tested, so a holder may switch searching off from within
    // it. That is why its entry appears here even though no dialog opens.
    EXPECT_THAT(log(), ElementsAre("ue_beforesearch"));
    EXPECT_TRUE(front.modal_windows().empty());

    // Cancelled: the filter stays, no search.
    dw->ib_dosearch = true;
    grid::test::grid_log().clear();
    // The answer has to be arranged before the event runs, because the dialog is modal and
    // ue_searching does not go on until it closes.
    answer_dialog("w_set_dwfilter", "N");
    runtime.loop().dispatch(*dw, "ue_searching");
    EXPECT_THAT(log(), ElementsAre("ue_beforesearch", "open w_set_dwfilter parm dw_rep"));
    EXPECT_EQ(dw->row_count(), 2);

    // Confirmed: the grid's filter cleared, then the holder's search.
    grid::test::grid_log().clear();
    // An empty answer counts as confirmation, since the grid takes only "N" as a cancel.
    answer_dialog("w_set_dwfilter", "");
    runtime.loop().dispatch(*dw, "ue_searching");
    // The question mark is what describe gives for a filter that is not set. It proves that the
    // filter was already cleared when ue_search ran, not afterwards.
    EXPECT_THAT(log(), ElementsAre("ue_beforesearch", "open w_set_dwfilter parm dw_rep",
                                   "ue_search filter '?'"));
    EXPECT_EQ(dw->row_count(), 4);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(UDataWindowTest, AWholeTableSearchIsRefusedWhereTheHolderForbidsIt) {
    struct Case {
        const char* name;
        bool allsearch;
        const char* query; // the grid's query when the dialog has closed; null: unchanged
        bool refused;
    };
    // Only the third query differs from the designed one once both are in upper case, by its WHERE
    // clause. The last case leaves the query unchanged and passes because the comparison is
    // skipped altogether.
    const Case cases[] = {
        {"unchanged query", false, nullptr, true},
        {"the same query in other letter case", false, "select cp, cz, je, sl, xh, rq, sj, js from CARS", true},
        {"a narrowed query", false, "SELECT cp, cz, je, sl, xh, rq, sj, js FROM cars WHERE cp = 'P1'", false},
        {"whole-table searches allowed", true, nullptr, false},
    };
    fill(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid::test::grid_log().clear();
        front.clear();
        // Setting the DataObject again restores the designed query, which the dialog of the case
        // before may have replaced.
        dw->of_setdataobject("d_grid_cars");
        dw->of_setsearchall(c.allsearch);
        // A std::string must not be built from a null pointer, so null becomes an empty text, and
        // the handler below takes that to mean that the query stays unchanged.
        const std::string query = c.query != nullptr ? c.query : "";
        // The handler plays the part of the dialog: it changes the grid's query while ue_searching
        // is waiting, then closes with an answer other than "N". The query is captured by value,
        // so the handler has its own copy.
        driver.on_modal("w_set_dwfilter", [this, query](rt::Window& dialog) {
            if (!query.empty())
                dw->modify("DataWindow.Table.Select=\"" + query + "\"");
            rt::close_with_return(dialog, "");
        });
        runtime.loop().dispatch(*dw, "ue_searching");
        if (c.refused) {
            ASSERT_EQ(front.boxes().size(), 1u);
            EXPECT_EQ(front.boxes()[0].request.title, "提示信息");
            EXPECT_EQ(front.boxes()[0].request.text, "本表格不允许通表查询!");
            EXPECT_EQ(front.boxes()[0].request.icon, rt::Icon::StopSign);
            // The dialog is the last thing logged, so the refusal came after it and ue_search
            // never ran.
            EXPECT_EQ(log().back(), "open w_set_dwfilter parm dw_rep");
        } else {
            EXPECT_TRUE(front.boxes().empty());
            EXPECT_EQ(log().back(), "ue_search filter '?'");
        }
    }
}

TEST_F(UDataWindowTest, DatabaseErrorsShowTheirMessageOnce) {
    fill(5);
    // The arguments follow the order of dberror: code, error text, statement, buffer and row. The
    // grid uses only the code and the row.
    const rt::Value result = rt::trigger_event(
        *dw, "dberror",
        {rt::Value(std::int32_t{2627}), rt::Value("dup"), rt::Value("INSERT"), rt::Value(std::int32_t{0}),
         rt::Value(std::int32_t{3})});
    EXPECT_EQ(result, rt::Value(std::int32_t{1})) << "the runtime adds no box of its own";
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.text, "对不起，编码重复，请重新录入!");
    // dberror selects nothing itself, so this selection is the work of f_dw_dberror, which was
    // given row 3.
    EXPECT_EQ(selected(), Rows{3});

    front.clear();
    const rt::Value unknown = rt::trigger_event(
        *dw, "dberror",
        {rt::Value(std::int32_t{999}), rt::Value("other"), rt::Value(""), rt::Value(std::int32_t{0}),
         rt::Value(std::int32_t{0})});
    // An unhandled code brings back the default answer 0 and no box, which leaves the report to
    // the runtime.
    EXPECT_EQ(unknown, rt::Value(std::int32_t{0}));
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(UDataWindowTest, ReadersOfCaptionTitleAndCells) {
    fill(2);
    EXPECT_EQ(dw->uf_getcolname("cp"), "Plate");
    EXPECT_EQ(dw->uf_getcolname("cz"), "cz") << "no Tag";
    EXPECT_EQ(dw->uf_getcolname("nosuch"), "nosuch");
    EXPECT_EQ(dw->uf_gettitle(), "Holder");

    // Through a tab page the window that holds the tab answers; no window at all gives "".
    auto& tab = rt::add_control<rt::Tab>(*w, "tab_1");
    tab.add_page("tabpage_1", "1");
    // Pages are numbered from 1. The grid sits two levels below the window here, so the search for
    // a title has to pass the page and the tab.
    auto& inner = rt::add_control<UDataWindow>(*tab.page(1), "dw_inner");
    EXPECT_EQ(inner.uf_gettitle(), "Holder");
    auto loose = rt::create_object_as<UDataWindow>("u_datawindow");
    // A grid without a parent never enters the loop, so the fallback text is returned.
    EXPECT_EQ(loose->uf_gettitle(), "");
    rt::destroy_object(std::move(loose));

    dw->set_item(1, "je", rt::Value(rt::Decimal::parse("12.50").value()));
    dw->set_item(1, "sl", rt::Value(2.5));
    dw->set_item(1, "xh", rt::Value(std::int32_t{70000}));
    dw->set_item(1, "rq", rt::Value(rt::Date(2026, 3, 5)));
    dw->set_item(1, "sj", rt::Value(rt::DateTime(rt::Date(2026, 3, 5), rt::Time(8, 30, 0))));
    dw->set_item(1, "js", rt::Value(rt::Time(17, 5, 9)));
    // This makes the values so far the original ones. cp is changed only afterwards, so it has two
    // readings: "NEW" as it is now and "P1" as original.
    dw->engine().reset_update();
    dw->set_item(1, "cp", rt::Value("NEW"));
    struct Case {
        const char* column;
        bool original;
        const char* expected; // null: a null string
    };
    // The cases cover the branches of uf_getvalue. The decimal 12.50 comes out as "12.5", without
    // its trailing zero, and xh goes through the number branch. "nosuch" matches no type and gives
    // an empty text, which is not null.
    const Case cases[] = {
        {"cp", false, "NEW"},
        {"cp", true, "P1"},
        {"cz", false, "O1"},
        {"je", false, "12.5"},
        {"sl", false, "2.5"},
        {"xh", false, "70000"},
        {"rq", false, "2026-03-05"},
        {"sj", false, "2026-03-05 08:30:00"},
        {"js", false, "17:05:09"},
        {"nosuch", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const rt::Value v = dw->uf_getvalue(1, c.column, rt::dw::Buffer::Primary, c.original);
        // The type and null checks are fatal ones, so as_string is reached only with a real
        // string.
        ASSERT_EQ(v.type(), rt::ValueType::String);
        ASSERT_FALSE(v.is_null());
        EXPECT_EQ(v.as_string(), c.expected);
    }
    // A null cell gives a null text; other buffers are read as well.
    EXPECT_TRUE(dw->uf_getvalue(2, "rq", rt::dw::Buffer::Primary, false).is_null());
    dw->set_filter("cp <> 'P2'");
    dw->filter();
    // Rows are numbered anew in each buffer. The record with plate P2 was row 2 before the filter
    // and is row 1 of the filter buffer, where cz still reads "O2".
    EXPECT_EQ(dw->uf_getvalue(1, "cz", rt::dw::Buffer::Filter, false).as_string(), "O2");
}

TEST_F(UDataWindowTest, ThePointerHooksReachTheHolder) {
    fill(5);
    driver.click_object(*dw, "cz", 2);
    ASSERT_FALSE(log().empty());
    // Only the start is compared, because the position after "at" depends on the layout, while the
    // row and the column do not.
    EXPECT_THAT(log().back(), ::testing::StartsWith("lbuttonup 2 cz at "));

    grid::test::grid_log().clear();
    driver.point_at(*dw, 50, 30);
    runtime.loop().run("mousemove", [&] { dw->user_mouse_move(); });
    // The pointer rests on a header, so the hook receives row 0 together with the name of the
    // object under it.
    EXPECT_THAT(log(), ElementsAre("mousemove 0 cp_t"));
}

} // namespace
