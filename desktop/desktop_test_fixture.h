#pragma once
// For the desktop front end's own tests: one QApplication on the offscreen platform for the whole
// test program, and a runtime with the window toolkit, the message object and the Qt front end,
// laid out with the metrics of the screen's font.

#include "desktop/qt_front_end.h"
#include "desktop/run_desktop.h"
#include "desktop/screen.h"
#include "runtime/core/encoding.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"
#include "runtime/paint/units.h"
#include "runtime/ui/ui_state.h"

#include <QApplication>
#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop::test {

// Made on first use and kept for the rest of the program (a QApplication is made once).
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "vq_desktop_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QApplication(argc, argv);
        prepare_application();
        return made;
    }();
    return *app;
}

inline std::string gbk(std::string_view utf8) {
    return rt::utf8_to_gbk(utf8);
}

inline std::string utf8(std::string_view gbk_text) {
    return rt::gbk_to_utf8(gbk_text);
}

inline std::vector<std::string>& event_log() {
    static std::vector<std::string> log;
    return log;
}

inline void note(std::string entry) {
    event_log().push_back(std::move(entry));
}

class DesktopTest : public testing::Test {
protected:
    DesktopTest() {
        event_log().clear();
        rt::install_ui(runtime);
        runtime.globals().create_object("message");
        rt::install_screen_metrics(qt_screen_metrics());
    }
    ~DesktopTest() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        event_log().clear();
    }

    void classes(const std::function<void(rt::Library&)>& entry) { runtime.libraries().add("test", entry); }

    QApplication& qt = application();
    rt::Runtime runtime;
    QtFrontEnd& front = runtime.install_front_end<QtFrontEnd>();
};

} // namespace desktop::test
