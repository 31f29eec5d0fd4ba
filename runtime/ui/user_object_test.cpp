// User objects opened on a window at run time: the parameter and parent their constructor sees,
// position and name, closing (the reference turns invalid), a class's size before any opening,
// and closes that do nothing.

#include "runtime/ui/command_button.h"
#include "runtime/ui/ui_test_fixture.h"
#include "runtime/ui/user_object.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

namespace {

using rt::test::note;

// The parameter object of these tests: the calendar's constructor event reads ls_colname from it
// through the message object.
class nvo_month_dw : public rt::NonVisualObject {
public:
    std::string ls_colname;
};

class uo_calendar : public rt::UserObject {
public:
    // Size and button are made in the C++ constructor, so they exist on an instance that has not
    // been opened yet. The button belongs to this object; cb_pick just points at it.
    uo_calendar() {
        resize(1000, 800);
        cb_pick = &rt::add_control<rt::CommandButton>(*this, "cb_pick");
    }
    // Runs as an event during opening, when parent and parameter are already in place. With the
    // fixture's values it logs "constructor in w_host for ts_date".
    void constructor() override {
        // The cast gives null for a missing parameter as well as for one of another class; both
        // are logged as "no parameter".
        auto* parm = dynamic_cast<nvo_month_dw*>(rt::message()->power_object_parm().get());
        note("constructor in " + (parent() != nullptr ? parent()->name() : std::string("nothing")) + " for " +
             (parm != nullptr ? parm->ls_colname : std::string("no parameter")));
    }
    void destructor() override { note("destructor"); }
    // The calendar goes away by itself once a day is picked.
    void cb_pick_clicked() { rt::close_user_object(*window(), ref()); }

    rt::CommandButton* cb_pick;
};

class w_host : public rt::Window {
public:
    w_host() { set_size(3200, 2000); }
};
// A second class, so that another window can be open next to w_host and be found by its own class
// name.
class w_other_host : public w_host {};

class UserObjectTest : public rt::test::UiTest {
protected:
    UserObjectTest() {
        classes([](rt::Library& lib) {
            lib.add_class<nvo_month_dw>("nvo_month_dw", "nonvisualobject");
            // The event name joins the inner control's name and its event, which routes the
            // button's click to a method of the calendar.
            lib.add_class<uo_calendar>("uo_calendar", "userobject")
                .event("cb_pick.clicked", &uo_calendar::cb_pick_clicked);
            lib.add_class<w_host>("w_host", "window");
            lib.add_class<w_other_host>("w_other_host", "window");
        });
        rt::open("w_host");
        w = rt::window_instance("w_host");
        parm = rt::make_object<nvo_month_dw>();
        parm->ls_colname = "ts_date";
        // Drops whatever was logged while setting up, so a test can compare the whole log with its
        // own entries.
        rt::test::event_log().clear();
    }
    // The parameter goes before the runtime, which is a member of the base fixture and is
    // destroyed later.
    ~UserObjectTest() override { parm.reset(); }
    const std::vector<std::string>& log() { return rt::test::event_log(); }

    rt::Window* w{nullptr};
    std::unique_ptr<nvo_month_dw> parm;
};

TEST_F(UserObjectTest, OpenedWithAParameterAsAControlOfTheWindowThenClosed) {
    rt::ObjectRef calendar;
    EXPECT_EQ(rt::open_user_object_with_parm(*w, calendar, parm->ref(), "uo_calendar", 300, 400), 1);
    auto* c = dynamic_cast<uo_calendar*>(calendar.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(log(), (std::vector<std::string>{"constructor in w_host for ts_date"}));
    EXPECT_EQ(c->parent(), w);
    EXPECT_EQ(c->name(), "uo_calendar");
    EXPECT_EQ(c->x(), 300);
    EXPECT_EQ(c->y(), 400);
    EXPECT_EQ(w->controls().back(), c);
    // Taken while the button lives, to show further down that it goes together with the calendar
    // holding it.
    rt::ObjectRef inner = c->cb_pick->ref();

    EXPECT_EQ(rt::close_user_object(*w, calendar), 1);
    EXPECT_EQ(log().back(), "destructor");
    EXPECT_FALSE(calendar.is_valid());
    EXPECT_FALSE(inner.is_valid());
    // The host has no controls of its own, so an empty list means the calendar has left it.
    EXPECT_TRUE(w->controls().empty());
    EXPECT_EQ(rt::close_user_object(*w, calendar), -1); // already gone
}

TEST_F(UserObjectTest, AClassSizeIsKnownBeforeOpeningAndAnInstanceCanBeOpenedLater) {
    auto instance = rt::create_object_as<uo_calendar>("uo_calendar");
    EXPECT_EQ(instance->width(), 1000);
    EXPECT_EQ(instance->height(), 800);
    rt::ObjectRef calendar;
    // Ownership moves to the call, so from here on the object is reached through the calendar
    // reference.
    EXPECT_EQ(rt::open_user_object(*w, calendar, std::move(instance), 10, 20), 1);
    ASSERT_TRUE(calendar.is_valid());
    EXPECT_EQ(calendar->parent(), w);
    EXPECT_EQ(static_cast<rt::Control*>(calendar.get())->x(), 10);
}

TEST_F(UserObjectTest, CalendarClosingItselfFromItsOwnEvent) {
    rt::ObjectRef calendar;
    rt::open_user_object(*w, calendar, "uo_calendar", 0, 0);
    // The click's own script destroys the button that was clicked and its parent, and the driver
    // still has to come back from the click.
    driver.click(*static_cast<uo_calendar*>(calendar.get())->cb_pick);
    EXPECT_FALSE(calendar.is_valid());
    EXPECT_EQ(log().back(), "destructor");
}

TEST_F(UserObjectTest, ClosesThatHaveNothingToCloseDoNothing) {
    rt::ObjectRef calendar;
    rt::open_user_object(*w, calendar, "uo_calendar", 0, 0);
    // Opened so that the close below names a window that is open but does not hold the calendar.
    rt::open("w_other_host");
    // Through the shared reference, from another window: harmless.
    EXPECT_EQ(rt::close_user_object(*rt::window_instance("w_other_host"), calendar), -1);
    EXPECT_TRUE(calendar.is_valid());

    // Classes that are no control kind open nothing and leave the reference as it was.
    for (const char* cls : {"w_host", "nvo_month_dw", "u_nosuch", "windowobject"}) {
        SCOPED_TRACE(cls);
        // Starts as a copy of a valid reference: with an empty one, a target that was cleared
        // would look the same as one left alone.
        rt::ObjectRef target = calendar;
        EXPECT_EQ(rt::open_user_object(*w, target, cls, 0, 0), -1);
        EXPECT_EQ(target, calendar);
    }
}

TEST_F(UserObjectTest, ClosingTheWindowDestroysItsUserObjects) {
    rt::ObjectRef calendar;
    rt::open_user_object(*w, calendar, "uo_calendar", 0, 0);
    // No close_user_object here: the calendar goes as part of its window and still gets its
    // destructor event.
    rt::close(*w);
    EXPECT_FALSE(calendar.is_valid());
    EXPECT_EQ(log().back(), "destructor");
}

} // namespace
