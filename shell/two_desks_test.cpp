// Two desks saving at the same moment on one database file: two processes, each driving the real
// windows through the test driver, each saving a run of documents as fast as it can. Every
// document must be saved under a number of its own, with every line of it.

#include "shell/system_window_test.h"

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
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    }

    Value dispatch(rt::Object& target, const char* event, std::initializer_list<Value> args = {}) {
        return rt::event_loop().dispatch(target, event, args);
    }

    // One desk's run: `saves` tool orders, each with one line named after the desk and the order.
    // Answers what went wrong, or "" when every save succeeded.
    std::string save_tool_orders(const std::string& desk, int saves) {
        auto& w = open_window<sundry::w_repair_tool_buy_login>("w_repair_tool_buy_login");
        for (int i = 0; i < saves; ++i) {
            if (i > 0)
                dispatch(w, "ue_insert");
            const std::string line = desk + std::to_string(i);
            w.dw_1->set_item(1, "gys", Value("五金商行"));
            w.dw_1->set_item(1, "ck", Value("工具库"));
            w.dw_2->set_item(1, "pjbm", Value(line));
            w.dw_2->set_item(1, "pjmc", Value("扳手"));
            w.dw_2->set_item(1, "sl", Value(Decimal(1)));
            w.dw_2->set_item(1, "dj", Value(Decimal(3)));
            const std::size_t boxes = front.boxes().size();
            if (rt::to_long(dispatch(w, "ue_save", {Value(std::int16_t{1})})) != 1) {
                std::string why = "tool order " + line + " was not saved";
                for (std::size_t b = boxes; b < front.boxes().size(); ++b)
                    why += ": " + front.boxes()[b].request.text;
                return why;
            }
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

TEST_F(TwoDesks, ToolOrdersSavedAtOnceEachGetANumberOfTheirOwn) {
    at_two_desks([this](const std::string& desk) { return save_tool_orders(desk, saves_per_desk); });
    const long orders = 2 * saves_per_desk;
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_qipei_JH_Stock_main"), orders);
    EXPECT_EQ(db_count("select count ( distinct yw_code ) from VQ_kvrp_qipei_JH_Stock_main"), orders);
    // Every line is there, once, under its own order's number.
    EXPECT_EQ(db_count("select count ( distinct pjbm ) from VQ_kvrp_qipei_JH_Stock_detail"), orders);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_qipei_JH_Stock_detail"), orders);
    EXPECT_EQ(db_count("select count ( distinct yw_code ) from VQ_kvrp_qipei_JH_Stock_detail"), orders);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_qipei_JH_Stock_detail d where not exists ( select 1 from "
                       "VQ_kvrp_qipei_JH_Stock_main m where m.yw_code = d.yw_code )"),
              0);
    EXPECT_EQ(db_text("pragma integrity_check"), "ok");
}

} // namespace

