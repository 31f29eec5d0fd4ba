// Menus: a pop-up that returns only once the chosen item's clicked has run, the event that item
// posts to its parent window running after the pop-up's caller, dismissing, what the pop-up
// shows, and menu bars.

#include "runtime/ui/menu.h"

#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

namespace {

using rt::test::note;

// Drives a pop-up menu and a menu bar through a scripted front end and compares the order of what
// ran with an event log. The window's ue_rclick creates the menu, pops up its m_file branch and
// destroys it again, while the item scripts post events back to the window. Each script notes its
// name, so the log shows whether a posted event ran before or after the script that opened the
// pop-up. The fixture registers both classes and opens the window before each test.
class m_popmenu : public rt::Menu {
public:
    m_popmenu() {
        m_file = &add_item("m_file", "文件");
        m_i = &m_file->add_item("m_i", "新增(&I)");
        m_d = &m_file->add_item("m_d", "删除(&D)");
        // A text of "-" alone makes the separator; the name only serves to identify the entry.
        m_sep = &m_file->add_item("m_-1", "-");
        m_e = &m_file->add_item("m_e", "编辑(&E)");
    }
    // parent_window() is dereferenced unchecked, so the menu must have a window by the time an
    // item is chosen; pop_menu sees to that for a pop-up.
    void m_i_clicked() { rt::post_event(*parent_window(), "ue_insertpop"); }
    void m_d_clicked() {
        note("m_d.clicked");
        rt::post_event(*parent_window(), "ue_delete");
    }
    void m_e_clicked() {
        note("m_e.clicked");
        rt::post_event(*parent_window(), "ue_modify"); // the window declares no ue_modify
    }

    rt::Menu* m_file;
    rt::Menu* m_i;
    rt::Menu* m_d;
    rt::Menu* m_sep;
    rt::Menu* m_e;
};

class w_list : public rt::Window {
public:
    // Lets a test alter the menu between its creation and the pop-up, since ue_rclick makes a new
    // one on each run.
    std::function<void(m_popmenu&)> trim;

    void ue_delete() { note("ue_delete"); }
    void ue_rclick() {
        auto menu = rt::create_object_as<m_popmenu>("m_popmenu");
        if (trim)
            trim(*menu);
        // Pops up the branch, not the root, so the entries are m_file's children and m_file itself
        // is not among them.
        menu->m_file->pop_menu(pointer_x(), pointer_y());
        note("pop_menu returned");
        // Destroying the menu here is possible because the chosen clicked has already run; the
        // event it posted is addressed to the window and does not need the menu.
        rt::destroy_object(std::move(menu));
    }
};

class MenuTest : public rt::test::UiTest {
protected:
    MenuTest() {
        classes([](rt::Library& lib) {
            // The event paths follow the item names given to add_item, from the root's child down
            // to the item.
            lib.add_class<m_popmenu>("m_popmenu", "menu")
                .event("m_file.m_i.clicked", &m_popmenu::m_i_clicked)
                .event("m_file.m_d.clicked", &m_popmenu::m_d_clicked)
                .event("m_file.m_e.clicked", &m_popmenu::m_e_clicked);
            lib.add_class<w_list>("w_list", "window")
                .event("ue_delete", &w_list::ue_delete)
                .event("ue_rclick", &w_list::ue_rclick);
        });
        rt::open("w_list");
        w = rt::window_instance_as<w_list>("w_list");
        // Drops whatever opening the window logged, so tests can compare the whole log.
        rt::test::event_log().clear();
    }
    const std::vector<std::string>& log() { return rt::test::event_log(); }
    static std::vector<std::string> names(const std::vector<rt::PopupEntry>& entries) {
        std::vector<std::string> result;
        for (const rt::PopupEntry& e : entries)
            result.push_back(e.name);
        return result;
    }
    w_list* w{nullptr};
};

TEST_F(MenuTest, PopupReturnsAfterTheChosenItemRanAndItsPostRunsAfterTheCaller) {
    driver.point_at(*w, 120, 45);
    // The choice is queued before the event is dispatched, because pop_menu blocks inside the
    // dispatch.
    driver.choose_popup("m_d");
    runtime.loop().dispatch(*w, "ue_rclick");
    // ue_delete comes last although it was posted first: posts wait until ue_rclick has ended.
    EXPECT_EQ(log(), (std::vector<std::string>{"m_d.clicked", "pop_menu returned", "ue_delete"}));

    ASSERT_EQ(front.popups().size(), 1u);
    const rt::PopupRecord& shown = front.popups()[0];
    EXPECT_EQ(shown.request.x, 120);
    EXPECT_EQ(shown.request.y, 45);
    // The separator counts as an entry, which puts m_d at index 1 and the separator at index 2.
    EXPECT_EQ(names(shown.request.entries), (std::vector<std::string>{"m_i", "m_d", "m_-1", "m_e"}));
    EXPECT_TRUE(shown.request.entries[2].separator);
    EXPECT_EQ(shown.request.entries[1].text, "删除(&D)");
    EXPECT_EQ(shown.chosen, "m_d");
}

TEST_F(MenuTest, DismissedPopupRunsNothing) {
    driver.dismiss_popup();
    runtime.loop().dispatch(*w, "ue_rclick");
    EXPECT_EQ(log(), (std::vector<std::string>{"pop_menu returned"}));
}

TEST_F(MenuTest, PostToAnUndeclaredEventDoesNothing) {
    driver.choose_popup("m_e");
    runtime.loop().dispatch(*w, "ue_rclick");
    EXPECT_EQ(log(), (std::vector<std::string>{"m_e.clicked", "pop_menu returned"}));
    // The unknown event is dropped silently, without a message box.
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(MenuTest, HiddenItemsAreNotShownAndOnlyWhatCanBeChosenIs) {
    w->trim = [](m_popmenu& m) {
        m.m_e->hide();
        m.m_i->set_enabled(false);
    };
    // Four different reasons to be refused: m_e is hidden, m_i disabled, m_-1 a separator, and
    // m_file the menu being popped up.
    for (const char* choice : {"m_e", "m_i", "m_-1", "m_file"}) {
        SCOPED_TRACE(choice);
        driver.choose_popup(choice);
        EXPECT_THROW(runtime.loop().dispatch(*w, "ue_rclick"), rt::FrontEndScriptError);
    }
    // A disabled item is still shown, greyed by its flag, while the hidden m_e is gone.
    EXPECT_EQ(names(front.popups().back().request.entries), (std::vector<std::string>{"m_i", "m_d", "m_-1"}));
    EXPECT_FALSE(front.popups().back().request.entries[0].enabled);
    // The exception leaves ue_rclick before its note, so not even "pop_menu returned" is logged.
    EXPECT_TRUE(log().empty());
}

TEST_F(MenuTest, PopupItemsBelongToTheWindowActiveWhenItPoppedUp) {
    auto menu = rt::create_object_as<m_popmenu>("m_popmenu");
    // A menu made at run time has no window until it pops up.
    EXPECT_EQ(menu->m_d->parent_window(), nullptr);
    driver.dismiss_popup();
    EXPECT_EQ(menu->m_file->pop_menu(0, 0), 1);
    // Asked of a sibling branch's item, not of m_file: the window is kept on the root and holds
    // for the whole tree.
    EXPECT_EQ(menu->m_d->parent_window(), w);
    rt::destroy_object(std::move(menu));
}

TEST_F(MenuTest, MenuBarItemsAreChosenByThePerson) {
    w->set_size(3200, 2000);
    const std::int32_t height_without = w->workspace_height();
    ASSERT_EQ(w->change_menu("m_popmenu"), 1);
    auto* bar = dynamic_cast<m_popmenu*>(w->menu());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_d->parent_window(), w);
    // The bar takes 80 layout units for 20 pixels, so 4 units to a pixel here.
    EXPECT_EQ(w->workspace_height(), height_without - 80); // a 20-pixel menu bar
    EXPECT_TRUE(w->controls().empty());                    // the menu is no control

    driver.choose(*bar->m_d);
    // No script is waiting for a pop-up to return here, so the posted ue_delete has run by the
    // time choose comes back.
    EXPECT_EQ(log(), (std::vector<std::string>{"m_d.clicked", "ue_delete"}));

    bar->m_d->set_enabled(false);
    EXPECT_THROW(driver.choose(*bar->m_d), rt::DriverError);
    // user_choose reports the refusal as false, where the driver turns it into an exception.
    EXPECT_FALSE(bar->m_d->user_choose());
    EXPECT_THROW(driver.choose(*bar->m_sep), rt::DriverError);
    // A window class is no menu, so the change is refused.
    EXPECT_EQ(w->change_menu("w_list"), -1);
}

} // namespace
