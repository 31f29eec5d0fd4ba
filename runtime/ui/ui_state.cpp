// The toolkit's state in a runtime: the open windows, the active and modal ones, the class
// references, input and pointer; and installing the toolkit into a runtime.

#include "runtime/ui/ui_state.h"

#include "runtime/core/text.h"
#include "runtime/ui/window.h"

#include <algorithm>
#include <cassert>

namespace rt {

UiState::UiState(Runtime& runtime) {
    if (runtime.libraries().find_class("window") == nullptr)
        runtime.libraries().add("ui", &register_ui_classes);
    runtime.set_window_counter([this] { return m_windows.size(); });
}

UiState::~UiState() {
    // The runtime is ending: what is still open goes, the last opened first, with its
    // destructor events but without closing events.
    while (!m_windows.empty()) {
        std::unique_ptr<Window> last = std::move(m_windows.back());
        m_windows.pop_back();
        try {
            destroy_object(std::move(last));
        } catch (...) {
            // nothing can report it any more
        }
    }
}

Pointer UiState::set_pointer(Pointer shape) {
    Pointer previous = m_pointer;
    m_pointer = shape;
    if (shape != previous)
        Runtime::current().front_end().pointer_changed(shape);
    return previous;
}

std::vector<Window*> UiState::windows() const {
    std::vector<Window*> result;
    result.reserve(m_windows.size());
    for (const auto& w : m_windows)
        result.push_back(w.get());
    return result;
}

Window* UiState::active_window() const {
    return static_cast<Window*>(m_active.get());
}

Window* UiState::instance(std::string_view class_name) const {
    auto it = m_instances.find(lower(class_name));
    if (it == m_instances.end())
        return nullptr;
    auto* window = static_cast<Window*>(it->second.get());
    return window != nullptr && window->is_open() ? window : nullptr;
}

Window* UiState::modal_window() const {
    for (auto it = m_modal.rbegin(); it != m_modal.rend(); ++it) {
        if (auto* window = static_cast<Window*>(it->get()))
            return window;
    }
    return nullptr;
}

Window& UiState::adopt(std::unique_ptr<Window> window) {
    Window& adopted = *window;
    m_windows.push_back(std::move(window));
    m_instances[lower(adopted.class_name())] = adopted.ref();
    return adopted;
}

std::unique_ptr<Window> UiState::release(Window& window) {
    auto it =
        std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return w.get() == &window; });
    assert(it != m_windows.end() && "releasing a window that is not open");
    std::unique_ptr<Window> released = std::move(*it);
    m_windows.erase(it);
    return released;
}

std::vector<Window*> UiState::activation_order() const {
    std::vector<Window*> result;
    for (const ObjectRef& r : m_activation) {
        auto* w = static_cast<Window*>(r.get());
        if (w != nullptr && w->is_open())
            result.push_back(w);
    }
    return result;
}

void UiState::set_active(Window* window) {
    m_active = window != nullptr ? window->ref() : ObjectRef();
    std::erase_if(m_activation, [&](const ObjectRef& r) { return !r.is_valid() || r == m_active; });
    if (window != nullptr)
        m_activation.push_back(m_active);
}

void UiState::push_modal(Window& window) {
    m_modal.push_back(window.ref());
}

void UiState::pop_modal(const ObjectRef& window) {
    auto it = std::find(m_modal.begin(), m_modal.end(), window);
    if (it != m_modal.end())
        m_modal.erase(it);
    // References to windows that are gone are dropped on the way.
    std::erase_if(m_modal, [](const ObjectRef& r) { return !r.is_valid(); });
}

void install_ui(Runtime& runtime) {
    runtime.extension<UiState>();
}

UiState& ui_state() {
    return Runtime::current().extension<UiState>();
}

} // namespace rt
