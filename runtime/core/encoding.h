#pragma once
// Conversion between the runtime's GBK text and UTF-8, used only at the borders: the database,
// the screen and files meant for people or other programs.

#include <string>
#include <string_view>

namespace rt {

// GBK to UTF-8. A byte sequence that is not GBK is kept visible as "\xNN" escapes (lossy but never
// silently dropped), so a log or a test message still shows what was there.
std::string gbk_to_utf8(std::string_view gbk);

// UTF-8 to GBK. A character without a GBK form becomes "?"; invalid UTF-8 bytes too.
std::string utf8_to_gbk(std::string_view utf8);

// True when `utf8` is valid UTF-8 whose every character has a GBK form.
bool utf8_fits_gbk(std::string_view utf8);

} // namespace rt
