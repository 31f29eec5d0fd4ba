#pragma once
// For the dialogs' tests: a list window with one grid over an external-source definition (hidden
// column, display order other than table order, a display format, a code table), opened the way
// the list windows open the dialogs, and the dialogs' record.

#include "host/dialogs/grid_dialog_support.h"
#include "host/host_test_fixture.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/install.h"
#include "runtime/core/format.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <functional>
#include <string>
#include <vector>

namespace host::test {

// The grid's syntax (GBK), defined in the tests' source.
extern const char* const k_test_grid;

class w_grid_host : public rt::Window {
public:
    w_grid_host() {
        set_size(3000, 2000);
        dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
        dw_1->resize(2900, 1500);
        dw_1->set_tab_order(10);
        dw_1->engine().set_definition(dialogs::list_definition(k_test_grid), "d_test_grid");
        cb_open = &rt::add_control<rt::CommandButton>(*this, "cb_open");
        cb_open->move(10, 1600);
        cb_open->resize(300, 100);
        cb_open->set_tab_order(20);
    }
    // As the list windows do: the dialog over the grid, the answer read right after it closed.
    void cb_open_clicked() {
        rt::open_with_parm(dialog, rt::OpenParm(dw_1->ref()));
        answer = rt::message()->string_parm();
    }

    rt::DataWindowControl* dw_1;
    rt::CommandButton* cb_open;
    std::string dialog;
    std::string answer;
};

class GridDialogTest : public HostTest {
protected:
    GridDialogTest() {
        rt::install_controls(runtime);
        classes([](rt::Library& lib) {
            lib.add_class<w_grid_host>("w_grid_host", "window").event("cb_open.clicked", &w_grid_host::cb_open_clicked);
        });
        dialogs::grid_dialog_records().clear();
        driver.open("w_grid_host");
        host = &driver.window_as<w_grid_host>("w_grid_host");
        fill();
    }
    ~GridDialogTest() override { dialogs::grid_dialog_records().clear(); }

    // Fills the grid with the test rows (defined with the tests).
    void fill();

    // Opens the dialog on the grid through the list window; `script` is what the person does.
    template <class D> std::string run(const char* dialog, std::function<void(D&)> script) {
        host->dialog = dialog;
        host->answer = "(not read)";
        driver.on_modal<D>(dialog, std::move(script));
        driver.click(*host->cb_open);
        return host->answer;
    }

    rt::DataWindowControl& grid() { return *host->dw_1; }
    std::vector<std::string> column(const char* name) {
        std::vector<std::string> values;
        for (long r = 1; r <= grid().row_count(); ++r)
            values.push_back(rt::string_of(grid().item(r, name)));
        return values;
    }
    std::vector<std::string> actions() const {
        std::vector<std::string> list;
        for (const dialogs::GridDialogRecord& r : dialogs::grid_dialog_records())
            list.push_back(r.dialog + " " + r.grid + " " + r.action + (r.detail.empty() ? "" : " " + r.detail));
        return list;
    }

    w_grid_host* host{nullptr};
};

} // namespace host::test
