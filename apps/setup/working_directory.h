#pragma once
// Set-up of the application's working directory, run at every start and harmless when all is in
// place: the folder, its win32 folder with the database driver and engine, the settings file
// with freshly generated database credentials, and a demo database that the engine makes and
// the shop-data generator fills; and the pictures the windows name (toolbar buttons, button
// glyphs, the chart gallery), drawn by the system itself.
//
// The credentials are generated once, when the settings file is made, and are never printed or
// logged. A database without its settings file is left alone: its password is unknown. A demo
// database is made at the first set-up (no settings file yet) or when asked for; a database that
// went missing later is reported, never silently replaced. A new database is built beside its
// place and put there only once it is complete, so a set-up that is killed leaves nothing that a
// later start would take for the shop's database. The folder is its owner's alone (0700) and so
// are the database, the registry and the settings file (0600); wider modes found are narrowed and
// reported.

#include "shell/settings.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace vqcare {

inline constexpr const char* driver_file_name = "dbodbc8.dll";
inline constexpr const char* engine_file_name = "dbeng8.EXE";
inline constexpr const char* database_file_name = "autodsn100.db";
inline constexpr const char* registry_file_name = "registry.txt";

// The built driver and engine that set-up copies into the win32 folder.
struct Programs {
    std::filesystem::path driver;
    std::filesystem::path engine;
};

// `length` lower-case letters and digits, each drawn uniformly from /dev/urandom; "" when it
// cannot be read.
std::string random_credential(std::size_t length);

// The settings of a new installation: the demo shop's titles and contact, the first operator,
// a database user id of 17 and a password of 31 lower-case letters and digits. Nothing when
// /dev/urandom cannot be read.
std::optional<shell::Settings> new_settings();

// Draws into the working directory `dir` each picture of pictures::workshop_pictures() that it
// lacks, under the name the windows use ("pics\wtb_save.bmp" becomes pics/wtb_save.bmp). The
// names are looked up as the runtime finds files: a folder or file that is there under another
// ASCII case counts, so a workshop's own pictures stay as they are. Reports how many it drew on
// `log`; false, with the reason in `error`, when one cannot be written.
bool install_pictures(const std::filesystem::path& dir, std::ostream& log, std::string& error);

// Why the application cannot work in the folder `dir`, "" when it can: its path must be UTF-8
// with a GBK form (the application's texts are GBK) and hold none of \ " ' ; (a separator or a
// quote in the paths and the connect string the start-up writes). The answer names the character.
std::string path_problem(const std::filesystem::path& dir);

struct SetupOptions {
    // Make a new demo database when the database is missing, also when the settings file is
    // already there (the first set-up always makes one).
    bool demo_shop = false;
};

// Makes what is missing of the working directory `dir` (a path of this machine), brings the
// win32 folder's driver and engine up to date with `programs`, makes the folder and its private
// files owner-only, and draws the missing pictures (as install_pictures); reports each step it
// takes on `log`. False, with the reason in `error`, when a step fails or the working directory
// cannot be used as it is (a path the application cannot carry, a settings file that is not one
// or names no credentials, a registry file that is not a file, a missing database).
bool set_up_working_directory(const std::filesystem::path& dir, const Programs& programs, std::ostream& log,
                              std::string& error, const SetupOptions& options = {});

} // namespace vqcare
