// The modal ancestors: w_response with its hidden tab, w_public_respone, and win_respones_base
// with the window resize service that keeps registered controls at their margins.

#include "host/response_windows.h"

#include "runtime/core/text.h"
#include "runtime/object/class_registry.h"
#include "runtime/ui/control.h"
#include "runtime/ui/tab.h"

#include <algorithm>
#include <optional>

namespace host {
namespace {

// Provides the ancestors of modal windows and the resize service that one of them can carry. The
// service works from snapshots: registering a control turns the method text into a Method and
// records the control's bounds with the current work space, and each window resize computes new
// bounds from that record. The service therefore has to be switched on, which also measures the
// work space, before controls are registered.
std::optional<pfc_n_cst_resize::Method> method_of(std::string_view text) {
    const std::string method = rt::lower(text);
    if (method == "fixedtoright&bottom")
        return pfc_n_cst_resize::Method::FixedToRightAndBottom;
    if (method == "fixedtobottom")
        return pfc_n_cst_resize::Method::FixedToBottom;
    if (method == "scaletoright&bottom")
        return pfc_n_cst_resize::Method::ScaleToRightAndBottom;
    return std::nullopt;
}

} // namespace

w_response::w_response() {
    set_window_type(rt::WindowType::Response);
    set_size(2400, 1600);
    tab_1 = &rt::add_control<rt::Tab>(*this, "tab_1");
    tab_1->resize(2300, 1400);
    tabpage_1 = &tab_1->add_page("tabpage_1", "");
    tab_1->hide();
}

void w_response::open() {
}

void w_response::close() {
}

w_public_respone::w_public_respone() {
    set_window_type(rt::WindowType::Response);
    set_size(2400, 1600);
}

void w_public_respone::open() {
}

void pfc_n_cst_resize::of_setorigsize(std::int32_t width, std::int32_t height) {
    m_width = width;
    m_height = height;
}

std::int16_t pfc_n_cst_resize::of_register(rt::Control* control, std::string_view method) {
    const std::optional<Method> m = method_of(method);
    // Arguments are checked before anything is erased, so a call with an unknown method leaves an
    // earlier registration of the control in force.
    if (control == nullptr || !m)
        return -1;
    // Dropping the old entry keeps one entry per control, and entries whose control no longer
    // exists are cleared out on the way.
    std::erase_if(m_entries, [&](const Entry& e) { return e.control.get() == control || !e.control.is_valid(); });
    m_entries.push_back(Entry{control->ref(), *m, control->x(), control->y(), control->width(), control->height(),
                              m_width, m_height});
    return 1;
}

void pfc_n_cst_resize::of_resize(std::int32_t newwidth, std::int32_t newheight) {
    // The new size is stored as well, so a control registered after this resize is measured
    // against the work space it was placed in.
    m_width = newwidth;
    m_height = newheight;
    for (const Entry& e : m_entries) {
        auto* control = static_cast<rt::Control*>(e.control.get());
        // The control was destroyed after it was registered; its entry stays until the next
        // successful of_register clears it.
        if (control == nullptr)
            continue;
        // The difference is taken from the size at registration, not from the last size, so
        // repeated resizing adds up no error. A control registered at x 2000 in a space 3000 wide
        // moves to 2200 at width 3200 and returns to 2000 at width 3000.
        const std::int32_t dx = newwidth - e.space_width;
        const std::int32_t dy = newheight - e.space_height;
        switch (e.method) {
        case Method::FixedToRightAndBottom:
            control->move(e.x + dx, e.y + dy);
            break;
        case Method::FixedToBottom:
            control->move(e.x, e.y + dy);
            break;
        case Method::ScaleToRightAndBottom:
            // A window that shrinks by more than the control's size would give a negative result:
            // width 300 with dx -400 stops at 0.
            control->resize(std::max(0, e.width + dx), std::max(0, e.height + dy));
            break;
        }
    }
}

win_respones_base::win_respones_base() {
    set_window_type(rt::WindowType::Response);
    set_resizable(true);
    set_size(3200, 2000);
}

void win_respones_base::open() {
}

std::int32_t win_respones_base::resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
    (void)sizetype;
    // Without the service, a resize leaves the controls where they are.
    if (inv_resize != nullptr)
        inv_resize->of_resize(newwidth, newheight);
    return 0;
}

std::int16_t win_respones_base::of_setresize(bool on) {
    // An existing service is destroyed even when switching on again, and its registrations go with
    // it, so the controls have to be registered anew.
    if (inv_resize != nullptr) {
        destroy_child(*inv_resize);
        inv_resize = nullptr;
    }
    if (on) {
        inv_resize = &rt::create_child_as<pfc_n_cst_resize>(*this, "pfc_n_cst_resize", "inv_resize");
        inv_resize->of_setorigsize(workspace_width(), workspace_height());
    }
    return 1;
}

void register_response_windows(rt::Library& library) {
    library.add_class<w_response>("w_response", "window");
    library.add_class<w_public_respone>("w_public_respone", "window");
    library.add_class<win_respones_base>("win_respones_base", "window");
    library.add_class<pfc_n_cst_resize>("pfc_n_cst_resize", "nonvisualobject");
}

} // namespace host
