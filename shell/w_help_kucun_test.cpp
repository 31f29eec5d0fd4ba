// The stock look-up on the real schema: the caller's warehouse first, every warehouse on the
// second choice and back, a read-only grid, and the print hand-off also for an empty list.

#include "shell/w_help_kucun.h"

#include "host/structures.h"
#include "runtime/core/format.h"
#include "runtime/object/message.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/windows.h"
#include "shell/system_window_test.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

namespace {

class WHelpKucunTest : public shell::test::SystemWindowTest {
protected:
    std::string rows() const override {
        // The stock rows name their warehouse by its text while the look-up is opened with a code.
        // K1 therefore stands for P1 and P3, and all warehouses together give three rows.
        return "INSERT INTO BA_kvrp_cangku_info (ck_code, mc) VALUES ('K1', '一号库'), ('K2', '二号库');\n"
               "INSERT INTO VQ_kvrp_qipei_KC_kucun_main (pjbm, pjmc, ck, cd, kcl) VALUES "
               "('P1', '机油滤清器', '一号库', '', 5), ('P2', '空气滤清器', '二号库', '', 3), "
               "('P3', '火花塞', '一号库', '', 12);\n";
    }

    // Opens the look-up as the main frame does, with the three codes, and acts on it.
    void open_look_up(const std::string& warehouse, const std::function<void(shell::w_help_kucun&)>& script) {
        driver.on_modal<shell::w_help_kucun>("w_help_kucun", [&](shell::w_help_kucun& w) {
            rt::event_loop().run_pending(); // ue_open, posted by open
            script(w);
            if (w.is_open())
                driver.click(*w.cb_1);
        });
        auto codes = rt::create_object_as<host::StrKccx>("str_kccx");
        codes->ck_code = warehouse;
        rt::open_with_parm("w_help_kucun", rt::OpenParm(codes->ref()));
    }

    // A set gives each code once and in sorted order, so the checks do not depend on the order of
    // the rows.
    static std::set<std::string> warehouses(shell::w_help_kucun& w) {
        std::set<std::string> out;
        for (long row = 1; row <= w.dw_1->row_count(); ++row)
            out.insert(rt::string_of(w.dw_1->item(row, "c_ck_ck_code")));
        return out;
    }
};

TEST_F(WHelpKucunTest, CurrentWarehouseFirstThenEveryWarehouseAndBack) {
    // Without this flag a handler that was not called would let the test pass with none of its
    // checks run.
    bool ran = false;
    open_look_up("K1", [&](shell::w_help_kucun& w) {
        ran = true;
        EXPECT_EQ(w.title(), "库存");
        EXPECT_TRUE(w.rb_1->is_checked());
        EXPECT_EQ(w.dw_1->row_count(), 2);
        EXPECT_THAT(warehouses(w), ::testing::ElementsAre("K1"));

        driver.click(*w.rb_2);
        EXPECT_EQ(w.dw_1->row_count(), 3);
        EXPECT_THAT(warehouses(w), ::testing::ElementsAre("K1", "K2"));

        driver.click(*w.rb_1);
        EXPECT_EQ(w.dw_1->row_count(), 2);
        // The radio button already chosen retrieves again.
        w.dw_1->delete_row(1);
        // The deletion left one row, so a count of 2 can come only from a new retrieve.
        driver.click(*w.rb_1);
        EXPECT_EQ(w.dw_1->row_count(), 2);
    });
    EXPECT_TRUE(ran);
}

// The fixture's rows are stored as the texts they are (not as their GBK bytes taken for UTF-8):
// a query naming a part and a warehouse finds them, and the look-up shows the names.
TEST_F(WHelpKucunTest, TheRowsReadAsTheyWereWritten) {
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_qipei_KC_kucun_main where pjmc = '火花塞' and ck = '一号库'"), 1);
    EXPECT_EQ(db_text("select mc from BA_kvrp_cangku_info where ck_code = 'K2'"), "二号库");
    std::set<std::string> names;
    open_look_up("K1", [&](shell::w_help_kucun& w) {
        for (long row = 1; row <= w.dw_1->row_count(); ++row)
            names.insert(rt::string_of(w.dw_1->item(row, "fb_sp_sp_name")));
    });
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("机油滤清器", "火花塞"));
}

TEST_F(WHelpKucunTest, TheGridTakesNoInput) {
    open_look_up("K1", [&](shell::w_help_kucun& w) {
        ASSERT_GT(w.dw_1->row_count(), 0);
        w.dw_1->set_row(1);
        for (const char* column : {"c_ck_sp_code", "fb_sp_sp_name", "c_ck_sp_num"}) {
            w.dw_1->set_column(column);
            EXPECT_FALSE(w.dw_1->can_type()) << column;
        }
    });
}

TEST_F(WHelpKucunTest, PrintHandsTheGridToTheReportWindowAlsoWhenEmpty) {
    for (const char* warehouse : {"K1", "K9"}) {
        SCOPED_TRACE(warehouse);
        std::string name, object;
        bool same_grid = false;
        open_look_up(warehouse, [&](shell::w_help_kucun& w) {
            driver.on_modal("win_report_bz", [&](rt::Window& report) {
                auto* print = dynamic_cast<host::StrPrint*>(rt::message()->power_object_parm().get());
                ASSERT_NE(print, nullptr);
                name = print->name;
                object = print->dw_object;
                same_grid = print->dw.get() == w.dw_1;
                EXPECT_TRUE(print->retrieve1.empty());
                rt::close(report);
            });
            driver.click(*w.cb_2);
        });
        EXPECT_EQ(name, "库存");
        EXPECT_EQ(object, "d_kccx");
        EXPECT_TRUE(same_grid);
    }
}

} // namespace
