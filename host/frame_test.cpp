// The main frame and the splash: the menu made from the classes the libraries have, windows
// opened as sheets (with the questions some need), the window commands on the active sheet, the
// login into the operator globals, and the end of the application when the frame closes.

#include "host/w_frame.h"

#include "host/host_test_fixture.h"
#include "host/structures.h"
#include "host/w_base_template_basic_list.h"
#include "host/w_frame_prompt.h"
#include "host/w_public_window.h"
#include "host/w_report_class.h"
#include "runtime/object/application.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

#include <map>
#include <set>
#include <stdexcept>

namespace {

using host::test::note;

class w_archive : public host::w_public_window {
public:
    void open() override {
        host::w_public_window::open();
        note("archive open");
    }
    void ue_find() override {
        host::w_public_window::ue_find();
        note("archive ue_find");
    }
    // Leaves out the ancestor's event, unlike ue_find, so the log entry is all that printing does
    // here.
    void ue_print() override { note("archive ue_print"); }
    // Overrides nothing: the frame reaches it by the event name given to it in register_windows.
    void ue_retrieve() { note("archive ue_retrieve"); }
    // The entry is written before rt::close, so nothing of this window runs once it has been
    // closed.
    void ue_close() override {
        host::w_public_window::ue_close();
        note("archive ue_close");
        rt::close(*this);
    }
};

class w_reminder : public host::w_report_class {};

// Stands in for the assignment list; ue_zbs is found by its registered name, like ue_retrieve of
// w_archive.
class w_assignment : public host::w_base_template_basic_list {
public:
    void ue_zbs() { note("list ue_zbs"); }
};

// Opened with a complaint number.
class w_complaint_edit : public host::w_public_window {
public:
    void open() override { note("edit open with '" + rt::message()->string_parm() + "'"); }
};

// Opened with a str_kccx.
class w_stock : public rt::Window {
public:
    void open() override {
        // The cast gives null both for no object and for an object of another class; either case
        // is logged as "stock without codes" instead of being dereferenced.
        auto* codes = dynamic_cast<host::StrKccx*>(rt::message()->power_object_parm().get());
        note(codes == nullptr ? "stock without codes"
                              : "stock " + codes->gys_code + "/" + codes->ck_code + "/" + codes->sp_code);
    }
};

// An application whose start goes through the splash, as the login tests need. Its close event
// leaves a log entry, which shows when the event ran and how often.
class test_app : public rt::Application {
public:
    void create() override {}
    void open(const std::string&) override { rt::open("w_splash"); }
    void close() override { note("application close"); }
    void destroy() override {}
};

// The names of the direct items only, in menu order; the items of a submenu are not followed.
std::vector<std::string> names(const rt::Menu& menu) {
    std::vector<std::string> result;
    for (const rt::Menu* item : menu.items())
        result.push_back(item->name());
    return result;
}

class FrameTest : public host::test::HostTest {
protected:
    // Registers a few of the catalogue's windows, so the menu tests can tell offered windows from
    // those left out. w_stray is in no catalogue group and has to be opened directly. "structure"
    // is added here because str_kccx names it as its ancestor.
    void register_windows() {
        classes([](rt::Library& lib) {
            lib.add_class<w_archive>("w_car_crm_khcar_main", "w_public_window")
                .event("ue_retrieve", &w_archive::ue_retrieve);
            lib.add_class<w_reminder>("w_car_crm_khcar_bxdq", "w_report_class");
            lib.add_class<w_assignment>("w_car_crm_shouhou_list", "w_base_template_basic_list")
                .event("ue_zbs", &w_assignment::ue_zbs);
            lib.add_class<w_complaint_edit>("w_car_crm_shouhou_khts_toushu_edit", "w_public_window");
            lib.add_class<w_stock>("w_help_kucun", "window");
            lib.add_class<host::Structure>("structure", "powerobject");
            lib.add_class<host::StrKccx>("str_kccx", "structure");
            lib.add_class<rt::Window>("w_stray", "window");
            lib.add_class<test_app>("test_app", "application");
        });
    }
    host::w_frame& open_frame() {
        driver.open("w_frame");
        return driver.window_as<host::w_frame>("w_frame");
    }
    // Finds an item by the name of its menu on the bar and its own name. A missing group and a
    // missing item both throw, so a wrong name stops the test at once instead of choosing nothing.
    rt::Menu& item(host::w_frame& frame, std::string_view group, std::string_view name) {
        rt::Menu* g = nullptr;
        for (rt::Menu* m : frame.menu()->items())
            g = m->name() == group ? m : g;
        if (g != nullptr) {
            for (rt::Menu* m : g->items()) {
                if (m->name() == name)
                    return *m;
            }
        }
        throw std::logic_error("no menu item " + std::string(name));
    }
    // Installs the answer for the next prompt, so call it before choosing the menu item that asks.
    // The texts are copied into the handler because it runs later, when the prompt is open. They
    // fill the fields from the first on; pass no more texts than the prompt has fields.
    void answer_prompt(std::vector<std::string> texts) {
        driver.on_modal<host::w_frame_prompt>("w_frame_prompt", [this, texts](host::w_frame_prompt& w) {
            for (std::size_t i = 0; i < texts.size(); ++i)
                driver.type(*w.sle_field[i], texts[i]);
            driver.click(*w.cb_ok);
        });
    }
};

TEST_F(FrameTest, WithoutTheSystemOnlyTheFramesOwnMenusAreThere) {
    host::w_frame& frame = open_frame();
    ASSERT_NE(frame.menu(), nullptr);
    EXPECT_EQ(names(*frame.menu()), (std::vector<std::string>{"m_system", "m_window"}));
    // root() climbs from a nested item back to the bar, so the same two names come out.
    EXPECT_EQ(names(item(frame, "m_window", "m_find").root()),
              (std::vector<std::string>{"m_system", "m_window"}));
}

// Five windows of the catalogue are registered, and only groups with one of them appear between
// m_system and m_window. An item is named "m_" plus its window class; m_zbs is the exception, an
// extra command beside the assignment list.
TEST_F(FrameTest, MenusOfferTheRegisteredWindowsBySubsystem) {
    register_windows();
    host::w_frame& frame = open_frame();
    EXPECT_EQ(names(*frame.menu()), (std::vector<std::string>{"m_system", "m_customer", "m_followup", "m_handling",
                                                               "m_stock", "m_window"}));
    std::map<std::string, std::vector<std::string>> items;
    for (rt::Menu* group : frame.menu()->items())
        items[group->name()] = names(*group);
    EXPECT_EQ(items["m_customer"], (std::vector<std::string>{"m_w_car_crm_khcar_main", "m_w_car_crm_khcar_bxdq"}));
    EXPECT_EQ(items["m_followup"], (std::vector<std::string>{"m_w_car_crm_shouhou_list", "m_zbs"}));
    EXPECT_EQ(items["m_handling"], (std::vector<std::string>{"m_w_car_crm_shouhou_khts_toushu_edit"}));
    EXPECT_EQ(items["m_window"], (std::vector<std::string>{"m_find", "m_sort", "m_print", "m_delete", "m_retrieve",
                                                            "m_close"}));
    EXPECT_EQ(item(frame, "m_customer", "m_w_car_crm_khcar_bxdq").text(), "保险到期提醒");
    EXPECT_EQ(item(frame, "m_followup", "m_zbs").text(), "重新应用限制");
    // Each menu of the bar has a letter of its own for Alt.
    std::set<char> letters;
    for (rt::Menu* group : frame.menu()->items()) {
        const char letter = group->accelerator();
        EXPECT_NE(letter, '\0') << group->name();
        // insert answers false in second when the letter is already taken, which would leave two
        // menus answering the same Alt key.
        EXPECT_TRUE(letters.insert(letter).second) << group->name() << " shares its letter " << letter;
    }
}

TEST_F(FrameTest, TheCatalogueNamesEveryWindowTheLargerApplicationOpensOnce) {
    const std::set<std::string> expected = {
        "w_car_crm_khcar_main", "w_car_crm_khcar_bxdq", "w_car_crm_khcar_jzdq", "w_car_crm_khcar_xszdq",
        "w_car_crm_khcar_xfph", "w_car_crm_khcar_khls", "w_car_crm_khcar_khsr", "w_car_crm_khcar_lost_serach",
        "w_repair_car_yuyue_search_report", "w_car_crm_shouhou_list", "w_car_crm_khcar_genzong_main",
        "w_car_crm_shouhou_genzong_search", "w_car_crm_shouhou_khts", "w_car_crm_shouhou_khts_toushu_add",
        "w_car_crm_shouhou_khts_chuli", "w_car_crm_shouhou_toushu_search_new", "w_repair_tool_buy_login",
        "w_repair_other_money_checkout_search", "w_repair_other_manager_search_report",
        "w_repair_other_free_search_report", "w_repair_tool_lingyong_login_report",
        "w_repair_tool_lingyong_mingxi_report", "w_repair_other_free_login_out_report", "w_help_kucun",
        "w_car_crm_shouhou_khts_toushu_edit", "w_car_crm_shouhou_khts_toushu_view"};
    // One set across all groups: the insert catches a window listed twice, even in different
    // groups, which the final comparison of sets could not show. That comparison catches missing
    // and additional names.
    std::set<std::string> seen;
    for (const host::FrameGroup& group : host::frame_catalogue()) {
        for (const host::FrameEntry& entry : group.entries) {
            SCOPED_TRACE(entry.window_class);
            EXPECT_TRUE(seen.insert(entry.window_class).second);
            EXPECT_FALSE(entry.caption.empty());
        }
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(FrameTest, ChosenWindowsOpenOnceAsSheetsOfTheFrame) {
    register_windows();
    host::w_frame& frame = open_frame();
    driver.choose(item(frame, "m_customer", "m_w_car_crm_khcar_main"));
    rt::Window& sheet = driver.window("w_car_crm_khcar_main");
    EXPECT_EQ(sheet.parent_window(), &frame);
    EXPECT_EQ(&driver.active_window(), &sheet);

    driver.choose(item(frame, "m_customer", "m_w_car_crm_khcar_main"));
    // The second choice adds no entry, so open() ran once and the sheet already there was used
    // again.
    EXPECT_EQ(log(), (std::vector<std::string>{"archive open"}));
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(FrameTest, WindowCommandsGoToTheActiveSheetByName) {
    register_windows();
    host::w_frame& frame = open_frame();
    // With no sheet the commands must pass silently.
    for (const char* command : {"m_find", "m_close"})
        driver.choose(item(frame, "m_window", command)); // no sheet: nothing happens
    EXPECT_TRUE(log().empty());

    driver.choose(item(frame, "m_customer", "m_w_car_crm_khcar_main"));
    // m_close comes last since it takes the sheet away. Six commands give four entries after
    // "archive open": w_archive logs nothing for sorting and deleting, which must still pass
    // without a message box.
    for (const char* command : {"m_find", "m_sort", "m_print", "m_delete", "m_retrieve", "m_close"})
        driver.choose(item(frame, "m_window", command));
    EXPECT_EQ(log(), (std::vector<std::string>{"archive open", "archive ue_find", "archive ue_print",
                                               "archive ue_retrieve", "archive ue_close"}));
    EXPECT_EQ(rt::window_instance("w_car_crm_khcar_main"), nullptr);
    EXPECT_EQ(&driver.active_window(), &frame);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(FrameTest, RestrictionIsReappliedOnTheOpenAssignmentListOnly) {
    register_windows();
    host::w_frame& frame = open_frame();
    driver.choose(item(frame, "m_followup", "m_zbs"));
    EXPECT_TRUE(log().empty());
    driver.choose(item(frame, "m_followup", "m_w_car_crm_shouhou_list"));
    // Puts the archive in front, so the command below can reach the list only if it looks for that
    // window and not for the active sheet.
    driver.choose(item(frame, "m_customer", "m_w_car_crm_khcar_main")); // another sheet in front
    driver.choose(item(frame, "m_followup", "m_zbs"));
    EXPECT_EQ(log(), (std::vector<std::string>{"archive open", "list ue_zbs"}));
}

TEST_F(FrameTest, ComplaintWindowsOpenWithTheNumberAsked) {
    register_windows();
    host::w_frame& frame = open_frame();
    // This window needs one answer, so the second field is hidden. Enter confirms the prompt
    // without a click on its button, and the number reaches the sheet as the message's string
    // parameter.
    driver.on_modal<host::w_frame_prompt>("w_frame_prompt", [this](host::w_frame_prompt& w) {
        EXPECT_EQ(w.title(), "客户投诉接待处理");
        EXPECT_EQ(w.st_label[0]->text(), "投诉单号:");
        EXPECT_FALSE(w.sle_field[1]->is_visible());
        driver.type(*w.sle_field[0], "TS2024030500010142");
        driver.press(rt::Key::Enter);
    });
    driver.choose(item(frame, "m_handling", "m_w_car_crm_shouhou_khts_toushu_edit"));
    EXPECT_EQ(log(), (std::vector<std::string>{"edit open with 'TS2024030500010142'"}));
    EXPECT_EQ(driver.window("w_car_crm_shouhou_khts_toushu_edit").parent_window(), &frame);
}

TEST_F(FrameTest, ACancelledQuestionOpensNothing) {
    register_windows();
    host::w_frame& frame = open_frame();
    // One handler for each of the three choices below: the cancel button, Escape and the close
    // box. Each types a number first, so the window stays closed because of the cancelling and not
    // because of an empty answer.
    driver.on_modal<host::w_frame_prompt>("w_frame_prompt", [this](host::w_frame_prompt& w) {
        driver.type(*w.sle_field[0], "TS1");
        driver.click(*w.cb_cancel);
    });
    driver.on_modal<host::w_frame_prompt>("w_frame_prompt", [this](host::w_frame_prompt& w) {
        driver.type(*w.sle_field[0], "TS1");
        driver.press(rt::Key::Escape);
    });
    driver.on_modal<host::w_frame_prompt>("w_frame_prompt", [this](host::w_frame_prompt& w) {
        driver.type(*w.sle_field[0], "TS1");
        driver.close_box(w);
    });
    for (int i = 0; i < 3; ++i)
        driver.choose(item(frame, "m_handling", "m_w_car_crm_shouhou_khts_toushu_edit"));
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(rt::window_instance("w_car_crm_shouhou_khts_toushu_edit"), nullptr);
}

TEST_F(FrameTest, StockLookUpGetsTheThreeCodesInAStrKccx) {
    register_windows();
    host::w_frame& frame = open_frame();
    // The fields map in order to gys_code, ck_code and sp_code; the "%" must arrive unchanged,
    // giving "stock G01/%/P-100".
    answer_prompt({"G01", "%", "P-100"});
    driver.choose(item(frame, "m_stock", "m_w_help_kucun"));
    EXPECT_EQ(log(), (std::vector<std::string>{"stock G01/%/P-100"}));
}

TEST_F(FrameTest, SplashLogsTheOperatorInAndLeavesTheFrameOpen) {
    register_windows();
    runtime.globals().set("gs_appname", rt::Value("车间客户关怀 V1"));
    // The four values are read back below from gs_operid, gs_opername, g_ry_code and gs_zgs, in
    // this order. The fixture removes this source again.
    host::set_login_source([] { return host::Login{"0001", "管理员", "A007", "某某汽修"}; });
    auto app = rt::create_object_as<test_app>("test_app");
    EXPECT_TRUE(app->start(""));
    // Only the frame is left: the splash has closed itself by the time start returns.
    EXPECT_EQ(front.shown_windows(), (std::vector<std::string>{"w_frame"}));
    EXPECT_EQ(driver.window("w_frame").title(), "车间客户关怀 V1");
    EXPECT_EQ(runtime.globals().get("gs_operid"), rt::Value("0001"));
    EXPECT_EQ(runtime.globals().get("gs_opername"), rt::Value("管理员"));
    EXPECT_EQ(runtime.globals().get("g_ry_code"), rt::Value("A007"));
    EXPECT_EQ(runtime.globals().get("gs_zgs"), rt::Value("某某汽修"));

    driver.choose(item(driver.window_as<host::w_frame>("w_frame"), "m_customer", "m_w_car_crm_khcar_main"));
    driver.close_box(driver.window("w_frame"));
    EXPECT_EQ(rt::window_instance("w_car_crm_khcar_main"), nullptr) << "the sheet closes with the frame";
    EXPECT_FALSE(app->is_running());
    app->end();
    EXPECT_EQ(log(), (std::vector<std::string>{"archive open", "application close"}));
    rt::destroy_object(std::move(app));
}

TEST_F(FrameTest, ALoginThatFailsOpensNoFrameAndEndsTheStart) {
    register_windows();
    // An empty optional stands for a login that did not succeed.
    host::set_login_source([] { return std::optional<host::Login>(); });
    auto app = rt::create_object_as<test_app>("test_app");
    EXPECT_FALSE(app->start(""));
    EXPECT_EQ(rt::window_instance("w_frame"), nullptr);
    EXPECT_EQ(rt::window_instance("w_splash"), nullptr);
    // Still the empty text, so no operator is left behind by the failed login.
    EXPECT_EQ(runtime.globals().get("gs_operid"), rt::Value(std::string()));
    app->end();
    rt::destroy_object(std::move(app));
}

// Uses the fixture's login source, which succeeds without a window. w_stray is no sheet of the
// frame, so it stays open, yet the application stops running.
TEST_F(FrameTest, ClosingTheFrameEndsTheApplicationWhateverElseIsOpen) {
    register_windows();
    auto app = rt::create_object_as<test_app>("test_app");
    ASSERT_TRUE(app->start(""));
    driver.open("w_stray");
    driver.choose(item(driver.window_as<host::w_frame>("w_frame"), "m_system", "m_exit"));
    EXPECT_NE(rt::window_instance("w_stray"), nullptr);
    EXPECT_FALSE(app->is_running());
    // The close event has already run here, before end() is called; the same log after end() shows
    // that it is not run again.
    EXPECT_EQ(log(), (std::vector<std::string>{"application close"}));
    app->end();
    EXPECT_EQ(log(), (std::vector<std::string>{"application close"})) << "close runs once";
    rt::destroy_object(std::move(app));
}

} // namespace
