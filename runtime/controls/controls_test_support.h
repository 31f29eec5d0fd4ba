#pragma once
// For the controls' own tests only: a runtime with the headless front end, the toolkit and the
// controls, a test driver, the DataWindow objects of the tests, and an event log with scripted
// event results that the test windows write to and answer from.

#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/install.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/test_driver.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rt::test {

inline std::string from_u8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

// The DataWindow objects of the tests, added once to the process's object library.
//   d_ctl_grid   grid, no SQL: cp char(10), cz char(20), je decimal(2) (not negative), xz check
//                box Y/N, xh long (display only); header texts cp_t, cz_t, je_t, xz_t; rows 72 high
//                under an 80 high header
//   d_ctl_form   freeform, no SQL: yw_code with the button b_1 beside it, ts_date (date, drop-down
//                list), cl_time (datetime, drop-down without a list)
inline void register_control_test_objects() {
    rt::Library& library = rt::libraries().add("controls_tests", {});
    rt::dw::add_object(library, "d_ctl_grid", from_u8(u8R"(release 9;
datawindow(units=0 color=16777215 processing=1 )
header(height=80 color="12639424" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=72 color="16777215" )
table(column=(type=char(10) name=cp dbname="cp" )
 column=(type=char(20) name=cz dbname="cz" )
 column=(type=decimal(2) name=je dbname="je" validation="dec(gettext()) >= 0" validationmsg="amount below zero" )
 column=(type=char(1) name=xz dbname="xz" initial="N" )
 column=(type=long name=xh dbname="xh" ) )
text(band=header alignment="2" text="Plate" border="0" color="0" x="9" y="8" height="56" width="300" name=cp_t )
text(band=header alignment="2" text="Owner" border="0" color="0" x="319" y="8" height="56" width="400" name=cz_t )
text(band=header alignment="2" text="Amount" border="0" color="0" x="729" y="8" height="56" width="300" name=je_t )
text(band=header alignment="2" text="Pick" border="0" color="0" x="1039" y="8" height="56" width="150" name=xz_t )
column(band=detail id=1 tabsequence=10 border="0" color="0" x="9" y="4" height="64" width="300" name=cp edit.limit=10 )
column(band=detail id=2 tabsequence=20 border="0" color="0" x="319" y="4" height="64" width="400" name=cz edit.limit=20 )
column(band=detail id=3 tabsequence=30 border="0" color="0" x="729" y="4" height="64" width="300" format="#,##0.00" name=je )
column(band=detail id=4 tabsequence=40 border="0" color="0" x="1039" y="4" height="64" width="150" name=xz checkbox.on="Y" checkbox.off="N" )
column(band=detail id=5 tabsequence=0 border="0" color="0" x="1199" y="4" height="64" width="100" name=xh )
)"));
    rt::dw::add_object(library, "d_ctl_form", from_u8(u8R"(release 9;
datawindow(units=0 color=16777215 processing=0 )
header(height=0 color="536870912" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=400 color="536870912" )
table(column=(type=char(20) name=yw_code dbname="yw_code" )
 column=(type=date name=ts_date dbname="ts_date" )
 column=(type=datetime name=cl_time dbname="cl_time" ) )
column(band=detail id=1 tabsequence=10 border="5" color="0" x="200" y="20" height="64" width="400" name=yw_code )
button(band=detail text="..." action="0" x="620" y="20" height="64" width="80" name=b_1 )
column(band=detail id=2 tabsequence=20 border="5" color="0" x="200" y="100" height="64" width="400" name=ts_date ddlb.allowedit=yes ddlb.useasborder=yes )
column(band=detail id=3 tabsequence=30 border="5" color="0" x="200" y="180" height="64" width="400" name=cl_time dddw.name=none dddw.displaycolumn=none dddw.datacolumn=none dddw.useasborder=yes )
)"));
}

// What the test windows' events write and answer.
struct EventScript {
    std::vector<std::string> log;
    std::map<std::string, std::deque<std::int32_t>> answers;
    // Run inside an event, before it answers, with the event's name.
    std::function<void(const std::string& event)> during;

    std::int32_t answer(const std::string& event) {
        if (during)
            during(event);
        auto it = answers.find(event);
        if (it == answers.end() || it->second.empty())
            return 0;
        std::int32_t a = it->second.front();
        it->second.pop_front();
        return a;
    }
};

inline EventScript& script() {
    static EventScript s;
    return s;
}

// The headless front end, also keeping which properties of which objects it was told changed.
class ChangeRecordingFrontEnd : public HeadlessFrontEnd {
public:
    void object_changed(Object& object, std::string_view property) override {
        changes.push_back(object.name() + "." + std::string(property));
    }
    std::vector<std::string> changes;
};

// A runtime with the controls installed and the test objects registered.
class ControlsTest : public testing::Test {
protected:
    ControlsTest() {
        script() = EventScript{};
        register_control_test_objects();
        install_controls(runtime);
        runtime.globals().create_object("message");
    }
    ~ControlsTest() override { script() = EventScript{}; }

    // Registers the test's classes in a library after the runtime's.
    void classes(const std::function<void(Library&)>& entry) { runtime.libraries().add("test", entry); }
    std::vector<std::string>& log() { return script().log; }

    Runtime runtime;
    ChangeRecordingFrontEnd& front = runtime.install_front_end<ChangeRecordingFrontEnd>();
    TestDriver driver;
};

} // namespace rt::test
