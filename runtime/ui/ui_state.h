#pragma once
// The window toolkit's state in a runtime: the open windows in the order they opened, the active
// window, the modal windows, each window class's global reference to its open instance, the input
// state and the pointer's shape. It is a runtime extension: install_ui (or the first use) adds the
// toolkit's classes to the library list and supplies the open-window count to the runtime.

#include "runtime/object/runtime.h"
#include "runtime/ui/input_state.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

class Window;

class UiState : public RuntimeExtension {
public:
    explicit UiState(Runtime& runtime);
    ~UiState() override;

    InputState& input() { return m_input; }

    Pointer pointer() const { return m_pointer; }
    // Answers the shape it replaces.
    Pointer set_pointer(Pointer shape);

    // Open windows, in the order they opened.
    std::vector<Window*> windows() const;
    std::size_t window_count() const { return m_windows.size(); }
    Window* active_window() const;
    // Open windows in the order they were last active, the most recent last.
    std::vector<Window*> activation_order() const;
    // The global reference of a window class: its instance opened last, while that is open.
    Window* instance(std::string_view class_name) const;
    // The innermost modal window that is open, or null.
    Window* modal_window() const;

    // ---- the toolkit's own bookkeeping (windows.cpp) ----
    Window& adopt(std::unique_ptr<Window> window);
    std::unique_ptr<Window> release(Window& window);
    void set_active(Window* window);
    void push_modal(Window& window);
    void pop_modal(const ObjectRef& window);
    // A sequence number for each opening, so later windows can be told from earlier ones.
    std::uint64_t next_open_serial() { return ++m_open_serial; }

private:
    std::vector<std::unique_ptr<Window>> m_windows;
    std::unordered_map<std::string, ObjectRef> m_instances; // by lower-case class name
    ObjectRef m_active;
    std::vector<ObjectRef> m_activation; // the most recent last
    std::vector<ObjectRef> m_modal;
    InputState m_input;
    Pointer m_pointer{Pointer::Arrow};
    std::uint64_t m_open_serial{0};
};

// Adds the toolkit to the runtime (its classes, the open-window count); once only.
void install_ui(Runtime& runtime);
// The toolkit's state in the current runtime, installing the toolkit on first use.
UiState& ui_state();

// Registers the toolkit's classes (window, menu, every control kind, environment).
void register_ui_classes(Library& library);

} // namespace rt
