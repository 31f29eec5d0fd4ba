#pragma once
// Files and the current directory as the application sees them: paths written Windows-style with
// backslashes ("win32\dbodbc8.dll", ".\bmp\x.bmp", "\win32\dbeng8.EXE"), in GBK, found on the
// host's case-sensitive file system.

#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

// The host path for a path as the application writes it. Backslashes become slashes (a
// double-byte character whose trail byte is 0x5C stays whole) and the GBK text becomes the host's
// UTF-8. A path that begins with "/" is absolute; any other, also one that begins with "\", lies
// under the current directory. Drive letters are not mapped. Each part of the path is taken as
// written when it exists, otherwise as the entry of its folder that matches it without regard to
// ASCII case ("WIN32\DBENG8.EXE" finds win32/dbeng8.EXE); from the first part that matches
// nothing on, the rest stays as written.
std::filesystem::path host_path(std::string_view path);

// True when `path` names an existing file (a folder is not a file); false for "".
bool file_exists(std::string_view path);

// The process's current directory: the host's path as GBK text, "/" separated and without a
// closing separator ("/srv/workshop"), so that appending "\win32\dbodbc8.dll" gives a path that
// host_path and file_exists understand. "" when the directory cannot be read.
std::string current_directory();

// Files made whole before anyone sees them: written beside their place first (a file of the same
// name with ".part" and the process number added) and put in place only when complete, so a
// failure or a cancel part-way leaves no partial file, and a file already there as it was.
std::filesystem::path partial_path(const std::filesystem::path& path);
// Puts the complete partial file in place of `path`: false, with the partial file removed, when
// it cannot.
bool put_in_place(const std::filesystem::path& partial, const std::filesystem::path& path);
// Writes `bytes` that way: false when the file could not be written whole.
bool write_whole_file(const std::filesystem::path& path, std::string_view bytes);

// Makes `path` the current directory: 1 on success, -1 when it is not an existing folder.
int change_directory(std::string_view path);

} // namespace rt
