#pragma once
// Names and case in DataWindow definitions. Names of objects, columns, properties and keywords
// compare without regard to the case of ASCII letters; the bytes of a double-byte GBK character
// are never changed, even when its second byte looks like an ASCII letter.

#include <string>
#include <string_view>

namespace rt::dw {

// First byte of a double-byte GBK character.
inline bool is_gbk_lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// Second byte of a double-byte GBK character.
inline bool is_gbk_trail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// `text` with its ASCII letters in lower case; GBK characters are kept as they are.
std::string lower_name(std::string_view text);

// Equal when the ASCII letters are ignored for case.
bool same_name(std::string_view a, std::string_view b);

// A name an object or column may carry: letters, digits, '_', '$', '#', '%', '-' and whole GBK
// characters, not starting with a digit, '#' or '-'. Such a name is written without quotes.
bool is_valid_name(std::string_view text);

// Whole decimal integer with an optional sign (surrounding blanks allowed); false on overflow.
bool parse_integer(std::string_view text, long long& out);

} // namespace rt::dw
