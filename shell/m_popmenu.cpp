// The record pop-up menu's items and their clicks. Each click only posts the window's event, so
// the window's insert, delete or edit runs after the menu has closed; a window that declares no
// such event ignores the post.

#include "shell/m_popmenu.h"

#include "runtime/object/event_dispatch.h"
#include "runtime/ui/window.h"

#include <string_view>

namespace shell {

namespace {

void post_to_parent(const rt::Menu& item, std::string_view event) {
    if (rt::Window* parent = item.parent_window())
        rt::post_event(*parent, event);
}

} // namespace

MPopmenu::MPopmenu() {
    m_file = &add_item("m_file", "文件");
    m_i = &m_file->add_item("m_i", "新增(&I)");
    m_d = &m_file->add_item("m_d", "删除(&D)");
    m_e = &m_file->add_item("m_e", "编辑(&E)");
}

void MPopmenu::m_i_clicked() {
    post_to_parent(*m_i, "ue_insertpop");
}

void MPopmenu::m_d_clicked() {
    post_to_parent(*m_d, "ue_delete");
}

void MPopmenu::m_e_clicked() {
    post_to_parent(*m_e, "ue_modify");
}

} // namespace shell
