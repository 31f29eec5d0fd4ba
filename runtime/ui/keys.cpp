// Keys: the accelerator letter of a caption.

#include "runtime/ui/keys.h"

namespace rt {

// Scans for the first "&" that is not doubled and lets the character after it decide: "A&&B&c"
// skips the pair and gives 'C'.
char accelerator_of(std::string_view text) {
    // Stopping one short keeps text[i + 1] in range, so a trailing "&" marks nothing.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        char next = text[i + 1];
        if (next == '&') {
            ++i;
            continue;
        }
        if (next >= 'a' && next <= 'z')
            next = static_cast<char>(next - 'a' + 'A');
        if ((next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9'))
            return next;
        return 0;
    }
    return 0;
}

} // namespace rt
