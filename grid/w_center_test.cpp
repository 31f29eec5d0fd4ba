// The centred base window and the Enter-key button, driven as a person would: opening centres
// the window before ue_postopen (on the headless 4681 x 3072 unit screen), a descendant's own
// centring is used, Esc closes, and Enter on a u_button clicks it.

#include "grid/library.h"
#include "grid/u_button.h"
#include "grid/w_center.h"

#include "runtime/paint/units.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/windows.h"

#include <string>

namespace {

using rt::test::note;

// A WCenter that starts off-centre and records what happens to it, with one u_button and one plain
// command button to compare how they take Enter.
class w_probe : public WCenter {
public:
    // Static because the window is created by class name, which leaves a test no constructor
    // arguments to pass; set both before opening.
    static inline std::int32_t start_width = 1202;
    static inline std::int32_t start_height = 744;

    w_probe() {
        set_width(start_width);
        set_height(start_height);
        // None of the centred cases lands here, so 7,9 in the log means the window was not moved.
        move(7, 9);
        uob_ok = &rt::add_control<UButton>(*this, "uob_ok");
        uob_ok->set_tab_order(10);
        cb_plain = &rt::add_control<rt::CommandButton>(*this, "cb_plain");
        cb_plain->set_tab_order(20);
    }
    // Keeps the base result for the tests, since WCenter::open calls this and drops the return
    // value.
    std::int16_t wf_center() override {
        centre_result = WCenter::wf_center();
        return centre_result;
    }
    // Logs the position at the moment of the event, which proves that centring has already run by
    // then.
    void ue_postopen() override { note("ue_postopen at " + std::to_string(x()) + "," + std::to_string(y())); }
    void close() override { note("close"); }

    std::int16_t centre_result{0};
    UButton* uob_ok;
    rt::CommandButton* cb_plain;
};

// A descendant with its own centring, which the opening must reach.
class w_own_centre : public WCenter {
public:
    std::int16_t wf_center() override {
        note("own wf_center");
        return 1;
    }
    void ue_postopen() override { note("ue_postopen"); }
};

class CenterTest : public rt::test::UiTest {
protected:
    // The start sizes are static and outlive a test, so they are set back here before each one.
    CenterTest() {
        w_probe::start_width = 1202;
        w_probe::start_height = 744;
        classes(register_statdw);
        runtime.libraries().add("probe", [](rt::Library& lib) {
            lib.add_class<w_probe>("w_probe", "w_center")
                .event("uob_ok.clicked", false, noting("uob_ok.clicked"))
                .event("cb_plain.clicked", false, noting("cb_plain.clicked"));
            lib.add_class<w_own_centre>("w_own_centre", "w_center");
        });
    }
    // The returned handler holds its own copy of the entry, so it stays usable after this call has
    // returned.
    static rt::EventHandler noting(std::string entry) {
        return [entry](rt::Object&, std::span<const rt::Value>) {
            note(entry);
            return rt::Value();
        };
    }
    // Opens the probe; `script` runs while it is up, then Esc closes it.
    void open_probe(const std::function<void(w_probe&)>& script = {}) {
        // The handler must be in place before the opening, because the response window is up only
        // while driver.open runs. That also lets the script write into the caller's locals by
        // reference.
        driver.on_modal<w_probe>("w_probe", [&](w_probe& w) {
            probe = &w;
            if (script)
                script(w);
            // A script may already have closed the window, as the Esc test does; then no second
            // Esc is sent.
            if (w.is_open())
                driver.press(w, rt::Key::Escape);
        });
        driver.open("w_probe");
    }
    const std::vector<std::string>& log() { return rt::test::event_log(); }

    w_probe* probe{nullptr};
};

// With the default size, x is 4681 * 0.5 - 601 = 1739.5, cut to 1739, and y is 3072 * 0.5 - 372 =
// 1164. The comparison with the screen is strict, so a window exactly as wide or as high keeps 1
// on that axis, while the other axis is still centred.
TEST_F(CenterTest, OpeningCentresBeforePostopen) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        const char* expected;
    };
    const Case cases[] = {
        {"half gap cut toward zero", 1202, 744, "ue_postopen at 1739,1164"}, // 2340.5 - 601
        {"wider than the screen keeps x 1", 5000, 744, "ue_postopen at 1,1164"},
        {"as wide as the screen keeps x 1", 4681, 744, "ue_postopen at 1,1164"},
        {"higher than the screen keeps y 1", 1202, 3072, "ue_postopen at 1739,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::test::event_log().clear();
        w_probe::start_width = c.width;
        w_probe::start_height = c.height;
        std::int16_t result = 0;
        open_probe([&](w_probe& w) { result = w.centre_result; });
        EXPECT_EQ(result, 1);
        ASSERT_FALSE(log().empty());
        EXPECT_EQ(log().front(), c.expected);
    }
}

// Both failures make wf_center return -1 before it calls move, and open triggers ue_postopen
// regardless of that result.
TEST_F(CenterTest, UnreadableOrEmptyScreenLeavesTheWindowAndOpeningGoesOn) {
    front.set_environment_unreadable(true);
    std::int16_t result = 0;
    open_probe([&](w_probe& w) { result = w.centre_result; });
    EXPECT_EQ(result, -1);
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().front(), "ue_postopen at 7,9");
    // Made readable again so that the second half fails on the screen size and not on reading the
    // environment.
    front.set_environment_unreadable(false);

    rt::test::event_log().clear();
    rt::ScreenMetrics empty = rt::headless_screen_metrics();
    // A width of 0 pixels converts to 0 units, below the minimum of 1; the height stays valid, so
    // one bad axis is enough.
    empty.screen_width = 0;
    rt::install_screen_metrics(empty);
    open_probe([&](w_probe& w) { result = w.centre_result; });
    // Restored ahead of the expectations, because a failing ASSERT_FALSE leaves the test at once.
    rt::install_screen_metrics(rt::headless_screen_metrics());
    EXPECT_EQ(result, -1);
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().front(), "ue_postopen at 7,9");
}

// Works because open calls wf_center virtually; the override's entry comes first and the base
// centring never runs.
TEST_F(CenterTest, OpeningReachesADescendantsOwnCentring) {
    driver.on_modal<w_own_centre>("w_own_centre", [&](w_own_centre& w) { driver.press(w, rt::Key::Escape); });
    driver.open("w_own_centre");
    EXPECT_EQ(log(), (std::vector<std::string>{"own wf_center", "ue_postopen"}));
}

TEST_F(CenterTest, EscClosesOtherKeysDoNot) {
    bool open_after_keys = false;
    open_probe([&](w_probe& w) {
        driver.press(w, rt::key_of('A'));
        driver.press(w, rt::Key::F1);
        open_after_keys = w.is_open();
        // Drops the entries made since the opening, ue_postopen among them, so that only the
        // effect of Esc is compared.
        rt::test::event_log().clear();
        driver.press(w, rt::Key::Escape);
    });
    EXPECT_TRUE(open_after_keys);
    EXPECT_EQ(log(), (std::vector<std::string>{"close"}));
    EXPECT_EQ(rt::window_instance("w_probe"), nullptr);
}

// The log is copied after each key while the window is still up, since the closing Esc adds a
// "close" entry. Another key on the u_button and Enter on the plain button must both leave it
// empty.
TEST_F(CenterTest, EnterClicksAFocusedUButtonOnly) {
    std::vector<std::string> on_button, on_plain, other_key;
    open_probe([&](w_probe& w) {
        driver.focus(*w.uob_ok);
        rt::test::event_log().clear();
        driver.press(w, rt::Key::Enter);
        on_button = log();

        rt::test::event_log().clear();
        driver.press(w, rt::key_of('B'));
        other_key = log();

        driver.focus(*w.cb_plain);
        rt::test::event_log().clear();
        driver.press(w, rt::Key::Enter);
        on_plain = log();
    });
    EXPECT_EQ(on_button, (std::vector<std::string>{"uob_ok.clicked"}));
    EXPECT_EQ(other_key, (std::vector<std::string>{}));
    EXPECT_EQ(on_plain, (std::vector<std::string>{}));
}

TEST_F(CenterTest, SettingsHelpAndButtonLook) {
    open_probe([&](w_probe& w) {
        EXPECT_EQ(w.window_type(), rt::WindowType::Response);
        EXPECT_EQ(w.back_color(), 67108864);
        EXPECT_FALSE(w.ib_escexit);
        w.wf_setescexit(true);
        EXPECT_TRUE(w.ib_escexit);

        std::string file = "vq.hlp";
        EXPECT_FALSE(w.wf_help(rt::Value(), file, 12));
        EXPECT_FALSE(w.wf_help(rt::Value(w.uob_ok->ref()), file, 12));

        EXPECT_EQ(w.uob_ok->width(), 265);
        EXPECT_EQ(w.uob_ok->height(), 100);
        EXPECT_EQ(w.uob_ok->text(), "none");
        EXPECT_EQ(w.uob_ok->font().face, "宋体");
        EXPECT_EQ(w.uob_ok->font().charset, 134);
    });
    // The probe sets its own size in its constructor, so the base defaults are read from a plain
    // WCenter that is never opened.
    WCenter plain;
    EXPECT_EQ(plain.width(), 1202);
    EXPECT_EQ(plain.height(), 744);
}

} // namespace
