#pragma once
// Menus and their items. A menu class derives from Menu and makes its items (Menu objects too)
// in its C++ constructor with add_item; the items' clicked scripts are events of the menu class
// ("m_file.m_d.clicked"). An item whose text is "-" is a separator; "&" marks the accelerator
// letter. A menu is a window's menu bar (Window::change_menu) or a pop-up menu created at run time
// and shown with pop_menu.
//
// The parent window of an item is the window of its menu: the window whose menu bar it is, or,
// for a pop-up menu, the window that was active when it popped up.

#include "runtime/ui/graphic_object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Window;

class Menu : public GraphicObject {
public:
    const std::string& text() const { return m_text; }
    void set_text(std::string_view text);
    bool is_enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    bool is_checked() const { return m_checked; }
    void set_checked(bool checked);
    bool is_separator() const { return m_text == "-"; }
    char accelerator() const;

    // The items in creation order.
    std::vector<Menu*> items() const;
    // A new item (of the runtime's menu class) after the others.
    Menu& add_item(std::string_view name, std::string_view text);
    Menu* parent_menu() const;
    Menu& root();
    const Menu& root() const;
    // Visible and enabled, and so every menu above it.
    bool is_effectively_visible() const;
    bool is_effectively_enabled() const;

    Window* parent_window() const;
    void set_parent_window(Window* window);

    // PopMenu: shows this item's visible entries at x, y (in the parent window's work space) and
    // returns once the person chose one, whose clicked has then run, or dismissed the pop-up.
    // Events posted by clicked run after the event that called pop_menu. 1, or -1 without a
    // window to pop up in.
    std::int32_t pop_menu(std::int32_t x, std::int32_t y);

    // ---- events (no behaviour of their own) ----
    virtual void clicked() {}
    virtual void selected() {}

    // ---- what a person does ----
    // The person chooses the item from the menu bar: clicked runs when it is visible and enabled
    // (and all above it), is no separator and opens no further items.
    bool user_choose();

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

private:
    std::string m_text;
    bool m_enabled{true};
    bool m_checked{false};
    ObjectRef m_parent_window;
};

} // namespace rt
