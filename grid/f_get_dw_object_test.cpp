// The object listing on a grid in an open window: counts by type, the name list broken after
// every fourth name, the apart listing of unrecognised types, and no box for an empty list.

#include "grid/f_get_dw_object.h"

#include "grid/grid_test_support.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/install.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <gtest/gtest.h>

namespace {

using grid::test::grid_syntax;

// A grid whose object list can be widened by one object of a type the engine does not know, or
// answered blank.
class ListedGrid : public rt::DataWindowControl {
public:
    bool with_unknown = false;
    bool blank = false;

    // The listing calls describe through a reference to the base control and reaches this
    // override, so the object list can be altered without touching the loaded definition.
    std::string describe(std::string_view paths) override {
        if (paths == "DataWindow.Objects") {
            // Answers spaces rather than an empty text, so the listing has to trim before it tests
            // for emptiness.
            if (blank)
                return "   ";
            const std::string list = rt::DataWindowControl::describe(paths);
            return with_unknown ? list + "\tx_1" : list;
        }
        // The name is added to the list as x_1 but asked for as X_1, because the listing
        // upper-cases the whole list first.
        if (with_unknown && paths == "X_1.Type")
            return "inkpicture";
        return rt::DataWindowControl::describe(paths);
    }
};

class w_grid : public rt::Window {
public:
    w_grid() { dw_1 = &rt::add_control<ListedGrid>(*this, "dw_1"); }
    ListedGrid* dw_1;
};

// The window is opened by its class name, so the controls and both test classes must be registered
// before the open call in the constructor.
class DwObjectListing : public ::testing::Test {
protected:
    DwObjectListing() {
        rt::install_controls(runtime);
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
        runtime.libraries().add("test", [](rt::Library& lib) {
            lib.add_class<ListedGrid>("listedgrid", "datawindow");
            lib.add_class<w_grid>("w_grid", "window");
        });
        EXPECT_EQ(rt::open("w_grid"), 1);
        w = rt::window_instance_as<w_grid>("w_grid");
    }
    // Closes the window while the runtime member still exists, since members are destroyed after
    // this body has run.
    ~DwObjectListing() override { rt::close(*w); }

    // Two labelled columns give four objects, A_T, A, B_T and B, and the computed field makes a
    // fifth. The new definition replaces the one of the previous case.
    void load(bool with_compute) {
        std::string syntax = grid_syntax({{"a", "char(10)", "", "1", "A"}, {"b", "number", "", "1", "B"}});
        if (with_compute)
            syntax += "compute(band=detail expression=\"b * 2\" x=\"300\" y=\"4\" height=\"64\" width=\"100\" "
                      "name=c_1 )\r\n";
        w->dw_1->engine().set_definition(grid::test::parse(syntax), "d_test");
    }

    rt::Runtime runtime;
    // Initialised from the runtime, so it has to stay declared after it.
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
    w_grid* w = nullptr;
};

TEST_F(DwObjectListing, CountsAndNamesInOneBox) {
    // The two texts are the header labels, which are the same in all cases.
    const std::string counts = "文本列的数量为 2\r\r";
    struct Case {
        const char* name;
        bool with_compute;
        bool with_unknown;
        std::string expected;
    };
    // With four names the fourth brings its own break and the listing adds another after the
    // names, hence four carriage returns in a row. A fifth name ends in stars, followed by the
    // closing break alone. X_1 appears twice, among all names and again in the list of other
    // types.
    const Case cases[] = {
        {"four objects end the list with a break", false, false,
         "在数据窗口内的对象总数为 4\r\r字段列的数量为 2\r\r" + counts +
             "计算列的数量为 0\r\r各对象的名字如下：\r\rA_T****A****B_T****B\r\r\r\r"},
        {"the fifth name is followed by stars", true, false,
         "在数据窗口内的对象总数为 5\r\r字段列的数量为 2\r\r" + counts +
             "计算列的数量为 1\r\r各对象的名字如下：\r\rA_T****A****B_T****B\r\rC_1****\r\r"},
        {"an unknown type is counted and listed apart", false, true,
         "在数据窗口内的对象总数为 5\r\r字段列的数量为 2\r\r" + counts +
             "计算列的数量为 0\r\r各对象的名字如下：\r\rA_T****A****B_T****B\r\rX_1****\r\r"
             "其它列的数量为 1\r\rX_1****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        front.clear();
        load(c.with_compute);
        // Set for every case, because the same control serves them all and would keep the previous
        // value.
        w->dw_1->with_unknown = c.with_unknown;
        f_get_dw_object(*w->dw_1);
        ASSERT_EQ(front.boxes().size(), 1u);
        const rt::MessageBoxRequest& box = front.boxes()[0].request;
        EXPECT_EQ(box.title, "取数窗中的所有对象(包括计算列)");
        EXPECT_EQ(box.icon, rt::Icon::Information);
        EXPECT_EQ(box.buttons, rt::Buttons::OK);
        EXPECT_EQ(box.text, c.expected);
    }
}

TEST_F(DwObjectListing, BlankObjectListShowsNothing) {
    load(false);
    // The loaded grid still has four objects, so the missing box comes from the blank answer
    // alone.
    w->dw_1->blank = true;
    f_get_dw_object(*w->dw_1);
    EXPECT_TRUE(front.boxes().empty());
}

} // namespace
