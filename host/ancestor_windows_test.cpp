// The ancestor windows as their descendants use them: events reached by name without regard to
// case, the ancestor's part first and without a visible effect, the toolbar strips made first and
// filled by the descendants' constructor extensions, the report window's members, binding, posted
// ue_open, layout and toolbar, the list template's toolbar, Insert key and row highlight, and the
// modal ancestors.

#include "host/host_test_fixture.h"
#include "host/response_windows.h"
#include "host/structures.h"
#include "host/uo_comctl_datetime.h"
#include "host/w_base_template_basic_list.h"
#include "host/w_public_window.h"
#include "host/w_report_class.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/install.h"
#include "runtime/core/clock.h"
#include "runtime/dw/object_library.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/windows.h"

namespace {

using host::test::note;

// Extends every event, noting what the ancestor's part left behind.
class w_card : public host::w_public_window {
public:
    // The qualified call runs the ancestor's body directly; a plain open() here would call this
    // override again without end. The note comes last, so it appears in the log only once the
    // ancestor's part has returned.
    void open() override {
        host::w_public_window::open();
        note("open");
    }
    void ue_insert() override {
        host::w_public_window::ue_insert();
        note("ue_insert");
    }
    // The ancestor's answer goes into the note while the override answers 0, so the two can be
    // told apart: dispatching with 1 logs "ue_save 1 after 1" and yields 0.
    std::int32_t ue_save(std::int16_t abswitch) override {
        const std::int32_t ancestor = host::w_public_window::ue_save(abswitch);
        note("ue_save " + std::to_string(abswitch) + " after " + std::to_string(ancestor));
        return 0;
    }
    void ue_close() override {
        host::w_public_window::ue_close();
        // Both states are read because a close may have been started without being finished;
        // either case would log "no". The expected "yes" shows that the ancestor's ue_close leaves
        // closing to the descendant.
        note(std::string("ue_close, still open: ") + (is_open() && !is_closing() ? "yes" : "no"));
    }
};

// Declares nothing of its own.
class w_plain_card : public host::w_public_window {};

// Carries one control at a known place and logs that place after the ancestor's resize has run, so
// an ancestor that moved a descendant's control would show up as changed numbers in the log.
class w_search : public host::w_public_window_new {
public:
    w_search() {
        dw_1 = &rt::add_control<rt::SingleLineEdit>(*this, "dw_1");
        dw_1->move(10, 300);
        dw_1->resize(500, 400);
    }
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override {
        // The ancestor must run before the note: the logged position and size have to be what its
        // resize left behind, not what was there before.
        host::w_public_window_new::resize(sizetype, newwidth, newheight);
        note("resize: list at " + std::to_string(dw_1->x()) + "," + std::to_string(dw_1->y()) + " " +
             std::to_string(dw_1->width()) + "x" + std::to_string(dw_1->height()));
        return 0;
    }
    void ue_find() override {
        host::w_public_window_new::ue_find();
        note("ue_find");
    }
    rt::SingleLineEdit* dw_1;
};

class w_reminder : public host::w_report_class {
public:
    w_reminder() {
        // This must stay the first statement. The base constructor has finished by now and sle_cp
        // is not yet added, so the count covers the ancestor's controls alone, which the tests
        // expect to be 7.
        note(std::string("own controls after ") + std::to_string(controls().size()) + " of the ancestor");
        // The descendant alters members it inherited: a caption, a visibility and a position. The
        // tests later check that neither opening nor resizing the window puts the ancestor's own
        // settings back.
        st_1->set_text("到期日期:");
        st_2->hide();
        uo_1->move(400, 128);
        sle_cp = &rt::add_control<rt::SingleLineEdit>(*this, "sle_cp");
    }
    void open() override {
        host::w_report_class::open();
        note("open");
    }
    void ue_open() override {
        host::w_report_class::ue_open();
        note("ue_open");
    }
    std::int32_t cb_1_clicked() override {
        // Clicking the button reaches this override; the ancestor's answer is noted and expected
        // to be 0, and the log shows that its part ran without adding an entry of its own.
        const std::int32_t ancestor = host::w_report_class::cb_1_clicked();
        note("query after the ancestor's " + std::to_string(ancestor));
        return 0;
    }
    rt::SingleLineEdit* sle_cp;
};

// Replaces open and raises ue_open itself.
class w_fees : public host::w_report_class {
public:
    // The ancestor's open is left out on purpose of the count: with it, the ancestor's post would
    // add a second "ue_open" to the log. Posting queues the event instead of running it inside
    // open.
    void open() override { rt::post_event(*this, "ue_open"); }
    void ue_open() override { note("ue_open"); }
};

class w_assignment : public host::w_base_template_basic_list {
public:
    // Row highlighting is switched on here, before a test fills the list, so it is in force for
    // the first row change. The ancestor's open is not called.
    void open() override { ib_rowmove = true; }
    void ue_add() override {
        host::w_base_template_basic_list::ue_add();
        note("ue_add");
    }
};

// A modal window that hands back a string. Esc reaches the cancel button, its clicked handler
// closes the window, and close leaves the answer in the message object for the opener to read.
class w_picker : public host::w_response {
public:
    w_picker() {
        cb_cancel = &rt::add_control<rt::CommandButton>(*this, "cb_cancel");
        // Marking the button as the cancel button is what makes Esc click it. The window has no
        // key handler of its own here, so without this line the test's Escape press would not lead
        // to cb_cancel_clicked.
        cb_cancel->set_cancel(true);
    }
    void open() override {
        host::w_response::open();
        note(std::string("picker open; tab_1 ") + (tab_1->is_visible() ? "shown" : "hidden"));
    }
    void close() override {
        // The order matters: the ancestor's close runs first, then the close result is reset, and
        // the string is written last, so nothing done by the earlier two steps can replace the
        // answer.
        host::w_response::close();
        rt::set_close_result(rt::ObjectRef());
        rt::message()->set_string_parm("picker answer");
    }
    void cb_cancel_clicked() { rt::close(*this); }
    rt::CommandButton* cb_cancel;
};

class w_locator : public host::w_public_respone {
public:
    void open() override {
        host::w_public_respone::open();
        note("locator open");
        // The window closes from inside its own open, so it is already gone when the opener's call
        // returns, and the string given here is what the opener finds as the message's string
        // parameter.
        rt::close_with_return(*this, "TS0001");
    }
};

class w_stock : public host::win_respones_base {
public:
    // The order of the names fixes the indexes used from here on, in open and in the test's table:
    // 0 is cb_close, 1 cb_print, 2 dw_1 and 3 st_fixed. Reordering them would pair controls with
    // the wrong rules.
    w_stock() {
        for (const char* name : {"cb_close", "cb_print", "dw_1", "st_fixed"})
            made.push_back(&rt::add_control<rt::SingleLineEdit>(*this, name));
        made[0]->move(2000, 1500);
        made[0]->resize(300, 100);
        made[1]->move(100, 1500);
        made[1]->resize(300, 100);
        made[2]->move(50, 200);
        made[2]->resize(2800, 1200);
        made[3]->move(60, 60);
        made[3]->resize(400, 80);
    }
    void open() override {
        host::win_respones_base::open();
        // This has to come before the registrations, because they go through inv_resize, which is
        // null while the service is off. The controls already have their positions from the
        // constructor, so the margins are taken from the intended layout.
        of_setresize(true);
        results.push_back(inv_resize->of_register(made[0], "FixedToRight&Bottom"));
        // The rule name is written in lower case and still expected to be accepted with 1, so the
        // names are matched without regard to case.
        results.push_back(inv_resize->of_register(made[1], "fixedtobottom"));
        results.push_back(inv_resize->of_register(made[2], "ScaleToRight&Bottom"));
        // An unknown rule name is refused with -1 and leaves the control unregistered, so st_fixed
        // must keep its place. The null control that follows is refused in the same way.
        results.push_back(inv_resize->of_register(made[3], "Scale"));
        results.push_back(inv_resize->of_register(nullptr, "FixedToBottom"));
    }
    std::vector<rt::SingleLineEdit*> made;
    std::vector<std::int16_t> results;
};

// A complaint card: its toolbar extension adds the card's buttons after the ancestor's part.
class w_complaint : public host::w_public_window {
public:
    w_complaint() {
        // The base constructor has already made the toolbar, so one control exists here. The
        // test's log has this note before the toolbar extension's, which shows that
        // dw_button_constructor runs after construction, when the call can reach the descendant's
        // override.
        note("create: " + std::to_string(controls().size()) + " control(s) of the ancestor, the first " +
             controls().front()->name());
    }
    void dw_button_constructor() override {
        host::w_public_window::dw_button_constructor();
        note("dw_button.constructor after the ancestor's " + std::to_string(dw_button->button_count()) + " button(s)");
        // The arguments are the picture, the caption, the event name and the tooltip. The event is
        // found by name without regard to case: "Ue_insert" raises ue_insert.
        dw_button->of_add("pics\\wtb_new.bmp", "新单", "Ue_insert", "新单");
        // An entry without arguments takes no button number. Of the four entries added here three
        // count as buttons, so 保存 is button 2 and 关闭 is button 3.
        dw_button->of_add();
        dw_button->of_add("pics\\wtb_save.bmp", "保存", "ue_save", "保存");
        dw_button->of_add("pics\\wtb_close.bmp", "关闭", "ue_close", "关闭");
        // Names the object that receives the buttons' events. The names given to of_add are looked
        // up on this window, which is how a click reaches the overrides below.
        dw_button->igo_event = ref();
    }
    void open() override {
        host::w_public_window::open();
        note("open");
    }
    void ue_insert() override {
        host::w_public_window::ue_insert();
        note("ue_insert");
    }
    std::int32_t ue_save(std::int16_t abswitch) override {
        host::w_public_window::ue_save(abswitch);
        note("ue_save " + std::to_string(abswitch));
        return 1;
    }
    void ue_close() override {
        // The ancestor's part does not close the window, as the card test shows, so the descendant
        // has to do it. The close comes last because nothing after it should rely on the window.
        host::w_public_window::ue_close();
        rt::close(*this);
    }
};

class w_search_bar : public host::w_public_window_new {
public:
    void dw_button_constructor() override {
        host::w_public_window_new::dw_button_constructor();
        dw_button->of_add("pics\\wtb_find.bmp", "定位", "ue_find", "提示文字：定位");
        dw_button->igo_event = ref();
    }
    void ue_find() override {
        host::w_public_window_new::ue_find();
        note("ue_find");
    }
};

// A reminder with its SMS hand-off.
class w_expiry : public host::w_report_class {
public:
    // Found by event name, not through a virtual call: the fixture registers the member as
    // "ue_sms", and the toolbar button carrying that name then reaches it.
    void ue_sms() { note("ue_sms"); }
};

// The assignment list's toolbar extension: the template's buttons, then three of them hidden.
class w_service_list : public host::w_base_template_basic_list {
public:
    void dw_toolbar_constructor() override {
        // The template has to add its buttons before they can be hidden, since the loop below
        // finds them by caption. Hidden buttons keep their numbers: the count stays 8 and 保存 is
        // still button 4.
        host::w_base_template_basic_list::dw_toolbar_constructor();
        note("dw_toolbar.constructor after the template's " + std::to_string(dw_toolbar->button_count()) +
             " buttons");
        for (const char* caption : {"增加", "修改", "删除"})
            dw_toolbar->of_setproperty(caption, "visible", false);
    }
    void open() override { ib_rowmove = true; }
    std::int32_t ue_save() override {
        note("ue_save");
        return 1;
    }
    void ue_filter() override {
        host::w_base_template_basic_list::ue_filter();
        note("ue_filter");
    }
};

// Stand in for the print and export dialogs while the library list holds none.
class w_dialog_stand_in : public rt::Window {
public:
    w_dialog_stand_in() { set_window_type(rt::WindowType::Response); }
};

// Puts the list's source text under a library name, so that a grid can find it by object name. It
// has two character columns, code (10) and mobile (20), and no retrieval statement; rows come from
// fill.
void register_list_object() {
    rt::dw::add_object(rt::libraries().add("ancestor_windows_tests", {}), "d_anc_list", R"dw(release 9;
datawindow(units=0 color=16777215 processing=1 )
header(height=80 color="12639424" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=72 color="16777215" )
table(column=(type=char(10) name=code dbname="code" )
 column=(type=char(20) name=mobile dbname="mobile" ) )
text(band=header alignment="2" text="Code" border="0" color="0" x="9" y="8" height="56" width="300" name=code_t )
text(band=header alignment="2" text="Mobile" border="0" color="0" x="319" y="8" height="56" width="400" name=mobile_t )
column(band=detail id=1 tabsequence=10 border="0" color="0" x="9" y="4" height="64" width="300" name=code )
column(band=detail id=2 tabsequence=20 border="0" color="0" x="319" y="4" height="64" width="400" name=mobile )
)dw");
}

// Where a control stands and whether it shows.
struct Place {
    std::int32_t x, y, width, height;
    bool visible;
    // Compares all five fields in one go, so a single check notices a change of position, size or
    // visibility.
    bool operator==(const Place&) const = default;
};
Place place(const rt::Control& c) {
    return Place{c.x(), c.y(), c.width(), c.height(), c.is_visible()};
}

// Shows the list object and appends the given number of rows with codes "C1", "C2" and so on;
// mobile is left unset. A failed assertion in here ends this function only, and the calling test
// goes on.
void fill(rt::DataWindowControl& grid, int rows) {
    // The object must be in a library before set_data_object, which looks it up by name.
    register_list_object();
    ASSERT_EQ(grid.set_data_object("d_anc_list"), 1);
    for (int i = 1; i <= rows; ++i) {
        // Row 0 means "append at the end", and the call returns the new row's number, which
        // set_item then needs.
        const long row = grid.insert_row(0);
        grid.set_item(row, "code", rt::Value("C" + std::to_string(i)));
    }
}

class AncestorWindows : public host::test::HostTest {
protected:
    AncestorWindows() {
        // The control classes are installed before the window classes below, and each window is
        // registered with its ancestor's name, so that windows and events can be looked up by name
        // as the application does.
        rt::install_controls(runtime);
        classes([](rt::Library& lib) {
            lib.add_class<w_complaint>("w_complaint", "w_public_window");
            lib.add_class<w_search_bar>("w_search_bar", "w_public_window_new");
            lib.add_class<w_expiry>("w_expiry", "w_report_class").event("ue_sms", &w_expiry::ue_sms);
            lib.add_class<w_service_list>("w_service_list", "w_base_template_basic_list");
            // The lookups keep a class that the library list already holds from being added a
            // second time. For the print structure the ancestor "structure" is secured first,
            // because "str_printtool" names it.
            if (lib.list().find_class("transaction") == nullptr)
                rt::register_sql_classes(lib);
            if (lib.list().find_class("str_printtool") == nullptr) {
                if (lib.list().find_class("structure") == nullptr)
                    lib.add_class<host::Structure>("structure", "powerobject");
                lib.add_class<host::StrPrinttool>("str_printtool", "structure");
            }
            for (const char* dialog : {"w_printtool", "w_dw_export"}) {
                if (lib.list().find_class(dialog) == nullptr)
                    lib.add_class<w_dialog_stand_in>(dialog, "window");
            }
            lib.add_class<w_card>("w_card", "w_public_window");
            lib.add_class<w_plain_card>("w_plain_card", "w_public_window");
            lib.add_class<w_search>("w_search", "w_public_window_new");
            lib.add_class<w_reminder>("w_reminder", "w_report_class");
            lib.add_class<w_fees>("w_fees", "w_report_class");
            lib.add_class<w_assignment>("w_assignment", "w_base_template_basic_list");
            lib.add_class<w_picker>("w_picker", "w_response").event("cb_cancel.clicked", &w_picker::cb_cancel_clicked);
            lib.add_class<w_locator>("w_locator", "w_public_respone");
            lib.add_class<w_stock>("w_stock", "win_respones_base");
        });
    }
    // Raises an event by name through the event loop, the same way a toolbar or a script would, so
    // the test covers the name lookup as well as the member behind it.
    rt::Value dispatch(rt::Window& w, std::string_view event, std::initializer_list<rt::Value> args = {}) {
        return runtime.loop().dispatch(w, event, args);
    }
};

TEST_F(AncestorWindows, PublicWindowEventsRunTheAncestorFirstWithoutVisibleEffect) {
    driver.open("w_card");
    auto& w = driver.window_as<w_card>("w_card");
    // An event without a return value of its own answers 1 when it was found and run; the
    // undeclared ue_sort further down answers -1. The difference is what tells a declared empty
    // event from an unknown one.
    EXPECT_EQ(dispatch(w, "Ue_insert"), rt::Value(std::int32_t{1}));
    EXPECT_EQ(dispatch(w, "UE_SAVE", {rt::Value(std::int16_t{1})}), rt::Value(std::int32_t{0}));
    dispatch(w, "ue_close");
    for (const char* undeclared : {"ue_delete", "ue_print", "ue_find", "dw_button.constructor"})
        dispatch(w, undeclared); // the ancestor's empty scripts
    EXPECT_EQ(dispatch(w, "ue_sort"), rt::Value(std::int32_t{-1})) << "not declared: nothing runs";
    // Four entries for all the events raised so far: the ancestor's empty scripts and the
    // undeclared event leave no trace in the log.
    EXPECT_EQ(log(), (std::vector<std::string>{"open", "ue_insert", "ue_save 1 after 1", "ue_close, still open: yes"}));
    EXPECT_EQ(w.wf_check_check_right(), 1);
    EXPECT_TRUE(front.boxes().empty());
    EXPECT_TRUE(front.modal_windows().empty());

    driver.close_box(w); // no question whatever the card holds
    EXPECT_EQ(rt::window_instance("w_card"), nullptr);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(AncestorWindows, PublicWindowSavesNothingAndAnswersOne) {
    driver.open("w_plain_card");
    rt::Window& w = driver.window("w_plain_card");
    EXPECT_EQ(dispatch(w, "ue_save", {rt::Value(std::int16_t{1})}), rt::Value(std::int32_t{1}));
    // Leaving out the argument is accepted too and gives the same answer, so a caller need not
    // pass the switch.
    EXPECT_EQ(dispatch(w, "ue_save"), rt::Value(std::int32_t{1}));
}

TEST_F(AncestorWindows, NewPublicWindowLaysOutNothingOfTheDescendants) {
    driver.open("w_search");
    auto& w = driver.window_as<w_search>("w_search");
    EXPECT_TRUE(w.is_resizable());
    w.user_resize(5000, 3000);
    dispatch(w, "UE_FIND");
    dispatch(w, "ue_close");
    EXPECT_TRUE(w.is_open());
    // The first resize entry comes from the opening and the second from the user's resize to 5000
    // by 3000. Both show the same place, so the ancestor moved nothing.
    EXPECT_EQ(log(), (std::vector<std::string>{"resize: list at 10,300 500x400", "resize: list at 10,300 500x400",
                                               "ue_find"}));
}

TEST_F(AncestorWindows, ReportWindowMembersComeFirstAndStayWhereTheDescendantPutsThem) {
    // Today's date is pinned before the window is opened, because the date pickers take their
    // starting value from it. Opened first, they would show the real date and the checks below
    // would depend on the day of the run.
    rt::FixedClock clock(rt::DateTime(rt::Date(2024, 3, 5)));
    driver.open("w_reminder");
    auto& w = driver.window_as<w_reminder>("w_reminder");
    EXPECT_EQ(log().front(), "own controls after 7 of the ancestor");
    std::vector<std::string> order;
    for (rt::Control* c : w.controls())
        order.push_back(c->name());
    EXPECT_EQ(order, (std::vector<std::string>{"dw_button", "st_1", "uo_1", "st_2", "uo_2", "cb_1", "dw_report",
                                               "sle_cp"}));
    EXPECT_TRUE(w.dw_button->is_a("datawin_toolbar"));
    EXPECT_TRUE(w.dw_report->is_a("u_dw"));
    EXPECT_EQ(w.st_1->text(), "到期日期:");
    EXPECT_EQ(w.st_2->text(), "至:");
    EXPECT_EQ(w.cb_1->text(), "查询");
    EXPECT_TRUE(w.uo_1->is_a("uo_comctl_datetime"));
    EXPECT_EQ(w.uo_1->value(), rt::Date(2024, 3, 5));
    EXPECT_EQ(w.uo_2->value(), rt::Date(2024, 3, 5));

    // Resizing makes the ancestor lay its window out again; the hidden caption and the moved
    // picker must come through it unchanged.
    w.user_resize(6000, 3500);
    EXPECT_FALSE(w.st_2->is_visible());
    EXPECT_EQ(w.uo_1->x(), 400);
    EXPECT_TRUE(w.cb_1->is_visible());
}

TEST_F(AncestorWindows, ReportWindowRaisesUeOpenOnceAfterTheOpen) {
    driver.open("w_reminder");
    auto& w = driver.window_as<w_reminder>("w_reminder");
    // The ancestor's open posts ue_open, so the event runs after the descendant's open has
    // finished: "open" stands before "ue_open", and ue_open appears once.
    EXPECT_EQ(log(), (std::vector<std::string>{"own controls after 7 of the ancestor", "open", "ue_open"}));
    // The log is shared by everything the test does, so the opening's entries are dropped before
    // the click is checked.
    host::test::event_log().clear();
    driver.click(*w.cb_1);
    for (const char* hook : {"ue_retrieve", "ue_zbs", "ue_other", "ue_sms"})
        dispatch(w, hook);
    EXPECT_EQ(log(), (std::vector<std::string>{"query after the ancestor's 0"}));
    EXPECT_TRUE(front.boxes().empty());

    driver.open("w_fees"); // replaces open: its own post is the only one
    EXPECT_EQ(log(), (std::vector<std::string>{"query after the ancestor's 0", "ue_open"}));
}

TEST_F(AncestorWindows, ListTemplateInsertKeyRaisesAdd) {
    driver.open("w_assignment");
    auto& w = driver.window_as<w_assignment>("w_assignment");
    EXPECT_TRUE(w.ib_rowmove);
    // Three presses but one expected "ue_add": Insert with Shift and the Delete key must not raise
    // the event.
    driver.press(w, rt::Key::Insert);
    driver.press(w, rt::Key::Insert, {.shift = true});
    driver.press(w, rt::Key::Delete);
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_add"}));
    for (const char* command : {"ue_modify", "ue_del", "ue_insert", "ue_print", "ue_filter", "ue_sms"})
        dispatch(w, command);
    // The template's own ue_save answers 1 with nothing to save, and the unchanged log shows that
    // the other commands did not fall through to ue_add.
    EXPECT_EQ(dispatch(w, "ue_save"), rt::Value(std::int32_t{1}));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_add"}));
    EXPECT_TRUE(w.is_open());
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(AncestorWindows, ResponseWindowIsModalWithAHiddenTabAndKeepsTheDescendantsResult) {
    // The handler has to be set up before the open, since opening a response window does not
    // return until it is closed. Escape inside the handler is what ends the wait.
    driver.on_modal<w_picker>("w_picker", [this](w_picker& w) {
        EXPECT_EQ(w.window_type(), rt::WindowType::Response);
        EXPECT_EQ(w.tab_1->page(1), w.tabpage_1);
        driver.press(rt::Key::Escape);
    });
    // A leftover value is planted first, so the final check can pass only if the window's close
    // really wrote its answer.
    message().set_string_parm("stale");
    driver.open("w_picker");
    EXPECT_EQ(message().string_parm(), "picker answer");
    EXPECT_EQ(log(), (std::vector<std::string>{"picker open; tab_1 hidden"}));
}

TEST_F(AncestorWindows, LocatorOpenRunsAfterTheAncestorsAndTheOpenerWaits) {
    driver.open("w_locator");
    EXPECT_EQ(log(), (std::vector<std::string>{"locator open"}));
    EXPECT_EQ(message().string_parm(), "TS0001");
    EXPECT_TRUE(front.modal_windows().empty()) << "it closed inside its open";
}

TEST_F(AncestorWindows, ResizeServiceKeepsTheRegisteredMargins) {
    driver.on_modal<w_stock>("w_stock", [&](w_stock& w) {
        EXPECT_EQ(w.results, (std::vector<std::int16_t>{1, 1, 1, -1, -1}));
        EXPECT_TRUE(w.is_resizable());
        // The expected shifts come from the measured change of the workspace, not from the 457 and
        // 300 asked for, so frame and unit rounding do not matter. With dx at 450, cb_close would
        // go from x 2000 to 2450 and dw_1 from width 2800 to 3250.
        const std::int32_t space_w = w.workspace_width();
        const std::int32_t space_h = w.workspace_height();
        w.user_resize(w.width() + 457, w.height() + 300);
        const std::int32_t dx = w.workspace_width() - space_w;
        const std::int32_t dy = w.workspace_height() - space_h;
        // Without a real growth in both directions the table below would compare the controls with
        // their old places and prove nothing.
        ASSERT_GT(dx, 0);
        ASSERT_GT(dy, 0);
        const struct {
            int control;
            std::int32_t x, y, width, height;
        } cases[] = {
            {0, 2000 + dx, 1500 + dy, 300, 100}, // FixedToRight&Bottom
            {1, 100, 1500 + dy, 300, 100},       // FixedToBottom
            {2, 50, 200, 2800 + dx, 1200 + dy},  // ScaleToRight&Bottom
            {3, 60, 60, 400, 80},                // not registered
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(w.made[c.control]->name());
            EXPECT_EQ(w.made[c.control]->x(), c.x);
            EXPECT_EQ(w.made[c.control]->y(), c.y);
            EXPECT_EQ(w.made[c.control]->width(), c.width);
            EXPECT_EQ(w.made[c.control]->height(), c.height);
        }
        // The grid would need a negative size to keep its margins at this window size; the service
        // stops at 0 instead.
        w.user_resize(100, 100); // far too small: no negative size
        EXPECT_EQ(w.made[2]->width(), 0);
        EXPECT_EQ(w.made[2]->height(), 0);

        // Switching the service off clears inv_resize. The grid's width then stays 0 although the
        // window grows to 5000, which shows that nothing lays the controls out any more.
        w.of_setresize(false);
        EXPECT_EQ(w.inv_resize, nullptr);
        w.user_resize(5000, 4000);
        EXPECT_EQ(w.made[2]->width(), 0);
        // Closing ends the modal wait, so the open call that started this handler can return.
        rt::close(w);
    });
    driver.open("w_stock");
}

TEST_F(AncestorWindows, PublicWindowToolbarComesFirstAndTheDescendantFillsIt) {
    driver.open("w_complaint");
    auto& w = driver.window_as<w_complaint>("w_complaint");
    EXPECT_EQ(log(), (std::vector<std::string>{"create: 1 control(s) of the ancestor, the first dw_button",
                                               "dw_button.constructor after the ancestor's 0 button(s)", "open"}));
    EXPECT_TRUE(w.dw_button->is_a("datawin_toolbar"));
    EXPECT_EQ(w.dw_button->button_count(), 3) << "numbered from the descendant's first button";
    EXPECT_EQ(w.dw_button->caption(1), "新单");
    EXPECT_EQ(w.dw_button->igo_event.get(), &w);

    host::test::event_log().clear();
    // Clicks run the whole path: button number, event name, igo_event, then the window's override.
    // The second click arrives in ue_save with abswitch 1.
    driver.click(*w.dw_button->button(1));
    driver.click(*w.dw_button->button(2));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_insert", "ue_save 1"}));
    driver.click(*w.dw_button->button(3));
    // The window is looked up by name because w refers to a closed window from here on and must
    // not be used.
    EXPECT_EQ(rt::window_instance("w_complaint"), nullptr);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(AncestorWindows, NewPublicWindowToolbarComesFirstAndTheDescendantFillsIt) {
    driver.open("w_search_bar");
    auto& w = driver.window_as<w_search_bar>("w_search_bar");
    EXPECT_EQ(w.controls().front(), w.dw_button);
    EXPECT_EQ(w.dw_button->tooltip(1), "提示文字：定位");
    const std::int32_t x = w.dw_button->x();
    const std::int32_t width = w.dw_button->width();
    w.user_resize(5000, 3000);
    EXPECT_EQ(w.dw_button->x(), x) << "the descendant places the toolbar";
    EXPECT_EQ(w.dw_button->width(), width);
    driver.click(*w.dw_button->button(1));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_find"}));
}

TEST_F(AncestorWindows, ReportWindowBindsItsGridBeforeTheFirstQuery) {
    // The transaction object has to exist under the global name before the window opens, as that
    // is when the grid is bound. The check compares addresses, so it must be this very object.
    rt::Object& transaction = runtime.globals().create_object("sqlca");
    driver.open("w_expiry");
    auto& w = driver.window_as<w_expiry>("w_expiry");
    EXPECT_EQ(w.dw_report->engine().transaction(), &transaction);
    rt::close(w);
}

TEST_F(AncestorWindows, ReportWindowToolbar) {
    driver.open("w_expiry");
    auto& w = driver.window_as<w_expiry>("w_expiry");
    host::datawin_toolbar& bar = *w.dw_button;
    EXPECT_EQ(bar.igo_event.get(), &w);
    // The count is asserted before the loop, which reads four buttons; button numbers start at 1
    // and the vector at 0, hence n - 1.
    ASSERT_EQ(bar.button_count(), 4);
    const std::vector<std::pair<std::string, std::string>> buttons = {
        {"打印", "ue_print"}, {"导出", "ue_daochu"}, {"发送短信", "ue_sms"}, {"关闭", "ue_close"}};
    for (std::int32_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(bar.caption(n), buttons[n - 1].first);
        EXPECT_EQ(bar.event_name(n), buttons[n - 1].second);
    }

    // 打印 on an empty grid: the box, and no print window.
    front.answer(rt::ScriptedAnswer{1, "提示", "无打印数据"});
    // The answer to the message box is scripted before the click, because the box is raised and
    // answered while the click is being handled.
    driver.click(*bar.button(1));
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.title, "提示");
    EXPECT_EQ(front.boxes()[0].request.text, "无打印数据");
    EXPECT_EQ(front.boxes()[0].request.icon, rt::Icon::Information);
    EXPECT_TRUE(front.modal_windows().empty());

    // 发送短信 reaches the descendant's ue_sms.
    driver.click(*bar.button(3));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_sms"}));

    // 导出 hands the grid to the export dialog.
    rt::ObjectRef exported;
    driver.on_modal("w_dw_export", [&](rt::Window& dialog) {
        // The parameter is taken while the dialog is still open, before closing it or later
        // messages can change what the message object holds.
        exported = message().power_object_parm();
        rt::close(dialog);
    });
    driver.click(*bar.button(2));
    EXPECT_EQ(exported.get(), w.dw_report);

    // 关闭 closes the window.
    driver.click(*bar.button(4));
    EXPECT_EQ(rt::window_instance("w_expiry"), nullptr);
}

TEST_F(AncestorWindows, ReportWindowPrintsItsListWithTheTitles) {
    // This global supplies the first print title and the window's own title the second, so both
    // are set before the print button is clicked.
    runtime.globals().declare("is_报表标题", rt::Value(std::string("汽修服务站")));
    driver.open("w_expiry");
    auto& w = driver.window_as<w_expiry>("w_expiry");
    w.set_title("保险到期提醒");
    // Rows are needed here: with an empty grid the button shows a message box and opens no print
    // window.
    fill(*w.dw_report, 2);
    struct Seen {
        rt::Object* dw{nullptr};
        std::string title_1, title_2, title_3;
        // The start value -1 differs from the expected 0 and 3, so a request that never arrived,
        // or had another type, fails the checks instead of passing by chance.
        std::int16_t underline_1{-1}, underline_2{-1}, underline_3{-1}, align_3{-1};
    } seen;
    driver.on_modal("w_printtool", [&](rt::Window& dialog) {
        if (auto* request = dynamic_cast<host::StrPrinttool*>(message().power_object_parm().get())) {
            // The fields are copied out while the dialog is open, so the checks after the click do
            // not depend on how long the request object lives.
            seen = {request->str_dw.get(),     request->str_title_1,     request->str_title_2,
                    request->str_title_3,      request->str_underline_1, request->str_underline_2,
                    request->str_underline_3, request->str_align_3};
        }
        rt::close(dialog);
    });
    driver.click(*w.dw_button->button(1));
    EXPECT_TRUE(front.boxes().empty());
    EXPECT_EQ(front.modal_windows(), (std::vector<std::string>{"w_printtool"}));
    EXPECT_EQ(seen.dw, w.dw_report);
    EXPECT_EQ(seen.title_1, "汽修服务站");
    EXPECT_EQ(seen.title_2, "保险到期提醒");
    EXPECT_EQ(seen.title_3, "todaypage");
    EXPECT_EQ(seen.underline_1, 0);
    EXPECT_EQ(seen.underline_2, 0);
    EXPECT_EQ(seen.underline_3, 0);
    EXPECT_EQ(seen.align_3, 3);
}

TEST_F(AncestorWindows, ReportWindowResizeLaysOutOnlyTheToolbarAndTheGrid) {
    driver.open("w_reminder");
    auto& w = driver.window_as<w_reminder>("w_reminder");
    // Gives the grid a known corner, which the layout must respect: it keeps the corner and
    // stretches to the workspace's right and bottom edges.
    w.dw_report->move(40, 300);
    const std::vector<rt::Control*> untouched = {w.st_1, w.uo_1, w.st_2, w.uo_2, w.cb_1, w.sle_cp};
    std::vector<Place> before;
    for (const rt::Control* c : untouched)
        before.push_back(place(*c));
    const std::int32_t bar_x = w.dw_button->x();
    const std::int32_t bar_y = w.dw_button->y();
    const std::int32_t bar_height = w.dw_button->height();

    w.user_resize(6000, 3500);
    const std::int32_t space_w = w.workspace_width();
    const std::int32_t space_h = w.workspace_height();
    // The width is what remains to the right of the left edge. With a workspace of 5900 by 3300
    // the grid at 40,300 would become 5860 wide and 3000 high, while the toolbar keeps its height.
    EXPECT_TRUE(place(*w.dw_button) == (Place{bar_x, bar_y, space_w - bar_x, bar_height, true}));
    EXPECT_TRUE(place(*w.dw_report) == (Place{40, 300, space_w - 40, space_h - 300, true}));
    for (std::size_t i = 0; i < untouched.size(); ++i)
        EXPECT_TRUE(place(*untouched[i]) == before[i])
            << untouched[i]->name() << ": captions, pickers, button and the descendant's controls untouched";

    w.user_resize(200, 200); // smaller than the grid's corner: no negative size
    // The grid starts at y 300, below the bottom of a window only 200 high, so the remaining
    // height would be negative and is held at 0.
    EXPECT_EQ(w.dw_report->height(), 0);
}

TEST_F(AncestorWindows, ListTemplateToolbarAndRowHighlight) {
    driver.open("w_service_list");
    auto& w = driver.window_as<w_service_list>("w_service_list");
    EXPECT_EQ(log(), (std::vector<std::string>{"dw_toolbar.constructor after the template's 8 buttons"}));
    host::qmx_vo_toolbar& bar = *w.dw_toolbar;
    EXPECT_TRUE(bar.is_a("qmx_vo_toolbar"));
    EXPECT_EQ(w.controls().front(), &bar);
    const std::vector<std::pair<std::string, std::string>> buttons = {
        {"增加", "ue_add"},   {"修改", "ue_modify"}, {"删除", "ue_del"},     {"保存", "ue_save"},
        {"查询", "ue_filter"}, {"打印", "ue_print"},  {"发送短信", "ue_sms"}, {"关闭", "ue_close"}};
    ASSERT_EQ(bar.button_count(), 8);
    for (std::int32_t n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bar.caption(n), buttons[n - 1].first);
        EXPECT_EQ(bar.event_name(n), buttons[n - 1].second);
        EXPECT_EQ(bar.is_button_visible(n), n > 3);
    }
    EXPECT_EQ(bar.igo_event.get(), &w);
    // Enabling is separate from visibility and goes by number; buttons 2 and 3 are hidden ones
    // here and can still be switched, while button 4 stays enabled.
    bar.of_setenabled(2, false);
    bar.of_setenabled(3, false);
    EXPECT_FALSE(bar.is_button_enabled(2));
    EXPECT_TRUE(bar.is_button_enabled(4));

    host::test::event_log().clear();
    driver.click(*bar.button(4));
    driver.click(*bar.button(5));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_save", "ue_filter"}));

    // The list takes input and keeps the current row as the one selected row.
    EXPECT_TRUE(w.dw_main->is_a("u_dw"));
    EXPECT_TRUE(w.ib_rowmove);
    fill(*w.dw_main, 3);
    // Moving the current row moves the selection with it: after row 2 and then row 3, only the
    // later one may be selected, so the old row must be cleared as well as the new one set.
    w.dw_main->set_row(2);
    EXPECT_TRUE(w.dw_main->is_selected(2));
    w.dw_main->set_row(3);
    EXPECT_FALSE(w.dw_main->is_selected(2));
    EXPECT_TRUE(w.dw_main->is_selected(3));
    EXPECT_EQ(w.dw_main->describe("DataWindow.ReadOnly"), "no");

    driver.click(*bar.button(8));
    EXPECT_EQ(rt::window_instance("w_service_list"), nullptr);
}

TEST_F(AncestorWindows, ListTemplateWithoutRowMoveLeavesTheSelectionAlone) {
    // Opens the template itself, with no descendant to switch ib_rowmove on, so its default of
    // false applies.
    driver.open("w_base_template_basic_list");
    auto& w = driver.window_as<host::w_base_template_basic_list>("w_base_template_basic_list");
    EXPECT_FALSE(w.ib_rowmove);
    fill(*w.dw_main, 3);
    w.dw_main->set_row(2);
    // The search starts after row 0 and gives the first selected row, or 0 when there is none, so
    // one call covers all three rows.
    EXPECT_EQ(w.dw_main->selected_row(0), 0);
}

} // namespace
