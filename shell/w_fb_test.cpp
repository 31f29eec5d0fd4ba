// The editable list base window through a descendant list: the delete question, the close
// question with each answer (and a save that fails), the posted row-changed hook and the one
// database-error message.

#include "shell/w_fb.h"

#include "runtime/dw/object_library.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/windows.h"
#include "shell/system_window_test.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using ::testing::ElementsAre;

// Each test opens a small descendant list over a two-row table and drives it by raising events by
// name. It then checks the message boxes the front end recorded, the rows in the grid's buffers
// and the rows in the database. The descendant's overrides write to one shared log, whose order
// shows when the hooks ran. Answers are queued, so each front.answer has to come before the
// command that asks. The log and the registered grid definition outlive a single test, which is
// why SetUp clears the one and the other is guarded by a flag.
std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
}

void register_objects() {
    rt::dw::add_object(rt::libraries().add("shell_w_fb_tests", {}), "d_fb_test", R"(release 9;
datawindow(units=0 processing=1 )
header(height=72 )
detail(height=64 )
table(column=(type=char(10) update=yes updatewhereclause=yes key=yes name=code dbname="t_fb.code" )
 column=(type=char(20) update=yes updatewhereclause=yes name=mc dbname="t_fb.mc" )
 retrieve="SELECT code, mc FROM t_fb ORDER BY code"
 update="t_fb" updatewhere=0 )
column(band=detail id=1 x="0" y="0" height="56" width="300" tabsequence=10 name=code )
column(band=detail id=2 x="310" y="0" height="56" width="300" tabsequence=20 name=mc )
)");
}

// A list built on the base window, as a descendant builds one.
class w_fb_list : public shell::w_fb {
public:
    // dw_1 is used here, so the base constructor must have created it before this body runs.
    w_fb_list() { dw_1->set_data_object("d_fb_test"); }
    void ue_open() override { log().push_back("ue_open"); }
    // The row count is logged with the hook to show how much of the result the grid held when the
    // hook ran.
    void dw_1_pfc_rowchanged() override { log().push_back("pfc_rowchanged rows " + std::to_string(dw_1->row_count())); }
    // The base handler runs first, so the log entry stands for a retrieve end that the base window
    // has already handled.
    std::int32_t dw_1_retrieveend(std::int32_t rowcount) override {
        shell::w_fb::dw_1_retrieveend(rowcount);
        log().push_back("retrieveend " + std::to_string(rowcount));
        return 0;
    }
};

class WFbTest : public shell::test::SystemWindowTest {
protected:
    std::string ddl() const override {
        return "CREATE TABLE t_fb (code char(10) PRIMARY KEY, mc char(20));\n";
    }
    std::string rows() const override { return "INSERT INTO t_fb VALUES ('A1', 'one'), ('A2', 'two');\n"; }
    void classes(rt::Library& library) override {
        library.add_class<w_fb_list>("w_fb_list", "w_fb");
    }
    void SetUp() override {
        // The definition has to be in the library before the window opens, because the list's
        // constructor asks for it by name.
        register_objects();
        log().clear();
        shell::test::SystemWindowTest::SetUp();
        rt::open("w_fb_list");
        w = rt::window_instance_as<w_fb_list>("w_fb_list");
        ASSERT_NE(w, nullptr);
    }

    // An event raised from outside the scripts, as a toolbar or menu command raises it: what it
    // posts runs before this returns.
    void command(std::string_view event) {
        rt::event_loop().run(event, [&] { rt::trigger_event(*w, event); });
    }
    void retrieve() { command("ue_retrieve"); }

    w_fb_list* w{nullptr};
};

TEST_F(WFbTest, OpensBoundWithoutRetrievingAndPostsUeOpen) {
    EXPECT_EQ(w->dw_1->row_count(), 0);
    // ue_open is only posted by the open, so it reaches the log when the loop runs what is
    // pending.
    rt::event_loop().run_pending();
    EXPECT_THAT(log(), ElementsAre("ue_open"));
    EXPECT_EQ(w->dw_button->background() != nullptr ? w->dw_button->background()->picture_name() : "",
              "resvqpic\\toolbar.bmp");
}

TEST_F(WFbTest, RowChangedHookRunsOnceTheRetrieveHasFinished) {
    // Running and clearing the posted ue_open first leaves only what the retrieve causes in the
    // log.
    rt::event_loop().run_pending();
    log().clear();
    retrieve();
    EXPECT_THAT(log(), ElementsAre("retrieveend 2", "pfc_rowchanged rows 2"));
}

TEST_F(WFbTest, DeleteAsksOnlyForARealCurrentRowAndNoKeepsTheRow) {
    command("ue_delete"); // empty grid: no question
    EXPECT_TRUE(front.boxes().empty());

    retrieve();
    front.answer(2); // No
    command("ue_delete");
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.title, "删除确认...");
    EXPECT_EQ(front.boxes()[0].request.text, "真的要删除这一行吗?");
    EXPECT_EQ(w->dw_1->row_count(), 2);

    front.answer(1); // Yes: into the delete buffer, nothing written
    command("ue_delete");
    EXPECT_EQ(w->dw_1->row_count(), 1);
    // The row has moved from one buffer to the other (2 rows become 1 plus 1 deleted) while the
    // table still holds both.
    EXPECT_EQ(w->dw_1->deleted_count(), 1);
    EXPECT_EQ(db_text("SELECT count(*) FROM t_fb"), "2");
}

TEST_F(WFbTest, ClosingWithoutChangesAsksNothing) {
    retrieve();
    command("ue_close");
    EXPECT_TRUE(front.boxes().empty());
    EXPECT_EQ(rt::window_instance("w_fb_list"), nullptr);
}

TEST_F(WFbTest, CloseQuestionAfterADeletionEachAnswer) {
    struct Case {
        int answer;
        bool stays_open;
        const char* rows_in_database;
    };
    // The order of the cases matters. Cancel (3) leaves the window open and the No case goes on in
    // that same window; Yes (1) comes last because it takes a row out of the table, and the other
    // cases count 2.
    for (const Case& c : {Case{3, true, "2"}, Case{2, false, "2"}, Case{1, false, "1"}}) {
        SCOPED_TRACE(c.answer);
        // After a case that closed the window, w is fetched again, since the old pointer does not
        // name the new window.
        if (rt::window_instance("w_fb_list") == nullptr) {
            rt::open("w_fb_list");
            w = rt::window_instance_as<w_fb_list>("w_fb_list");
        }
        retrieve();
        front.answer(1);
        command("ue_delete"); // only a deletion, no modified row: still asks
        // Dropping the delete question's box leaves the close question as the only one to be
        // counted below.
        front.clear();
        front.answer(c.answer);
        command("ue_close");
        ASSERT_EQ(front.boxes().size(), 1u);
        EXPECT_EQ(front.boxes()[0].request.title, "关闭");
        EXPECT_EQ(front.boxes()[0].request.text, "保存所做的改变?");
        EXPECT_EQ(front.boxes()[0].request.default_button, 3);
        EXPECT_EQ(rt::window_instance("w_fb_list") != nullptr, c.stays_open);
        if (c.stays_open) {
            EXPECT_EQ(w->dw_1->deleted_count(), 1); // Cancel keeps every change
        }
        EXPECT_EQ(db_text("SELECT count(*) FROM t_fb"), c.rows_in_database);
        front.clear();
    }
}

TEST_F(WFbTest, YesWithAFailingSaveShowsTheOneMessageAndKeepsTheWindowAndItsChanges) {
    retrieve();
    // The second row takes the first row's key: the save fails on the duplicate.
    w->dw_1->set_item(2, "code", rt::Value(std::string("A1")));
    front.answer(1); // Yes
    front.answer(1); // OK to the database-error message
    command("ue_close");
    ASSERT_EQ(front.boxes().size(), 2u);
    EXPECT_EQ(front.boxes()[1].request.title, "数据库锁定");
    EXPECT_EQ(front.boxes()[1].request.text, "请点击'刷新'按钮或退出本窗口重新进入!");
    ASSERT_NE(rt::window_instance("w_fb_list"), nullptr);
    // A failed save must not reset the row's modified status, or a later save would skip the
    // change.
    EXPECT_EQ(w->dw_1->modified_count(), 1);
    EXPECT_EQ(db_text("SELECT mc FROM t_fb WHERE code = 'A2'"), "two");
}

TEST_F(WFbTest, AListWithoutAnUpdateTableDeletesNothingAndNeverReportsASave) {
    w->dw_1->modify("DataWindow.Table.UpdateTable=''");
    retrieve();
    // The delete says that the list only shows its rows; the row stays.
    front.answer(1);
    command("ue_delete");
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.title, "删除确认...");
    EXPECT_EQ(front.boxes()[0].request.text, "此列表只供查看，不能删除!");
    EXPECT_EQ(w->dw_1->row_count(), 2);
    EXPECT_EQ(w->dw_1->deleted_count(), 0);
    front.clear();
    command("ue_close");
    EXPECT_TRUE(front.boxes().empty());
    EXPECT_EQ(rt::window_instance("w_fb_list"), nullptr);

    // A change made by code: Yes to the close question is refused, the window stays with it;
    // No closes.
    rt::open("w_fb_list");
    w = rt::window_instance_as<w_fb_list>("w_fb_list");
    w->dw_1->modify("DataWindow.Table.UpdateTable=''");
    retrieve();
    w->dw_1->delete_row(1);
    front.answer(1); // Yes
    front.answer(1); // OK
    command("ue_close");
    ASSERT_EQ(front.boxes().size(), 2u);
    EXPECT_EQ(front.boxes()[1].request.title, "关闭");
    EXPECT_EQ(front.boxes()[1].request.text, "此列表只供查看，所做的改变不能保存!");
    ASSERT_NE(rt::window_instance("w_fb_list"), nullptr);
    EXPECT_EQ(w->dw_1->deleted_count(), 1);
    front.clear();
    front.answer(2); // No
    command("ue_close");
    EXPECT_EQ(rt::window_instance("w_fb_list"), nullptr);
    EXPECT_EQ(db_text("SELECT count(*) FROM t_fb"), "2");
}

} // namespace
