#pragma once
// The splash window `w_splash`, the last step of the application's open: it logs the operator in
// (the operator id, name, staff code and audit right of the login, login.h, and the shop title,
// into the globals the system reads), opens the main frame and closes itself, so the frame is the
// window that keeps the run going. A login that fails or is cancelled opens no frame: the start
// ends.

#include "runtime/ui/window.h"

namespace host {

class w_splash : public rt::Window {
public:
    w_splash();

    void open() override;
};

void register_splash(rt::Library& library);

} // namespace host
