// The ancestor windows as their descendants use them: events reached by name without regard to
// case, the ancestor's part first and without a visible effect, the report window's members and
// its posted ue_open, the list template's Insert key, and the modal ancestors.

#include "host/host_test_fixture.h"
#include "host/response_windows.h"
#include "host/uo_comctl_datetime.h"
#include "host/w_base_template_basic_list.h"
#include "host/w_public_window.h"
#include "host/w_report_class.h"
#include "runtime/core/clock.h"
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
    void open() override {
        host::w_public_window::open();
        note("open");
    }
    void ue_insert() override {
        host::w_public_window::ue_insert();
        note("ue_insert");
    }
    std::int32_t ue_save(std::int16_t abswitch) override {
        const std::int32_t ancestor = host::w_public_window::ue_save(abswitch);
        note("ue_save " + std::to_string(abswitch) + " after " + std::to_string(ancestor));
        return 0;
    }
    void ue_close() override {
        host::w_public_window::ue_close();
        note(std::string("ue_close, still open: ") + (is_open() && !is_closing() ? "yes" : "no"));
    }
};

// Declares nothing of its own.
class w_plain_card : public host::w_public_window {};

class w_search : public host::w_public_window_new {
public:
    w_search() {
        dw_1 = &rt::add_control<rt::SingleLineEdit>(*this, "dw_1");
        dw_1->move(10, 300);
        dw_1->resize(500, 400);
    }
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override {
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
        note(std::string("own controls after ") + std::to_string(controls().size()) + " of the ancestor");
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
        const std::int32_t ancestor = host::w_report_class::cb_1_clicked();
        note("query after the ancestor's " + std::to_string(ancestor));
        return 0;
    }
    rt::SingleLineEdit* sle_cp;
};

// Replaces open and raises ue_open itself.
class w_fees : public host::w_report_class {
public:
    void open() override { rt::post_event(*this, "ue_open"); }
    void ue_open() override { note("ue_open"); }
};

class w_assignment : public host::w_base_template_basic_list {
public:
    void open() override { ib_rowmove = true; }
    void ue_add() override {
        host::w_base_template_basic_list::ue_add();
        note("ue_add");
    }
};

class w_picker : public host::w_response {
public:
    w_picker() {
        cb_cancel = &rt::add_control<rt::CommandButton>(*this, "cb_cancel");
        cb_cancel->set_cancel(true);
    }
    void open() override {
        host::w_response::open();
        note(std::string("picker open; tab_1 ") + (tab_1->is_visible() ? "shown" : "hidden"));
    }
    void close() override {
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
        rt::close_with_return(*this, "TS0001");
    }
};

class w_stock : public host::win_respones_base {
public:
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
        of_setresize(true);
        results.push_back(inv_resize->of_register(made[0], "FixedToRight&Bottom"));
        results.push_back(inv_resize->of_register(made[1], "fixedtobottom"));
        results.push_back(inv_resize->of_register(made[2], "ScaleToRight&Bottom"));
        results.push_back(inv_resize->of_register(made[3], "Scale"));
        results.push_back(inv_resize->of_register(nullptr, "FixedToBottom"));
    }
    std::vector<rt::SingleLineEdit*> made;
    std::vector<std::int16_t> results;
};

class AncestorWindows : public host::test::HostTest {
protected:
    AncestorWindows() {
        classes([](rt::Library& lib) {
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
    rt::Value dispatch(rt::Window& w, std::string_view event, std::initializer_list<rt::Value> args = {}) {
        return runtime.loop().dispatch(w, event, args);
    }
};

TEST_F(AncestorWindows, PublicWindowEventsRunTheAncestorFirstWithoutVisibleEffect) {
    driver.open("w_card");
    auto& w = driver.window_as<w_card>("w_card");
    EXPECT_EQ(dispatch(w, "Ue_insert"), rt::Value(std::int32_t{1}));
    EXPECT_EQ(dispatch(w, "UE_SAVE", {rt::Value(std::int16_t{1})}), rt::Value(std::int32_t{0}));
    dispatch(w, "ue_close");
    for (const char* undeclared : {"ue_delete", "ue_print", "ue_find", "dw_button.constructor"})
        dispatch(w, undeclared); // the ancestor's empty scripts
    EXPECT_EQ(dispatch(w, "ue_sort"), rt::Value(std::int32_t{-1})) << "not declared: nothing runs";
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
    EXPECT_EQ(log(), (std::vector<std::string>{"resize: list at 10,300 500x400", "resize: list at 10,300 500x400",
                                               "ue_find"}));
}

TEST_F(AncestorWindows, ReportWindowMembersComeFirstAndStayWhereTheDescendantPutsThem) {
    rt::FixedClock clock(rt::DateTime(rt::Date(2024, 3, 5)));
    driver.open("w_reminder");
    auto& w = driver.window_as<w_reminder>("w_reminder");
    EXPECT_EQ(log().front(), "own controls after 5 of the ancestor");
    std::vector<std::string> order;
    for (rt::Control* c : w.controls())
        order.push_back(c->name());
    EXPECT_EQ(order, (std::vector<std::string>{"st_1", "uo_1", "st_2", "uo_2", "cb_1", "sle_cp"}));
    EXPECT_EQ(w.st_1->text(), "到期日期:");
    EXPECT_EQ(w.st_2->text(), "至:");
    EXPECT_EQ(w.cb_1->text(), "查询");
    EXPECT_TRUE(w.uo_1->is_a("uo_comctl_datetime"));
    EXPECT_EQ(w.uo_1->value(), rt::Date(2024, 3, 5));
    EXPECT_EQ(w.uo_2->value(), rt::Date(2024, 3, 5));

    w.user_resize(6000, 3500);
    EXPECT_FALSE(w.st_2->is_visible());
    EXPECT_EQ(w.uo_1->x(), 400);
    EXPECT_TRUE(w.cb_1->is_visible());
}

TEST_F(AncestorWindows, ReportWindowRaisesUeOpenOnceAfterTheOpen) {
    driver.open("w_reminder");
    auto& w = driver.window_as<w_reminder>("w_reminder");
    EXPECT_EQ(log(), (std::vector<std::string>{"own controls after 5 of the ancestor", "open", "ue_open"}));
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
    driver.press(w, rt::Key::Insert);
    driver.press(w, rt::Key::Insert, {.shift = true});
    driver.press(w, rt::Key::Delete);
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_add"}));
    for (const char* command : {"ue_modify", "ue_del", "ue_insert", "ue_print", "ue_filter", "ue_sms",
                                "dw_toolbar.constructor"})
        dispatch(w, command);
    EXPECT_EQ(dispatch(w, "ue_save"), rt::Value(std::int32_t{1}));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_add"}));
    EXPECT_TRUE(w.is_open());
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(AncestorWindows, ResponseWindowIsModalWithAHiddenTabAndKeepsTheDescendantsResult) {
    driver.on_modal<w_picker>("w_picker", [this](w_picker& w) {
        EXPECT_EQ(w.window_type(), rt::WindowType::Response);
        EXPECT_EQ(w.tab_1->page(1), w.tabpage_1);
        driver.press(rt::Key::Escape);
    });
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
        const std::int32_t space_w = w.workspace_width();
        const std::int32_t space_h = w.workspace_height();
        w.user_resize(w.width() + 457, w.height() + 300);
        const std::int32_t dx = w.workspace_width() - space_w;
        const std::int32_t dy = w.workspace_height() - space_h;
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
        w.user_resize(100, 100); // far too small: no negative size
        EXPECT_EQ(w.made[2]->width(), 0);
        EXPECT_EQ(w.made[2]->height(), 0);

        w.of_setresize(false);
        EXPECT_EQ(w.inv_resize, nullptr);
        w.user_resize(5000, 4000);
        EXPECT_EQ(w.made[2]->width(), 0);
        rt::close(w);
    });
    driver.open("w_stock");
}

} // namespace
