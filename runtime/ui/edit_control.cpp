// The edit kinds' common part: typing with a byte limit, and the commit that raises modified.

#include "runtime/ui/edit_control.h"

#include "runtime/core/text.h"

namespace rt {

// Tells a person's change from a script's by one pending flag. Typing passes through accept_typing
// and the byte limit, then sets the text and the flag; commit clears the flag, lets committed_text
// rewrite the text and raises modified. A script's set_text drops the flag, so nothing is left to
// commit.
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
    // Cleared before the event, so a handler that moves the focus and so commits again does not
    // raise modified twice.
    m_pending = false;
    std::string text = committed_text(Control::text());
    // Goes round the overrides of set_text, which may refuse a text, as a drop-down list does.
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

bool EditControl::user_type(std::string_view text) {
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
    std::string kept = std::move(*typed);
    if (m_limit > 0 && static_cast<std::int32_t>(kept.size()) > m_limit) {
        // Cut at the last whole character within the limit.
        std::size_t end = 0;
        // With a limit of 5 and three double-byte characters, end goes to 2 and 4; the next would
        // be 6, so 4 bytes stay.
        while (end < kept.size()) {
            std::size_t next = end + gbk::char_length_at(kept, end);
            if (next > static_cast<std::size_t>(m_limit))
                break;
            end = next;
        }
        kept.resize(end);
    }
    set_typed_text(std::move(kept));
    return true;
}

} // namespace rt
