// A runtime window on screen: its frame flags, geometry in pixels, colours, menu bar and the
// adapters of its controls; and the person's resizing, moving, closing and activating of it.

#include "desktop/window_view.h"

#include "desktop/colors.h"
#include "desktop/control_adapter.h"
#include "desktop/main_frame.h"
#include "desktop/menus.h"
#include "desktop/qt_front_end.h"
#include "desktop/text.h"
#include "runtime/paint/units.h"
#include "runtime/ui/control.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace desktop {

namespace {

int px(std::int32_t units, rt::Axis axis) {
    return rt::units_to_pixels(units, axis);
}

// An empty property stands for all of them, so sync("") passes every test made through here. With
// "width", the geometry test passes and the title test fails.
bool is_property(std::string_view property, std::initializer_list<std::string_view> names) {
    if (property.empty())
        return true;
    return std::find(names.begin(), names.end(), property) != names.end();
}

Qt::WindowFlags frame_flags(const rt::Window& w, Placement placement) {
    Qt::WindowFlags flags = placement == Placement::Dialog ? Qt::Dialog : placement == Placement::Sheet ? Qt::SubWindow
                                                                                                       : Qt::Window;
    // Without this hint Qt gives a window its default title bar and buttons; with it the frame has
    // just what the tests below add.
    flags |= Qt::CustomizeWindowHint;
    if (w.has_title_bar())
        flags |= Qt::WindowTitleHint;
    if (w.has_control_menu())
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (w.has_min_box())
        flags |= Qt::WindowMinimizeButtonHint;
    if (w.has_max_box())
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

// The work space: controls are placed in it by their layout units; the person's resizing of the
// window reaches it last.
class WindowView::Workspace final : public QWidget {
public:
    explicit Workspace(WindowView& view) : QWidget(&view), m_view(view) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The layout gives the work space what the menu bar leaves, so this size, not the view's,
        // compares with the runtime's workspace width and height.
        m_view.workspace_resized(event->size());
    }

private:
    WindowView& m_view;
};

// The view keeps a reference to the runtime window, not a pointer, so window() can turn null while
// the view lives on. A sheet starts as a plain widget without a parent; set_outer() later names
// the sub-window around it.
WindowView::WindowView(rt::Window& window, QtFrontEnd& front, Placement placement)
    : QWidget(nullptr, placement == Placement::Dialog ? Qt::Dialog : placement == Placement::TopLevel ? Qt::Window
                                                                                                       : Qt::Widget),
      m_window(window.ref()), m_front(front), m_placement(placement) {
    m_layout = new QVBoxLayout(this);
    m_workspace = new Workspace(*this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_workspace);
    m_workspace->setAutoFillBackground(true);
    if (window.window_type() == rt::WindowType::Response)
        setWindowModality(Qt::ApplicationModal);
    // sync("") covers neither the menu nor the controls, so both are built here first. All three
    // calls need the work space and layout made above.
    sync_menu();
    sync_controls();
    sync("");
}

WindowView::~WindowView() {
    // The adapters go while the work space still exists; Qt deletes the child widgets later, in
    // the base destructor.
    for (auto& [handle, adapter] : m_adapters)
        delete adapter;
    m_adapters.clear();
}

rt::Window* WindowView::window() const {
    return static_cast<rt::Window*>(m_window.get());
}

// m_outer becomes null by itself when the sub-window is deleted, and the view then answers for
// itself again.
QWidget* WindowView::outer() const {
    return m_outer ? m_outer.data() : const_cast<WindowView*>(this);
}

void WindowView::set_outer(QWidget* outer) {
    m_outer = outer;
    // The sub-window gets the close, move and press events of a sheet, so the view watches them
    // through eventFilter().
    if (outer != nullptr && outer != this)
        outer->installEventFilter(this);
    // A sheet without its sub-window skipped its flags and its move, so everything is applied
    // again now that there is something to apply it to.
    sync("");
}

ControlAdapter* WindowView::adapter(const rt::Control& control) const {
    auto it = m_adapters.find(control.handle());
    return it != m_adapters.end() ? it->second : nullptr;
}

ControlAdapter* WindowView::adapter_of_widget(const QWidget* widget) const {
    // Climbing from the widget outwards finds the innermost adapter first, such as an edit's
    // before that of the tab page around it. Reaching the work space or the last parent gives
    // null.
    for (const QWidget* w = widget; w != nullptr && w != m_workspace; w = w->parentWidget()) {
        for (const auto& [handle, a] : m_adapters) {
            if (a->widget() == w)
                return a;
        }
    }
    return nullptr;
}

QWidget* WindowView::holder_widget(const rt::Object& holder) const {
    if (&holder == window())
        return m_workspace;
    if (const auto* control = dynamic_cast<const rt::Control*>(&holder)) {
        if (ControlAdapter* a = adapter(*control))
            return a->holder();
    }
    return nullptr;
}

QSize WindowView::workspace_pixels() const {
    const rt::Window* w = window();
    // With the window gone there is nothing to convert, so the last size expected stands.
    if (w == nullptr)
        return m_expected_workspace;
    return QSize(px(w->workspace_width(), rt::Axis::Horizontal), px(w->workspace_height(), rt::Axis::Vertical));
}

QSize WindowView::sizeHint() const {
    // The hint is the work space plus the menu bar above it: 400 x 300 pixels under a bar 22 high
    // give 400 x 322.
    QSize size = workspace_pixels();
    if (m_menu_bar)
        size.rheight() += m_menu_bar->sizeHint().height();
    return size;
}

// ---- from the runtime ----

void WindowView::sync(std::string_view property) {
    rt::Window* w = window();
    if (w == nullptr)
        return;
    // While this count is above zero, workspace_resized(), outer_moved() and person_activated()
    // return at once, so the runtime's own changes do not come back to it as the person's. It is a
    // count, not a flag, because sync(), present() and sync_geometry() nest.
    ++m_syncing;
    if (is_property(property, {"title"})) {
        setWindowTitle(qt_text(w->title()));
        if (m_outer)
            m_outer->setWindowTitle(qt_text(w->title()));
    }
    if (is_property(property, {"titlebar", "controlmenu", "minbox", "maxbox", "border"}))
        sync_flags();
    if (is_property(property, {"x", "y", "width", "height", "resizable"}))
        sync_geometry();
    if (is_property(property, {"backcolor"}))
        sync_colors();
    if (is_property(property, {"enabled"}))
        setEnabled(w->is_enabled());
    // The menu and the controls are compared directly, so they are rebuilt when named and not by
    // sync("").
    if (property == "menu")
        sync_menu();
    if (property == "controls")
        sync_controls();
    // Before the first present() a change of state needs no action here, since present() reads the
    // state itself.
    if (property == "windowstate" && m_presented)
        present();
    --m_syncing;
}

void WindowView::sync_flags() {
    const rt::Window* w = window();
    QWidget* target = outer();
    // There is no frame yet to carry the flags; set_outer() syncs them when the sub-window comes.
    if (m_placement == Placement::Sheet && !m_outer)
        return;
    const Qt::WindowFlags wanted = frame_flags(*w, m_placement);
    if (target->windowFlags() == wanted)
        return;
    // setWindowFlags() hides the widget, so its visibility is noted before the call and restored
    // after it.
    const bool shown = target->isVisible();
    target->setWindowFlags(wanted);
    if (shown)
        target->show();
}

void WindowView::sync_geometry() {
    const rt::Window* w = window();
    // Counted here as well, because sync_menu() can reach this without passing through sync().
    ++m_syncing;
    // Noted before any resizing: a resize event that arrives after the count is back at zero still
    // finds its size equal to this one and is not reported.
    m_expected_workspace = workspace_pixels();
    updateGeometry();
    QWidget* target = outer();
    if (m_placement == Placement::Sheet && m_outer) {
        const QSize size = m_outer->sizeHint();
        if (w->is_resizable()) {
            // An earlier setFixedSize() may have pinned both limits, and resize() could not leave
            // them, so they are opened first.
            m_outer->setMinimumSize(0, 0);
            m_outer->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            m_outer->resize(size);
        } else {
            m_outer->setFixedSize(size);
        }
    } else if (m_placement != Placement::Sheet) {
        if (w->is_resizable()) {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            resize(sizeHint());
        } else {
            setFixedSize(sizeHint());
        }
    }
    // Placed over its opener, it stays there until the runtime moves it.
    if (m_opener_place && *m_opener_place == QPoint(w->x(), w->y())) {
        // This early exit must take back its own count, or the person's resizing and moving would
        // be ignored from then on.
        --m_syncing;
        return;
    }
    // Once the runtime has moved the window, the placement over the opener is forgotten, so a
    // later return to the same x and y is an ordinary move.
    m_opener_place.reset();
    // Set before the move, so that outer_moved() recognises the position as the runtime's even if
    // the event comes late.
    m_expected_position = QPoint(px(w->x(), rt::Axis::Horizontal), px(w->y(), rt::Axis::Vertical));
    if (m_placement != Placement::Sheet || m_outer)
        target->move(m_expected_position);
    --m_syncing;
}

void WindowView::sync_colors() {
    QPalette palette = m_workspace->palette();
    // Relies on the null check in sync(), its caller. A runtime colour with no QColor leaves the
    // palette's background as it was.
    if (std::optional<QColor> back = qt_color(window()->back_color()))
        palette.setColor(QPalette::Window, *back);
    m_workspace->setPalette(palette);
}

void WindowView::sync_menu() {
    rt::Window* w = window();
    if (m_placement == Placement::Sheet) {
        // A sheet's menu is the frame's menu bar while the sheet is active.
        m_front.frame().refresh_menu();
        return;
    }
    rt::Menu* menu = w != nullptr ? w->menu() : nullptr;
    // The same menu keeps its bar and binding. A null menu goes on, so that an old bar is taken
    // down.
    if (m_menu && m_menu->menu() == menu && menu != nullptr)
        return;
    // The binding refers to the menu bar, so it goes before the bar does.
    m_menu.reset();
    if (m_menu_bar) {
        m_layout->setMenuBar(nullptr);
        m_menu_bar->hide();
        m_menu_bar->deleteLater();
    }
    if (menu != nullptr) {
        m_menu_bar = new QMenuBar(this);
        m_layout->setMenuBar(m_menu_bar);
        m_menu = std::make_unique<MenuBinding>(*m_menu_bar, *menu, m_front);
    }
    // Before the first showing the geometry can wait, since present() syncs it.
    if (m_presented)
        sync_geometry();
}

bool WindowView::menu_item_changed(rt::Menu& item, std::string_view property) {
    // A sheet never has a binding of its own, so for it the answer is false.
    return m_menu && m_menu->item_changed(item, property);
}

void WindowView::control_changed(rt::Control& control, std::string_view property) {
    if (ControlAdapter* a = adapter(control))
        a->sync(property);
    else
        sync_controls();
}

void WindowView::sync_controls() {
    for (auto it = m_adapters.begin(); it != m_adapters.end();) {
        // What counts is that the control itself is gone, not that it is missing from a holder's
        // children.
        if (it->second->control() == nullptr) {
            it->second->deleteLater();
            it = m_adapters.erase(it);
        } else {
            ++it;
        }
    }
    if (rt::Window* w = window())
        add_adapters(*w);
}

// Walks the holder's children and goes down into each control that can hold others. Children that
// are not controls are passed over.
void WindowView::add_adapters(rt::Object& holder) {
    bool added = false;
    for (const auto& child : holder.children()) {
        auto* control = dynamic_cast<rt::Control*>(child.get());
        if (control == nullptr)
            continue;
        ControlAdapter* a = adapter(*control);
        if (a == nullptr) {
            a = AdapterRegistry::instance().make(*control, *this).release();
            // Entered in the map before its first sync, so that adapter() already finds it if that
            // sync asks. From here the map owns it.
            m_adapters[control->handle()] = a;
            a->sync("");
            added = true;
        }
        // Done for old adapters too, or a control added later inside an existing tab page would
        // get none. A null holder has no place for children yet.
        if (a->holder() != nullptr)
            add_adapters(*control);
    }
    // Qt puts a new child widget in front of its siblings, so the order is set again once all the
    // new ones exist.
    if (added)
        restack(holder);
}

void WindowView::restack(const rt::Object& holder) {
    std::vector<rt::Control*> controls;
    for (const auto& child : holder.children()) {
        // Controls without an adapter are left out here, which lets the sort and the loop below
        // use adapter() without a null check.
        if (auto* c = dynamic_cast<rt::Control*>(child.get()); c != nullptr && adapter(*c) != nullptr)
            controls.push_back(c);
    }
    // Drawings (lines, group boxes) first, so that they stand behind every control; each in the
    // runtime's order.
    std::stable_sort(controls.begin(), controls.end(), [this](const rt::Control* a, const rt::Control* b) {
        const bool a_drawing = adapter(*a)->is_drawing();
        const bool b_drawing = adapter(*b)->is_drawing();
        if (a_drawing != b_drawing)
            return a_drawing;
        // Each widget is raised in turn, so the last one ends in front and a higher z_order covers
        // a lower. A drawing at 5, a button at 1 and an edit at 3 are raised in the order drawing,
        // button, edit. Equal values keep the children's order.
        return a->z_order() < b->z_order();
    });
    for (rt::Control* c : controls) {
        if (QWidget* widget = adapter(*c)->widget())
            widget->raise();
    }
}

void WindowView::sync_focus() {
    rt::Window* w = window();
    if (w == nullptr)
        return;
    rt::Control* focused = w->focused();
    ControlAdapter* a = focused != nullptr ? adapter(*focused) : nullptr;
    QWidget* target = a != nullptr ? a->focus_widget() : nullptr;
    // isVisibleTo() asks whether the widget would show once the view does, so this works before
    // the view is on screen. A widget on a hidden tab page fails the test, and the view takes the
    // focus.
    if (target == nullptr || !target->isVisibleTo(this))
        target = this;
    if (!target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

bool WindowView::is_active_on_screen() const {
    if (m_placement == Placement::Sheet) {
        auto* sub = qobject_cast<QMdiSubWindow*>(m_outer.data());
        // A sheet must be the active one in its MDI area, and the top-level window around that
        // area must be active too.
        return sub != nullptr && sub->mdiArea() != nullptr && sub->mdiArea()->activeSubWindow() == sub &&
               sub->window()->isActiveWindow();
    }
    return outer()->isActiveWindow();
}

void WindowView::show_active() {
    if (!is_active_on_screen())
        activate();
    // Done even when the window was active already, since the focused control may have changed.
    sync_focus();
}

void WindowView::present() {
    rt::Window* w = window();
    if (w == nullptr)
        return;
    ++m_syncing;
    if (!m_presented) {
        m_presented = true;
        // The geometry comes first because the centring needs the window's final size;
        // place_over_opener() then replaces the position set here. Later calls leave the position
        // alone.
        sync_geometry();
        place_over_opener();
    }
    QWidget* target = outer();
    switch (w->window_state()) {
    case rt::WindowState::Maximized:
        target->showMaximized();
        break;
    case rt::WindowState::Minimized:
        target->showMinimized();
        break;
    case rt::WindowState::Normal:
        if (target->isMaximized() || target->isMinimized())
            target->showNormal();
        else
            target->show();
        break;
    }
    // Showing the sub-window does not show a view that was hidden itself, so the view is shown
    // too.
    if (target != this)
        show();
    --m_syncing;
}

bool WindowView::opens_over_opener() const {
    const rt::Window* w = window();
    if (w == nullptr || m_placement != Placement::Dialog)
        return false;
    if (w->window_type() != rt::WindowType::Popup && w->window_type() != rt::WindowType::Response)
        return false;
    // Both must be 0: a popup at 0, 300 keeps its place unless the runtime centres it.
    return w->is_centered() || (w->x() == 0 && w->y() == 0);
}

// The rectangle to centre over, in screen pixels: the opener if visible, else the main frame if
// visible, else the primary screen. With no screen it is empty, and place_over_opener() then
// leaves the window where it is.
QRect WindowView::opener_rect() const {
    const rt::Window* w = window();
    const rt::Window* opener = w != nullptr ? w->parent_window() : nullptr;
    const WindowView* view = opener != nullptr ? m_front.view(*opener) : nullptr;
    QWidget* shown = view != nullptr ? view->outer() : nullptr;
    if (shown == nullptr || !shown->isVisible()) {
        shown = m_front.frame_window() != nullptr ? &m_front.frame() : nullptr;
        if (shown != nullptr && !shown->isVisible())
            shown = nullptr;
    }
    if (shown == nullptr) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->availableGeometry() : QRect();
    }
    if (shown->isWindow())
        return shown->frameGeometry();
    // A sheet's own geometry counts from its parent, so its corner is mapped to the screen.
    return QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size());
}

void WindowView::place_over_opener() {
    if (!opens_over_opener())
        return;
    const QRect over = opener_rect();
    if (over.isEmpty())
        return;
    QWidget* target = outer();
    const QSize size = target->size();
    // For an opener at 100, 100 of 800 x 600 and a dialog of 400 x 300, this gives 300, 250.
    QPoint at(over.x() + (over.width() - size.width()) / 2, over.y() + (over.height() - size.height()) / 2);
    // Inside the screen, its top-left corner first.
    if (const QScreen* screen = target->screen() != nullptr ? target->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // QRect's right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a
        // window 400 wide starts at 1520 at most. The outer max wins for a window wider than the
        // screen, which then starts at the left edge.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height())));
    }
    ++m_syncing;
    m_expected_position = at;
    // Kept in the runtime's units, so that sync_geometry() can tell whether the runtime has moved
    // the window since.
    m_opener_place = QPoint(window()->x(), window()->y());
    target->move(at);
    --m_syncing;
}

void WindowView::activate() {
    QWidget* target = outer();
    if (m_placement == Placement::Sheet) {
        auto* sub = qobject_cast<QMdiSubWindow*>(m_outer.data());
        if (sub == nullptr || sub->mdiArea() == nullptr)
            return;
        // The sheet is made active inside the frame first, then the frame itself is brought
        // forward; each step is skipped when already true.
        if (sub->mdiArea()->activeSubWindow() != sub)
            sub->mdiArea()->setActiveSubWindow(sub);
        if (!sub->window()->isActiveWindow())
            sub->window()->activateWindow();
        return;
    }
    target->raise();
    target->activateWindow();
}

// ---- the person ----

void WindowView::point_at(const QWidget& widget, QPoint pos) {
    rt::Window* w = window();
    if (w == nullptr)
        return;
    // `widget` must lie inside the work space for mapTo() to work. A point 10, 5 in a widget at
    // 100, 50 becomes 110, 55, which is then converted to units and added to the window's place on
    // the runtime's screen.
    const QPoint in_workspace = widget.mapTo(m_workspace, pos);
    rt::ui_state().input().set_pointer(w->screen_x() + rt::pixels_to_units(in_workspace.x(), rt::Axis::Horizontal),
                                       w->screen_y() + rt::pixels_to_units(in_workspace.y(), rt::Axis::Vertical));
}

QPoint WindowView::global_point(std::int32_t x, std::int32_t y) const {
    return m_workspace->mapToGlobal(QPoint(px(x, rt::Axis::Horizontal), px(y, rt::Axis::Vertical)));
}

void WindowView::workspace_resized(QSize size) {
    rt::Window* w = window();
    // Lets through just the person's own resizing of an open, shown window; the last test stops
    // the echo of a size the runtime set.
    if (m_syncing > 0 || !m_presented || w == nullptr || !w->is_open() || size == m_expected_workspace)
        return;
    // The runtime's width covers more than the work space, and that difference is kept: with width
    // 1000, work space 960 and a new work space of 1160 units, the new width is 1200.
    const std::int32_t width = w->width() + rt::pixels_to_units(size.width(), rt::Axis::Horizontal) -
                               w->workspace_width();
    const std::int32_t height = w->height() + rt::pixels_to_units(size.height(), rt::Axis::Vertical) -
                                w->workspace_height();
    rt::ObjectRef ref = m_window;
    // The lambda refers to locals, so deliver() has to run it before returning. The window is
    // looked up again inside, as it may be gone by then.
    m_front.deliver("resize", [&] {
        if (auto* target = static_cast<rt::Window*>(ref.get()))
            target->user_resize(width, height);
    });
    // The runtime's size, which may differ from the person's by rounding or by refusing.
    if (window() != nullptr)
        m_expected_workspace = workspace_pixels();
}

void WindowView::outer_moved() {
    rt::Window* w = window();
    if (m_syncing > 0 || !m_presented || w == nullptr || !w->is_open())
        return;
    // For a sheet this position counts from its parent in the MDI area, for other windows from the
    // screen.
    const QPoint pos = outer()->pos();
    if (pos == m_expected_position)
        return;
    const std::int32_t x = rt::pixels_to_units(pos.x(), rt::Axis::Horizontal);
    const std::int32_t y = rt::pixels_to_units(pos.y(), rt::Axis::Vertical);
    // Noted before delivery, so a second move event for the same place is not reported again.
    m_expected_position = pos;
    rt::ObjectRef ref = m_window;
    m_front.deliver("move", [&] {
        if (auto* target = static_cast<rt::Window*>(ref.get()))
            target->user_move(x, y);
    });
}

void WindowView::person_activated() {
    rt::Window* w = window();
    // A window that is already the runtime's active one has nothing to report, which also covers
    // activations the runtime began.
    if (m_syncing > 0 || !m_front.takes_person_input() || w == nullptr || !w->is_open() || w->is_blocked() ||
        rt::ui_state().active_window() == w)
        return;
    rt::ObjectRef ref = m_window;
    m_front.deliver("activate", [&] {
        if (auto* target = static_cast<rt::Window*>(ref.get()))
            target->user_activate();
    });
}

// A sheet's frame knows which of its title-bar buttons a press is on from the pointer's last move
// over it. While a modal box was up the frame saw no moves, so a pointer brought to the close box
// then pressed there at once (the box dismissed with Return) was taken for a press on nothing and
// the click was lost: the frame sees the pointer where the press is before it takes the press.
void WindowView::track_pointer_before_press(const QMouseEvent& press) {
    // The pressed button is taken out of the button state, so the move shows the mouse as it was
    // just before the press.
    QMouseEvent move(QEvent::MouseMove, press.position(), press.scenePosition(), press.globalPosition(),
                     Qt::NoButton, press.buttons() & ~press.button(), press.modifiers());
    // Sent at once, not queued, so it is handled before the press. It passes this view's own event
    // filter, where outer_event() lets mouse moves through, so nothing repeats.
    QCoreApplication::sendEvent(outer(), &move);
}

bool WindowView::outer_event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Close: {
        rt::Window* w = window();
        if (w == nullptr || !w->is_open())
            return false; // the runtime closed it
        // The person's close is a request: the widget stays up, and the runtime decides in
        // user_close(). When it does close the window, the test above lets the next close event
        // pass.
        event->ignore();
        rt::ObjectRef ref = m_window;
        m_front.deliver("close", [&] {
            if (auto* target = static_cast<rt::Window*>(ref.get()))
                target->user_close();
        });
        return true;
    }
    case QEvent::Move:
        outer_moved();
        return false;
    case QEvent::WindowActivate:
        // A sheet gets this event when the whole frame becomes active, which does not say that the
        // person chose this sheet.
        if (m_placement != Placement::Sheet)
            person_activated();
        return false;
    case QEvent::MouseButtonPress:
        if (m_placement == Placement::Sheet)
            track_pointer_before_press(*static_cast<QMouseEvent*>(event));
        return false;
    default:
        return false;
    }
}

bool WindowView::event(QEvent* event) {
    const QEvent::Type type = event->type();
    const bool outer_kind = type == QEvent::Close || type == QEvent::Move || type == QEvent::WindowActivate;
    // With a sub-window around it, the view's own moves are just layout inside that frame, so
    // these events are taken from the sub-window in eventFilter() instead.
    if (outer_kind && !m_outer && outer_event(event))
        return true;
    return QWidget::event(event);
}

bool WindowView::eventFilter(QObject* watched, QEvent* event) {
    if (m_outer && watched == m_outer.data() && outer_event(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace desktop
