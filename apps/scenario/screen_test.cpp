// Naming what is on screen: a control of the active window wins, a name that two other windows
// (or two places of one window) share must be qualified, and a control's kind is the runtime's,
// not the application's class; a window is written out as a person sees it.

#include "apps/scenario/front_end.h"
#include "apps/scenario/screen.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/check_box.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The UTF-8 bytes of a u8 literal.
std::string u8s(const char8_t* text) {
    // The expected transcripts must be UTF-8 whatever character set the plain literals compile to,
    // as the transcript is written in UTF-8.
    return reinterpret_cast<const char*>(text);
}

// An application's own edit class.
class u_sle : public rt::SingleLineEdit {};

// The names are chosen for the search: sle_1 is also in w_b, st_only_a is nowhere else, and
// st_shared is in all three windows. The order of adding matters, since the tests reach st_only_a
// as controls()[1].
class w_a : public rt::Window {
public:
    w_a() {
        set_title("甲");
        sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
        sle_1->set_text("甲的");
        rt::add_control<rt::StaticText>(*this, "st_only_a").set_text("只在甲");
        rt::add_control<rt::StaticText>(*this, "st_hidden").hide();
        rt::add_control<rt::StaticText>(*this, "st_shared");
    }
    rt::SingleLineEdit* sle_1;
};

class w_b : public rt::Window {
public:
    w_b() {
        // Created as the application's u_sle under the name sle_1, so that its class and its kind
        // differ.
        sle_1 = &rt::add_control<u_sle>(*this, "u_sle", "sle_1");
        tab_1 = &rt::add_control<rt::Tab>(*this, "tab_1");
        rt::TabPage& one = tab_1->add_page("tabpage_1", "一");
        rt::add_control<rt::StaticText>(one, "st_x").set_text("第一页");
        rt::TabPage& two = tab_1->add_page("tabpage_2", "二");
        // The same name as on the first page, so st_x needs its page in front. It is a check box
        // here, which has no effect on the search by name.
        rt::add_control<rt::CheckBox>(two, "st_x").set_text("第二页");
        rt::add_control<rt::StaticText>(*this, "st_shared");
    }
    rt::SingleLineEdit* sle_1;
    rt::Tab* tab_1;
};

// Not opened by the fixture; one test opens it to put a third st_shared in front.
class w_c : public rt::Window {
public:
    w_c() { rt::add_control<rt::StaticText>(*this, "st_shared"); }
};

class ScreenTest : public testing::Test {
protected:
    // The classes are registered before the windows are opened, because open() is given no more
    // than a class name.
    ScreenTest() {
        runtime.install_front_end<rt::HeadlessFrontEnd>();
        rt::install_ui(runtime);
        runtime.libraries().add("app", [](rt::Library& lib) {
            lib.add_class<u_sle>("u_sle", "singlelineedit");
            lib.add_class<w_a>("w_a", "window");
            lib.add_class<w_b>("w_b", "window");
            lib.add_class<w_c>("w_c", "window");
        });
        rt::open("w_a");
        rt::open("w_b"); // active from now on
        a = rt::window_instance_as<w_a>("w_a");
        b = rt::window_instance_as<w_b>("w_b");
    }

    // Gives the message of the refusal, or "(found)" when nothing was thrown, so that an
    // unexpected match shows up as a readable difference. Other exceptions pass through and fail
    // the test.
    std::string error_of(std::string_view path) {
        try {
            screen.find(path);
        } catch (const scenario::ActionError& e) {
            return e.what();
        }
        return "(found)";
    }

    rt::Runtime runtime;
    // Must be the lower-case name of the library registered above; it is what makes kind() pass
    // over u_sle.
    scenario::Screen screen{{"app"}};
    w_a* a{nullptr};
    w_b* b{nullptr};
};

TEST_F(ScreenTest, NamesFindWindowsAndControls) {
    EXPECT_EQ(&screen.find("w_a"), a);
    EXPECT_EQ(&screen.find("sle_1"), b->sle_1) << "the active window's control wins";
    EXPECT_EQ(&screen.find("w_a.sle_1"), a->sle_1);
    EXPECT_EQ(&screen.find("st_only_a"), a->controls()[1]) << "a control only another window has";
    EXPECT_EQ(&screen.find("ST_ONLY_A"), a->controls()[1]) << "names are found without regard to case";
    // Pages count from 1, so page(2) is tabpage_2.
    EXPECT_EQ(&screen.find("tab_1.tabpage_2.st_x"), b->tab_1->page(2)->controls()[0]);
    // The path may start below the tab, since the first part is searched at any depth of the
    // active window.
    EXPECT_EQ(&screen.find("tabpage_1.st_x"), b->tab_1->page(1)->controls()[0]);
    // w_a has an st_shared too, but the active w_b is searched first and settles it.
    EXPECT_EQ(&screen.find("st_shared"), b->controls().back());
}

TEST_F(ScreenTest, NamesThatFitNoneOrSeveralAreRefused) {
    // Both pages count, although just one of them is selected.
    EXPECT_EQ(error_of("st_x"), "window w_b has several controls st_x: name the control that holds the one meant");
    EXPECT_EQ(error_of("sle_9"), "no open window has a control sle_9");
    EXPECT_EQ(error_of("w_a.sle_9"), "window w_a has no control sle_9");
    EXPECT_EQ(error_of("w_a..sle_1"), "\"w_a..sle_1\" is no name of a window or control");

    rt::open("w_c"); // now st_shared is in w_c (active) and in both others
    EXPECT_EQ(&screen.find("st_shared"), rt::window_instance("w_c")->controls()[0]);
    rt::close(*rt::window_instance("w_c"));
    // With no active window none is preferred, so the search reaches the branch that weighs all
    // windows. w_c had to be closed first, or the message would list it as well.
    rt::ui_state().set_active(nullptr);
    EXPECT_EQ(error_of("st_shared"),
              "several controls st_shared (in w_a, w_b): put the window in front, as w_x.st_shared");
}

TEST_F(ScreenTest, KindsAreTheRuntimes) {
    EXPECT_EQ(screen.kind(*b->sle_1), "singlelineedit") << "u_sle is the application's class";
    EXPECT_EQ(screen.kind(*a), "window");
    EXPECT_EQ(screen.kind(*b->tab_1->page(1)), "tabpage");
}

TEST_F(ScreenTest, ShowWritesTheVisibleControls) {
    std::ostringstream out;
    scenario::Transcript transcript(out);
    // Gives the expected text a [disabled] mark on the selected page.
    b->tab_1->page(1)->controls()[0]->set_enabled(false);
    screen.show(transcript, *b);
    // The transcript puts four blanks before each note and each level adds two: the window at 4,
    // its controls at 6, the pages at 8 and st_x at 10. The tab has no text and so no quotes, and
    // the second page's st_x is missing because that page is not selected.
    EXPECT_EQ(out.str(),
              u8s(u8"    window w_b \"\"\n"
              u8"      singlelineedit sle_1 \"\"\n"
              u8"      tab tab_1\n"
              u8"        tabpage tabpage_1 \"一\"\n"
              u8"          statictext st_x \"第一页\" [disabled]\n"
              u8"        tabpage tabpage_2 \"二\" [not selected]\n"
              u8"      statictext st_shared \"\"\n"));
    // Empties the stream, so that the next comparison sees w_a alone.
    out.str("");
    screen.show(transcript, *a);
    EXPECT_EQ(out.str(),
              u8s(u8"    window w_a \"甲\"\n"
              u8"      singlelineedit sle_1 \"甲的\"\n"
              u8"      statictext st_only_a \"只在甲\"\n"
              u8"      statictext st_shared \"\"\n"))
        << "the hidden control is left out";
}

} // namespace
