// Windows: the order of the events of opening and closing, a refused close, a window closing
// itself inside open, the class's global reference, activation, size changes and centring.

#include "runtime/ui/window.h"

#include "runtime/paint/units.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/windows.h"

namespace {

using rt::test::note;

// Writes its events under the control's own name, so one log shows the order across several
// buttons.
class u_logged_button : public rt::CommandButton {
public:
    void constructor() override { note(name() + ".constructor"); }
    void destructor() override { note(name() + ".destructor"); }
    void getfocus() override { note(name() + ".getfocus"); }
};

// Logs its own events into the same list as its buttons. Both switches are static and so shared
// with the classes derived from it: a refusal set here also holds for w_other and w_third.
class w_log : public rt::Window {
public:
    static inline bool close_in_open = false;
    static inline bool refuse_close = false;

    // The tab orders run against the order of creation: cb_1 is added first but has 20, cb_2 has
    // 10. A test can thus tell constructor order (cb_1 first) from focus order (cb_2 first).
    w_log() {
        set_title("日志");
        set_width(3200);
        set_height(1000);
        cb_1 = &rt::add_control<u_logged_button>(*this, "cb_1");
        cb_1->set_tab_order(20);
        cb_2 = &rt::add_control<u_logged_button>(*this, "cb_2");
        cb_2->set_tab_order(10);
        // Noted after both buttons are added, yet the log shows it before their constructor
        // events: those are held back until the window's own C++ constructor is through.
        note("create");
    }
    void open() override {
        note("open");
        if (close_in_open)
            rt::close(*this);
    }
    // Only the answer 1 refuses the close; 0 lets it go on.
    std::int32_t closequery() override {
        note("closequery");
        return refuse_close ? 1 : 0;
    }
    void close() override { note("close"); }
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override {
        note("resize " + std::to_string(sizetype) + " " + std::to_string(newwidth) + " " +
             std::to_string(newheight));
        return 0;
    }
    // The class name tells apart the windows that share this code, such as w_log and w_other.
    void activate() override { note(class_name() + ".activate"); }
    void deactivate() override { note(class_name() + ".deactivate"); }

    u_logged_button* cb_1;
    u_logged_button* cb_2;
};

class w_other : public w_log {};

// A window opened with another as its parent.
class w_owned : public rt::Window {
public:
    // Separate from the switch in w_log, so a test can let the owner agree while the owned window
    // refuses.
    static inline bool refuse_close = false;
    std::int32_t closequery() override {
        note("w_owned.closequery");
        return refuse_close ? 1 : 0;
    }
    void close() override { note("w_owned.close"); }
};

class WindowTest : public rt::test::UiTest {
protected:
    // The switches are static and outlive a test, so each test starts with them reset; otherwise a
    // refusal set by one would keep windows open in the next.
    WindowTest() {
        w_log::close_in_open = false;
        w_log::refuse_close = false;
        w_owned::refuse_close = false;
        classes([](rt::Library& lib) {
            lib.add_class<w_owned>("w_owned", "window");
            lib.add_class<u_logged_button>("u_logged_button", "commandbutton");
            lib.add_class<w_log>("w_log", "window");
            lib.add_class<w_other>("w_other", "w_log");
            // The same C++ type under a second class name. The global reference goes by class
            // name, so w_other and w_third can be open at the same time.
            lib.add_class<w_other>("w_third", "w_log");
        });
    }
    const std::vector<std::string>& log() { return rt::test::event_log(); }
};

TEST_F(WindowTest, OpeningRunsCreateConstructorsOpenResizeActivateThenFocus) {
    // Opened without a parameter or parent. cb_2 gets the focus at the end because its tab order,
    // 10, is below the 20 of cb_1.
    EXPECT_EQ(rt::open("w_log"), 1);
    // 3200 x 1000 units is 700 x 250 pixels; less a 4-pixel border and a 24-pixel title bar the
    // work space is 692 x 218 pixels, 3163 x 872 units.
    EXPECT_EQ(log(), (std::vector<std::string>{"create", "cb_1.constructor", "cb_2.constructor", "open",
                                               "resize 0 3163 872", "w_log.activate", "cb_2.getfocus"}));
    // Written in capitals on purpose: the lookup by class name ignores case.
    rt::Window* w = rt::window_instance("W_LOG");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->is_open());
    EXPECT_EQ(w->name(), "w_log");
    EXPECT_EQ(runtime.open_window_count(), 1u);
    EXPECT_EQ(front.shown_windows(), (std::vector<std::string>{"w_log"}));
    EXPECT_EQ(rt::ui_state().active_window(), w);
}

TEST_F(WindowTest, ClosingRunsClosequeryCloseThenDestructorsAndForgetsTheWindow) {
    rt::open("w_log");
    auto* w = rt::window_instance_as<w_log>("w_log");
    // References are taken before the close because w and its buttons may not be touched
    // afterwards; a reference can still be asked whether it is valid.
    rt::ObjectRef window_ref = w->ref();
    rt::ObjectRef button_ref = w->cb_1->ref();
    rt::test::event_log().clear();

    EXPECT_EQ(rt::close(*w), 1);
    // The destructor events are in the log as soon as close returns, with no run of the event loop
    // in between.
    EXPECT_EQ(log(), (std::vector<std::string>{"closequery", "close", "cb_1.destructor", "cb_2.destructor"}));
    EXPECT_FALSE(window_ref.is_valid());
    EXPECT_FALSE(button_ref.is_valid());
    EXPECT_EQ(rt::window_instance("w_log"), nullptr);
    EXPECT_EQ(runtime.open_window_count(), 0u);
    EXPECT_TRUE(front.shown_windows().empty());
}

TEST_F(WindowTest, ClosequeryAnsweringOneKeepsTheWindowOpen) {
    rt::open("w_log");
    rt::Window* w = rt::window_instance("w_log");
    w_log::refuse_close = true;
    rt::test::event_log().clear();

    EXPECT_EQ(rt::close(*w), -1);
    EXPECT_EQ(log(), (std::vector<std::string>{"closequery"}));
    // A refusal puts the window back from closing to open. Without that, the second close further
    // down would answer -1 for a window that is not open.
    EXPECT_TRUE(w->is_open());
    EXPECT_FALSE(w->is_closing());

    // The close box takes the same road.
    driver.close_box(*w);
    EXPECT_TRUE(w->is_open());

    w_log::refuse_close = false;
    EXPECT_EQ(rt::close(*w), 1);
    EXPECT_EQ(rt::window_instance("w_log"), nullptr);
}

TEST_F(WindowTest, WindowClosingItselfInOpenGetsNoResizeOrActivate) {
    w_log::close_in_open = true;
    // The answer is still 1: the window did open, even though it is gone when the call returns.
    EXPECT_EQ(rt::open("w_log"), 1);
    EXPECT_EQ(log(), (std::vector<std::string>{"create", "cb_1.constructor", "cb_2.constructor", "open",
                                               "closequery", "close", "cb_1.destructor", "cb_2.destructor"}));
    EXPECT_EQ(rt::window_instance("w_log"), nullptr);
    EXPECT_EQ(runtime.open_window_count(), 0u);
}

TEST_F(WindowTest, OpeningAnOpenClassAgainBringsItToTheFront) {
    rt::open("w_log");
    rt::open("w_other");
    rt::Window* first = rt::window_instance("w_log");
    rt::test::event_log().clear();

    EXPECT_EQ(rt::open("w_log"), 1);
    // No create, open or resize: the existing window is only activated, after the one in front is
    // deactivated.
    EXPECT_EQ(log(), (std::vector<std::string>{"w_other.deactivate", "w_log.activate"}));
    EXPECT_EQ(rt::window_instance("w_log"), first);
    EXPECT_EQ(runtime.open_window_count(), 2u);
}

TEST_F(WindowTest, ClosingTheActiveWindowPostsActivateToTheOneBehind) {
    rt::open("w_log");
    rt::Window* first = rt::window_instance("w_log");
    rt::open("w_other");
    rt::test::event_log().clear();

    rt::close(*rt::window_instance("w_other"));
    // The active window changes within the close itself; only its activate event waits for the
    // event loop.
    EXPECT_EQ(rt::ui_state().active_window(), first);
    // activate was posted: it has not run yet.
    EXPECT_EQ(std::count(log().begin(), log().end(), "w_log.activate"), 0);
    runtime.loop().run_pending();
    EXPECT_EQ(log().back(), "w_log.activate");
}

TEST_F(WindowTest, ClosingASheetBringsTheSheetActiveBeforeItForwardNotTheFrame) {
    rt::open("w_owned");
    rt::Window* frame = rt::window_instance("w_owned");
    rt::open("w_log", frame);
    rt::Window* first = rt::window_instance("w_log");
    rt::open("w_other", frame);
    rt::Window* second = rt::window_instance("w_other");
    rt::open("w_third", frame);
    rt::Window* third = rt::window_instance("w_third");
    ASSERT_NE(third, nullptr);
    // Opening leaves the activation order frame, first, second, third. These two calls make it
    // frame, second, first, third, so closing third gives first, then second, then the frame.
    // Going by order of opening would give second right after third.
    first->user_activate();
    third->user_activate();

    // The last sheet active before the third one was the first, not the second opened.
    rt::close(*third);
    EXPECT_EQ(rt::ui_state().active_window(), first);
    rt::close(*first);
    EXPECT_EQ(rt::ui_state().active_window(), second);
    rt::close(*second);
    EXPECT_EQ(rt::ui_state().active_window(), frame);
}

TEST_F(WindowTest, ClosingAWindowClosesTheWindowsItOwnsFirst) {
    rt::open("w_log");
    rt::Window* owner = rt::window_instance("w_log");
    rt::open("w_owned", owner);
    w_owned::refuse_close = true;
    rt::test::event_log().clear();

    // The owned window refuses: both stay open.
    EXPECT_EQ(rt::close(*owner), -1);
    // The owner is asked first and agrees, then the owned window refuses. No close event has run
    // for either.
    EXPECT_EQ(log(), (std::vector<std::string>{"closequery", "w_owned.closequery"}));
    EXPECT_TRUE(owner->is_open());
    EXPECT_NE(rt::window_instance("w_owned"), nullptr);

    w_owned::refuse_close = false;
    rt::test::event_log().clear();
    EXPECT_EQ(rt::close(*owner), 1);
    // The owner's closequery runs a second time, as its earlier consent is not kept. The owned
    // window is fully closed before the owner's own close event.
    EXPECT_EQ(log(), (std::vector<std::string>{"closequery", "w_owned.closequery", "w_owned.close", "close",
                                               "cb_1.destructor", "cb_2.destructor"}));
    EXPECT_EQ(runtime.open_window_count(), 0u);
    EXPECT_EQ(rt::ui_state().active_window(), nullptr);
}

TEST_F(WindowTest, SizeChangesOfAnOpenWindowRaiseResize) {
    rt::open("w_log");
    rt::Window* w = rt::window_instance("w_log");
    rt::test::event_log().clear();

    // Setting the size it already has succeeds without an event; a negative width is refused and
    // changes nothing.
    EXPECT_EQ(w->set_size(3200, 1000), 1); // no change, no event
    EXPECT_EQ(w->set_size(-1, 10), -1);
    EXPECT_TRUE(log().empty());
    // Across, 32 units are 7 pixels, so 342 pixels give 1563 units (1563.4 cut); down, a pixel is
    // 4 units, so 468 pixels give 1872.
    EXPECT_TRUE(w->user_resize(1600, 2000));
    // 1600 units are 350 px, 342 px inside; 2000 are 500 px, 468 px below the title bar.
    EXPECT_EQ(log(), (std::vector<std::string>{"resize 0 1563 1872"}));

    w->set_resizable(false);
    // A window that is not resizable refuses the user's change, so the width stays at the 1600 set
    // before.
    EXPECT_FALSE(w->user_resize(1000, 1000));
    EXPECT_EQ(w->width(), 1600);
}

TEST_F(WindowTest, WorkSpaceLosesTheFrameInWholePixels) {
    rt::open("w_log");
    rt::Window* w = rt::window_instance("w_log");
    w->set_title_bar(false);
    w->set_border(false);
    w->set_resizable(false);
    // Without a frame the work space is the window, for sizes of whole pixels.
    for (int px : {0, 1, 7, 100, 663, 1024}) {
        SCOPED_TRACE(px);
        // One pixel across is 32/7 units, no whole number, so converting to units and back must
        // still give the same pixel count. 7 pixels are exactly 32 units.
        const int width = rt::pixels_to_units(px, rt::Axis::Horizontal);
        const int height = rt::pixels_to_units(px, rt::Axis::Vertical);
        w->set_size(width, height);
        EXPECT_EQ(w->workspace_width(), width);
        EXPECT_EQ(w->workspace_height(), height);
        EXPECT_EQ(rt::units_to_pixels(width, rt::Axis::Horizontal), px);
    }
}

TEST_F(WindowTest, CentredWindowOpensInTheMiddleOfTheScreen) {
    classes([](rt::Library& lib) {
        struct w_popup : rt::Window {
            w_popup() {
                set_window_type(rt::WindowType::Popup);
                set_centered(true);
                set_width(1202);
                set_height(744);
            }
        };
        lib.add_class<w_popup>("w_popup", "window");
    });
    rt::open("w_log");
    rt::open("w_popup");
    rt::Window* popup = rt::window_instance("w_popup");
    // A 1024 x 768 pixel screen is 4681 x 3072 units; halves are cut toward zero.
    EXPECT_EQ(popup->x(), (4681 - 1202) / 2);
    EXPECT_EQ(popup->y(), (3072 - 744) / 2);
    // No parent was given: a window that is not a main window takes the active one, here w_log.
    EXPECT_EQ(popup->parent_window(), rt::window_instance("w_log"));
}

TEST_F(WindowTest, OpeningWhatIsNoWindowIsARunTimeError) {
    EXPECT_THROW(rt::open("w_nosuch"), rt::RuntimeError);
    // This class exists but is not a window, while the name above is in no library. Both fail
    // before a window is created, so the count stays 0.
    EXPECT_THROW(rt::open("commandbutton"), rt::RuntimeError);
    EXPECT_EQ(runtime.open_window_count(), 0u);
}

} // namespace
