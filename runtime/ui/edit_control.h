#pragma once
// What the edit kinds share (single-line and multi-line edits, edit masks, editable drop-down
// lists): a text the person types, a byte limit, display-only, and the modified event. Modified
// runs once the person's change is committed: when the focus leaves the control or Enter is
// pressed in it, and only when the person changed the text since the last commit. Text set by a
// script raises nothing and leaves nothing to commit.

#include "runtime/ui/control.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// How a text reaches an input field.
enum class InputKind { Typed, Pasted };

// What the person's input leaves within a byte limit (0: none). Typing stops at the limit, never
// inside a double-byte character, with a beep, as keys do once the field is full; a pasted text
// over the limit is refused whole with a message, and nothing changes (no text). Nothing is ever
// cut without the person noticing.
std::optional<std::string> fit_input(std::string_view text, std::int32_t limit, InputKind kind);

class EditControl : public Control {
public:
    bool set_text(std::string_view text) override;

    // The most bytes the person may type (0: no limit); typing stops there, never inside a
    // double-byte character.
    std::int32_t limit() const { return m_limit; }
    bool set_limit(std::int32_t bytes);
    bool is_display_only() const { return m_display_only; }
    void set_display_only(bool on);
    // The person changed the text since the last commit.
    bool has_pending_change() const { return m_pending; }

    // Commits the person's change: modified runs when there is one.
    void commit();

    bool takes_focus() const override { return true; }

    // ---- events (no behaviour of their own) ----
    virtual void modified() {}

    // ---- what a person does ----
    // The person puts the focus here (when it is elsewhere) and types `text` over the whole
    // content. False when the control takes no input, is display only, or refuses the text.
    bool user_type(std::string_view text);
    // The person pastes `text` over the whole content: as typing, but a text over the limit is
    // refused with a message and the content stays as it was (false).
    bool user_paste(std::string_view text);

protected:
    bool take_input(std::string_view text, InputKind kind);
    // The text as the person can type it (a mask's filter), or nothing when it cannot be typed.
    virtual std::optional<std::string> accept_typing(std::string_view text);
    // The text a commit leaves (an edit mask writes a number in its mask).
    virtual std::string committed_text(const std::string& text) { return text; }
    // Sets the text as the person's change, to be committed.
    void set_typed_text(std::string text);

    void leaving_focus() override { commit(); }
    bool key_enter() override {
        commit();
        return false;
    }

private:
    std::int32_t m_limit{0};
    bool m_display_only{false};
    bool m_pending{false};
};

} // namespace rt
