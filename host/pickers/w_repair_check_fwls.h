#pragma once
// `w_repair_check_fwls`, a vehicle's repair history for the follow-up entry: opened with a plate,
// it shows read-only the valid repair orders (`xszt` = 1) of that plate, newest first, with their
// number, dates, category, state and amounts. 关闭, Esc and the close box close it; it answers
// nothing.

#include "runtime/ui/window.h"

#include "runtime/object/forward.h"

#include <string>

namespace rt {
class CommandButton;
class DataWindowControl;
class StaticText;
} // namespace rt

namespace host {

class w_repair_check_fwls : public rt::Window {
public:
    w_repair_check_fwls();

    rt::StaticText* st_plate;
    rt::DataWindowControl* dw_1;
    rt::CommandButton* cb_close;

    void open() override;
    void cb_close_clicked();

    const std::string& plate() const { return m_plate; }

private:
    std::string m_plate;
};

void register_w_repair_check_fwls(rt::Library& library);

} // namespace host
