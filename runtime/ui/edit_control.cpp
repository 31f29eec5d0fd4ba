// The edit kinds' common part: typing with a byte limit, and the commit that raises modified.

#include "runtime/ui/edit_control.h"

#include "runtime/core/text.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/dialogs.h"

namespace rt {

// Tracks in m_pending whether the text is the person's uncommitted change. Input passes
// take_input, which gets the focus, lets accept_typing filter the text, fits it to the limit and
// stores it as pending; commit then clears the mark, rewrites the text through committed_text and
// raises modified. A plain set_text drops the mark, so no commit follows.
bool EditControl::set_text(std::string_view text) {
    m_pending = false;
    return Control::set_text(text);
}

bool EditControl::set_limit(std::int32_t bytes) {
    if (bytes < 0)
        return false;
    if (bytes != m_limit) {
        m_limit = bytes;
        changed("limit");
    }
    return true;
}

void EditControl::set_display_only(bool on) {
    if (on == m_display_only)
        return;
    m_display_only = on;
    changed("displayonly");
}

void EditControl::commit() {
    if (!m_pending)
        return;
    // Cleared before the event, so a commit made from within a modified handler does not raise it
    // again.
    m_pending = false;
    std::string text = committed_text(Control::text());
    Control::set_text(text);
    raise("modified");
}

std::optional<std::string> EditControl::accept_typing(std::string_view text) {
    return std::string(text);
}

void EditControl::set_typed_text(std::string text) {
    Control::set_text(text);
    m_pending = true;
}

std::optional<std::string> fit_input(std::string_view text, std::int32_t limit, InputKind kind) {
    if (limit <= 0 || static_cast<std::int32_t>(text.size()) <= limit)
        return std::string(text);
    if (kind == InputKind::Pasted) {
        message_box("提示", "粘贴的内容超过了这一栏的输入限制（最多 " + std::to_string(limit) + " 个字节），没有粘贴。",
                    Icon::Exclamation);
        return std::nullopt;
    }
    beep(1);
    // With a limit of 5, three double-byte characters (6 bytes) come back as two, 4 bytes.
    return std::string(gbk::whole_chars_within(text, static_cast<std::size_t>(limit)));
}

bool EditControl::user_type(std::string_view text) {
    return take_input(text, InputKind::Typed);
}

bool EditControl::user_paste(std::string_view text) {
    return take_input(text, InputKind::Pasted);
}

bool EditControl::take_input(std::string_view text, InputKind kind) {
    if (!accepts_input() || m_display_only)
        return false;
    if (!has_focus()) {
        ObjectRef self = ref();
        user_focus();
        if (!self.is_valid() || !accepts_input())
            return false;
    }
    std::optional<std::string> typed = accept_typing(text);
    if (!typed)
        return false;
    // The limit is applied after the filter, so it also counts the characters a mask put in.
    std::optional<std::string> kept = fit_input(*typed, m_limit, kind);
    if (!kept)
        return false;
    set_typed_text(std::move(*kept));
    return true;
}

} // namespace rt
