// Response windows: the opener waits until the modal window closes and then reads its answer from
// the message object (a string, a structure, or nothing, never an earlier answer); the opener is
// out of reach meanwhile; and gaps in a test's modal script fail the test.

#include "runtime/ui/command_button.h"
#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

namespace {

using rt::test::note;

// Carries the structure kind of answer from w_pick to w_opener. A button or the close event of
// w_pick makes one and hands it over, the message object holds it as its power object, and the
// opener finds it there by a dynamic_cast. ModalTest registers the three classes by name and
// drives them through pick(); the results show in the opener's two strings and in the shared event
// log.
struct str_select : rt::NonVisualObject {
    std::string ls_code;
};

class w_pick : public rt::Window {
public:
    // Static because the window is created by class name inside the opener's click, so a test has
    // no instance to set beforehand. The value outlives a test, hence the reset in the fixture's
    // constructor.
    static inline bool result_in_close = false;

    w_pick() {
        set_window_type(rt::WindowType::Response);
        cb_ok = &rt::add_control<rt::CommandButton>(*this, "cb_ok");
        cb_ok->set_tab_order(10);
        cb_struct = &rt::add_control<rt::CommandButton>(*this, "cb_struct");
        cb_struct->set_tab_order(20);
        cb_cancel = &rt::add_control<rt::CommandButton>(*this, "cb_cancel");
        // The Esc case below depends on this flag: the key goes to the window, which presses this
        // button.
        cb_cancel->set_cancel(true);
        cb_cancel->set_tab_order(30);
    }
    void open() override { note("w_pick.open " + rt::message()->string_parm()); }
    void close() override {
        note("w_pick.close");
        if (result_in_close) {
            auto s = rt::make_object<str_select>();
            s->ls_code = "from close";
            // The window is already closing here, so the result is set on the close in progress
            // instead of starting one with close_with_return.
            rt::set_close_result(std::move(s));
        }
    }
    void cb_ok_clicked() { rt::close_with_return(*this, "YES"); }
    void cb_struct_clicked() {
        auto s = rt::make_object<str_select>();
        s->ls_code = "P001";
        rt::close_with_return(*this, std::move(s));
    }
    // Closes without a result; the opener must then read "" and "(none)".
    void cb_cancel_clicked() { rt::close(*this); }

    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_struct;
    rt::CommandButton* cb_cancel;
};

// The opener reads the message object right after the modal window returns.
class w_opener : public rt::Window {
public:
    w_opener() {
        cb_pick = &rt::add_control<rt::CommandButton>(*this, "cb_pick");
        cb_pick->set_tab_order(10);
    }
    void cb_pick_clicked() {
        // Does not return until w_pick has closed, so the lines below already see the answer and
        // no longer the "TS" passed in.
        rt::open_with_parm("w_pick", "TS", this);
        rt::Message* m = rt::message();
        answer = m->string_parm();
        // Null when the answer was a string or nothing. The message object keeps ownership, so the
        // code is copied out and the pointer is not stored.
        auto* s = dynamic_cast<str_select*>(m->power_object_parm().get());
        structure = s != nullptr ? s->ls_code : "(none)";
        note("opener read " + answer + " " + structure);
    }
    rt::CommandButton* cb_pick;
    std::string answer;
    std::string structure;
};

class ModalTest : public rt::test::UiTest {
protected:
    ModalTest() {
        // Must come before any opening, or a test that set the flag would change the answers of
        // the next one.
        w_pick::result_in_close = false;
        classes([](rt::Library& lib) {
            lib.add_class<str_select>("str_select", "nonvisualobject");
            // The part before the dot must equal the name given to add_control, since that is how
            // a click finds its handler.
            lib.add_class<w_pick>("w_pick", "window")
                .event("cb_ok.clicked", &w_pick::cb_ok_clicked)
                .event("cb_struct.clicked", &w_pick::cb_struct_clicked)
                .event("cb_cancel.clicked", &w_pick::cb_cancel_clicked);
            lib.add_class<w_opener>("w_opener", "window")
                .event("cb_pick.clicked", &w_opener::cb_pick_clicked);
        });
        rt::open("w_opener");
        opener = rt::window_instance_as<w_opener>("w_opener");
    }

    // The opener asks; the person answers the modal window with `answer`.
    void pick(const std::function<void(w_pick&)>& answer) {
        // The script has to be in place before the click, because the click returns only after the
        // modal window is gone. Each opening uses up one script, so a test may call pick()
        // repeatedly.
        driver.on_modal<w_pick>("w_pick", answer);
        driver.click(*opener->cb_pick);
    }

    w_opener* opener{nullptr};
};

TEST_F(ModalTest, OpenerWaitsForTheAnswer) {
    pick([&](w_pick& w) {
        note("person sees w_pick");
        // These checks run nested inside the opener's click, the only time at which the blocked
        // state can be seen.
        EXPECT_TRUE(opener->is_blocked());
        EXPECT_EQ(rt::ui_state().modal_window(), &w);
        driver.click(*w.cb_ok);
    });
    // The order is the point: w_pick's close event comes before the opener's read, so a result
    // made in that event still arrives in time.
    EXPECT_EQ(rt::test::event_log(), (std::vector<std::string>{"w_pick.open TS", "person sees w_pick",
                                                               "w_pick.close", "opener read YES (none)"}));
    EXPECT_EQ(front.modal_windows(), (std::vector<std::string>{"w_pick"}));
    EXPECT_FALSE(opener->is_blocked());
    EXPECT_EQ(rt::window_instance("w_pick"), nullptr);
}

TEST_F(ModalTest, EveryWayOutLeavesItsOwnAnswerAndNeverAnEarlierOne) {
    struct Case {
        const char* name;
        std::function<void(rt::TestDriver&, w_pick&)> act;
        std::string answer;
        std::string structure;
    };
    const Case cases[] = {
        {"string result", [](rt::TestDriver& d, w_pick& w) { d.click(*w.cb_ok); }, "YES", "(none)"},
        {"structure result", [](rt::TestDriver& d, w_pick& w) { d.click(*w.cb_struct); }, "", "P001"},
        {"close without a result", [](rt::TestDriver& d, w_pick& w) { d.click(*w.cb_cancel); }, "", "(none)"},
        {"close box", [](rt::TestDriver& d, w_pick& w) { d.close_box(w); }, "", "(none)"},
        {"Esc presses the cancel button", [](rt::TestDriver& d, w_pick&) { d.press(rt::Key::Escape); }, "",
         "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier dialog answered with a string and a structure.
        message().set_string_parm("stale");
        // The planted structure has an empty ls_code, so if it survived, the opener would read ""
        // where "(none)" is expected.
        message().set_power_object_parm(rt::make_object<str_select>());
        pick([&](w_pick& w) { c.act(driver, w); });
        // For the cases without a string, "" also shows that neither "stale" nor the opening
        // parameter "TS" was left behind.
        EXPECT_EQ(opener->answer, c.answer);
        EXPECT_EQ(opener->structure, c.structure);
        // The opener is the active window again, its focus where it was, so the next key reaches it.
        EXPECT_EQ(rt::ui_state().active_window(), opener);
        EXPECT_EQ(opener->focused(), opener->cb_pick);
    }
}

TEST_F(ModalTest, CloseEventMayMakeTheCloseResult) {
    w_pick::result_in_close = true;
    // The close box brings no result of its own, so the text can come only from the close event.
    pick([&](w_pick& w) { driver.close_box(w); });
    EXPECT_EQ(opener->structure, "from close");
}

TEST_F(ModalTest, StructureResultBelongsToTheMessageObject) {
    pick([&](w_pick& w) { driver.click(*w.cb_struct); });
    // The reference observes the object without keeping it alive; otherwise the last check could
    // not turn false.
    rt::ObjectRef result = message().power_object_parm();
    ASSERT_TRUE(result.is_valid());
    // The next opening with a parameter replaces it, and frees it.
    rt::open_with_parm("w_opener", "again");
    EXPECT_FALSE(result.is_valid());
}

TEST_F(ModalTest, OpenerIsOutOfReachWhileTheModalWindowIsOpen) {
    pick([&](w_pick& w) {
        EXPECT_FALSE(opener->cb_pick->user_click());
        EXPECT_FALSE(opener->user_key(rt::Key::Enter));
        // The direct calls above answer false, while the driver reports the same refusal by
        // throwing.
        EXPECT_THROW(driver.click(*opener->cb_pick), rt::DriverError);
        driver.click(*w.cb_ok);
    });
    // One entry means that the refused click and key opened no second w_pick.
    EXPECT_EQ(front.modal_windows().size(), 1u);
}

TEST_F(ModalTest, GapsInTheModalScriptFailTheTest) {
    // No script for the modal window.
    EXPECT_THROW(driver.click(*opener->cb_pick), rt::FrontEndScriptError);
    // The failed click leaves w_pick open, so it must be closed by hand before the opener can be
    // clicked again.
    ASSERT_NE(rt::window_instance("w_pick"), nullptr);
    rt::close(*rt::window_instance("w_pick"));

    // A script that leaves the window open.
    driver.on_modal("w_pick", [](rt::Window&) {});
    EXPECT_THROW(driver.click(*opener->cb_pick), rt::FrontEndScriptError);
    rt::close(*rt::window_instance("w_pick"));
    // The script that did nothing still counts as used.
    EXPECT_EQ(front.modal_scripts_left(), 0u);
}

TEST_F(ModalTest, ResponseWindowClosingItselfInOpenNeedsNoScript) {
    classes([](rt::Library& lib) {
        struct w_refuse : rt::Window {
            w_refuse() { set_window_type(rt::WindowType::Response); }
            // The window is gone before the front end would show it, so no script is asked for and
            // modal_windows() stays empty.
            void open() override { rt::close(*this); }
        };
        lib.add_class<w_refuse>("w_refuse", "window");
    });
    message().set_string_parm("stale");
    EXPECT_EQ(rt::open("w_refuse"), 1);
    EXPECT_TRUE(front.modal_windows().empty());
    // Even a window that was never shown clears the earlier answer.
    EXPECT_EQ(message().string_parm(), "");
}

} // namespace
