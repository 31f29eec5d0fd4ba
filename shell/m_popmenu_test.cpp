// The record pop-up menu as a person uses it: the entries it shows, and each choice posting its
// event to the window it popped up in, which runs only after the menu has closed.

#include "shell/m_popmenu.h"

#include "runtime/test/gbk_printing.h"
#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"
#include "shell/library.h"

namespace {

using rt::test::note;

// Each event leaves a note, so the log shows the order in which things ran. There is no ue_modify
// here, which makes this the window whose edit command goes unanswered.
class w_records : public rt::Window {
public:
    void ue_insertpop() { note("ue_insertpop"); }
    void ue_delete() { note("ue_delete"); }
    // The m_file item is popped up, so its three entries appear and not the item itself. The note
    // after pop_menu marks the moment the menu has closed. Destroying the menu there does not
    // disturb the choice, since the event was posted to the window.
    void ue_rclick() {
        auto menu = rt::create_object_as<shell::MPopmenu>("m_popmenu");
        menu->m_file->pop_menu(pointer_x(), pointer_y());
        note("pop_menu returned");
        rt::destroy_object(std::move(menu));
    }
};

// A window that declares the edit event as well.
class w_editable : public w_records {
public:
    void ue_modify() { note("ue_modify"); }
};

class PopmenuTest : public rt::test::UiTest {
protected:
    PopmenuTest() {
        runtime.libraries().add("vqmain", &register_vqmain);
        classes([](rt::Library& lib) {
            lib.add_class<w_records>("w_records", "window")
                .event("ue_insertpop", &w_records::ue_insertpop)
                .event("ue_delete", &w_records::ue_delete)
                .event("ue_rclick", &w_records::ue_rclick);
            // Registered with w_records as its ancestor, it inherits ue_rclick and adds only the
            // edit event.
            lib.add_class<w_editable>("w_editable", "w_records").event("ue_modify", &w_editable::ue_modify);
        });
    }
    const std::vector<std::string>& log() { return rt::test::event_log(); }
};

TEST_F(PopmenuTest, ShowsTheThreeRecordCommands) {
    rt::open("w_records");
    rt::Window& w = *rt::window_instance("w_records");
    // The answer is set up in advance, because pop_menu runs inside the dispatch and the test gets
    // no turn while the menu is open.
    driver.dismiss_popup();
    runtime.loop().dispatch(w, "ue_rclick");
    EXPECT_EQ(log(), (std::vector<std::string>{"pop_menu returned"}));

    ASSERT_EQ(front.popups().size(), 1u);
    const auto& entries = front.popups()[0].request.entries;
    ASSERT_EQ(entries.size(), 3u);
    const char* names[] = {"m_i", "m_d", "m_e"};
    const char* texts[] = {"新增(&I)", "删除(&D)", "编辑(&E)"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(entries[i].name, names[i]);
        EXPECT_EQ(entries[i].text, texts[i]);
        EXPECT_FALSE(entries[i].separator);
    }
    auto menu = rt::create_object_as<shell::MPopmenu>("m_popmenu");
    EXPECT_EQ(menu->m_file->text(), "文件");
    // The menu bar level holds the file item alone; the three commands lie below it.
    EXPECT_EQ(menu->items(), (std::vector<rt::Menu*>{menu->m_file}));
    rt::destroy_object(std::move(menu));
}

TEST_F(PopmenuTest, ChoicePostsItsEventToThePopupsWindowAfterTheMenuClosed) {
    struct Case {
        const char* window;
        const char* item;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"w_records", "m_i", {"pop_menu returned", "ue_insertpop"}},
        {"w_records", "m_d", {"pop_menu returned", "ue_delete"}},
        {"w_editable", "m_e", {"pop_menu returned", "ue_modify"}},
        {"w_records", "m_e", {"pop_menu returned"}}, // no ue_modify there: the post is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.item);
        rt::open(c.window);
        rt::Window& w = *rt::window_instance(c.window);
        // Cleared after the window is open, so that only what the click causes is compared.
        rt::test::event_log().clear();
        driver.choose_popup(c.item);
        runtime.loop().dispatch(w, "ue_rclick");
        EXPECT_EQ(log(), c.expected);
        // A post that no event answers must not raise a message box either.
        EXPECT_TRUE(front.boxes().empty());
        // Three of the cases use w_records, so each closes its window before the next opens one.
        rt::close(w);
    }
}

} // namespace
