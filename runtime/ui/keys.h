#pragma once
// Keys and the modifier keys held with them. Key codes are the virtual-key codes the scripts
// compare with (9 Tab, 13 Enter, 27 Esc).

#include <cstdint>
#include <string_view>

namespace rt {

enum class Key : std::int32_t {
    Back = 8,
    Tab = 9,
    Enter = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    LeftArrow = 37,
    UpArrow = 38,
    RightArrow = 39,
    DownArrow = 40,
    Insert = 45,
    Delete = 46,
    // Letters and digits are their upper-case ASCII codes (key_of).
    F1 = 112,
};

// The key of an ASCII letter (either case) or digit; Key{0} for anything else.
constexpr Key key_of(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return static_cast<Key>(c);
    return Key{0};
}

constexpr std::int32_t key_code(Key key) {
    return static_cast<std::int32_t>(key);
}

// The modifier keys held down: { .ctrl = true }.
struct Modifiers {
    bool shift{false};
    bool ctrl{false};
    bool alt{false};

    // The key flags of a key event: 1 Shift, 2 Ctrl (3 both).
    constexpr std::uint32_t key_flags() const { return (shift ? 1u : 0u) | (ctrl ? 2u : 0u); }
    friend constexpr bool operator==(const Modifiers&, const Modifiers&) = default;
};

// The accelerator letter a text marks with "&" ("&Y OK", "Delete(&D)"), in upper case; 0 when it
// marks none. "&&" stands for a plain "&".
char accelerator_of(std::string_view text);

} // namespace rt
