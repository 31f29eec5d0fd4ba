// The grid menu on the system's report and list grids: a right click on a host grid offers the
// grid's commands and the two analyses, and the graph wizard or the ABC dialog opens on that very
// grid; a holder with a right-click script of its own keeps its menu.

#include "customer/windows.h"
#include "host/u_dw.h"
#include "runtime/test/gbk_printing.h"
#include "shell/system_window_test.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using rt::Value;

// A stood-in dialog that also notes the window it was opened over.
class parent_noting_dialog : public shell::test::stand_in_dialog {
public:
    static rt::Window*& last_parent() {
        static rt::Window* parent = nullptr;
        return parent;
    }
    void answer(const shell::test::DialogOpening&) override {
        last_parent() = parent_window();
        rt::close(*this);
    }
};

class GridMenuOnReports : public shell::test::SystemWindowTest {
protected:
    GridMenuOnReports() {
        runtime.globals().declare("is_shoujicount", Value(std::int16_t{0}));
        runtime.globals().declare("is_电话号码", Value(std::string()));
        runtime.globals().declare("is_报表标题", Value(std::string("测试汽修厂")));
    }

    void stand_ins(rt::Library& library) override {
        shell::test::add_stand_ins<parent_noting_dialog>(library, {"w_report_graph", "w_rep_abc", "w_set_dwfilter"});
    }

    std::vector<std::string> entry_texts(std::size_t popup) const {
        std::vector<std::string> texts;
        for (const rt::PopupEntry& e : front.popups().at(popup).request.entries)
            texts.push_back(e.text);
        return texts;
    }

    // The spending ranking with two receptionists' orders in January 2024.
    host::u_dw& ranking() {
        const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cx, cz, jcr, zje, js_date ) "
                             "values ( :c, :p, '轿车', 'O', :j, :z, :d )";
        run(insert, {Value("1"), Value("P-A"), Value("J1"), Value(120), Value("2024-01-05 10:00:00")});
        run(insert, {Value("2"), Value("P-B"), Value("J1"), Value(80), Value("2024-01-06 10:00:00")});
        run(insert, {Value("3"), Value("P-B"), Value("J2"), Value(300), Value("2024-01-07 10:00:00")});
        commit();
        auto& w = open_window<customer::w_car_crm_khcar_xfph>("w_car_crm_khcar_xfph");
        driver.pick(*w.uo_1, rt::Date(2024, 1, 1));
        driver.pick(*w.uo_2, rt::Date(2024, 1, 31));
        driver.click(*w.cb_1);
        EXPECT_GT(w.dw_report->row_count(), 0);
        return *w.dw_report;
    }
};

TEST_F(GridMenuOnReports, ARightClickOnAReportOffersTheGridCommandsAndBothAnalyses) {
    host::u_dw& grid = ranking();
    driver.dismiss_popup();
    driver.right_click_object(grid, "cp", 1);
    ASSERT_EQ(front.popups().size(), 1u);
    EXPECT_THAT(entry_texts(0),
                ::testing::ElementsAre("自定义查询……", "自定义显示字段……", "自定义排序……", "-", "统计记录总数",
                                       "统计选中记录数", "清除显示内容", "显示所有记录", "-", "第一页", "上一页",
                                       "下一页", "最后一页", "-", "图形分析", "ABC分析"));
    // The menu is gone once the pop-up closed.
    EXPECT_EQ(front.popups()[0].request.menu.get(), nullptr);
}

TEST_F(GridMenuOnReports, EachAnalysisOpensOnTheReportGridWithItsWindowAsParent) {
    host::u_dw& grid = ranking();
    const long rows = grid.row_count();
    struct Case {
        const char* entry;
        const char* window_class;
        bool over_the_report;
    };
    for (const Case& c : {Case{"m_图形分析", "w_report_graph", true}, Case{"m_abc分析", "w_rep_abc", true},
                          Case{"m_filter", "w_set_dwfilter", false}}) {
        SCOPED_TRACE(c.window_class);
        shell::test::dialog_openings().clear();
        parent_noting_dialog::last_parent() = nullptr;
        driver.choose_popup(c.entry);
        driver.right_click_object(grid, "cp", 1);
        ASSERT_EQ(shell::test::dialog_openings().size(), 1u);
        EXPECT_EQ(shell::test::dialog_openings()[0].window_class, c.window_class);
        EXPECT_EQ(shell::test::dialog_openings()[0].object_parm, &grid);
        if (c.over_the_report) {
            EXPECT_EQ(parent_noting_dialog::last_parent(), grid.window());
        }
    }
    // The rows of the report are untouched by the menu itself.
    EXPECT_EQ(grid.row_count(), rows);
}

TEST_F(GridMenuOnReports, TheCountEntryCountsTheReportRows) {
    host::u_dw& grid = ranking();
    driver.choose_popup("m_count");
    front.answer(rt::ScriptedAnswer{1, std::string("统计"), std::nullopt});
    driver.right_click_object(grid, "cp", 1);
    ASSERT_FALSE(front.boxes().empty());
    EXPECT_EQ(front.boxes().back().request.text, "记录总数：  " + std::to_string(grid.row_count()) + " 条");
}

// A holder window whose grid has a right-click script of its own.
class w_own_menu : public rt::Window {
public:
    w_own_menu() {
        dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
        dw_1->resize(1000, 600);
    }
    std::int32_t dw_1_rbuttondown(std::int32_t, std::int32_t, std::int32_t, rt::DwObject*) {
        ++own_clicks;
        return 0;
    }
    host::u_dw* dw_1;
    int own_clicks{0};
};

class GridMenuWithOwnMenu : public GridMenuOnReports {
protected:
    void classes(rt::Library& library) override {
        library.add_class<w_own_menu>("w_own_menu", "window").event("dw_1.rbuttondown", &w_own_menu::dw_1_rbuttondown);
    }
};

TEST_F(GridMenuWithOwnMenu, AHolderWithItsOwnRightClickKeepsIt) {
    auto& w = open_window<w_own_menu>("w_own_menu");
    w.dw_1->set_data_object("d_databasetime");
    w.dw_1->set_trans_object(&sqlca());
    w.dw_1->retrieve();
    driver.right_click_object(*w.dw_1, "compute_0001", 1);
    EXPECT_EQ(w.own_clicks, 1);
    EXPECT_TRUE(front.popups().empty());
}

} // namespace
