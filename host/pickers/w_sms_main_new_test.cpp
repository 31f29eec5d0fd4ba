// The SMS window: the numbers it reads from the hand-off globals, the counter of characters and
// segments, the outbox rows of a send, the one send of a batch, and the globals left as they were.

#include "host/pickers/pickers_test_fixture.h"

#include "host/pickers/w_sms_main_new.h"
#include "runtime/core/clock.h"
#include "runtime/core/encoding.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/static_text.h"

#include <gmock/gmock.h>

#include <fstream>

namespace host::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks the number and segment rules alone, then drives the SMS window through a scripted front
// end and compares the boxes shown, the outbox table and the messages the gateway received. A
// window test fills the two globals, registers a script and opens the window, and the script runs
// while the window is open and must close it. An answer to the batch question has to be queued
// before the click that raises it. The clock is fixed, so batch numbers and send times can be
// compared exactly.
std::string repeat(std::string_view unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

// The order of first appearance is kept: "139;138;139;" gives 139, 138. Blanks are cut before the
// comparison, so "138; 138 ;  ;139" holds 138 once, and an entry of blanks alone counts as empty.
TEST(SmsText, NumbersAreSplitAtSemicolonsOnceEachWithoutEmptyEntries) {
    struct Case {
        const char* list;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {"13800000001", {"13800000001"}},
        {"13900000002;13800000001;", {"13900000002", "13800000001"}},
        {"139;138;139;", {"139", "138"}},
        {";;138;;;", {"138"}},
        {"138; 138 ;  ;139", {"138", "139"}},
        {"", {}},
        {";", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(parse_sms_numbers(c.list), c.numbers);
    }
}

// Up to 70 characters make one segment; beyond that the whole text is divided by 67 and rounded
// up. So 71 gives 2, 134 (2 x 67) still gives 2, and 135 gives 3.
TEST(SmsText, CountsCharactersNotBytesAndSplitsLongTextsIntoSegmentsOf67) {
    struct Case {
        std::string text;
        std::int32_t characters;
        std::int32_t segments;
    };
    // The mixed case, 35 double-byte and 35 single-byte characters, is 105 bytes but 70
    // characters. In the last case a carriage return with its line feed counts as one character,
    // so four bytes give 3.
    const Case cases[] = {
        {"", 0, 0},
        {"a", 1, 1},
        {repeat("a", 70), 70, 1},
        {repeat("a", 71), 71, 2},
        {repeat("a", 134), 134, 2},
        {repeat("a", 135), 135, 3},
        {repeat("中", 70), 70, 1},
        {repeat("中", 71), 71, 2},
        {repeat("中", 35) + repeat("a", 35), 70, 1},
        {"a\r\nb", 3, 1},
    };
    for (const Case& c : cases) {
        // The texts are in the double-byte encoding, so the trace is converted to keep the failure
        // output readable.
        SCOPED_TRACE(rt::test::utf8(c.text));
        EXPECT_EQ(sms_characters(c.text), c.characters);
        EXPECT_EQ(sms_segments(sms_characters(c.text)), c.segments);
    }
}

class SmsWindowTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        // A fatal failure in the base SetUp does not stop this one by itself, and the fixture may
        // then be only half built.
        if (HasFatalFailure())
            return;
        // Boxes without a queued answer take their default button, so plain messages need no
        // script. For the batch question the default is No, so a test that forgets to confirm
        // sends nothing.
        front->set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    }

    // The count goes in as a 16-bit value, so the window's conversion of it is tested along the
    // way.
    void hand_off(const std::string& numbers, std::int16_t rows) {
        runtime->globals().set(numbers_global(), rt::Value(numbers));
        runtime->globals().set("is_shoujicount", rt::Value(rows));
    }

    // The script is registered before the open, because opening a modal window does not return
    // until it is closed. A script still left afterwards means the window never came up.
    void sms(std::function<void(w_sms_main_new&)> script) {
        driver->on_modal<w_sms_main_new>("w_sms_main_new", std::move(script));
        rt::open("w_sms_main_new");
        EXPECT_EQ(front->modal_scripts_left(), 0u);
    }

    // The next box is the question before a batch to `numbers` numbers, answered with `button`.
    void confirm(int numbers, int button = 1) {
        // The answer carries the title and the full question with its count, beside the button: 1
        // is yes and 2 is no. The count is of distinct numbers, not of the entries handed over.
        front->answer(rt::ScriptedAnswer{button, std::string("提示"),
                                         "确定要向 " + std::to_string(numbers) + " 个号码发送短信吗?"});
    }

    // Counts the whole table, so batches sent earlier in the same test are included.
    std::int32_t outbox_rows() { return count("select count ( * ) from VQ_kvrp_sms_outbox"); }
    std::string last_box_text() const {
        // Without any box this gives "", so a comparison fails plainly instead of reading the last
        // element of an empty list.
        return front->boxes().empty() ? std::string() : front->boxes().back().request.text;
    }

    // As a member it holds for the whole test. Batch numbers here start with DX20240315, followed
    // by a four-digit number that starts at 0001.
    rt::FixedClock clock{rt::DateTime(rt::Date(2024, 3, 15), rt::Time(10, 30, 0))};
};

// Of the six entries one is a repeat, one is empty and one is blank, which leaves three. The row
// count is shown as handed over, 4, and is not worked out from the entries.
TEST_F(SmsWindowTest, ShowsEachHandedNumberOnceWithTheirCount) {
    hand_off("13900000002;13800000001;13900000002;;  ;13700000003;", 4);
    sms([&](w_sms_main_new& w) {
        EXPECT_THAT(w.numbers(), ElementsAre("13900000002", "13800000001", "13700000003"));
        EXPECT_EQ(shown(*w.dw_numbers, "mobile"), w.numbers());
        EXPECT_THAT(w.st_count->text(), HasSubstr("共 3 个号码"));
        EXPECT_THAT(w.st_count->text(), HasSubstr("列表 4 行"));
        // Shows that the read-only setting made in open took effect.
        EXPECT_FALSE(w.dw_numbers->can_type());
        driver->click(*w.cb_close);
    });
}

// A batch to several numbers is sent only after the person said yes; No, the default, sends
// nothing and leaves the window as it was. One number is sent without the question.
TEST_F(SmsWindowTest, SeveralNumbersAreSentOnlyAfterTheQuestion) {
    hand_off("13900000002;13800000001;13700000003;", 3);
    sms([&](w_sms_main_new& w) {
        driver->type(*w.mle_text, "您好");
        confirm(3, 2);
        driver->click(*w.cb_send);
        // One box means that No was followed by no result message. A failed ASSERT leaves this
        // lambda only, not the test around it.
        ASSERT_EQ(front->boxes().size(), 1u);
        EXPECT_EQ(front->boxes().back().request.icon, rt::Icon::Question);
        EXPECT_EQ(front->boxes().back().request.default_button, 2);
        // Table and gateway are both checked, since a row without a message or a message without a
        // row would be wrong too.
        EXPECT_EQ(outbox_rows(), 0);
        EXPECT_TRUE(recording_sms_gateway().submitted().empty());
        EXPECT_TRUE(w.cb_send->is_enabled());
        EXPECT_EQ(w.mle_text->text(), "您好");
        // Unanswered, the question takes its default: nothing is sent either.
        driver->click(*w.cb_send);
        EXPECT_EQ(outbox_rows(), 0);
        confirm(3);
        driver->click(*w.cb_send);
        EXPECT_EQ(outbox_rows(), 3);
        driver->click(*w.cb_close);
    });
    hand_off("13700000004", 1);
    // No answer is queued here: if the question came up for one number, its default No would keep
    // the success box from appearing.
    sms([&](w_sms_main_new& w) {
        driver->type(*w.mle_text, "您好");
        driver->click(*w.cb_send);
        ASSERT_FALSE(front->boxes().empty());
        EXPECT_THAT(last_box_text(), HasSubstr("短信已发送: 1 个号码"));
        driver->click(*w.cb_close);
    });
    // Three rows from the first window and one from the second.
    EXPECT_EQ(outbox_rows(), 4);
}

// Opened again on the same hand-off, the window lists each number once.
TEST_F(SmsWindowTest, OpeningAgainListsTheNumbersOnce) {
    hand_off("13900000002;13800000001;", 2);
    sms([&](w_sms_main_new& w) {
        // The window has already been opened by the helper, so this is the second run; without the
        // reset in show_numbers the list would have four rows.
        w.open();
        EXPECT_EQ(shown(*w.dw_numbers, "mobile"), (std::vector<std::string>{"13900000002", "13800000001"}));
        driver->click(*w.cb_close);
    });
}

TEST_F(SmsWindowTest, TheCounterFollowsTheTypingInCharacters) {
    hand_off("13800000001", 1);
    struct Case {
        std::string typed;
        const char* counter;
    };
    // Both character widths are tried at the border of 70 and 71. The last text has 270 bytes,
    // which would make 5 segments if bytes were counted; its 135 characters make 3.
    const Case cases[] = {
        {"", "已输入 0 个字，分 0 条"},
        {repeat("a", 70), "已输入 70 个字，分 1 条"},
        {repeat("a", 71), "已输入 71 个字，分 2 条"},
        {repeat("中", 70), "已输入 70 个字，分 1 条"},
        {repeat("中", 71), "已输入 71 个字，分 2 条"},
        {repeat("中", 135), "已输入 135 个字，分 3 条"},
    };
    sms([&](w_sms_main_new& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.counter);
            // Typing replaces the earlier text: after 70 characters the next case counts 71, not
            // 141. The posted event must have run when this returns, or the counter would still
            // show the case before.
            driver->type(*w.mle_text, c.typed);
            EXPECT_THAT(w.st_counter->text(), HasSubstr(c.counter));
        }
        driver->click(*w.cb_close);
    });
}

// The list has three entries but two distinct numbers, so the question, the rows and the recorded
// messages all have to say 2.
TEST_F(SmsWindowTest, SendQueuesOneOutboxRowPerNumberOnceAndLeavesTheGlobals) {
    const std::string list = "13900000002;13800000001;13900000002;";
    hand_off(list, 3);
    const std::string text = "尊敬的车主：您的爱车保养到期，欢迎回厂。";
    sms([&](w_sms_main_new& w) {
        driver->type(*w.mle_text, text);
        confirm(2);
        driver->click(*w.cb_send);
        // The question and the result message.
        ASSERT_EQ(front->boxes().size(), 2u);
        EXPECT_THAT(last_box_text(), HasSubstr("2 个号码"));
        EXPECT_EQ(w.sent_batch(), "DX202403150001");
        EXPECT_FALSE(w.cb_send->is_enabled());
        EXPECT_TRUE(w.mle_text->is_display_only());
        // However the send is reached again, the batch is not sent twice.
        rt::trigger_event(w, "cb_send.clicked");
        // This refusal comes from the window's own flag, because triggering the event goes past
        // the disabled button.
        EXPECT_THAT(last_box_text(), HasSubstr("不能重复发送"));
        EXPECT_EQ(outbox_rows(), 2);
        driver->click(*w.cb_close);
    });
    EXPECT_EQ(outbox_rows(), 2);
    for (const char* number : {"13900000002", "13800000001"}) {
        SCOPED_TRACE(number);
        const char* where = " from VQ_kvrp_sms_outbox where sjhm = :n";
        EXPECT_EQ(value(std::string("select nr") + where, {rt::Value(number)}), rt::Value(text));
        EXPECT_EQ(value(std::string("select ts") + where, {rt::Value(number)}), rt::Value(std::int32_t{1}));
        EXPECT_EQ(value(std::string("select zt") + where, {rt::Value(number)}), rt::Value("已发送"));
        EXPECT_EQ(value(std::string("select pc") + where, {rt::Value(number)}), rt::Value("DX202403150001"));
        EXPECT_EQ(value(std::string("select fs_date") + where, {rt::Value(number)}),
                  rt::Value(rt::DateTime(rt::Date(2024, 3, 15), rt::Time(10, 30, 0))));
    }
    // The messages were handed over in list order, so the first entry of the list comes first.
    ASSERT_EQ(recording_sms_gateway().submitted().size(), 2u);
    EXPECT_EQ(recording_sms_gateway().submitted()[0].mobile, "13900000002");
    // The global still has its repeated number and closing semicolon; the window works on a parsed
    // copy.
    EXPECT_EQ(runtime->globals().get(numbers_global()), rt::Value(list));
    EXPECT_EQ(runtime->globals().get("is_shoujicount"), rt::Value(std::int16_t{3}));

    // Another batch the same day has the next number; a long text its segments.
    hand_off("13700000003", 1);
    sms([&](w_sms_main_new& w) {
        driver->type(*w.mle_text, repeat("中", 71));
        driver->click(*w.cb_send);
        // The first window used 0001, so the number counts on through the day and across windows.
        EXPECT_EQ(w.sent_batch(), "DX202403150002");
        driver->close_box(w);
    });
    EXPECT_EQ(value("select ts from VQ_kvrp_sms_outbox where sjhm = :n", {rt::Value("13700000003")}),
              rt::Value(std::int32_t{2}));
}

TEST_F(SmsWindowTest, TypingStopsAtWhatTheOutboxKeeps) {
    hand_off("13800000001", 1);
    sms([&](w_sms_main_new& w) {
        // 1001 double-byte characters are 2002 bytes, one character more than the 2000 bytes
        // allowed, so the last one is dropped whole.
        driver->type(*w.mle_text, repeat("中", 1001));
        EXPECT_EQ(w.mle_text->text(), repeat("中", 1000));
        // 1000 / 67 is a little under 15 and is rounded up.
        EXPECT_THAT(w.st_counter->text(), HasSubstr("已输入 1000 个字，分 15 条"));
        driver->click(*w.cb_send);
        EXPECT_EQ(w.sent_batch(), "DX202403150001");
        driver->click(*w.cb_close);
    });
    // One number was sent, so the table has a single row and no condition is needed.
    EXPECT_EQ(value("select nr from VQ_kvrp_sms_outbox"), rt::Value(repeat("中", 1000)));
    EXPECT_EQ(value("select ts from VQ_kvrp_sms_outbox"), rt::Value(std::int32_t{15}));
}

// The second text is blanks only and the last list semicolons only; both have to count as nothing
// given. The button stays enabled, so the person can correct the input and try again.
TEST_F(SmsWindowTest, NoTextOrNoNumberSendsNothing) {
    struct Case {
        const char* numbers;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"13800000001", "", "请输入短信内容!"},
        {"13800000001;", "   ", "请输入短信内容!"},
        {"", "您好", "没有接收短信的手机号码，不能发送!"},
        {";;", "您好", "没有接收短信的手机号码，不能发送!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        hand_off(c.numbers, 1);
        sms([&](w_sms_main_new& w) {
            if (!c.text.empty())
                driver->type(*w.mle_text, c.text);
            driver->click(*w.cb_send);
            EXPECT_EQ(last_box_text(), c.message);
            EXPECT_TRUE(w.cb_send->is_enabled());
            driver->click(*w.cb_close);
        });
    }
    // Checked once after the loop, which covers every case, since they share one database and one
    // gateway.
    EXPECT_EQ(outbox_rows(), 0);
    EXPECT_TRUE(recording_sms_gateway().submitted().empty());
}

// The workstation's gateway: one UTF-8 line per number in the outbox file, line breaks and
// backslashes of the text escaped without touching a double-byte character whose second byte is
// a backslash; an outbox file that cannot be written refuses the batch.
TEST_F(SmsWindowTest, TheWorkstationGatewayAppendsOneOutboxLinePerNumber) {
    // Reads the file afresh at each call. The file is UTF-8, so its lines are converted back to
    // GBK to match the literals here.
    auto outbox_lines = [&] {
        std::vector<std::string> lines;
        std::ifstream in(m_dir / "sms_outbox.txt", std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(rt::utf8_to_gbk(line));
        return lines;
    };
    hand_off("13900000002;13800000001;", 2);
    sms([&](w_sms_main_new& w) {
        // 乗 is a double-byte character whose second byte is a backslash, and the backslash after
        // it is a real one. Escaping byte by byte would double both and break the character.
        driver->type(*w.mle_text, "请回厂\r\n乗\\车");
        confirm(2);
        driver->click(*w.cb_send);
        EXPECT_EQ(w.sent_batch(), "DX202403150001");
        driver->click(*w.cb_close);
    });
    // Batch, number, segment count and text are separated by tabs. The line break has become a
    // backslash and an n, so a message stays on one line, and the real backslash is doubled.
    EXPECT_THAT(outbox_lines(), ElementsAre("DX202403150001\t13900000002\t1\t请回厂\\n乗\\\\车",
                                            "DX202403150001\t13800000001\t1\t请回厂\\n乗\\\\车"));

    // The path is that of a directory, which cannot be opened as a file for writing, so the
    // gateway has to refuse.
    set_sms_outbox_file(m_dir.string());
    hand_off("13700000003", 1);
    sms([&](w_sms_main_new& w) {
        driver->type(*w.mle_text, "您好");
        driver->click(*w.cb_send);
        EXPECT_THAT(last_box_text(), HasSubstr("短信发送失败"));
        EXPECT_EQ(w.sent_batch(), "");
        driver->click(*w.cb_close);
    });
    // Still the two rows and two lines of the first batch: the refused one left neither.
    EXPECT_EQ(outbox_rows(), 2);
    EXPECT_EQ(outbox_lines().size(), 2u);
}

// Refuses the message to one number.
class RefusingGateway : public SmsGateway {
public:
    explicit RefusingGateway(std::string refused) : m_refused(std::move(refused)) {}
    // No value means the message was refused; any other answer is the status text of a message
    // taken, which the test finds again in the outbox row.
    std::optional<std::string> submit(const SmsMessage& message) override {
        if (message.mobile == m_refused)
            return std::nullopt;
        return std::string("待发送");
    }

private:
    std::string m_refused;
};

// The gateway cannot take back what it took: refused at the second number, the first stays in the
// outbox as sent, the box says so, and only the numbers not sent stay to be sent, once each.
TEST_F(SmsWindowTest, ARefusedMessageKeepsWhatWasSentAndLeavesOnlyTheRestToSend) {
    // The gateway is set by address and lives on this stack frame, so it has to be replaced before
    // the test ends; the script does so below.
    RefusingGateway refusing("13800000001");
    set_sms_gateway(&refusing);
    hand_off("13900000002;13800000001;13700000003;", 3);
    sms([&](w_sms_main_new& w) {
        driver->type(*w.mle_text, "您好");
        confirm(3);
        driver->click(*w.cb_send);
        // The first number is taken and the second refused. The third would have been accepted,
        // yet it counts as unsent, so sending stops at the first refusal.
        EXPECT_THAT(last_box_text(), HasSubstr("已向 1 个号码发送（批次 DX202403150001），其余 2 个号码没有发送"));
        EXPECT_THAT(last_box_text(), HasSubstr("13800000001"));
        EXPECT_EQ(outbox_rows(), 1);
        EXPECT_EQ(value("select zt from VQ_kvrp_sms_outbox where sjhm = :n", {rt::Value("13900000002")}),
                  rt::Value("待发送"));
        EXPECT_TRUE(w.cb_send->is_enabled());
        EXPECT_EQ(w.dw_numbers->row_count(), 2);
        EXPECT_EQ(rt::string_of(w.dw_numbers->item(1, "mobile")), "13800000001");
        // Null brings back the recording gateway, which is why it shows just the two messages of
        // the second batch further down.
        set_sms_gateway(nullptr);
        confirm(2);
        driver->click(*w.cb_send);
        // The partial batch used up 0001, because one of its messages had left under that number.
        EXPECT_EQ(w.sent_batch(), "DX202403150002");
        driver->click(*w.cb_close);
    });
    // One row from the partial batch and two from the rest.
    EXPECT_EQ(outbox_rows(), 3);
    ASSERT_EQ(recording_sms_gateway().submitted().size(), 2u);
    EXPECT_EQ(recording_sms_gateway().submitted()[0].mobile, "13800000001");
    EXPECT_EQ(count("select count ( * ) from VQ_kvrp_sms_outbox where sjhm = '13900000002'"), 1);
}

// A batch the database cannot write (another desk holds the write lock past the wait) sends no
// message at all; once the other desk is done the same batch goes.
TEST_F(SmsWindowTest, ABatchTheDatabaseRefusesSendsNothing) {
    // A second connection to the same database file stands in for the other desk; its open write
    // transaction holds the lock.
    rt::Transaction other;
    db::test::configure(other, m_file);
    ASSERT_EQ(other.connect(), 0) << other.sql_err_text();
    ASSERT_EQ(other.begin_write(), 0) << other.sql_err_text();
    hand_off("13900000002;13800000001;", 2);
    sms([&](w_sms_main_new& w) {
        driver->type(*w.mle_text, "您好");
        confirm(2);
        driver->click(*w.cb_send);
        EXPECT_THAT(last_box_text(), HasSubstr("没有发出任何短信"));
        // The gateway has received nothing, so the database has to accept the batch before the
        // first message is submitted.
        EXPECT_TRUE(recording_sms_gateway().submitted().empty());
        EXPECT_TRUE(w.cb_send->is_enabled());
        // Gives the lock back, so the same list and text go through on the next click.
        other.rollback();
        confirm(2);
        driver->click(*w.cb_send);
        // The refused attempt took no number: this is still the first batch of the day.
        EXPECT_EQ(w.sent_batch(), "DX202403150001");
        driver->click(*w.cb_close);
    });
    other.disconnect();
    EXPECT_EQ(outbox_rows(), 2);
    EXPECT_EQ(recording_sms_gateway().submitted().size(), 2u);
}

} // namespace
} // namespace host::test
