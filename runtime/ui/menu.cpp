// Menus: items, the parent window, the blocking pop-up and a person's choice from a menu bar.

#include "runtime/ui/menu.h"

#include "runtime/object/event_dispatch.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/window.h"

namespace rt {

namespace {

// Builds menu trees, turns them into entries for the front end and runs clicked on the item a
// person picks. A pop-up takes a snapshot of the visible items here, recursively, so a hidden item
// drops its whole subtree while a disabled one stays in, marked as such. The pick comes back as an
// object reference and is checked against the live tree before clicked is triggered. The window a
// menu belongs to is kept on the root, so every item of the tree finds the same one.
std::vector<PopupEntry> entries_of(const Menu& menu) {
    std::vector<PopupEntry> entries;
    for (Menu* item : menu.items()) {
        if (!item->is_visible())
            continue;
        PopupEntry e;
        e.item = item->ref();
        e.name = item->name();
        e.text = item->text();
        e.enabled = item->is_enabled();
        e.checked = item->is_checked();
        e.separator = item->is_separator();
        e.items = entries_of(*item);
        entries.push_back(std::move(e));
    }
    return entries;
}

// Starts at the item's parent, so a menu does not count as below itself.
bool is_below(const Menu& item, const Menu& menu) {
    for (const Menu* m = item.parent_menu(); m != nullptr; m = m->parent_menu()) {
        if (m == &menu)
            return true;
    }
    return false;
}

} // namespace

void Menu::set_text(std::string_view text) {
    if (text == m_text)
        return;
    m_text = std::string(text);
    changed("text");
}

void Menu::set_enabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    changed("enabled");
}

void Menu::set_checked(bool checked) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    changed("checked");
}

char Menu::accelerator() const {
    return accelerator_of(m_text);
}

std::vector<Menu*> Menu::items() const {
    std::vector<Menu*> result;
    for (const auto& child : children()) {
        // Children that are not menus are passed over.
        if (auto* m = dynamic_cast<Menu*>(child.get()))
            result.push_back(m);
    }
    return result;
}

Menu& Menu::add_item(std::string_view name, std::string_view text) {
    Menu& item = create_child_as<Menu>(*this, "menu", name);
    item.set_text(text);
    return item;
}

Menu* Menu::parent_menu() const {
    // Null when the parent is a window or there is none, which is how the walks up the tree know
    // they have reached the root.
    return dynamic_cast<Menu*>(parent());
}

Menu& Menu::root() {
    Menu* m = this;
    while (Menu* up = m->parent_menu())
        m = up;
    return *m;
}

const Menu& Menu::root() const {
    return const_cast<Menu*>(this)->root();
}

bool Menu::is_effectively_visible() const {
    for (const Menu* m = this; m != nullptr; m = m->parent_menu()) {
        // The root is the menu object itself, never shown as an entry.
        if (m->parent_menu() != nullptr && !m->is_visible())
            return false;
    }
    return true;
}

bool Menu::is_effectively_enabled() const {
    for (const Menu* m = this; m != nullptr; m = m->parent_menu()) {
        // The root's own flag is ignored, as for visibility: disabling the root leaves its items
        // enabled.
        if (m->parent_menu() != nullptr && !m->m_enabled)
            return false;
    }
    return true;
}

Window* Menu::parent_window() const {
    const Menu& r = root();
    // A window set explicitly wins; otherwise a menu bar finds its window as the parent of its
    // root.
    if (auto* w = static_cast<Window*>(r.m_parent_window.get()))
        return w;
    return dynamic_cast<Window*>(r.parent());
}

void Menu::set_parent_window(Window* window) {
    // Stored on the root whichever item is asked. Null clears it, and parent_window falls back to
    // the root's parent.
    root().m_parent_window = window != nullptr ? window->ref() : ObjectRef();
}

std::int32_t Menu::pop_menu(std::int32_t x, std::int32_t y) {
    Window* window = parent_window();
    if (window == nullptr || !window->is_open()) {
        window = ui_state().active_window();
        if (window == nullptr)
            return -1;
        // Remembered before the pop-up shows, because the clicked script may ask any item of this
        // menu for its parent window.
        set_parent_window(window);
    }
    PopupRequest request{ref(), x, y, entries_of(*this)};
    ObjectRef chosen;
    {
        // The nested loop lasts only for this block; it has to end before clicked is triggered
        // below.
        EventLoop::NestedLoop nested(event_loop());
        chosen = Runtime::current().front_end().pop_menu(request);
    }
    // The pop-up has closed: the chosen item's clicked runs at the caller's level, so what it
    // posts waits for the caller's event to end.
    auto* item = dynamic_cast<Menu*>(chosen.get());
    // A dismissed pop-up leaves item null and still returns 1. items() counts hidden children too,
    // so an item whose entries are all hidden still runs no clicked.
    if (item != nullptr && is_below(*item, *this) && !item->is_separator() && item->items().empty() &&
        item->is_effectively_visible() && item->is_effectively_enabled())
        trigger_event(*item, "clicked");
    return 1;
}

bool Menu::user_choose() {
    Window* window = parent_window();
    // A window blocked by a modal one must not react through its menu bar either.
    if (window == nullptr || !window->is_open() || window->is_blocked())
        return false;
    // The root is refused because it is the bar itself, not an entry on it.
    if (parent_menu() == nullptr || is_separator() || !items().empty() || !is_effectively_visible() ||
        !is_effectively_enabled())
        return false;
    trigger_event(*this, "clicked");
    return true;
}

const PropertyTable& Menu::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&GraphicObject::class_properties());
        t.add("text", &Menu::text, &Menu::set_text);
        t.add("enabled", &Menu::is_enabled, &Menu::set_enabled);
        t.add("checked", &Menu::is_checked, &Menu::set_checked);
        return t;
    }();
    return table;
}

} // namespace rt
