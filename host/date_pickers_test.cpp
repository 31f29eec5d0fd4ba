// The date pickers and the month calendar: today at first, the no-date state, and the calendar
// opened both ways a window opens it, writing a pick into its cell or going without writing.

#include "host/host_test_fixture.h"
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
        uo_1->set_style(1174405126);
        uo_2->set_style(1174405126);
    }
};

using DatePickers = host::test::HostTest;

TEST_F(DatePickers, StartAtTodayAndHoldNoDateOnlyWithTheCheckBox) {
    rt::FixedClock clock(rt::DateTime(rt::Date(2024, 3, 5), rt::Time(8, 30, 0)));
    classes([](rt::Library& lib) {
        lib.add_class<host::w_report_class>("w_reminder", "w_report_class");
        lib.add_class<w_journal>("w_journal", "w_report_class");
    });
    driver.open("w_reminder");
    auto& plain = driver.window_as<host::w_report_class>("w_reminder");
    EXPECT_FALSE(plain.uo_1->allows_no_date());
    EXPECT_EQ(plain.uo_1->format(), rt::DateFormat::ShortDate);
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
    EXPECT_TRUE(host::gf_getdate(*journal.uo_1).is_null());
    EXPECT_EQ(host::gf_getdate(*journal.uo_2), rt::Value("2024-03-05"));
}

// A card window that opens the calendar over its form `dw_1` as the complaint and follow-up
// windows do: a new instance opened invisible and then shown, or opened by class name.
class w_card : public rt::Window {
public:
    w_card() {
        set_size(4000, 2500);
        dw_1 = &rt::add_control<rt::SingleLineEdit>(*this, "dw_1");
        dw_1->resize(3000, 1200);
        dw_1->set_tab_order(10);
        sle_other = &rt::add_control<rt::SingleLineEdit>(*this, "sle_other");
        sle_other->move(0, 1500);
        sle_other->resize(600, 88);
        sle_other->set_tab_order(20);
    }

    void drop_down(const host::MonthCalendarParameter& cell, bool by_class_name) {
        auto parm = rt::make_object<host::nvo_month_dw>();
        static_cast<host::MonthCalendarParameter&>(*parm) = cell;
        parm->iw_parent = ref();
        parm->idw_datawindow = dw_1->ref();
        rt::ObjectRef reference = rt::globals().get(host::month_calendar_reference).as<rt::ObjectRef>();
        if (reference.is_valid())
            rt::close_user_object(*this, reference);
        if (by_class_name) {
            rt::open_user_object_with_parm(*this, reference, rt::OpenParm(parm->ref()), "uo_comctl_month_fordw", 120,
                                           640);
        } else {
            auto calendar = rt::create_object_as<host::uo_comctl_month_fordw>("uo_comctl_month_fordw");
            calendar->set_visible(false);
            placed_width = calendar->width();
            reference = calendar->ref();
            rt::open_user_object_with_parm(*this, reference, std::unique_ptr<rt::Control>(std::move(calendar)),
                                           rt::OpenParm(parm->ref()), 120, 640);
        }
        rt::globals().set(host::month_calendar_reference, rt::Value(reference));
        if (auto* calendar = static_cast<rt::Control*>(reference.get())) {
            calendar->bring_to_top();
            calendar->set_visible(true);
        }
        rt::destroy_object(std::move(parm)); // the handler's local: the calendar keeps its copy
    }

    rt::SingleLineEdit* dw_1;
    rt::SingleLineEdit* sle_other;
    std::int32_t placed_width{0};
};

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
    std::size_t calendars_in_card() const {
        std::size_t n = 0;
        for (rt::Control* c : card->controls())
            n += c->is_a("uo_comctl_month_fordw") ? 1 : 0;
        return n;
    }

    rt::FixedClock clock{rt::DateTime(rt::Date(2024, 3, 5), rt::Time(8, 30, 0))};
    std::vector<Written> written;
    w_card* card{nullptr};
};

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
        host::MonthCalendarParameter cell;
        rt::Date shown;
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
    EXPECT_EQ(written.size(), 1u);
}

TEST_F(MonthCalendar, ClosingThroughAnotherWindowLeavesItAlone) {
    classes([](rt::Library& lib) { lib.add_class<w_card>("w_other_card", "window"); });
    drop_down({{}, {}, "ts_date", std::nullopt, std::nullopt, false}, false);
    driver.open("w_other_card");
    rt::Window& other = driver.window("w_other_card");
    const rt::ObjectRef reference = rt::globals().get(host::month_calendar_reference).as<rt::ObjectRef>();
    EXPECT_EQ(rt::close_user_object(other, reference), -1);
    EXPECT_TRUE(reference.is_valid());
    EXPECT_EQ(calendars_in_card(), 1u);
    EXPECT_TRUE(written.empty());
}

TEST_F(MonthCalendar, WithoutAWriterAPickOnlyCloses) {
    host::set_date_cell_writer(nullptr);
    drop_down({{}, {}, "gz_date", rt::Date(2022, 6, 30), std::nullopt, true}, true);
    pick(rt::Date(2024, 1, 20));
    EXPECT_EQ(calendar(), nullptr);
    EXPECT_TRUE(written.empty());
}

} // namespace
