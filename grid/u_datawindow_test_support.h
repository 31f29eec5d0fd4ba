#pragma once
// Test support for the grid control and its right-click menu: a runtime with the controls, the
// library statdw, the message object and sqlca; a window holding a `u_datawindow` (dw_rep) that
// records the grid's hooks; stand-ins for the dialogs the grid opens by class name, which record
// how they were opened; and the DataWindow object d_grid_cars.

#include "grid/library.h"
#include "grid/u_datawindow.h"

#include "runtime/controls/dw_object.h"
#include "runtime/controls/install.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace grid::test {

inline std::vector<std::string>& grid_log() {
    static std::vector<std::string> log;
    return log;
}

inline void grid_note(std::string entry) {
    grid_log().push_back(std::move(entry));
}

// d_grid_cars, a grid with the header 80 and rows 72 high:
//   cp char(10) with the Tag "Plate", header text cp_t; cz char(20) without a Tag, header text
//   CZ_T (upper case); je decimal(2), header text je_t; sl number; xh long; rq date; sj datetime;
//   js time; a title text t_title in the header; the query "SELECT cp, cz, je, sl, xh, rq, sj, js
//   FROM cars".
inline void register_grid_objects() {
    rt::Library& library = rt::libraries().add("grid_window_tests", {});
    rt::dw::add_object(library, "d_grid_cars", R"(release 9;
datawindow(units=0 processing=1 )
header(height=80 )
summary(height=0 )
footer(height=0 )
detail(height=72 )
table(column=(type=char(10) name=cp dbname="cars.cp" )
 column=(type=char(20) name=cz dbname="cars.cz" )
 column=(type=decimal(2) name=je dbname="cars.je" )
 column=(type=number name=sl dbname="cars.sl" )
 column=(type=long name=xh dbname="cars.xh" )
 column=(type=date name=rq dbname="cars.rq" )
 column=(type=datetime name=sj dbname="cars.sj" )
 column=(type=time name=js dbname="cars.js" )
 retrieve="SELECT cp, cz, je, sl, xh, rq, sj, js FROM cars" )
text(band=header text="Plate" x="9" y="8" height="56" width="200" name=cp_t )
text(band=header text="Owner" x="219" y="8" height="56" width="200" name=CZ_T )
text(band=header text="Amount" x="429" y="8" height="56" width="200" name=je_t )
text(band=header text="Cars" x="1500" y="8" height="56" width="200" name=t_title )
column(band=detail id=1 tabsequence=10 x="9" y="4" height="64" width="200" name=cp tag="Plate" )
column(band=detail id=2 tabsequence=20 x="219" y="4" height="64" width="200" name=cz )
column(band=detail id=3 tabsequence=30 x="429" y="4" height="64" width="200" name=je )
column(band=detail id=4 tabsequence=40 x="639" y="4" height="64" width="100" name=sl )
column(band=detail id=5 tabsequence=50 x="749" y="4" height="64" width="100" name=xh )
column(band=detail id=6 tabsequence=60 x="859" y="4" height="64" width="200" name=rq )
column(band=detail id=7 tabsequence=70 x="1069" y="4" height="64" width="200" name=sj )
column(band=detail id=8 tabsequence=80 x="1279" y="4" height="64" width="200" name=js )
)");
}

// The window that holds the grid; its scripts record the grid's hooks.
class w_holder : public rt::Window {
public:
    w_holder() {
        set_title("Holder");
        set_width(2400);
        set_height(1400);
        move(300, 200);
        dw_rep = &rt::add_control<UDataWindow>(*this, "dw_rep");
        dw_rep->move(100, 50);
        dw_rep->resize(2000, 80 + 5 * 72); // the header and five rows in view
        dw_rep->set_tab_order(10);
    }
    void dw_rep_ue_beforesearch() { grid_note("ue_beforesearch"); }
    void dw_rep_ue_search() { grid_note("ue_search filter '" + dw_rep->describe("datawindow.table.filter") + "'"); }
    std::int32_t dw_rep_lbuttonup(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) {
        grid_note("lbuttonup " + std::to_string(row) + " " + dwo->name() + " at " + std::to_string(xpos) + "," +
                  std::to_string(ypos));
        return dw_rep->UDataWindow::lbuttonup(xpos, ypos, row, dwo);
    }
    std::int32_t dw_rep_mousemove(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) {
        grid_note("mousemove " + std::to_string(row) + " " + dwo->name());
        return dw_rep->UDataWindow::mousemove(xpos, ypos, row, dwo);
    }

    UDataWindow* dw_rep;
};

// A dialog a grid opens by class name: records its class, its object parameter and, for the
// analysis windows, which are opened with a parent, its parent.
// The filter, column and sort dialogs are response windows (a test scripts their answer); the
// analysis windows stand beside their opener, each with a grid of its own as the graph wizard has.
class w_recording_dialog : public rt::Window {
public:
    void open() override {
        const rt::Message* message = rt::message();
        const rt::Object* parm = message != nullptr ? message->power_object_parm().get() : nullptr;
        std::string entry = "open " + rt::object_class_name(this) + " parm " + (parm != nullptr ? parm->name() : "none");
        if (window_type() != rt::WindowType::Response) {
            const rt::Window* parent = parent_window();
            entry += " parent " + (parent != nullptr ? rt::object_class_name(parent) : std::string("none"));
        }
        grid_note(entry);
    }
};

class w_recording_response : public w_recording_dialog {
public:
    w_recording_response() { set_window_type(rt::WindowType::Response); }
};

class w_recording_analysis : public w_recording_dialog {
public:
    w_recording_analysis() {
        set_window_type(rt::WindowType::Popup);
        set_width(2000);
        set_height(1200);
        move(900, 700);
        dw_rep = &rt::add_control<UDataWindow>(*this, "dw_rep");
        dw_rep->move(50, 50);
        dw_rep->resize(1800, 80 + 5 * 72);
    }
    UDataWindow* dw_rep;
};

// Which graph wizard and ABC dialog the grid's menu finds. statdw holds the real ones; a library
// earlier in the list wins over it, so the recording stand-ins, or names that are no windows at
// all, are registered before statdw.
enum class AnalysisWindows { Recording, Missing };

class GridWindowTest : public ::testing::Test {
protected:
    explicit GridWindowTest(AnalysisWindows analysis = AnalysisWindows::Recording) {
        grid_log().clear();
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
        register_grid_objects();
        rt::install_controls(runtime);
        rt::install_sql_classes(runtime);
        runtime.globals().create_object("message");
        runtime.globals().create_object("sqlca");
        if (analysis == AnalysisWindows::Recording) {
            runtime.libraries().add("analysis", [](rt::Library& lib) {
                lib.add_class<w_recording_analysis>("w_report_graph", "window");
                lib.add_class<w_recording_analysis>("w_rep_abc", "window");
            });
        } else {
            runtime.libraries().add("analysis", [](rt::Library& lib) {
                lib.add_class<rt::NonVisualObject>("w_report_graph", "nonvisualobject");
                lib.add_class<rt::NonVisualObject>("w_rep_abc", "nonvisualobject");
            });
        }
        runtime.libraries().add("statdw", register_statdw);
        runtime.libraries().add("test", [](rt::Library& lib) {
            lib.add_class<w_holder>("w_holder", "window")
                .event("dw_rep.ue_beforesearch", &w_holder::dw_rep_ue_beforesearch)
                .event("dw_rep.ue_search", &w_holder::dw_rep_ue_search)
                .event("dw_rep.lbuttonup", &w_holder::dw_rep_lbuttonup)
                .event("dw_rep.mousemove", &w_holder::dw_rep_mousemove);
            lib.add_class<w_recording_response>("w_set_dwfilter", "window");
            lib.add_class<w_recording_response>("w_set_dwcolumn", "window");
            lib.add_class<w_recording_response>("w_set_dwsort", "window");
        });
        rt::open("w_holder");
        w = rt::window_instance_as<w_holder>("w_holder");
        dw = w->dw_rep;
    }
    ~GridWindowTest() override { grid_log().clear(); }

    // The graph wizard and the ABC dialog, as windows that record their opening: the fixture
    // holds them from the start (AnalysisWindows::Recording), ahead of statdw's own.
    void add_analysis_windows() {}

    // The next opening of the response window `window_class` closes it with `answer`.
    void answer_dialog(std::string_view window_class, std::string answer) {
        driver.on_modal(window_class, [answer](rt::Window& dialog) { rt::close_with_return(dialog, answer); });
    }

    // d_grid_cars with `count` rows: cp "P1".., cz "O1".., je n, row 1 current.
    void fill(std::int32_t count, UDataWindow* grid = nullptr) {
        UDataWindow& g = grid != nullptr ? *grid : *dw;
        g.of_setdataobject("d_grid_cars");
        for (std::int32_t r = 1; r <= count; ++r) {
            g.insert_row(0);
            g.set_item(r, "cp", rt::Value("P" + std::to_string(r)));
            g.set_item(r, "cz", rt::Value("O" + std::to_string(r)));
            g.set_item(r, "je", rt::Value(r));
        }
        g.set_row(1);
        grid_log().clear();
    }

    // The selected rows, in order.
    std::vector<std::int32_t> selected(const UDataWindow& grid) const {
        std::vector<std::int32_t> rows;
        for (long r = grid.selected_row(0); r > 0; r = grid.selected_row(r))
            rows.push_back(static_cast<std::int32_t>(r));
        return rows;
    }
    std::vector<std::int32_t> selected() const { return selected(*dw); }

    const std::vector<std::string>& log() const { return grid_log(); }

    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
    rt::TestDriver driver;
    w_holder* w{nullptr};
    UDataWindow* dw{nullptr};
};

} // namespace grid::test
