// The headless front end beyond message boxes: modal scripts by class, pop-up choices, the
// choosers, print jobs and the windows on screen, each failing loudly where the script has a gap.

#include "runtime/object/headless_front_end.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"
#include "runtime/object/system_objects.h"

#include <gtest/gtest.h>

namespace {

// Drives a HeadlessFrontEnd directly, as the runtime would, with two plain classes standing in for
// windows. Each test queues its answers, makes the calls and then compares the recorded requests
// with what was scripted. Running out of answers must throw FrontEndScriptError, so several tests
// end with one call more than they queued. Destroying the object is what counts as closing a modal
// window.
class w_first : public rt::NonVisualObject {};
class w_second : public rt::NonVisualObject {};

class HeadlessFrontEndTest : public testing::Test {
protected:
    HeadlessFrontEndTest() {
        runtime.libraries().add("test", [](rt::Library& lib) {
            lib.add_class<w_first>("w_first", "nonvisualobject");
            lib.add_class<w_second>("w_second", "nonvisualobject");
        });
    }
    // Declared before `front`, whose initializer installs the front end into this runtime.
    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
};

TEST_F(HeadlessFrontEndTest, ModalScriptsAreTakenByClassInOrder) {
    std::vector<std::string> ran;
    std::unique_ptr<rt::Object> first = rt::create_object("w_first");
    std::unique_ptr<rt::Object> second = rt::create_object("w_second");
    // Queued first but needed second, and in capitals: the match has to go by class without regard
    // to case, not by queue position.
    front.script_modal("W_SECOND", [&](rt::Object&) {
        ran.push_back("second");
        second.reset(); // the person closes it
    });
    front.script_modal("w_first", [&](rt::Object&) {
        ran.push_back("first");
        first.reset();
    });
    front.run_modal(*first);
    front.run_modal(*second);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(front.modal_windows(), (std::vector<std::string>{"w_first", "w_second"}));
    EXPECT_EQ(front.modal_scripts_left(), 0u);
}

TEST_F(HeadlessFrontEndTest, ModalWithoutAScriptOrLeftOpenFailsTheTest) {
    auto window = rt::create_object("w_first");
    EXPECT_THROW(front.run_modal(*window), rt::FrontEndScriptError);
    // This script leaves the window alive, so the second exception comes from the check after the
    // script, not from a missing one.
    front.script_modal("w_first", [](rt::Object&) {});
    EXPECT_THROW(front.run_modal(*window), rt::FrontEndScriptError);
}

TEST_F(HeadlessFrontEndTest, PopupChoicesFindTheItemAtAnyDepth) {
    auto owner = rt::create_object("w_first");
    rt::PopupEntry inner{owner->ref(), "m_i", "新增(&I)", true, false, false, {}};
    rt::PopupEntry off{rt::ObjectRef(), "m_off", "off", false, false, false, {}};
    rt::PopupEntry line{rt::ObjectRef(), "m_-1", "-", true, false, true, {}};
    rt::PopupEntry file{rt::ObjectRef(), "m_file", "文件", true, false, false, {inner, off, line}};
    rt::PopupRequest request{rt::ObjectRef(), 10, 20, {file}};

    front.choose_popup("M_I");
    EXPECT_EQ(front.pop_menu(request), owner->ref());
    front.dismiss_popup();
    EXPECT_FALSE(front.pop_menu(request).is_valid());
    // Refused for four different reasons: disabled, a separator, a submenu parent, and not in the
    // menu. Each refusal still uses up its choice, so the queue is empty for the call after the
    // loop.
    for (const char* choice : {"m_off", "m_-1", "m_file", "m_nosuch"}) {
        SCOPED_TRACE(choice);
        front.choose_popup(choice);
        EXPECT_THROW(front.pop_menu(request), rt::FrontEndScriptError);
    }
    EXPECT_THROW(front.pop_menu(request), rt::FrontEndScriptError); // no choice left
    ASSERT_GE(front.popups().size(), 2u);
    EXPECT_EQ(front.popups()[0].chosen, "m_i");
    EXPECT_EQ(front.popups()[1].chosen, "");
}

TEST_F(HeadlessFrontEndTest, ChoosersAnswerFromTheirQueues) {
    rt::ColorRequest color{255, {}};
    front.answer_color(65535);
    front.cancel_color();
    EXPECT_EQ(front.choose_color(color), 65535);
    EXPECT_EQ(front.choose_color(color), std::nullopt);
    EXPECT_THROW(front.choose_color(color), rt::FrontEndScriptError);
    // Three, not two: the request that found no answer was recorded before the exception.
    EXPECT_EQ(front.color_requests().size(), 3u);

    rt::FileRequest save{true, "导出", "", "xls", ""};
    front.answer_file({"/tmp/a.xls", "a.xls"});
    front.cancel_file();
    EXPECT_EQ(front.choose_file(save)->file, "a.xls");
    EXPECT_EQ(front.choose_file(save), std::nullopt);
    EXPECT_THROW(front.choose_file(save), rt::FrontEndScriptError);
}

TEST_F(HeadlessFrontEndTest, PrintJobsAndShownWindowsAreRecorded) {
    front.cancel_next_print_dialog();
    EXPECT_TRUE(front.print_job_started({"", false})); // no dialog: nothing to cancel
    front.print_job_ended({"", false}, 3);
    // The cancel outlived the job without a dialog and is used up here, so the same job asked for
    // again on the next line starts.
    EXPECT_FALSE(front.print_job_started({"库存", true}));
    EXPECT_TRUE(front.print_job_started({"库存", true}));
    ASSERT_EQ(front.print_jobs().size(), 3u);
    EXPECT_EQ(front.print_jobs()[0].pages, 3u);
    EXPECT_FALSE(front.print_jobs()[1].started);

    auto a = rt::create_object("w_first");
    auto b = rt::create_object("w_second");
    front.show_window(*a);
    front.show_window(*b);
    // Showing a window twice must not list it twice, or the single hide below would leave an entry
    // for w_first behind.
    front.show_window(*a);
    front.hide_window(*a);
    EXPECT_EQ(front.shown_windows(), (std::vector<std::string>{"w_second"}));
    front.window_closed(*b);
    EXPECT_TRUE(front.shown_windows().empty());
}

} // namespace
