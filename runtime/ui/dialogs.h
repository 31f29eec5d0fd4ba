#pragma once
// What the scripts ask of a person outside windows: the colour chooser, the file choosers and
// the beep. Each goes to the front end inside a nested loop, so events posted meanwhile wait.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// ChooseColor: shows `color` first; 1 with the chosen colour in `color` (and the custom colours
// as the person left them), 0 when the person cancelled (nothing changed).
std::int32_t choose_color(std::int32_t& color, std::vector<std::int32_t>& custom_colors);

// GetFileOpenName / GetFileSaveName: 1 with the chosen path and file name, 0 when cancelled
// (nothing changed).
std::int32_t get_file_open_name(std::string_view title, std::string& path, std::string& file,
                                std::string_view extension = "", std::string_view filter = "");
std::int32_t get_file_save_name(std::string_view title, std::string& path, std::string& file,
                                std::string_view extension = "", std::string_view filter = "");

// Beep: the system beep `count` times (nothing for a count below 1).
void beep(int count);

} // namespace rt
