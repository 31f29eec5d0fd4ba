// Tab controls: SelectTab raises the vetoable selectionchanging before it returns, a click on a
// tab header takes the same road, pages are laid out inside the tab, and only the selected page's
// controls can be seen and reached.

#include "runtime/ui/tab.h"

#include "runtime/ui/command_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

namespace {

using rt::test::note;

class w_wizard : public rt::Window {
public:
    w_wizard() {
        tab_guide = &rt::add_control<rt::Tab>(*this, "tab_guide");
        tab_guide->move(14, 12);
        tab_guide->resize(3031, 1692);
        tab_guide->set_tab_order(10);
        for (int i = 1; i <= 4; ++i)
            tab_guide->add_page("tabpage_" + std::to_string(i), std::to_string(i) + ".页");
        sle_1 = &rt::add_control<rt::SingleLineEdit>(*tab_guide->page(1), "sle_1");
        sle_1->set_tab_order(10);
        cb_2 = &rt::add_control<rt::CommandButton>(*tab_guide->page(2), "cb_2");
        cb_2->set_tab_order(10);
        uob_next = &rt::add_control<rt::CommandButton>(*this, "uob_next");
        uob_next->set_tab_order(70);
    }
    std::int32_t tab_guide_selectionchanging(std::int16_t oldindex, std::int16_t newindex) {
        note("changing " + std::to_string(oldindex) + " " + std::to_string(newindex));
        return ib_skiptab ? 0 : 1;
    }
    void tab_guide_selectionchanged(std::int16_t oldindex, std::int16_t newindex) {
        note("changed " + std::to_string(oldindex) + " " + std::to_string(newindex));
    }
    void uob_next_clicked() {
        ib_skiptab = true;
        std::int32_t r = tab_guide->select_tab(static_cast<std::int16_t>(tab_guide->selected_tab() + 1));
        ib_skiptab = false;
        note("after select " + std::to_string(r) + " on " + std::to_string(tab_guide->selected_tab()));
    }

    bool ib_skiptab{false};
    rt::Tab* tab_guide;
    rt::SingleLineEdit* sle_1;
    rt::CommandButton* cb_2;
    rt::CommandButton* uob_next;
};

class TabTest : public rt::test::UiTest {
protected:
    TabTest() {
        classes([](rt::Library& lib) {
            lib.add_class<w_wizard>("w_wizard", "window")
                .event("tab_guide.selectionchanging", &w_wizard::tab_guide_selectionchanging)
                .event("tab_guide.selectionchanged", &w_wizard::tab_guide_selectionchanged)
                .event("uob_next.clicked", &w_wizard::uob_next_clicked);
        });
        rt::open("w_wizard");
        w = rt::window_instance_as<w_wizard>("w_wizard");
        rt::test::event_log().clear();
    }
    const std::vector<std::string>& log() { return rt::test::event_log(); }
    w_wizard* w{nullptr};
};

TEST_F(TabTest, SelectTabRaisesSelectionchangingBeforeItReturns) {
    EXPECT_EQ(w->tab_guide->selected_tab(), 1);
    driver.click(*w->uob_next);
    EXPECT_EQ(log(), (std::vector<std::string>{"changing 1 2", "changed 1 2", "after select 1 on 2"}));
    EXPECT_EQ(w->tab_guide->selected_page()->name(), "tabpage_2");
}

TEST_F(TabTest, SelectionchangingAnsweringOneKeepsThePage) {
    // A click on a tab header while the window does not allow it.
    driver.select_tab(*w->tab_guide, 3);
    EXPECT_EQ(log(), (std::vector<std::string>{"changing 1 3"}));
    EXPECT_EQ(w->tab_guide->selected_tab(), 1);
    EXPECT_EQ(w->tab_guide->select_tab(3), -1);

    // No such page, or the page already selected: no event.
    rt::test::event_log().clear();
    EXPECT_EQ(w->tab_guide->select_tab(5), -1);
    EXPECT_EQ(w->tab_guide->select_tab(0), -1);
    EXPECT_EQ(w->tab_guide->select_tab(1), 1);
    EXPECT_EQ(w->tab_guide->select_tab("TABPAGE_9"), -1);
    EXPECT_TRUE(log().empty());
}

TEST_F(TabTest, PagesStandInsideTheTabAndFollowItsSize) {
    // 3031 x 1692 units are 663 x 423 pixels; a page is 4 px in and 24 px below the headers.
    for (rt::TabPage* page : w->tab_guide->pages()) {
        EXPECT_EQ(page->x(), 18);
        EXPECT_EQ(page->y(), 96);
        EXPECT_EQ(page->width(), 2994);
        EXPECT_EQ(page->height(), 1580);
    }
    w->tab_guide->resize(3044, 1920);
    rt::TabPage* page = w->tab_guide->page(4);
    EXPECT_EQ(page->width(), 3008);  // 666 - 8 px
    EXPECT_EQ(page->height(), 1808); // 480 - 28 px
    EXPECT_EQ(page->index(), 4);
}

TEST_F(TabTest, OnlyTheSelectedPagesControlsCanBeReached) {
    EXPECT_TRUE(w->sle_1->is_effectively_visible());
    EXPECT_FALSE(w->cb_2->is_effectively_visible());
    EXPECT_THROW(driver.click(*w->cb_2), rt::DriverError);
    EXPECT_TRUE(w->sle_1->has_focus());

    w->ib_skiptab = true;
    EXPECT_EQ(w->tab_guide->select_tab(2), 1);
    // The focus does not stay on a control of the page that was hidden.
    EXPECT_EQ(w->focused(), nullptr);
    EXPECT_FALSE(w->sle_1->is_effectively_visible());
    EXPECT_EQ(w->tab_sequence(), (std::vector<rt::Control*>{w->cb_2, w->uob_next}));
    driver.click(*w->cb_2);
    EXPECT_TRUE(w->cb_2->has_focus());
}

TEST_F(TabTest, PagePointerIsRelativeToThePage) {
    // The page stands at 14 + 18, 12 + 96 in the work space.
    driver.point_at(*w, 132, 208);
    rt::TabPage* page = w->tab_guide->page(1);
    EXPECT_EQ(page->pointer_x(), 100);
    EXPECT_EQ(page->pointer_y(), 100);
    EXPECT_EQ(w->pointer_x(), 132);
}

} // namespace
