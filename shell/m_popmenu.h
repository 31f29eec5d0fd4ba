#pragma once
// The record pop-up menu: one "file" item whose three entries ask the window the menu pops up in
// to insert, delete or edit a record, by posting the window's event.

#include "runtime/ui/menu.h"

namespace shell {

class MPopmenu : public rt::Menu {
public:
    MPopmenu();

    void m_i_clicked();
    void m_d_clicked();
    void m_e_clicked();

    rt::Menu* m_file;
    rt::Menu* m_i;
    rt::Menu* m_d;
    rt::Menu* m_e;
};

} // namespace shell
