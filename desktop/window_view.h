#pragma once
// The view of one runtime window: a widget with the window's menu bar (for a window of its own)
// and its work space, in which every control has its adapter and widget at the control's place,
// in pixels converted from layout units with the screen's metrics. The view follows the window:
// title, geometry, colours, enabling, state, menu and its controls as they come and go; and it
// hands the person's resizing, moving, closing and activating of the window to the runtime.
//
// Where it stands on screen (outer()): itself as a top-level window or dialog, or the MDI
// sub-window that holds it as a sheet of the main frame.

#include "runtime/core/object_ref.h"

#include <QMenuBar>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

class QMouseEvent;
class QVBoxLayout;

namespace rt {
class Control;
class Menu;
class Object;
class Window;
} // namespace rt

namespace desktop {

class ControlAdapter;
class MenuBinding;
class QtFrontEnd;

enum class Placement { Sheet, TopLevel, Dialog };

class WindowView final : public QWidget {
public:
    WindowView(rt::Window& window, QtFrontEnd& front, Placement placement);
    ~WindowView() override;

    // The window, or null once it is gone.
    rt::Window* window() const;
    Placement placement() const { return m_placement; }
    QtFrontEnd& front_end() const { return m_front; }
    QWidget* outer() const;
    // For a sheet: the MDI sub-window that holds the view.
    void set_outer(QWidget* outer);
    QWidget* workspace() const { return m_workspace; }
    QMenuBar* menu_bar() const { return m_menu_bar; }

    // The adapter of a control of the window, or null.
    ControlAdapter* adapter(const rt::Control& control) const;
    // The adapter whose widget is `widget` or holds it, nearest first.
    ControlAdapter* adapter_of_widget(const QWidget* widget) const;
    // The widget that holds the controls of `holder` (the window's work space, a user object's
    // widget, a tab page's); null when it has none yet.
    QWidget* holder_widget(const rt::Object& holder) const;

    // Shows the window as the runtime has it (geometry, state), on first showing and after.
    void present();
    // A property of the window changed ("" for all).
    void sync(std::string_view property);
    // A property of a control changed: its adapter shows it (a control new to the view gets one).
    void control_changed(rt::Control& control, std::string_view property);
    // Adapters for controls that have none yet, in holder order; gone controls lose theirs.
    void sync_controls();
    // Restacks the widgets of a holder's controls in the runtime's front-to-back order.
    void restack(const rt::Object& holder);
    // The screen's focus goes to the widget of the runtime's focused control (the view itself
    // when no control has it).
    void sync_focus();
    // The window comes to the front on screen, unless it is there, and shows its focus
    // (QtFrontEnd::show_focus).
    void show_active();
    // Whether the window is the active one on screen.
    bool is_active_on_screen() const;
    // The window's menu bar, built again from its menu (for a window of its own).
    void sync_menu();
    // A menu item of this window's menu changed: false when it is not one of them.
    bool menu_item_changed(rt::Menu& item, std::string_view property);
    // Brings the window to the front on screen.
    void activate();

    // The pointer at `pos` (pixels of `widget`, a widget of the work space) in the runtime's
    // coordinates, set as the input state's pointer position.
    void point_at(const QWidget& widget, QPoint pos);
    // A point of the work space (layout units) on the screen (pixels).
    QPoint global_point(std::int32_t x, std::int32_t y) const;

    // The size the work space has in pixels, from the runtime's size.
    QSize workspace_pixels() const;
    QSize sizeHint() const override;

    // The person activated the window on screen: the runtime's active window follows.
    void person_activated();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Workspace;
    friend class Workspace;

    void sync_geometry();
    // A popup or response window that the runtime centres, or whose definition gives it no place
    // (it stands at the screen's corner), opens centred over the window it was opened from (the
    // frame need not fill the person's screen), inside the screen.
    bool opens_over_opener() const;
    QRect opener_rect() const;
    void place_over_opener();
    void sync_colors();
    void sync_flags();
    void workspace_resized(QSize size);
    void outer_moved();
    // The close box, moves and activation of the window on screen; true when the event is taken.
    bool outer_event(QEvent* event);
    void track_pointer_before_press(const QMouseEvent& press);
    void add_adapters(rt::Object& holder);

    rt::ObjectRef m_window;
    QtFrontEnd& m_front;
    Placement m_placement;
    QVBoxLayout* m_layout{nullptr};
    QPointer<QMenuBar> m_menu_bar;
    std::unique_ptr<MenuBinding> m_menu;
    QWidget* m_workspace{nullptr}; // a Workspace
    QPointer<QWidget> m_outer;
    // Owned: deleted with the view, or later when their control goes (one of their slots may be
    // running then).
    std::unordered_map<std::int32_t, ControlAdapter*> m_adapters; // by control handle
    QSize m_expected_workspace;
    QPoint m_expected_position;
    // The runtime's x and y when the window was placed over its opener.
    std::optional<QPoint> m_opener_place;
    int m_syncing{0};
    bool m_presented{false};
};

} // namespace desktop
