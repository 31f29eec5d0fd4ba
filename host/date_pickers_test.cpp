// The date pickers and the month calendar: today at first, the no-date state, and the calendar
// opened both ways a window opens it, writing a pick into its cell or going without writing.

#include "host/dialogs/grid_dialog_support.h"
#include "host/host_test_fixture.h"
#include "host/u_dw.h"
#include "host/uo_comctl_datetime.h"
#include "host/uo_comctl_month_fordw.h"
#include "host/w_report_class.h"
#include "runtime/core/clock.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/windows.h"

namespace {

// The journal's pickers, made with the platform style: no-date check box and long date format.
class w_journal : public host::w_report_class {
public:
    w_journal() {
        // The base constructor has already made both pickers, so the style is in place before the
        // window opens.
        uo_1->set_style(1174405126);
        uo_2->set_style(1174405126);
    }
};

using DatePickers = host::test::HostTest;

TEST_F(DatePickers, StartAtTodayAndHoldNoDateOnlyWithTheCheckBox) {
    // Fixed before either window opens, because the pickers take their first value from the clock.
    rt::FixedClock clock(rt::DateTime(rt::Date(2024, 3, 5), rt::Time(8, 30, 0)));
    classes([](rt::Library& lib) {
        // The report window itself is registered under a second name, so its pickers keep their
        // default style and serve as the plain case.
        lib.add_class<host::w_report_class>("w_reminder", "w_report_class");
        lib.add_class<w_journal>("w_journal", "w_report_class");
    });
    driver.open("w_reminder");
    auto& plain = driver.window_as<host::w_report_class>("w_reminder");
    EXPECT_FALSE(plain.uo_1->allows_no_date());
    EXPECT_EQ(plain.uo_1->format(), rt::DateFormat::ShortDate);
    // Without the check box the picker refuses an empty value and keeps its day, as the 2024-03-05
    // read back below shows.
    EXPECT_FALSE(plain.uo_1->set_value(std::nullopt));
    driver.pick(*plain.uo_2, rt::Date(2024, 2, 29));
    EXPECT_EQ(host::gf_getdate(*plain.uo_1), rt::Value("2024-03-05"));
    EXPECT_EQ(host::gf_getdate(*plain.uo_2), rt::Value("2024-02-29"));

    driver.open("w_journal");
    auto& journal = driver.window_as<w_journal>("w_journal");
    EXPECT_TRUE(journal.uo_1->allows_no_date());
    EXPECT_EQ(journal.uo_1->format(), rt::DateFormat::LongDate);
    EXPECT_EQ(journal.uo_1->value(), rt::Date(2024, 3, 5));
    driver.pick(*journal.uo_1, std::nullopt);
    // No date comes back as a null value, not as an empty text. The second picker still gives
    // today, so the two do not share their state.
    EXPECT_TRUE(host::gf_getdate(*journal.uo_1).is_null());
    EXPECT_EQ(host::gf_getdate(*journal.uo_2), rt::Value("2024-03-05"));
}

// A complaint card with a real form: the calendar's own writer types the pick into the cell as
// the person would, so the form's validation and item-changed handling see it.
const char* const k_card_form = R"dw(release 9;
datawindow(units=0 color=16777215 processing=0 )
header(height=0 )
detail(height=400 )
table(column=(type=char(20) name=yw_code dbname="yw_code" )
 column=(type=datetime name=ts_date dbname="ts_date" )
 column=(type=date name=gz_date dbname="gz_date" validation="gz_date >= date('2020-01-01')" ) )
column(band=detail id=1 tabsequence=10 border="0" color="0" x="9" y="4" height="64" width="400" name=yw_code )
column(band=detail id=2 tabsequence=20 border="0" color="0" x="9" y="100" height="64" width="600" name=ts_date )
column(band=detail id=3 tabsequence=30 border="0" color="0" x="9" y="200" height="64" width="400" name=gz_date )
)dw";

class w_form_card : public rt::Window {
public:
    w_form_card() {
        set_size(4000, 2500);
        dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
        dw_1->resize(3000, 1200);
        dw_1->set_tab_order(10);
        dw_1->engine().set_definition(host::dialogs::list_definition(k_card_form), "d_card_form");
    }
    // Stands in for the control's own event script, so it first calls the control's handler and
    // then notes the call in the log that the test reads. The object may be null, in which case
    // its name is left blank.
    std::int32_t dw_1_itemchanged_user(std::int32_t row, rt::DwObject* dwo, std::string data) {
        dw_1->itemchanged_user(row, dwo, data);
        host::test::note("itemchanged_user " + std::to_string(row) + " " + (dwo != nullptr ? dwo->name() : "") +
                         " " + data);
        return 0;
    }
    // Plays the part of a window's drop-down script: it packs the cell's place and value into a
    // parameter object, opens the calendar with it and stores the reference under the global name
    // by which calendar() finds it. An earlier calendar is not closed here, so the test ends each
    // one with a pick before it opens the next.
    void drop_down(std::string_view column, bool is_date) {
        auto parm = rt::make_object<host::nvo_month_dw>();
        parm->iw_parent = ref();
        parm->idw_datawindow = dw_1->ref();
        parm->ls_colname = std::string(column);
        parm->bl_isdate = is_date;
        // Reads the current row, so the test must call set_row() before dropping down.
        const rt::Value cell = dw_1->item(dw_1->current_row(), column);
        // At most one of the two values is filled, the one that fits the cell's type. For a null
        // cell both stay unset, and the calendar then starts at today.
        if (is_date && !cell.is_null())
            parm->ld_date = cell.as<rt::Date>();
        if (!is_date && !cell.is_null())
            parm->ld_datetime = cell.as<rt::DateTime>();
        rt::ObjectRef reference;
        rt::open_user_object_with_parm(*this, reference, rt::OpenParm(parm->ref()), "uo_comctl_month_fordw", 120, 640);
        rt::globals().set(host::month_calendar_reference, rt::Value(reference));
        rt::destroy_object(std::move(parm));
    }
    host::u_dw* dw_1;
};

TEST_F(DatePickers, ThePickIsTypedIntoTheFormsCellAsThePersonsEdit) {
    rt::FixedClock clock(rt::DateTime(rt::Date(2024, 3, 5), rt::Time(8, 30, 0)));
    classes([](rt::Library& lib) {
        // Routes the event of the control dw_1 to the window's method; without this the picks
        // would leave no lines in the log.
        lib.add_class<w_form_card>("w_form_card", "window")
            .event("dw_1.itemchanged_user", &w_form_card::dw_1_itemchanged_user);
    });
    driver.open("w_form_card");
    auto& card = driver.window_as<w_form_card>("w_form_card");
    const long row = card.dw_1->insert_row(0);
    // Set from code and not typed, so it does not reach the handler: the log holds two lines after
    // two picks.
    card.dw_1->set_item(row, "ts_date", rt::Value(rt::DateTime(rt::Date(2023, 12, 1), rt::Time(14, 5, 9))));
    card.dw_1->set_row(row);
    // Gives null when the global reference no longer leads to a living calendar, which is how the
    // test sees that a pick has closed it.
    auto calendar = [&] {
        return dynamic_cast<host::uo_comctl_month_fordw*>(runtime.globals().object(host::month_calendar_reference));
    };
    // Runs inside the event loop, as a click would. A failed ASSERT_NE leaves just this lambda,
    // and the test goes on after the call. user_pick() is expected to return true even for the
    // days that the form refuses below.
    auto pick = [&](const rt::Date& day) {
        host::uo_comctl_month_fordw* c = calendar();
        ASSERT_NE(c, nullptr);
        runtime.loop().run("pick", [&] { EXPECT_TRUE(c->user_pick(day)); });
    };

    // A DATETIME cell keeps its time of day; a DATE cell takes the day.
    runtime.loop().run("ue_dropdown", [&] { card.drop_down("ts_date", false); });
    pick(rt::Date(2024, 1, 20));
    EXPECT_EQ(card.dw_1->item(row, "ts_date"), rt::Value(rt::DateTime(rt::Date(2024, 1, 20), rt::Time(14, 5, 9))));
    EXPECT_EQ(calendar(), nullptr);
    runtime.loop().run("ue_dropdown", [&] { card.drop_down("gz_date", true); });
    pick(rt::Date(2024, 2, 29));
    EXPECT_EQ(card.dw_1->item(row, "gz_date"), rt::Value(rt::Date(2024, 2, 29)));
    // The pick leaves the cell marked as modified, as typing does, so an update would include the
    // column.
    EXPECT_EQ(card.dw_1->item_status(row, "gz_date", rt::dw::Buffer::Primary), rt::dw::ItemStatus::DataModified);
    ASSERT_EQ(log().size(), 2u);
    // rfind with position 0 tests for a prefix: just the day is compared, whatever form the time
    // after it takes. The date cell's line is compared whole.
    EXPECT_EQ(log()[0].rfind("itemchanged_user 1 ts_date 2024-01-20", 0), 0u) << log()[0];
    EXPECT_EQ(log()[1], "itemchanged_user 1 gz_date 2024-02-29");

    // The column's validation refuses a day as it refuses a typed one; a protected form and a
    // read-only one keep their values.
    front.answer(1);
    runtime.loop().run("ue_dropdown", [&] { card.drop_down("gz_date", true); });
    // The form's validation asks for 2020-01-01 or later, so this day fails it and the cell keeps
    // 2024-02-29.
    pick(rt::Date(2019, 5, 1));
    EXPECT_EQ(card.dw_1->item(row, "gz_date"), rt::Value(rt::Date(2024, 2, 29)));
    EXPECT_EQ(front.boxes().size(), 1u);
    card.dw_1->set_edit_protect(true);
    runtime.loop().run("ue_dropdown", [&] { card.drop_down("gz_date", true); });
    pick(rt::Date(2024, 4, 1));
    EXPECT_EQ(card.dw_1->item(row, "gz_date"), rt::Value(rt::Date(2024, 2, 29)));
    // Protection is lifted before the form is made read-only, so the last pick tests the read-only
    // setting by itself.
    card.dw_1->set_edit_protect(false);
    card.dw_1->modify("DataWindow.ReadOnly=yes");
    runtime.loop().run("ue_dropdown", [&] { card.drop_down("gz_date", true); });
    pick(rt::Date(2024, 4, 1));
    EXPECT_EQ(card.dw_1->item(row, "gz_date"), rt::Value(rt::Date(2024, 2, 29)));
    // Still two log lines and one box: neither the refused day nor the two blocked picks reached
    // the handler, and the blocked ones raised no message.
    EXPECT_EQ(log().size(), 2u);
    EXPECT_EQ(front.boxes().size(), 1u);
}

// A card window that opens the calendar over its form `dw_1` as the complaint and follow-up
// windows do: a new instance opened invisible and then shown, or opened by class name.
class w_card : public rt::Window {
public:
    w_card() {
        set_size(4000, 2500);
        // A plain edit is enough under the name dw_1, since these tests replace the cell writer
        // and no cell is really written.
        dw_1 = &rt::add_control<rt::SingleLineEdit>(*this, "dw_1");
        dw_1->resize(3000, 1200);
        dw_1->set_tab_order(10);
        // A second place for the focus, needed to test what happens when the person leaves the
        // calendar.
        sle_other = &rt::add_control<rt::SingleLineEdit>(*this, "sle_other");
        sle_other->move(0, 1500);
        sle_other->resize(600, 88);
        sle_other->set_tab_order(20);
    }

    void drop_down(const host::MonthCalendarParameter& cell, bool by_class_name) {
        auto parm = rt::make_object<host::nvo_month_dw>();
        // Copies the cell's part of the parameter first. The test's cells leave window and control
        // empty, so filling these two before the copy would lose them again.
        static_cast<host::MonthCalendarParameter&>(*parm) = cell;
        parm->iw_parent = ref();
        parm->idw_datawindow = dw_1->ref();
        rt::ObjectRef reference = rt::globals().get(host::month_calendar_reference).as<rt::ObjectRef>();
        // Closes the calendar still open from an earlier drop-down. Skipping this would leave the
        // old one in the window while the global reference moved on to the new one. After a pick
        // or Escape the reference is no longer valid and nothing is closed.
        if (reference.is_valid())
            rt::close_user_object(*this, reference);
        if (by_class_name) {
            rt::open_user_object_with_parm(*this, reference, rt::OpenParm(parm->ref()), "uo_comctl_month_fordw", 120,
                                           640);
        } else {
            auto calendar = rt::create_object_as<host::uo_comctl_month_fordw>("uo_comctl_month_fordw");
            // Hidden until it has been placed, so it does not show up in the wrong spot; it is
            // made visible further down.
            calendar->set_visible(false);
            placed_width = calendar->width();
            // Taken before the move below, which hands the object over and leaves `calendar`
            // empty.
            reference = calendar->ref();
            rt::open_user_object_with_parm(*this, reference, std::unique_ptr<rt::Control>(std::move(calendar)),
                                           rt::OpenParm(parm->ref()), 120, 640);
        }
        rt::globals().set(host::month_calendar_reference, rt::Value(reference));
        // Null when no calendar came of the open, in which case there is nothing to raise or show.
        // Both ways of opening pass through here.
        if (auto* calendar = static_cast<rt::Control*>(reference.get())) {
            calendar->bring_to_top();
            calendar->set_visible(true);
        }
        rt::destroy_object(std::move(parm)); // the handler's local: the calendar keeps its copy
    }

    rt::SingleLineEdit* dw_1;
    rt::SingleLineEdit* sle_other;
    // The calendar's width as read before it was opened; set just on the path that makes the
    // instance first, otherwise 0.
    std::int32_t placed_width{0};
};

// One call of the cell writer. It keeps the control's name and not a reference, so whole lists can
// be compared with ==.
struct Written {
    std::string datawindow;
    std::string column;
    rt::Value value;
    friend bool operator==(const Written&, const Written&) = default;
};

class MonthCalendar : public host::test::HostTest {
protected:
    MonthCalendar() {
        classes([](rt::Library& lib) { lib.add_class<w_card>("w_card", "window"); });
        // Takes the place of the writer that edits a real form: it notes what it was given and
        // reports success, so the tests see exactly what the calendar passes on.
        host::set_date_cell_writer([this](rt::Object& dw, std::string_view column, const rt::Value& value) {
            written.push_back(Written{dw.name(), std::string(column), value});
            return true;
        });
        driver.open("w_card");
        card = &driver.window_as<w_card>("w_card");
    }
    void drop_down(const host::MonthCalendarParameter& cell, bool by_class_name) {
        runtime.loop().run("ue_dropdown", [&] { card->drop_down(cell, by_class_name); });
    }
    host::uo_comctl_month_fordw* calendar() {
        return dynamic_cast<host::uo_comctl_month_fordw*>(runtime.globals().object(host::month_calendar_reference));
    }
    void pick(const rt::Date& day) {
        host::uo_comctl_month_fordw* c = calendar();
        ASSERT_NE(c, nullptr);
        runtime.loop().run("pick", [&] { EXPECT_TRUE(c->user_pick(day)); });
    }
    // Counts the calendars among the window's controls, independently of the global reference, so
    // one that is left behind without a reference still shows.
    std::size_t calendars_in_card() const {
        std::size_t n = 0;
        for (rt::Control* c : card->controls())
            n += c->is_a("uo_comctl_month_fordw") ? 1 : 0;
        return n;
    }

    // Members are initialised before the constructor's body runs, so the clock already stands at 5
    // March 2024 when the window opens there.
    rt::FixedClock clock{rt::DateTime(rt::Date(2024, 3, 5), rt::Time(8, 30, 0))};
    std::vector<Written> written;
    w_card* card{nullptr};
};

// A window may need the calendar's size to place it before making one, so the class-wide values
// must be set from the start and agree with a new instance.
TEST_F(MonthCalendar, HasItsSizeBeforeAnyInstanceExists) {
    EXPECT_GT(host::uo_comctl_month_fordw::class_width, 0);
    EXPECT_GT(host::uo_comctl_month_fordw::class_height, 0);
    auto made = rt::make_object<host::uo_comctl_month_fordw>();
    EXPECT_EQ(made->width(), host::uo_comctl_month_fordw::class_width);
    EXPECT_EQ(made->height(), host::uo_comctl_month_fordw::class_height);
    rt::destroy_object(std::move(made));
}

TEST_F(MonthCalendar, PickGoesIntoTheCellAsDateOrDatetimeThenTheCalendarGoes) {
    const struct {
        const char* name;
        bool by_class_name;
        // The two leading empty members are the window and the control, which w_card::drop_down()
        // fills in.
        host::MonthCalendarParameter cell;
        // The day the calendar opens on: the cell's own day, or the fixed today when the cell is
        // null.
        rt::Date shown;
        // A datetime cell keeps its time, so 14:05:09 stays with the picked day. A null one has
        // none to keep and gets 00:00:00, and a date cell gets the bare day.
        rt::Value expected;
    } cases[] = {
        {"datetime cell, instance made first", false,
         {{}, {}, "ts_date", std::nullopt, rt::DateTime(rt::Date(2023, 12, 1), rt::Time(14, 5, 9)), false},
         rt::Date(2023, 12, 1), rt::Value(rt::DateTime(rt::Date(2024, 1, 20), rt::Time(14, 5, 9)))},
        {"null datetime cell", false, {{}, {}, "chulitime", std::nullopt, std::nullopt, false}, rt::Date(2024, 3, 5),
         rt::Value(rt::DateTime(rt::Date(2024, 1, 20), rt::Time(0, 0, 0)))},
        {"date cell, by class name", true, {{}, {}, "gz_date", rt::Date(2022, 6, 30), std::nullopt, true},
         rt::Date(2022, 6, 30), rt::Value(rt::Date(2024, 1, 20))},
        {"null date cell, by class name", true, {{}, {}, "gz_date", std::nullopt, std::nullopt, true},
         rt::Date(2024, 3, 5), rt::Value(rt::Date(2024, 1, 20))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the comparison below also proves that a pick writes exactly
        // once.
        written.clear();
        drop_down(c.cell, c.by_class_name);
        host::uo_comctl_month_fordw* shown = calendar();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->has_parameter());
        EXPECT_EQ(shown->parameter().ls_colname, c.cell.ls_colname);
        EXPECT_EQ(shown->parameter().iw_parent.get(), card);
        EXPECT_EQ(shown->shown_date(), c.shown);
        EXPECT_EQ(shown->x(), 120);
        EXPECT_EQ(shown->y(), 640);
        // The calendar needs the focus from the start: Escape must reach it, and losing the focus
        // is what closes it.
        EXPECT_TRUE(shown->has_focus());
        if (!c.by_class_name) {
            EXPECT_EQ(card->placed_width, host::uo_comctl_month_fordw::class_width);
        }

        pick(rt::Date(2024, 1, 20));
        EXPECT_EQ(written, (std::vector<Written>{{"dw_1", c.cell.ls_colname, c.expected}}));
        EXPECT_EQ(calendar(), nullptr);
        EXPECT_EQ(calendars_in_card(), 0u);
    }
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(MonthCalendar, EscapeOrLeavingItClosesWithoutWriting) {
    const host::MonthCalendarParameter cell{{}, {}, "ts_date", std::nullopt, std::nullopt, false};
    drop_down(cell, false);
    driver.press(rt::Key::Escape);
    EXPECT_EQ(calendar(), nullptr);
    EXPECT_EQ(calendars_in_card(), 0u);

    drop_down(cell, true);
    driver.focus(*card->sle_other);
    EXPECT_EQ(calendar(), nullptr);
    EXPECT_EQ(calendars_in_card(), 0u);
    // Closing the calendar must not pull the focus back from the control the person went to.
    EXPECT_TRUE(card->sle_other->has_focus());
    EXPECT_TRUE(written.empty());
}

TEST_F(MonthCalendar, ASecondDropDownLeavesOneCalendar) {
    const host::MonthCalendarParameter cell{{}, {}, "ts_date", std::nullopt, std::nullopt, false};
    drop_down(cell, false);
    drop_down(cell, false);
    EXPECT_EQ(calendars_in_card(), 1u);
    ASSERT_NE(calendar(), nullptr);
    pick(rt::Date(2024, 2, 2));
    // One write from one pick: the first calendar was closed by the second drop-down and wrote
    // nothing on its way out.
    EXPECT_EQ(written.size(), 1u);
}

TEST_F(MonthCalendar, ClosingThroughAnotherWindowLeavesItAlone) {
    // The same class under another name gives a second window to try the close from.
    classes([](rt::Library& lib) { lib.add_class<w_card>("w_other_card", "window"); });
    drop_down({{}, {}, "ts_date", std::nullopt, std::nullopt, false}, false);
    driver.open("w_other_card");
    rt::Window& other = driver.window("w_other_card");
    const rt::ObjectRef reference = rt::globals().get(host::month_calendar_reference).as<rt::ObjectRef>();
    // A window can close just the user objects it holds itself. For another's it returns -1, and
    // the calendar and its reference stay as they were.
    EXPECT_EQ(rt::close_user_object(other, reference), -1);
    EXPECT_TRUE(reference.is_valid());
    EXPECT_EQ(calendars_in_card(), 1u);
    EXPECT_TRUE(written.empty());
}

TEST_F(MonthCalendar, WithoutAWriterAPickOnlyCloses) {
    // Takes away the writer that the fixture's constructor installed. The pick still counts as
    // handled, since pick() expects true, and the calendar closes.
    host::set_date_cell_writer(nullptr);
    drop_down({{}, {}, "gz_date", rt::Date(2022, 6, 30), std::nullopt, true}, true);
    pick(rt::Date(2024, 1, 20));
    EXPECT_EQ(calendar(), nullptr);
    EXPECT_TRUE(written.empty());
}

} // namespace
