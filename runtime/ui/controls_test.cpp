// Control kinds with behaviour of their own: radio groups by holder and group box, check boxes,
// pictures and their double click, disabled controls taking no clicks, and date pickers.

#include "runtime/core/clock.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/check_box.h"
#include "runtime/ui/date_picker.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/picture.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

namespace {

using rt::test::note;

// Drives the control kinds the way a person would and checks both the state left behind and the
// events raised, in order. The window's handlers do nothing but write to one shared event log, and
// the fixture registers the class, opens the window and empties that log, so a test's log holds
// just what its own body caused. The test of a picker's starting date needs a known day instead,
// so it builds its own runtime under a fixed clock and opens no window.
class w_controls : public rt::Window {
public:
    w_controls() {
        auto radio = [&](const char* name, std::int32_t x, std::int32_t y) {
            auto& r = rt::add_control<rt::RadioButton>(*this, name);
            r.move(x, y);
            r.resize(300, 64);
            return &r;
        };
        // Two on the window itself, two inside the group box.
        rb_1 = radio("rb_1", 100, 100);
        rb_2 = radio("rb_2", 500, 100);
        gb_3 = &rt::add_control<rt::GroupBox>(*this, "gb_3");
        // The box spans x 2304 to 2839 and y 72 to 384. rb_t1 and rb_t2 reach x 2709 and y 324 at
        // most, so they lie inside it, while rb_1 and rb_2 end at x 800. All four are added to the
        // window itself, so position alone tells the groups apart; moving a button or the box can
        // change them.
        gb_3->move(2304, 72);
        gb_3->resize(535, 312);
        rb_t1 = radio("rb_t1", 2409, 168);
        rb_t2 = radio("rb_t2", 2409, 260);
        cbx_1 = &rt::add_control<rt::CheckBox>(*this, "cbx_1");
        p_1 = &rt::add_control<rt::Picture>(*this, "p_1");
        p_1->set_picture_name(".\\bmp\\u_close.bmp");
        dp_1 = &rt::add_control<rt::DatePicker>(*this, "dp_1");
    }
    void rb_1_clicked() { note("rb_1.clicked"); }
    // Reads the state while the event runs, so the log shows whether the box turned over before or
    // after clicked.
    void cbx_1_clicked() { note(std::string("cbx_1.clicked ") + (cbx_1->is_checked() ? "on" : "off")); }
    void p_1_clicked() { note("p_1.clicked"); }
    void p_1_doubleclicked() { note("p_1.doubleclicked"); }
    void dp_1_valuechanged() { note("dp_1.valuechanged"); }

    rt::RadioButton *rb_1, *rb_2, *rb_t1, *rb_t2;
    rt::GroupBox* gb_3;
    rt::CheckBox* cbx_1;
    rt::Picture* p_1;
    rt::DatePicker* dp_1;
};

class ControlsTest : public rt::test::UiTest {
protected:
    ControlsTest() {
        // The class has to be registered before the window can be opened by its name.
        classes([](rt::Library& lib) {
            lib.add_class<w_controls>("w_controls", "window")
                .event("rb_1.clicked", &w_controls::rb_1_clicked)
                .event("cbx_1.clicked", &w_controls::cbx_1_clicked)
                .event("p_1.clicked", &w_controls::p_1_clicked)
                .event("p_1.doubleclicked", &w_controls::p_1_doubleclicked)
                .event("dp_1.valuechanged", &w_controls::dp_1_valuechanged);
        });
        rt::open("w_controls");
        w = rt::window_instance_as<w_controls>("w_controls");
        // Emptied after the opening, so that nothing logged until then counts in a test.
        rt::test::event_log().clear();
    }
    const std::vector<std::string>& log() { return rt::test::event_log(); }
    w_controls* w{nullptr};
};

TEST_F(ControlsTest, RadioButtonsFormGroupsByTheirGroupBox) {
    EXPECT_EQ(w->rb_1->group(), (std::vector<rt::RadioButton*>{w->rb_1, w->rb_2}));
    EXPECT_EQ(w->rb_t1->group(), (std::vector<rt::RadioButton*>{w->rb_t1, w->rb_t2}));

    // A script's check unchecks the others of the group only.
    w->rb_t1->set_checked(true);
    // rb_1 is in the other group, so rb_t1 stays checked; the next line then takes the check from
    // rb_1.
    w->rb_1->set_checked(true);
    w->rb_2->set_checked(true);
    EXPECT_FALSE(w->rb_1->is_checked());
    EXPECT_TRUE(w->rb_t1->is_checked());

    // The person's click checks it and raises clicked, also when it was checked already.
    driver.click(*w->rb_1);
    driver.click(*w->rb_1);
    EXPECT_TRUE(w->rb_1->is_checked());
    EXPECT_FALSE(w->rb_2->is_checked());
    // Two entries for two clicks: the script's set_checked on rb_1 above logged nothing, although
    // rb_1 has a clicked handler.
    EXPECT_EQ(log(), (std::vector<std::string>{"rb_1.clicked", "rb_1.clicked"}));
}

// The arrow keys go round the group, each radio button reached taking the focus and the check
// as by a click; a disabled one is passed over, the other group is never reached.
TEST_F(ControlsTest, ArrowKeysMoveTheCheckAroundTheGroup) {
    driver.click(*w->rb_1);
    rt::test::event_log().clear();
    driver.press(rt::Key::DownArrow);
    EXPECT_EQ(w->focused(), w->rb_2);
    EXPECT_TRUE(w->rb_2->is_checked());
    EXPECT_FALSE(w->rb_1->is_checked());
    driver.press(rt::Key::RightArrow); // round the end
    EXPECT_EQ(w->focused(), w->rb_1);
    EXPECT_TRUE(w->rb_1->is_checked());
    driver.press(rt::Key::UpArrow);
    EXPECT_EQ(w->focused(), w->rb_2);
    EXPECT_EQ(log(), (std::vector<std::string>{"rb_1.clicked"}));

    w->rb_t1->set_checked(true);
    w->rb_1->set_enabled(false);
    driver.press(rt::Key::LeftArrow); // nothing else of the group takes input
    EXPECT_EQ(w->focused(), w->rb_2);
    EXPECT_TRUE(w->rb_2->is_checked());
    EXPECT_TRUE(w->rb_t1->is_checked());
}

TEST_F(ControlsTest, CheckBoxTurnsOverBeforeClicked) {
    driver.click(*w->cbx_1);
    driver.click(*w->cbx_1);
    // Without automatic a click still raises clicked but leaves the state alone, hence the second
    // "off" in a row.
    w->cbx_1->set_automatic(false);
    driver.click(*w->cbx_1);
    EXPECT_EQ(log(),
              (std::vector<std::string>{"cbx_1.clicked on", "cbx_1.clicked off", "cbx_1.clicked off"}));
}

TEST_F(ControlsTest, DoubleClickRaisesClickedThenDoubleclicked) {
    driver.double_click(*w->p_1);
    EXPECT_EQ(log(), (std::vector<std::string>{"p_1.clicked", "p_1.doubleclicked"}));
    EXPECT_EQ(w->focused(), nullptr); // a picture takes no focus
}

TEST_F(ControlsTest, DisabledOrHiddenControlsTakeNoClicks) {
    w->p_1->set_enabled(false);
    // The control reports a refused click as false, while the driver throws, so that a test cannot
    // click in vain unnoticed.
    EXPECT_FALSE(w->p_1->user_click());
    EXPECT_THROW(driver.click(*w->p_1), rt::DriverError);
    w->cbx_1->hide();
    EXPECT_FALSE(w->cbx_1->user_click());
    EXPECT_FALSE(w->cbx_1->is_checked());
    EXPECT_TRUE(log().empty());
}

TEST(DatePickerTest, StartsAtTodayAndTakesThePersonsDate) {
    // Must stand before the picker is made, because the picker's constructor reads today's date
    // from the clock.
    rt::FixedClock clock(rt::DateTime(rt::Date(2024, 5, 1), rt::Time(9, 30, 0)));
    rt::Runtime runtime;
    rt::install_ui(runtime);
    auto picker = rt::make_object<rt::DatePicker>();
    EXPECT_EQ(picker->value(), rt::Date(2024, 5, 1));
    EXPECT_FALSE(picker->set_value(std::nullopt)); // no no-date check box
    picker->set_allow_no_date(true);
    EXPECT_TRUE(picker->set_value(std::nullopt));
    // No date reads back as a null that still carries the Date type.
    EXPECT_EQ(rt::get_property(*picker, "value"), rt::Value::null(rt::ValueType::Date));
}

TEST_F(ControlsTest, DatePickerRaisesValuechangedForAPick) {
    driver.pick(*w->dp_1, rt::Date(2024, 2, 29));
    // The same date again is accepted but changes nothing, so the log holds one valuechanged for
    // two picks.
    driver.pick(*w->dp_1, rt::Date(2024, 2, 29));
    EXPECT_EQ(w->dp_1->value(), rt::Date(2024, 2, 29));
    EXPECT_EQ(log(), (std::vector<std::string>{"dp_1.valuechanged"}));
    // The no-date check box is off by default, so clearing the date is refused.
    EXPECT_THROW(driver.pick(*w->dp_1, std::nullopt), rt::DriverError);
}

// Typing into a picker: the dashes come by themselves, a whole date is the pick, a day that does
// not exist or a text cut short picks nothing.
TEST_F(ControlsTest, DatePickerTakesATypedDateThroughItsMask) {
    w->dp_1->set_value(rt::Date(2024, 3, 15));
    struct Case {
        const char* typed;
        const char* shown;
        rt::Date value;
        bool picked;
    };
    const std::vector<Case> cases{
        {"2023", "2023", rt::Date(2024, 3, 15), false},
        {"20230506", "2023-05-06", rt::Date(2023, 5, 6), true},
        {"2022-01-02", "2022-01-02", rt::Date(2022, 1, 2), true},
        {"2022-01-02x", "2022-01-02", rt::Date(2022, 1, 2), false}, // the same date again: no event
        {"2023-02-30", "2023-02-30", rt::Date(2022, 1, 2), false},
        {"20a1", "20", rt::Date(2022, 1, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        rt::test::event_log().clear();
        std::optional<std::string> shown;
        rt::event_loop().run("type", [&] { shown = w->dp_1->user_type(c.typed); });
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(*shown, c.shown);
        EXPECT_EQ(w->dp_1->value(), c.value);
        EXPECT_EQ(std::count(log().begin(), log().end(), "dp_1.valuechanged"), c.picked ? 1 : 0);
    }
    w->dp_1->set_enabled(false);
    EXPECT_FALSE(w->dp_1->user_type("20200101").has_value());
    EXPECT_EQ(w->dp_1->value(), rt::Date(2022, 1, 2));
}

// Typing that is not a date when the person leaves the picker is not dropped without a word: a
// message says the date stays as it was. A whole date typed, or one the script sets, leaves
// nothing to tell.
TEST_F(ControlsTest, DatePickerLeftWithATextThatIsNoDateSaysSo) {
    struct Case {
        const char* typed;
        bool told;
    };
    const std::vector<Case> cases{
        {"2023-02-30", true}, {"2023", true}, {"", true}, {"20230506", false}, {"2023-02-3020240101", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        front.clear();
        rt::event_loop().run("set", [&] { w->dp_1->set_value(rt::Date(2022, 1, 2)); });
        rt::event_loop().run("focus", [&] { w->dp_1->user_focus(); });
        rt::event_loop().run("type", [&] { w->dp_1->user_type(c.typed); });
        const std::optional<rt::Date> held = w->dp_1->value();
        if (c.told)
            front.answer(rt::ScriptedAnswer{1, std::string("提示"), std::nullopt});
        rt::event_loop().run("leave", [&] { w->cbx_1->user_focus(); });
        ASSERT_EQ(front.boxes().size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_NE(front.boxes()[0].request.text.find("2022-01-02"), std::string::npos);
            EXPECT_EQ(w->dp_1->value(), held);
        }
    }
    // The script's date replaces what was typed: nothing is left to tell.
    front.clear();
    rt::event_loop().run("focus", [&] { w->dp_1->user_focus(); });
    rt::event_loop().run("type", [&] { w->dp_1->user_type("2023"); });
    rt::event_loop().run("set", [&] { w->dp_1->set_value(rt::Date(2021, 5, 5)); });
    rt::event_loop().run("leave", [&] { w->cbx_1->user_focus(); });
    EXPECT_TRUE(front.boxes().empty());
}

} // namespace
