// The question before typed work would go.

#include "host/unsaved_edits.h"

#include "runtime/object/message_box.h"

namespace host {

bool may_drop_edits(std::string_view title, const std::function<bool()>& save) {
    switch (rt::message_box(title, "保存所做的改变?", rt::Icon::Question, rt::Buttons::YesNoCancel, 3)) {
    case 1: return save();
    case 2: return true;
    default: return false;
    }
}

} // namespace host
