// Centring on the fixed headless screen (1024 x 768 pixels: 4681 x 3072 layout units), the
// cut toward zero, windows larger than the screen, and an unreadable environment; the debugging
// assertion with and without the debug switch.

#include "shell/window_centring.h"

#include "runtime/object/application.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"
#include "runtime/paint/units.h"
#include "runtime/ui/window.h"
#include "shell/debug_assert.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs both centring functions and the debugging assertion in a fresh runtime whose front end
// records message boxes instead of showing them. The tests compare a window's position before and
// after a call, with the environment readable or not, and look at the boxes that were left behind.
// The global gb_debug decides whether a false assertion does anything, and it starts as false.
class Centring : public ::testing::Test {
protected:
    Centring() {
        // A box without a prepared answer takes its default, so the error boxes do not hold up a
        // test.
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
        // The global has to be declared before a test can set it or debug_assert can read it.
        runtime.globals().declare("gb_debug", rt::Value(false));
    }
    // The fixture owns one window at a time: a second call destroys the first window and makes the
    // earlier reference invalid. The start at 7, 9 differs from every expected result, so a window
    // that was not moved can be told apart.
    rt::Window& window(std::int32_t width, std::int32_t height) {
        m_window = std::make_unique<rt::Window>();
        m_window->set_width(width);
        m_window->set_height(height);
        m_window->move(7, 9);
        return *m_window;
    }

    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();

private:
    // Declared after the runtime, the window is destroyed before it.
    std::unique_ptr<rt::Window> m_window;
};

TEST_F(Centring, HeadlessScreenInLayoutUnits) {
    // The expected positions below rest on these two figures; vertically a pixel is 4 units (768 *
    // 4 = 3072).
    EXPECT_EQ(rt::pixels_to_units(1024, rt::Axis::Horizontal), 4681);
    EXPECT_EQ(rt::pixels_to_units(768, rt::Axis::Vertical), 3072);
}

TEST_F(Centring, BothFunctionsCentreWithTheirOwnArithmetic) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        std::int32_t x, y;
    };
    // Worked vertically: (3072 - 744) / 2 = 1164 and (3072 - 745) / 2 = 1163.5, which becomes
    // 1163. Too large a window gets negative positions: (4681 - 5001) / 2 = -160. A gap of -3
    // gives -1.5 and so -1, where rounding down would give -2.
    const Case cases[] = {
        {"odd horizontal gap is cut", 1202, 744, 1739, 1164}, // (4681 - 1202) / 2 = 1739.5
        {"odd vertical gap is made whole toward zero", 1202, 745, 1739, 1163},
        {"even gaps", 1001, 1000, 1840, 1036},
        {"larger than the screen", 5001, 4000, -160, -464},
        {"gap of -3 is cut toward zero", 4684, 3074, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Window& w = window(c.width, c.height);
        EXPECT_EQ(window_center(w), 1);
        EXPECT_EQ(w.x(), c.x);
        EXPECT_EQ(w.y(), c.y);

        rt::Window& v = window(c.width, c.height);
        gf_center_window(v);
        EXPECT_EQ(v.x(), c.x);
        EXPECT_EQ(v.y(), c.y);
    }
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(Centring, UnreadableEnvironment) {
    front.set_environment_unreadable(true);
    rt::Window& w = window(1202, 744);
    EXPECT_EQ(window_center(w), 0);
    // The window still stands where window() put it, so the refusal comes before either coordinate
    // is set.
    EXPECT_EQ(w.x(), 7);
    EXPECT_EQ(w.y(), 9);
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.title, "错误信息");
    EXPECT_EQ(front.boxes()[0].request.text, "环境配置错误，请退出重来！");
    EXPECT_EQ(front.boxes()[0].request.icon, rt::Icon::StopSign);

    // Without the debug switch the other one says nothing and moves by a screen of size 0.
    front.clear();
    gf_center_window(w);
    EXPECT_TRUE(front.boxes().empty());
    // With a screen of 0 by 0 the gaps are the negative sizes: -1202 / 2 = -601 and -744 / 2 =
    // -372.
    EXPECT_EQ(w.x(), -601);
    EXPECT_EQ(w.y(), -372);

    // With it, the assertion fires and the run halts.
    runtime.globals().set("gb_debug", rt::Value(true));
    EXPECT_THROW(gf_center_window(w), rt::HaltSignal);
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.title, "DEBUG");
    EXPECT_EQ(front.boxes()[0].request.text, "Can't get Environment!");
    EXPECT_EQ(w.x(), -601);
}

// Counts its close events, to show that a halt closes the application.
class DebugApp : public rt::Application {
public:
    void close() override { ++closes; }
    int closes = 0;
};

TEST_F(Centring, DebugAssertFiresOnlyWithTheSwitchOnAndAFalseAssertion) {
    struct Case {
        const char* name;
        rt::Value debug;
        rt::Value assertion;
    };
    // The assertion fires only for a switch that is true together with an assertion that is false;
    // a null on either side counts as neither and stays quiet.
    const Case quiet[] = {
        {"switch off, false", rt::Value(false), rt::Value(false)},
        {"switch on, true", rt::Value(true), rt::Value(true)},
        {"switch on, null", rt::Value(true), rt::Value::null(rt::ValueType::Boolean)},
        {"switch null, false", rt::Value::null(rt::ValueType::Boolean), rt::Value(false)},
    };
    for (const Case& c : quiet) {
        SCOPED_TRACE(c.name);
        runtime.globals().set("gb_debug", c.debug);
        EXPECT_NO_THROW(debug_assert(c.assertion, "m"));
        EXPECT_TRUE(front.boxes().empty());
    }

    // The class has to be in a library before it can be created by name, and the object has to be
    // the runtime's application before the halt, or its close would not be counted.
    runtime.libraries().add("test", [](rt::Library& lib) { lib.add_class<DebugApp>("debugapp", "application"); });
    auto app = rt::create_object_as<DebugApp>("debugapp");
    runtime.set_application(*app);
    runtime.globals().set("gb_debug", rt::Value(true));
    EXPECT_THROW(debug_assert(rt::Value(false), "stop here"), rt::HaltSignal);
    EXPECT_EQ(app->closes, 1);
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.title, "DEBUG");
    EXPECT_EQ(front.boxes()[0].request.text, "stop here");
    EXPECT_EQ(front.boxes()[0].request.icon, rt::Icon::Information);
}

} // namespace
