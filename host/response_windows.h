#pragma once
// The larger application's modal ancestors:
// - `w_response` (the repair-order picker): a response window with empty open and close, which
//   keeps whatever close result the descendant's close sets; its tab control `tab_1` with
//   `tabpage_1` exists but is hidden, so it covers none of the descendant's controls.
// - `w_public_respone` (the complaint locator): a response window whose open always completes
//   and does nothing else.
// - `win_respones_base` (the stock look-up): a resizable response window with a resize service:
//   of_setresize(true) makes `inv_resize`, whose of_register(control, method) keeps, from the
//   sizes at registration, a "FixedToRight&Bottom" control's right and bottom margins, a
//   "FixedToBottom" control's bottom margin, and a "ScaleToRight&Bottom" control's left and top
//   with its right and bottom margins (it grows with the window). Controls not registered keep
//   their place.

#include "runtime/core/object_ref.h"
#include "runtime/object/system_objects.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

class w_response : public rt::Window {
public:
    w_response();

    rt::Tab* tab_1;
    rt::TabPage* tabpage_1;

    void open() override;
    void close() override;
};

class w_public_respone : public rt::Window {
public:
    w_public_respone();

    void open() override;
};

// The window resize service.
class pfc_n_cst_resize : public rt::NonVisualObject {
public:
    enum class Method { FixedToRightAndBottom, FixedToBottom, ScaleToRightAndBottom };

    // Measures the window's work space now, for the controls registered from now on.
    void of_setorigsize(std::int32_t width, std::int32_t height);
    // Registers (or registers again) a control of the window with one of the three method texts,
    // compared without regard to case: 1, or -1 for no control or an unknown method.
    std::int16_t of_register(rt::Control* control, std::string_view method);
    // Moves and sizes the registered controls for the work space's new size.
    void of_resize(std::int32_t newwidth, std::int32_t newheight);

private:
    struct Entry {
        rt::ObjectRef control;
        Method method;
        std::int32_t x, y, width, height;
        std::int32_t space_width, space_height; // the work space when it was registered
    };
    std::vector<Entry> m_entries;
    std::int32_t m_width{0};
    std::int32_t m_height{0};
};

class win_respones_base : public rt::Window {
public:
    win_respones_base();

    // Null until of_setresize(true).
    pfc_n_cst_resize* inv_resize{nullptr};

    void open() override;
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;

    // Switches the resize service on (made afresh, measuring the work space now) or off: 1.
    std::int16_t of_setresize(bool on);
};

void register_response_windows(rt::Library& library);

} // namespace host
