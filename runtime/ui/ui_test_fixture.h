#pragma once
// For the toolkit's own tests only: a runtime with the headless front end, the toolkit, the
// message object and a test driver, plus an event log the test windows write to.

#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/ui_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rt::test {

inline std::vector<std::string>& event_log() {
    static std::vector<std::string> log;
    return log;
}

inline void note(std::string entry) {
    event_log().push_back(std::move(entry));
}

class UiTest : public testing::Test {
protected:
    UiTest() {
        event_log().clear();
        install_ui(runtime);
        runtime.globals().create_object("message");
    }
    ~UiTest() override { event_log().clear(); }

    // Registers the test's classes in a library after the toolkit's.
    void classes(const std::function<void(Library&)>& entry) { runtime.libraries().add("test", entry); }

    Message& message() { return *rt::message(); }

    Runtime runtime;
    HeadlessFrontEnd& front = runtime.install_front_end<HeadlessFrontEnd>();
    TestDriver driver;
};

} // namespace rt::test
