// Edits: modified on Enter or leaving the field and only for the person's changes, an edit mask's
// modified before the clicked of the button the person goes to, typing through masks, the spin
// within minmax, byte limits, and drop-down lists.

#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/edit_mask.h"
#include "runtime/ui/multi_line_edit.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

namespace {

using rt::test::note;

// The window the tests act on. Each handler writes one line to the shared event log, most with the
// text as it stood when the handler ran, and the tests compare whole logs, so one more note in a
// handler changes the expected lists.
class w_edits : public rt::Window {
public:
    w_edits() {
        sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
        sle_1->set_tab_order(10);
        em_a = &rt::add_control<rt::EditMask>(*this, "em_a");
        em_a->set_mask("#0");
        em_a->set_spin(true);
        em_a->set_minmax("1~99");
        // The spin test counts from this text (10 + 3 = 13). Being a script's text, it leaves
        // nothing to commit.
        em_a->set_text("10");
        em_a->set_tab_order(20);
        cb_ok = &rt::add_control<rt::CommandButton>(*this, "cb_ok");
        cb_ok->set_tab_order(30);
        mle_1 = &rt::add_control<rt::MultiLineEdit>(*this, "mle_1");
        mle_1->set_tab_order(40);
        ddlb_1 = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_1");
        ddlb_1->set_sorted(false);
        // The tab orders are part of the tests: Tab goes from sle_1 to em_a, and from em_a to
        // cb_ok, whose getfocus is logged.
        ddlb_1->set_tab_order(50);
    }
    void sle_1_modified() { note("sle_1.modified " + sle_1->text()); }
    void em_a_modified() { note("em_a.modified " + em_a->text()); }
    void em_a_losefocus() { note("em_a.losefocus"); }
    void cb_ok_getfocus() { note("cb_ok.getfocus"); }
    void cb_ok_clicked() { note("cb_ok.clicked " + em_a->text()); }
    void mle_1_modified() { note("mle_1.modified"); }
    // The index counts from 1, and text() already answers the new entry while the handler runs.
    void ddlb_1_selectionchanged(std::int16_t index) {
        note("ddlb_1.selectionchanged " + std::to_string(index) + " " + ddlb_1->text());
    }

    rt::SingleLineEdit* sle_1;
    rt::EditMask* em_a;
    rt::CommandButton* cb_ok;
    rt::MultiLineEdit* mle_1;
    rt::DropDownListBox* ddlb_1;
};

class EditTest : public rt::test::UiTest {
protected:
    EditTest() {
        // The class and its events are registered before the open below, which asks for the window
        // by name.
        classes([](rt::Library& lib) {
            lib.add_class<w_edits>("w_edits", "window")
                .event("sle_1.modified", &w_edits::sle_1_modified)
                .event("em_a.modified", &w_edits::em_a_modified)
                .event("em_a.losefocus", &w_edits::em_a_losefocus)
                .event("cb_ok.getfocus", &w_edits::cb_ok_getfocus)
                .event("cb_ok.clicked", &w_edits::cb_ok_clicked)
                .event("mle_1.modified", &w_edits::mle_1_modified)
                .event("ddlb_1.selectionchanged", &w_edits::ddlb_1_selectionchanged);
        });
        rt::open("w_edits");
        w = rt::window_instance_as<w_edits>("w_edits");
        // Drops whatever opening the window logged, so each test starts with an empty log.
        rt::test::event_log().clear();
    }
    const std::vector<std::string>& log() { return rt::test::event_log(); }
    w_edits* w{nullptr};
};

TEST_F(EditTest, ModifiedRunsOnceForThePersonsChangeOnEnterOrLeaving) {
    driver.type(*w->sle_1, "TS001");
    EXPECT_TRUE(log().empty()); // typing alone commits nothing
    driver.press(rt::Key::Enter);
    driver.press(rt::Key::Enter); // nothing new to commit
    EXPECT_EQ(log(), (std::vector<std::string>{"sle_1.modified TS001"}));

    rt::test::event_log().clear();
    driver.type(*w->sle_1, "TS002");
    // Focus goes to em_a, which has no getfocus handler here, so the log holds just the commit.
    driver.press(rt::Key::Tab);
    EXPECT_EQ(log(), (std::vector<std::string>{"sle_1.modified TS002"}));

    // A script's text raises nothing and leaves nothing to commit.
    rt::test::event_log().clear();
    // Focus is still in em_a from the Tab above. Moving it to sle_1 logs em_a.losefocus, and the
    // Tab out of sle_1 then logs nothing because "code" was not typed.
    w->sle_1->set_text("code");
    driver.focus(*w->sle_1);
    driver.press(rt::Key::Tab);
    EXPECT_EQ(log(), (std::vector<std::string>{"em_a.losefocus"})); // leaving em_a for sle_1
}

// The field commits while focus is leaving it, before the button gets the focus, so the clicked
// script reads 30 and not the initial 10.
TEST_F(EditTest, EditMaskCommitsBeforeTheNextButtonsClicked) {
    driver.type(*w->em_a, "30");
    driver.click(*w->cb_ok);
    EXPECT_EQ(log(), (std::vector<std::string>{"em_a.modified 30", "em_a.losefocus", "cb_ok.getfocus",
                                               "cb_ok.clicked 30"}));
}

TEST_F(EditTest, ButtonDisabledByTheModifiedScriptTakesNoClick) {
    classes([](rt::Library& lib) {
        // em_a_modified is not virtual, so this one merely hides the base's. It runs because it is
        // registered below for the same event name. It notes nothing, which is why no
        // em_a.modified line is expected.
        struct w_guard : w_edits {
            void em_a_modified() { cb_ok->set_enabled(false); }
        };
        lib.add_class<w_guard>("w_guard", "w_edits").event("em_a.modified", &w_guard::em_a_modified);
    });
    rt::open("w_guard");
    // w_guard is local to the lambda above, so the window is held by its base type.
    auto* g = rt::window_instance_as<w_edits>("w_guard");
    rt::test::event_log().clear();
    driver.type(*g->em_a, "5");
    // Leaving em_a runs the script that disables cb_ok before the click reaches it. The button
    // then gets neither focus nor clicked, and em_a.losefocus remains alone.
    driver.click(*g->cb_ok);
    EXPECT_EQ(log(), (std::vector<std::string>{"em_a.losefocus"}));
}

TEST_F(EditTest, TypingFollowsTheMask) {
    struct Case {
        const char* mask;
        const char* typed;
        const char* shown;     // right after typing
        const char* committed; // after the commit
    };
    // Number masks pass over a refused character ("a5b" gives 5) and a typed comma; grouping
    // appears with the commit, so 1234.56 becomes 1,234.56. The date mask stops at the "x" but
    // keeps the "-" it put in after 2024, and a commit leaves the unfinished date as it is. Empty
    // text stays empty and does not become 0.
    const Case cases[] = {
        {"#0", "123", "12", "12"},
        {"#0", "a5b", "5", "5"},
        {"#0", "-7", "-7", "-7"},
        {"#0", "", "", ""},
        {"###,###.00", "1234.567", "1234.56", "1,234.56"},
        {"###,###.00", "1,234", "1234", "1,234.00"},
        {"yyyy-mm-dd", "20240501", "2024-05-01", "2024-05-01"},
        {"yyyy-mm-dd", "2024-05-01", "2024-05-01", "2024-05-01"},
        {"yyyy-mm-dd", "2024x", "2024-", "2024-"},
        {"!!-##", "ab12", "AB-12", "AB-12"},
        {"!!-##", "abxy", "AB-", "AB-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.typed);
        // The minmax "1~99" from the constructor still stands, yet -7 and 1,234.56 are accepted:
        // the range bounds the spin, not typing.
        w->em_a->set_mask(c.mask);
        // Typing replaces the text left by the previous case, so the cases do not build on each
        // other.
        driver.type(*w->em_a, c.typed);
        EXPECT_EQ(w->em_a->text(), c.shown);
        driver.press(rt::Key::Enter);
        EXPECT_EQ(w->em_a->text(), c.committed);
    }
}

TEST_F(EditTest, SpinStepsWithinMinmax) {
    driver.spin(*w->em_a, 3);
    EXPECT_EQ(w->em_a->text(), "13");
    // 13 + 200 passes the upper end and stops at 99; from there -500 stops at 1.
    driver.spin(*w->em_a, 200);
    EXPECT_EQ(w->em_a->text(), "99");
    driver.spin(*w->em_a, -500);
    EXPECT_EQ(w->em_a->text(), "1");

    // A rewritten range governs the next step; the text reads back as written.
    w->em_a->set_minmax("1~70");
    EXPECT_EQ(w->em_a->minmax(), "1~70");
    // 1 + 95 = 96 would fit the old range, so 70 shows that the new one is in force.
    driver.spin(*w->em_a, 95);
    EXPECT_EQ(w->em_a->text(), "70");

    // The spin is the person's change: committed when leaving.
    driver.press(rt::Key::Tab);
    // All the spins above add up to one uncommitted change, so modified is logged once, with the
    // last text.
    EXPECT_EQ(log(), (std::vector<std::string>{"em_a.modified 70", "em_a.losefocus", "cb_ok.getfocus"}));

    w->em_a->set_spin(false);
    EXPECT_THROW(driver.spin(*w->em_a, 1), rt::DriverError);
    EXPECT_FALSE(w->em_a->user_spin(1));
}

TEST_F(EditTest, LimitStopsTypingAtAWholeCharacter) {
    w->sle_1->set_limit(5);
    driver.type(*w->sle_1, "ab汉字");
    EXPECT_EQ(w->sle_1->text(), "ab汉"); // 4 bytes: the next character would pass the limit
    // Both "f" and "g" are over the limit, but the typing stops at the first, so this call adds
    // one beep.
    driver.type(*w->sle_1, "abcdefg");
    EXPECT_EQ(w->sle_1->text(), "abcde");
    EXPECT_EQ(front.beeps().size(), 2u) << "each time the limit stops the typing, the person hears it";
    driver.type(*w->sle_1, "abc");
    EXPECT_EQ(front.beeps().size(), 2u);
    // A negative limit is refused and the old one stays, as the "5" in the message below shows.
    EXPECT_FALSE(w->sle_1->set_limit(-1));

    // A pasted text over the limit is refused whole, with a message; one within it is taken.
    front.answer(rt::ScriptedAnswer{1, std::string("提示"), std::nullopt});
    // The refusal opens a message box, so its answer has to be scripted before the paste.
    driver.paste(*w->sle_1, "abcdef");
    EXPECT_EQ(w->sle_1->text(), "abc");
    // An assertion that ends the test, because the next line indexes the first box.
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_NE(front.boxes()[0].request.text.find("5 个字节"), std::string::npos);
    driver.paste(*w->sle_1, "ab汉");
    EXPECT_EQ(w->sle_1->text(), "ab汉");
    EXPECT_EQ(front.boxes().size(), 1u);

    w->sle_1->set_display_only(true);
    EXPECT_THROW(driver.type(*w->sle_1, "x"), rt::DriverError);
}

TEST_F(EditTest, EnterInAMultiLineEditIsALineBreak) {
    // With a default button set, an Enter that got past the edit would show up as a cb_ok line in
    // the log.
    w->cb_ok->set_default(true);
    driver.type(*w->mle_1, "第一行");
    driver.press(rt::Key::Enter);
    EXPECT_EQ(w->mle_1->text(), "第一行\r\n");
    EXPECT_TRUE(log().empty()); // neither modified nor the default button
    // The typed text and the line break are committed together, as one modified.
    driver.press(rt::Key::Tab);
    EXPECT_EQ(log(), (std::vector<std::string>{"mle_1.modified"}));
}

// ---- drop-down lists ----

TEST_F(EditTest, DropDownListEntriesAndSelection) {
    rt::DropDownListBox& list = *w->ddlb_1;
    EXPECT_EQ(list.add_item("所有状态"), 1);
    EXPECT_EQ(list.add_item("已审核"), 2);
    EXPECT_EQ(list.add_item(rt::Value::null(rt::ValueType::String)), -1); // a null adds nothing
    // Takes position 3, right after 2: the refused null left no gap.
    EXPECT_EQ(list.add_item("未审核"), 3);
    EXPECT_EQ(list.items(), (std::vector<std::string>{"所有状态", "已审核", "未审核"}));

    // SelectItem selects without an event.
    EXPECT_EQ(list.select_item(2), 2);
    EXPECT_EQ(list.text(), "已审核");
    EXPECT_EQ(list.select_item(4), -1);
    // 0 is a valid argument that clears the selection, unlike 4, which is past the three entries
    // and answers -1.
    EXPECT_EQ(list.select_item(0), 0);
    EXPECT_EQ(list.text(), "");
    EXPECT_TRUE(log().empty());

    // The person's pick raises selectionchanged with the new index, once per change.
    driver.pick(list, "未审核");
    // Entry 3 is the one just picked by its text, so nothing changes and no second event is
    // logged.
    driver.pick(list, 3);
    EXPECT_EQ(log(), (std::vector<std::string>{"ddlb_1.selectionchanged 3 未审核"}));
    EXPECT_THROW(driver.pick(list, 9), rt::DriverError);

    // Without AllowEdit only an entry's text can be set; deleting the selected entry clears it.
    EXPECT_FALSE(list.set_text("别的"));
    // Setting an entry's text also selects that entry, which gives the deletion below a selected
    // entry to remove.
    EXPECT_TRUE(list.set_text("已审核"));
    EXPECT_EQ(list.selected_index(), 2);
    EXPECT_EQ(list.delete_item(2), 2);
    EXPECT_EQ(list.selected_index(), 0);
    EXPECT_EQ(list.text(), "");
    EXPECT_THROW(driver.type(list, "x"), rt::DriverError);
}

TEST_F(EditTest, SortedListKeepsByteOrderAndAllowEditTakesTypedText) {
    rt::DropDownListBox& list = *w->ddlb_1;
    list.set_sorted(true);
    list.add_item("b");
    list.add_item("a");
    list.add_item("c");
    EXPECT_EQ(list.items(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.find_item("b"), 2);
    // "b" stands at 2, before the start given here, and the search does not wrap round to the
    // beginning.
    EXPECT_EQ(list.find_item("b", 3), -1);

    list.set_allow_edit(true);
    driver.pick(list, 2);
    // Typing over the picked "b" gives a text that matches no entry, so the selected index falls
    // back to 0.
    driver.type(list, "自己的");
    EXPECT_EQ(list.text(), "自己的");
    EXPECT_EQ(list.selected_index(), 0);
}

} // namespace
