// Two desks saving at the same moment on one database file: two processes, each driving the real
// windows through the test driver (the complaint reception and the tool purchase order), each
// saving a run of documents as fast as it can. Every document must be saved under a number of its
// own, with every line of it.

#include "shell/system_window_test.h"

#include "complaint/reception/windows.h"
#include "runtime/core/decimal.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/sql/embedded.h"
#include "sundry/windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using rt::Decimal;
using rt::Value;

constexpr int saves_per_desk = 200;

class TwoDesks : public shell::test::SystemWindowTest {
protected:
    TwoDesks() {
        runtime.globals().declare("is_报表标题", Value(std::string()));
        runtime.globals().declare("gi_rowcount", Value(std::int16_t{0}));
        runtime.globals().set("gs_opername", Value(std::string("王接待")));
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    }

    Value dispatch(rt::Object& target, const char* event, std::initializer_list<Value> args = {}) {
        return rt::event_loop().dispatch(target, event, args);
    }

    // One desk's run: `saves` complaints taken at the reception and as many tool orders, one of each
    // in turn, each with one line named after the desk and the turn. Answers what went wrong, or ""
    // when every save succeeded.
    std::string save_documents(const std::string& desk, int saves) {
        auto& complaints = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
        auto& orders = open_window<sundry::w_repair_tool_buy_login>("w_repair_tool_buy_login");
        auto failure = [this](std::string why, std::size_t boxes) {
            for (std::size_t b = boxes; b < front.boxes().size(); ++b)
                why += ": " + front.boxes()[b].request.text;
            return why;
        };
        for (int i = 0; i < saves; ++i) {
            const std::string line = desk + std::to_string(i);
            press(*complaints.dw_button, "新单");
            complaints.dw_1->set_item(1, "ts_name", Value("张三"));
            complaints.dw_2->set_item(1, "zy", Value(line));
            std::size_t boxes = front.boxes().size();
            press(*complaints.dw_button, "保存");
            if (front.boxes().size() != boxes + 1 || front.boxes()[boxes].request.text != "存盘成功!")
                return failure("complaint " + line + " was not saved", boxes);

            if (i > 0)
                dispatch(orders, "ue_insert");
            orders.dw_1->set_item(1, "gys", Value("五金商行"));
            orders.dw_1->set_item(1, "ck", Value("工具库"));
            orders.dw_2->set_item(1, "pjbm", Value(line));
            orders.dw_2->set_item(1, "pjmc", Value("扳手"));
            orders.dw_2->set_item(1, "sl", Value(Decimal(1)));
            orders.dw_2->set_item(1, "dj", Value(Decimal(3)));
            boxes = front.boxes().size();
            if (rt::to_long(dispatch(orders, "ue_save", {Value(std::int16_t{1})})) != 1)
                return failure("tool order " + line + " was not saved", boxes);
        }
        return {};
    }

    // Runs `work` in two processes at once, each on a connection of its own; the test fails with
    // what a desk reports.
    template <class Work> void at_two_desks(Work work) {
        sqlca().disconnect();
        int go[2];
        int report[2][2];
        ASSERT_EQ(pipe(go), 0);
        pid_t pids[2];
        for (int d = 0; d < 2; ++d) {
            ASSERT_EQ(pipe(report[d]), 0);
            std::fflush(nullptr);
            pids[d] = fork();
            ASSERT_GE(pids[d], 0);
            if (pids[d] == 0) {
                close(go[1]);
                close(report[d][0]);
                std::string failure;
                if (sqlca().connect() != 0) {
                    failure = "no connection: " + sqlca().sql_err_text();
                } else {
                    char c = 0;
                    if (read(go[0], &c, 1) != 1) // both desks start together
                        failure = "no start";
                    else
                        failure = work(d == 0 ? "A" : "B");
                }
                if (!failure.empty() && write(report[d][1], failure.data(), failure.size()) < 0)
                    _exit(3);
                _exit(failure.empty() ? 0 : 1);
            }
            close(report[d][1]);
        }
        close(go[0]);
        const char start[2] = {'g', 'g'};
        ASSERT_EQ(write(go[1], start, 2), 2);
        close(go[1]);
        for (int d = 0; d < 2; ++d) {
            std::string failure;
            char buf[512];
            ssize_t n;
            while ((n = read(report[d][0], buf, sizeof buf)) > 0)
                failure.append(buf, static_cast<std::size_t>(n));
            close(report[d][0]);
            int status = 0;
            waitpid(pids[d], &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "desk " << d << ": " << failure;
        }
        ASSERT_EQ(sqlca().connect(), 0) << sqlca().sql_err_text();
    }
};

TEST_F(TwoDesks, ComplaintsAndToolOrdersSavedAtOnceEachGetANumberOfTheirOwn) {
    fix_server_time(rt::DateTime(rt::Date(2024, 3, 16), rt::Time(9, 30, 0)));
    at_two_desks([this](const std::string& desk) { return save_documents(desk, saves_per_desk); });
    const long documents = 2 * saves_per_desk;
    // Every complaint under a number of its own, with its line.
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu"), documents);
    EXPECT_EQ(db_count("select count ( distinct yw_code ) from VQ_kvrp_repair_shouhou_tousu"), documents);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), documents);
    EXPECT_EQ(db_count("select count ( distinct zy ) from VQ_kvrp_repair_shouhou_tousu_bz"), documents);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz b where not exists ( select 1 from "
                       "VQ_kvrp_repair_shouhou_tousu t where t.yw_code = b.yw_code )"),
              0);
    // Every tool order likewise.
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_qipei_JH_Stock_main"), documents);
    EXPECT_EQ(db_count("select count ( distinct yw_code ) from VQ_kvrp_qipei_JH_Stock_main"), documents);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_qipei_JH_Stock_detail"), documents);
    EXPECT_EQ(db_count("select count ( distinct pjbm ) from VQ_kvrp_qipei_JH_Stock_detail"), documents);
    EXPECT_EQ(db_count("select count ( distinct yw_code ) from VQ_kvrp_qipei_JH_Stock_detail"), documents);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_qipei_JH_Stock_detail d where not exists ( select 1 from "
                       "VQ_kvrp_qipei_JH_Stock_main m where m.yw_code = d.yw_code )"),
              0);
    if (!db::test::on_server()) {
        EXPECT_EQ(db_text("pragma integrity_check"), "ok");
    }
}

} // namespace

