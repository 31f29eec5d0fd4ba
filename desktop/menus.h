#pragma once
// Runtime menus on screen. A MenuBinding builds a menu bar from a runtime menu (its visible items,
// separators and cascading items, with their "&" accelerators, enabling and checks) and keeps it
// current: a changed text, enabling, check or visibility updates its action in place; an item the
// bar does not know yet has it built again, after the current input. Choosing an item delivers it
// to the runtime as the test driver's choose does. The "&" letters are the menus' Alt+letter keys.

#include "runtime/core/object_ref.h"
#include "runtime/object/front_end.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace rt {
class Menu;
}

namespace desktop {

class QtFrontEnd;

class MenuBinding {
public:
    // Fills `bar` (owned by the caller's widget) from `menu`.
    MenuBinding(QMenuBar& bar, rt::Menu& menu, QtFrontEnd& front);

    QMenuBar* bar() const { return m_bar; }
    rt::Menu* menu() const;
    // Shows the item's change: false when the item is not in this menu. Asks for a rebuild when
    // the item is new to the bar.
    bool item_changed(rt::Menu& item, std::string_view property);
    // Builds the bar again from the menu.
    void rebuild();
    // `about_to_show` runs each time the bar's last menu drops down, before it shows (the main
    // frame adds its list of windows there); kept across rebuilds.
    void set_last_menu_hook(std::function<void(QMenu&)> about_to_show);

private:
    void fill(QWidget& target, rt::Menu& menu);
    void hook_last_menu();
    void apply(QAction& action, const rt::Menu& item);

    QPointer<QMenuBar> m_bar;
    rt::ObjectRef m_menu;
    QtFrontEnd& m_front;
    std::unordered_map<std::int32_t, QPointer<QAction>> m_actions; // by item handle
    bool m_rebuild_queued{false};
    std::function<void(QMenu&)> m_last_menu_hook;
    // Ends with the binding: a rebuild queued for a binding that is gone does not run.
    QObject m_context;
};

// A pop-up menu from the runtime's entries, with the item each action stands for.
struct PopupMenu {
    std::unique_ptr<QMenu> menu;
    std::unordered_map<const QAction*, rt::ObjectRef> items;
};
PopupMenu build_popup(const std::vector<rt::PopupEntry>& entries);

} // namespace desktop
