#pragma once
// The application's settings file `vqcare.ini` in the working directory: the product title, the
// support contact of the error messages, the shop title of printed lists, the web-service
// address, the database user and password. (Who works at a workstation is the login's, from the
// operators of the database; names an older file holds for that are ignored.) Set-up writes
// it once; it is UTF-8 on disk, one `name=value` a line ("#" begins a comment), and readable by
// its owner only, as it holds the database password. Values are GBK in memory.

#include <filesystem>
#include <optional>
#include <string>

namespace shell {

inline constexpr const char* settings_file_name = "vqcare.ini";

struct Settings {
    std::string product_title;     // the product name and its version: application titles, gs_appname
    std::string support_contact;   // telephone "，QQ:" instant-messaging number
    std::string shop_title;        // is_报表标题, the first title line of printed lists
    std::string web_service;       // gs_host, ends in "/"
    std::string database_user;     // uid of the connect string
    std::string database_password; // pwd of the connect string
    std::string database_server;   // "[user@]host[:port]/database" of a shared server; "" for the embedded file
    friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings of `file`; nothing when it is missing, not a plain file or cannot be read (a line
// without "=", a text that is not UTF-8 with a GBK form). Names it does not know are ignored.
std::optional<Settings> read_settings(const std::filesystem::path& file);

// Writes `settings` to `file`, replacing it whole (through a temporary file and a rename), with
// permission for its owner only. False when it cannot be written; the file is then as it was.
bool write_settings(const std::filesystem::path& file, const Settings& settings);

// The settings of the current directory's settings file; empty settings when there is none.
Settings current_settings();

} // namespace shell
