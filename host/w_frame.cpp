// The main frame: its catalogue of windows by subsystem, the menu bar made from the classes the
// libraries have, opening windows as sheets (with the questions some of them need), the window
// commands on the active sheet, and the end of the application when it closes.

#include "host/w_frame.h"

#include "host/w_frame_prompt.h"
#include "runtime/core/error.h"
#include "runtime/object/application.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/windows.h"
// The stock look-up's open parameter is the shell's hand-off structure (a header-only type).
#include "host/structures.h"

#include <memory>
#include <optional>
#include <utility>

namespace host {
namespace {

// Each menu item made here carries a closure that leads back into the frame: a catalogue item
// calls open_entry, a window command goes through command to active_sheet. open_entry goes by the
// entry's asks value, opening the window at once or only after ask has run the prompt and returned
// its answers. Which catalogue items exist is settled once, in build_menu, by testing is_offered
// against the registered classes. The menu and its items are created by class name, so
// register_frame has to run before a frame opens.
constexpr std::string_view assignment_list = "w_car_crm_shouhou_list";
constexpr std::string_view stock_parameter = "str_kccx";


// The stock entry needs two classes, the window and str_kccx, because open_entry creates that
// structure by name. With only the window class present the item is left out.
bool is_offered(const FrameEntry& entry) {
    if (!rt::has_window_class(entry.window_class))
        return false;
    return entry.asks != FrameAsks::StockCodes || rt::libraries().find_class(stock_parameter) != nullptr;
}

// The answers of the frame's question, or nothing when it was not answered.
std::optional<std::vector<std::string>> ask(rt::Window& frame, std::string title, std::vector<std::string> labels) {
    // The prompt object is owned here during the whole question; the window gets a reference and
    // writes into it. The window must therefore be modal: the answers are read as soon as
    // open_with_parm returns.
    auto prompt = std::make_unique<FramePrompt>();
    prompt->title = std::move(title);
    prompt->labels = std::move(labels);
    rt::open_with_parm("w_frame_prompt", rt::OpenParm(prompt->ref()), &frame);
    if (!prompt->answered)
        return std::nullopt;
    return prompt->answers;
}

// A menu caption without the "..." that marks a question to come: the question's title.
std::string title_of(std::string_view caption) {
    // "库存查询..." becomes "库存查询"; a caption without the dots passes unchanged.
    if (caption.ends_with("..."))
        caption.remove_suffix(3);
    return std::string(caption);
}

FrameMenuItem& add_command(rt::Menu& menu, std::string_view name, std::string_view caption,
                           std::function<void()> command) {
    // The class name must be the one register_frame gives FrameMenuItem, since the child is made
    // by name and then used as that type.
    auto& item = rt::create_child_as<FrameMenuItem>(menu, "m_frame_item", name);
    item.set_text(caption);
    item.set_command(std::move(command));
    return item;
}

} // namespace

const std::vector<FrameGroup>& frame_catalogue() {
    using A = FrameAsks;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An entry with two values gets FrameAsks::Nothing from the member's default.
    static const std::vector<FrameGroup> groups = {
        {"m_customer",
         "客户档案(&C)",
         {{"w_car_crm_khcar_main", "客户维修档案管理"},
          {"w_car_crm_khcar_bxdq", "保险到期提醒"},
          {"w_car_crm_khcar_jzdq", "驾照到期提醒"},
          {"w_car_crm_khcar_xszdq", "行驶证到期提醒"},
          {"w_car_crm_khcar_khls", "客户保养提醒"},
          {"w_car_crm_khcar_khsr", "客户生日提醒"},
          {"w_car_crm_khcar_lost_serach", "客户流失统计"},
          {"w_car_crm_khcar_xfph", "客户消费排行"},
          {"w_repair_car_yuyue_search_report", "查询待预约客户"}}},
        {"m_followup",
         "售后跟踪(&F)",
         {{"w_car_crm_shouhou_list", "售后服务"},
          {"w_car_crm_khcar_genzong_main", "跟踪信息"},
          {"w_car_crm_shouhou_genzong_search", "客户售后跟踪汇总表"}}},
        {"m_reception",
         "客户投诉(&R)",
         {{"w_car_crm_shouhou_khts", "客户投诉接待"}, {"w_car_crm_shouhou_khts_toushu_add", "客户投诉登记"}}},
        {"m_handling",
         "投诉处理(&H)",
         {{"w_car_crm_shouhou_khts_chuli", "客户投诉处理"},
          {"w_car_crm_shouhou_khts_toushu_edit", "客户投诉接待处理...", A::ComplaintNumber},
          {"w_car_crm_shouhou_khts_toushu_view", "客户投诉接待查看...", A::ComplaintNumber},
          {"w_car_crm_shouhou_toushu_search_new", "客户投诉处理及分析"}}},
        {"m_sundry",
         "工具与财务(&T)",
         {{"w_repair_tool_buy_login", "工具进货单"},
          {"w_repair_tool_lingyong_login_report", "工具附料进货报表"},
          {"w_repair_tool_lingyong_mingxi_report", "工具附料领用报表"},
          {"w_repair_other_free_search_report", "其它费用"},
          {"w_repair_other_free_login_out_report", "营业外收支"},
          {"w_repair_other_money_checkout_search", "资金流水帐"},
          {"w_repair_other_manager_search_report", "经理查询"}}},
        {"m_stock", "库存(&K)", {{"w_help_kucun", "库存查询...", A::StockCodes}}},
    };
    return groups;
}

void FrameMenuItem::clicked() {
    // Calling an empty std::function would throw, so an item without a command does nothing.
    if (m_command)
        m_command();
}

w_frame::w_frame() {
    set_size(4800, 3000);
    set_window_state(rt::WindowState::Maximized);
}

void w_frame::open() {
    if (rt::globals().has("gs_appname")) {
        const rt::Value& title = rt::globals().get("gs_appname");
        // Null and type are tested before the conversion; when either test fails the window keeps
        // the title it has.
        if (!title.is_null() && title.type() == rt::ValueType::String)
            set_title(title.as<std::string>());
    }
    build_menu();
}

void w_frame::build_menu() {
    change_menu("m_frame");
    rt::Menu& bar = *menu();

    rt::Menu& system = bar.add_item("m_system", "系统(&S)");
    // The closure holds a bare pointer to the frame, so the items must not outlive it.
    add_command(system, "m_exit", "退出", [this] { rt::close(*this); });

    for (const FrameGroup& group : frame_catalogue()) {
        // The menu is made at the first entry that is offered. A pointer still null after the
        // inner loop means the group has no menu, which the extra item below relies on.
        rt::Menu* menu_of_group = nullptr;
        for (const FrameEntry& entry : group.entries) {
            if (!is_offered(entry))
                continue;
            if (menu_of_group == nullptr)
                menu_of_group = &bar.add_item(group.name, group.caption);
            // The instance name is derived from the class: w_help_kucun gives m_w_help_kucun. The
            // closure keeps its own copy of the entry.
            add_command(*menu_of_group, "m_" + entry.window_class, entry.caption, [this, entry] { open_entry(entry); });
        }
        // This item has no catalogue entry. It looks for the list when it is chosen, not when the
        // menu is made, so with no list open it does nothing.
        if (group.name == "m_followup" && menu_of_group != nullptr && rt::has_window_class(assignment_list)) {
            add_command(*menu_of_group, "m_zbs", "重新应用限制", [] {
                if (rt::Window* list = rt::window_instance(assignment_list))
                    rt::trigger_event(*list, "ue_zbs");
            });
        }
    }

    struct WindowCommand {
        const char* name;
        const char* caption;
        const char* event;
    };
    constexpr WindowCommand window_commands[] = {
        {"m_find", "查找", "ue_find"},       {"m_sort", "排序", "ue_sort"},
        {"m_print", "打印", "ue_print"},     {"m_delete", "删除", "ue_delete"},
        {"m_retrieve", "刷新", "ue_retrieve"}, {"m_close", "关闭", "ue_close"},
    };
    rt::Menu& commands = bar.add_item("m_window", "窗口(&W)");
    for (const WindowCommand& c : window_commands) {
        // The closure needs its own copy of the name, because the table is local and gone by the
        // time an item is chosen.
        const std::string event = c.event;
        add_command(commands, c.name, c.caption, [this, event] { command(event); });
    }
}

rt::Window* w_frame::active_sheet() const {
    rt::Window* active = rt::ui_state().active_window();
    // A null active window passes through as null, so callers have one test for both cases, and a
    // command never lands on the frame itself.
    return active != this ? active : nullptr;
}

void w_frame::command(std::string_view event) {
    if (rt::Window* sheet = active_sheet())
        rt::trigger_event(*sheet, event);
}

void w_frame::open_entry(const FrameEntry& entry) {
    switch (entry.asks) {
    case FrameAsks::Nothing:
        rt::open(entry.window_class, this);
        return;
    case FrameAsks::ComplaintNumber: {
        // One label is asked for, so the number is answer 0.
        const auto answers = ask(*this, title_of(entry.caption), {"投诉单号:"});
        if (answers)
            rt::open_with_parm(entry.window_class, rt::OpenParm(answers->at(0)), this);
        return;
    }
    case FrameAsks::StockCodes: {
        const auto answers = ask(*this, title_of(entry.caption), {"供应商编码:", "仓库编码:", "商品编码:"});
        if (!answers)
            return;
        auto codes = rt::create_object_as<host::StrKccx>(stock_parameter);
        // The answers come in the order of the labels above; reordering the labels means
        // reordering these three lines.
        codes->gys_code = answers->at(0);
        codes->ck_code = answers->at(1);
        codes->sp_code = answers->at(2);
        // The message owns the structure, as an open parameter handed over, until the next one.
        rt::Message* message = rt::message();
        if (message == nullptr)
            throw rt::RuntimeError("消息对象不存在");
        // Older parameters are cleared first, and the structure is in place before rt::open, which
        // is given no parameter itself.
        message->clear_parms();
        message->set_power_object_parm(std::unique_ptr<rt::Object>(std::move(codes)));
        rt::open(entry.window_class, this);
        return;
    }
    }
}

void w_frame::close() {
    // The sheets have closed with the frame; anything else still open ends with the application.
    rt::Application* app = rt::application();
    // When the application is already ending, the frame's close must not ask for the end again.
    if (app == nullptr || app->has_ended())
        return;
    for (rt::Window* w : rt::ui_state().windows()) {
        if (w != this && !w->is_closing())
            app->halt_close();
    }
}

// These names are used as strings elsewhere: build_menu asks for "m_frame" and add_command for
// "m_frame_item".
void register_frame(rt::Library& library) {
    library.add_class<w_frame>("w_frame", "window");
    library.add_class<m_frame>("m_frame", "menu");
    library.add_class<FrameMenuItem>("m_frame_item", "menu");
}

} // namespace host
