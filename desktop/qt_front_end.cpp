// The desktop front end: views for the runtime's windows, Qt's modal dialogs for message boxes,
// pop-up menus and choosers, the nested Qt loop of a modal window, the keyboard's routing to the
// runtime's windows, and the delivery of every input as one turn of the runtime's event loop.

#include "desktop/qt_front_end.h"

#include "desktop/colors.h"
#include "desktop/control_adapter.h"
#include "desktop/file_dialog.h"
#include "desktop/main_frame.h"
#include "desktop/menus.h"
#include "desktop/message_boxes.h"
#include "desktop/text.h"
#include "desktop/window_view.h"
#include "runtime/core/text.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/control.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/window.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QWindow>

namespace desktop {

namespace {

// Calls from the runtime and input from the person meet here. The runtime's calls find a window's
// view by handle in m_views and create, update or remove it; the frame window is shown by the main
// frame instead. Input goes the other way through deliver, which runs it as one turn and then lets
// show_focus bring the screen in line with the runtime's active window. A modal window nests a Qt
// loop that window_closed quits. An exception in a turn waits in m_pending until run_modal or
// process_input throws it again outside Qt's loop.
rt::Key runtime_key(const QKeyEvent& event) {
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<rt::Key>(key); // Qt's codes for letters and digits are ASCII
    // The function keys are consecutive on both sides, so F5 becomes the code of F1 plus 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<rt::Key>(rt::key_code(rt::Key::F1) + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return rt::Key::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; the runtime gets Tab, and route adds the Shift.
    case Qt::Key_Backtab:
        return rt::Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return rt::Key::Enter;
    case Qt::Key_Escape:
        return rt::Key::Escape;
    case Qt::Key_Space:
        return rt::Key::Space;
    case Qt::Key_PageUp:
        return rt::Key::PageUp;
    case Qt::Key_PageDown:
        return rt::Key::PageDown;
    case Qt::Key_End:
        return rt::Key::End;
    case Qt::Key_Home:
        return rt::Key::Home;
    case Qt::Key_Left:
        return rt::Key::LeftArrow;
    case Qt::Key_Up:
        return rt::Key::UpArrow;
    case Qt::Key_Right:
        return rt::Key::RightArrow;
    case Qt::Key_Down:
        return rt::Key::DownArrow;
    case Qt::Key_Insert:
        return rt::Key::Insert;
    case Qt::Key_Delete:
        return rt::Key::Delete;
    default:
        // The modifier keys alone, and keys the runtime has no code for, are not routed.
        return rt::Key{0};
    }
}

rt::Modifiers runtime_modifiers(Qt::KeyboardModifiers modifiers) {
    return rt::Modifiers{modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                         modifiers.testFlag(Qt::AltModifier)};
}

// A key that edits the text of the focused edit rather than a key for the window.
bool is_typing(const QKeyEvent& event, const rt::Modifiers& held, bool multi_line) {
    // With Ctrl or Alt even an arrow or a letter counts as a key for the window.
    if (held.ctrl || held.alt)
        return false;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Insert:
        return true;
    // The vertical keys move the caret only in an edit of several lines; elsewhere they are left
    // to the window.
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return multi_line;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    // The remaining keys are judged by the text they produce: "a" is typing, while F5 has no text
    // and is not.
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

Qt::CursorShape cursor_of(rt::Pointer shape) {
    switch (shape) {
    case rt::Pointer::Arrow:
        return Qt::ArrowCursor;
    case rt::Pointer::Beam:
        return Qt::IBeamCursor;
    case rt::Pointer::Cross:
        return Qt::CrossCursor;
    case rt::Pointer::HourGlass:
        return Qt::WaitCursor;
    case rt::Pointer::SizeNS:
        return Qt::SizeVerCursor;
    case rt::Pointer::SizeWE:
        return Qt::SizeHorCursor;
    case rt::Pointer::SizeNESW:
        return Qt::SizeBDiagCursor;
    case rt::Pointer::SizeNWSE:
        return Qt::SizeFDiagCursor;
    case rt::Pointer::UpArrow:
        return Qt::UpArrowCursor;
    case rt::Pointer::Hand:
        return Qt::PointingHandCursor;
    }
    return Qt::ArrowCursor;
}

// "Text Files (*.txt),*.txt,All Files (*.*),*.*" as Qt's name filters.
QStringList name_filters(std::string_view filter) {
    const QStringList parts = qt_text(filter).split(QLatin1Char(','));
    QStringList filters;
    // The parts are taken in pairs. The example above has four parts and gives two filters; a last
    // part without a partner is dropped, and an empty filter, being one part, gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        // Qt separates patterns with spaces: "Images,*.bmp;*.jpg" becomes "Images (*.bmp *.jpg)".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.push_back(description.endsWith(QLatin1Char(')')) ? description
                                                                  : description + QStringLiteral(" (") + patterns +
                                                                        QStringLiteral(")"));
    }
    return filters;
}

} // namespace

// Keys go to the runtime's window key routing (window.h) as the person presses them. The filter
// takes each key press once, as the window system hands it to a window, before any widget sees
// it: Tab, Enter, Esc and Alt+letter belong to the runtime alone; typing in an edit belongs to
// the edit alone; any other key reaches both.
class KeyRouter final : public QObject {
public:
    explicit KeyRouter(QtFrontEnd& front) : m_front(front) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWindowType())
            return false;
        return route(*static_cast<QWindow*>(watched), *static_cast<QKeyEvent*>(event));
    }

private:
    // True takes the key away from Qt; false lets it go on to the focused widget.
    bool route(QWindow& window, const QKeyEvent& event) {
        if (!m_front.takes_person_input())
            return false;
        // The key goes where the window system sent it: to the focus of that window, which may
        // not be the application's yet (a dialog that has just come up).
        QWidget* focus = qobject_cast<QWidget*>(window.focusObject());
        WindowView* view = m_front.view_of_widget(focus);
        // Focus in the frame but outside a view, on the frame's own widgets for instance, sends
        // the key to the active sheet.
        if (view == nullptr && focus != nullptr && focus->window() == m_front.frame_widget())
            view = m_front.frame().active_sheet();
        rt::Window* w = view != nullptr ? view->window() : nullptr;
        const rt::Key key = runtime_key(event);
        if (w == nullptr || key == rt::Key{0})
            return false;
        rt::Modifiers held = runtime_modifiers(event.modifiers());
        // runtime_key turned Backtab into plain Tab, so the direction has to be kept here.
        if (event.key() == Qt::Key_Backtab)
            held.shift = true;
        // Ctrl+Tab and Ctrl+F6 go on to the frame's next sheet (with Shift, the one before), as
        // the person's activating of it.
        if (view->placement() == Placement::Sheet && held.ctrl && !held.alt &&
            (key == rt::Key::Tab || event.key() == Qt::Key_F6)) {
            QMdiArea* area = m_front.frame().mdi_area();
            if (held.shift)
                area->activatePreviousSubWindow();
            else
                area->activateNextSubWindow();
            return true;
        }
        ControlAdapter* adapter = focus != nullptr ? view->adapter_of_widget(focus) : nullptr;
        // Keys the control claims, and typing in an edit, leave before deliver, so the runtime's
        // window does not see them.
        if (adapter != nullptr &&
            (adapter->owns_key(event) || (adapter->takes_typing() && is_typing(event, held, adapter->keeps_enter()))))
            return false;
        // The turn holds a reference and looks the window up again when it runs, instead of
        // relying on the raw pointer.
        rt::ObjectRef ref = w->ref();
        m_front.deliver("key", [&] {
            if (auto* target = static_cast<rt::Window*>(ref.get()))
                target->user_key(key, held);
        });
        // The runtime has been offered the key by now; what follows only decides whether the
        // widget gets it too.
        switch (key) {
        case rt::Key::Tab:
        case rt::Key::Escape:
            return true;
        case rt::Key::Enter:
            // An edit that keeps Enter receives it as well, after the window.
            return adapter == nullptr || !adapter->keeps_enter();
        default: {
            // Alt with a letter or digit is a button's (or the menu bar's); Alt+Down opens a
            // drop-down in the widget.
            const std::int32_t code = rt::key_code(key);
            // Alt+S stops here, while Alt+Down and Alt+F4 go on to Qt.
            return held.alt && ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'));
        }
        }
    }

    QtFrontEnd& m_front;
};

QtFrontEnd::QtFrontEnd() {
    // Without an application there is no router, and show_focus_later then does nothing either.
    if (QCoreApplication::instance() != nullptr) {
        m_key_router = std::make_unique<KeyRouter>(*this);
        QCoreApplication::instance()->installEventFilter(m_key_router.get());
    }
}

QtFrontEnd::~QtFrontEnd() {
    close_all_views();
}

void QtFrontEnd::close_all_views() {
    if (QCoreApplication::instance() == nullptr) {
        // Widgets cannot outlive the application; nothing can be freed any more.
        m_views.clear();
        return;
    }
    for (auto& [handle, view] : m_views) {
        // The entry is null when Qt has already destroyed the view.
        if (view) {
            QWidget* outer = view->outer();
            outer->hide();
            delete outer;
        }
    }
    m_views.clear();
    // The frame goes last, after the sheets that stand in it.
    delete m_frame.data();
    m_frame.clear();
    // The override cursor belongs to the whole application and would otherwise stay after the
    // views are gone.
    if (m_pointer_overridden) {
        QGuiApplication::restoreOverrideCursor();
        m_pointer_overridden = false;
    }
}

// ---- windows ----

void QtFrontEnd::set_frame_class(std::string class_name) {
    m_frame_class = rt::lower(class_name);
}

bool QtFrontEnd::is_frame_class(const rt::Window& window) const {
    // Both names are compared in lower case, and an empty frame class matches no window.
    return !m_frame_class.empty() && rt::lower(window.class_name()) == m_frame_class;
}

MainFrame& QtFrontEnd::frame() {
    if (!m_frame)
        m_frame = new MainFrame(*this);
    return *m_frame;
}

QWidget* QtFrontEnd::frame_widget() const {
    return m_frame.data();
}

rt::Window* QtFrontEnd::frame_window() const {
    return static_cast<rt::Window*>(m_frame_window.get());
}

WindowView* QtFrontEnd::view(const rt::Window& window) const {
    auto it = m_views.find(window.handle());
    // Null for a window that has not been shown, for one already closed, and for the frame window,
    // which is not entered in the map.
    return it != m_views.end() ? it->second.data() : nullptr;
}

WindowView* QtFrontEnd::view_of_widget(const QWidget* widget) const {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        // Tested before isWindow, because a view can itself be a top-level window.
        if (auto* v = dynamic_cast<const WindowView*>(w))
            return const_cast<WindowView*>(v);
        // A window of its own over a view (a message box, a calendar, a list dropped down) is
        // not the view's.
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

// Prefers the top-level window around the active window's view, then the visible frame; null
// leaves the dialog without a parent.
QWidget* QtFrontEnd::dialog_parent() const {
    if (rt::Runtime::exists()) {
        if (rt::Window* active = rt::ui_state().active_window()) {
            if (WindowView* v = view(*active); v != nullptr && v->outer()->isVisible())
                return v->outer()->window();
        }
    }
    return m_frame && m_frame->isVisible() ? m_frame.data() : nullptr;
}

WindowView* QtFrontEnd::make_view(rt::Window& window) {
    // Only a Main window can become a sheet, and only while a frame window is open; a Main window
    // opened before the frame stands alone at top level. The other types are dialogs.
    Placement placement = Placement::Dialog;
    if (window.window_type() == rt::WindowType::Main)
        placement = frame_window() != nullptr ? Placement::Sheet : Placement::TopLevel;
    auto* v = new WindowView(window, *this, placement);
    if (placement == Placement::Sheet)
        v->set_outer(frame().add_sheet(*v));
    m_views[window.handle()] = v;
    return v;
}

void QtFrontEnd::show_window(rt::Object& object) {
    auto* w = dynamic_cast<rt::Window*>(&object);
    if (w == nullptr)
        return;
    if (is_frame_class(*w)) {
        // From here on frame_window() answers, which is what make_view asks when it places later
        // Main windows.
        m_frame_window = w->ref();
        frame().attach(w);
        frame().show();
        show_focus_later();
        return;
    }
    WindowView* v = view(*w);
    // A window that was only hidden still has its view, which is presented again.
    if (v == nullptr)
        v = make_view(*w);
    v->present();
    show_focus_later();
}

void QtFrontEnd::hide_window(rt::Object& object) {
    auto* w = dynamic_cast<rt::Window*>(&object);
    if (w == nullptr)
        return;
    if (w == frame_window()) {
        frame().hide();
        return;
    }
    if (WindowView* v = view(*w))
        v->outer()->hide();
}

void QtFrontEnd::window_closed(rt::Object& object) {
    auto* w = dynamic_cast<rt::Window*>(&object);
    if (w == nullptr)
        return;
    // quit only asks the loop to return; the entry stays in the list until run_modal, back from
    // exec, pops it.
    for (ModalLoop& modal : m_modal_loops) {
        if (modal.window.get() == w)
            modal.loop->quit();
    }
    if (w == frame_window()) {
        // The frame widget is hidden but not destroyed, so the next frame window can be attached
        // to it.
        m_frame_window = rt::ObjectRef();
        frame().attach(nullptr);
        frame().hide();
        return;
    }
    auto it = m_views.find(w->handle());
    if (it != m_views.end()) {
        // The pointer is copied first because erasing ends the iterator; once erased, view() no
        // longer finds the closing window.
        QPointer<WindowView> v = it->second;
        m_views.erase(it);
        if (v) {
            QWidget* outer = v->outer();
            outer->hide();
            // One of its widgets may be the one whose input closed it.
            outer->deleteLater();
        }
    }
    // The window the runtime brings to the front.
    show_focus_later();
}

void QtFrontEnd::object_changed(rt::Object& object, std::string_view property) {
    if (auto* w = dynamic_cast<rt::Window*>(&object)) {
        // The frame window's changes go to the main frame; the view lookup below serves the other
        // windows.
        if (w == frame_window() && m_frame)
            m_frame->sync(property);
        if (WindowView* v = view(*w))
            v->sync(property);
        return;
    }
    if (auto* c = dynamic_cast<rt::Control*>(&object)) {
        if (rt::Window* w = c->window()) {
            if (WindowView* v = view(*w))
                v->control_changed(*c, property);
        }
        return;
    }
    if (auto* item = dynamic_cast<rt::Menu*>(&object))
        menu_changed(*item, property);
}

void QtFrontEnd::menu_changed(rt::Menu& item, std::string_view property) {
    // The frame's menu is asked first, then the views' menus; the first one that reports the item
    // as its own ends the search.
    if (m_frame && m_frame->menu_binding() != nullptr && m_frame->menu_binding()->item_changed(item, property))
        return;
    for (auto& [handle, v] : m_views) {
        if (v && v->menu_item_changed(item, property))
            return;
    }
}

void QtFrontEnd::run_modal(rt::Object& object) {
    auto* w = dynamic_cast<rt::Window*>(&object);
    // A window that closed itself while opening has already passed window_closed, so nothing would
    // come to quit the loop.
    if (w == nullptr || !w->is_open())
        return;
    // Called directly, since show_focus_later does nothing inside a turn.
    show_focus();
    QEventLoop loop;
    m_modal_loops.push_back(ModalLoop{w->ref(), &loop});
    // The person's input to the modal window goes on inside the turn that opened it.
    const int turns = std::exchange(m_runtime_turns, 0);
    // Blocks until window_closed or a failed turn quits the loop. The turn count starts from 0 in
    // here, so show_focus_later works for windows the modal one opens.
    loop.exec();
    // Opened from a first turn, the count went from 1 to 0 for the loop and now returns to 1,
    // ready for the outer deliver to take down.
    m_runtime_turns = turns;
    m_modal_loops.pop_back();
    // A failure in a turn of the nested loop continues from here into the turn that opened the
    // modal window.
    rethrow_pending();
}

// ---- input ----

void QtFrontEnd::deliver(std::string_view what, const std::function<void()>& action) {
    // Input that comes while none is taken is dropped, not kept for later.
    if (!takes_person_input() || !rt::Runtime::exists())
        return;
    ++m_runtime_turns;
    // Qt's event loop cannot carry an exception through, so the exception is stored here.
    try {
        rt::event_loop().run(what, action);
    } catch (...) {
        --m_runtime_turns;
        m_pending = std::current_exception();
        // Only the innermost loop is quit. Its run_modal throws the exception again, the deliver
        // around it catches it and quits the next loop, and so on out to process_input.
        if (!m_modal_loops.empty())
            m_modal_loops.back().loop->quit();
        return;
    }
    --m_runtime_turns;
    // The turn may have opened, closed or activated windows, so the screen follows once it is
    // over.
    show_focus();
}

void QtFrontEnd::show_focus() {
    // While an exception waits to be thrown, the screen is left as it is.
    if (!rt::Runtime::exists() || m_pending)
        return;
    rt::Window* active = rt::ui_state().active_window();
    if (active != nullptr && active == frame_window()) {
        // The frame itself (no sheet open): it takes the keyboard, as a window that comes up does.
        if (m_frame && m_frame->isVisible() && !m_frame->isActiveWindow()) {
            // Above zero while the activation comes from here and not from the person; being a
            // count, it also holds when such calls nest.
            ++m_showing;
            m_frame->activateWindow();
            --m_showing;
        }
        return;
    }
    WindowView* v = active != nullptr ? view(*active) : nullptr;
    // A window without a view, or with a hidden one, is left alone, so this does not bring up what
    // hide_window put away.
    if (v == nullptr || !v->outer()->isVisible())
        return;
    ++m_showing;
    v->show_active();
    --m_showing;
}

void QtFrontEnd::show_focus_later() {
    // Inside a turn deliver does this at its end. Outside one, a single posted call serves them
    // all: three windows shown in a row post one timer.
    if (m_runtime_turns > 0 || m_show_posted || !m_key_router)
        return;
    m_show_posted = true;
    // With the router as context, Qt drops the timer if the router is destroyed first, so the
    // lambda does not run on a front end that is gone.
    QTimer::singleShot(0, m_key_router.get(), [this] {
        m_show_posted = false;
        // The timer can fire in a dialog's loop while a turn is running; that turn's own deliver
        // then takes care of the focus.
        if (m_runtime_turns == 0)
            show_focus();
    });
}

void QtFrontEnd::rethrow_pending() {
    // The exchange empties m_pending before the throw, so one failure is thrown once and focus
    // handling resumes afterwards.
    if (m_pending)
        std::rethrow_exception(std::exchange(m_pending, nullptr));
}

bool QtFrontEnd::process_input() {
    if (QCoreApplication::instance() == nullptr)
        return false;
    // Objects given to deleteLater, as in window_closed, are normally freed by a running Qt loop;
    // processEvents alone does not free them, so it is done here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Sleeps until there is something to process, so the caller can repeat this call without
    // spinning.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    rethrow_pending();
    return true;
}

// ---- what needs a person ----

int QtFrontEnd::message_box(const rt::MessageBoxRequest& request) {
    return show_message_box(request, dialog_parent());
}

rt::ObjectRef QtFrontEnd::pop_menu(const rt::PopupRequest& request) {
    PopupMenu popup = build_popup(request.entries);
    // The pointer's position serves unless the menu's window has a view, whose coordinates the
    // request's point is in.
    QPoint at = QCursor::pos();
    if (auto* menu = static_cast<rt::Menu*>(request.menu.get())) {
        if (rt::Window* w = menu->parent_window()) {
            if (WindowView* v = view(*w))
                at = v->global_point(request.x, request.y);
        }
    }
    QAction* chosen = popup.menu->exec(at);
    // Closing the menu without a choice gives a null action, which is not found, and the answer is
    // an empty reference.
    auto it = popup.items.find(chosen);
    return it != popup.items.end() ? it->second : rt::ObjectRef();
}

std::optional<std::int32_t> QtFrontEnd::choose_color(rt::ColorRequest& request) {
    // Only slots that both sides have are copied: a request with 4 custom colors touches 4 of the
    // dialog's.
    const int custom_slots = std::min(static_cast<int>(request.custom.size()), QColorDialog::customCount());
    for (int i = 0; i < custom_slots; ++i) {
        if (std::optional<QColor> c = qt_color(request.custom[static_cast<std::size_t>(i)]))
            QColorDialog::setCustomColor(i, *c);
    }
    // A color with no Qt equivalent starts the dialog at black.
    QColorDialog dialog(qt_color(request.color).value_or(Qt::black), dialog_parent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Reached only after acceptance, so cancelling leaves the request's custom colors unchanged.
    for (int i = 0; i < custom_slots; ++i)
        request.custom[static_cast<std::size_t>(i)] = runtime_color(QColorDialog::customColor(i));
    return runtime_color(dialog.selectedColor());
}

std::optional<rt::FileAnswer> QtFrontEnd::choose_file(const rt::FileRequest& request) {
    QFileDialog dialog(dialog_parent(), qt_text(request.title));
    list_files_by_name(dialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening needs one that does.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.extension.empty())
        dialog.setDefaultSuffix(qt_text(request.extension));
    const QStringList filters = name_filters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.path.empty()) {
        const QFileInfo shown(qt_text(request.path));
        // A folder is opened as the starting place; other paths are preselected as the file.
        if (shown.isDir())
            dialog.setDirectory(shown.absoluteFilePath());
        else
            dialog.selectFile(shown.filePath());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().front();
    // The answer holds the full path with the platform's separators and the bare file name, both
    // converted to the runtime's GBK text.
    return rt::FileAnswer{gbk_text(QDir::toNativeSeparators(path)), gbk_text(QFileInfo(path).fileName())};
}

bool QtFrontEnd::progress(const rt::ProgressReport& report) {
    return m_progress.report(report, dialog_parent());
}

void QtFrontEnd::progress_ended(const rt::ProgressReport& report) {
    m_progress.end(report);
}

void QtFrontEnd::beep(int count) {
    // A count of zero or less makes no sound.
    for (int i = 0; i < count; ++i)
        QApplication::beep();
}

void QtFrontEnd::pointer_changed(rt::Pointer shape) {
    if (shape == rt::Pointer::Arrow) {
        if (m_pointer_overridden)
            QGuiApplication::restoreOverrideCursor();
        m_pointer_overridden = false;
        return;
    }
    // Changing replaces the one override instead of stacking a second, so a single restore is
    // enough: HourGlass, Cross, Arrow runs as set, change, restore.
    if (m_pointer_overridden)
        QGuiApplication::changeOverrideCursor(QCursor(cursor_of(shape)));
    else
        QGuiApplication::setOverrideCursor(QCursor(cursor_of(shape)));
    m_pointer_overridden = true;
}

} // namespace desktop
