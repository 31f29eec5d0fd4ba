// Properties by name: reads and writes without regard to case, values a setter refuses, names a
// kind does not have, the table's order, and changes told to the front end.

#include "runtime/ui/property_table.h"

#include "runtime/core/error.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/line.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <gtest/gtest.h>

namespace {

// Checks property access by name on a static text, a line, a command button's table and an open
// window. The fixture sets up a runtime with the toolkit installed, this recording front end and
// one static text. Most tests write through rt::set_property and compare with the typed getters;
// the last one calls the setters directly and reads what the front end was told.
class RecordingFrontEnd : public rt::HeadlessFrontEnd {
public:
    void object_changed(rt::Object& object, std::string_view property) override {
        changes.push_back(object.name() + "." + std::string(property));
    }
    // In order of arrival, each as object name, dot and property, such as "st_1.text".
    std::vector<std::string> changes;
};

class PropertyTest : public testing::Test {
protected:
    PropertyTest() {
        rt::install_ui(runtime);
        text = rt::make_object<rt::StaticText>();
        // The name is the prefix of the strings expected in ChangesAreToldToTheFrontEnd.
        text->set_name("st_1");
    }
    // The control is destroyed here, while the runtime and its front end still exist.
    ~PropertyTest() override { text.reset(); }

    rt::Runtime runtime;
    // Must stay below runtime: members are initialised in declaration order, and this initialiser
    // calls into it.
    RecordingFrontEnd& front = runtime.install_front_end<RecordingFrontEnd>();
    std::unique_ptr<rt::StaticText> text;
};

TEST_F(PropertyTest, ReadAndWriteByNameWithoutRegardToCase) {
    EXPECT_TRUE(rt::set_property(*text, "Text", rt::Value("说明：")));
    EXPECT_EQ(rt::get_property(*text, "TEXT"), rt::Value("说明："));
    EXPECT_TRUE(rt::set_property(*text, "x", rt::Value(std::int16_t{443})));
    // A double is accepted for a whole-number property, since any numeric value is converted:
    // 402.0 arrives as 402.
    EXPECT_TRUE(rt::set_property(*text, "Width", rt::Value(402.0)));
    EXPECT_EQ(text->x(), 443);
    EXPECT_EQ(text->width(), 402);
    EXPECT_TRUE(rt::set_property(*text, "facename", rt::Value("宋体")));
    EXPECT_TRUE(rt::set_property(*text, "textsize", rt::Value(std::int32_t{-9})));
    EXPECT_TRUE(rt::set_property(*text, "fontcharset", rt::Value(std::int32_t{134})));
    EXPECT_EQ(text->font().face, "宋体");
    EXPECT_EQ(text->font().size, -9);
    EXPECT_EQ(text->font().charset, 134);
    EXPECT_TRUE(rt::set_property(*text, "backcolor", rt::Value(std::int32_t{65535})));
    EXPECT_EQ(rt::get_property(*text, "BackColor"), rt::Value(std::int32_t{65535}));
    // An enum is written as its number; 1 is Alignment::Right.
    EXPECT_TRUE(rt::set_property(*text, "alignment", rt::Value(std::int32_t{1})));
    EXPECT_EQ(text->alignment(), rt::Alignment::Right);
    EXPECT_TRUE(rt::set_property(*text, "visible", rt::Value(false)));
    EXPECT_FALSE(text->is_visible());
}

TEST_F(PropertyTest, RefusedValuesLeaveTheObjectAsItWas) {
    // Starting values that differ from the refused ones, so that a write that slipped through
    // would show in the checks below the loop.
    text->resize(100, 50);
    text->set_tab_order(5);
    struct Case {
        const char* property;
        rt::Value value;
    };
    // Some values fail on their kind: a string or a null for width, a number for the Boolean
    // visible. Others are numbers refused for their value. The 7 for alignment lies within
    // std::int32_t, the range an enum argument is checked against, so there the refusal is left to
    // the setter.
    const Case cases[] = {
        {"width", rt::Value(std::int32_t{-1})},          {"width", rt::Value("100")},
        {"width", rt::Value::null(rt::ValueType::Long)}, {"visible", rt::Value(std::int32_t{1})},
        {"taborder", rt::Value(std::int32_t{40000})},    {"taborder", rt::Value(std::int32_t{-1})},
        {"alignment", rt::Value(std::int32_t{7})},       {"textsize", rt::Value(true)},
    };
    for (const Case& c : cases) {
        // Names the property in a failure message; the expectation alone would not tell which case
        // of the loop failed.
        SCOPED_TRACE(c.property);
        EXPECT_FALSE(rt::set_property(*text, c.property, c.value));
    }
    EXPECT_EQ(text->width(), 100);
    EXPECT_EQ(text->tab_order(), 5);
    EXPECT_TRUE(text->is_visible());
    EXPECT_EQ(text->alignment(), rt::Alignment::Left);
}

TEST_F(PropertyTest, NamesAKindDoesNotHaveAreRunTimeErrors) {
    auto line = rt::make_object<rt::Line>();
    // An unknown name throws, while a known name with an unsuitable value makes set_property
    // answer false.
    EXPECT_THROW(rt::get_property(*text, "nosuch"), rt::RuntimeError);
    EXPECT_THROW(rt::set_property(*text, "nosuch", rt::Value(1.0)), rt::RuntimeError);
    // The static text has "text" but the line does not: names are looked up by the object's own
    // kind.
    EXPECT_THROW(rt::get_property(*line, "text"), rt::RuntimeError);
    EXPECT_TRUE(rt::set_property(*line, "endx", rt::Value(std::int32_t{1426})));
    EXPECT_EQ(line->end_x(), 1426);
}

TEST_F(PropertyTest, WindowKindIsFixedOnceOpen) {
    struct w_plain : rt::Window {};
    // The class is registered under a name so that rt::open can create the window from it.
    runtime.libraries().add("test", [](rt::Library& lib) { lib.add_class<w_plain>("w_plain", "window"); });
    rt::open("w_plain");
    rt::Window& w = *rt::window_instance("w_plain");
    EXPECT_FALSE(rt::set_property(w, "windowtype", rt::Value(std::int32_t{3})));
    EXPECT_EQ(w.window_type(), rt::WindowType::Main);
    // A different property still takes a write, which shows that the refusal above concerns
    // windowtype and not the open window as a whole.
    EXPECT_TRUE(rt::set_property(w, "title", rt::Value("图形分析 - 月报")));
    EXPECT_EQ(w.title(), "图形分析 - 月报");
}

TEST_F(PropertyTest, TableListsTheBaseKindsFirstAndEachNameOnce) {
    std::vector<std::string> names;
    for (const rt::Property* p : rt::CommandButton::class_properties().all())
        names.push_back(p->name);
    // ASSERT stops the test here if the list is too short; the indexing below would otherwise read
    // past its end.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "visible");
    EXPECT_EQ(names[1], "tag");
    EXPECT_EQ(names[2], "x");
    // A name registered by both a kind and its base must come out once, the kind's entry replacing
    // the base's.
    EXPECT_EQ(std::count(names.begin(), names.end(), "text"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "default"), 1);
}

TEST_F(PropertyTest, ChangesAreToldToTheFrontEnd) {
    text->set_text("a");
    text->set_text("a"); // no change, nothing told
    // Only x differs from the current position, so the move tells "st_1.x" and nothing for y.
    text->move(1, 0);
    EXPECT_EQ(front.changes, (std::vector<std::string>{"st_1.text", "st_1.x"}));
}

} // namespace
