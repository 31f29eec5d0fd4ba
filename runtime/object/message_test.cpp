// The message object and message boxes through the headless front end.

#include "runtime/object/message.h"

#include "runtime/object/headless_front_end.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"

#include <gtest/gtest.h>

namespace {

// Checks the message object's parameters and the path of a message box from script call to front
// end. Each test gets its own Runtime with a headless front end installed in it. A test queues
// answers on that front end, calls message_box, then compares the returned button and the recorded
// request. Answers have to be queued before the call that uses them, because the box is answered
// within the call.
class MessageTest : public testing::Test {
protected:
    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
};

TEST_F(MessageTest, CloseWithoutResultLeavesNoStaleAnswer) {
    // A new runtime only declares the global, so there is no message object until create_object
    // makes one.
    EXPECT_EQ(rt::message(), nullptr);
    runtime.globals().create_object("message");
    rt::Message* m = rt::message();
    ASSERT_NE(m, nullptr);

    // A dialog closes with a structure and a string; the structure belongs to the message.
    auto structure = rt::create_object("nonvisualobject");
    // Taken before the move, since the unique_ptr is empty afterwards; this ref later shows
    // whether the object itself went away.
    rt::ObjectRef structure_ref = structure->ref();
    m->set_power_object_parm(std::move(structure));
    m->set_string_parm("YES");
    m->set_double_parm(2);
    EXPECT_EQ(m->power_object_parm(), structure_ref);

    // The next dialog closes without a result.
    m->clear_parms();
    EXPECT_EQ(m->string_parm(), "");
    EXPECT_EQ(m->double_parm(), 0);
    EXPECT_FALSE(m->power_object_parm().is_valid());
    EXPECT_FALSE(structure_ref.is_valid());
}

TEST_F(MessageTest, ObjectParameterOwnedByOthersIsOnlyReferred) {
    runtime.globals().create_object("message");
    auto control = rt::create_object("nonvisualobject");
    // Passing a ref instead of a unique_ptr leaves ownership with the test, so clearing must not
    // end the control's life.
    rt::message()->set_power_object_parm(control->ref());
    rt::message()->clear_parms();
    EXPECT_TRUE(control->ref().is_valid());
}

TEST_F(MessageTest, BoxesAreRecordedAndAnsweredInOrder) {
    front.answer(2);
    // This answer also states the title and text it expects, so it fits only the second box.
    front.answer({3, "提示", "是否保存修改？"});
    EXPECT_EQ(rt::message_box("提示", "数据已修改", rt::Icon::Question, rt::Buttons::YesNo, 2), 2);
    EXPECT_EQ(rt::message_box("提示", "是否保存修改？", rt::Icon::Question, rt::Buttons::YesNoCancel, 3), 3);
    EXPECT_EQ(front.answers_left(), 0u);

    // Without an icon argument: information, one OK button.
    front.answer(1);
    EXPECT_EQ(rt::message_box(" 提示", " 检查\r\n第二行\n\r\r"), 1);

    ASSERT_EQ(front.boxes().size(), 3u);
    EXPECT_EQ(front.boxes()[0].request,
              (rt::MessageBoxRequest{"提示", "数据已修改", rt::Icon::Question, rt::Buttons::YesNo, 2}));
    EXPECT_EQ(front.boxes()[0].answer, 2);
    EXPECT_EQ(front.boxes()[1].answer, 3);
    // The leading spaces and mixed line breaks must arrive unchanged.
    EXPECT_EQ(front.boxes()[2].request, (rt::MessageBoxRequest{" 提示", " 检查\r\n第二行\n\r\r",
                                                               rt::Icon::Information, rt::Buttons::OK, 1}));
}

TEST_F(MessageTest, ScriptFaultsFailLoudly) {
    struct Case {
        const char* name;
        std::optional<rt::ScriptedAnswer> answer;
        rt::Buttons buttons;
    };
    const Case cases[] = {
        {"no answer scripted", std::nullopt, rt::Buttons::OK},
        {"other title expected", rt::ScriptedAnswer{1, "错误", std::nullopt}, rt::Buttons::OK},
        {"other text expected", rt::ScriptedAnswer{1, std::nullopt, "别的"}, rt::Buttons::OK},
        {"answer is not a button of the box", rt::ScriptedAnswer{3, std::nullopt, std::nullopt},
         rt::Buttons::YesNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the boxes of the previous case; otherwise the count of 1 below would fail from the
        // second case on.
        front.clear();
        if (c.answer)
            front.answer(*c.answer);
        EXPECT_THROW(rt::message_box("提示", "文本", rt::Icon::Information, c.buttons),
                     rt::FrontEndScriptError);
        EXPECT_EQ(front.boxes().size(), 1u); // recorded all the same
    }
}

TEST_F(MessageTest, UnscriptedBoxesMayTakeTheirDefaultButton) {
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    // Nothing is queued, so the box answers its own default: 3 lies within the three buttons of
    // YesNoCancel.
    EXPECT_EQ(rt::message_box("提示", "保存吗", rt::Icon::Question, rt::Buttons::YesNoCancel, 3), 3);
    // A default button outside the set is the first.
    EXPECT_EQ(rt::message_box("提示", "保存吗", rt::Icon::Question, rt::Buttons::YesNo, 3), 1);
    // The record holds 1, not the 3 passed in, because message_box corrects the request before the
    // front end sees it.
    EXPECT_EQ(front.boxes()[1].request.default_button, 1);
}

TEST(ButtonCount, EverySet) {
    EXPECT_EQ(rt::button_count(rt::Buttons::OK), 1);
    EXPECT_EQ(rt::button_count(rt::Buttons::OKCancel), 2);
    EXPECT_EQ(rt::button_count(rt::Buttons::YesNo), 2);
    EXPECT_EQ(rt::button_count(rt::Buttons::RetryCancel), 2);
    EXPECT_EQ(rt::button_count(rt::Buttons::YesNoCancel), 3);
    EXPECT_EQ(rt::button_count(rt::Buttons::AbortRetryIgnore), 3);
}

} // namespace
