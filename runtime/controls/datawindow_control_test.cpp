// The DataWindow control as a person and a window's scripts meet it: clicks on cells, header
// texts and buttons with their events and results, the Ctrl and Shift keys, typed edits through
// itemchanged and itemerror, Enter and Tab in the grid, the drop-down notification, the release
// of the left button and the pointer moving over the grid, scrolling and the view's Describe and
// Modify paths, the engine's own mouse selection, a new DataObject.

#include "runtime/controls/controls_test_support.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/dw_object.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/input_state.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <gmock/gmock.h>

namespace {

using rt::test::script;
using ::testing::ElementsAre;

// The handlers below log through here, so one list holds the events in the order they ran and a
// test can compare a whole sequence, not just which events came.
void note(std::string entry) {
    script().log.push_back(std::move(entry));
}

// Asks the input state while an event runs, so the answer depends on the keys being held at that
// moment. Control is appended before Shift whatever order a test names them in: both held give "
// ctrl shift", none gives an empty string and leaves the log entry as it was.
std::string keys_held() {
    std::string keys;
    if (rt::key_down(rt::Key::Control))
        keys += " ctrl";
    if (rt::key_down(rt::Key::Shift))
        keys += " shift";
    return keys;
}

// A window with a grid above a single line edit. The fixture registers its handlers under "dw_1."
// names; they log what they were given and, where a result matters, answer with what the test has
// put into script().answers.
class w_grid : public rt::Window {
public:
    w_grid() {
        dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
        dw_1->move(0, 0);
        dw_1->resize(2000, 80 + 5 * 72); // the header and five rows
        // Lower than the order 20 of sle_1. With these two controls, leaving the grid in either
        // direction ends in the edit, and Tab from the edit comes round to the grid.
        dw_1->set_tab_order(10);
        dw_1->set_data_object("d_ctl_grid");
        // The binding gives the bare event name; the handler is found under "dw_1.ue_enter", the
        // name the fixture registers. Both must agree or the key would log nothing.
        dw_1->bind_notification(rt::Notification::EnterKey, "ue_enter");
        dw_1->bind_notification(rt::Notification::DropDown, "ue_dropdown");
        sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
        // Below the grid, whose lower edge is at 440, so that a click on one control cannot hit
        // the other.
        sle_1->move(0, 600);
        sle_1->resize(400, 80);
        sle_1->set_tab_order(20);
    }

    // Runs before the current row moves. An entry reads row, dwo name, held keys, then in brackets
    // what object_at_pointer answers: a click on cz in row 3 gives "clicked 3 cz [cz\t3]". Where
    // no object lies the brackets stay empty while the dwo is still named "datawindow".
    std::int32_t dw_1_clicked(std::int32_t, std::int32_t, std::int32_t row, rt::DwObject* dwo) {
        note("clicked " + std::to_string(row) + " " + dwo->name() + keys_held() + " [" +
             rt::test::utf8(dw_1->object_at_pointer()) + "]");
        return script().answer("clicked");
    }
    std::int32_t dw_1_doubleclicked(std::int32_t, std::int32_t, std::int32_t row, rt::DwObject* dwo) {
        note("doubleclicked " + std::to_string(row) + " " + dwo->name());
        return 0;
    }
    std::int32_t dw_1_rbuttondown(std::int32_t, std::int32_t, std::int32_t row, rt::DwObject* dwo) {
        note("rbuttondown " + std::to_string(row) + " " + dwo->name());
        return 0;
    }
    std::int32_t dw_1_buttonclicked(std::int32_t row, std::int32_t, rt::DwObject* dwo) {
        note("buttonclicked " + std::to_string(row) + " " + dwo->name() + " " + dwo->type());
        return 0;
    }
    // Logs the typed text as it arrives, before the result decides whether it is stored. With
    // blank_line set, a change in the last row also adds a row while the accept is still under
    // way, which is what the Tab test needs to happen in the middle of a move.
    std::int32_t dw_1_itemchanged(std::int32_t row, rt::DwObject* dwo, std::string data) {
        note("itemchanged " + std::to_string(row) + " " + dwo->name() + " " + rt::test::utf8(data));
        // A list that keeps a blank line to type into at its end.
        if (blank_line != BlankLine::None && dw_1->current_row() == dw_1->row_count()) {
            // Row 0 appends, and the answer is the number of the new row: with one row in the
            // grid, added is 2.
            const long added = dw_1->insert_row(0);
            if (blank_line == BlankLine::AddedAndCurrent)
                dw_1->scroll_to_row(added);
        }
        return script().answer("itemchanged");
    }
    std::int32_t dw_1_itemerror(std::int32_t row, rt::DwObject* dwo, std::string data) {
        note("itemerror " + std::to_string(row) + " " + dwo->name() + " " + rt::test::utf8(data));
        return script().answer("itemerror");
    }
    std::int32_t dw_1_rowfocuschanging(std::int32_t current, std::int32_t next) {
        note("rowfocuschanging " + std::to_string(current) + " " + std::to_string(next));
        return script().answer("rowfocuschanging");
    }
    std::int32_t dw_1_rowfocuschanged(std::int32_t current) {
        note("rowfocuschanged " + std::to_string(current));
        return 0;
    }
    std::int32_t dw_1_itemfocuschanged(std::int32_t row, rt::DwObject* dwo) {
        note("itemfocuschanged " + std::to_string(row) + " " + dwo->name());
        return 0;
    }
    // Logs the column by its number, not its name: cz is 2 and je is 3 in d_ctl_grid. An answer of
    // 1 keeps the grid from doing its own Enter.
    std::int32_t dw_1_ue_enter() {
        note("ue_enter " + std::to_string(dw_1->current_column()));
        return script().answer("ue_enter");
    }
    std::int32_t dw_1_ue_dropdown() {
        note("ue_dropdown " + dw_1->current_column_name());
        return 1;
    }

    // Set in the constructor and used by the tests and by w_pointer_grid. They belong to this
    // window instance, so a test that closes the window has to fetch them again from the new one.
    rt::DataWindowControl* dw_1;
    rt::SingleLineEdit* sle_1;
    // What itemchanged does after a change in the last row: nothing, append a row and leave the
    // cursor alone, or append it and make it current. The last two differ in who moves the cursor,
    // the Tab or the script.
    enum class BlankLine { None, Added, AddedAndCurrent };
    BlankLine blank_line{BlankLine::None};
};

// Registers w_grid, opens it and keeps pointers to the window and its grid. The grid starts
// without rows; a test calls fill for as many as it needs.
class DataWindowControlTest : public rt::test::ControlsTest {
protected:
    DataWindowControlTest() {
        // Has to come before rt::open, which finds the window class by the name registered here. A
        // handler left out of this list would never reach the log, and tests that expect an empty
        // log would pass for the wrong reason.
        classes([](rt::Library& lib) {
            lib.add_class<w_grid>("w_grid", "window")
                .event("dw_1.clicked", &w_grid::dw_1_clicked)
                .event("dw_1.doubleclicked", &w_grid::dw_1_doubleclicked)
                .event("dw_1.rbuttondown", &w_grid::dw_1_rbuttondown)
                .event("dw_1.buttonclicked", &w_grid::dw_1_buttonclicked)
                .event("dw_1.itemchanged", &w_grid::dw_1_itemchanged)
                .event("dw_1.itemerror", &w_grid::dw_1_itemerror)
                .event("dw_1.rowfocuschanging", &w_grid::dw_1_rowfocuschanging)
                .event("dw_1.rowfocuschanged", &w_grid::dw_1_rowfocuschanged)
                .event("dw_1.itemfocuschanged", &w_grid::dw_1_itemfocuschanged)
                .event("dw_1.ue_enter", &w_grid::dw_1_ue_enter)
                .event("dw_1.ue_dropdown", &w_grid::dw_1_ue_dropdown);
        });
        rt::open("w_grid");
        w = rt::window_instance_as<w_grid>("w_grid");
        dw = w->dw_1;
    }

    // `count` rows: cp "P1".., cz "车主1".., je 10 * n, row 1 current.
    void fill(long count) {
        // Counts on an empty grid: insert_row(0) appends, so the row added in round r is row r.
        // With rows already there, set_item would write over the old ones and leave the new ones
        // blank.
        for (long r = 1; r <= count; ++r) {
            dw->insert_row(0);
            dw->set_item(r, "cp", rt::Value("P" + std::to_string(r)));
            dw->set_item(r, "cz", rt::Value(rt::test::from_u8(u8"车主") + std::to_string(r)));
            dw->set_item(r, "je", rt::Value(static_cast<std::int32_t>(10 * r)));
        }
        // Puts the cursor at a known cell, row 1 and cp, whatever the inserts did to it. The log
        // is cleared last so that events raised by the filling do not show up in a test's
        // expectations.
        dw->set_row(1);
        dw->set_column("cp");
        log().clear();
    }

    // Typed as w_grid even when PointerNotificationTest opens the derived window, so the tests of
    // both fixtures can use the same two pointers.
    w_grid* w{nullptr};
    rt::DataWindowControl* dw{nullptr};
};

TEST_F(DataWindowControlTest, AClickOnACellMakesItsRowAndColumnCurrentAfterClicked) {
    fill(5);
    driver.click_object(*dw, "cz", 3);
    // The order is the point: clicked comes while row 1 is still current, then the row moves (old
    // row, new row), then the column. A script in clicked can therefore still stop the move.
    EXPECT_THAT(log(), ElementsAre("clicked 3 cz [cz\t3]", "rowfocuschanging 1 3", "rowfocuschanged 3",
                                   "itemfocuschanged 3 cz"));
    EXPECT_EQ(dw->current_row(), 3);
    EXPECT_EQ(dw->current_column_name(), "cz");
    EXPECT_TRUE(dw->has_focus());

    // A click on the current row moves no row focus.
    log().clear();
    driver.click_object(*dw, "je", 3);
    EXPECT_THAT(log(), ElementsAre("clicked 3 je [je\t3]", "itemfocuschanged 3 je"));

    // A display-only column takes the row but not the column.
    log().clear();
    // The row goes from 3 to 2 but the column stays je, so no itemfocuschanged follows even though
    // the current cell is now in another row.
    driver.click_object(*dw, "xh", 2);
    EXPECT_THAT(log(), ElementsAre("clicked 2 xh [xh\t2]", "rowfocuschanging 3 2", "rowfocuschanged 2"));
    EXPECT_EQ(dw->current_column_name(), "je");
}

TEST_F(DataWindowControlTest, AHeaderClickNamesTheHeaderTextWithRowZeroAndMovesNothing) {
    fill(5);
    driver.click_object(*dw, "je_t", 0);
    EXPECT_THAT(log(), ElementsAre("clicked 0 je_t [je_t\t0]"));
    EXPECT_EQ(dw->current_row(), 1);

    // Between the header texts and below the rows there is no object: the DataWindow itself.
    log().clear();
    driver.click_at(*dw, 1500, 40);
    EXPECT_THAT(log(), ElementsAre("clicked 0 datawindow []"));
    // y is 162, which is 82 below the header: past the 72 of row 1 and so in row 2. No object is
    // shown at x 1500, so the dwo is the DataWindow, yet the row counts as clicked. The log was
    // not cleared in between and still starts with the header click.
    driver.click_at(*dw, 1500, 80 + 72 + 10);
    EXPECT_THAT(log(), ElementsAre("clicked 0 datawindow []", "clicked 2 datawindow []", "rowfocuschanging 1 2",
                                   "rowfocuschanged 2"))
        << "an empty spot of a row still names the row and takes it";
}

TEST_F(DataWindowControlTest, ClickedAnswering1KeepsTheCurrentRowAndSeesTheKeysHeld) {
    struct Case {
        const char* name;
        rt::Modifiers keys;
        const char* logged;
    };
    // The last case names shift before ctrl because designated initialisers must follow the order
    // of the members; the expected text has ctrl first because keys_held asks for it first.
    const Case cases[] = {
        {"no key", {}, "clicked 4 cp [cp\t4]"},
        {"ctrl", {.ctrl = true}, "clicked 4 cp ctrl [cp\t4]"},
        {"shift", {.shift = true}, "clicked 4 cp shift [cp\t4]"},
        {"both", {.shift = true, .ctrl = true}, "clicked 4 cp ctrl shift [cp\t4]"},
    };
    fill(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        // Set anew for each case, as each click asks for an answer. Because 1 keeps row 1 current,
        // every case starts from the same cell and the log holds nothing but the clicked entry.
        script().answers["clicked"] = {1};
        driver.click_object(*dw, "cp", 4, c.keys);
        EXPECT_THAT(log(), ElementsAre(c.logged));
        EXPECT_EQ(dw->current_row(), 1);
    }
    EXPECT_FALSE(rt::key_down(rt::Key::Control)) << "the keys are held for the click only";
}

TEST_F(DataWindowControlTest, TypedEditsGoThroughItemChangedWithItsResults) {
    fill(3);
    // A message box that no answer was prepared for fails the test, which is how the cases
    // expecting no box are held to that.
    front.set_unscripted(rt::UnscriptedBoxes::Fail);
    // One round per itemchanged result. The fields after it are what must be seen after the Tab:
    // the whole log, the text stored in row 2, the number of message boxes and the column the
    // cursor ends in.
    struct Case {
        const char* name;
        std::int32_t itemchanged;
        std::vector<std::string> logged;
        std::string stored;
        int boxes;
        const char* column_after;
    };
    // With 1 the itemerror handler has no scripted answer, so the default lets the engine show its
    // message, and the cursor stays in cz. With 2 the value is not stored either, but there is no
    // itemerror, no box, and the Tab goes on to je.
    const Case cases[] = {
        {"0 accepts", 0, {"itemchanged 2 cz abc", "itemfocuschanged 2 je"}, "abc", 0, "je"},
        {"1 rejects with the engine's message", 1, {"itemchanged 2 cz abc", "itemerror 2 cz abc"}, "", 1, "cz"},
        {"2 rejects silently and lets the cursor move on",
         2,
         {"itemchanged 2 cz abc", "itemfocuschanged 2 je"},
         "",
         0,
         "je"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the cell so that a stored "abc" can come from this round alone; without it the
        // value accepted in the first case would still be there in the two that refuse.
        dw->set_item(2, "cz", rt::Value(std::string()));
        driver.click_object(*dw, "cz", 2);
        // Both records are emptied after the click, so the box count and the log cover just the
        // typing and the Tab.
        front.clear();
        log().clear();
        script().answers["itemchanged"] = {c.itemchanged};
        // The box must have its answer waiting before the Tab, since the message opens while the
        // key is being handled.
        if (c.boxes > 0)
            driver.answer(1);
        driver.type_cell(*dw, "abc");
        EXPECT_TRUE(log().empty()) << "typing alone accepts nothing";
        driver.press_in(*dw, rt::Key::Tab);
        EXPECT_EQ(log(), c.logged);
        EXPECT_EQ(rt::string_of(dw->item(2, "cz")), c.stored);
        EXPECT_EQ(static_cast<int>(front.boxes().size()), c.boxes);
        EXPECT_EQ(dw->current_column_name(), c.column_after);
        // The refused edit still waits in the cell: the person clears it.
        if (dw->engine().has_pending_edit())
            dw->set_edit_text("");
    }
}

TEST_F(DataWindowControlTest, AValueTheRuleRefusesGoesToItemErrorAndLeavingTheGridAcceptsTheEdit) {
    fill(2);
    driver.click_object(*dw, "je", 1);
    log().clear();
    script().answers["itemerror"] = {1};
    driver.type_cell(*dw, "-5");
    driver.press_in(*dw, rt::Key::Enter);
    // The user event runs first, then the edit is accepted. The column's rule refuses -5 before
    // itemchanged is asked, so itemerror is the only item event. No row event follows: a dropped
    // value keeps the cursor in row 1 although row 2 exists.
    EXPECT_THAT(log(), ElementsAre("ue_enter 3", "itemerror 1 je -5"));
    EXPECT_TRUE(front.boxes().empty()) << "itemerror 1 drops the value without the engine's message";
    EXPECT_EQ(rt::to_double(dw->item(1, "je")), 10);

    // The edit is also accepted when the focus leaves the grid.
    log().clear();
    // Typing again works without a click because the cursor never left je in row 1. Moving the
    // focus to another control accepts the edit just as a key in the grid would, but moves no row.
    driver.type_cell(*dw, "12.5");
    driver.focus(*w->sle_1);
    EXPECT_THAT(log(), ElementsAre("itemchanged 1 je 12.5"));
    EXPECT_EQ(rt::to_double(dw->item(1, "je")), 12.5);
    EXPECT_EQ(dw->current_row(), 1);
}

TEST_F(DataWindowControlTest, TypingIsRefusedWhereTheCellTakesNoInput) {
    fill(2);
    driver.click_object(*dw, "cp", 1);
    // Fourteen letters against a limit of ten: the first ten stay in the cell and the typing ends
    // with a single beep, not one for each of the four left over.
    driver.type_cell(*dw, "ABCDEFGHIJKLMN");
    EXPECT_EQ(dw->edit_text(), "ABCDEFGHIJ") << "the column's limit of 10 bytes stops the typing";
    EXPECT_EQ(front.beeps().size(), 1u);
    // Prepared for the message box that the refused paste opens. The pasted text has 11
    // characters, one more than the column takes.
    front.answer(rt::ScriptedAnswer{1, std::string("提示"), std::nullopt});
    driver.paste_cell(*dw, "12345678901");
    EXPECT_EQ(dw->edit_text(), "ABCDEFGHIJ") << "a pasted text over the limit is refused, not cut";
    EXPECT_EQ(front.boxes().size(), 1u);
    // Replaces the full cell with a text inside the limit and accepts it, so no edit is pending
    // when the DataWindow becomes read-only.
    dw->set_edit_text(rt::test::from_u8(u8"京A1234"));
    dw->accept_text();

    dw->modify("DataWindow.ReadOnly=yes");
    EXPECT_THROW(driver.type_cell(*dw, "x"), rt::DriverError);
    // The value before the tab is the plain setting, the expression after it is worked out per
    // row: 1 (protected) in row 1, 0 in row 2. The same command lifts read-only, so the refusal
    // that follows comes from the protection alone.
    dw->modify("DataWindow.ReadOnly=no cp.protect='0\tif(getrow()=1,1,0)'");
    EXPECT_THROW(driver.type_cell(*dw, "x"), rt::DriverError) << "protected in row 1";
    driver.click_object(*dw, "cp", 2);
    EXPECT_NO_THROW(driver.type_cell(*dw, "x"));
}

TEST_F(DataWindowControlTest, EnterMovesToTheNextRowUnlessItsUserEventAnswers1) {
    fill(3);
    driver.click_object(*dw, "cz", 1);
    log().clear();
    driver.press_in(*dw, rt::Key::Enter);
    // Enter keeps the column, so the row events come without an itemfocuschanged.
    EXPECT_THAT(log(), ElementsAre("ue_enter 2", "rowfocuschanging 1 2", "rowfocuschanged 2"));
    EXPECT_EQ(dw->current_column_name(), "cz");

    log().clear();
    script().answers["ue_enter"] = {1};
    driver.press_in(*dw, rt::Key::Enter);
    EXPECT_THAT(log(), ElementsAre("ue_enter 2"));
    EXPECT_EQ(dw->current_row(), 2);

    // "Move on as Tab" from the Enter handler: the next column, then the next row's first.
    script().during = [&](const std::string& event) {
        // The handler moves the cursor itself and then answers 1. Without that answer the grid
        // would do its own Enter as well and go down a row on top of the Tab.
        if (event == "ue_enter")
            dw->send_tab();
    };
    // One answer for each of the three presses below. From cz in row 2 they lead to je, to xz, and
    // then to cp in row 3; the display-only xh is passed over.
    script().answers["ue_enter"] = {1, 1, 1};
    driver.press_in(*dw, rt::Key::Enter);
    EXPECT_EQ(dw->current_column_name(), "je");
    driver.press_in(*dw, rt::Key::Enter);
    EXPECT_EQ(dw->current_column_name(), "xz");
    driver.press_in(*dw, rt::Key::Enter);
    EXPECT_EQ(dw->current_row(), 3);
    EXPECT_EQ(dw->current_column_name(), "cp");
}

TEST_F(DataWindowControlTest, TabAndShiftTabGoThroughTheGridsCellsThenOnToTheNextControl) {
    fill(2);
    driver.click_object(*dw, "xz", 1);
    // xz is the last column Tab reaches, so the move goes on into the next row at cp; Shift+Tab
    // then undoes exactly that step.
    driver.press_in(*dw, rt::Key::Tab);
    EXPECT_EQ(dw->current_row(), 2);
    EXPECT_EQ(dw->current_column_name(), "cp");
    driver.press_in(*dw, rt::Key::Tab, {.shift = true});
    EXPECT_EQ(dw->current_row(), 1);
    EXPECT_EQ(dw->current_column_name(), "xz");
    // Past the last cell: the next control, the cell where it was (its edit accepted).
    driver.click_object(*dw, "xz", 2);
    driver.press_in(*dw, rt::Key::Tab);
    EXPECT_TRUE(w->sle_1->has_focus());
    EXPECT_EQ(dw->current_row(), 2);
    EXPECT_EQ(dw->current_column_name(), "xz");
    // Back into the grid at its cell; before the first cell, Shift+Tab goes back to the edit.
    driver.press(*w, rt::Key::Tab, {.shift = true});
    EXPECT_TRUE(dw->has_focus());
    driver.click_object(*dw, "cp", 1);
    driver.type_cell(*dw, "P9");
    // Row 1, cp is the first cell, so there is nowhere to go back to inside the grid. The edit is
    // accepted before the focus leaves, which the stored "P9" shows.
    driver.press_in(*dw, rt::Key::Tab, {.shift = true});
    EXPECT_TRUE(w->sle_1->has_focus());
    EXPECT_EQ(dw->item_string(1, "cp").as<std::string>(), "P9");
}

// The change of the last cell adds a blank last line: Tab from that cell goes on into the new
// line (where the script makes the line current, the cursor stays where the script put it), and
// on from its last cell, left unchanged, to the next control.
TEST_F(DataWindowControlTest, TabFromTheLastCellGoesIntoTheLineItsChangeAdded) {
    // lands_in is the column the cursor is in after the first Tab, tabs_to_leave how many more it
    // takes to reach sle_1 from there.
    struct Case {
        w_grid::BlankLine blank;
        const char* lands_in;
        int tabs_to_leave;
    };
    // When the row is merely added, the Tab moves on from cz in row 1 to cp in row 2, and two more
    // Tabs (to cz, then out) leave. When the script has made row 2 current, the cursor is already
    // there in cz and the Tab does not move it again, so one more leaves.
    const Case cases[] = {{w_grid::BlankLine::Added, "cp", 2}, {w_grid::BlankLine::AddedAndCurrent, "cz", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blank == w_grid::BlankLine::Added ? "added" : "added and made current");
        // The second round still has the two rows of the first, and fill needs an empty grid.
        while (dw->row_count() > 0)
            dw->delete_row(1);
        fill(1);
        // Takes je and xz out of the tab order, which makes cz the last cell of the row and, with
        // one row, of the whole grid.
        dw->modify("je.TabSequence=0 xz.TabSequence=0");
        w->blank_line = c.blank;
        driver.click_object(*dw, "cz", 1);
        driver.type_cell(*dw, "Z1");
        driver.press_in(*dw, rt::Key::Tab);
        EXPECT_TRUE(dw->has_focus());
        ASSERT_EQ(dw->row_count(), 2);
        EXPECT_EQ(dw->current_row(), 2);
        EXPECT_EQ(dw->current_column_name(), c.lands_in);
        for (int i = 0; i < c.tabs_to_leave; ++i)
            driver.press_in(*dw, rt::Key::Tab);
        EXPECT_TRUE(w->sle_1->has_focus());
        // Tabbing through row 2 passes its last cell with nothing typed. No itemchanged is raised,
        // so the handler cannot add a third row and the Tab gets out of the grid.
        EXPECT_EQ(dw->row_count(), 2) << "an unchanged cell adds no line";
        EXPECT_EQ(dw->item_string(1, "cz").as<std::string>(), "Z1");
        // Switched off, and the focus put back on the grid, before the next round empties and
        // refills it.
        w->blank_line = w_grid::BlankLine::None;
        driver.focus(*dw);
    }
}

TEST_F(DataWindowControlTest, TabPassesThroughAGridWithoutACellToGoTo) {
    // No rows: Tab goes on at once, both ways.
    driver.focus(*dw);
    // Without rows the grid still takes the focus but has no cell to offer, so one Tab must be
    // enough to get out. Otherwise a person would be caught in an empty grid.
    driver.press_in(*dw, rt::Key::Tab);
    EXPECT_TRUE(w->sle_1->has_focus());
    driver.press(*w, rt::Key::Tab);
    EXPECT_TRUE(dw->has_focus());
    driver.press_in(*dw, rt::Key::Tab, {.shift = true});
    EXPECT_TRUE(w->sle_1->has_focus());
    // Rows but no column Tab reaches (a report).
    fill(2);
    // These four are the columns Tab stops at, xh being display only. At 0 none is left, so the
    // rows alone give Tab no target.
    for (const char* column : {"cp", "cz", "je", "xz"})
        dw->modify(std::string(column) + ".TabSequence=0");
    driver.press(*w, rt::Key::Tab);
    ASSERT_TRUE(dw->has_focus());
    driver.press_in(*dw, rt::Key::Tab);
    EXPECT_TRUE(w->sle_1->has_focus());
}

TEST_F(DataWindowControlTest, TheWindowsOwnKeyRoutingLeavesTabToTheFocusedGrid) {
    fill(2);
    driver.click_object(*dw, "cz", 1);
    // The key goes to the window here, not straight to the grid as with press_in. The focused grid
    // claims it first, so the column changes from cz to je instead of the focus going to sle_1.
    driver.press(*w, rt::Key::Tab);
    EXPECT_EQ(dw->current_column_name(), "je");
    EXPECT_TRUE(dw->has_focus()) << "the window's focus stays on the grid";
    driver.press(*w, rt::Key::Tab, {.shift = true});
    EXPECT_EQ(dw->current_column_name(), "cz");
    driver.press(*w, rt::Key::Enter);
    EXPECT_EQ(dw->current_row(), 2);

    // Elsewhere Tab is the window's again: from the edit back to the grid, its cell unchanged.
    driver.click(*w->sle_1);
    driver.press(*w, rt::Key::Tab);
    EXPECT_TRUE(dw->has_focus());
    EXPECT_EQ(dw->current_column_name(), "cz");
}

TEST_F(DataWindowControlTest, APrintedGridReachesTheFrontEndWithItsPages) {
    fill(3);
    EXPECT_EQ(dw->print(), 1);
    ASSERT_EQ(front.print_jobs().size(), 1u);
    const rt::PrintJobRecord& job = front.print_jobs().back();
    EXPECT_TRUE(job.started);
    EXPECT_EQ(job.job.dialog, false);
    EXPECT_EQ(job.pages, std::optional<std::size_t>(1));
    ASSERT_EQ(job.printed.size(), 1u);
    const std::vector<std::string> texts = job.printed[0].texts();
    EXPECT_THAT(texts, ::testing::Contains("Owner"));
    EXPECT_THAT(texts, ::testing::Contains(rt::test::from_u8(u8"车主3")));
    // Finds how far down the page a text is drawn, by its exact wording. A missing text is
    // reported as a failure and answered with 0.0, so the test runs on; both returns must have the
    // same type, since the lambda's return type is deduced from them.
    auto top_of = [&](const std::string& text) {
        for (const rt::DisplayItem& item : job.printed[0].items()) {
            if (item.kind == rt::ItemKind::Text && item.text == text)
                return item.rect.y;
        }
        ADD_FAILURE() << "no text " << rt::test::utf8(text);
        return 0.0;
    };
    EXPECT_LT(top_of("Owner"), top_of("P1"));
    EXPECT_LT(top_of("P1"), top_of("P2")) << "the rows go down the page in order";

    // A job whose print dialog the person cancels is not opened.
    front.cancel_next_print_dialog();
    // A cancelled dialog answers -1 but still leaves a record, with started false. The cancelling
    // covers one dialog: the next open gets a job number.
    EXPECT_EQ(rt::Runtime::current().print_spooler().open("x", true), -1);
    EXPECT_EQ(front.print_jobs().back().started, false);
    const long number = rt::Runtime::current().print_spooler().open("x", true);
    // Stops the test here if no job was opened, so close is not called with a number that stands
    // for no job.
    ASSERT_GT(number, 0);
    EXPECT_EQ(rt::Runtime::current().print_spooler().close(number), 1);
    EXPECT_EQ(front.print_jobs().back().pages, std::optional<std::size_t>(0)) << "nothing drawn, no page";
}

TEST_F(DataWindowControlTest, ACheckBoxCellChangesAtTheClick) {
    fill(2);
    driver.click_object(*dw, "xz", 2);
    // The itemchanged comes last, after the row and column have moved, and without a Tab or Enter:
    // a check box has no typing to wait for, so its new state is accepted within the click. fill
    // leaves xz unset, and the first click turns it to Y.
    EXPECT_THAT(log(), ElementsAre("clicked 2 xz [xz\t2]", "rowfocuschanging 1 2", "rowfocuschanged 2",
                                   "itemfocuschanged 2 xz", "itemchanged 2 xz Y"));
    EXPECT_EQ(rt::string_of(dw->item(2, "xz")), "Y");
    driver.click_object(*dw, "xz", 2);
    EXPECT_EQ(rt::string_of(dw->item(2, "xz")), "N");
}

// The space bar on the focused grid changes a current check box cell as a click does, and only
// such a cell that takes input.
TEST_F(DataWindowControlTest, TheSpaceBarChangesACurrentCheckBoxCell) {
    fill(2);
    driver.click_object(*dw, "je", 2);
    ASSERT_TRUE(dw->has_focus());
    // je is current and the grid has the focus, so the kind of column is the one reason left for
    // the refusal.
    EXPECT_FALSE(dw->user_toggle_check()) << "a figure is no check box";
    driver.press_in(*dw, rt::Key::Tab);
    ASSERT_EQ(dw->current_column_name(), "xz");
    log().clear();
    EXPECT_TRUE(dw->user_toggle_check());
    EXPECT_THAT(log(), ElementsAre("itemchanged 2 xz Y"));
    EXPECT_EQ(rt::string_of(dw->item(2, "xz")), "Y");
    EXPECT_TRUE(dw->user_toggle_check());
    EXPECT_EQ(rt::string_of(dw->item(2, "xz")), "N");

    dw->modify("DataWindow.ReadOnly=Yes");
    EXPECT_FALSE(dw->user_toggle_check());
    // Read-only is lifted before the focus goes to sle_1, so the next refusal can come from
    // nothing but the missing focus. The cell must still hold N after both refusals.
    dw->modify("DataWindow.ReadOnly=No");
    driver.click(*w->sle_1);
    EXPECT_FALSE(dw->user_toggle_check()) << "the grid has no focus";
    EXPECT_EQ(rt::string_of(dw->item(2, "xz")), "N");
}

TEST_F(DataWindowControlTest, DoubleAndRightClicksRaiseTheirEvents) {
    fill(2);
    driver.double_click_object(*dw, "cz", 2);
    EXPECT_EQ(log().back(), "doubleclicked 2 cz");
    log().clear();
    // A header text gives row 0 here too. The current row stays 2, where the double click before
    // it had put the cursor.
    driver.right_click_object(*dw, "cp_t", 0);
    EXPECT_THAT(log(), ElementsAre("rbuttondown 0 cp_t"));
    EXPECT_EQ(dw->current_row(), 2);
}

TEST_F(DataWindowControlTest, ButtonsRaiseButtonClickedAfterClickedAndDropDownsTheirNotification) {
    // A form in place of the grid, as it has the button and the drop-down columns the test needs.
    // The new definition has no rows, so one is inserted and made current before anything is
    // clicked.
    dw->set_data_object("d_ctl_form");
    dw->insert_row(0);
    dw->set_row(1);
    log().clear();
    driver.click_object(*dw, "b_1", 1);
    // The button lies in the row that is already current and is no column, so no focus event comes
    // between clicked and buttonclicked.
    EXPECT_THAT(log(), ElementsAre("clicked 1 b_1 [b_1\t1]", "buttonclicked 1 b_1 button"));

    driver.click_object(*dw, "yw_code", 1);
    EXPECT_THROW(driver.drop_down(*dw), rt::DriverError) << "an edit column has no drop-down";
    driver.click_object(*dw, "ts_date", 1);
    // Cleared after the click on ts_date, so the first entry is its drop-down. The click on
    // cl_time logs events of its own in between, which is why the checks look at the two ends of
    // the log.
    log().clear();
    driver.drop_down(*dw);
    driver.click_object(*dw, "cl_time", 1);
    driver.drop_down(*dw);
    EXPECT_EQ(log().front(), "ue_dropdown ts_date");
    EXPECT_EQ(log().back(), "ue_dropdown cl_time");
}

TEST_F(DataWindowControlTest, ScrollingMovesTheRowsShownAndTheCurrentRow) {
    fill(20);
    EXPECT_EQ(dw->first_row_on_page(), 1);
    EXPECT_EQ(dw->last_row_on_page(), 5);
    // Several paths in one call are answered in order, with a line break between them. The two
    // spellings of "datawindow" show that case does not matter.
    EXPECT_EQ(dw->describe("datawindow.firstrowonpage DataWindow.LastRowOnPage"), "1\n5");

    // A page is the five rows in view, so the top goes from 1 to 6 to 11 and back to 6. The cursor
    // goes with it, unlike a drag of the scroll bar.
    EXPECT_EQ(dw->scroll_next_page(), 6);
    EXPECT_EQ(dw->current_row(), 6);
    EXPECT_EQ(dw->scroll_next_page(), 11);
    EXPECT_EQ(dw->scroll_prior_page(), 6);

    dw->scroll_to_row(100); // past the end: the last row
    EXPECT_EQ(dw->current_row(), 20);
    // The last row is shown at the bottom, not the top: 20 - 5 + 1 = 16. That is as far as the
    // view goes, so another page forward leaves it there.
    EXPECT_EQ(dw->first_row_on_page(), 16);
    EXPECT_EQ(dw->scroll_next_page(), 16) << "the last page stays";
    dw->scroll_to_row(0);
    EXPECT_EQ(dw->current_row(), 1);
    EXPECT_EQ(dw->first_row_on_page(), 1);

    // A row made current by a script is brought into view.
    dw->set_row(9);
    EXPECT_EQ(dw->first_row_on_page(), 5);
    // Four rows of 72 lie above the top row, so the position is 288.
    EXPECT_EQ(dw->describe("DataWindow.VerticalScrollPosition"), std::to_string(4 * 72));

    // Clicks hit what is shown.
    driver.click_object(*dw, "cp", 7);
    EXPECT_EQ(log().back(), "rowfocuschanged 7");
    EXPECT_THROW(driver.click_object(*dw, "cp", 2), rt::DriverError) << "row 2 is scrolled out of view";

    // Rows going away pull the view back.
    dw->reset();
    // With no rows the answers differ: the first row on the page is 0, scroll_to_row still answers
    // 1 and does nothing, and the page scroll answers -1.
    EXPECT_EQ(dw->first_row_on_page(), 0);
    EXPECT_EQ(dw->scroll_to_row(3), 1);
    EXPECT_EQ(dw->scroll_next_page(), -1);
}

TEST_F(DataWindowControlTest, TheViewsPathsAreDescribedAndModifiedBesideTheDefinitions) {
    fill(3);
    EXPECT_EQ(dw->describe("DataWindow.HorizontalScrollPosition"), "0");
    // One command string may mix a path of the view with one of the definition; an empty answer
    // means both were taken.
    EXPECT_EQ(dw->modify("DataWindow.HorizontalScrollPosition=100 cp.tag='plate'"), "");
    // cz.x stays 319 although the view is scrolled by 100: Describe answers where the object is in
    // the layout, not where it appears in the control, which is now 219.
    EXPECT_EQ(dw->describe("datawindow.horizontalscrollposition cp.tag cz.x"), "100\nplate\n319");
    EXPECT_EQ(dw->horizontal_scroll_position(), 100);

    // The header text of cp now starts left of the control's edge: its centre is what is clicked.
    driver.click_object(*dw, "cz_t", 0);
    EXPECT_EQ(log().back(), "clicked 0 cz_t [cz_t\t0]");

    // When the definition's part fails, the view does not change either.
    EXPECT_NE(dw->modify("DataWindow.HorizontalScrollPosition='0' nothing.x=1"), "");
    EXPECT_EQ(dw->horizontal_scroll_position(), 100);
    EXPECT_NE(dw->modify("DataWindow.HorizontalScrollPosition='-4'"), "");
    EXPECT_EQ(dw->horizontal_scroll_position(), 100);
    EXPECT_EQ(dw->modify("datawindow.horizontalscrollposition='0'"), "");
    EXPECT_EQ(dw->horizontal_scroll_position(), 0);
}

TEST_F(DataWindowControlTest, ADraggedColumnWidthMovesTheColumnsToItsRight) {
    fill(1);
    driver.resize_column(*dw, "cz", 600);
    // cz goes from 400 to 600 and its header text with it. je, to the right, moves by the same
    // 200, from 729 to 929; cp, to the left, stays at 9.
    EXPECT_EQ(dw->describe("cz.width cz_t.width je.x cp.x"), "600\n600\n929\n9");
    // Clicks go by the dragged layout, so je is hit at its new place.
    driver.click_object(*dw, "je", 1);
    EXPECT_EQ(dw->current_column_name(), "je");
    EXPECT_THROW(driver.resize_column(*dw, "cz_t", 10), rt::DriverError) << "a header text is no column";
    // Even setting the same name again counts as a new DataObject and drops the dragged width,
    // which was kept in the view and not in the definition.
    dw->set_data_object("d_ctl_grid");
    EXPECT_EQ(dw->describe("cz.width"), "400") << "a new DataObject starts the view afresh";
}

TEST_F(DataWindowControlTest, WhileRedrawIsOffTheFrontEndIsToldNothingAndThenOnce) {
    fill(3);
    // Forgets what opening and filling the grid reported, so the list holds just what happens from
    // here on.
    front.changes.clear();
    EXPECT_EQ(dw->set_redraw(false), 1);
    for (long r = 1; r <= 10; ++r)
        dw->insert_row(0);
    dw->set_item(2, "cp", rt::Value("X"));
    dw->scroll_to_row(12);
    dw->set_horizontal_scroll_position(50);
    EXPECT_TRUE(front.changes.empty());
    dw->set_redraw(true);
    // Ten new rows, a changed item and two scrolls come out as a single entry. What changed is not
    // listed, so the front end has to draw the whole control again.
    EXPECT_THAT(front.changes, ElementsAre("dw_1.redraw"));
    dw->set_redraw(true);
    EXPECT_THAT(front.changes, ElementsAre("dw_1.redraw")) << "nothing changed since";
    // Row 12 had been scrolled into view, which put row 8 at the top. Going back to row 1 moves
    // the top again, and with redraw on this is reported by its own name.
    dw->scroll_to_row(1);
    EXPECT_EQ(front.changes.back(), "dw_1.firstrow");
}

TEST_F(DataWindowControlTest, TheEnginesMouseSelectionCanBeSwitchedOff) {
    fill(5);
    // Dragged upwards, from row 4 to row 2: the direction does not matter. selected_row(n) answers
    // the next selected row after n, so the chain 2, 3, 4, 0 proves that exactly these three are
    // selected.
    driver.drag_rows(*dw, 4, 2);
    EXPECT_EQ(dw->selected_row(0), 2);
    EXPECT_EQ(dw->selected_row(2), 3);
    EXPECT_EQ(dw->selected_row(3), 4);
    EXPECT_EQ(dw->selected_row(4), 0);

    // Row 0 stands for all rows. The selection has to be gone first, or the drag that should
    // select nothing could not be told from the old one.
    dw->select_row(0, false);
    EXPECT_EQ(dw->modify("Datawindow.Selected.Mouse='No'"), "");
    driver.drag_rows(*dw, 1, 5);
    EXPECT_EQ(dw->selected_row(0), 0);
    // Clicks never select by themselves.
    driver.click_object(*dw, "cp", 3);
    EXPECT_FALSE(dw->is_selected(3));
}

TEST_F(DataWindowControlTest, ANewDataObjectDropsTheRowsAndAnUnknownOneChangesNothing) {
    fill(8);
    dw->scroll_to_row(8);
    // The old definition, its rows and their data must outlive a name that is not found, so the
    // lookup has to succeed before anything is dropped.
    EXPECT_EQ(dw->set_data_object("d_no_such_object"), -1);
    EXPECT_EQ(dw->row_count(), 8);
    // The property goes the same way as set_data_object and drops the rows as well; its name is
    // found in any case. An unknown object makes it answer false where the method answers -1.
    EXPECT_TRUE(rt::set_property(*dw, "dataobject", rt::Value("d_ctl_form")));
    EXPECT_EQ(rt::get_property(*dw, "DataObject").as_string(), "d_ctl_form");
    EXPECT_EQ(dw->row_count(), 0);
    EXPECT_EQ(dw->describe("datawindow.firstrowonpage"), "0");
    EXPECT_FALSE(rt::set_property(*dw, "dataobject", rt::Value("d_no_such_object")));
}

// A grid whose window binds user events to the release of the left button and to the pointer
// moving over the grid.
class w_pointer_grid : public w_grid {
public:
    // Runs after the constructor of w_grid, so dw_1 already exists and has its other bindings.
    w_pointer_grid() {
        dw_1->bind_notification(rt::Notification::LButtonUp, "ue_lbuttonup");
        dw_1->bind_notification(rt::Notification::MouseMove, "ue_mousemove");
    }
    // Logs the current row as well, because the release is expected after the row has moved; were
    // it raised earlier, the entry would still show the old row.
    std::int32_t dw_1_ue_lbuttonup(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) {
        note("lbuttonup " + std::to_string(row) + " " + dwo->name() + keys_held() + " at " + std::to_string(xpos) +
             "," + std::to_string(ypos) + " current " + std::to_string(dw_1->current_row()));
        return 0;
    }
    std::int32_t dw_1_ue_mousemove(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) {
        note("mousemove " + std::to_string(row) + " " + dwo->name() + " at " + std::to_string(xpos) + "," +
             std::to_string(ypos));
        return 0;
    }
};

// The same tests' surroundings with w_pointer_grid in place of w_grid. It is a fixture of its own
// so that the logs of the other tests stay free of pointer entries.
class PointerNotificationTest : public DataWindowControlTest {
protected:
    PointerNotificationTest() {
        // Names w_grid as the parent, which the base fixture has registered by now. Through it the
        // window keeps the clicked and focus handlers and adds two of its own.
        classes([](rt::Library& lib) {
            lib.add_class<w_pointer_grid>("w_pointer_grid", "w_grid")
                .event("dw_1.ue_lbuttonup", &w_pointer_grid::dw_1_ue_lbuttonup)
                .event("dw_1.ue_mousemove", &w_pointer_grid::dw_1_ue_mousemove);
        });
        // The base fixture has already opened a w_grid. It is closed first, and both pointers are
        // taken again because the old ones belonged to that window.
        rt::close(*w);
        rt::open("w_pointer_grid");
        w = rt::window_instance_as<w_grid>("w_pointer_grid");
        dw = w->dw_1;
    }

    // The pointer has to be placed before the call: user_mouse_move takes no position and reads it
    // from the input state. It runs inside the event loop, as input from a person would.
    void move_to(std::int32_t x, std::int32_t y) {
        driver.point_at(*dw, x, y);
        runtime.loop().run("mousemove", [&] { dw->user_mouse_move(); });
    }
};

TEST_F(PointerNotificationTest, TheReleaseOfAClickComesAfterItsEventsWithTheKeysHeld) {
    fill(5);
    // y is 254, which is 174 below the header: two rows of 72 and 30 more, so row 3. cp was
    // already the current column, hence no itemfocuschanged in the list.
    driver.click_at(*dw, 100, 80 + 2 * 72 + 30, {.ctrl = true}); // row 3, column cp
    EXPECT_THAT(log(), ElementsAre("clicked 3 cp ctrl [cp\t3]", "rowfocuschanging 1 3", "rowfocuschanged 3",
                                   "lbuttonup 3 cp ctrl at 100,254 current 3"));

    // Clicked answering 1 keeps the row; the release still comes.
    log().clear();
    script().answers["clicked"] = {1};
    driver.click_object(*dw, "cz_t", 0, {.shift = true});
    // Stops the test if an entry is missing, since the next lines index into the log.
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[0], "clicked 0 cz_t shift [cz_t\t0]");
    EXPECT_THAT(log()[1], ::testing::StartsWith("lbuttonup 0 cz_t shift at "));

    // A double click: the second press raises doubleclicked, and its release follows.
    log().clear();
    driver.double_click_object(*dw, "je", 3);
    // The second press raises doubleclicked in place of another clicked, and each press has its
    // own release. Row 3 is still current from the first click of this test, so just the column
    // moves.
    EXPECT_THAT(log(), ElementsAre(::testing::StartsWith("clicked 3 je"), "itemfocuschanged 3 je",
                                   ::testing::StartsWith("lbuttonup 3 je"), "doubleclicked 3 je",
                                   ::testing::StartsWith("lbuttonup 3 je")));
}

TEST_F(PointerNotificationTest, APointerMoveNamesWhatLiesUnderThePointer) {
    fill(5);
    struct Case {
        std::int32_t x, y;
        const char* logged;
    };
    // Worked through: y 172 is 92 below the header, so row 2, and x 400 lies within cz (319 to
    // 719). y 378 is 298 below it, past four rows (288), so row 5. The two points above 80 are in
    // the header and give row 0.
    const Case cases[] = {
        {400, 80 + 72 + 20, "mousemove 2 cz at 400,172"},   // a cell
        {50, 30, "mousemove 0 cp_t at 50,30"},             // a header text
        {1500, 40, "mousemove 0 datawindow at 1500,40"},   // the header band between objects
        {1500, 80 + 4 * 72 + 10, "mousemove 5 datawindow at 1500,378"}, // an empty spot of row 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        log().clear();
        move_to(c.x, c.y);
        EXPECT_THAT(log(), ElementsAre(c.logged));
    }
    // The pointer has been over rows 2 and 5 by now, so row 1 still being current, with nothing
    // selected, shows that moving has no effect without a press.
    EXPECT_EQ(dw->current_row(), 1) << "moving the pointer moves no row";
    EXPECT_EQ(dw->selected_row(0), 0);
}

TEST_F(DataWindowControlTest, WithoutABoundEventThePointerNotificationsRunNothing) {
    fill(3);
    driver.point_at(*dw, 400, 100);
    bool moved = false;
    runtime.loop().run("mousemove", [&] { moved = dw->user_mouse_move(); });
    // True means the grid takes input now, not that an event ran: w_grid binds neither pointer
    // notification, and the log stays empty.
    EXPECT_TRUE(moved);
    EXPECT_TRUE(log().empty());
    driver.click_object(*dw, "cz", 2);
    // The last entry is the move of the column, so no release entry follows the click.
    EXPECT_THAT(log().back(), "itemfocuschanged 2 cz");

    // A hidden grid takes no input.
    dw->set_visible(false);
    // moved is still true from the call above, so a false afterwards can come from nothing but
    // this call.
    runtime.loop().run("mousemove", [&] { moved = dw->user_mouse_move(); });
    EXPECT_FALSE(moved);
}

} // namespace
