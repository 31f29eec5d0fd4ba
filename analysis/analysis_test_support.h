#pragma once
// Test support for the analysis windows: a runtime with the controls, the library statdw, the
// message object, sqlca and gnu_dwfunction; a caller window whose grid dw_1 shows a small sales
// report; and the graph wizard and ABC dialog opened on that grid as the grid's menu opens them,
// run as the modal windows they are by a test script.

#include "analysis/windows.h"
#include "grid/library.h"

#include "runtime/controls/install.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace analysis::test {

// The DataWindow objects of the tests, in a library of their own (analysis_objects_test.cpp):
// d_sales: brand char(20), amount decimal(2) with a caption in its Tag, qty number, code int,
//   memo char(10) with a one-byte header text, kind char(10) with a Tag (not read for text), a
//   number column in the summary band; a print document name.
// d_sales_numbers: only amount and qty, header 40 high, no document name.
// d_sales_groups: brand and amount grouped twice.
// d_no_columns: no column at all.
// d_tags: columns of every type with Tags that give a caption or do not; mc has a code table
//   (A and D show the same text, B another), n10 no header text, n8 stands in the header band.
void register_objects();

class w_caller : public rt::Window {
public:
    w_caller() {
        set_title("Caller");
        set_width(2400);
        set_height(1400);
        dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
        dw_1->move(50, 50);
        dw_1->resize(2200, 1000);
    }
    rt::DataWindowControl* dw_1;
};

struct SalesRow {
    std::optional<std::string> brand;
    std::optional<double> amount;
    std::optional<double> qty;
};

class AnalysisTest : public ::testing::Test {
protected:
    AnalysisTest() {
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
        register_objects();
        rt::install_controls(runtime);
        rt::install_sql_classes(runtime);
        runtime.globals().create_object("message");
        runtime.globals().create_object("sqlca");
        runtime.libraries().add("statdw", register_statdw);
        runtime.libraries().add("test", [](rt::Library& lib) { lib.add_class<w_caller>("w_caller", "window"); });
        runtime.globals().declare_auto("gnu_dwfunction", "n_dwfunction");
        runtime.globals().instantiate_auto();
        rt::open("w_caller");
        caller = rt::window_instance_as<w_caller>("w_caller");
        dw = caller->dw_1;
    }

    // The caller's grid shows `object` with these rows; row 1 current.
    void fill(const std::vector<SalesRow>& rows, const char* object = "d_sales") {
        dw->set_data_object(object);
        for (const SalesRow& r : rows) {
            const long row = dw->insert_row(0);
            if (r.brand)
                dw->set_item(row, "brand", rt::Value(*r.brand));
            if (r.amount)
                dw->set_item(row, "amount", rt::Value(*r.amount));
            if (r.qty)
                dw->set_item(row, "qty", rt::Value(*r.qty));
        }
        dw->reset_update();
    }

    // Opens `window_class` on `parm` (the caller's grid unless given) with the caller as parent,
    // as the grid's menu does, and lets `script` act on it while it runs modally; a window the
    // script leaves open is closed afterwards. Answers what the opener reads back.
    template <class W>
    std::string run(const char* window_class, const std::function<void(W&)>& script,
                    std::optional<rt::OpenParm> parm = std::nullopt) {
        driver.on_modal<W>(window_class, [script](W& w) {
            rt::ObjectRef self = w.ref();
            script(w);
            if (self.is_valid())
                rt::close(w);
        });
        const rt::OpenParm p = parm ? *parm : rt::OpenParm(dw->ref());
        runtime.loop().run("open", [&] { rt::open_with_parm(window_class, p, caller); });
        const rt::Message* m = rt::message();
        return m != nullptr ? m->string_parm() : std::string();
    }
    // Opens `window_class` as run does, for a window that closes itself while it opens (no
    // modal run, so no script). Answers whether it closed.
    bool open_refused(const char* window_class, std::optional<rt::OpenParm> parm = std::nullopt) {
        const rt::OpenParm p = parm ? *parm : rt::OpenParm(dw->ref());
        runtime.loop().run("open", [&] { rt::open_with_parm(window_class, p, caller); });
        return rt::window_instance(window_class) == nullptr;
    }
    std::string run_wizard(const std::function<void(WReportGraph&)>& script,
                           std::optional<rt::OpenParm> parm = std::nullopt) {
        return run<WReportGraph>("w_report_graph", script, parm);
    }
    std::string run_abc(const std::function<void(WRepAbc&)>& script, std::optional<rt::OpenParm> parm = std::nullopt) {
        return run<WRepAbc>("w_rep_abc", script, parm);
    }

    // The caller's cells as text, row by row: "brand amount qty" ("null" for a null cell).
    std::vector<std::string> caller_rows() const {
        std::vector<std::string> rows;
        for (long r = 1; r <= dw->row_count(); ++r) {
            std::string line;
            for (const char* column : {"brand", "amount", "qty"}) {
                const rt::Value v = dw->item(r, column);
                if (column[0] != 'b')
                    line += ' ';
                line += v.is_null() ? std::string("null") : rt::string_of(v);
            }
            rows.push_back(line);
        }
        return rows;
    }

    const std::vector<rt::MessageBoxRecord>& boxes() const { return front.boxes(); }

    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
    rt::TestDriver driver;
    w_caller* caller{nullptr};
    rt::DataWindowControl* dw{nullptr};
};

} // namespace analysis::test
