// The toolbar strips: buttons numbered in call order without the separators, a click triggering
// the named event on igo_event (case-blind, ue_save with 1, an undeclared name or a missing
// receiver doing nothing), enabling and hiding by number and caption with missing ones ignored,
// hidden buttons keeping their numbers, the row's layout and the background picture.

#include "host/host_test_fixture.h"
#include "host/toolbar.h"
#include "runtime/ui/windows.h"

#include <string>
#include <vector>

namespace {

using host::test::note;

// Window whose constructor event builds the strip and whose scripts write their names to the log,
// so a test can compare clicks with what ran. One button names ue_sort, which is not declared
// here; that supplies the undeclared-event case.
class w_bar_host : public rt::Window {
public:
    w_bar_host() {
        set_size(4200, 1200);
        // The child's name has to match the prefix of the registered "dw_button.constructor"
        // event. The pointer must be stored before that event runs, because the script
        // dereferences it.
        dw_button = &rt::add_control<host::datawin_toolbar>(*this, "dw_button");
    }
    // Keeps what each of_add answers, zeros included, so the numbering can be checked call by
    // call. "Ue_insert", "ue_totalCount" and "UE_SAVE" differ in case from the registered names,
    // which the click test depends on.
    void dw_button_constructor() {
        numbers.push_back(dw_button->of_add("pics\\wtb_new.bmp", "新增", "Ue_insert", "新增"));
        numbers.push_back(dw_button->of_add());
        numbers.push_back(dw_button->of_add("pics\\wtb_other.bmp", "合计", "ue_totalCount", "合计"));
        numbers.push_back(dw_button->of_add("pics\\wtb_save.bmp", "保存", "UE_SAVE", "提示文字：保存"));
        numbers.push_back(dw_button->of_add());
        numbers.push_back(dw_button->of_add());
        numbers.push_back(dw_button->of_add("pics\\wtb_find.bmp", "排序", "ue_sort", "排序"));
        // An empty event name still makes a button: it takes number 5, and clicking it logs
        // nothing.
        numbers.push_back(dw_button->of_add("pics\\wtb_clear.bmp", "空白", "", "空白"));
        numbers.push_back(dw_button->of_add("pics\\wtb_exit.bmp", "退出", "ue_exit", "退出"));
        dw_button->igo_event = ref();
    }
    void ue_insert() { note("ue_insert"); }
    void ue_totalcount() { note("ue_totalcount"); }
    // Logs the argument too, so "ue_save 1" shows which value the strip passed and not merely that
    // the event ran.
    std::int32_t ue_save(std::int16_t abswitch) {
        note("ue_save " + std::to_string(abswitch));
        return 1;
    }
    void ue_exit() {
        note("ue_exit");
        // The window closes while the click on one of its own buttons is still being handled.
        rt::close(*this);
    }

    host::datawin_toolbar* dw_button;
    std::vector<std::int16_t> numbers;
};

// Builds its strip but never sets igo_event.
class w_bar_unbound : public rt::Window {
public:
    // igo_event keeps its default here. ue_insert is declared all the same, so an empty log after
    // a click points to the absent receiver and not to an absent event.
    w_bar_unbound() { dw_button = &rt::add_control<host::qmx_vo_toolbar>(*this, "dw_button"); }
    void dw_button_constructor() { dw_button->of_add("pics\\wtb_new.bmp", "新增", "ue_insert", "新增"); }
    void ue_insert() { note("ue_insert"); }
    host::qmx_vo_toolbar* dw_button;
};

// Registers both window classes before opening one by name, then keeps pointers to the open
// w_bar_host and its strip for the tests.
class ToolbarTest : public host::test::HostTest {
protected:
    ToolbarTest() {
        classes([](rt::Library& lib) {
            lib.add_class<w_bar_host>("w_bar_host", "window")
                .event("dw_button.constructor", &w_bar_host::dw_button_constructor)
                .event("ue_insert", &w_bar_host::ue_insert)
                .event("ue_totalcount", &w_bar_host::ue_totalcount)
                .event("ue_save", &w_bar_host::ue_save)
                .event("ue_exit", &w_bar_host::ue_exit);
            lib.add_class<w_bar_unbound>("w_bar_unbound", "window")
                .event("dw_button.constructor", &w_bar_unbound::dw_button_constructor)
                .event("ue_insert", &w_bar_unbound::ue_insert);
        });
        driver.open("w_bar_host");
        w = &driver.window_as<w_bar_host>("w_bar_host");
        bar = w->dw_button;
    }

    // Neither pointer owns its object. The test that closes this window does not use them after
    // the click.
    w_bar_host* w;
    host::datawin_toolbar* bar;
};

TEST_F(ToolbarTest, ClassesAndNumbering) {
    EXPECT_TRUE(bar->is_a("datawin_toolbar"));
    EXPECT_TRUE(bar->is_a("qmx_vo_toolbar"));
    EXPECT_TRUE(bar->is_a("userobject"));
    // Nine of_add calls give nine answers: six buttons numbered 1 to 6 and three zeros for the
    // separators. Two separators in a row still leave the next button as number 4.
    EXPECT_EQ(w->numbers, (std::vector<std::int16_t>{1, 0, 2, 3, 0, 0, 4, 5, 6})) << "separators take no number";
    EXPECT_EQ(bar->button_count(), 6);
    // The event column holds the spelling passed to of_add, so event_name must answer it
    // unchanged; ignoring case is a matter for the moment of triggering.
    const struct {
        std::int32_t position;
        const char* caption;
        const char* event;
        const char* tooltip;
        const char* bitmap;
    } buttons[] = {
        {1, "新增", "Ue_insert", "新增", "pics\\wtb_new.bmp"},
        {2, "合计", "ue_totalCount", "合计", "pics\\wtb_other.bmp"},
        {3, "保存", "UE_SAVE", "提示文字：保存", "pics\\wtb_save.bmp"},
        {4, "排序", "ue_sort", "排序", "pics\\wtb_find.bmp"},
        {6, "退出", "ue_exit", "退出", "pics\\wtb_exit.bmp"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.position);
        // Stops the test on null, because the checks below dereference the button.
        ASSERT_NE(bar->button(b.position), nullptr);
        EXPECT_EQ(bar->caption(b.position), b.caption);
        EXPECT_EQ(bar->button(b.position)->text(), b.caption);
        EXPECT_EQ(bar->event_name(b.position), b.event);
        EXPECT_EQ(bar->tooltip(b.position), b.tooltip);
        EXPECT_EQ(bar->button(b.position)->tooltip(), b.tooltip) << "the screen shows it on hover";
        EXPECT_EQ(bar->button(b.position)->picture_name(), b.bitmap) << "kept as the system names it";
        EXPECT_EQ(bar->find(b.caption), b.position);
        EXPECT_TRUE(bar->is_button_enabled(b.position));
        EXPECT_TRUE(bar->is_button_visible(b.position));
    }
    // Covers both sides of the range 1 to 6. The nine calls include separators, so 7 must be
    // refused even though the strip was given more than six items.
    for (std::int32_t missing : {0, -1, 7, 100}) {
        EXPECT_EQ(bar->button(missing), nullptr);
        EXPECT_EQ(bar->caption(missing), "");
        EXPECT_FALSE(bar->is_button_enabled(missing));
    }
    EXPECT_EQ(bar->find("没有"), 0);
}

TEST_F(ToolbarTest, ClickTriggersTheNamedEventOnIgoEvent) {
    EXPECT_EQ(bar->igo_event.get(), w);
    const struct {
        std::int32_t position;
        std::vector<std::string> log;
    } cases[] = {
        {1, {"ue_insert"}},           // "Ue_insert" reaches ue_insert
        {2, {"ue_totalcount"}},       // "ue_totalCount" reaches ue_totalcount
        {3, {"ue_save 1"}},           // the toolbar's abswitch
        {4, {}},                      // ue_sort is not declared: nothing runs
        {5, {}},                      // no event name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // The log is shared by all clicks; without clearing it, each case would also see the
        // events of the cases before it.
        host::test::event_log().clear();
        driver.click(*bar->button(c.position));
        EXPECT_EQ(log(), c.log);
    }
    EXPECT_TRUE(front.boxes().empty()) << "no system error";

    host::test::event_log().clear();
    EXPECT_TRUE(bar->press(3));
    // press answers true although ue_sort is undeclared and nothing runs: the result tells that
    // the button could be pressed, not that a script was found.
    EXPECT_TRUE(bar->press(4));
    EXPECT_FALSE(bar->press(7));
    EXPECT_FALSE(bar->press(0));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_save 1"}));
}

TEST_F(ToolbarTest, AButtonWhoseEventClosesTheWindow) {
    driver.click(*bar->button(6));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_exit"}));
    EXPECT_EQ(rt::window_instance("w_bar_host"), nullptr);
    EXPECT_TRUE(front.boxes().empty());
}

// Covers a receiver that was never set and one that was closed after being set. Button 1 names
// ue_insert in both strips and both windows declare it, so an empty log means that neither script
// ran.
TEST_F(ToolbarTest, NoReceiverDoesNothing) {
    driver.open("w_bar_unbound");
    auto& unbound = driver.window_as<w_bar_unbound>("w_bar_unbound");
    driver.click(*unbound.dw_button->button(1));
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(front.boxes().empty());

    // A receiver that has gone away.
    bar->igo_event = unbound.ref();
    // igo_event still holds the reference taken just before, so the next click meets a receiver
    // that no longer exists. unbound is not used after this.
    rt::close(unbound);
    driver.click(*bar->button(1));
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(ToolbarTest, EnablingByNumberAndCaptionIgnoresWhatNamesNoButton) {
    EXPECT_EQ(bar->of_setenabled(2, false), 1);
    EXPECT_EQ(bar->of_setenabled("排序", false), 1);
    EXPECT_EQ(bar->of_setenabled(0, false), -1);
    EXPECT_EQ(bar->of_setenabled(7, false), -1);
    EXPECT_EQ(bar->of_setenabled(-3, false), -1);
    EXPECT_EQ(bar->of_setenabled("没有", false), -1);
    // Separators have an entry with a caption string but no control, so an empty caption must not
    // be taken as naming one.
    EXPECT_EQ(bar->of_setenabled("", false), -1);
    // Button 2 was disabled by number and 4 by its caption; the refused calls must have left the
    // other four alone.
    const bool enabled[] = {true, false, true, false, true, true};
    for (std::int32_t n = 1; n <= 6; ++n)
        EXPECT_EQ(bar->is_button_enabled(n), enabled[n - 1]) << n;

    // The two ways of pressing report a disabled button differently: the driver throws, while
    // press answers false. Neither may trigger the event.
    EXPECT_THROW(driver.click(*bar->button(2)), rt::DriverError) << "a person cannot press it";
    EXPECT_FALSE(bar->press(2));
    EXPECT_TRUE(log().empty());

    // Enabling by caption undoes the disabling by number, so both overloads must act on the same
    // button state.
    bar->of_setenabled("合计", true);
    driver.click(*bar->button(2));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_totalcount"}));
}

TEST_F(ToolbarTest, HiddenButtonsKeepTheirNumbersAndTheRowClosesUp) {
    // Positions are taken before anything is hidden, to compare with the row after hiding and
    // after showing again.
    const std::int32_t x2 = bar->button(2)->x();
    const std::int32_t x3 = bar->button(3)->x();
    EXPECT_LT(bar->button(1)->x(), x2);
    EXPECT_LT(x2, x3);
    EXPECT_GT(x2, bar->button(1)->x() + bar->button(1)->width()) << "the separator's gap";

    EXPECT_EQ(bar->of_setproperty("合计", "visible", false), 1);
    EXPECT_EQ(bar->of_setproperty("没有", "visible", false), -1);
    EXPECT_EQ(bar->of_setproperty("保存", "colour", false), -1);
    EXPECT_FALSE(bar->is_button_visible(2));
    EXPECT_EQ(bar->button_count(), 6);
    EXPECT_EQ(bar->caption(3), "保存") << "later buttons keep their numbers";
    EXPECT_EQ(bar->find("合计"), 2);
    // No separator lies between buttons 2 and 3, so 3 moves exactly to the x that 2 had.
    EXPECT_EQ(bar->button(3)->x(), x2) << "the next button takes the hidden one's place";
    EXPECT_FALSE(bar->press(2));

    // After moving, the button must still trigger its own event and not that of the button whose
    // place it took.
    driver.click(*bar->button(3));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_save 1"}));

    // "Visible" with a capital must work like "visible". Showing the button again has to bring
    // back the exact earlier positions, with no drift from the hide.
    bar->of_setproperty("合计", "Visible", true);
    EXPECT_EQ(bar->button(2)->x(), x2);
    EXPECT_EQ(bar->button(3)->x(), x3);
}

TEST_F(ToolbarTest, ResizeAndBackgroundPicture) {
    EXPECT_EQ(bar->background(), nullptr);
    EXPECT_EQ(bar->of_resize(3000, 200), 1);
    EXPECT_EQ(bar->width(), 3000);
    EXPECT_EQ(bar->height(), 200);
    // A negative width is refused; the background picture created below is still expected to be
    // 3000 wide, so the refused call must leave the size alone.
    EXPECT_EQ(bar->of_resize(-1, 200), -1);

    const std::int32_t x1 = bar->button(1)->x();
    EXPECT_EQ(bar->of_setbkbmp("resvqpic\\toolbar.bmp"), 1);
    rt::Picture* back = bar->background();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->picture_name(), "resvqpic\\toolbar.bmp");
    EXPECT_EQ(back->x(), 0);
    EXPECT_EQ(back->width(), 3000);
    EXPECT_EQ(back->height(), 200);
    // A lower z_order lies further back, so the picture cannot cover the buttons.
    EXPECT_LT(back->z_order(), bar->button(1)->z_order()) << "behind the buttons";
    EXPECT_EQ(bar->button_count(), 6) << "the picture is no button";
    EXPECT_EQ(bar->button(1)->x(), x1);

    // The same picture object has to follow the strip's new size without another of_setbkbmp call.
    bar->of_resize(4100, 180);
    EXPECT_EQ(back->width(), 4100);
    EXPECT_EQ(back->height(), 180);
    bar->of_setbkbmp("");
    // The old pointer is still used here: an empty name hides the picture and must not destroy it.
    EXPECT_FALSE(back->is_visible());
}

} // namespace
