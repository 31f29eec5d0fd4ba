#pragma once
// Where a file the person makes (an export, a PDF of a report) is saved: the file chooser opens in
// the folder last used for such a file (the working directory the first time) with a name made
// of the document's title and the day ("客户生日提醒_2027-01-04.xlsx"); a chosen file that exists
// already is replaced only after the person agreed. The folder chosen is remembered in the
// registry, so the next save, also after a restart, opens there; a dialog keeps its other choices
// (the export's format) beside it. After the write the person reads where the file went, or that
// it could not be written.

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The proposed file name: the title without characters a file name cannot hold, "_", today,
// ".", the extension; "导出" stands in for an empty title.
std::string proposed_file_name(std::string_view title, std::string_view extension);

// The path the person chose (GBK), or nothing when they cancelled the chooser or declined to
// replace an existing file.
std::optional<std::string> ask_save_path(std::string_view dialog_title, std::string_view document_title,
                                         std::string_view extension, std::string_view filter);

// A choice a save dialog keeps beside the last folder, under `name`: "" when none was kept.
std::string kept_save_choice(std::string_view name);
void keep_save_choice(std::string_view name, std::string_view value);

// The message after a file was written: under the dialog's title, "已" + `done` + "到文件：" and
// the path ("已导出到文件：…"). When it could not be written: `done` + "失败，无法写入文件：" and
// the path, with the stop icon.
void tell_file_written(std::string_view dialog_title, std::string_view done, const std::string& path);
void tell_file_not_written(std::string_view dialog_title, std::string_view done, const std::string& path);

} // namespace host
