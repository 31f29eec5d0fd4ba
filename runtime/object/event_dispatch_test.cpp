// Events: extend and override along the class chain, controls' events in their window,
// trigger and post by name, the order of posted events, nested loops, and the event loop's
// handling of run-time errors.

#include "runtime/object/event_dispatch.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/object/system_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each event script below appends a line here, so the tests compare the order of calls and not
// only results. The log outlives a single test, which is why SetUp clears it.
std::vector<std::string> g_log;

// Root of the class chain. SetUp registers its methods once, by member pointer; for a virtual one
// the call through that pointer lands on the most derived override, so w_mid and w_leaf extend an
// event with plain C++ overriding.
class w_base : public rt::Object {
public:
    virtual void ue_open() { g_log.push_back("base.ue_open"); }
    // The answer 10 differs from w_mid's 20, so a test can tell whose result came back. The
    // argument is logged to show what value arrived.
    virtual std::int32_t ue_save(std::int16_t abswitch) {
        g_log.push_back("base.ue_save " + std::to_string(abswitch));
        return 10;
    }
    // Logs before it throws, so the log proves the script was entered while the lines that
    // descendants add after their ancestor call stay out.
    virtual void ue_fail() {
        g_log.push_back("base.ue_fail");
        throw rt::RuntimeError("空对象引用");
    }
    void ue_totalcount() { g_log.push_back("base.ue_totalcount"); }
    void ue_calls_fail(rt::Object* other) {
        rt::trigger_event(*other, "ue_fail");
        g_log.push_back("after the failed trigger"); // never
    }
    // An event with a result whose script has no return statement of its own.
    std::optional<std::int32_t> ue_noreturn() { return std::nullopt; }
    // Posts between two log lines: if a post ran at once, its line would appear before "poster
    // ends". The second name is in mixed case on purpose, since posting has to find it too.
    void ue_poster() {
        g_log.push_back("poster begins");
        rt::post_event(*this, "ue_open");
        rt::post_event(*this, "UE_TotalCount");
        g_log.push_back("poster ends");
    }
    // One parameter of each sort the adapters treat differently: text, a narrow integer, an object
    // pointer that may be null, and a value passed on as given. The joined line shows all four
    // after adaptation.
    void ue_args(std::string text, std::int16_t small, rt::Object* object, rt::Value any) {
        g_log.push_back(text + "|" + std::to_string(small) + "|" + (object ? object->class_name() : "none") +
                        "|" + any.class_name());
    }
};

class w_mid : public w_base {
public:
    void ue_open() override {
        w_base::ue_open();
        g_log.push_back("mid.ue_open");
    }
    std::int32_t ue_save(std::int16_t abswitch) override {
        w_base::ue_save(abswitch); // extended: the base's result is not consulted
        g_log.push_back("mid.ue_save");
        return 20;
    }
    // The ancestor call throws, so the line after it is not reached; its absence from the log is
    // what the error tests look for.
    void ue_fail() override {
        w_base::ue_fail();
        g_log.push_back("mid.ue_fail");
    }
};

class w_leaf : public w_mid {
public:
    void ue_open() override {
        w_mid::ue_open();
        g_log.push_back("leaf.ue_open");
    }
    void ue_fail() override {
        w_mid::ue_fail();
        g_log.push_back("leaf.ue_fail");
    }
};

// Overrides ue_open by declaring it again, without calling the ancestor's.
class w_override : public w_mid {
public:
    // Deliberately not a C++ override of ue_open. SetUp registers it as "ue_open" for w_override
    // itself, so the lookup by name stops here and neither ancestor script runs.
    void own_open() { g_log.push_back("override.ue_open"); }
};

class u_command : public rt::Object {
public:
    // The control's name leads the line because both buttons share this class and the log could
    // not tell them apart otherwise.
    virtual void clicked() { g_log.push_back(name() + " u_command.clicked"); }
};

// A window whose button's clicked is written in the window and extends the button's class event.
class w_buttons : public rt::Object {
public:
    // The buttons are created by class name, so u_command must be registered before a window is
    // made. The window hands them to add_child and keeps plain pointers. The name "cb_1" matches
    // the prefix of the "cb_1.clicked" event registered for the window.
    w_buttons() {
        cb_1 = &add_child(rt::create_object_as<u_command>("u_command"));
        cb_1->set_name("cb_1");
        cb_2 = &add_child(rt::create_object_as<u_command>("u_command"));
        cb_2->set_name("cb_2");
    }
    virtual void cb_1_clicked() {
        // A direct method call runs the button's class event. Triggering "clicked" by name here
        // would find this window method again and recurse without end.
        cb_1->clicked();
        g_log.push_back("w_buttons.cb_1_clicked");
    }
    u_command* cb_1;
    u_command* cb_2;
};

// Registers no event of its own: the inherited "cb_1.clicked" entry reaches this override through
// the virtual call.
class w_buttons_child : public w_buttons {
public:
    void cb_1_clicked() override {
        w_buttons::cb_1_clicked();
        g_log.push_back("w_buttons_child.cb_1_clicked");
    }
};

class EventTest : public testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // Registration has to come before any object is created by name. The second argument of
        // add_class names the ancestor, which is the path the event lookup depends on for classes
        // without an entry of their own.
        runtime.libraries().add("test", [](rt::Library& lib) {
            lib.add_class<w_base>("w_base", "powerobject")
                .event("ue_open", &w_base::ue_open)
                .event("ue_save", &w_base::ue_save)
                .event("ue_fail", &w_base::ue_fail)
                .event("ue_totalcount", &w_base::ue_totalcount)
                .event("ue_calls_fail", &w_base::ue_calls_fail)
                .event("ue_noreturn", &w_base::ue_noreturn)
                .event("ue_poster", &w_base::ue_poster)
                .event("ue_args", &w_base::ue_args);
            // No events are listed for w_mid or w_leaf. For "ue_open" on a w_leaf the entry is
            // w_base's, and its virtual method pointer then calls w_leaf::ue_open.
            lib.add_class<w_mid>("w_mid", "w_base");
            lib.add_class<w_leaf>("w_leaf", "w_mid");
            lib.add_class<w_override>("w_override", "w_mid").event("ue_open", &w_override::own_open);
            lib.add_class<u_command>("u_command", "powerobject").event("clicked", &u_command::clicked);
            lib.add_class<w_buttons>("w_buttons", "powerobject")
                .event("cb_1.clicked", &w_buttons::cb_1_clicked);
            lib.add_class<w_buttons_child>("w_buttons_child", "w_buttons");
        });
        leaf = rt::create_object("w_leaf");
    }
    // TearDown runs before the fixture's members are destroyed, so the object goes while the
    // runtime still stands.
    void TearDown() override { leaf.reset(); }

    rt::Runtime runtime;
    // Initialised from runtime, so it must stay declared after it.
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
    std::unique_ptr<rt::Object> leaf;
};

TEST_F(EventTest, ExtendedEventRunsTheAncestorsFirst) {
    // ue_open returns void, and a trigger that ran such an event answers 1; an undeclared event
    // answers -1.
    EXPECT_EQ(rt::trigger_event(*leaf, "ue_open"), rt::Value(std::int32_t{1}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.ue_open", "mid.ue_open", "leaf.ue_open"}));

    g_log.clear();
    // The leaf inherits mid's ue_save; its result is mid's, whatever the base answered.
    EXPECT_EQ(rt::trigger_event(*leaf, "ue_save", {rt::Value(std::int16_t{3})}), rt::Value(std::int32_t{20}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.ue_save 3", "mid.ue_save"}));
}

TEST_F(EventTest, OverriddenEventReplacesTheAncestors) {
    auto w = rt::create_object("w_override");
    rt::trigger_event(*w, "ue_open");
    EXPECT_EQ(g_log, (std::vector<std::string>{"override.ue_open"}));
}

TEST_F(EventTest, NamesAreFoundWithoutRegardToCase) {
    // The table stores and looks up names in lower case, so capitals may differ on either side.
    rt::trigger_event(*leaf, "ue_totalCount");
    rt::trigger_event(*leaf, "UE_OPEN");
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.ue_totalcount", "base.ue_open", "mid.ue_open",
                                               "leaf.ue_open"}));
    EXPECT_TRUE(rt::has_event(*leaf, "Ue_Save"));
}

TEST_F(EventTest, UndeclaredEventDoesNothing) {
    EXPECT_EQ(rt::trigger_event(*leaf, "ue_nosuch"), rt::Value(std::int32_t{-1}));
    // The post is refused at once and nothing is queued, which the pending count then confirms.
    EXPECT_FALSE(rt::post_event(*leaf, "ue_nosuch"));
    EXPECT_EQ(runtime.loop().pending_count(), 0u);
    EXPECT_EQ(runtime.loop().dispatch(*leaf, "ue_nosuch"), rt::Value(std::int32_t{-1}));
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(EventTest, TriggerOnANullReferenceIsARunTimeError) {
    // The reference is taken while the object lives; after the reset it refers to nothing, and
    // triggering on it throws where an undeclared name would only answer -1.
    rt::ObjectRef gone = leaf->ref();
    leaf.reset();
    EXPECT_THROW(rt::trigger_event(gone, "ue_open"), rt::RuntimeError);
}

TEST_F(EventTest, EventWithoutAReturnAnswersTheMessageReturnValue) {
    EXPECT_EQ(rt::trigger_event(*leaf, "ue_noreturn"), rt::Value(std::int32_t{0})); // no message object
    // Creating the "message" global changes the default result: the same event answered 0 before,
    // and now answers whatever return value the message holds. The cast relies on that global
    // being a Message.
    rt::Message& m = static_cast<rt::Message&>(runtime.globals().create_object("message"));
    m.set_return_value(7);
    EXPECT_EQ(rt::trigger_event(*leaf, "ue_noreturn"), rt::Value(std::int32_t{7}));
}

TEST_F(EventTest, ArgumentsAreAdaptedToTheParameters) {
    auto other = rt::create_object("w_mid");
    // 32768 does not fit 16 bits and wraps to 32768 - 65536 = -32768. The 2.5 goes to an rt::Value
    // parameter, so it arrives unconverted and reports itself as a double.
    rt::trigger_event(
        *leaf, "ue_args",
        {rt::Value("text"), rt::Value(std::int32_t{32768}), rt::Value(other->ref()), rt::Value(2.5)});
    rt::trigger_event(*leaf, "ue_args"); // missing arguments take the defaults
    // Conversion works both ways: the number 5 becomes the text "5" and the text "12" becomes the
    // number 12. The two arguments left out become no object and an empty value.
    rt::trigger_event(*leaf, "ue_args", {rt::Value(std::int32_t{5}), rt::Value("12")});
    EXPECT_EQ(g_log, (std::vector<std::string>{"text|-32768|w_mid|double", "|0|none|", "5|12|none|"}));

    // An object parameter given a number is a run-time error.
    EXPECT_THROW(
        rt::trigger_event(*leaf, "ue_args", {rt::Value(""), rt::Value(std::int16_t{1}), rt::Value(1.0)}),
        rt::RuntimeError);
}

TEST_F(EventTest, ControlEventIsAMethodOfItsWindow) {
    auto w = rt::create_object_as<w_buttons>("w_buttons");
    rt::trigger_event(*w->cb_1, "Clicked"); // pressing the button in code
    rt::trigger_event(*w->cb_2, "clicked"); // no script in the window: the button's own
    EXPECT_EQ(g_log, (std::vector<std::string>{"cb_1 u_command.clicked", "w_buttons.cb_1_clicked",
                                               "cb_2 u_command.clicked"}));

    g_log.clear();
    auto child = rt::create_object_as<w_buttons>("w_buttons_child");
    // The button belongs to a w_buttons_child, so all three levels run: the button's class, the
    // window's ancestor, then the window itself.
    runtime.loop().dispatch(*child->cb_1, "clicked");
    EXPECT_EQ(g_log, (std::vector<std::string>{"cb_1 u_command.clicked", "w_buttons.cb_1_clicked",
                                               "w_buttons_child.cb_1_clicked"}));
    // The receiver is the window and not the button, because the method found is a member of the
    // window's class.
    EXPECT_EQ(rt::find_event(*child->cb_1, "clicked").receiver, child.get());
}

TEST_F(EventTest, PostedEventsRunInOrderAfterTheCurrentEvent) {
    // dispatch returns only after the queue has been worked off, so both posts are already in the
    // log, in posting order and after "poster ends".
    runtime.loop().dispatch(*leaf, "ue_poster");
    EXPECT_EQ(g_log, (std::vector<std::string>{"poster begins", "poster ends", "base.ue_open", "mid.ue_open",
                                               "leaf.ue_open", "base.ue_totalcount"}));
    EXPECT_EQ(runtime.loop().pending_count(), 0u);
}

TEST_F(EventTest, RunPendingInsideAnEventLeavesThePostsWaiting) {
    auto w = rt::create_object("w_mid");
    rt::EventLoop& loop = runtime.loop();
    loop.run("test", [&] {
        rt::post_event(*w, "ue_totalcount");
        // An event is still running here, so run_pending answers 0 and leaves the post queued; it
        // runs once the outer run has finished its callback.
        EXPECT_EQ(loop.run_pending(), 0u);
        EXPECT_TRUE(g_log.empty());
    });
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.ue_totalcount"}));
}

TEST_F(EventTest, PostedEventOfADestroyedObjectIsDropped) {
    rt::post_event(*leaf, "ue_open");
    auto other = rt::create_object("w_mid");
    rt::post_event(*other, "ue_totalcount");
    leaf.reset();
    // Two events were posted but the count is 1: the one for the destroyed object is dropped
    // without being counted.
    EXPECT_EQ(runtime.loop().run_pending(), 1u);
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.ue_totalcount"}));
}

TEST_F(EventTest, NestedLoopRunsOnlyWhatIsPostedInsideIt) {
    auto outer = rt::create_object("w_mid");
    auto inner = rt::create_object("w_mid");
    rt::EventLoop& loop = runtime.loop();
    loop.run("outer event", [&] {
        rt::post_event(*outer, "ue_totalcount");
        // Posts made before this point belong to the outer loop. When the inner event ends, only
        // the ue_open posted inside it runs, and the outer ue_totalcount keeps waiting.
        rt::EventLoop::NestedLoop modal(loop);
        // Input inside the modal window, which posts to it.
        loop.run("inner event", [&] { rt::post_event(*inner, "ue_open"); });
        EXPECT_EQ(g_log, (std::vector<std::string>{"base.ue_open", "mid.ue_open"}));
        rt::post_event(*inner, "ue_save"); // left behind when the modal loop ends
    });
    // The leftover ue_save runs after the older ue_totalcount, so posting order holds across the
    // two loops. It was posted without arguments, hence the 0.
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.ue_open", "mid.ue_open", "base.ue_totalcount",
                                               "base.ue_save 0", "mid.ue_save"}));
}

TEST_F(EventTest, RunTimeErrorInTheAncestorEndsTheEventAndTheLoopGoesOn) {
    // The answer has to be scripted before the dispatch, since the error box opens during it and
    // an unanswered box throws.
    front.answer({1, "错误", std::nullopt});
    rt::post_event(*leaf, "ue_totalcount"); // waiting before the failing event; still runs
    // The error does not leave dispatch; the caller gets an empty value instead.
    EXPECT_EQ(runtime.loop().dispatch(*leaf, "ue_fail"), rt::Value());
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.ue_fail", "base.ue_totalcount"}));

    ASSERT_EQ(front.boxes().size(), 1u);
    const rt::MessageBoxRequest& box = front.boxes()[0].request;
    // The box names w_leaf, the class of the object whose event failed, although the throw is in
    // w_base's code.
    EXPECT_EQ(box.text, rt::system_error_text("空对象引用", "w_leaf", "ue_fail"));
    EXPECT_EQ(box.icon, rt::Icon::StopSign);
    EXPECT_EQ(box.buttons, rt::Buttons::OK);
    EXPECT_TRUE(runtime.loop().frames().empty());

    // The application goes on.
    g_log.clear();
    runtime.loop().dispatch(*leaf, "ue_totalcount");
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.ue_totalcount"}));
}

TEST_F(EventTest, ErrorEndsEveryEventOnTheStackAndTheBoxNamesTheInnermost) {
    auto w = rt::create_object("w_mid");
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    // Two events are on the stack, w_leaf's ue_calls_fail and w_mid's ue_fail. One error ends
    // both, yet shows a single box.
    runtime.loop().dispatch(*leaf, "ue_calls_fail", {rt::Value(w->ref())});
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.ue_fail"}));
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.text, rt::system_error_text("空对象引用", "w_mid", "ue_fail"));
}

TEST_F(EventTest, UnscriptedErrorBoxFailsTheTestLoudly) {
    // A run-time error is absorbed by dispatch, but the front end's script error must pass through
    // it, or a forgotten answer would go unnoticed.
    EXPECT_THROW(runtime.loop().dispatch(*leaf, "ue_fail"), rt::FrontEndScriptError);
}

TEST_F(EventTest, DestroyLaterInvalidatesNowAndFreesWhenNoEventRuns) {
    auto w = rt::create_object("w_mid");
    rt::ObjectRef ref = w->ref();
    // Taken before w is moved from, so the callback can still reach the object after ref has
    // become invalid.
    rt::Object* raw = w.get();
    bool still_usable = false;
    runtime.loop().run("close itself", [&] {
        runtime.loop().destroy_later(std::move(w));
        EXPECT_FALSE(ref.is_valid());
        // The window's own method is still on the stack and may go on touching it.
        still_usable = raw->class_name() == "w_mid";
    });
    EXPECT_TRUE(still_usable);
}

} // namespace
