// Input state and what the scripts ask of the screen: Ctrl and Shift held at the time of an
// event, the pointer relative to windows and controls, the object under the pointer, the
// pointer's shape, beeps, the environment query, units and colours.

#include "runtime/ui/input_state.h"

#include "runtime/paint/units.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/user_object.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

namespace {

using rt::test::note;

// A control that knows what lies under a point, as a grid does: a header text in the top 100
// units, rows of 50 units below it.
class u_grid : public rt::Control {
public:
    // x plays no part and rows have no lower end; a point above the grid finds nothing. The header
    // answers row 0, so data rows count from 1.
    std::optional<rt::PointerTarget> object_at(std::int32_t, std::int32_t y) const override {
        if (y < 0)
            return std::nullopt;
        if (y < 100)
            return rt::PointerTarget{"cp_t", 0};
        // y = 100 gives row 1, and y = 180 gives 80 / 50 + 1 = 2 by integer division.
        return rt::PointerTarget{"cp", (y - 100) / 50 + 1};
    }
};

// A grid nested in a panel, so that a pointer position has to pass through two offsets to reach
// the window.
class u_panel : public rt::UserObject {
public:
    u_panel() {
        grid = &rt::add_control<u_grid>(*this, "grid");
        grid->move(50, 60);
        grid->resize(500, 400);
    }
    u_grid* grid;
};

class w_input : public rt::Window {
public:
    w_input() {
        move(100, 50);
        set_size(3200, 2000);
        cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
        cb_1->set_tab_order(10);
        uo_1 = &rt::add_control<u_panel>(*this, "uo_1");
        uo_1->move(1000, 500);
    }
    // Reads the keys while the event runs; after the click they are already released.
    void cb_1_clicked() {
        note(std::string("ctrl ") + (rt::key_down(rt::Key::Control) ? "down" : "up") + ", shift " +
             (rt::key_down(rt::Key::Shift) ? "down" : "up"));
    }
    // The code is cast straight to Key, as the enumerators are the key codes themselves. This
    // shows that the key counts as pressed during its own event.
    std::int32_t key(std::int32_t key, std::uint32_t keyflags) override {
        note("key " + std::to_string(key) + " flags " + std::to_string(keyflags) + " pressed " +
             (rt::key_down(static_cast<rt::Key>(key)) ? "yes" : "no"));
        return 0;
    }
    rt::CommandButton* cb_1;
    u_panel* uo_1;
};

class w_child : public rt::Window {
public:
    w_child() {
        // As a child, the window's position below is measured in its parent's work space, not on
        // the screen.
        set_window_type(rt::WindowType::Child);
        move(40, 80);
        set_size(1000, 800);
    }
};

class InputTest : public rt::test::UiTest {
protected:
    InputTest() {
        classes([](rt::Library& lib) {
            lib.add_class<u_grid>("u_grid", "dragobject");
            lib.add_class<u_panel>("u_panel", "userobject");
            // Just the button's event needs registering here; key is a virtual override of the
            // window.
            lib.add_class<w_input>("w_input", "window").event("cb_1.clicked", &w_input::cb_1_clicked);
            lib.add_class<w_child>("w_child", "window");
        });
        rt::open("w_input");
        w = rt::window_instance_as<w_input>("w_input");
        rt::test::event_log().clear();
    }
    const std::vector<std::string>& log() { return rt::test::event_log(); }
    w_input* w{nullptr};
};

TEST_F(InputTest, CtrlAndShiftAreHeldForTheDurationOfTheEvent) {
    driver.click(*w->cb_1);
    driver.click(*w->cb_1, {.ctrl = true});
    driver.click(*w->cb_1, {.shift = true});
    // Designated initializers must follow the order of declaration, so shift comes before ctrl.
    driver.click(*w->cb_1, {.shift = true, .ctrl = true});
    EXPECT_EQ(log(), (std::vector<std::string>{"ctrl up, shift up", "ctrl down, shift up",
                                               "ctrl up, shift down", "ctrl down, shift down"}));
    // The modifiers last for one input: the state from before the click is back.
    EXPECT_FALSE(rt::key_down(rt::Key::Control));
    EXPECT_FALSE(rt::key_down(rt::Key::Shift));

    rt::test::event_log().clear();
    // 13 is Enter's code and flag 1 is Shift. No clicked line follows, although the button was
    // clicked last.
    driver.press(rt::Key::Enter, {.shift = true});
    EXPECT_EQ(log(), (std::vector<std::string>{"key 13 flags 1 pressed yes"}));
    EXPECT_FALSE(rt::key_down(rt::Key::Enter));
}

TEST_F(InputTest, PointerIsAnsweredRelativeToEachObject) {
    u_grid& grid = *w->uo_1->grid;
    // The offsets add up outwards: 5 + 50 = 55 and 7 + 60 = 67 in the panel, then 1000 and 500
    // more in the window.
    driver.point_at(grid, 5, 7);
    EXPECT_EQ(grid.pointer_x(), 5);
    EXPECT_EQ(grid.pointer_y(), 7);
    EXPECT_EQ(w->uo_1->pointer_x(), 55);
    EXPECT_EQ(w->uo_1->pointer_y(), 67);
    EXPECT_EQ(w->pointer_x(), 1055);
    EXPECT_EQ(w->pointer_y(), 567);

    // A child window stands in its parent's work space.
    rt::open("w_child", w);
    rt::Window& child = *rt::window_instance("w_child");
    // screen_x answers where the work space begins, so the child's own inset is added to its
    // position of 40.
    EXPECT_EQ(child.screen_x(), w->screen_x() + 40 + child.workspace_x());
    driver.point_at(child, 10, 20);
    EXPECT_EQ(w->pointer_x(), 40 + child.workspace_x() + 10);
    EXPECT_EQ(w->pointer_y(), 80 + child.workspace_y() + 20);
}

TEST_F(InputTest, ObjectAtPointerNamesTheObjectAndRow) {
    u_grid& grid = *w->uo_1->grid;
    struct Case {
        std::int32_t y;
        const char* expected;
    };
    // The y values cover the header, the first unit of row 1, the middle of row 2 and a point
    // above the grid, where the answer is an empty string. Name and row are parted by a tab.
    for (const Case& c : {Case{20, "cp_t\t0"}, Case{100, "cp\t1"}, Case{180, "cp\t2"}, Case{-5, ""}}) {
        SCOPED_TRACE(c.y);
        driver.point_at(grid, 30, c.y);
        EXPECT_EQ(grid.object_at_pointer(), c.expected);
    }
    EXPECT_EQ(w->cb_1->object_at_pointer(), ""); // other controls find nothing
}

TEST_F(InputTest, PointerShapeBeepAndHandles) {
    // Each call answers the shape it replaces, so the first one also shows that the pointer starts
    // as an arrow.
    EXPECT_EQ(rt::set_pointer(rt::Pointer::HourGlass), rt::Pointer::Arrow);
    EXPECT_EQ(rt::set_pointer(rt::Pointer::Arrow), rt::Pointer::HourGlass);
    EXPECT_EQ(front.pointers(), (std::vector<rt::Pointer>{rt::Pointer::HourGlass, rt::Pointer::Arrow}));

    rt::beep(1);
    rt::beep(5);
    // Zero beeps never reach the front end, so the list below has two entries.
    rt::beep(0);
    EXPECT_EQ(front.beeps(), (std::vector<int>{1, 5}));

    EXPECT_NE(w->handle(), 0);
    EXPECT_NE(w->handle(), w->cb_1->handle());
}

TEST_F(InputTest, EnvironmentAnswersTheScreenInPixels) {
    auto env = rt::make_object<rt::Environment>();
    EXPECT_EQ(rt::get_environment(*env), 1);
    EXPECT_EQ(env->screen_width, 1024);
    EXPECT_EQ(env->screen_height, 768);

    front.set_environment_unreadable(true);
    // A value unlike the real width, so that a write during the failed query would be noticed.
    env->screen_width = 7;
    EXPECT_EQ(rt::get_environment(*env), -1);
    EXPECT_EQ(env->screen_width, 7);
}

// Needs no window or fixture. A horizontal pixel is 32 / 7 units, not a whole number, so both
// conversions round, and their rounding must agree for every pixel to come back.
TEST(UnitsTest, PixelsComeBackFromUnitsOnBothAxes) {
    // Starts below zero because integer division cuts towards zero, and a rounding that works for
    // positive values can be off by one for negative ones.
    for (int px = -50; px <= 3000; ++px) {
        EXPECT_EQ(rt::units_to_pixels(rt::pixels_to_units(px, rt::Axis::Horizontal), rt::Axis::Horizontal),
                  px);
        EXPECT_EQ(rt::units_to_pixels(rt::pixels_to_units(px, rt::Axis::Vertical), rt::Axis::Vertical), px);
    }
    // One vertical pixel is 4 units; seven horizontal pixels are 32.
    EXPECT_EQ(rt::pixels_to_units(1, rt::Axis::Vertical), 4);
    EXPECT_EQ(rt::pixels_to_units(7, rt::Axis::Horizontal), 32);
}


} // namespace
