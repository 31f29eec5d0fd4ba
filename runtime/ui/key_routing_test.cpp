// Key routing: Enter and Esc with default and cancel buttons that are visible, hidden or
// disabled, a button's key-down event, Esc closing a dialog, accelerators, and the tab order.

#include "runtime/ui/command_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/user_object.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

namespace {

using rt::test::note;

// A button that fires its clicked on Enter, as a person's click does.
class u_button : public rt::CommandButton {
public:
    // Shared by all buttons of the class and kept between tests, so the fixture resets it.
    static inline bool swallow = false;
    // Ties the key-down notification to the event name that the fixture registers for the class.
    u_button() { bind_notification(rt::Notification::KeyDown, "ue_keyenter"); }
    std::int32_t ue_keyenter(std::int32_t key, std::uint32_t keyflags) {
        note("ue_keyenter " + std::to_string(key) + " " + std::to_string(keyflags));
        if (key == rt::key_code(rt::Key::Enter))
            rt::trigger_event(*this, "clicked");
        // Answering 1 ends the routing of the key, so neither the default or cancel button nor the
        // window's key event sees it; 0 lets it go on.
        return swallow ? 1 : 0;
    }
};

// A dialog with a default button, a cancel button and a button that handles its own keys. Its key
// event notes what reaches the window, which makes the end of the routing visible in the log.
class w_dlg : public rt::Window {
public:
    static inline bool esc_closes = false;

    w_dlg() {
        sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
        sle_1->set_tab_order(10);
        cb_ok = &rt::add_control<rt::CommandButton>(*this, "cb_ok");
        // The letter after "&" is the accelerator, so Alt and Y click this button.
        cb_ok->set_text("&Y 确定");
        cb_ok->set_default(true);
        cb_ok->set_tab_order(20);
        cb_cancel = &rt::add_control<rt::CommandButton>(*this, "cb_cancel");
        cb_cancel->set_cancel(true);
        cb_cancel->set_tab_order(30);
        cb_enter = &rt::add_control<u_button>(*this, "cb_enter");
        cb_enter->set_tab_order(40);
    }
    std::int32_t key(std::int32_t key, std::uint32_t keyflags) override {
        note("key " + std::to_string(key) + " " + std::to_string(keyflags));
        // The note above is written before the close, so the log still shows that the key arrived.
        if (esc_closes && key == 27)
            rt::close(*this);
        return 0;
    }
    rt::SingleLineEdit* sle_1;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;
    u_button* cb_enter;
};

class KeyRoutingTest : public rt::test::UiTest {
protected:
    KeyRoutingTest() {
        // Tests in one process share these statics, so one that sets them would otherwise change
        // the next.
        u_button::swallow = false;
        w_dlg::esc_closes = false;
        classes([](rt::Library& lib) {
            lib.add_class<u_button>("u_button", "commandbutton").event("ue_keyenter", &u_button::ue_keyenter);
            lib.add_class<w_dlg>("w_dlg", "window")
                .event("sle_1.modified", false, noting("sle_1.modified"))
                .event("cb_ok.clicked", false, noting("cb_ok.clicked"))
                .event("cb_cancel.clicked", false, noting("cb_cancel.clicked"))
                .event("cb_enter.clicked", false, noting("cb_enter.clicked"));
        });
        // The log is not cleared here; tests that compare it clear it after their own setup.
        rt::open("w_dlg");
        w = rt::window_instance_as<w_dlg>("w_dlg");
    }
    // A control's script in the window that only notes that it ran.
    static rt::EventHandler noting(std::string entry) {
        // The entry is captured by value because the handler outlives this call.
        return [entry](rt::Object&, std::span<const rt::Value>) {
            note(entry);
            return rt::Value();
        };
    }
    const std::vector<std::string>& log() { return rt::test::event_log(); }

    w_dlg* w{nullptr};
};

TEST_F(KeyRoutingTest, EnterAndEscActOnlyThroughVisibleEnabledButtons) {
    struct Case {
        const char* name;
        std::function<void(w_dlg&)> setup;
        rt::Key key;
        std::vector<std::string> expected;
    };
    // Enter commits the edit first, then clicks the default button, then reaches the window's key
    // event. Esc commits nothing: its cases show no modified although text was typed. A hidden or
    // disabled button is passed over and the key still reaches the window.
    const Case cases[] = {
        {"default button", [](w_dlg&) {}, rt::Key::Enter, {"sle_1.modified", "cb_ok.clicked", "key 13 0"}},
        {"default button hidden",
         [](w_dlg& d) { d.cb_ok->hide(); },
         rt::Key::Enter,
         {"sle_1.modified", "key 13 0"}},
        {"default button disabled",
         [](w_dlg& d) { d.cb_ok->set_enabled(false); },
         rt::Key::Enter,
         {"sle_1.modified", "key 13 0"}},
        {"no default button",
         [](w_dlg& d) { d.cb_ok->set_default(false); },
         rt::Key::Enter,
         {"sle_1.modified", "key 13 0"}},
        {"cancel button", [](w_dlg&) {}, rt::Key::Escape, {"cb_cancel.clicked", "key 27 0"}},
        {"cancel button hidden", [](w_dlg& d) { d.cb_cancel->hide(); }, rt::Key::Escape, {"key 27 0"}},
        {"cancel button disabled",
         [](w_dlg& d) { d.cb_cancel->set_enabled(false); },
         rt::Key::Escape,
         {"key 27 0"}},
    };
    // The cases share one window, so what a setup changes must be undone at the end of the loop; a
    // new case that touches another property needs its own reset there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup(*w);
        // Leaves a pending change for the key to commit. Typing the same "x" as in the case before
        // still counts as one.
        driver.type(*w->sle_1, "x");
        rt::test::event_log().clear();
        driver.press(c.key);
        EXPECT_EQ(log(), c.expected);
        // Back to the design state for the next case.
        w->cb_ok->show();
        w->cb_ok->set_enabled(true);
        w->cb_ok->set_default(true);
        w->cb_cancel->show();
        w->cb_cancel->set_enabled(true);
    }
}

TEST_F(KeyRoutingTest, FocusedButtonOwnsEnter) {
    driver.focus(*w->cb_enter);
    rt::test::event_log().clear();
    driver.press(rt::Key::Enter);
    // Its key-down event clicks it once; the default button does not act.
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_keyenter 13 0", "cb_enter.clicked", "key 13 0"}));

    rt::test::event_log().clear();
    // This button has no key-down event of its own. While it has the focus, Enter clicks neither
    // it nor the default button and goes on to the window.
    driver.focus(*w->cb_cancel);
    driver.press(rt::Key::Enter);
    EXPECT_EQ(log(), (std::vector<std::string>{"key 13 0"}));
}

TEST_F(KeyRoutingTest, KeyDownEventAnsweringOneSwallowsTheKey) {
    u_button::swallow = true;
    driver.focus(*w->cb_enter);
    rt::test::event_log().clear();
    driver.press(rt::Key::Escape, {.shift = true, .ctrl = true});
    // Flags 3 is Shift's 1 plus Ctrl's 2. The cancel button and the window's key event are missing
    // because the key was swallowed.
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_keyenter 27 3"}));
}

TEST_F(KeyRoutingTest, EscClosesTheDialog) {
    w_dlg::esc_closes = true;
    // The cancel button acts first; the window's key event then closes the window.
    driver.press(rt::Key::Escape);
    EXPECT_EQ(log(), (std::vector<std::string>{"cb_cancel.clicked", "key 27 0"}));
    EXPECT_EQ(rt::window_instance("w_dlg"), nullptr);
}

TEST_F(KeyRoutingTest, CancelButtonThatClosesTheWindowEndsTheRouting) {
    classes([](rt::Library& lib) {
        // Replaces the noting handler with one that closes the window, so the cancel click itself
        // leaves no entry.
        struct w_closing_cancel : w_dlg {
            void cb_cancel_clicked() { rt::close(*this); }
        };
        lib.add_class<w_closing_cancel>("w_closing_cancel", "w_dlg")
            .event("cb_cancel.clicked", &w_closing_cancel::cb_cancel_clicked);
    });
    rt::open("w_closing_cancel");
    rt::test::event_log().clear();
    driver.press(rt::Key::Escape);
    EXPECT_TRUE(log().empty()); // no key event on a closed window
    EXPECT_EQ(rt::window_instance("w_closing_cancel"), nullptr);
}

TEST_F(KeyRoutingTest, AltAndTheMarkedLetterClickTheButton) {
    driver.type(*w->sle_1, "x");
    rt::test::event_log().clear();
    // The focus moves to the button before the click, which commits the edit first. The lower-case
    // letter arrives as 89, the code of capital Y, and Alt adds nothing to the flags.
    driver.press(rt::key_of('y'), {.alt = true});
    EXPECT_EQ(log(), (std::vector<std::string>{"sle_1.modified", "cb_ok.clicked", "key 89 0"}));
    EXPECT_TRUE(w->cb_ok->has_focus());

    rt::test::event_log().clear();
    // No button is marked with N, so nothing is clicked, but the key event still runs.
    driver.press(rt::key_of('n'), {.alt = true});
    EXPECT_EQ(log(), (std::vector<std::string>{"key 78 0"}));
}

// ---- tab order ----

class u_pair : public rt::UserObject {
public:
    // Created in one order and numbered in the other, so the sequence test can tell tab order from
    // creation order.
    u_pair() {
        g1 = &rt::add_control<rt::CommandButton>(*this, "g1");
        g1->set_tab_order(2);
        g2 = &rt::add_control<rt::CommandButton>(*this, "g2");
        g2->set_tab_order(1);
    }
    rt::CommandButton* g1;
    rt::CommandButton* g2;
};

class w_tabs : public rt::Window {
public:
    // Covers the cases of the sequence: b at 10, the pair at 15, then c, e and f all at 20, of
    // which c is hidden and e disabled, the tab at 25 and a at 30. Being 0, d is left out.
    w_tabs() {
        auto button = [&](const char* name, std::int16_t order) {
            auto& b = rt::add_control<rt::CommandButton>(*this, name);
            b.set_tab_order(order);
            return &b;
        };
        a = &rt::add_control<rt::SingleLineEdit>(*this, "a");
        a->set_tab_order(30);
        b = button("b", 10);
        c = button("c", 20);
        c->hide();
        d = button("d", 0);
        e = button("e", 20);
        e->set_enabled(false);
        f = button("f", 20);
        g = &rt::add_control<u_pair>(*this, "g");
        g->set_tab_order(15);
        h = &rt::add_control<rt::Tab>(*this, "h");
        h->set_tab_order(25);
        // Both pages use tab order 1; which of h1 and h2 is reachable depends on the selected
        // page, not on the number.
        h1 = &rt::add_control<rt::CommandButton>(h->add_page("p1", "一"), "h1");
        h1->set_tab_order(1);
        h2 = &rt::add_control<rt::CommandButton>(h->add_page("p2", "二"), "h2");
        h2->set_tab_order(1);
    }
    rt::SingleLineEdit* a;
    rt::CommandButton *b, *c, *d, *e, *f, *h1, *h2;
    u_pair* g;
    rt::Tab* h;
};

class TabOrderTest : public rt::test::UiTest {
protected:
    TabOrderTest() {
        classes([](rt::Library& lib) {
            lib.add_class<u_pair>("u_pair", "userobject");
            lib.add_class<w_tabs>("w_tabs", "window");
        });
        rt::open("w_tabs");
        w = rt::window_instance_as<w_tabs>("w_tabs");
    }
    w_tabs* w{nullptr};
};

TEST_F(TabOrderTest, SequenceSkipsWhatTabCannotReach) {
    // Hidden, disabled and tab order 0 are skipped; a user object's controls stand in its place,
    // in their own order; only the selected page of a tab counts; ties keep creation order.
    EXPECT_EQ(w->tab_sequence(), (std::vector<rt::Control*>{w->b, w->g->g2, w->g->g1, w->f, w->h1, w->a}));
    EXPECT_EQ(w->focused(), w->b); // the first in tab order has the focus after opening

    // Pages count from 1, so this selects the second, and h2 takes the place of h1 in the
    // sequence.
    w->h->select_tab(2);
    EXPECT_EQ(w->tab_sequence(), (std::vector<rt::Control*>{w->b, w->g->g2, w->g->g1, w->f, w->h2, w->a}));
}

TEST_F(TabOrderTest, TabAndShiftTabMoveAlongTheSequenceAndWrap) {
    driver.focus(*w->a);
    // The edit is last in the sequence, so Tab wraps to b, and Shift+Tab from b wraps back.
    driver.press(rt::Key::Tab);
    EXPECT_EQ(w->focused(), w->b);
    driver.press(rt::Key::Tab, {.shift = true});
    EXPECT_EQ(w->focused(), w->a);
    driver.press(rt::Key::Tab, {.shift = true});
    EXPECT_EQ(w->focused(), w->h1);

    // "Move on as Tab" from code.
    w->f->send_tab();
    EXPECT_EQ(w->focused(), w->h1);
    w->h1->send_tab();
    EXPECT_EQ(w->focused(), w->a);
}

} // namespace
