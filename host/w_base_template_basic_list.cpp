// The list template: its design settings, the Insert key of its add command and the empty
// command scripts its descendant extends.

#include "host/w_base_template_basic_list.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/ui/keys.h"

namespace host {

w_base_template_basic_list::w_base_template_basic_list() {
    set_size(5207, 2736);
}

std::int32_t w_base_template_basic_list::key(std::int32_t key, std::uint32_t keyflags) {
    if (key == rt::key_code(rt::Key::Insert) && keyflags == 0)
        rt::trigger_event(*this, "ue_add");
    return 0;
}

void register_base_template(rt::Library& library) {
    library.add_class<w_base_template_basic_list>("w_base_template_basic_list", "window")
        .event("dw_toolbar.constructor", &w_base_template_basic_list::dw_toolbar_constructor)
        .event("ue_add", &w_base_template_basic_list::ue_add)
        .event("ue_modify", &w_base_template_basic_list::ue_modify)
        .event("ue_del", &w_base_template_basic_list::ue_del)
        .event("ue_insert", &w_base_template_basic_list::ue_insert)
        .event("ue_print", &w_base_template_basic_list::ue_print)
        .event("ue_save", &w_base_template_basic_list::ue_save)
        .event("ue_filter", &w_base_template_basic_list::ue_filter)
        .event("ue_sms", &w_base_template_basic_list::ue_sms);
}

} // namespace host
