// Reading scenarios: malformed lines are refused with their line numbers before anything runs,
// and a well-formed scenario gives each command its fields, texts converted to GBK.

#include "apps/scenario/scenario.h"

#include <gtest/gtest.h>

namespace {

// The UTF-8 bytes of a u8 literal.
std::string u8s(const char8_t* text) {
    // A u8 literal has element type char8_t, which std::string does not accept, so the pointer is
    // reinterpreted and the bytes are copied unchanged. The copy ends at the first zero byte, so a
    // scenario text here cannot contain one.
    return reinterpret_cast<const char*>(text);
}

using scenario::Op;

// Parses each malformed text by itself and expects one error with the right line and wording, and
// no commands. Texts are u8 literals because parse takes UTF-8, whatever character set the plain
// literals of this file are compiled in.
TEST(ScenarioParse, MalformedLinesAreRefusedWithTheirLineNumber) {
    // The line counts from 1 within the case's own text. The message is matched as a substring, so
    // the rest of an error's wording can change without touching the table.
    struct Case {
        const char8_t* text;
        int line;
        const char* message; // a part of the message
    };
    const Case cases[] = {
        {u8"open w_x\nfrobnicate now\n", 2, "unknown command \"frobnicate\""},
        {u8"# a comment\ntype sle_1 \"京A\n", 2, "unterminated quote"},
        {u8"type sle_1 \"a\\\"\n", 1, "unterminated quote"},
        {u8"\n\ntype sle_1 \"a\" \"b\"\n", 3, "usage: type"},
        {u8"type dw_1 x cph \"a\"\n", 1, "the row must be a whole number"},
        {u8"type sle_1 \"a\\q\"\n", 1, "unknown escape"},
        {u8"type sle_1 \"a\"b\n", 1, "followed by a blank"},
        {u8"type sle_1 a\"b\"\n", 1, "a quote inside a word"},
        {u8"\"open\" w_x\n", 1, "begins with a command"},
        {u8"open w_x\nmodal w_pick\n  click cb_ok\n", 2, "modal block without end"},
        {u8"open w_x\nend\n", 2, "end without a modal block"},
        {u8"open w_x\nworkdir fresh\n", 2, "workdir comes before"},
        {u8"workdir fresh\nworkdir demo\n", 2, "one workdir"},
        {u8"workdir elsewhere\n", 1, "usage: workdir"},
        {u8"click dw_1 0\n", 1, "row 0 with the name of a header object"},
        {u8"click dw_1 -1 cph\n", 1, "rows count from 1"},
        {u8"rightclick dw_1\n", 1, "usage: rightclick"},
        {u8"popup\n", 1, "usage: popup"},
        {u8"click dw_1 two\n", 1, "the row must be a whole number"},
        {u8"press\n", 1, "usage: press"},
        {u8"press ctrl\n", 1, "usage: press"},
        {u8"press f13\n", 1, "unknown key"},
        {u8"expect box \"提示\"\n", 1, "usage: expect box"},
        {u8"expect box \"a\" \"b\" purple\n", 1, "the icon is one of"},
        {u8"expect colour sle_1 red\n", 1, "unknown expectation"},
        {u8"expect window w_x ajar\n", 1, "usage: expect window"},
        {u8"expect sql select 1\n", 1, "usage: expect sql"},
        {u8"clock 2026-13-01\n", 1, "is not a date"},
        {u8"clock 2026-12-01 25:00:00\n", 1, "is not a time"},
        {u8"answer 4\n", 1, "buttons 1 to 3"},
        {u8"open w_x parm\n", 1, "usage: open"},
        {u8"open w_x parm abc\n", 1, "a quoted text or a number"},
        {u8"open \"w_x\"\n", 1, "is a name"},
        {u8"sql\n", 1, "usage: sql"},
        {u8"menu \"\"\n", 1, "menu path is empty"},
        {u8"date dp_1 26-12-01\n", 1, "is not a date"},
        {u8"refused show\n", 1, "only type, sql, open"},
        {u8"refused\n", 1, "usage: refused"},
        {u8"clock server\n", 1, "usage: clock"},
        {u8"fault flood\n", 1, "unknown fault \"flood\""},
        {u8"login 007 \"王\"\n", 1, "usage: login"},
        {u8"login 007 \"王\" A1 admin\n", 1, "the rights a login can give"},
        {u8"global gs_x\n", 1, "usage: global"},
        {u8"global gs_x yes\n", 1, "a value is a quoted text"},
        {u8"random x\n", 1, "the seed must be a whole number"},
        {u8"restart now\n", 1, "usage: restart"},
        {u8"setting database_password \"x\"\n", 1, "unknown setting"},
        {u8"resize w_x 10\n", 1, "usage: resize"},
        {u8"resize w_x -1 10\n", 1, "not negative"},
        {u8"event w_x\n", 1, "usage: event"},
        {u8"click gr_1 point 0 1\n", 1, "count from 1"},
        {u8"click p_1 at x 1\n", 1, "x must be a whole number"},
        {u8"dropdown dw_1 0 d\n", 1, "rows count from 1"},
        {u8"calendar tomorrow\n", 1, "is not a date"},
        {u8"expect selected dw_1\n", 1, "usage: expect selected"},
        {u8"expect selected dw_1 0\n", 1, "rows count from 1"},
        {u8"expect protected dw_1 1 c maybe\n", 1, "usage: expect protected"},
        {u8"expect color dw_1 1 c red\n", 1, "a colour is a whole number"},
        {u8"expect visible dw_1 1 c 1\n", 1, "usage: expect visible"},
        {u8"expect popup disabled \"a\"\n", 1, "a state word follows"},
        {u8"expect graph gr_1 colours 1\n", 1, "usage: expect graph"},
        {u8"expect graph gr_1 values\n", 1, "usage: expect graph"},
        {u8"expect calendar open\n", 1, "is not a date"},
        {u8"expect cell dw_1 -1 c \"a\"\n", 1, "rows count from 1 (row 0"},
    };
    for (const Case& c : cases) {
        // The cases share the assertions below, so the trace is what tells which text failed.
        SCOPED_TRACE(u8s(c.text));
        // The temporary string lives until the end of this statement. The result may outlive it
        // because its commands and its error hold their own strings rather than views.
        const scenario::ParseResult r = scenario::parse(u8s(c.text));
        // This must be an ASSERT: the next lines dereference the error. A case that parses without
        // one therefore ends the whole test, and the cases after it are not tried.
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->line, c.line);
        EXPECT_NE(r.error->message.find(c.message), std::string::npos) << r.error->message;
        EXPECT_TRUE(r.scenario.commands.empty()) << "nothing of a malformed scenario runs";
    }
}

// Reads one long scenario and checks the commands by position. Adding a line to the text shifts
// the indexes and line numbers expected below it.
TEST(ScenarioParse, EachCommandTakesItsFieldsAndTextsBecomeGbk) {
    // The text opens with the three bytes of a UTF-8 byte order mark. They must be skipped before
    // the first line is read, or the # behind them would not begin a comment.
    const scenario::ParseResult r = scenario::parse(u8s(
        u8"\xEF\xBB\xBF# the whole language\n"
        u8"clock 2026-12-26 10:00:00\n"
        u8"workdir demo   # a comment after a command\n"
        u8"sql insert into t (a) values ('京A # not a comment')\n"
        u8"open w_probe parm \"京A\"\n"
        u8"open w_probe parm 12.5\n"
        u8"type w_probe.sle_1 \"say \\\"hi\\\"\\n\"\n"
        u8"type dw_1 3 cph \"京B\"\n"
        u8"click cb_query\n"
        u8"click dw_1 2 ctrl shift\n"
        u8"doubleclick dw_1 4 cph\n"
        u8"press F5 ctrl\n"
        u8"press end\n"
        u8"tab tab_1 2\n"
        u8"tab tab_1 \"客户\"\n"
        u8"pick ddlb_1 \"轿车\"\n"
        u8"date dp_1 none\n"
        u8"date dp_1 2026-12-01\n"
        u8"answer 2\n"
        u8"modal w_pick\n"
        u8"  type sle_code \"A1\"\n"
        u8"  modal w_inner\n"
        u8"    click cb_ok\n"
        u8"  end\n"
        u8"  click cb_ok\n"
        u8"end\n"
        u8"menu \"文件/打开\"\n"
        u8"menu w_frame m_file/m_open\n"
        u8"show\n"
        u8"expect box \"提示\" \"保存成功！\" Information\n"
        u8"expect box none\n"
        u8"expect prop cb_ok enabled false\n"
        u8"expect cell dw_1 2 cph \"京A\"\n"
        u8"expect sql \"select a, b from t\" 5 null \"null\"\n"
        u8"expect window w_pick closed\n"
        u8"close w_probe\n"
        u8"rightclick dw_1 0 cph_t\n"
        u8"popup \"删除\"\n"
        u8"popup none\n"));
    // The streamed part is evaluated only when the assertion fails, which is exactly when there is
    // an error to dereference.
    ASSERT_FALSE(r.error) << r.error->line << ": " << r.error->message;
    const std::vector<scenario::Command>& c = r.scenario.commands;
    ASSERT_EQ(c.size(), 32u);

    EXPECT_EQ(c[0].op, Op::Clock);
    EXPECT_EQ(c[0].moment, rt::DateTime(rt::Date(2026, 12, 26), rt::Time(10, 0, 0)));
    EXPECT_EQ(c[1].op, Op::Workdir);
    EXPECT_TRUE(c[1].none) << "demo";
    // The trailing comment is cut off, and so are the blanks in front of it.
    EXPECT_EQ(c[1].source, "workdir demo");
    EXPECT_EQ(c[1].line, 3);

    EXPECT_EQ(c[2].op, Op::Sql);
    // The # here follows a blank, just like the one after workdir demo, yet it stays because it
    // stands within the statement's quotes. The statement itself is written without surrounding
    // double quotes.
    EXPECT_EQ(c[2].texts.at(0), "insert into t (a) values ('京A # not a comment')");

    ASSERT_TRUE(c[3].parm);
    EXPECT_FALSE(c[3].parm->is_number);
    // The input was UTF-8 and the parsed text is GBK, so this comparison holds only when the plain
    // literals of this file are compiled as GBK. The same goes for the other Chinese texts
    // expected below.
    EXPECT_EQ(c[3].parm->text, "京A");
    ASSERT_TRUE(c[4].parm);
    EXPECT_TRUE(c[4].parm->is_number);
    // 12.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(c[4].parm->number, 12.5);

    EXPECT_EQ(c[5].target, "w_probe.sle_1");
    // After C++ has read its own escapes, the scenario holds backslash-quote twice and backslash-n
    // once; the parser turns these into two quotes and a newline.
    EXPECT_EQ(c[5].texts.at(0), "say \"hi\"\n");
    EXPECT_FALSE(c[5].has_row) << "an edit, not a grid cell";
    // With four words after type, the middle two are the row and the column: 3 and cph.
    EXPECT_EQ(c[6].number, 3);
    EXPECT_EQ(c[6].column, "cph");
    EXPECT_EQ(c[6].texts.at(0), "京B");

    EXPECT_EQ(c[7].op, Op::Click);
    EXPECT_EQ(c[7].modifiers, rt::Modifiers{});
    EXPECT_FALSE(c[7].has_row);
    // The words ctrl and shift after the row are taken as modifiers, not as the name of an object,
    // so the column stays empty.
    EXPECT_EQ(c[8].number, 2);
    EXPECT_EQ(c[8].column, "");
    EXPECT_EQ(c[8].modifiers, (rt::Modifiers{.shift = true, .ctrl = true}));
    EXPECT_EQ(c[9].op, Op::DoubleClick);
    EXPECT_EQ(c[9].column, "cph");

    // The key is written F5 in the scenario, so this also covers upper case in key names.
    EXPECT_EQ(c[10].key, static_cast<rt::Key>(116));
    EXPECT_TRUE(c[10].modifiers.ctrl);
    EXPECT_EQ(c[11].key, rt::Key::End) << "the key End, not the end of a block";

    // A bare 2 chooses the page by position, while the quoted text on the next line chooses by its
    // title. The flag is what tells the two forms apart, since an unused number is 0.
    EXPECT_TRUE(c[12].by_number);
    EXPECT_EQ(c[12].number, 2);
    EXPECT_FALSE(c[13].by_number);
    EXPECT_EQ(c[13].texts.at(0), "客户");
    EXPECT_EQ(c[14].texts.at(0), "轿车");
    EXPECT_TRUE(c[15].none);
    EXPECT_EQ(c[16].date, rt::Date(2026, 12, 1));
    EXPECT_EQ(c[17].number, 2);

    const scenario::Command& modal = c[18];
    EXPECT_EQ(modal.op, Op::Modal);
    EXPECT_EQ(modal.target, "w_pick");
    // The inner modal counts as one command of the outer block: type, modal, click. Its own click
    // is found one level deeper, which shows that the first end closes only the innermost block.
    ASSERT_EQ(modal.body.size(), 3u);
    EXPECT_EQ(modal.body[0].op, Op::Type);
    ASSERT_EQ(modal.body[1].body.size(), 1u);
    EXPECT_EQ(modal.body[1].body[0].line, 23);
    EXPECT_EQ(modal.body[2].line, 25);

    EXPECT_EQ(c[19].texts.at(0), "文件/打开");
    // With a single word after menu, that word is the path and no window is named; with two, the
    // first is the window.
    EXPECT_EQ(c[19].target, "");
    EXPECT_EQ(c[20].target, "w_frame");
    EXPECT_EQ(c[21].op, Op::Show);
    EXPECT_EQ(c[21].target, "");

    EXPECT_EQ(c[22].texts, (std::vector<std::string>{"提示", "保存成功！"}));
    // The scenario writes Information; the name is stored in lower case.
    EXPECT_EQ(c[22].icon, "information");
    EXPECT_TRUE(c[23].none);
    EXPECT_EQ(c[24].texts, (std::vector<std::string>{"enabled", "false"}));
    EXPECT_EQ(c[25].op, Op::ExpectCell);
    EXPECT_EQ(c[25].number, 2);
    EXPECT_EQ(c[26].texts.at(0), "select a, b from t");
    // Numbers stay as the text written, so 5 is compared as "5".
    EXPECT_EQ(c[26].values,
              (std::vector<std::optional<std::string>>{std::string("5"), std::nullopt, std::string("null")}))
        << "a bare null is the database's NULL, a quoted one the text";
    EXPECT_TRUE(c[27].none) << "closed";
    EXPECT_EQ(c[28].op, Op::Close);
    EXPECT_EQ(c[28].line, 36);
    EXPECT_EQ(c[29].op, Op::RightClick);
    EXPECT_TRUE(c[29].has_row) << "row 0: a header object";
    // The number is also 0 when no row is given, so only has_row shows that row 0 was really asked
    // for.
    EXPECT_EQ(c[29].number, 0);
    EXPECT_EQ(c[29].column, "cph_t");
    EXPECT_EQ(c[30].texts.at(0), "删除");
    EXPECT_TRUE(c[31].none);
}

// Covers the commands that share fields such as aspect, states, values, x and y, where each
// operation gives the field its own meaning.
TEST(ScenarioParse, TheLargerApplicationsCommandsAndTheChecksOfWhatAGridShows) {
    const scenario::ParseResult r = scenario::parse(u8s(
        u8"clock server 2027-01-05 08:30:00\n"
        u8"fault damaged-database\n"
        u8"login 0007 \"王师傅\" A07 audit\n"
        u8"random 7\n"
        u8"refused sql insert into t values ('a')\n"
        u8"refused type dw_1 2 name \"丁\"\n"
        u8"open w_graph parm control dw_1\n"
        u8"event w_x ue_note \"备注\" 12 true null\n"
        u8"click gr_1 point 1 2 ctrl\n"
        u8"doubleclick p_1 at 30 40\n"
        u8"expect popup \"删除\" disabled \"行/数\" checked disabled\n"
        u8"expect graph gr_1 values \"金额\" 50 null\n"
        u8"expect list dw_1 2 kind \"轿车\" \"货车\"\n"
        u8"expect list ddlb_1 \"1\"\n"
        u8"expect background dw_1 0 summary 536870912\n"
        u8"expect selected dw_1 1 3\n"
        u8"restart\n"));
    ASSERT_FALSE(r.error) << r.error->line << ": " << r.error->message;
    const std::vector<scenario::Command>& c = r.scenario.commands;
    // There are no comments or blocks in this text, so its 17 lines give 17 commands.
    ASSERT_EQ(c.size(), 17u);
    EXPECT_EQ(c[0].aspect, "server");
    EXPECT_EQ(c[0].moment, rt::DateTime(rt::Date(2027, 1, 5), rt::Time(8, 30, 0)));
    EXPECT_EQ(c[1].aspect, "damaged-database");
    // The first three words go to texts and the rights after them to states. The leading zeros of
    // 0007 survive because the id is kept as text.
    EXPECT_EQ(c[2].texts, (std::vector<std::string>{"0007", "王师傅", "A07"}));
    EXPECT_EQ(c[2].states, (std::vector<std::string>{"audit"}));
    EXPECT_EQ(c[3].number, 7);
    EXPECT_TRUE(c[4].refused);
    EXPECT_EQ(c[4].op, Op::Sql);
    EXPECT_EQ(c[4].texts.at(0), "insert into t values ('a')") << "the statement without the word refused";
    EXPECT_TRUE(c[5].refused);
    EXPECT_EQ(c[5].column, "name");
    ASSERT_TRUE(c[6].parm);
    EXPECT_TRUE(c[6].parm->is_control);
    EXPECT_EQ(c[6].parm->text, "dw_1");
    ASSERT_EQ(c[7].arguments.size(), 4u);
    EXPECT_EQ(c[7].arguments[0].text, "备注");
    EXPECT_EQ(c[7].arguments[1].kind, scenario::Argument::Kind::Number);
    EXPECT_EQ(c[7].arguments[1].number, 12);
    EXPECT_EQ(c[7].arguments[2].kind, scenario::Argument::Kind::Boolean);
    EXPECT_EQ(c[7].arguments[3].kind, scenario::Argument::Kind::Null);
    EXPECT_TRUE(c[8].point);
    // For a graph, x holds the series and y the point within it, both counted from 1; with at, the
    // same two fields hold a position.
    EXPECT_EQ(c[8].x, 1);
    EXPECT_EQ(c[8].y, 2);
    EXPECT_TRUE(c[8].modifiers.ctrl);
    EXPECT_TRUE(c[9].at);
    EXPECT_EQ(c[9].op, Op::DoubleClick);
    EXPECT_EQ(c[10].texts, (std::vector<std::string>{"删除", "行/数"}));
    // There is one entry per text, with its state words joined by a blank in the order written.
    // Code comparing them must not expect disabled to come first.
    EXPECT_EQ(c[10].states, (std::vector<std::string>{"disabled", "checked disabled"}));
    EXPECT_EQ(c[11].texts.at(0), "金额");
    EXPECT_FALSE(c[11].by_number);
    EXPECT_EQ(c[11].values, (std::vector<std::optional<std::string>>{std::string("50"), std::nullopt}));
    // The bare 2 and kind after the control mark a grid cell; in the ddlb_1 line the "1" is
    // quoted, so it is an entry and not a row.
    EXPECT_TRUE(c[12].has_row) << "a grid cell's list";
    EXPECT_EQ(c[12].texts, (std::vector<std::string>{"轿车", "货车"}));
    EXPECT_FALSE(c[13].has_row) << "a list box's entries, quoted";
    EXPECT_EQ(c[14].aspect, "background");
    EXPECT_EQ(c[14].number, 0);
    EXPECT_EQ(c[14].column, "summary");
    // Several rows can be listed, so they are kept as texts in values instead of in the single
    // number field.
    EXPECT_EQ(c[15].values, (std::vector<std::optional<std::string>>{std::string("1"), std::string("3")}));
    EXPECT_EQ(c[16].op, Op::Restart);
}

TEST(ScenarioParse, AFaultComesAfterTheWorkdir) {
    const scenario::ParseResult r = scenario::parse("fault missing-engine\nworkdir demo\n");
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->line, 2);
}

// Names are matched without regard to case and must match as a whole: f1 is a key, but f1x is not.
// A letter gives the key of its capital.
TEST(ScenarioParse, KeysByName) {
    EXPECT_EQ(scenario::key_named("Enter"), rt::Key::Enter);
    EXPECT_EQ(scenario::key_named("esc"), rt::Key::Escape);
    EXPECT_EQ(scenario::key_named("f1"), rt::Key::F1);
    // F5 is 116 in the test above, and seven keys further on F12 is 123, so the function keys are
    // numbered in sequence.
    EXPECT_EQ(scenario::key_named("F12"), static_cast<rt::Key>(123));
    EXPECT_EQ(scenario::key_named("a"), rt::key_of('A'));
    EXPECT_EQ(scenario::key_named("7"), rt::key_of('7'));
    EXPECT_EQ(scenario::key_named("f0"), std::nullopt);
    EXPECT_EQ(scenario::key_named("f1x"), std::nullopt);
    EXPECT_EQ(scenario::key_named("!"), std::nullopt);
}

} // namespace
