// The filter dialog on a grid over the database: the filter it sets stays in force when the grid
// retrieves again.

#include "host/dialogs/w_set_dwfilter.h"

#include "database/database_fixture.h"
#include "host/dialogs/grid_dialog_support.h"
#include "host/library.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/install.h"
#include "runtime/core/format.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The SELECT list follows the order of the table columns, cp then khmc. ORDER BY cp makes the row
// numbers in the test predictable, and the text khmc_t supplies the header 客户名称 that the test
// picks in the dialog.
const char* const k_car_grid = R"(release 9;
datawindow(units=0 processing=1 )
header(height=72 )
detail(height=68 )
table(column=(type=char(20) name=cp dbname="t_car.cp" )
 column=(type=char(40) name=khmc dbname="t_car.khmc" )
 retrieve="SELECT cp, khmc FROM t_car ORDER BY cp" )
text(band=header alignment="2" text="车牌号" border="0" color="0" x="9" y="8" height="56" width="280" name=cp_t )
text(band=header alignment="2" text="客户名称" border="0" color="0" x="300" y="8" height="56" width="400" name=khmc_t )
column(band=detail id=1 border="0" color="0" x="9" y="4" height="60" width="280" name=cp )
column(band=detail id=2 border="0" color="0" x="300" y="4" height="60" width="400" name=khmc )
)";

// Plays the window that owns a grid and opens the filter dialog from a button.
class w_car_list : public rt::Window {
public:
    w_car_list() {
        dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
        dw_1->resize(2000, 800);
        dw_1->engine().set_definition(host::dialogs::list_definition(k_car_grid), "d_car_list");
        cb_search = &rt::add_control<rt::CommandButton>(*this, "cb_search");
        cb_search->move(0, 900);
        cb_search->resize(300, 100);
    }
    // The grid travels as the object parameter of the open; the dialog takes it from there in its
    // own open().
    void cb_search_clicked() { rt::open_with_parm("w_set_dwfilter", rt::OpenParm(dw_1->ref())); }

    rt::DataWindowControl* dw_1;
    rt::CommandButton* cb_search;
};

class FilterDatabaseTest : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override {
        // The doubled quotes are SQL escapes, so the stored names are O'Brien and O'Neil.
        return "CREATE TABLE t_car (cp char(20), khmc char(40));\n"
               "INSERT INTO t_car VALUES ('A001', 'O''Brien'), ('B002', 'Smith'), ('C003', 'O''Neil');\n";
    }
    // The order matters: the database comes first because the grid is bound to sqlca at the end,
    // and the front end, controls and libraries must be in place before the driver opens a window
    // by its class name.
    void SetUp() override {
        db::test::DatabaseFixture::SetUp();
        runtime = std::make_unique<rt::Runtime>();
        front = &runtime->install_front_end<rt::HeadlessFrontEnd>();
        rt::install_controls(*runtime);
        // The test reads the dialog's answer through rt::message(), so the message object is
        // created before any window opens.
        runtime->globals().create_object("message");
        runtime->libraries().add("vqhost", &register_vqhost);
        runtime->libraries().add("test", [](rt::Library& lib) {
            lib.add_class<w_car_list>("w_car_list", "window").event("cb_search.clicked", &w_car_list::cb_search_clicked);
        });
        driver.emplace();
        driver->open("w_car_list");
        list = &driver->window_as<w_car_list>("w_car_list");
        ASSERT_EQ(list->dw_1->set_trans_object(&sqlca), 1);
    }
    // Takes things down in reverse: the driver goes before the runtime it works on, and the
    // database goes last.
    void TearDown() override {
        driver.reset();
        runtime.reset();
        db::test::DatabaseFixture::TearDown();
    }

    std::unique_ptr<rt::Runtime> runtime;
    rt::HeadlessFrontEnd* front{nullptr};
    std::optional<rt::TestDriver> driver;
    w_car_list* list{nullptr};
};

TEST_F(FilterDatabaseTest, TheFilterStaysForLaterRetrievals) {
    rt::DataWindowControl& dw = *list->dw_1;
    ASSERT_EQ(dw.retrieve(), 3);
    // Set up before the click on cb_search, because that click returns only after the modal dialog
    // has closed.
    driver->on_modal<host::w_set_dwfilter>("w_set_dwfilter", [&](host::w_set_dwfilter& d) {
        driver->pick(*d.ddlb_column, "客户名称");
        // No operator is picked and 添加 is not pressed: the preselected "=" applies, and 确定 adds
        // the line itself.
        driver->type(*d.sle_value, "O'Brien");
        driver->click(*d.cb_ok);
    });
    driver->click(*list->cb_search);
    EXPECT_EQ(rt::message()->string_parm(), "");
    ASSERT_EQ(dw.row_count(), 1);

    // The table now holds four rows, two of them O'Brien, so two pass and two are filtered out.
    EXPECT_EQ(sqlca.execute("INSERT INTO t_car VALUES ('D004', 'O''Brien')"), 0);
    EXPECT_EQ(dw.retrieve(), 2) << "the rows that pass the filter";
    EXPECT_EQ(dw.filtered_count(), 2);
    // In cp order A001 is row 1 and D004 row 2, which shows that the new row itself passed the
    // filter.
    EXPECT_EQ(rt::string_of(dw.item(2, "cp")), "D004");
}

} // namespace
