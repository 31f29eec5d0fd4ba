#pragma once
// The main frame `w_frame` of the larger application, which the splash window opens once the
// operator is logged in. Its menu bar is made when it opens, from the library list: one menu per
// subsystem with an item for each window of the catalogue whose class a library has (a class no
// library has yet gets no item, and a menu left without items is left out), then the window
// commands (查找, 排序, 打印, 删除, 刷新, 关闭: ue_find, ue_sort, ue_print, ue_delete,
// ue_retrieve, ue_close on the active sheet, by name, so a sheet that declares none is left as
// it is) and 退出.
//
// Windows open as sheets of the frame, without a parameter, except the stock look-up (the frame
// asks for the supplier, warehouse and item codes and hands them over in a str_kccx) and the
// complaint handling-entry and viewing windows (the frame asks for the complaint number). A
// cancelled question opens nothing. 重新应用限制 raises ue_zbs on the open assignment list.
//
// Closing the frame closes its sheets first (one that refuses keeps the frame open) and then
// ends the application, whatever else is still open.

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What the frame asks before it opens a window.
enum class FrameAsks { Nothing, StockCodes, ComplaintNumber };

struct FrameEntry {
    std::string window_class;
    std::string caption;
    FrameAsks asks{FrameAsks::Nothing};
};

struct FrameGroup {
    std::string name; // the menu's instance name
    std::string caption;
    std::vector<FrameEntry> entries;
};

// Every window the larger application opens, by subsystem, in menu order.
const std::vector<FrameGroup>& frame_catalogue();

// The frame's menu bar (its items are made when the frame opens).
class m_frame : public rt::Menu {};

// A menu item of the frame: runs its command when chosen.
class FrameMenuItem : public rt::Menu {
public:
    void set_command(std::function<void()> command) { m_command = std::move(command); }
    void clicked() override;

private:
    std::function<void()> m_command;
};

class w_frame : public rt::Window {
public:
    w_frame();

    void open() override;
    void close() override;

    // The window the commands act on: the active window when it is not the frame, else none.
    rt::Window* active_sheet() const;
    // Opens the catalogue window as the frame does from its menu (asking first where it asks).
    void open_entry(const FrameEntry& entry);
    // Triggers `event` on the active sheet.
    void command(std::string_view event);

private:
    void build_menu();
};

void register_frame(rt::Library& library);

} // namespace host
