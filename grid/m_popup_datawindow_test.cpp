// The grid's right-click menu as a person uses it: the entries it shows with the grid's flags,
// what each choice does to the grid or opens, where it pops up, and that it is gone afterwards.

#include "grid/m_popup_datawindow.h"

#include "grid/u_datawindow.h"
#include "grid/u_datawindow_test_support.h"
#include "runtime/core/error.h"
#include "runtime/test/gbk_printing.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using grid::test::GridWindowTest;
using ::testing::ElementsAre;
using Rows = std::vector<std::int32_t>;

// Drives the menu through a scripted front end: a test queues the answer to the next pop-up,
// right-clicks a cell, and then reads the recorded pop-ups and message boxes, the log of opened
// windows and the grid's own state. Expected entries come from one full table, from which a test
// takes away the names that should be hidden. The records grow through a test, so an index names a
// pop-up by its order, while back() is the latest one. Whether the analysis windows can be found
// is settled by the fixture's constructor argument, before a menu is made.
struct Entry {
    std::string name;
    std::string text;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Entry. It makes a failed comparison of entry lists readable, Chinese names included.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << rt::test::utf8(e.name) << " \"" << rt::test::utf8(e.text) << "\"";
}

// The order counts, because the lists are compared element by element: it has to follow the
// add_item calls of the menu's constructor, hidden entries included.
const std::vector<Entry>& all_entries() {
    static const std::vector<Entry> entries = {
        {"m_find", "自定义查找……"},     {"m_filter", "自定义查询……"},    {"m_column", "自定义显示字段……"},
        {"m_sort", "自定义排序……"},     {"m_-1", "-"},                   {"m_count", "统计记录总数"},
        {"m_统计选中记录数", "统计选中记录数"}, {"m_clean", "清除显示内容"}, {"m_showall", "显示所有记录"},
        {"m_-2", "-"},                  {"m_first", "第一页"},           {"m_prior", "上一页"},
        {"m_next", "下一页"},           {"m_last", "最后一页"},          {"m_-3", "-"},
        {"m_all", "全选"},              {"m_no", "不选"},                {"m_-4", "-"},
        {"m_图形分析", "图形分析"},     {"m_abc分析", "ABC分析"},
    };
    return entries;
}

// Keeps the table's order. A name the table does not hold removes nothing and raises no error, so
// a misspelt one shows up only as a surplus entry in the comparison.
std::vector<Entry> without(const std::vector<std::string>& names) {
    std::vector<Entry> entries;
    for (const Entry& e : all_entries()) {
        if (std::find(names.begin(), names.end(), e.name) == names.end())
            entries.push_back(e);
    }
    return entries;
}

class PopupMenuTest : public GridWindowTest {
protected:
    explicit PopupMenuTest(grid::test::AnalysisWindows analysis = grid::test::AnalysisWindows::Recording)
        : GridWindowTest(analysis) {}

    // A right click on the cell cp of `row` of `grid` (row 0: its header text), answered by
    // choosing `item` ("" dismisses).
    void right_click(const std::string& item, UDataWindow* grid = nullptr, std::int32_t row = 1) {
        // The answer is queued before the click, since the click itself opens the pop-up and needs
        // the answer waiting.
        if (item.empty())
            driver.dismiss_popup();
        else
            driver.choose_popup(item);
        // Row 0 aims at the header text cp_t, which gives an empty grid something to click on, as
        // it has no cell.
        driver.right_click_object(grid != nullptr ? *grid : *dw, row > 0 ? "cp" : "cp_t", row);
    }

    // Besides collecting the entries it checks that the separators are exactly those with the text
    // "-" and that no entry is disabled. The default index 0 is the first pop-up of the test, not
    // the latest.
    std::vector<Entry> shown(std::size_t popup = 0) const {
        std::vector<Entry> entries;
        for (const rt::PopupEntry& e : front.popups().at(popup).request.entries) {
            EXPECT_EQ(e.separator, e.text == "-");
            EXPECT_TRUE(e.enabled);
            entries.push_back({e.name, e.text});
        }
        return entries;
    }

    // Needs at least one recorded box, as back() on an empty list is undefined.
    const std::string& last_box_text() const { return front.boxes().back().request.text; }
};

// Creates the menu directly, without a pop-up, so hidden entries can be examined as well.
TEST_F(PopupMenuTest, TheMenuIsBuiltWithAllItsEntriesAndKeepsOnlyAGrid) {
    auto menu = rt::create_object_as<MPopupDataWindow>("m_popup_datawindow");
    EXPECT_EQ(menu->text(), "m_popup_datawindow");
    // The menu itself has the single item m_pop; the entries of the pop-up hang below that one.
    ASSERT_EQ(menu->items(), (std::vector<rt::Menu*>{menu->m_pop}));
    EXPECT_EQ(menu->m_pop->text(), "pop");
    std::vector<Entry> entries;
    for (rt::Menu* item : menu->m_pop->items())
        entries.push_back({item->name(), item->text()});
    EXPECT_EQ(entries, all_entries());
    EXPECT_FALSE(menu->m_find->is_visible());
    EXPECT_TRUE(menu->m_all->is_visible());

    EXPECT_THROW(menu->grid(), rt::RuntimeError) << "no grid yet";
    EXPECT_EQ(menu->wf_setobject(nullptr), -1);
    EXPECT_EQ(menu->wf_setobject(dw), 0);
    EXPECT_EQ(menu->wf_setobject(nullptr), -1);
    EXPECT_EQ(&menu->grid(), dw) << "an empty reference keeps the grid";
    rt::destroy_object(std::move(menu));
}

TEST_F(PopupMenuTest, TheEntriesShownFollowTheGridsFlags) {
    add_analysis_windows();
    fill(3);
    // Default flags: 16 entries without the hidden find and the selection commands.
    right_click("");
    // Four of the 20 entries are missing, which leaves 16. The separator m_-3 goes with the two
    // selection commands, so that no two separators stand next to each other.
    EXPECT_EQ(shown(0), without({"m_find", "m_-3", "m_all", "m_no"}));

    // Multi-selection: 19 entries, "全选" and "不选" between two separators after "最后一页".
    dw->of_setmultisel(true);
    right_click("");
    EXPECT_EQ(shown(1), without({"m_find"}));

    // Switched off again: hidden again, as the menu is made anew each time.
    dw->of_setmultisel(false);
    right_click("");
    EXPECT_EQ(shown(2).size(), 16u);

    // No right-click menu.
    dw->of_setrmenu(false);
    // The driver is called directly because right_click would queue an answer, and no pop-up comes
    // to use it. The count of pop-ups staying at 3 is the proof.
    driver.right_click_object(*dw, "cp", 1);
    EXPECT_EQ(front.popups().size(), 3u);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(PopupMenuTest, ThePopupIsGoneWhenItClosesWithOrWithoutAChoice) {
    fill(3);
    right_click("");
    ASSERT_EQ(front.popups().size(), 1u);
    EXPECT_EQ(front.popups()[0].chosen, "");
    // The record holds a reference to the menu, which turns invalid once the menu is destroyed.
    EXPECT_FALSE(front.popups()[0].request.menu.is_valid());
    EXPECT_TRUE(front.boxes().empty());
    EXPECT_EQ(dw->row_count(), 3);
    EXPECT_TRUE(log().empty());

    right_click("m_clean");
    EXPECT_FALSE(front.popups()[1].request.menu.is_valid());
}

TEST_F(PopupMenuTest, TheCountsShowTheRowsAndTheSelectedRows) {
    fill(25);
    // The filter leaves 20 of the 25 rows, and the count follows the filter: 20 now, and 25 after
    // m_showall has set an empty filter and applied it.
    dw->set_filter("je <= 20");
    dw->filter();
    right_click("m_count");
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.title, "统计");
    EXPECT_EQ(front.boxes()[0].request.icon, rt::Icon::Information);
    EXPECT_EQ(last_box_text(), "记录总数：  20 条");

    right_click("m_showall");
    EXPECT_EQ(dw->row_count(), 25);
    right_click("m_count");
    EXPECT_EQ(last_box_text(), "记录总数：  25 条");

    // Three separate rows are selected, the last one included. The entry sums 1 for each selected
    // row and 0 for the others, which gives 3.
    dw->select_row(2, true);
    dw->select_row(4, true);
    dw->select_row(25, true);
    right_click("m_统计选中记录数");
    EXPECT_EQ(front.boxes().back().request.title, "统计");
    EXPECT_EQ(last_box_text(), "选中记录总数：  3 条");

    // An empty grid.
    right_click("m_clean");
    EXPECT_EQ(dw->row_count(), 0);
    const std::size_t boxes = front.boxes().size();
    // The grid has no rows left, so the click goes to the header; the menu still opens and the
    // count answers 0.
    right_click("m_count", dw, 0);
    ASSERT_EQ(front.boxes().size(), boxes + 1);
    EXPECT_EQ(last_box_text(), "记录总数：  0 条");
}

TEST_F(PopupMenuTest, ClearingAGridThatSharesAnothersRowsLeavesThoseRows) {
    // As the graph wizard's grid shows its caller's rows: the caller is the primary of the share.
    auto& caller = rt::add_control<UDataWindow>(*w, "dw_caller");
    caller.resize(2000, 300);
    fill(4, &caller);
    dw->of_setdataobject("d_grid_cars");
    ASSERT_EQ(caller.share_data(*dw), 1);
    ASSERT_EQ(dw->row_count(), 4);

    // The menu sees that dw has a share primary and ends the share before the reset. With the
    // reset alone the caller's four rows would go too, as the second half of the test shows for a
    // shared buffer.
    right_click("m_clean");
    EXPECT_EQ(dw->row_count(), 0);
    EXPECT_EQ(caller.row_count(), 4);
    EXPECT_EQ(caller.item_string(4, "cp").as_string(), "P4");
    EXPECT_FALSE(dw->engine().is_shared());

    // The primary of a share is cleared as any grid, and so is what it shares.
    ASSERT_EQ(caller.share_data(*dw), 1);
    // The caller is itself the primary, so no share is ended and the reset empties the one set of
    // rows both grids show.
    right_click("m_clean", &caller);
    EXPECT_EQ(caller.row_count(), 0);
    EXPECT_EQ(dw->row_count(), 0);
}

TEST_F(PopupMenuTest, PagingScrollsTheGridAndDoesNothingWithoutRows) {
    fill(25);
    right_click("m_last");
    EXPECT_EQ(dw->current_row(), 25);
    EXPECT_EQ(dw->last_row_on_page(), 25);
    // The clicks from here on aim at a row on the current page, since row 1 may have been scrolled
    // out of view.
    right_click("m_prior", dw, 25);
    EXPECT_LT(dw->first_row_on_page(), 21);
    const long after_prior = dw->first_row_on_page();
    right_click("m_next", dw, static_cast<std::int32_t>(after_prior));
    EXPECT_GT(dw->first_row_on_page(), after_prior);
    right_click("m_first", dw, static_cast<std::int32_t>(dw->first_row_on_page()));
    EXPECT_EQ(dw->current_row(), 1);
    EXPECT_EQ(dw->first_row_on_page(), 1);

    // Without rows the four entries run without any change; so do the others.
    right_click("m_clean");
    // Both flags are switched on so that m_all and m_no get past their flag check and really run
    // select_row on a grid without rows.
    dw->of_setrowfocus(true);
    dw->of_setmultisel(true);
    for (const char* item : {"m_first", "m_prior", "m_next", "m_last", "m_all", "m_no", "m_clean", "m_showall"}) {
        SCOPED_TRACE(item);
        right_click(item, dw, 0);
        EXPECT_EQ(dw->row_count(), 0);
        EXPECT_EQ(dw->current_row(), 0);
    }
    EXPECT_TRUE(front.boxes().empty());
}

// Multi-selection stays on throughout, so row focus alone decides: with it m_all turns the
// selection {2} into {1, 2, 3, 4} and m_no empties it, without it {2} stays.
TEST_F(PopupMenuTest, SelectAllAndNoneActOnlyWithRowFocusAndMultiSelection) {
    struct Case {
        const char* name;
        bool rowfocus;
        const char* item;
        Rows selected;
    };
    const Case cases[] = {
        {"all", true, "m_all", {1, 2, 3, 4}},
        {"none", true, "m_no", {}},
        {"all without row focus", false, "m_all", {2}},
        {"none without row focus", false, "m_no", {2}},
    };
    fill(4);
    dw->of_setmultisel(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dw->of_setrowfocus(c.rowfocus);
        // Each case starts from the same state, only row 2 selected and current, whatever the case
        // before it left behind. The click then lands on that same row.
        dw->select_row(0, false);
        dw->select_row(2, true);
        dw->set_row(2);
        right_click(c.item, dw, 2);
        EXPECT_EQ(selected(), c.selected);
    }
}

TEST_F(PopupMenuTest, TheDialogEntriesOpenTheirDialogOnTheGrid) {
    fill(3);
    for (const char* dialog : {"w_set_dwfilter", "w_set_dwcolumn", "w_set_dwsort"}) {
        SCOPED_TRACE(dialog);
        // The log is emptied in each round, so that the comparison sees the opening of this dialog
        // alone.
        grid::test::grid_log().clear();
        answer_dialog(dialog, "N");
        const std::string item = std::string(dialog) == "w_set_dwfilter"   ? "m_filter"
                                 : std::string(dialog) == "w_set_dwcolumn" ? "m_column"
                                                                           : "m_sort";
        right_click(item);
        // No parent appears in the log line, because these three entries pass a null parent,
        // unlike the analysis entries.
        EXPECT_THAT(log(), ElementsAre("open " + std::string(dialog) + " parm dw_rep"));
        EXPECT_EQ(dw->row_count(), 3) << "the menu reads nothing back";
    }
    // No script left over means that each queued dialog answer was used, so each dialog did open.
    EXPECT_EQ(front.modal_scripts_left(), 0u);
    EXPECT_TRUE(front.boxes().empty());
}

// A separate fixture is needed because the menu's constructor asks for the window classes, so they
// have to be absent before the menu is created.
class PopupMenuWithoutAnalysisTest : public PopupMenuTest {
protected:
    PopupMenuWithoutAnalysisTest() : PopupMenuTest(grid::test::AnalysisWindows::Missing) {}
};

TEST_F(PopupMenuWithoutAnalysisTest, WithoutTheAnalysisWindowsTheirEntriesAreNotOffered) {
    fill(3);
    // Without the analysis windows their entries (and the separator before them) are not offered.
    auto menu = rt::create_object_as<MPopupDataWindow>("m_popup_datawindow");
    EXPECT_FALSE(menu->m_graph->is_visible());
    EXPECT_FALSE(menu->m_abc->is_visible());
    EXPECT_FALSE(menu->m_sep4->is_visible());
    EXPECT_TRUE(menu->m_no->is_visible());
    rt::destroy_object(std::move(menu));
}

TEST_F(PopupMenuTest, TheAnalysisEntriesOpenTheirWindowsOnTheGrid) {
    fill(3);
    add_analysis_windows();
    front.clear();
    right_click("m_abc分析");
    // The parent is w_holder, the window the menu popped up in, which the entry takes from its
    // menu item.
    EXPECT_THAT(log(), ElementsAre("open w_rep_abc parm dw_rep parent w_holder"));
    EXPECT_TRUE(front.boxes().empty());
    ASSERT_NE(rt::window_instance("w_rep_abc"), nullptr);
    EXPECT_TRUE(rt::window_instance("w_rep_abc")->is_open()) << "the window outlives the menu";

    grid::test::grid_log().clear();
    right_click("m_图形分析");
    EXPECT_THAT(log(), ElementsAre("open w_report_graph parm dw_rep parent w_holder"));
}

TEST_F(PopupMenuTest, ThePopupStandsWhereThePointerIsInTheGraphWizardOrElseInTheGridsWindow) {
    fill(3);
    right_click("", dw, 2);
    ASSERT_EQ(front.popups().size(), 1u);
    EXPECT_EQ(front.popups()[0].request.x, w->pointer_x());
    EXPECT_EQ(front.popups()[0].request.y, w->pointer_y());

    // With the graph wizard open the pointer is measured in the wizard, and the menu pops up there.
    add_analysis_windows();
    right_click("m_图形分析");
    auto* wizard = rt::window_instance_as<grid::test::w_recording_analysis>("w_report_graph");
    ASSERT_NE(wizard, nullptr);
    fill(3, wizard->dw_rep);
    // This click is made on the grid inside the wizard, so the wizard and not w_holder has to
    // supply the pointer position and become the parent of the window opened.
    right_click("m_abc分析", wizard->dw_rep, 2);
    const rt::PopupRecord& popup = front.popups().back();
    EXPECT_EQ(popup.request.x, wizard->pointer_x());
    EXPECT_EQ(popup.request.y, wizard->pointer_y());
    EXPECT_THAT(log(), ElementsAre("open w_rep_abc parm dw_rep parent w_report_graph"));

    // Another window's grid is measured in the open wizard as well.
    grid::test::grid_log().clear();
    right_click("", dw, 2);
    EXPECT_EQ(front.popups().back().request.x, wizard->pointer_x());
    // Guards the comparison above: if both windows gave the same pointer position, it would pass
    // without showing which window was measured.
    EXPECT_NE(front.popups().back().request.x, w->pointer_x());

    // The wizard's own graph entry brings the open wizard forward; no second one opens.
    grid::test::grid_log().clear();
    // The log stays empty and the instance is the same object, so the request reached the open
    // wizard without creating a window.
    right_click("m_图形分析", wizard->dw_rep, 2);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(rt::window_instance("w_report_graph"), wizard);
}

} // namespace
