// AcceptText: conversion by edit style, the validation rule, itemchanged 0 / 1 / 2, itemerror
// 0 / 1 / 2 and the engine's own message, rows appended from inside itemchanged, code tables and
// check box values.

#include "runtime/dw/engine.h"
#include "runtime/dw/engine_test_support.h"

#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rt::dw {
namespace {

using ::testing::ElementsAre;

const char* const k_entry = R"(release 9;
datawindow(units=0 )
detail(height=76 )
table(column=(type=long name=qty dbname="t.qty" validation="qty > 0" validationmsg="'数量必须大于0'" )
 column=(type=char(20) name=sm dbname="t.sm" values="未回访	1/回访过,正常	2/" )
 column=(type=long name=xz dbname="t.xz" initial="0" )
 column=(type=datetime name=day dbname="t.day" )
 column=(type=char(20) name=name dbname="t.name" validation="len(gettext()) <= 4" )
 column=(type=decimal(2) name=price dbname="t.price" ) )
column(band=detail id=1 x="0" y="0" height="60" width="100" tabsequence=10 name=qty )
column(band=detail id=2 x="110" y="0" height="60" width="100" tabsequence=20 name=sm ddlb.allowedit=no )
column(band=detail id=3 x="220" y="0" height="60" width="100" tabsequence=30 name=xz checkbox.on="1" checkbox.off="0" )
column(band=detail id=4 x="330" y="0" height="60" width="100" tabsequence=40 name=day editmask.mask="yyyy-mm-dd" )
column(band=detail id=5 x="440" y="0" height="60" width="100" tabsequence=50 name=name )
column(band=detail id=6 x="550" y="0" height="60" width="100" tabsequence=60 name=price editmask.mask="###,###.00" )
)";

class AcceptTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        front.set_unscripted(UnscriptedBoxes::Fail);
        engine.set_definition(test::parse_definition(k_entry));
        engine.set_events(&events);
        engine.insert_row(0);
        engine.insert_row(0);
        engine.set_item(1, "qty", Value(std::int32_t{5}));
        engine.set_item(1, "sm", Value("1"));
        engine.reset_update();
        events.clear();
    }
    int edit(const char* column, const char* text) {
        EXPECT_EQ(engine.set_column(column), 1);
        EXPECT_EQ(engine.set_text(text), 1);
        return engine.accept_text();
    }

    Runtime runtime;
    HeadlessFrontEnd& front = runtime.install_front_end<HeadlessFrontEnd>();
    Engine engine;
    test::EventRecorder events;
};

TEST_F(AcceptTextTest, AnAcceptedValueIsStoredAfterItemChanged) {
    events.on_item_changed = [this](long row, int column) {
        // The row still holds the old value while itemchanged runs.
        EXPECT_EQ(engine.item(row, column), Value(std::int32_t{5}));
    };
    EXPECT_EQ(edit("qty", "12"), 1);
    EXPECT_THAT(events.log, ElementsAre("itemchanged 1 1 12"));
    EXPECT_EQ(engine.item(1, "qty"), Value(std::int32_t{12}));
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::DataModified);
    EXPECT_FALSE(engine.has_pending_edit());
    EXPECT_CONSISTENT(engine);

    // The same text again is no change: no event, no status.
    events.clear();
    engine.reset_update();
    EXPECT_EQ(edit("qty", "12"), 1);
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::NotModified);
}

TEST_F(AcceptTextTest, ItemChangedResults) {
    struct Case {
        long item_changed;
        long item_error;
        int result;
        std::int32_t stored;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, 7, {"itemchanged 1 1 7"}},
        {2, 0, -1, 5, {"itemchanged 1 1 7"}},                 // rejected silently, old value stays
        {1, 1, -1, 5, {"itemchanged 1 1 7", "itemerror 1 1 7"}}, // rejected, itemerror drops it quietly
        {1, 2, 1, 7, {"itemchanged 1 1 7", "itemerror 1 1 7"}},  // itemerror accepts it after all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("itemchanged " + std::to_string(c.item_changed) + ", itemerror " + std::to_string(c.item_error));
        engine.set_item(1, "qty", Value(std::int32_t{5}));
        events.clear();
        events.answers["itemchanged"] = {c.item_changed};
        events.answers["itemerror"] = {c.item_error};
        EXPECT_EQ(edit("qty", "7"), c.result);
        EXPECT_EQ(events.log, c.log);
        EXPECT_EQ(engine.item(1, "qty"), Value(c.stored));
        EXPECT_FALSE(engine.has_pending_edit());
        EXPECT_TRUE(front.boxes().empty());
    }
}

TEST_F(AcceptTextTest, RejectedValuesGetTheEnginesMessageUnlessItemErrorSaysOtherwise) {
    // The validation rule fails: itemerror, then the rule's message; the edit stays pending.
    front.answer({1, "数据窗口错误", "数量必须大于0"});
    EXPECT_EQ(edit("qty", "-3"), -1);
    EXPECT_THAT(events.log, ElementsAre("itemerror 1 1 -3"));
    EXPECT_TRUE(engine.has_pending_edit());
    EXPECT_EQ(engine.text(), "-3");
    EXPECT_EQ(engine.item(1, "qty"), Value(std::int32_t{5}));
    // Moving to another row is refused while the edit is pending and rejected.
    front.answer(1);
    EXPECT_EQ(engine.set_row(2), -1);
    EXPECT_EQ(engine.current_row(), 1);

    // A text the column's type cannot take: the engine's default text.
    engine.set_text("abc");
    front.answer({1, "数据窗口错误", "项目 'abc' 未通过有效性检查。"});
    EXPECT_EQ(engine.accept_text(), -1);

    // itemerror 1: no message, the value dropped.
    events.answers["itemerror"] = {1};
    EXPECT_EQ(engine.accept_text(), -1);
    EXPECT_FALSE(engine.has_pending_edit());
    EXPECT_EQ(front.answers_left(), 0u);
    EXPECT_EQ(engine.set_row(2), 1);

    // GetText() in a rule reads the text typed.
    events.answers["itemerror"] = {1};
    EXPECT_EQ(edit("name", "12345"), -1);
    EXPECT_EQ(edit("name", "1234"), 1);
}

TEST_F(AcceptTextTest, EditStylesTurnTextIntoData) {
    // Drop-down list: the display text chosen stores its data value.
    EXPECT_EQ(edit("sm", "回访过,正常"), 1);
    EXPECT_EQ(engine.item(1, "sm"), Value("2"));
    EXPECT_EQ(engine.lookup_display(1, "sm"), Value("回访过,正常"));
    EXPECT_EQ(engine.display_text(1, "sm"), "回访过,正常");
    EXPECT_EQ(engine.text(), "回访过,正常");
    EXPECT_EQ(edit("sm", "1"), 1) << "the data value itself";
    EXPECT_EQ(engine.item(1, "sm"), Value("1"));
    events.answers["itemerror"] = {1};
    EXPECT_EQ(edit("sm", "不在列表里"), -1);

    // Check box: only its on and off values.
    EXPECT_EQ(edit("xz", "1"), 1);
    EXPECT_EQ(engine.item(1, "xz"), Value(std::int32_t{1}));
    events.answers["itemerror"] = {1};
    EXPECT_EQ(edit("xz", "5"), -1);

    // Edit masks: a date, and a number with grouping.
    EXPECT_EQ(edit("day", "2024-05-06"), 1);
    EXPECT_EQ(engine.item(1, "day"), Value(DateTime(Date(2024, 5, 6))));
    EXPECT_EQ(engine.text(), "2024-05-06");
    EXPECT_EQ(edit("price", "1,234.50"), 1);
    EXPECT_EQ(engine.item(1, "price"), Value(*Decimal::parse("1234.5")));
    EXPECT_EQ(engine.display_text(1, "price"), "1,234.50");

    // Empty text: null for a number, "" for a string.
    EXPECT_EQ(edit("price", ""), 1);
    EXPECT_TRUE(engine.item(1, "price").is_null());
    EXPECT_EQ(edit("name", "张"), 1);
    EXPECT_EQ(edit("name", ""), 1);
    EXPECT_EQ(engine.item(1, "name"), Value(std::string()));
    EXPECT_CONSISTENT(engine);
}

TEST_F(AcceptTextTest, ItemChangedMayAppendARowAndMoveToIt) {
    // Keep a blank line at the end while the user types (the grid's own handling).
    events.on_item_changed = [this](long, int) {
        if (engine.current_row() == engine.row_count()) {
            long row = engine.insert_row(0);
            engine.set_row(row);
        }
    };
    ASSERT_EQ(engine.set_row(2), 1);
    EXPECT_EQ(edit("qty", "8"), 1);
    EXPECT_EQ(engine.row_count(), 3);
    EXPECT_EQ(engine.current_row(), 3);
    EXPECT_EQ(engine.item(2, "qty"), Value(std::int32_t{8})) << "the value lands in the row that was edited";
    EXPECT_EQ(engine.item_status(3, 0), ItemStatus::New);
    EXPECT_CONSISTENT(engine);
}

TEST_F(AcceptTextTest, AnEditWhoseRowItemChangedReplacedIsNotStoredInTheNewRows) {
    // The handler throws every row away and makes new ones: the edited row is gone, and the
    // value must not land in a row that happens to stand where it stood.
    events.on_item_changed = [this](long, int) {
        engine.reset();
        engine.insert_row(0);
        engine.insert_row(0);
    };
    EXPECT_EQ(edit("qty", "9"), 1);
    EXPECT_EQ(engine.item(1, "qty"), Value::null(ValueType::Long));
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::New);
    EXPECT_FALSE(engine.has_pending_edit());
    EXPECT_CONSISTENT(engine);
}

TEST_F(AcceptTextTest, AReadOnlyDataWindowTakesNoEdits) {
    ASSERT_EQ(engine.modify("DataWindow.ReadOnly=yes"), "");
    EXPECT_EQ(engine.set_text("9"), -1);
    EXPECT_EQ(engine.set_item(1, "qty", Value(std::int32_t{9})), 1) << "scripts still write";
}

} // namespace
} // namespace rt::dw
