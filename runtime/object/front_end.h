#pragma once
// The front end: the few things of the runtime that need a person. The desktop front end shows
// them on screen; the headless one (headless_front_end.h) answers from a script a test gives.
// One front end serves the whole process (Runtime::install_front_end).
//
// Windows, controls and menus are the window toolkit's (runtime/ui); this interface names them
// as runtime objects only, so the object library stays below the toolkit. A window passed here is
// an rt::Window, a menu item an rt::Menu.

#include "runtime/core/object_ref.h"
#include "runtime/object/message_box.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Object;
class PrintSink;

// Pointer shapes a script can set.
enum class Pointer { Arrow, Beam, Cross, HourGlass, SizeNS, SizeWE, SizeNESW, SizeNWSE, UpArrow, Hand };

// One entry of a pop-up menu as the person sees it: only visible items are listed, in order.
struct PopupEntry {
    ObjectRef item;
    std::string name; // the item's instance name ("m_d")
    std::string text; // with its "&" accelerator mark
    bool enabled{true};
    bool checked{false};
    bool separator{false};         // the text "-": drawn as a line, never chosen
    std::vector<PopupEntry> items; // a cascading item's own entries
};

struct PopupRequest {
    ObjectRef menu; // the item whose entries pop up
    std::int32_t x{0};
    std::int32_t y{0};
    std::vector<PopupEntry> entries;
};

// The colour chooser: the colour shown first and the custom colours, which the person may change.
struct ColorRequest {
    std::int32_t color{0};
    std::vector<std::int32_t> custom;
};

struct FileRequest {
    bool save{false}; // a save dialog, else an open dialog
    std::string title;
    std::string path;      // shown first
    std::string extension; // default extension, without the dot
    std::string filter;    // "Text Files (*.txt),*.txt"
};
struct FileAnswer {
    std::string path; // the whole path
    std::string file; // its file name alone
};

struct PrintJobInfo {
    std::string name;
    bool dialog{false}; // the person is asked first (a print dialog)
};

// How far a long work got (long_work.h): the work it belongs to (several may run one inside the
// other), what is being done ("正在读取数据"), what is counted ("行"), and how many of how many
// (total < 0: not known).
struct ProgressReport {
    std::uint64_t work{0};
    std::string title;
    std::string unit;
    long done{0};
    long total{-1};
    // As the person reads it: "1200 行", "3 / 10 页".
    std::string text() const;
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Shows a modal message box until the person answers it; answers the button's number.
    virtual int message_box(const MessageBoxRequest& request) = 0;

    // Waits for the next input of the person and delivers it through the event loop. False when
    // no more input will come (a headless run has none).
    virtual bool process_input() = 0;

    // A window became visible (opened, or shown again) or hidden (hidden, or about to close).
    virtual void show_window(Object& window) { (void)window; }
    virtual void hide_window(Object& window) { (void)window; }
    // The window is closed: its controls are gone once this returns.
    virtual void window_closed(Object& window) { (void)window; }
    // A property of a window, control or menu item changed ("x", "text", "visible", ...).
    virtual void object_changed(Object& object, std::string_view property) {
        (void)object;
        (void)property;
    }

    // Runs a modal window until it has closed (the runtime runs this inside a nested loop); the
    // person's input meanwhile reaches the window through the event loop.
    virtual void run_modal(Object& window) = 0;

    // Shows a pop-up menu until the person chooses an item or dismisses it; answers the chosen
    // item, or an empty reference. The runtime then runs the item's clicked.
    virtual ObjectRef pop_menu(const PopupRequest& request) = 0;

    // The colour chooser: the chosen colour, or nothing when the person cancelled. The person may
    // change request.custom.
    virtual std::optional<std::int32_t> choose_color(ColorRequest& request) = 0;
    // The file chooser: the chosen file, or nothing when the person cancelled.
    virtual std::optional<FileAnswer> choose_file(const FileRequest& request) = 0;

    // Where the print jobs of the process go: the spooler opens jobs through it (it may refuse
    // one) and hands it every closed job with its pages.
    virtual PrintSink& print_sink() = 0;

    // Long work that has run longer than a moment reports how far it got, again and again, and
    // then its end (only when it reported). The first report of a work shows its progress with a
    // way to cancel it; a report answers false once the person cancelled.
    virtual bool progress(const ProgressReport& report) {
        (void)report;
        return true;
    }
    virtual void progress_ended(const ProgressReport& report) { (void)report; }

    // The system beep, `count` times.
    virtual void beep(int count) = 0;
    // The pointer's shape changed.
    virtual void pointer_changed(Pointer shape) { (void)shape; }

    // Whether the environment (the screen's size) can be read now. The sizes themselves are the
    // process's screen metrics, which the front end installs at start (runtime/paint/units.h).
    virtual bool environment_readable() = 0;
};

} // namespace rt
