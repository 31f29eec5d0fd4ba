// The overloads on a DataWindow control in an open window and on a DataWindow child: the focus
// of a failed validation, the scroll of a duplicate key, and a child bound to nothing.

#include "grid/f_dw_dberror.h"
#include "grid/n_dwfunction.h"

#include "grid/grid_test_support.h"
#include "runtime/controls/install.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <gtest/gtest.h>

namespace {

using grid::test::grid_syntax;

// The tests run the service object and the database error handler against a DataWindow control in
// an open headless window. The fixture opens the window, fills the grid with 20 rows and leaves
// the focus on the button, so a later focus on the grid comes from the call under test. The last
// test also passes a child bound to nothing and expects the refusal value of each overload.
class w_grid : public rt::Window {
public:
    w_grid() {
        set_width(2000);
        set_height(1200);
        cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
        dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
        cb_1->set_tab_order(10);
        dw_1->set_tab_order(20);
        dw_1->resize(1800, 600); // a few rows in view
    }
    rt::CommandButton* cb_1;
    rt::DataWindowControl* dw_1;
};

class ControlOverloads : public ::testing::Test {
protected:
    ControlOverloads() {
        rt::install_controls(runtime);
        // No test here scripts an answer, so a message box raised during a call takes its default
        // one.
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
        runtime.libraries().add("test", [](rt::Library& lib) { lib.add_class<w_grid>("w_grid", "window"); });
        EXPECT_EQ(rt::open("w_grid"), 1);
        w = rt::window_instance_as<w_grid>("w_grid");
        w->dw_1->engine().set_definition(
            grid::test::parse(grid_syntax({{"a", "char(10)", "", "1", "A"}, {"b", "char(10)", "Y", "1", "B"}})),
            "d_test");
        // Column b is filled in each row, so a cell that a test blanks is the one place where the
        // validation stops.
        for (int i = 1; i <= 20; ++i) {
            w->dw_1->insert_row(0);
            w->dw_1->set_item(i, "b", rt::Value("x"));
        }
        w->cb_1->set_focus();
    }
    ~ControlOverloads() override {
        if (w != nullptr)
            rt::close(*w);
    }

    // Declared before front, whose initializer calls it: members are initialized in the order of
    // their declaration.
    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
    w_grid* w = nullptr;
    NDwFunction f;
};

TEST_F(ControlOverloads, FailedValidationFocusesTheGridAtTheFailingCell) {
    w->dw_1->set_item(7, "b", rt::Value(""));
    EXPECT_FALSE(w->dw_1->has_focus());
    EXPECT_EQ(f.of_checkdwvalid(*w->dw_1, false), -1);
    EXPECT_TRUE(w->dw_1->has_focus());
    EXPECT_EQ(w->dw_1->current_row(), 7);
    EXPECT_EQ(w->dw_1->current_column(), 2);
}

TEST_F(ControlOverloads, DuplicateKeyScrollsToTheRowAndMissingKeyFocuses) {
    EXPECT_EQ(f_dw_dberror(2627, *w->dw_1, 12), 1);
    EXPECT_EQ(w->dw_1->selected_row(0), 12);
    // The search for the next selected row after 12 finds none, so row 12 is the only one
    // selected.
    EXPECT_EQ(w->dw_1->selected_row(12), 0);
    EXPECT_EQ(w->dw_1->current_row(), 12);
    EXPECT_LE(w->dw_1->first_row_on_page(), 12);
    EXPECT_GE(w->dw_1->last_row_on_page(), 12);
    EXPECT_FALSE(w->dw_1->has_focus());

    // The missing key takes the focus, which the duplicate key above left on the button.
    EXPECT_EQ(f_dw_dberror(515, *w->dw_1, 3), 1);
    EXPECT_TRUE(w->dw_1->has_focus());
    EXPECT_EQ(w->dw_1->current_row(), 3);
}

TEST_F(ControlOverloads, ControlAndUnboundChildOverloads) {
    std::vector<std::string> list;
    // Two columns with a header text each make four objects.
    EXPECT_EQ(f.of_getdwattriblist(*w->dw_1, "datawindow.objects", list), 4);
    EXPECT_NE(f.of_getdwobjsyntax(*w->dw_1, "a"), "");
    EXPECT_EQ(f.of_movedwobject(*w->dw_1, "a", "footer"), 1);
    EXPECT_EQ(w->dw_1->describe("a.band"), "footer");

    rt::DataWindowChild child;
    EXPECT_EQ(f.of_getdwattriblist(child, "datawindow.objects", list), -1);
    EXPECT_EQ(f.of_getdwheight(child), 0);
    EXPECT_EQ(f.of_getdwobjsyntax(child, "a"), "");
    EXPECT_EQ(f.of_movedwobject(child, "a", "header"), -1);
    EXPECT_EQ(f.of_setdwtrans(child), -1);
}

} // namespace
