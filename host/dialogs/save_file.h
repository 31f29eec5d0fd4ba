#pragma once
// Where a file the person makes (an export, a PDF of a report) is saved: the file chooser opens in
// the folder last used for such a file (the working directory the first time) with a name made
// of the document's title and the day ("客户生日提醒_2027-01-04.xlsx"); a chosen file that exists
// already is replaced only after the person agreed. The folder chosen is remembered in the
// registry, so the next save, also after a restart, opens there.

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

} // namespace host
