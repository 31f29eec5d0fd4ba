#pragma once
// The desktop front end: the runtime's front-end interface on Qt 6 Widgets. Each open runtime
// window is a WindowView (a sheet in the main frame's MDI area, a top-level window, or a dialog for
// pop-up and response windows); message boxes, pop-up menus and the choosers are Qt's modal
// dialogs, a modal runtime window runs a QEventLoop inside the runtime's nested loop, and the
// person's input reaches the runtime through deliver(), the same turn of the event loop with the
// same user_* calls that the test driver makes.
//
// Qt must not see exceptions. What a nested runtime loop throws on its way up (a halt, say) is
// caught where the person's input entered, kept, and thrown again where the Qt loop of that
// nested runtime loop returns (run_modal, process_input), so it continues up through the runtime
// as it would without a screen.
//
// The front end lives while the QApplication does: run_desktop installs it and takes it away.
// Its print sink is a DesktopPrintSink (print_preview.h): the run's print spooler opens jobs
// through it (the print dialog) and hands it every closed job (printer or preview).

#include "desktop/print_preview.h"
#include "desktop/progress_dialog.h"
#include "runtime/object/front_end.h"

#include <QPointer>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QEventLoop;
class QObject;
class QWidget;

namespace rt {
class Control;
class Menu;
class Window;
} // namespace rt

namespace desktop {

class KeyRouter;
class MainFrame;
class WindowView;

class QtFrontEnd final : public rt::FrontEnd {
public:
    QtFrontEnd();
    ~QtFrontEnd() override;
    QtFrontEnd(const QtFrontEnd&) = delete;
    QtFrontEnd& operator=(const QtFrontEnd&) = delete;

    // ---- the runtime's front-end interface ----
    int message_box(const rt::MessageBoxRequest& request) override;
    // Waits for the person's next input and delivers it; false once the QApplication is gone.
    bool process_input() override;
    void show_window(rt::Object& window) override;
    void hide_window(rt::Object& window) override;
    void window_closed(rt::Object& window) override;
    void object_changed(rt::Object& object, std::string_view property) override;
    void run_modal(rt::Object& window) override;
    rt::ObjectRef pop_menu(const rt::PopupRequest& request) override;
    std::optional<std::int32_t> choose_color(rt::ColorRequest& request) override;
    std::optional<rt::FileAnswer> choose_file(const rt::FileRequest& request) override;
    rt::PrintSink& print_sink() override { return m_print_sink; }
    bool progress(const rt::ProgressReport& report) override;
    void progress_ended(const rt::ProgressReport& report) override;
    void beep(int count) override;
    void pointer_changed(rt::Pointer shape) override;
    bool environment_readable() override { return true; }

    // ---- the desktop's own ----
    // The window of that class (without regard to case) is the MDI frame when it opens: its title
    // and menu are the main frame's, and windows of the main kind opened while it is open are
    // sheets in the frame's work space.
    void set_frame_class(std::string class_name);
    bool is_frame_class(const rt::Window& window) const;
    // The main frame, made on first use.
    MainFrame& frame();
    // The frame as a widget, or null while there is none.
    QWidget* frame_widget() const;
    // The runtime window shown as the frame, or null.
    rt::Window* frame_window() const;

    // The view of an open window, or null.
    WindowView* view(const rt::Window& window) const;
    // The view that shows this widget (the widget itself or one inside it), or null.
    WindowView* view_of_widget(const QWidget* widget) const;
    // The top-level widget that dialogs are shown over: the active runtime window's, or the frame.
    QWidget* dialog_parent() const;

    // A person's action: `action` runs as one turn of the runtime's event loop (run-time errors
    // shown, posted events run), named `what` as the test driver names it. Afterwards the screen's
    // focus and active window follow the runtime's (show_focus). Never throws (see the header).
    // Refused while the screen may not take the person's input (takes_person_input).
    void deliver(std::string_view what, const std::function<void()>& action);
    // True while an exception waits to go on up: no new input is delivered meanwhile.
    bool is_unwinding() const { return static_cast<bool>(m_pending); }
    // The flow is one way each time. What the person does is told to the runtime once (deliver);
    // what the runtime does is shown without being told back: while the runtime runs a turn of
    // its own (outside a modal window's loop, where the person's input goes on) and while the
    // screen shows the runtime's state, the activations and focus changes Qt reports are the
    // runtime's doing and this is false.
    bool takes_person_input() const { return m_runtime_turns == 0 && m_showing == 0 && !m_pending; }
    // The runtime's active window comes to the front on screen and its focused control's widget
    // takes the keyboard focus. Runs after every input; a window shown outside a turn (a start,
    // a timer) gets it on the next turn of the Qt loop.
    void show_focus();

    // Long work's progress dialogs.
    ProgressDialogs& progress_dialogs() { return m_progress; }

    // Closes every view and the frame (before the QApplication goes).
    void close_all_views();

private:
    struct ModalLoop {
        rt::ObjectRef window;
        QEventLoop* loop;
    };

    WindowView* make_view(rt::Window& window);
    void rethrow_pending();
    // show_focus on the next turn of the Qt loop, unless a turn of the runtime shows it anyway.
    void show_focus_later();
    void menu_changed(rt::Menu& item, std::string_view property);

    std::unordered_map<std::int32_t, QPointer<WindowView>> m_views; // by window handle
    QPointer<MainFrame> m_frame;
    std::string m_frame_class;
    rt::ObjectRef m_frame_window;
    std::vector<ModalLoop> m_modal_loops;
    std::exception_ptr m_pending;
    int m_runtime_turns{0};
    int m_showing{0};
    bool m_show_posted{false};
    std::unique_ptr<KeyRouter> m_key_router;
    bool m_pointer_overridden{false};
    DesktopPrintSink m_print_sink;
    ProgressDialogs m_progress;
};

} // namespace desktop
