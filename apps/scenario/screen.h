#pragma once
// What a person sees of the open windows, and how a scenario names it: windows by class,
// controls by name or by a dotted path ("w_x.sle_1", "tab_1.tabpage_2.dw_1"); the kind and text
// of each control; a window written out with its visible controls and each grid's rows.

#include "runtime/object/headless_front_end.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Control;
class GraphicObject;
class Object;
class Window;
namespace dw {
class Engine;
}
} // namespace rt

namespace scenario {

class Transcript;

// Something the scenario asks for that a person could not do or find. Like a gap in a front-end
// script it goes through the event loop up to the runner, which stops the scenario there.
class ActionError : public rt::FrontEndScriptError {
public:
    using rt::FrontEndScriptError::FrontEndScriptError;
    // The error of the scenario's line `line` (a line inside a modal block is the one named).
    ActionError(int line, const std::string& message) : rt::FrontEndScriptError(message), m_line(line) {}
    // 0 until the runner names the line.
    int line() const { return m_line; }

private:
    int m_line{0};
};

// Grids show at most this many rows in the transcript.
inline constexpr long shown_rows_limit = 100;

class Screen {
public:
    // `application_libraries`: the libraries of the application (lower case); a control's kind
    // is the first class of its ancestry that none of them declares.
    explicit Screen(std::set<std::string> application_libraries)
        : m_application_libraries(std::move(application_libraries)) {}

    // The open window of that class; ActionError when none is.
    rt::Window& window(std::string_view window_class) const;
    // A window, or a control of an open window, named by `path` (GBK). Without a window in
    // front, a control of the active window wins over those of other windows; a name found in
    // two other windows, or twice in one, must be qualified. ActionError when none is found.
    rt::GraphicObject& find(std::string_view path) const;
    rt::Control& control(std::string_view path) const;

    // The runtime's kind of a window or control ("window", "singlelineedit", "datawindow").
    std::string kind(const rt::Object& object) const;

    // Writes a window as a person sees it: its title, then each visible control with its kind,
    // name, text and state, the controls that a control holds below it, a grid's rows as shown.
    void show(Transcript& transcript, rt::Window& window) const;

private:
    void show_control(Transcript& transcript, rt::Control& control, int depth) const;

    std::set<std::string> m_application_libraries;
};

// The text a control shows (an edit's text, a button's caption, a date picker's date or
// "none"), or nothing for a kind without text. GBK.
std::optional<std::string> shown_text(const rt::Control& control);

// The DataWindow engine behind a grid control, or null when the control is no grid.
rt::dw::Engine* grid_engine(rt::Control& control);

} // namespace scenario
